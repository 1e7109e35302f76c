// UKVGameViewportClient, the game's viewport client: it mutes the game's master audio bus while the game
// viewport has no input focus and unmutes it when the focus comes back, through audio events.
#pragma once

#include "CoreMinimal.h"
#include "Engine/GameViewportClient.h"

#include "KVGameViewportClient.generated.h"

UCLASS()
class KESTOVAR_API UKVGameViewportClient : public UGameViewportClient
{
    GENERATED_BODY()

public:
    // Post "Mute_Master_Audio_Bus" and "UnMute_Master_Audio_Bus" in the client's current world, every time;
    // without a world nothing is posted. The engine's own handling of focus changes is not run.
    void LostFocus(FViewport* InViewport) override;
    void ReceivedFocus(FViewport* InViewport) override;
};

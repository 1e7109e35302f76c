// AKVPlayerStateBase, the native base of the game's player state: content can set the player's name, which
// here is only the local PlayerName property; the replicated name is left as it is.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerState.h"

#include "KVPlayerStateBase.generated.h"

UCLASS(Blueprintable)
class KESTOVAR_API AKVPlayerStateBase : public APlayerState
{
    GENERATED_BODY()

public:
    // Every caller of the player state's SetPlayerName, the game mode's name changes included, sets PlayerName
    // on this machine only: GetPlayerName and what the other machines receive do not change.
    UFUNCTION(BlueprintCallable)
    void SetPlayerName(const FString& Name) override;
};

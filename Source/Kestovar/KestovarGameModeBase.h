// AKestovarGameModeBase, the game's game mode: the engine's match state machine, with a match start that
// records a replay named after the map and the moment the match started when the game mode handles replays.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameMode.h"

#include "KestovarGameModeBase.generated.h"

UCLASS()
class KESTOVAR_API AKestovarGameModeBase : public AGameMode
{
    GENERATED_BODY()

public:
    // Does the engine's match-start work step by step, then records the replay under "%m_" and the local
    // date and time, so every match of a map gets its own recording.
    void HandleMatchHasStarted() override;
};

// AKestovarGameStateBase, the game's game state: raises the content's match-start event on every machine and
// sorts the scoreboard rows that content builds. FScoreboardEntry is one such row.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameState.h"

#include "KestovarGameStateBase.generated.h"

class APlayerState;

// One row of the scoreboard as content fills it; only the kills and deaths decide its place.
USTRUCT(BlueprintType)
struct KESTOVAR_API FScoreboardEntry
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite)
    APlayerState* Player = nullptr;

    UPROPERTY(BlueprintReadWrite)
    FString Name;

    UPROPERTY(BlueprintReadWrite)
    int32 Kills = 0;

    UPROPERTY(BlueprintReadWrite)
    int32 Deaths = 0;
};

UCLASS(Blueprintable)
class KESTOVAR_API AKestovarGameStateBase : public AGameState
{
    GENERATED_BODY()

public:
    // Raised on the server once the game mode has started the match, and on each client when the started
    // match state arrives (a client that joins later included).
    UFUNCTION(BlueprintImplementableEvent)
    void K2_MatchHasStarted();

    // A sorted copy of Scoreboard, best kill/death ratio first; players without deaths come before everyone
    // else, most kills first. Rows that rank the same may come in any order. Rows with a negative death count
    // come last, most kills first. The caller's array is left as it was.
    UFUNCTION(BlueprintCallable)
    TArray<FScoreboardEntry> SortScoreboardByKillDeathRatio(TArray<FScoreboardEntry> Scoreboard);

    void HandleMatchHasStarted() override;
};

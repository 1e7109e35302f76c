// AGameState, the game state of a game mode with a match state machine: the replicated match state, whose
// arrival on every machine runs the handling of the state it names.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameStateBase.h"

#include "GameState.generated.h"

UCLASS(ConfigSection = Game, NotPlaceable)
class ENGINE_API AGameState : public AGameStateBase
{
    GENERATED_BODY()

public:
    AGameState();

    UFUNCTION(BlueprintCallable)
    FName GetMatchState() const { return MatchState; }

    // With authority: stores the state and runs OnRep_MatchState as a client will when the state arrives.
    virtual void SetMatchState(FName NewState);

    // Runs the handling of the state that arrived: waiting to start (also for a machine that joins later, so
    // that it begins play), started, ended, leaving.
    UFUNCTION()
    virtual void OnRep_MatchState();

    UFUNCTION()
    virtual void OnRep_ElapsedTime();

    // Without authority: begins play for the world.
    virtual void HandleMatchIsWaitingToStart();
    // With authority it sets the replicated begun-play flag; without authority it tells the world settings
    // that the match has started.
    virtual void HandleMatchHasStarted();
    virtual void HandleMatchHasEnded();
    virtual void HandleLeavingMap();

    UFUNCTION(BlueprintCallable)
    bool IsMatchInProgress() const;

    UFUNCTION(BlueprintCallable)
    bool HasMatchEnded() const;

    bool HasMatchStarted() const override;

    // Whole seconds the match has been in progress.
    UPROPERTY(ReplicatedUsing = OnRep_ElapsedTime, BlueprintReadOnly)
    int32 ElapsedTime = 0;

    void Tick(float DeltaSeconds) override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
    UPROPERTY(ReplicatedUsing = OnRep_MatchState, BlueprintReadOnly)
    FName MatchState;

    // The state handled last, so a late joiner still gets the waiting-to-start handling once.
    UPROPERTY(BlueprintReadOnly)
    FName PreviousMatchState;

private:
    float ElapsedTimeAccumulator = 0.0f;
};

// AGameMode, a game mode with a match state machine: the map is entered, the match waits to start, runs,
// ends and the map is left; each change is handled by the game mode, then by the game state, then by content.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"

#include "GameMode.generated.h"

// The states of a match.
namespace MatchState
{
// Actors are not ticking yet.
extern ENGINE_API const FName EnteringMap;
// Actors tick, players are not yet given pawns.
extern ENGINE_API const FName WaitingToStart;
extern ENGINE_API const FName InProgress;
// The match has ended; actors still tick, players get no new pawns.
extern ENGINE_API const FName WaitingPostMatch;
extern ENGINE_API const FName LeavingMap;
// The match failed to start or was stopped.
extern ENGINE_API const FName Aborted;
} // namespace MatchState

UCLASS(Config = Game, NotPlaceable, Transient)
class ENGINE_API AGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    AGameMode();

    UFUNCTION(BlueprintCallable)
    FName GetMatchState() const { return MatchState; }

    UFUNCTION(BlueprintCallable)
    virtual bool IsMatchInProgress() const;

    bool HasMatchStarted() const override;

    UFUNCTION(BlueprintCallable)
    virtual bool HasMatchEnded() const;

    // From waiting to start to in progress (unless the session takes the request over).
    UFUNCTION(BlueprintCallable)
    virtual void StartMatch();

    // From in progress to waiting post match.
    UFUNCTION(BlueprintCallable)
    virtual void EndMatch();

    UFUNCTION(BlueprintCallable)
    virtual void AbortMatch();

    // Asked every frame while waiting: the engine default starts once a player has joined, unless the start
    // is delayed.
    UFUNCTION(BlueprintNativeEvent)
    bool ReadyToStartMatch();

    // Asked every frame while in progress: the engine default never ends the match.
    UFUNCTION(BlueprintNativeEvent)
    bool ReadyToEndMatch();

    // Raised last in every match state change, after the game mode and the game state have handled it.
    UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "OnSetMatchState"))
    void K2_OnSetMatchState(FName NewState);

    // Keeps the match waiting until StartMatch is called.
    UPROPERTY(EditDefaultsOnly, BlueprintReadWrite)
    bool bDelayedStart = false;

    UPROPERTY(BlueprintReadOnly)
    int32 NumPlayers = 0;

    UPROPERTY(BlueprintReadOnly)
    int32 NumSpectators = 0;

    UPROPERTY(BlueprintReadOnly)
    int32 NumBots = 0;

    int32 GetNumPlayers() override;

    // In this order: the state is stored; the game mode handles it (OnMatchStateSet); the game state, when it
    // is an AGameState with authority, takes the state and runs its OnRep_MatchState; then K2_OnSetMatchState.
    virtual void SetMatchState(FName NewState);

    // Match start, in this order: the game session is told; players without a pawn who may restart are
    // restarted; level streaming completes; the world begins play and records the match start; the "BugLoc"
    // and "BugRot" options move every player with a cheat manager; a replay named after the map is recorded
    // when the game mode handles replays.
    virtual void HandleMatchHasStarted();
    virtual void HandleMatchIsWaitingToStart();
    virtual void HandleMatchHasEnded();
    virtual void HandleLeavingMap();
    virtual void HandleMatchAborted();

    void StartPlay() override;
    void PostLogin(APlayerController* NewPlayer) override;
    void Logout(AController* Exiting) override;
    void InitGameState() override;
    void Tick(float DeltaSeconds) override;
    bool PlayerCanRestart_Implementation(APlayerController* Player) override;
    void HandleStartingNewPlayer_Implementation(APlayerController* NewPlayer) override;

protected:
    // Runs the game mode's handling of the state just stored.
    virtual void OnMatchStateSet();

    UPROPERTY(Transient)
    FName MatchState;
};

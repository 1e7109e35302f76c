/*
 * Drives the match through its states and counts the seconds it has been in progress. The server
 * changes state through SetMatchState, the name replicates, and OnRep_MatchState runs on both
 * sides to call the handler for the new state. The handlers split by authority: clients notify
 * their world settings, while the server leaves that to the game mode. Tick advances the elapsed
 * time on the server alone, and only while the match is in progress.
 */
#include "GameFramework/GameState.h"

#include "Engine/World.h"
#include "GameFramework/GameMode.h"
#include "GameFramework/WorldSettings.h"
#include "MatchLog.h"
#include "Net/UnrealNetwork.h"

AGameState::AGameState()
{
    MatchState = MatchState::EnteringMap;
    PreviousMatchState = MatchState::EnteringMap;
}

void AGameState::SetMatchState(FName NewState)
{
    if (!HasAuthority())
    {
        return;
    }
    // Logged before the assignment, while the old state is still there to be named.
    UE_LOG(LogGameState, Log, TEXT("Match state changed from %s to %s"), *MatchState.ToString(), *NewState.ToString());
    MatchState = NewState;
    // The server runs what a client runs when the replicated state arrives.
    OnRep_MatchState();
}

void AGameState::OnRep_MatchState()
{
    if (MatchState == MatchState::WaitingToStart || PreviousMatchState == MatchState::EnteringMap)
    {
        // Also for a machine that joins a match in progress, so that it begins play before the state it joined in.
        HandleMatchIsWaitingToStart();
    }
    if (MatchState == MatchState::InProgress)
    {
        HandleMatchHasStarted();
    }
    else if (MatchState == MatchState::WaitingPostMatch)
    {
        HandleMatchHasEnded();
    }
    else if (MatchState == MatchState::LeavingMap)
    {
        HandleLeavingMap();
    }
    // Updated last, because the test at the top needs the state before this one. A client going
    // from EnteringMap to WaitingToStart to InProgress runs the waiting handler for the first
    // change and only the start handler for the second.
    PreviousMatchState = MatchState;
}

void AGameState::OnRep_ElapsedTime() {}

void AGameState::HandleMatchIsWaitingToStart()
{
    if (HasAuthority())
    {
        // The game mode begins play on the server.
        return;
    }
    if (UWorld* const World = GetWorld())
    {
        World->GetWorldSettings()->NotifyBeginPlay();
    }
}

void AGameState::HandleMatchHasStarted()
{
    if (HasAuthority())
    {
        // Raising this replicated flag is all the server does here; clients react to it in
        // OnRep_ReplicatedHasBegunPlay.
        bReplicatedHasBegunPlay = true;
        return;
    }
    if (UWorld* const World = GetWorld())
    {
        World->GetWorldSettings()->NotifyMatchStarted();
    }
}

void AGameState::HandleMatchHasEnded() {}

void AGameState::HandleLeavingMap() {}

bool AGameState::IsMatchInProgress() const
{
    return MatchState == MatchState::InProgress;
}

bool AGameState::HasMatchEnded() const
{
    return MatchState == MatchState::WaitingPostMatch;
}

// Stays true after the match is over, since WaitingPostMatch and LeavingMap also count as started.
bool AGameState::HasMatchStarted() const
{
    return MatchState != MatchState::EnteringMap && MatchState != MatchState::WaitingToStart;
}

void AGameState::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (!HasAuthority() || !IsMatchInProgress())
    {
        return;
    }
    ElapsedTimeAccumulator += FMath::Max(DeltaSeconds, 0.0f);
    if (ElapsedTimeAccumulator >= 1.0f)
    {
        // Bounded, so one absurd frame time cannot overflow the counter.
        const float WholeSeconds = FMath::Min(FMath::FloorToFloat(ElapsedTimeAccumulator), 1.0e6f);
        // The part not counted stays in the accumulator: 0.7 s followed by 0.5 s makes 1.2, which
        // adds one second and carries about 0.2. A frame above the bound is likewise paid out over
        // later ticks.
        ElapsedTime += static_cast<int32>(WholeSeconds);
        ElapsedTimeAccumulator = FMath::Max(ElapsedTimeAccumulator - WholeSeconds, 0.0f);
    }
}

void AGameState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AGameState, MatchState);
    DOREPLIFETIME_CONDITION(AGameState, ElapsedTime, COND_InitialOnly);
}

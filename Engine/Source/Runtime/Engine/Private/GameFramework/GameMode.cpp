/*
 * Runs a match as a named state that moves from EnteringMap through WaitingToStart and InProgress
 * to WaitingPostMatch, or to Aborted. StartPlay and Tick ask the readiness checks; StartMatch,
 * EndMatch and AbortMatch then go through SetMatchState, which stores the state, runs the matching
 * handler, copies the state to the game state and raises the script event. Players who log in
 * before InProgress are counted but get no pawn, because PlayerCanRestart refuses them;
 * HandleMatchHasStarted restarts them later. NumPlayers is kept by PostLogin and Logout and feeds
 * the start check.
 */
#include "GameFramework/GameMode.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/CheatManager.h"
#include "GameFramework/GameSession.h"
#include "GameFramework/GameState.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"
#include "MatchLog.h"

namespace MatchState
{
const FName EnteringMap(TEXT("EnteringMap"));
const FName WaitingToStart(TEXT("WaitingToStart"));
const FName InProgress(TEXT("InProgress"));
const FName WaitingPostMatch(TEXT("WaitingPostMatch"));
const FName LeavingMap(TEXT("LeavingMap"));
const FName Aborted(TEXT("Aborted"));
} // namespace MatchState

AGameMode::AGameMode()
{
    GameStateClass = AGameState::StaticClass();
    // Assigned directly rather than through SetMatchState, so no handler or script event runs
    // during construction; StartPlay makes the first real transition.
    MatchState = MatchState::EnteringMap;
    // The per-frame check that starts the match once it is ready.
    PrimaryActorTick.bCanEverTick = true;
}

bool AGameMode::IsMatchInProgress() const
{
    return MatchState == MatchState::InProgress;
}

// Tests for the two states before the start, so Aborted and LeavingMap also count as started. A
// match aborted while waiting therefore makes StartMatch return early.
bool AGameMode::HasMatchStarted() const
{
    return MatchState != MatchState::EnteringMap && MatchState != MatchState::WaitingToStart;
}

bool AGameMode::HasMatchEnded() const
{
    return MatchState == MatchState::WaitingPostMatch;
}

void AGameMode::StartPlay()
{
    if (MatchState == MatchState::EnteringMap)
    {
        SetMatchState(MatchState::WaitingToStart);
    }
    // The state is read afresh after the first step, so one call can go from EnteringMap through
    // WaitingToStart to InProgress.
    if (MatchState == MatchState::WaitingToStart && ReadyToStartMatch())
    {
        StartMatch();
    }
}

void AGameMode::StartMatch()
{
    if (HasMatchStarted())
    {
        return;
    }
    // A session that returns true takes over the start: this method then leaves the state alone,
    // and Tick calls it again as long as the match is still waiting and ready.
    if (GameSession && GameSession->HandleStartMatchRequest())
    {
        return;
    }
    SetMatchState(MatchState::InProgress);
}

void AGameMode::EndMatch()
{
    if (!IsMatchInProgress())
    {
        return;
    }
    SetMatchState(MatchState::WaitingPostMatch);
}

void AGameMode::AbortMatch()
{
    SetMatchState(MatchState::Aborted);
}

bool AGameMode::ReadyToStartMatch_Implementation()
{
    if (bDelayedStart)
    {
        return false;
    }
    // Bots count too: 0 players and 1 bot give 1 and the match may start, while an empty match
    // keeps waiting.
    return MatchState == MatchState::WaitingToStart && NumPlayers + NumBots > 0;
}

bool AGameMode::ReadyToEndMatch_Implementation()
{
    return false;
}

int32 AGameMode::GetNumPlayers()
{
    return NumPlayers + NumBots;
}

void AGameMode::SetMatchState(FName NewState)
{
    if (MatchState == NewState)
    {
        return;
    }
    UE_LOG(LogGameMode, Log, TEXT("Match state changed from %s to %s"), *MatchState.ToString(), *NewState.ToString());
    // Stored before OnMatchStateSet, which picks the handler from this member.
    // HandleMatchHasStarted also needs it to read InProgress already, or PlayerCanRestart would
    // turn the waiting players away.
    MatchState = NewState;
    OnMatchStateSet();
    if (AGameState* const FullGameState = Cast<AGameState>(GameState); FullGameState && FullGameState->HasAuthority())
    {
        FullGameState->SetMatchState(NewState);
    }
    K2_OnSetMatchState(NewState);
}

void AGameMode::OnMatchStateSet()
{
    if (MatchState == MatchState::WaitingToStart)
    {
        HandleMatchIsWaitingToStart();
    }
    else if (MatchState == MatchState::InProgress)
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
    else if (MatchState == MatchState::Aborted)
    {
        HandleMatchAborted();
    }
}

void AGameMode::HandleMatchIsWaitingToStart()
{
    if (GameSession)
    {
        GameSession->HandleMatchIsWaitingToStart();
    }
    // Actors begin play now unless the match starts at once, whose start begins play itself.
    if (!ReadyToStartMatch())
    {
        GetWorld()->GetWorldSettings()->NotifyBeginPlay();
    }
}

void AGameMode::HandleMatchHasStarted()
{
    UWorld* const World = GetWorld();

    if (GameSession)
    {
        GameSession->HandleMatchHasStarted();
    }

    // Players who logged in while the match was waiting have no pawn yet and get one here, before
    // begin play is announced below. Those who already have a pawn are left alone.
    for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
    {
        APlayerController* const PlayerController = It.Get();
        if (PlayerController && !PlayerController->GetPawn() && PlayerCanRestart(PlayerController))
        {
            RestartPlayer(PlayerController);
        }
    }

    if (GEngine)
    {
        GEngine->BlockTillLevelStreamingCompleted(World);
    }

    World->GetWorldSettings()->NotifyBeginPlay();
    World->GetWorldSettings()->NotifyMatchStarted();

    const FString BugLocString = UGameplayStatics::ParseOption(OptionsString, TEXT("BugLoc"));
    const FString BugRotString = UGameplayStatics::ParseOption(OptionsString, TEXT("BugRot"));
    if (!BugLocString.IsEmpty() || !BugRotString.IsEmpty())
    {
        for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
        {
            APlayerController* const PlayerController = It.Get();
            if (PlayerController && PlayerController->CheatManager)
            {
                PlayerController->CheatManager->BugItGoString(BugLocString, BugRotString);
            }
        }
    }

    if (IsHandlingReplays())
    {
        if (UGameInstance* const GameInstance = GetGameInstance())
        {
            GameInstance->StartRecordingReplay(World->GetMapName(), World->GetMapName());
        }
    }
}

void AGameMode::HandleMatchHasEnded()
{
    if (GameSession)
    {
        GameSession->HandleMatchHasEnded();
    }
}

void AGameMode::HandleLeavingMap() {}

void AGameMode::HandleMatchAborted() {}

void AGameMode::PostLogin(APlayerController* NewPlayer)
{
    if (NewPlayer)
    {
        // Counted before the base class runs its login hooks, so GetNumPlayers already includes
        // the newcomer there; Logout likewise counts down first.
        ++NumPlayers;
    }
    Super::PostLogin(NewPlayer);
}

void AGameMode::Logout(AController* Exiting)
{
    if (Cast<APlayerController>(Exiting) && NumPlayers > 0)
    {
        --NumPlayers;
    }
    Super::Logout(Exiting);
}

void AGameMode::InitGameState()
{
    Super::InitGameState();
    if (AGameState* const FullGameState = Cast<AGameState>(GameState))
    {
        FullGameState->ElapsedTime = 0;
    }
}

void AGameMode::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (MatchState == MatchState::WaitingToStart && ReadyToStartMatch())
    {
        StartMatch();
    }
    // A match started just above can end in the same tick if an override of ReadyToEndMatch
    // agrees; the default says no.
    if (MatchState == MatchState::InProgress && ReadyToEndMatch())
    {
        EndMatch();
    }
}

bool AGameMode::PlayerCanRestart_Implementation(APlayerController* Player)
{
    if (!IsMatchInProgress())
    {
        return false;
    }
    return Super::PlayerCanRestart_Implementation(Player);
}

void AGameMode::HandleStartingNewPlayer_Implementation(APlayerController* NewPlayer)
{
    if (IsMatchInProgress() && PlayerCanRestart(NewPlayer))
    {
        RestartPlayer(NewPlayer);
    }
}

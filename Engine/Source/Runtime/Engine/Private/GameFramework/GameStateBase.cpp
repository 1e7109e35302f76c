/*
 * Holds the match data every machine shares: the player list, the server's clock and whether play
 * has begun. PostInitializeComponents registers the object with its world and gathers the player
 * states already there; Destroyed undoes the registration. On the server, Tick refreshes the
 * replicated clock and HandleBeginPlay raises bReplicatedHasBegunPlay. On clients the arrival of
 * that flag makes OnRep_ReplicatedHasBegunPlay give the world settings the same two notifications,
 * in the same order.
 */
#include "GameFramework/GameStateBase.h"

#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "MatchLog.h"
#include "Net/UnrealNetwork.h"

DEFINE_LOG_CATEGORY(LogGameState);

namespace
{
// Often enough for clients to keep a usable estimate of the server's clock, rarely enough to cost nothing.
constexpr float ServerWorldTimeUpdateSeconds = 5.0f;
} // namespace

AGameStateBase::AGameStateBase()
{
    PrimaryActorTick.bCanEverTick = true;
    // Every machine holds the game state, and the replay recorder records it.
    bReplicates = true;
}

void AGameStateBase::PostInitializeComponents()
{
    Super::PostInitializeComponents();

    UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    World->SetGameState(this);
    if (HasAuthority())
    {
        // Starts the clock at the current time, so Tick measures its first interval from here and
        // not from zero.
        ReplicatedWorldTimeSeconds = World->GetTimeSeconds();
    }
    // Player states that arrived before the game state (on a client) join it now.
    for (AActor* Actor : World->GetActors())
    {
        if (APlayerState* PlayerState = Cast<APlayerState>(Actor))
        {
            if (!PlayerState->IsActorBeingDestroyed())
            {
                AddPlayerState(PlayerState);
            }
        }
    }
}

void AGameStateBase::Destroyed()
{
    // The world may already point at another game state, and that one must not be cleared when
    // this one goes.
    if (UWorld* const World = GetWorld(); World && World->GetGameState() == this)
    {
        World->SetGameState(nullptr);
    }
    Super::Destroyed();
}

void AGameStateBase::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    UWorld* const World = GetWorld();
    // Compares against the last value sent, so no separate timer is needed: after a sample at 10.0
    // s, the next is taken on the first tick at or after 15.0 s.
    if (World && HasAuthority() && World->GetTimeSeconds() - ReplicatedWorldTimeSeconds >= ServerWorldTimeUpdateSeconds)
    {
        ReplicatedWorldTimeSeconds = World->GetTimeSeconds();
    }
}

void AGameStateBase::HandleBeginPlay()
{
    bReplicatedHasBegunPlay = true;
    if (UWorld* const World = GetWorld())
    {
        AWorldSettings* const WorldSettings = World->GetWorldSettings();
        WorldSettings->NotifyBeginPlay();
        WorldSettings->NotifyMatchStarted();
    }
}

bool AGameStateBase::HasBegunPlay() const
{
    const UWorld* const World = GetWorld();
    return World && World->HasBegunPlay();
}

// Asks the world here, whereas AGameState answers the same question from its match state.
bool AGameStateBase::HasMatchStarted() const
{
    const UWorld* const World = GetWorld();
    return World && World->bMatchStarted;
}

void AGameStateBase::AddPlayerState(APlayerState* PlayerState)
{
    // Null and duplicates are ignored, so a player state found by the sweep in
    // PostInitializeComponents may also be added by another call without being listed twice.
    if (PlayerState && !PlayerArray.Contains(PlayerState))
    {
        PlayerArray.Add(PlayerState);
    }
}

void AGameStateBase::RemovePlayerState(APlayerState* PlayerState)
{
    PlayerArray.Remove(PlayerState);
}

float AGameStateBase::GetServerWorldTimeSeconds() const
{
    const UWorld* const World = GetWorld();
    if (!World)
    {
        return 0.0f;
    }
    // A client gets the last replicated sample, so its value moves in steps of about five seconds
    // and not smoothly.
    return HasAuthority() ? World->GetTimeSeconds() : ReplicatedWorldTimeSeconds;
}

void AGameStateBase::OnRep_GameModeClass() {}

void AGameStateBase::OnRep_ReplicatedHasBegunPlay()
{
    // Only a change to true on a client matters; the server has already notified its own world
    // settings in HandleBeginPlay.
    if (!bReplicatedHasBegunPlay || HasAuthority())
    {
        return;
    }
    if (UWorld* const World = GetWorld())
    {
        AWorldSettings* const WorldSettings = World->GetWorldSettings();
        WorldSettings->NotifyBeginPlay();
        WorldSettings->NotifyMatchStarted();
    }
}

void AGameStateBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AGameStateBase, GameModeClass);
    DOREPLIFETIME(AGameStateBase, ReplicatedWorldTimeSeconds);
    DOREPLIFETIME(AGameStateBase, bReplicatedHasBegunPlay);
}

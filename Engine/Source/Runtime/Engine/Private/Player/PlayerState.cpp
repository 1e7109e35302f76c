/*
 * Gives a player state its id and replicated name, and keeps it listed in the game state from
 * initialization until it is destroyed. Ids are handed out with authority and reach clients by
 * replication.
 */
#include "GameFramework/PlayerState.h"

#include "Engine/World.h"
#include "GameFramework/GameStateBase.h"
#include "Net/UnrealNetwork.h"

APlayerState::APlayerState()
{
    bReplicates = true;
}

void APlayerState::SetPlayerName(const FString& S)
{
    PlayerNamePrivate = S;
    const ENetMode NetMode = GetNetMode();
    // Replication calls OnRep_PlayerName only on the receiving side, so a machine that sets the
    // name and may have a player of its own calls it by hand.
    if (NetMode == NM_Standalone || NetMode == NM_ListenServer)
    {
        OnRep_PlayerName();
    }
    OldNamePrivate = PlayerNamePrivate;
    ForceNetUpdate();
}

void APlayerState::OnRep_PlayerName()
{
    OldNamePrivate = PlayerNamePrivate;
}

void APlayerState::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    // An id of 0 means none was given yet. The new id is one above the highest found in the world:
    // with 1 and 3 present it is 4.
    if (HasAuthority() && PlayerId == 0)
    {
        int32 HighestId = 0;
        for (AActor* Actor : World->GetActors())
        {
            if (const APlayerState* Other = Cast<APlayerState>(Actor))
            {
                HighestId = FMath::Max(HighestId, Other->PlayerId);
            }
        }
        PlayerId = HighestId + 1;
    }
    // Not tied to authority, so clients list their replicated copies as well.
    if (AGameStateBase* const GameState = World->GetGameState())
    {
        GameState->AddPlayerState(this);
    }
}

void APlayerState::Destroyed()
{
    if (UWorld* const World = GetWorld())
    {
        if (AGameStateBase* const GameState = World->GetGameState())
        {
            GameState->RemovePlayerState(this);
        }
    }
    Super::Destroyed();
}

void APlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(APlayerState, Score);
    DOREPLIFETIME(APlayerState, PlayerId);
    DOREPLIFETIME(APlayerState, PlayerNamePrivate);
}

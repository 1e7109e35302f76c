/*
 * Ties a controller to one pawn at a time and keeps its control rotation, its ignore-input counts
 * and its player state. Possess checks authority and passes on to OnPossess, which undoes the
 * earlier links of both sides before it makes the new one; release runs through UnPossess and
 * OnUnPossess. Pawn and Character change together in SetPawn, which replication also goes through
 * on the receiving side. Destroyed takes everything down in a fixed order: logout, player state,
 * pawn, then the world's list.
 */
#include "GameFramework/Controller.h"

#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerState.h"
#include "Net/UnrealNetwork.h"
#include "Player/PlayerLog.h"

AController::AController()
{
    PrimaryActorTick.bCanEverTick = true;
    bHidden = true;
}

void AController::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    // If the actor stopped being valid during the base class's work it is not listed in the world.
    // Destroyed takes a listed controller out again.
    if (IsValid(this))
    {
        if (UWorld* const World = GetWorld())
        {
            World->AddController(this);
        }
    }
}

// Possession -------------------------------------------------------------------------------------------------------

void AController::Possess(APawn* InPawn)
{
    if (!HasAuthority())
    {
        UE_LOG(LogPlayerController, Warning, TEXT("%s cannot possess %s: only the authority possesses pawns"),
               *GetName(), InPawn ? *InPawn->GetName() : TEXT("None"));
        return;
    }
    OnPossess(InPawn);
}

void AController::OnPossess(APawn* InPawn)
{
    // Possessing the pawn already held skips this release, but the steps below still run, so the
    // control rotation is taken from the pawn again and Restart is called again.
    if (Pawn && Pawn != InPawn)
    {
        UnPossess();
    }
    // Tested after the release above: possessing null, or another pawn that is being destroyed,
    // leaves the controller with no pawn rather than with its old one.
    if (!IsValid(InPawn) || InPawn->IsActorBeingDestroyed())
    {
        return;
    }
    // The other controller lets go through its own UnPossess, so its Pawn and Character are
    // cleared too. Without this, two controllers would point at one pawn.
    if (InPawn->Controller && InPawn->Controller != this)
    {
        InPawn->Controller->UnPossess();
    }
    InPawn->PossessedBy(this);
    // Pawn, Character and the control rotation are set before Restart and ReceivePossess, so that
    // code reached from those two calls sees the possession in place.
    SetPawn(InPawn);
    SetControlRotation(InPawn->GetActorRotation());
    InPawn->Restart();
    ReceivePossess(InPawn);
}

void AController::UnPossess()
{
    if (!Pawn)
    {
        return;
    }
    OnUnPossess();
}

void AController::OnUnPossess()
{
    // Kept in a local because SetPawn(nullptr) clears the member while ReceiveUnPossess still
    // needs the pawn that was let go.
    APawn* const OldPawn = Pawn;
    if (OldPawn)
    {
        OldPawn->UnPossessed();
        SetPawn(nullptr);
        ReceiveUnPossess(OldPawn);
    }
}

void AController::SetPawn(APawn* InPawn)
{
    Pawn = InPawn;
    // Character is derived from Pawn and is null for a pawn that is not an ACharacter. Setting
    // Pawn without this line would leave it pointing at the previous character.
    Character = Cast<ACharacter>(InPawn);
}

void AController::PawnPendingDestroy(APawn* InPawn)
{
    // A pawn this controller no longer holds is ignored, so its late notice cannot release the
    // current one.
    if (InPawn && InPawn == Pawn)
    {
        UnPossess();
    }
}

void AController::OnRep_Pawn()
{
    // Replication fills in Pawn but not Character, which is not in the replicated list. Setting
    // Pawn to its own value works out Character again.
    SetPawn(Pawn);
}

// Rotation ----------------------------------------------------------------------------------------------------------

void AController::ClientSetRotation_Implementation(FRotator NewRotation, bool bResetCamera)
{
    SetControlRotation(NewRotation);
    // SetControlRotation refuses a rotation that is not finite but does not report it, so the test
    // is repeated here to keep such a value from the pawn.
    if (bResetCamera && Pawn && !NewRotation.ContainsNaN())
    {
        Pawn->FaceRotation(NewRotation, 0.0f);
    }
}

void AController::SetControlRotation(const FRotator& NewRotation)
{
    // The last good rotation stays. A NaN let in here would spread into each later turn added to
    // it.
    if (NewRotation.ContainsNaN())
    {
        UE_LOG(LogPlayerController, Warning, TEXT("%s: a control rotation that is not finite is ignored"), *GetName());
        return;
    }
    ControlRotation = NewRotation;
}

void AController::SetInitialLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
    SetActorLocationAndRotation(NewLocation, NewRotation);
    SetControlRotation(NewRotation);
}

void AController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
    OutLocation = Pawn ? Pawn->GetPawnViewLocation() : GetActorLocation();
    OutRotation = GetControlRotation();
}

void AController::SetIgnoreMoveInput(bool bNewMoveInput)
{
    // This is a count, not a flag: two calls with true need two with false before input is heard
    // again. The sum is clamped as int32 before it is narrowed, so one false too many at 0 gives
    // -1 and then 0, where a uint8 would wrap to 255.
    IgnoreMoveInput =
        static_cast<uint8>(FMath::Clamp(static_cast<int32>(IgnoreMoveInput) + (bNewMoveInput ? 1 : -1), 0, 255));
}

void AController::SetIgnoreLookInput(bool bNewLookInput)
{
    IgnoreLookInput =
        static_cast<uint8>(FMath::Clamp(static_cast<int32>(IgnoreLookInput) + (bNewLookInput ? 1 : -1), 0, 255));
}

void AController::ResetIgnoreInputFlags()
{
    ResetIgnoreMoveInput();
    ResetIgnoreLookInput();
}

// Kind -------------------------------------------------------------------------------------------------------------

bool AController::IsLocalController() const
{
    const ENetMode NetMode = GetNetMode();
    if (NetMode == NM_Standalone)
    {
        return true;
    }
    if (NetMode == NM_Client && GetLocalRole() == ROLE_AutonomousProxy)
    {
        return true;
    }
    // With authority and no remote machine controlling it.
    return GetLocalRole() == ROLE_Authority && GetRemoteRole() != ROLE_AutonomousProxy;
}

bool AController::IsLocalPlayerController() const
{
    return IsPlayerController() && IsLocalController();
}

// Player state ----------------------------------------------------------------------------------------------------

void AController::InitPlayerState()
{
    UWorld* const World = GetWorld();
    // Clients do not spawn a player state; theirs arrives by replication. An existing one is kept,
    // so a second call changes nothing.
    if (!World || GetNetMode() == NM_Client || PlayerState)
    {
        return;
    }
    const AGameModeBase* const GameMode = World->GetAuthGameMode();
    UClass* PlayerStateClass = GameMode ? GameMode->PlayerStateClass.Get() : nullptr;
    if (!PlayerStateClass)
    {
        PlayerStateClass = APlayerState::StaticClass();
    }
    FActorSpawnParameters SpawnParameters;
    SpawnParameters.Owner = this;
    SpawnParameters.Instigator = GetInstigator();
    // The player state has to exist wherever it is placed, so a collision at the spawn point must
    // not stop it.
    SpawnParameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    SpawnParameters.ObjectFlags = SpawnParameters.ObjectFlags | RF_Transient;
    PlayerState = World->SpawnActor<APlayerState>(PlayerStateClass, SpawnParameters);
    // A pawn possessed before the player state existed receives it now; one that already has a
    // player state keeps it.
    if (Pawn && !Pawn->GetPlayerState())
    {
        Pawn->SetPlayerState(PlayerState);
    }
}

void AController::CleanupPlayerState()
{
    if (PlayerState)
    {
        PlayerState->Destroy();
        PlayerState = nullptr;
    }
}

// Life cycle ----------------------------------------------------------------------------------------------------------

void AController::Destroyed()
{
    UWorld* const World = GetWorld();
    if (HasAuthority() && PlayerState)
    {
        if (AGameModeBase* const GameMode = World ? World->GetAuthGameMode() : nullptr)
        {
            // Logout runs while PlayerState is still set, so the game mode can read it; the
            // cleanup below destroys it.
            GameMode->Logout(this);
        }
        CleanupPlayerState();
    }
    UnPossess();
    if (World)
    {
        World->RemoveController(this);
    }
    Super::Destroyed();
}

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AController, PlayerState);
    DOREPLIFETIME(AController, Pawn);
}

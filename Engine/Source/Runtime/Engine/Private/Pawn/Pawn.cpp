/*
 * Ties a pawn to its controller and gathers its movement input. PossessedBy and UnPossessed make
 * and undo the link, along with ownership, player state and the input component, while the
 * destruction paths share DetachFromControllerPendingDestroy. AddMovementInput sums requests into
 * ControlInputVector until ConsumeMovementInputVector hands the sum over and empties it. Look
 * input goes to the controller instead, and FaceRotation copies the chosen axes of a control
 * rotation onto the body.
 */
#include "GameFramework/Pawn.h"

#include "Components/InputComponent.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Net/UnrealNetwork.h"

APawn::APawn()
{
    PrimaryActorTick.bCanEverTick = true;
    bReplicates = true;
    SetRemoteRoleForBackwardsCompat(ROLE_SimulatedProxy);
}

FRotator APawn::GetControlRotation() const
{
    return Controller ? Controller->GetControlRotation() : FRotator::ZeroRotator;
}

bool APawn::IsLocallyControlled() const
{
    return Controller != nullptr && Controller->IsLocalController();
}

bool APawn::IsPlayerControlled() const
{
    return Controller != nullptr && Controller->IsPlayerController();
}

void APawn::PossessedBy(AController* NewController)
{
    AController* const OldController = Controller;
    SetOwner(NewController);
    // Must be set before the checks below, since IsLocallyControlled and the casts read this
    // field.
    Controller = NewController;
    ForceNetUpdate();
    if (Controller && Controller->PlayerState)
    {
        PlayerState = Controller->PlayerState;
    }
    // The owning client drives its own pawn; everyone else follows the server's copy.
    if (Cast<APlayerController>(Controller) && GetNetMode() != NM_Standalone && !IsLocallyControlled())
    {
        SetRemoteRoleForBackwardsCompat(ROLE_AutonomousProxy);
    }
    if (IsLocallyControlled() && Cast<APlayerController>(Controller))
    {
        PawnClientRestart();
    }
    // Possession by the same controller repeats the setup above but does not raise the event
    // again.
    if (OldController != NewController)
    {
        ReceivePossessed(Controller);
    }
}

void APawn::UnPossessed()
{
    // Remembered because the field is cleared before the event, which still needs to name the
    // controller that let go.
    AController* const OldController = Controller;
    ForceNetUpdate();
    PlayerState = nullptr;
    SetOwner(nullptr);
    Controller = nullptr;
    DestroyPlayerInputComponent();
    // Throws away input gathered but not yet used, so it cannot move the pawn after this
    // controller has gone.
    ConsumeMovementInputVector();
    if (OldController)
    {
        ReceiveUnpossessed(OldController);
    }
}

void APawn::Restart()
{
    if (UPawnMovementComponent* MovementComponent = GetMovementComponent())
    {
        MovementComponent->StopMovementImmediately();
    }
    ConsumeMovementInputVector();
}

void APawn::PawnClientRestart()
{
    Restart();
    // An existing input component is kept, so repeated restarts neither create a second one nor
    // bind the same input twice.
    if (!InputComponent && Cast<APlayerController>(Controller) && IsLocallyControlled())
    {
        InputComponent = CreatePlayerInputComponent();
        if (InputComponent)
        {
            // The bindings are made first, so the component is registered with them in place.
            SetupPlayerInputComponent(InputComponent);
            InputComponent->RegisterComponent();
        }
    }
}

void APawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    (void)PlayerInputComponent;
}

UInputComponent* APawn::CreatePlayerInputComponent()
{
    return NewObject<UInputComponent>(this, UInputComponent::StaticClass(), FName(TEXT("PawnInputComponent0")));
}

void APawn::DestroyPlayerInputComponent()
{
    if (InputComponent)
    {
        InputComponent->DestroyComponent();
        InputComponent = nullptr;
    }
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
    const FVector Input = WorldDirection * ScaleValue;
    // One NaN added to the sum would spoil every later request until the next consume, so such a
    // request is dropped whole.
    if (Input.ContainsNaN())
    {
        return;
    }
    if (bForce || !IsMoveInputIgnored())
    {
        // Requests add up: two of (1, 0, 0) make (2, 0, 0). No length limit is applied here.
        ControlInputVector += Input;
    }
}

FVector APawn::ConsumeMovementInputVector()
{
    // The sum is saved before it is cleared, so GetLastMovementInputVector can still report it. A
    // second consume with no new input returns zero and overwrites the saved vector with zero as
    // well.
    LastControlInputVector = ControlInputVector;
    ControlInputVector = FVector::ZeroVector;
    return LastControlInputVector;
}

bool APawn::IsMoveInputIgnored() const
{
    // A pawn without a controller accepts input.
    return Controller != nullptr && Controller->IsMoveInputIgnored();
}

namespace
{

// Gives null for no controller, for one that is not a player's, and for a player on another
// machine, so callers need only one null test.
APlayerController* LocalPlayerControllerOf(AController* Controller)
{
    APlayerController* const PlayerController = Cast<APlayerController>(Controller);
    return PlayerController && PlayerController->IsLocalPlayerController() ? PlayerController : nullptr;
}

bool IsUsableLookInput(float Val)
{
    return Val != 0.0f && FMath::IsFinite(Val);
}

} // namespace

void APawn::AddControllerPitchInput(float Val)
{
    APlayerController* const PlayerController = LocalPlayerControllerOf(Controller);
    if (PlayerController && IsUsableLookInput(Val))
    {
        PlayerController->AddPitchInput(Val);
    }
}

void APawn::AddControllerYawInput(float Val)
{
    APlayerController* const PlayerController = LocalPlayerControllerOf(Controller);
    if (PlayerController && IsUsableLookInput(Val))
    {
        PlayerController->AddYawInput(Val);
    }
}

void APawn::AddControllerRollInput(float Val)
{
    APlayerController* const PlayerController = LocalPlayerControllerOf(Controller);
    if (PlayerController && IsUsableLookInput(Val))
    {
        PlayerController->AddRollInput(Val);
    }
}

FRotator APawn::GetViewRotation() const
{
    return Controller ? Controller->GetControlRotation() : GetActorRotation();
}

FVector APawn::GetPawnViewLocation() const
{
    // The eye height is added along the world's Z axis, so a pitched or rolled pawn still looks
    // from straight above its location.
    return GetActorLocation() + FVector(0.0f, 0.0f, BaseEyeHeight);
}

void APawn::FaceRotation(FRotator NewControlRotation, float DeltaTime)
{
    (void)DeltaTime;
    // With no axis taken from the controller, the actor's rotation is not set at all.
    if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll)
    {
        return;
    }
    const FRotator CurrentRotation = GetActorRotation();
    // Axes that are switched off keep the body's own value. With only yaw on, a control rotation
    // of pitch 30, yaw 90 on a level body facing yaw 10 gives pitch 0, yaw 90.
    if (!bUseControllerRotationPitch)
    {
        NewControlRotation.Pitch = CurrentRotation.Pitch;
    }
    if (!bUseControllerRotationYaw)
    {
        NewControlRotation.Yaw = CurrentRotation.Yaw;
    }
    if (!bUseControllerRotationRoll)
    {
        NewControlRotation.Roll = CurrentRotation.Roll;
    }
    SetActorRotation(NewControlRotation);
}

bool APawn::GetControlledViewRotation(FRotator& OutViewRotation) const
{
    // On false the caller's rotation is left as it was.
    if (!LocalPlayerControllerOf(Controller))
    {
        return false;
    }
    OutViewRotation = GetViewRotation();
    return true;
}

UPawnMovementComponent* APawn::GetMovementComponent() const
{
    return FindComponentByClass<UPawnMovementComponent>();
}

FVector APawn::GetVelocity() const
{
    if (const UPawnMovementComponent* MovementComponent = GetMovementComponent())
    {
        return MovementComponent->Velocity;
    }
    return Super::GetVelocity();
}

void APawn::DetachFromControllerPendingDestroy()
{
    // Destroyed and EndPlay can both come through here; after the first pass Controller is null,
    // so the second does nothing.
    if (Controller && Controller->GetPawn() == this)
    {
        Controller->PawnPendingDestroy(this);
        // Checked again because the call above may already have ended the possession and cleared
        // the field.
        if (Controller)
        {
            Controller->UnPossess();
            Controller = nullptr;
        }
    }
}

void APawn::Destroyed()
{
    DetachFromControllerPendingDestroy();
    Super::Destroyed();
}

void APawn::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // For other end reasons the controller link is left in place.
    if (EndPlayReason == EEndPlayReason::Destroyed || EndPlayReason == EEndPlayReason::RemovedFromWorld)
    {
        DetachFromControllerPendingDestroy();
    }
    Super::EndPlay(EndPlayReason);
}

void APawn::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(APawn, PlayerState);
    DOREPLIFETIME(APawn, Controller);
}

void APawn::OnRep_Controller()
{
    // The controller's own pointer to its pawn may not match yet when this arrives; it is set only
    // when it differs.
    if (Controller && Controller->GetPawn() != this)
    {
        Controller->SetPawn(this);
    }
}

void APawn::OnRep_PlayerState() {}

/*
 * Moves a character for one frame: decides by network role whether this machine simulates it, runs
 * the shared movement simulation, and writes the result back to the component. TickComponent
 * either returns, hands the frame to ClientMoveHandler, or calls PerformMovementUpdate itself.
 * PerformMovementUpdate takes input and jump state from the update it is given, copies the
 * component's settings into plain structs, and calls SimulateMove against the world's collision.
 * Position and velocity are stored before the landing and mode events go out, so handlers see the
 * finished move. SetModeFromState turns simulation modes back into engine modes.
 */
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Controller.h"
#include "Movement/CharacterMovementStep.h"
#include "Net/Movement/NetDriverMovement.h"
#include "Pawn/CharacterMovementModes.h"
#include "World/WorldCollisionScene.h"

namespace
{

// Without a world there is nothing to collide with; the step still runs, so a character alone falls.
const FCollisionWorld& EmptyCollisionWorld()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the caller.
    static const FCollisionWorld World;
    return World;
}

} // namespace

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                                FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    if (!CharacterOwner || !UpdatedComponent || CharacterOwner->IsActorBeingDestroyed())
    {
        return;
    }
    // A copy on another machine follows the server's replicated movement, and on the server a remote
    // player's character moves by the moves its client sends: neither simulates from local input.
    const ENetRole Role = CharacterOwner->GetLocalRole();
    if (Role == ROLE_SimulatedProxy)
    {
        // A copy that stopped being this player's own no longer predicts its moves.
        if (ClientMoveHandler)
        {
            FCharacterNetMovement::Get().Detach(*CharacterOwner);
        }
        return;
    }
    const bool bNetworked = GetNetMode() != NM_Standalone;
    const bool bRemotelyControlled = Role == ROLE_Authority && CharacterOwner->IsPlayerControlled() &&
                                     !CharacterOwner->IsLocallyControlled() && bNetworked;
    if (bRemotelyControlled)
    {
        // Its moves arrive from its client once the network side is attached; until then it stands.
        FCharacterNetMovement::Get().AttachIfNetworked(*CharacterOwner);
        return;
    }
    // The handler is tested again further down, so one attached here already carries this frame's
    // move. If none was attached, the frame is simulated locally.
    if (Role == ROLE_AutonomousProxy && !ClientMoveHandler)
    {
        FCharacterNetMovement::Get().AttachIfNetworked(*CharacterOwner);
    }
    else if (Role == ROLE_Authority && bNetworked)
    {
        // The server's side for a remote player who has let go of the character ends with that possession.
        FCharacterNetMovement::Get().Detach(*CharacterOwner);
    }

    FCharacterMovementUpdate Update;
    Update.DeltaSeconds = DeltaTime;
    // Consuming empties the pawn's accumulated input, so each request counts for one frame. It
    // sits after the early returns, which leave the input alone.
    Update.InputVector = CharacterOwner->ConsumeMovementInputVector();
    Update.bPressedJump = CharacterOwner->bPressedJump;
    Update.bClientUpdating = CharacterOwner->bClientUpdating;
    if (ClientMoveHandler && Role == ROLE_AutonomousProxy)
    {
        ClientMoveHandler->ReplicateMoveToServer(Update);
        return;
    }
    PerformMovementUpdate(Update);
}

void UCharacterMovementComponent::SetModeFromState(const FCharacterMoveState& State)
{
    // A swimming character whose simulation ends in Falling stays MOVE_Swimming, because both map
    // to the same simulation mode. The custom number is zeroed outside MOVE_Custom, where it has
    // no meaning.
    const EMovementMode NewMode = FromSimulationMode(State.MovementMode, MovementMode);
    const uint8 NewCustomMode = NewMode == MOVE_Custom ? State.CustomMovementMode : 0;
    if (NewMode == MovementMode && NewCustomMode == CustomMovementMode)
    {
        return;
    }
    const EMovementMode PreviousMovementMode = MovementMode;
    const uint8 PreviousCustomMode = CustomMovementMode;
    // Both fields are written before the notification, so a handler reads the new mode from the
    // component and gets the old one through its arguments.
    MovementMode = NewMode;
    CustomMovementMode = NewCustomMode;
    OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
}

void UCharacterMovementComponent::PerformMovementUpdate(const FCharacterMovementUpdate& Update)
{
    ACharacter* const Character = CharacterOwner;
    if (!Character || !UpdatedComponent)
    {
        return;
    }
    const float DeltaSeconds = Update.DeltaSeconds;
    // A zero, negative or non-finite step returns before any launch, impulse or force is taken, so
    // those wait for the next usable update.
    if (!FMath::IsFinite(DeltaSeconds) || DeltaSeconds <= 0.0f)
    {
        return;
    }

    if (Update.ControlRotation.IsSet() && !Update.ControlRotation.GetValue().ContainsNaN())
    {
        if (AController* const Controller = Character->GetController())
        {
            Controller->SetControlRotation(Update.ControlRotation.GetValue());
        }
        Character->FaceRotation(Update.ControlRotation.GetValue(), DeltaSeconds);
    }

    // Kept so that the flag can be put back at the end; during this update it has the value the
    // update carries.
    const bool bWasClientUpdating = Character->bClientUpdating;
    Character->bClientUpdating = Update.bClientUpdating;
    Character->bPressedJump = Update.bPressedJump;
    Character->CheckJumpInput(DeltaSeconds);
    Character->ClearJumpInput(DeltaSeconds);

    // A launch replaces the velocity instead of adding to it, and runs after the jump input, so it
    // overrides any velocity set there. The mode changes before the state is gathered, so the
    // simulation starts in the air.
    if (bHasPendingLaunch)
    {
        Velocity = PendingLaunchVelocity;
        bHasPendingLaunch = false;
        SetMovementMode(MOVE_Falling);
    }

    // Lengths above 1 are cut to 1: (1, 1, 0) becomes about (0.71, 0.71, 0), so a diagonal
    // accelerates no harder than a straight line, while a length of 0.5 gives half of
    // MaxAcceleration. The simulation is handed Input itself, not this Acceleration.
    const FVector Input = Update.InputVector.ContainsNaN() ? FVector::ZeroVector : Update.InputVector;
    Acceleration = ConstrainDirectionToPlane(Input.GetClampedToMaxSize(1.0f)) * MaxAcceleration;
    if (IsFlying() && bCheatFlying && Acceleration.IsZero())
    {
        Velocity = FVector::ZeroVector;
    }

    FCharacterMoveState State;
    State.Location = UpdatedComponent->GetComponentLocation();
    State.Velocity = Velocity;
    State.MovementMode = ToSimulationMode(MovementMode);
    State.CustomMovementMode = CustomMovementMode;
    // An impulse counts in full whatever the frame length, a force in proportion to it: a force of
    // 600 over 0.02 seconds adds 12.
    State.PendingImpulse = PendingImpulseToApply + PendingForceToApply * DeltaSeconds;
    State.bCollisionEnabled = Character->GetActorEnableCollision();
    // Cleared before the events are raised, so whatever a handler adds during them is kept for the
    // next update.
    PendingImpulseToApply = FVector::ZeroVector;
    PendingForceToApply = FVector::ZeroVector;

    FCharacterMoveParams Params;
    Params.MaxWalkSpeed = MaxWalkSpeed;
    Params.MaxFlySpeed = MaxFlySpeed;
    Params.MaxAcceleration = MaxAcceleration;
    Params.BrakingDecelerationWalking = BrakingDecelerationWalking;
    Params.BrakingDecelerationFalling = BrakingDecelerationFalling;
    Params.BrakingDecelerationFlying = BrakingDecelerationFlying;
    Params.GroundFriction = GroundFriction;
    Params.BrakingFrictionFactor = BrakingFrictionFactor;
    Params.FallingLateralFriction = FallingLateralFriction;
    Params.AirControl = AirControl;
    Params.AirControlBoostMultiplier = AirControlBoostMultiplier;
    Params.AirControlBoostVelocityThreshold = AirControlBoostVelocityThreshold;
    Params.GravityScale = GravityScale;
    // Names the base version so that no override is used. GravityScale is passed separately, and
    // an override that had already applied it would make it count twice.
    Params.WorldGravityZ = UMovementComponent::GetGravityZ();
    Params.TerminalVelocity = TerminalVelocity;
    Params.JumpZVelocity = JumpZVelocity;
    Params.MaxStepHeight = MaxStepHeight;
    if (const UCapsuleComponent* Capsule = Character->GetCapsuleComponent())
    {
        Capsule->GetScaledCapsuleSize(Params.CapsuleRadius, Params.CapsuleHalfHeight);
    }
    Params.bConstrainToPlane = bConstrainToPlane;
    Params.PlaneConstraintNormal = PlaneConstraintNormal;
    Params.MaxSimulationTimeStep = MaxSimulationTimeStep;
    Params.MaxSimulationIterations = MaxSimulationIterations;
    Params.OwnerId = GetCollisionOwnerId(Character);
    Params.SetWalkableFloorAngle(WalkableFloorAngle);

    UWorld* const World = GetWorld();
    const FCollisionWorld& Collision = World ? World->GetCollisionWorld() : EmptyCollisionWorld();
    FCharacterMoveEvents Events;
    const FCharacterMoveState Result =
        SimulateMove(State, FCharacterMoveInput{Input}, Params, Collision, DeltaSeconds, &Events);

    // Set without a sweep, since SimulateMove has already worked out where the move ends against
    // the collision world.
    UpdatedComponent->SetWorldLocation(Result.Location, false, nullptr, ETeleportType::None);
    Velocity = Result.Velocity;
    UpdatedComponent->ComponentVelocity = Velocity;

    // The character hears of the changes in the order they happened, the landing just before the change it
    // caused, each with the mode of that moment.
    bool bLandedRaised = !Events.bLanded;
    // The flag starts out true when there was no landing and turns true on the first call, so
    // Landed is raised at most once although this is called from two places.
    auto RaiseLanded = [&]()
    {
        if (bLandedRaised)
        {
            return;
        }
        bLandedRaised = true;
        FHitResult Hit;
        if (World)
        {
            World->GetCollisionScene().ToHitResult(Events.LandedHit, Hit);
        }
        Character->Landed(Hit);
    };
    // The count is capped at the size of the recorded list. If more changes took place, the final
    // SetModeFromState still brings the character to the mode the move ended in.
    const int32 NumRecorded = FMath::Min(Events.NumModeChanges, FCharacterMoveEvents::MaxRecordedModeChanges);
    for (int32 Index = 0; Index < NumRecorded; ++Index)
    {
        const FCharacterMoveModeChange& Change = Events.ModeChanges[Index];
        if (Change.PreviousMode == ECharacterMoveMode::Falling && Change.NewMode == ECharacterMoveMode::Walking)
        {
            RaiseLanded();
        }
        FCharacterMoveState Step;
        Step.MovementMode = Change.NewMode;
        Step.CustomMovementMode = Change.NewCustomMode;
        SetModeFromState(Step);
        // A handler can destroy the character or take the component from it, and then the
        // remaining changes are not played back.
        if (!IsValid(Character) || CharacterOwner != Character)
        {
            break;
        }
    }
    // Covers a landing with no recorded change from Falling to Walking. The mode call after it
    // returns early when the last recorded change already left the component in the final mode.
    RaiseLanded();
    SetModeFromState(Result);

    if (Character->JumpForceTimeRemaining > 0.0f)
    {
        // Stops at zero: 0.01 seconds left and a step of 0.016 gives 0, not a negative time.
        Character->JumpForceTimeRemaining = FMath::Max(0.0f, Character->JumpForceTimeRemaining - DeltaSeconds);
    }
    Character->bClientUpdating = bWasClientUpdating;
}

/*
 * Turns one movement state into the next, and holds the small edits callers make to a state
 * between steps. SimulateMove copies the state, screens out non-finite values and lets an
 * FCharacterMover change the copy through references. The mover spends the pending impulse first,
 * then hands the time in slices to the phase of the current mode, which may switch mode and give
 * back time. Mode changes inside a step go through SetMode, which also records an event and looks
 * for the floor; ChangeMoveMode outside a step does neither.
 */
#include "Movement/CharacterMovementStep.h"

#include "Movement/CharacterMover.h"

#include <cmath>

namespace
{

// Speeds beyond this are taken as corrupt rather than fast, so positions never overflow.
constexpr float MaxSaneSpeed = 1.0e7f;

FVector Sanitized(const FVector& Vector)
{
    if (Vector.ContainsNaN())
    {
        return FVector::ZeroVector;
    }
    return Vector.GetClampedToMaxSize(MaxSaneSpeed);
}

bool ParamsAreUsable(const FCharacterMoveParams& Params)
{
    const float Values[] = {
        Params.CapsuleRadius,       Params.CapsuleHalfHeight, Params.MaxWalkSpeed,  Params.MaxFlySpeed,
        Params.MaxAcceleration,     Params.GetGravityZ(),     Params.MaxStepHeight, Params.MaxSimulationTimeStep,
        Params.GetWalkableFloorZ(), Params.TerminalVelocity,  Params.AirControl,    Params.GroundFriction};
    for (const float Value : Values)
    {
        if (!std::isfinite(Value))
        {
            return false;
        }
    }
    return !Params.PlaneConstraintNormal.ContainsNaN();
}

} // namespace

FCharacterMoveState SimulateMove(const FCharacterMoveState& In, const FCharacterMoveInput& Input,
                                 const FCharacterMoveParams& Params, const FCollisionWorld& World, float DeltaSeconds,
                                 FCharacterMoveEvents* OutEvents)
{
    FCharacterMoveEvents LocalEvents;
    // Always bound to something, so the mover can record without null tests. The reset comes
    // before the early return, so a refused step reports no leftover events.
    FCharacterMoveEvents& Events = OutEvents != nullptr ? *OutEvents : LocalEvents;
    Events.Reset();

    FCharacterMoveState State = In;
    // The finite test is needed beside the comparison, because NaN <= 0 is false and would slip
    // through.
    if (!std::isfinite(DeltaSeconds) || DeltaSeconds <= 0.0f || State.Location.ContainsNaN() ||
        !ParamsAreUsable(Params))
    {
        return State;
    }
    State.Velocity = Sanitized(State.Velocity);
    State.PendingImpulse = Sanitized(State.PendingImpulse);
    const FVector InputVector = Input.InputVector.ContainsNaN() ? FVector::ZeroVector : Input.InputVector;

    // The mover keeps references to State and Events, so the result is already in State when
    // Simulate returns. In stays untouched as the fallback below.
    FCharacterMover Mover(State, Params, World, Events);
    Mover.Simulate(InputVector, DeltaSeconds);

    if (State.Location.ContainsNaN() || State.Velocity.ContainsNaN())
    {
        // Cannot happen with finite input; if it ever did, standing still beats spreading NaN to the network.
        State = In;
        State.Velocity = FVector::ZeroVector;
    }
    return State;
}

bool ApplyJump(FCharacterMoveState& State, const FCharacterMoveParams& Params)
{
    // A unit normal with Z of exactly 1 or -1 means a horizontal plane. Normalizing first lets (0,
    // 0, 5) count too, while a tilted plane still allows the jump.
    if (Params.bConstrainToPlane && FMath::Abs(Params.PlaneConstraintNormal.GetSafeNormal().Z) == 1.0f)
    {
        return false;
    }
    // A faster rise is kept: with JumpZVelocity 420, a vertical speed of -200 becomes 420 but 600
    // stays 600.
    State.Velocity.Z = FMath::Max(State.Velocity.Z, Params.JumpZVelocity);
    ChangeMoveMode(State, ECharacterMoveMode::Falling);
    return true;
}

void AddPendingImpulse(FCharacterMoveState& State, const FVector& Impulse)
{
    // Dropped here because a NaN added to the sum would make the next step discard the earlier
    // impulses as well.
    if (!Impulse.ContainsNaN())
    {
        State.PendingImpulse += Impulse;
    }
}

void ChangeMoveMode(FCharacterMoveState& State, ECharacterMoveMode NewMode, uint8 NewCustomMode)
{
    FCharacterMover::ApplyModeChange(State, NewMode, NewCustomMode);
}

FCharacterMover::FCharacterMover(FCharacterMoveState& InState, const FCharacterMoveParams& InParams,
                                 const FCollisionWorld& InWorld, FCharacterMoveEvents& InEvents)
    : State(InState), Params(InParams), World(InWorld), Events(InEvents), MoveQuery(ECollisionQueryChannel::Pawn)
{
    MoveQuery.bIgnoreTouchesMovingOut = true;
    MoveQuery.AddIgnoredOwner(Params.OwnerId);
    Radius = FMath::Max(0.0f, Params.CapsuleRadius);
    // Needs Radius set first. The half height includes the round caps, so it cannot be less than
    // the radius: radius 40 with half height 30 becomes 40, a sphere.
    HalfHeight = FMath::Max(Radius, Params.CapsuleHalfHeight);
    WalkableFloorZ = Params.GetWalkableFloorZ();
    PlaneNormal = Params.PlaneConstraintNormal.GetSafeNormal();
    // A normal too short to normalize comes back as zero and switches the constraint off.
    bConstrainToPlane = Params.bConstrainToPlane && !PlaneNormal.IsZero();
}

void FCharacterMover::ApplyModeChange(FCharacterMoveState& State, ECharacterMoveMode NewMode, uint8 NewCustomMode)
{
    State.MovementMode = NewMode;
    State.CustomMovementMode = NewMode == ECharacterMoveMode::Custom ? NewCustomMode : 0;
    State.CurrentFloor.Clear();
    if (NewMode == ECharacterMoveMode::Walking)
    {
        State.Velocity.Z = 0.0f;
    }
    else if (NewMode == ECharacterMoveMode::None)
    {
        State.Velocity = FVector::ZeroVector;
        State.PendingImpulse = FVector::ZeroVector;
    }
}

void FCharacterMover::SetMode(ECharacterMoveMode NewMode, uint8 NewCustomMode)
{
    // Cleared in the same way as in ApplyModeChange, so a stray custom number cannot make an
    // unchanged mode look new.
    const uint8 CustomMode = NewMode == ECharacterMoveMode::Custom ? NewCustomMode : 0;
    if (State.MovementMode == NewMode && State.CustomMovementMode == CustomMode)
    {
        return;
    }
    // The count goes on rising when the array is full, so NumModeChanges can exceed the entries
    // stored and must not be used alone as a loop bound. Recording comes before ApplyModeChange,
    // which overwrites the previous mode.
    if (Events.NumModeChanges < FCharacterMoveEvents::MaxRecordedModeChanges)
    {
        FCharacterMoveModeChange& Change = Events.ModeChanges[Events.NumModeChanges];
        Change.PreviousMode = State.MovementMode;
        Change.PreviousCustomMode = State.CustomMovementMode;
        Change.NewMode = NewMode;
        Change.NewCustomMode = CustomMode;
    }
    ++Events.NumModeChanges;
    ApplyModeChange(State, NewMode, CustomMode);
    if (NewMode == ECharacterMoveMode::Walking)
    {
        // ApplyModeChange has just cleared the floor, so it must be found again before the height
        // is adjusted.
        FindFloor(State.Location, State.CurrentFloor);
        AdjustFloorHeight();
    }
}

FVector FCharacterMover::ConstrainToPlane(const FVector& Vector) const
{
    return bConstrainToPlane ? FVector::VectorPlaneProject(Vector, PlaneNormal) : Vector;
}

void FCharacterMover::Simulate(const FVector& InputVector, float DeltaSeconds)
{
    if (State.MovementMode == ECharacterMoveMode::None)
    {
        State.PendingImpulse = FVector::ZeroVector;
        return;
    }

    const FVector Impulse = ConstrainToPlane(State.PendingImpulse);
    State.PendingImpulse = FVector::ZeroVector;
    if (!Impulse.IsZero())
    {
        // With gravity at -980 and a step of 0.1 s the pull is 98, so an upward impulse of 50
        // leaves the character walking and one of 120 makes it fall.
        if (IsMovingOnGround() && Impulse.Z + Params.GetGravityZ() * DeltaSeconds > SMALL_NUMBER)
        {
            SetMode(ECharacterMoveMode::Falling);
        }
        State.Velocity += Impulse;
    }
    if (State.MovementMode == ECharacterMoveMode::Custom)
    {
        // The impulse has already gone into the velocity, but a custom mode gets no acceleration
        // and no move from here.
        return;
    }

    // Clamped before it is projected, so input pointing partly out of the plane pushes less. An
    // input of length 0.5 gives half of MaxAcceleration and a modifier of 0.5.
    const FVector Input = ConstrainToPlane(InputVector.GetClampedToMaxSize(1.0f));
    AnalogInputModifier = FMath::Clamp(Input.Size(), 0.0f, 1.0f);
    Acceleration = Input * Params.MaxAcceleration;
    State.Velocity = ConstrainToPlane(State.Velocity);

    // The floor is found afresh from the location, so the step depends only on location, velocity and mode:
    // a server that never saw the client's floor reaches the same result.
    if (IsMovingOnGround())
    {
        FindFloor(State.Location, State.CurrentFloor);
    }

    // These clamps keep the loop finite and its slices above zero whatever the settings say.
    const float MaxTimeStep = FMath::Clamp(Params.MaxSimulationTimeStep, 0.001f, 1.0f);
    const int32 MaxIterations = FMath::Clamp(Params.MaxSimulationIterations, 1, 64);
    float RemainingTime = DeltaSeconds;
    int32 Iterations = 0;
    while (RemainingTime >= MinTickTime && Iterations < MaxIterations)
    {
        ++Iterations;
        float TimeTick = RemainingTime;
        // With 0.12 s to spend and a limit of 0.05, the slices are 0.05, 0.035 and 0.035.
        if (RemainingTime > MaxTimeStep && Iterations < MaxIterations)
        {
            // Halving a little more than one step's worth keeps the last sub-step from being tiny.
            TimeTick = FMath::Min(MaxTimeStep, RemainingTime * 0.5f);
        }
        // The whole slice is taken off first and each phase hands back what it did not use, so a
        // landing partway leaves time to walk. The iteration limit ends the loop even if phases
        // keep returning time.
        RemainingTime -= TimeTick;

        bMoveBlocked = false;
        switch (State.MovementMode)
        {
        case ECharacterMoveMode::Walking:
            RemainingTime += PhysWalking(TimeTick);
            break;
        case ECharacterMoveMode::Falling:
            RemainingTime += PhysFalling(TimeTick);
            break;
        case ECharacterMoveMode::Flying:
            RemainingTime += PhysFlying(TimeTick);
            break;
        case ECharacterMoveMode::None:
        case ECharacterMoveMode::Custom:
            return;
        }
    }
}

/*
 * Eases a character toward a target extrapolated from the last replicated state.
 * OnReplicatedMovement stores that state and restarts its age; Tick then ages it and closes part
 * of the gap each frame. Until a first state has been accepted, Tick does nothing.
 */
#include "Net/Movement/SimulatedMovementSmoother.h"

#include "Components/SceneComponent.h"
#include "Net/Movement/NetMovementTypes.h"

FSimulatedMovementSmoother::FSimulatedMovementSmoother(UCharacterMovementComponent& InMovement,
                                                       const FSimulatedMovementSettings& InSettings)
    : Movement(InMovement), Settings(InSettings)
{
}

bool FSimulatedMovementSmoother::OnReplicatedMovement(const FVector& Location, const FVector& Velocity,
                                                      EMovementMode MovementMode)
{
    // Tested before any member is written, so a refused update leaves the previous state in force.
    if (!NetMovement::IsFiniteVector(Location) || !NetMovement::IsFiniteVector(Velocity) || MovementMode >= MOVE_MAX)
    {
        return false;
    }
    ReplicatedLocation = Location;
    ReplicatedVelocity = Velocity;
    TimeSinceUpdate = 0.0f;
    bHasState = true;
    Movement.Velocity = Velocity;
    if (Movement.MovementMode != MovementMode)
    {
        Movement.SetMovementMode(MovementMode);
    }
    // Compared squared to avoid a square root. Smaller gaps are left for Tick to close.
    if (Movement.UpdatedComponent && FVector::DistSquared(Movement.UpdatedComponent->GetComponentLocation(), Location) >
                                         FMath::Square(Settings.TeleportDistance))
    {
        Movement.UpdatedComponent->SetWorldLocation(Location, false, nullptr, ETeleportType::TeleportPhysics);
    }
    return true;
}

FVector FSimulatedMovementSmoother::GetTargetLocation() const
{
    // The cap stops a character running on when updates cease: at a speed of 600 and a cap of 0.25
    // the target ends 150 units ahead.
    return ReplicatedLocation + ReplicatedVelocity * FMath::Min(TimeSinceUpdate, Settings.MaxExtrapolationTime);
}

void FSimulatedMovementSmoother::Tick(float DeltaSeconds)
{
    if (!bHasState || !Movement.UpdatedComponent || !FMath::IsFinite(DeltaSeconds) || DeltaSeconds <= 0.0f)
    {
        return;
    }
    // Aged before the target is computed, so the target includes this frame.
    TimeSinceUpdate += DeltaSeconds;
    const FVector Current = Movement.UpdatedComponent->GetComponentLocation();
    // The exponential makes easing toward a fixed target independent of frame rate. At speed 15
    // and 1/60 s, Alpha is 1 - e^-0.25, about 0.22; it never exceeds 1, so the step cannot
    // overshoot.
    const float Alpha = 1.0f - FMath::Exp(-FMath::Max(0.0f, Settings.InterpolationSpeed) * DeltaSeconds);
    const FVector NewLocation = Current + (GetTargetLocation() - Current) * Alpha;
    Movement.UpdatedComponent->SetWorldLocation(NewLocation, false, nullptr, ETeleportType::None);
    Movement.UpdatedComponent->ComponentVelocity = ReplicatedVelocity;
}

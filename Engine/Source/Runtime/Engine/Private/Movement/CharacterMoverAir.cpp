#include "Movement/CharacterMover.h"

float FCharacterMover::PhysFalling(float TimeTick)
{
    const FVector FallAcceleration = GetFallingLateralAcceleration();
    const FVector OldVelocity = State.Velocity;

    // Input and braking act on the horizontal velocity only; gravity then acts on the vertical.
    State.Velocity.Z = 0.0f;
    CalcVelocity(TimeTick, Params.FallingLateralFriction, false, Params.BrakingDecelerationFalling, FallAcceleration,
                 Params.MaxWalkSpeed);
    State.Velocity.Z = OldVelocity.Z;
    State.Velocity = ConstrainToPlane(NewFallVelocity(State.Velocity, TimeTick));

    // The mean of the old and new velocities makes the distance fallen exact under constant gravity, whatever
    // the frame rate.
    FVector Adjusted = (OldVelocity + State.Velocity) * (0.5f * TimeTick);
    FSweepHit Hit;
    SafeMove(Adjusted, Hit);
    float SubTimeTickRemaining = TimeTick * (1.0f - Hit.Time);

    if (Hit.bBlockingHit)
    {
        if (IsValidLandingSpot(State.Location, Hit))
        {
            ProcessLanded(Hit);
            return SubTimeTickRemaining;
        }

        // Deflect by the final velocity rather than the integration step, so all of gravity goes into the slide.
        Adjusted = State.Velocity * TimeTick;
        HandleImpact(Hit);
        const FVector OldHitNormal = Hit.Normal;
        const FVector OldHitImpactNormal = Hit.ImpactNormal;
        FVector Delta = ComputeSlideVector(Adjusted, 1.0f - Hit.Time, OldHitNormal);
        if (SubTimeTickRemaining > KINDA_SMALL_NUMBER)
        {
            State.Velocity = Delta / SubTimeTickRemaining;
        }

        if (SubTimeTickRemaining > KINDA_SMALL_NUMBER && (Delta | Adjusted) > 0.0f)
        {
            SafeMove(Delta, Hit);
            if (Hit.bBlockingHit)
            {
                SubTimeTickRemaining *= 1.0f - Hit.Time;
                if (IsValidLandingSpot(State.Location, Hit))
                {
                    ProcessLanded(Hit);
                    return SubTimeTickRemaining;
                }
                HandleImpact(Hit);
                TwoWallAdjust(Delta, Hit, OldHitNormal);
                if (SubTimeTickRemaining > KINDA_SMALL_NUMBER)
                {
                    State.Velocity = Delta / SubTimeTickRemaining;
                }
                // Straddling two slopes neither of which can be stood on: a ditch, which counts as landing.
                const bool bDitch = OldHitImpactNormal.Z > 0.0f && Hit.ImpactNormal.Z > 0.0f &&
                                    FMath::Abs(Delta.Z) <= KINDA_SMALL_NUMBER &&
                                    (Hit.ImpactNormal | OldHitImpactNormal) < 0.0f;
                SafeMove(Delta, Hit);
                if (Hit.bBlockingHit && Hit.Time == 0.0f)
                {
                    // Wedged: try a sidestep out of the crease.
                    FVector SideDelta = (OldHitNormal + Hit.ImpactNormal).GetSafeNormal2D();
                    if (SideDelta.IsNearlyZero())
                    {
                        SideDelta = FVector(OldHitNormal.Y, -OldHitNormal.X, 0.0f).GetSafeNormal();
                    }
                    SafeMove(SideDelta, Hit);
                }
                if (bDitch || IsValidLandingSpot(State.Location, Hit) || (Hit.bBlockingHit && Hit.Time == 0.0f))
                {
                    ProcessLanded(Hit);
                    return 0.0f;
                }
            }
        }
    }

    if (State.Velocity.SizeSquared2D() <= KINDA_SMALL_NUMBER * 10.0f)
    {
        State.Velocity.X = 0.0f;
        State.Velocity.Y = 0.0f;
    }
    return 0.0f;
}

bool FCharacterMover::IsValidLandingSpot(const FVector& CapsuleLocation, const FSweepHit& Hit) const
{
    if (!Hit.bBlockingHit)
    {
        return false;
    }
    if (!Hit.bStartPenetrating)
    {
        if (!IsWalkable(Hit))
        {
            return false;
        }
        // A contact above the lower hemisphere comes from sliding down a wall, not from landing.
        const float LowerHemisphereZ = Hit.Location.Z - HalfHeight + Radius;
        if (Hit.ImpactPoint.Z >= LowerHemisphereZ)
        {
            return false;
        }
        if (!IsWithinEdgeTolerance(Hit.Location, Hit.ImpactPoint, Radius))
        {
            return false;
        }
    }
    else if (Hit.Normal.Z < KINDA_SMALL_NUMBER)
    {
        // Pushed out sideways or down: beside a wall or under an overhang, not on a floor.
        return false;
    }

    FCharacterFloor Floor;
    FindFloor(CapsuleLocation, Floor);
    return Floor.IsWalkableFloor();
}

void FCharacterMover::ProcessLanded(const FSweepHit& Hit)
{
    if (!Events.bLanded)
    {
        Events.bLanded = true;
        Events.LandedHit = Hit;
    }
    SetMode(ECharacterMoveMode::Walking);
}

float FCharacterMover::PhysFlying(float TimeTick)
{
    const FVector OldVelocity = State.Velocity;
    CalcVelocity(TimeTick, Params.FlyingFluidFriction, true, Params.BrakingDecelerationFlying, Acceleration,
                 Params.MaxFlySpeed);
    State.Velocity = ConstrainToPlane(State.Velocity);

    const FVector OldLocation = State.Location;
    const FVector Adjusted = (OldVelocity + State.Velocity) * (0.5f * TimeTick);
    FSweepHit Hit;
    SafeMove(Adjusted, Hit);
    if (Hit.bBlockingHit)
    {
        HandleImpact(Hit);
        SlideAlongSurface(Adjusted, 1.0f - Hit.Time, Hit.Normal, Hit, true);
    }
    if (bMoveBlocked)
    {
        State.Velocity = (State.Location - OldLocation) / TimeTick;
    }
    return 0.0f;
}

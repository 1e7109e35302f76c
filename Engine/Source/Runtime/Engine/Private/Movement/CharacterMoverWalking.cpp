#include "Movement/CharacterMover.h"

namespace
{

// A step whose side is this close to vertical needs a floor on top to be climbed.
constexpr float MaxStepSideZ = 0.08f;

} // namespace

float FCharacterMover::PhysWalking(float TimeTick)
{
    if (!State.CurrentFloor.IsWalkableFloor())
    {
        FindFloor(State.Location, State.CurrentFloor);
        if (State.CurrentFloor.bBlockingHit && State.CurrentFloor.HitResult.bStartPenetrating &&
            ResolvePenetration(State.CurrentFloor.HitResult))
        {
            FindFloor(State.Location, State.CurrentFloor);
        }
        if (!State.CurrentFloor.IsWalkableFloor())
        {
            SetMode(ECharacterMoveMode::Falling);
            return TimeTick;
        }
        AdjustFloorHeight();
    }

    State.Velocity.Z = 0.0f;
    const FVector OldVelocity = State.Velocity;
    const FVector WalkAcceleration(Acceleration.X, Acceleration.Y, 0.0f);
    CalcVelocity(TimeTick, Params.GroundFriction, false, Params.BrakingDecelerationWalking, WalkAcceleration,
                 Params.MaxWalkSpeed);
    State.Velocity = ConstrainToPlane(State.Velocity);

    // Moving by the mean of the velocities before and after the update keeps distances walked and braked
    // nearly the same at any frame rate.
    const FVector OldLocation = State.Location;
    MoveAlongFloor((OldVelocity + State.Velocity) * 0.5f, TimeTick);

    FindFloor(State.Location, State.CurrentFloor);
    if (State.CurrentFloor.bBlockingHit && State.CurrentFloor.HitResult.bStartPenetrating &&
        ResolvePenetration(State.CurrentFloor.HitResult))
    {
        FindFloor(State.Location, State.CurrentFloor);
    }
    if (!State.CurrentFloor.IsWalkableFloor())
    {
        // Walked off a ledge, or the floor became too steep: fall, keeping the walking velocity.
        SetMode(ECharacterMoveMode::Falling);
        return 0.0f;
    }
    AdjustFloorHeight();

    if (bMoveBlocked)
    {
        // The velocity follows what the move achieved, so running into a wall does not keep the speed into it.
        State.Velocity = (State.Location - OldLocation) / TimeTick;
    }
    State.Velocity.Z = 0.0f;
    return 0.0f;
}

void FCharacterMover::MoveAlongFloor(const FVector& InVelocity, float DeltaSeconds)
{
    if (!State.CurrentFloor.IsWalkableFloor())
    {
        return;
    }
    const FVector Delta = FVector(InVelocity.X, InVelocity.Y, 0.0f) * DeltaSeconds;
    if (Delta.IsZero())
    {
        return;
    }

    FSweepHit Hit;
    FVector RampVector = ComputeGroundMovementDelta(Delta, State.CurrentFloor.HitResult);
    SafeMove(RampVector, Hit);

    if (Hit.bStartPenetrating)
    {
        // Stuck and not freed: at least slide along what holds us.
        HandleImpact(Hit);
        SlideAlongSurface(Delta, 1.0f, Hit.Normal, Hit, true);
        return;
    }
    if (!Hit.IsValidBlockingHit())
    {
        return;
    }

    float PercentTimeApplied = Hit.Time;
    if (Hit.Time > 0.0f && Hit.Normal.Z > KINDA_SMALL_NUMBER && IsWalkable(Hit))
    {
        // Ran onto a walkable ramp: the rest of the move goes along it.
        const float InitialPercentRemaining = 1.0f - PercentTimeApplied;
        RampVector = ComputeGroundMovementDelta(Delta * InitialPercentRemaining, Hit);
        SafeMove(RampVector, Hit);
        PercentTimeApplied = FMath::Clamp(PercentTimeApplied + Hit.Time * InitialPercentRemaining, 0.0f, 1.0f);
    }

    if (Hit.IsValidBlockingHit())
    {
        if (!CanStepUp(Hit) || !StepUp(Delta * (1.0f - PercentTimeApplied), Hit))
        {
            HandleImpact(Hit);
            SlideAlongSurface(Delta, 1.0f - PercentTimeApplied, Hit.Normal, Hit, true);
        }
    }
}

FVector FCharacterMover::ComputeGroundMovementDelta(const FVector& Delta, const FSweepHit& RampHit) const
{
    // On a slope the horizontal move is tilted into the slope's plane, keeping the horizontal speed.
    const FVector FloorNormal = RampHit.ImpactNormal;
    const FVector ContactNormal = RampHit.Normal;
    if (FloorNormal.Z < 1.0f - KINDA_SMALL_NUMBER && FloorNormal.Z > KINDA_SMALL_NUMBER &&
        ContactNormal.Z > KINDA_SMALL_NUMBER && IsWalkable(RampHit))
    {
        const float FloorDotDelta = FloorNormal | Delta;
        return FVector(Delta.X, Delta.Y, -FloorDotDelta / FloorNormal.Z);
    }
    return Delta;
}

void FCharacterMover::FindFloor(const FVector& CapsuleLocation, FCharacterFloor& OutFloor) const
{
    OutFloor.Clear();
    if (!State.bCollisionEnabled)
    {
        return;
    }

    const FVector End = CapsuleLocation - FVector(0.0f, 0.0f, FMath::Max(0.0f, Params.MaxStepHeight) + MaxFloorDist);
    FSweepHit Hit;
    if (!World.SweepCapsule(Hit, CapsuleLocation, End, Radius, HalfHeight, MoveQuery))
    {
        return;
    }
    float TestRadius = Radius;
    if (!Hit.bStartPenetrating && !IsWithinEdgeTolerance(Hit.Location, Hit.ImpactPoint, Radius))
    {
        // Touched at the rim of the capsule: a narrower capsule tells what lies under its bottom.
        TestRadius = FMath::Max(0.0f, Radius - SweepEdgeRejectDistance - KINDA_SMALL_NUMBER);
        if (!World.SweepCapsule(Hit, CapsuleLocation, End, TestRadius, HalfHeight, MoveQuery))
        {
            return;
        }
    }

    OutFloor.bBlockingHit = true;
    OutFloor.HitResult = Hit;
    if (Hit.bStartPenetrating)
    {
        return;
    }
    OutFloor.FloorDist = Hit.Distance + FCollisionWorld::SkinDistance;
    OutFloor.bWalkableFloor = IsWalkable(Hit) && IsWithinEdgeTolerance(Hit.Location, Hit.ImpactPoint, TestRadius);
}

void FCharacterMover::AdjustFloorHeight()
{
    if (!State.CurrentFloor.IsWalkableFloor())
    {
        return;
    }
    const float Excess = State.CurrentFloor.FloorDist - FCollisionWorld::SkinDistance;
    if (Excess <= FloorSnapTolerance)
    {
        return;
    }
    const float OldZ = State.Location.Z;
    FSweepHit Hit;
    MoveCapsule(FVector(0.0f, 0.0f, -Excess), Hit);
    State.CurrentFloor.FloorDist -= OldZ - State.Location.Z;
}

bool FCharacterMover::IsWalkable(const FSweepHit& Hit) const
{
    // Other characters are never floors: a character landing on one slides off.
    if (!Hit.IsValidBlockingHit() || Hit.ShapeKind != EHitShapeKind::Box)
    {
        return false;
    }
    return Hit.ImpactNormal.Z >= KINDA_SMALL_NUMBER && Hit.ImpactNormal.Z >= WalkableFloorZ;
}

bool FCharacterMover::IsWithinEdgeTolerance(const FVector& CapsuleLocation, const FVector& ImpactPoint,
                                            float TestRadius) const
{
    const float DistFromCenterSq = (ImpactPoint - CapsuleLocation).SizeSquared2D();
    const float ReducedRadius =
        FMath::Max(SweepEdgeRejectDistance + KINDA_SMALL_NUMBER, TestRadius - SweepEdgeRejectDistance);
    return DistFromCenterSq < FMath::Square(ReducedRadius);
}

bool FCharacterMover::CanStepUp(const FSweepHit& Hit) const
{
    return Hit.IsValidBlockingHit() && !IsFalling() && Hit.ShapeKind != EHitShapeKind::Capsule;
}

bool FCharacterMover::StepUp(const FVector& Delta, const FSweepHit& InHit)
{
    if (!CanStepUp(InHit) || Params.MaxStepHeight <= 0.0f)
    {
        return false;
    }
    const FVector OldLocation = State.Location;
    const FCharacterFloor OldFloor = State.CurrentFloor;
    auto Revert = [&]()
    {
        State.Location = OldLocation;
        State.CurrentFloor = OldFloor;
        return false;
    };

    const float MaxStepHeight = Params.MaxStepHeight;
    const float InitialImpactZ = InHit.ImpactPoint.Z;
    // Something against the upper part of the capsule is a wall or an overhang, not a step.
    if (InitialImpactZ > OldLocation.Z + (HalfHeight - Radius))
    {
        return false;
    }

    float StepTravelUpHeight = MaxStepHeight;
    float StepTravelDownHeight = StepTravelUpHeight;
    const float StepSideZ = InHit.ImpactNormal.Z;
    float PawnInitialFloorBaseZ = OldLocation.Z - HalfHeight;
    float PawnFloorPointZ = PawnInitialFloorBaseZ;
    if (IsMovingOnGround() && State.CurrentFloor.IsWalkableFloor())
    {
        // The step height counts from the floor, not from the bottom of the capsule hovering above it.
        const float FloorDist = FMath::Max(0.0f, State.CurrentFloor.FloorDist);
        PawnInitialFloorBaseZ -= FloorDist;
        StepTravelUpHeight = FMath::Max(StepTravelUpHeight - FloorDist, 0.0f);
        StepTravelDownHeight = MaxStepHeight + MaxFloorDist * 2.0f;
        const bool bHitVerticalFace = !IsWithinEdgeTolerance(InHit.Location, InHit.ImpactPoint, Radius);
        PawnFloorPointZ = bHitVerticalFace ? PawnFloorPointZ - FloorDist : State.CurrentFloor.HitResult.ImpactPoint.Z;
    }
    if (InitialImpactZ <= PawnInitialFloorBaseZ)
    {
        return false;
    }

    FSweepHit Hit;
    MoveCapsule(FVector(0.0f, 0.0f, StepTravelUpHeight), Hit);
    if (Hit.bStartPenetrating)
    {
        return Revert();
    }

    MoveCapsule(Delta, Hit);
    if (Hit.bBlockingHit)
    {
        if (Hit.bStartPenetrating)
        {
            return Revert();
        }
        HandleImpact(Hit);
        const float ForwardHitTime = Hit.Time;
        const float ForwardSlideAmount = SlideAlongSurface(Delta, 1.0f - Hit.Time, Hit.Normal, Hit, true);
        if (ForwardHitTime == 0.0f && ForwardSlideAmount == 0.0f)
        {
            return Revert();
        }
    }

    MoveCapsule(FVector(0.0f, 0.0f, -StepTravelDownHeight), Hit);
    if (Hit.bStartPenetrating)
    {
        return Revert();
    }
    if (Hit.IsValidBlockingHit())
    {
        const float DeltaZ = Hit.ImpactPoint.Z - PawnFloorPointZ;
        if (DeltaZ > MaxStepHeight)
        {
            return Revert();
        }
        if (!IsWalkable(Hit))
        {
            // Landing on a slope that faces us, or above where we started, is climbing it: refused.
            const bool bNormalTowardsMe = (Delta | Hit.ImpactNormal) < 0.0f;
            if (bNormalTowardsMe || Hit.Location.Z > OldLocation.Z)
            {
                return Revert();
            }
        }
        if (!IsWithinEdgeTolerance(Hit.Location, Hit.ImpactPoint, Radius))
        {
            return Revert();
        }
        if (DeltaZ > 0.0f && !CanStepUp(Hit))
        {
            return Revert();
        }
        if (Hit.Location.Z > OldLocation.Z)
        {
            FCharacterFloor StepFloor;
            FindFloor(State.Location, StepFloor);
            if (!StepFloor.bBlockingHit && StepSideZ < MaxStepSideZ)
            {
                return Revert();
            }
            State.CurrentFloor = StepFloor;
        }
    }
    return true;
}

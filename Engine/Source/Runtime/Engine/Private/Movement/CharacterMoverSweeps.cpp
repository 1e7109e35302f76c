#include "Movement/CharacterMover.h"

namespace
{

// Pushing out of several overlapping shapes takes one push per shape; beyond this the spot is a trap.
constexpr int32 MaxPenetrationPushes = 4;

} // namespace

bool FCharacterMover::MoveCapsule(const FVector& InDelta, FSweepHit& OutHit)
{
    const FVector Delta = ConstrainToPlane(InDelta);
    const FVector Start = State.Location;
    OutHit = FSweepHit::MakeMiss(Start, Start + Delta);
    if (Delta.IsZero())
    {
        return false;
    }
    if (!State.bCollisionEnabled)
    {
        State.Location = Start + Delta;
        return true;
    }
    World.SweepCapsule(OutHit, Start, Start + Delta, Radius, HalfHeight, MoveQuery);
    if (OutHit.bStartPenetrating)
    {
        return false;
    }
    if (OutHit.bBlockingHit)
    {
        bMoveBlocked = true;
        State.Location = OutHit.Location;
        return OutHit.Time > 0.0f;
    }
    State.Location = Start + Delta;
    return true;
}

bool FCharacterMover::SafeMove(const FVector& Delta, FSweepHit& OutHit)
{
    bool bMoved = MoveCapsule(Delta, OutHit);
    if (OutHit.bStartPenetrating && ResolvePenetration(OutHit))
    {
        bMoved = MoveCapsule(Delta, OutHit);
    }
    return bMoved;
}

bool FCharacterMover::ResolvePenetration(const FSweepHit& Hit)
{
    // Out along the least penetration to one skin clear of the shape; if that lands in another shape, out of
    // that one too. A spot that cannot be freed is left alone: the capsule may still walk out of it.
    FCollisionQueryFilter OverlapQuery = MoveQuery;
    OverlapQuery.bIgnoreTouchesMovingOut = false;
    FVector Candidate = State.Location;
    FSweepHit Overlap = Hit;
    for (int32 Push = 0; Push < MaxPenetrationPushes; ++Push)
    {
        Candidate +=
            ConstrainToPlane(Overlap.ImpactNormal * (Overlap.PenetrationDepth + FCollisionWorld::SkinDistance));
        FSweepHit Next;
        if (!World.OverlapCapsule(Candidate, Radius, HalfHeight, OverlapQuery, &Next))
        {
            State.Location = Candidate;
            bMoveBlocked = true;
            return true;
        }
        Overlap = Next;
    }
    return false;
}

float FCharacterMover::SlideAlongSurface(const FVector& Delta, float Time, const FVector& InNormal, FSweepHit& Hit,
                                         bool bHandleImpact)
{
    if (!Hit.bBlockingHit)
    {
        return 0.0f;
    }

    FVector Normal = InNormal;
    if (IsMovingOnGround())
    {
        if (Normal.Z > 0.0f)
        {
            // A walking character does not climb a surface it cannot stand on: treat it as a vertical wall.
            if (!IsWalkable(Hit))
            {
                Normal = Normal.GetSafeNormal2D();
            }
        }
        else if (Normal.Z < -KINDA_SMALL_NUMBER)
        {
            // Nor does a hit on the top of the capsule push it down into the floor.
            if (State.CurrentFloor.FloorDist < MinFloorDist && State.CurrentFloor.bBlockingHit)
            {
                const FVector FloorNormal = State.CurrentFloor.HitResult.Normal;
                const bool bFloorOpposedToMovement = (Delta | FloorNormal) < 0.0f && FloorNormal.Z < 1.0f - DELTA;
                if (bFloorOpposedToMovement)
                {
                    Normal = FloorNormal;
                }
                Normal = Normal.GetSafeNormal2D();
            }
        }
    }

    const FVector OldHitNormal = Normal;
    FVector SlideDelta = ComputeSlideVector(Delta, Time, Normal);
    if ((SlideDelta | Delta) <= 0.0f)
    {
        return 0.0f;
    }

    SafeMove(SlideDelta, Hit);
    const float FirstHitPercent = Hit.Time;
    float PercentTimeApplied = FirstHitPercent;
    if (Hit.IsValidBlockingHit())
    {
        if (bHandleImpact)
        {
            HandleImpact(Hit);
        }
        TwoWallAdjust(SlideDelta, Hit, OldHitNormal);
        // Only go on when the new direction is worth it and does not turn back against the attempted move.
        if (!SlideDelta.IsNearlyZero(1e-3f) && (SlideDelta | Delta) > 0.0f)
        {
            SafeMove(SlideDelta, Hit);
            PercentTimeApplied += Hit.Time * (1.0f - FirstHitPercent);
            if (bHandleImpact && Hit.bBlockingHit)
            {
                HandleImpact(Hit);
            }
        }
    }
    return FMath::Clamp(PercentTimeApplied, 0.0f, 1.0f);
}

FVector FCharacterMover::ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal) const
{
    FVector Result = FVector::VectorPlaneProject(Delta, Normal) * Time;
    if (IsFalling())
    {
        Result = HandleSlopeBoosting(Result, Delta, Time, Normal);
    }
    return ConstrainToPlane(Result);
}

FVector FCharacterMover::HandleSlopeBoosting(const FVector& SlideResult, const FVector& Delta, float Time,
                                             const FVector& Normal) const
{
    // Sliding along a slope while falling must not lift the character higher than it was going anyway.
    FVector Result = SlideResult;
    if (Result.Z > 0.0f)
    {
        const float ZLimit = Delta.Z * Time;
        if (Result.Z - ZLimit > KINDA_SMALL_NUMBER)
        {
            if (ZLimit > 0.0f)
            {
                // Scale the whole vector, not just Z, or the slide heads straight back into the surface.
                Result *= ZLimit / Result.Z;
            }
            else
            {
                Result = FVector::ZeroVector;
            }
            // What was cut off goes on horizontally, along the surface.
            const FVector Remainder = SlideResult - Result;
            const FVector RemainderXY(Remainder.X, Remainder.Y, 0.0f);
            const FVector NormalXY = Normal.GetSafeNormal2D();
            Result += FVector::VectorPlaneProject(RemainderXY, NormalXY);
        }
    }
    return Result;
}

void FCharacterMover::TwoWallAdjust(FVector& InOutDelta, const FSweepHit& Hit, const FVector& OldHitNormal) const
{
    const FVector InDelta = InOutDelta;
    const FVector HitNormal = Hit.Normal;
    FVector Delta = InOutDelta;
    if ((OldHitNormal | HitNormal) <= 0.0f)
    {
        // A corner of 90 degrees or less: the only way on is along the crease between the two surfaces.
        const FVector DesiredDir = Delta;
        const FVector NewDir = (HitNormal ^ OldHitNormal).GetSafeNormal();
        Delta = NewDir * ((Delta | NewDir) * (1.0f - Hit.Time));
        if ((DesiredDir | Delta) < 0.0f)
        {
            Delta = Delta * -1.0f;
        }
    }
    else
    {
        const FVector DesiredDir = Delta;
        Delta = ComputeSlideVector(Delta, 1.0f - Hit.Time, HitNormal);
        if ((Delta | DesiredDir) <= 0.0f)
        {
            Delta = FVector::ZeroVector;
        }
        else if (FMath::Abs((HitNormal | OldHitNormal) - 1.0f) < KINDA_SMALL_NUMBER)
        {
            // The same wall again after sliding: ease away from it a little.
            Delta += HitNormal * 0.01f;
        }
    }

    if (IsMovingOnGround())
    {
        if (Delta.Z > 0.0f)
        {
            // Slides may go up walkable surfaces, keeping the horizontal speed, but not up unwalkable ones.
            if ((HitNormal.Z >= WalkableFloorZ || IsWalkable(Hit)) && HitNormal.Z > KINDA_SMALL_NUMBER)
            {
                const float Time = 1.0f - Hit.Time;
                const FVector ScaledDelta = Delta.GetSafeNormal() * InDelta.Size();
                Delta = FVector(InDelta.X, InDelta.Y, ScaledDelta.Z / HitNormal.Z) * Time;
            }
            else
            {
                Delta.Z = 0.0f;
            }
        }
        else if (Delta.Z < 0.0f)
        {
            if (State.CurrentFloor.FloorDist < MinFloorDist && State.CurrentFloor.bBlockingHit)
            {
                Delta.Z = 0.0f;
            }
        }
    }
    InOutDelta = ConstrainToPlane(Delta);
}

void FCharacterMover::HandleImpact(const FSweepHit& Hit)
{
    if (!Events.bHitWall && Hit.bBlockingHit)
    {
        Events.bHitWall = true;
        Events.WallHit = Hit;
    }
}

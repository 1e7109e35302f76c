/*
 * Stores boxes and capsules in two arrays and answers sweeps, line traces and overlap tests by a
 * linear pass over both. A query drops shapes that its filter or a bounds test rules out, measures
 * the rest in double precision and offers the results to an FQueryBest, which then fills in the
 * caller's hit. Sweeps work on cores, the segments inside the capsules, so a radius is just a
 * distance threshold. Boxes get their frame when added, while capsule bounds are worked out per
 * query because capsules move. An overlap at the start outranks a contact further along the path.
 */
#include "Collision/CollisionWorld.h"

#include <cmath>

using namespace CollisionGeometry;

namespace
{

// Distances are found to within this, far below the skin, so where a sweep stops does not depend on how
// many steps the search took.
constexpr double ContactSearchTolerance = 1e-5;

bool IsFinite(float Value)
{
    return std::isfinite(Value);
}

// Inclusive on all three axes, so bounds that merely touch still go on to the exact test.
bool BoundsOverlap(const FVec3& MinA, const FVec3& MaxA, const FVec3& MinB, const FVec3& MaxB)
{
    return MinA.X <= MaxB.X && MaxA.X >= MinB.X && MinA.Y <= MaxB.Y && MaxA.Y >= MinB.Y && MinA.Z <= MaxB.Z &&
           MaxA.Z >= MinB.Z;
}

FVec3 Min(const FVec3& A, const FVec3& B)
{
    return FVec3(A.X < B.X ? A.X : B.X, A.Y < B.Y ? A.Y : B.Y, A.Z < B.Z ? A.Z : B.Z);
}

FVec3 Max(const FVec3& A, const FVec3& B)
{
    return FVec3(A.X > B.X ? A.X : B.X, A.Y > B.Y ? A.Y : B.Y, A.Z > B.Z ? A.Z : B.Z);
}

// The best candidates of one query: the deepest overlap at the start and the earliest contact along the way.
// Shapes are offered in a fixed order (boxes, then capsules, each by index) and only a strictly better
// candidate replaces the kept one, so equal candidates resolve the same way everywhere.
struct FQueryBest
{
    bool bOverlap = false;
    FPenetration Overlap;
    bool bContact = false;
    double ContactTime = 0.0;
    FVec3 ContactPoint;
    FVec3 ContactNormal;
    FVec3 ContactImpactNormal;
    // These three describe whichever candidate is kept, overlap or contact. That works because
    // OfferContact refuses to write once an overlap is held, so a contact can't relabel it.
    FCollisionOwnerId OwnerId = 0;
    EHitShapeKind Kind = EHitShapeKind::None;
    int32 Index = 0;

    // The first overlap is taken whatever its depth, since a start within ContactTolerance counts
    // even when a small gap remains. It also takes over the shape fields from a contact kept
    // earlier, and Write looks at the overlap first.
    void OfferOverlap(const FPenetration& Penetration, FCollisionOwnerId Owner, EHitShapeKind ShapeKind,
                      int32 ShapeIndex)
    {
        if (!bOverlap || Penetration.Depth > Overlap.Depth)
        {
            bOverlap = true;
            Overlap = Penetration;
            SetShape(Owner, ShapeKind, ShapeIndex);
        }
    }

    void OfferContact(double Time, const FVec3& Point, const FVec3& Normal, const FVec3& ImpactNormal,
                      FCollisionOwnerId Owner, EHitShapeKind ShapeKind, int32 ShapeIndex)
    {
        // With a contact kept at 0.4, a later offer at 0.4 is refused and one at 0.3 replaces it.
        // On a tie the box therefore wins over the capsule, and the lower index over the higher.
        if (bOverlap || (bContact && Time >= ContactTime))
        {
            return;
        }
        bContact = true;
        ContactTime = Time;
        ContactPoint = Point;
        ContactNormal = Normal;
        ContactImpactNormal = ImpactNormal;
        SetShape(Owner, ShapeKind, ShapeIndex);
    }

    void SetShape(FCollisionOwnerId Owner, EHitShapeKind ShapeKind, int32 ShapeIndex)
    {
        OwnerId = Owner;
        Kind = ShapeKind;
        Index = ShapeIndex;
    }

    // Writes the hit; Location is the swept shape's centre at the kept time.
    bool Write(FSweepHit& OutHit, const FVec3& Start, const FVec3& Motion, double Length) const
    {
        if (!bOverlap && !bContact)
        {
            return false;
        }
        OutHit.bBlockingHit = true;
        OutHit.OwnerId = OwnerId;
        OutHit.ShapeKind = Kind;
        OutHit.ShapeIndex = Index;
        if (bOverlap)
        {
            OutHit.bStartPenetrating = true;
            OutHit.Time = 0.0f;
            OutHit.Distance = 0.0f;
            OutHit.Location = Start.ToFVector();
            OutHit.ImpactPoint = Overlap.ImpactPoint.ToFVector();
            OutHit.Normal = Overlap.Normal.ToFVector();
            OutHit.ImpactNormal = OutHit.Normal;
            // A start that is only near the geometry can have a depth that isn't positive; it is
            // reported as 0, so callers never see a negative depth.
            OutHit.PenetrationDepth = Overlap.Depth > 0.0 ? static_cast<float>(Overlap.Depth) : 0.0f;
            return true;
        }
        OutHit.Time = static_cast<float>(ContactTime);
        // The kept time is a fraction of the motion, not a length: at 0.25 of a 200 unit move,
        // Distance is 50.
        OutHit.Distance = static_cast<float>(ContactTime * Length);
        OutHit.Location = (Start + Motion * ContactTime).ToFVector();
        OutHit.ImpactPoint = ContactPoint.ToFVector();
        OutHit.Normal = ContactNormal.ToFVector();
        OutHit.ImpactNormal = ContactImpactNormal.ToFVector();
        return true;
    }
};

} // namespace

// Only Reset removes boxes, so an index stays good until then. To take a single box out of
// queries, disable its collision.
int32 FCollisionWorld::AddBox(const FCollisionBox& Box)
{
    if (Box.Center.ContainsNaN() || Box.HalfExtent.ContainsNaN() || Box.Rotation.ContainsNaN())
    {
        return -1;
    }
    FBoxEntry Entry;
    Entry.Desc = Box;
    // The frame is built from the same absolute extent that the description keeps, so what GetBox
    // returns and what queries test agree.
    Entry.Desc.HalfExtent = Box.HalfExtent.GetAbs();
    Entry.Frame = FBoxFrame::Make(Box.Center, Entry.Desc.HalfExtent, Box.Rotation);
    return Boxes.Add(Entry);
}

// The pointer leads into the array's own storage. Don't hold it across AddBox or Reset, which can
// move or free that storage.
const FCollisionBox* FCollisionWorld::GetBox(int32 Index) const
{
    return Boxes.IsValidIndex(Index) ? &Boxes[Index].Desc : nullptr;
}

void FCollisionWorld::SetBoxCollisionEnabled(int32 Index, bool bEnabled)
{
    if (Boxes.IsValidIndex(Index))
    {
        Boxes[Index].Desc.bCollisionEnabled = bEnabled;
    }
}

int32 FCollisionWorld::AddCapsule(const FCollisionCapsule& Capsule)
{
    if (Capsule.Center.ContainsNaN() || !IsFinite(Capsule.Radius) || !IsFinite(Capsule.HalfHeight))
    {
        return -1;
    }
    FCapsuleEntry Entry;
    Entry.Desc = Capsule;
    Entry.Desc.Radius = std::fabs(Capsule.Radius);
    // Keeps the core's half-length, HalfHeight minus Radius, from going negative in the queries.
    // Radius 40 with half-height 30 is stored as 40 and 40, a sphere whose core is a single point.
    Entry.Desc.HalfHeight = FMath::Max(std::fabs(Capsule.HalfHeight), Entry.Desc.Radius);
    Entry.bInUse = true;
    // Takes the lowest free slot before growing the array. A handle must not be used after
    // RemoveCapsule, because the next capsule added may get the same number.
    for (int32 Handle = 0; Handle < Capsules.Num(); ++Handle)
    {
        if (!Capsules[Handle].bInUse)
        {
            Capsules[Handle] = Entry;
            return Handle;
        }
    }
    return Capsules.Add(Entry);
}

void FCollisionWorld::RemoveCapsule(int32 Handle)
{
    if (IsValidCapsule(Handle))
    {
        // The slot is cleared rather than taken out of the array, since closing the gap would
        // shift the handles of the capsules behind it.
        Capsules[Handle] = FCapsuleEntry();
    }
}

bool FCollisionWorld::IsValidCapsule(int32 Handle) const
{
    return Capsules.IsValidIndex(Handle) && Capsules[Handle].bInUse;
}

const FCollisionCapsule* FCollisionWorld::GetCapsule(int32 Handle) const
{
    return IsValidCapsule(Handle) ? &Capsules[Handle].Desc : nullptr;
}

void FCollisionWorld::SetCapsuleLocation(int32 Handle, const FVector& Center)
{
    if (IsValidCapsule(Handle) && !Center.ContainsNaN())
    {
        // Nothing else needs refreshing: queries read the centre from the description and derive
        // the bounds from it each time.
        Capsules[Handle].Desc.Center = Center;
    }
}

void FCollisionWorld::SetCapsuleCollisionEnabled(int32 Handle, bool bEnabled)
{
    if (IsValidCapsule(Handle))
    {
        Capsules[Handle].Desc.bCollisionEnabled = bEnabled;
    }
}

void FCollisionWorld::Reset()
{
    Boxes.Empty();
    Capsules.Empty();
}

bool FCollisionWorld::BoxTakesPart(const FBoxEntry& Entry, const FCollisionQueryFilter& Params) const
{
    return Entry.Desc.bCollisionEnabled && (Entry.Desc.BlockedChannels & CollisionChannelBit(Params.Channel)) != 0 &&
           !Params.IsIgnored(Entry.Desc.OwnerId);
}

bool FCollisionWorld::CapsuleTakesPart(const FCapsuleEntry& Entry, const FCollisionQueryFilter& Params) const
{
    // bInUse has to be checked because a cleared slot holds a default description, which has
    // collision enabled and blocks all channels. Without the check, removed capsules would still
    // take part as shapes of zero size.
    return Entry.bInUse && Entry.Desc.bCollisionEnabled &&
           (Entry.Desc.BlockedChannels & CollisionChannelBit(Params.Channel)) != 0 &&
           !Params.IsIgnored(Entry.Desc.OwnerId);
}

bool FCollisionWorld::SweepCapsule(FSweepHit& OutHit, const FVector& Start, const FVector& End, float Radius,
                                   float HalfHeight, const FCollisionQueryFilter& Params) const
{
    OutHit = FSweepHit::MakeMiss(Start, End);
    if (Start.ContainsNaN() || End.ContainsNaN() || !IsFinite(Radius) || !IsFinite(HalfHeight))
    {
        return false;
    }

    // Sizes are cleaned up just as AddCapsule does it, so a negative radius counts by its size and
    // H - R is never below zero.
    const double R = std::fabs(static_cast<double>(Radius));
    const double H = FMath::Max(std::fabs(static_cast<double>(HalfHeight)), R);
    const FVec3 From(Start);
    const FVec3 Motion = FVec3(End) - From;
    const double Length = Motion.Size();
    const bool bMoving = Length > 0.0;
    const double Skin = SkinDistance;
    const double Contact = ContactTolerance;
    const bool bSkipLeaving = bMoving && Params.bIgnoreTouchesMovingOut;

    // The search stops the capsule a full skin away from geometry, so the swept bounds must reach
    // that far too. Without the skin, a shape about to be approached within it could be culled.
    const FVec3 Reach(R + Skin, R + Skin, H + Skin);
    const FVec3 SweptMin = Min(From, From + Motion) - Reach;
    const FVec3 SweptMax = Max(From, From + Motion) + Reach;
    // With R 40 and H 90 the core reaches 50 above and below the centre, and the capsule's surface
    // is the set of points 40 away from it.
    const FCore StartCore{From, H - R};
    // Unit direction against the motion, used to choose a box face on edges and corners. It stays
    // zero without motion, which avoids dividing by a zero length.
    const FVec3 Against = bMoving ? Motion * (-1.0 / Length) : FVec3();

    FQueryBest Best;
    // One shape: its contact at the start, else the first time along the path at which its gap to the capsule
    // falls inside half the skin, reported where the gap was the whole skin.
    auto Consider = [&](const auto& ClosestAt, const auto& Penetrate, const auto& ImpactOf, double ContactRadius,
                        FCollisionOwnerId Owner, EHitShapeKind Kind, int32 Index)
    {
        const FClosest AtStart = ClosestAt(0.0);
        // Distances run from the swept core, so for a box and R 40 the start is in contact at
        // 40.01 or less.
        if (AtStart.Distance <= ContactRadius + Contact)
        {
            const FPenetration Penetration = Penetrate(AtStart);
            // The penetration normal points out of the shape, so a dot product of zero or more
            // means the move runs along the surface or away from it. Boxes and capsules are
            // convex, so a straight move like that doesn't come back into the shape, and returning
            // without a later search loses no hit.
            if (!(bSkipLeaving && Dot(Motion, Penetration.Normal) >= 0.0))
            {
                Best.OfferOverlap(Penetration, Owner, Kind, Index);
            }
            return;
        }
        // Once an overlap is held, OfferContact would refuse the result anyway, so the costly
        // search is skipped.
        if (!bMoving || Best.bOverlap)
        {
            return;
        }
        // This first search only decides whether there is a hit; its time is not reported. With R
        // 40 it needs a core distance of 40.0625, while a capsule resting at the skin is at
        // 40.125. The half skin between them lets it slide along a wall without rounding errors
        // counting as a hit.
        double TriggerTime = 0.0;
        FClosest Closest;
        if (!FirstTimeWithin(ClosestAt, Motion, ContactRadius + 0.5 * Skin, ContactSearchTolerance, TriggerTime,
                             Closest))
        {
            return;
        }
        double Time = 0.0;
        Closest = AtStart;
        // Finds where to stop. Head-on at a face with R 40, a core distance of 140 and a 200 unit
        // move, the gap is down to the skin after 99.875 units, so Time is about 0.4994. A start
        // already inside the skin skips the search and keeps time 0.
        if (AtStart.Distance > ContactRadius + Skin &&
            !FirstTimeWithin(ClosestAt, Motion, ContactRadius + Skin, ContactSearchTolerance, Time, Closest))
        {
            // Both values were handed to the search as outputs, so they are set back to the start
            // before being reported.
            Time = 0.0;
            Closest = AtStart;
        }
        FVec3 Point;
        FVec3 ImpactNormal;
        ImpactOf(Closest, Point, ImpactNormal);
        Best.OfferContact(Time, Point, Closest.Normal, ImpactNormal, Owner, Kind, Index);
    };

    for (int32 Index = 0; Index < Boxes.Num(); ++Index)
    {
        const FBoxEntry& Entry = Boxes[Index];
        if (!BoxTakesPart(Entry, Params) ||
            !BoundsOverlap(SweptMin, SweptMax, Entry.Frame.BoundsMin, Entry.Frame.BoundsMax))
        {
            continue;
        }
        const FBoxFrame& Frame = Entry.Frame;
        auto ClosestAt = [&](double Time) { return ClosestCoreBox(FCore{From + Motion * Time, H - R}, Frame); };
        auto Penetrate = [&](const FClosest& Closest) { return PenetrationCoreBox(StartCore, R, Frame, Closest); };
        auto ImpactOf = [&](const FClosest& Closest, FVec3& OutPoint, FVec3& OutNormal)
        {
            // The closest point already lies on the box. The surface normal is asked for
            // separately, because on an edge or corner the direction to the core need not be a
            // face normal.
            OutPoint = Closest.OnOther;
            OutNormal = BoxSurfaceNormal(Frame, Closest.OnOther, Against, Closest.Normal);
        };
        Consider(ClosestAt, Penetrate, ImpactOf, R, Entry.Desc.OwnerId, EHitShapeKind::Box, Index);
    }

    for (int32 Index = 0; Index < Capsules.Num(); ++Index)
    {
        const FCapsuleEntry& Entry = Capsules[Index];
        if (!CapsuleTakesPart(Entry, Params))
        {
            continue;
        }
        const double OtherR = Entry.Desc.Radius;
        const double OtherH = Entry.Desc.HalfHeight;
        const FCore Other{FVec3(Entry.Desc.Center), OtherH - OtherR};
        const FVec3 OtherReach(OtherR, OtherR, OtherH);
        if (!BoundsOverlap(SweptMin, SweptMax, Other.Center - OtherReach, Other.Center + OtherReach))
        {
            continue;
        }
        auto ClosestAt = [&](double Time) { return ClosestCoreCore(FCore{From + Motion * Time, H - R}, Other); };
        auto Penetrate = [&](const FClosest& Closest)
        { return PenetrationCoreCore(StartCore, R, Other, OtherR, Closest); };
        auto ImpactOf = [&](const FClosest& Closest, FVec3& OutPoint, FVec3& OutNormal)
        {
            // OnOther is on the other capsule's core, so it is moved out by that capsule's radius
            // to reach the surface.
            OutPoint = Closest.OnOther + Closest.Normal * OtherR;
            OutNormal = Closest.Normal;
        };
        // Both shapes are reduced to cores, so the radii add up: 40 against 35 touches at a core
        // distance of 75.
        Consider(ClosestAt, Penetrate, ImpactOf, R + OtherR, Entry.Desc.OwnerId, EHitShapeKind::Capsule, Index);
    }

    return Best.Write(OutHit, From, Motion, Length);
}

bool FCollisionWorld::LineTrace(FSweepHit& OutHit, const FVector& Start, const FVector& End,
                                const FCollisionQueryFilter& Params) const
{
    OutHit = FSweepHit::MakeMiss(Start, End);
    if (Start.ContainsNaN() || End.ContainsNaN())
    {
        return false;
    }

    const FVec3 From(Start);
    const FVec3 Motion = FVec3(End) - From;
    const double Length = Motion.Size();
    // No reach is added here, since a ray has no radius and stops on the surface itself, not a
    // skin away.
    const FVec3 SweptMin = Min(From, From + Motion);
    const FVec3 SweptMax = Max(From, From + Motion);

    FQueryBest Best;
    for (int32 Index = 0; Index < Boxes.Num(); ++Index)
    {
        const FBoxEntry& Entry = Boxes[Index];
        if (!BoxTakesPart(Entry, Params) ||
            !BoundsOverlap(SweptMin, SweptMax, Entry.Frame.BoundsMin, Entry.Frame.BoundsMax))
        {
            continue;
        }
        const FRayBoxResult Ray = RayBox(From, Motion, Entry.Frame);
        if (!Ray.bHit)
        {
            continue;
        }
        if (Ray.bStartInside)
        {
            FPenetration Penetration;
            Penetration.Normal = Ray.Normal;
            Penetration.Depth = Ray.Depth;
            Penetration.ImpactPoint = From + Ray.Normal * Ray.Depth;
            Best.OfferOverlap(Penetration, Entry.Desc.OwnerId, EHitShapeKind::Box, Index);
        }
        else
        {
            Best.OfferContact(Ray.Time, From + Motion * Ray.Time, Ray.Normal, Ray.Normal, Entry.Desc.OwnerId,
                              EHitShapeKind::Box, Index);
        }
    }

    for (int32 Index = 0; Index < Capsules.Num(); ++Index)
    {
        const FCapsuleEntry& Entry = Capsules[Index];
        if (!CapsuleTakesPart(Entry, Params))
        {
            continue;
        }
        const double OtherR = Entry.Desc.Radius;
        const double OtherH = Entry.Desc.HalfHeight;
        const FCore Other{FVec3(Entry.Desc.Center), OtherH - OtherR};
        const FVec3 OtherReach(OtherR, OtherR, OtherH);
        if (!BoundsOverlap(SweptMin, SweptMax, Other.Center - OtherReach, Other.Center + OtherReach))
        {
            continue;
        }
        // The ray is treated as a core of zero length and zero radius, so the capsule code serves
        // it too, with OtherR alone as the threshold.
        auto ClosestAt = [&](double Time) { return ClosestCoreCore(FCore{From + Motion * Time, 0.0}, Other); };
        const FClosest AtStart = ClosestAt(0.0);
        // A start exactly on the surface counts as inside.
        if (AtStart.Distance <= OtherR)
        {
            Best.OfferOverlap(PenetrationCoreCore(FCore{From, 0.0}, 0.0, Other, OtherR, AtStart), Entry.Desc.OwnerId,
                              EHitShapeKind::Capsule, Index);
            continue;
        }
        double Time = 0.0;
        FClosest Closest;
        // A trace without length can't arrive anywhere, so for capsules it only reports those that
        // contain the start.
        if (Length > 0.0 && FirstTimeWithin(ClosestAt, Motion, OtherR, ContactSearchTolerance, Time, Closest))
        {
            Best.OfferContact(Time, From + Motion * Time, Closest.Normal, Closest.Normal, Entry.Desc.OwnerId,
                              EHitShapeKind::Capsule, Index);
        }
    }

    // When the ray starts inside a shape, Location is the start, and so is the ImpactPoint set
    // below.
    if (!Best.Write(OutHit, From, Motion, Length))
    {
        return false;
    }
    // A ray has no extent: where it stops is the point it hit.
    OutHit.ImpactPoint = OutHit.Location;
    return true;
}

// Runs a sweep that doesn't move, so the filter's bIgnoreTouchesMovingOut has no effect and
// touching shapes are reported. OutHit may be null; otherwise it is written on a miss as well.
bool FCollisionWorld::OverlapCapsule(const FVector& Center, float Radius, float HalfHeight,
                                     const FCollisionQueryFilter& Params, FSweepHit* OutHit) const
{
    FSweepHit Hit;
    const bool bHit = SweepCapsule(Hit, Center, Center, Radius, HalfHeight, Params);
    if (OutHit != nullptr)
    {
        *OutHit = Hit;
    }
    return bHit && Hit.bStartPenetrating;
}

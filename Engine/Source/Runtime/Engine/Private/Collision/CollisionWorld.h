// The collision world of one game world: static boxes and the capsules of characters, and the sweeps, line
// traces and overlap tests that movement and content run against them. Deterministic: the same shapes and
// queries give the same results on every machine, so a client's prediction and the server agree.
#pragma once

#include "Collision/CollisionGeometry.h"
#include "Collision/CollisionTypes.h"
#include "Containers/Array.h"
#include "CoreTypes.h"

class FCollisionWorld
{
public:
    // A capsule swept into geometry stops where its gap to the geometry is this wide, so the next sweep from
    // there starts clear of it. A shape already nearer than this, and moving closer, is hit at time 0.
    static constexpr float SkinDistance = 0.125f;
    // A capsule this near to geometry, or nearer, is in contact with it: a sweep from there starts penetrating.
    static constexpr float ContactTolerance = 0.01f;

    // The new box's index, or -1 for a box with a non-finite value (it is not added). A negative extent
    // counts by its size.
    int32 AddBox(const FCollisionBox& Box);
    int32 NumBoxes() const { return Boxes.Num(); }
    const FCollisionBox* GetBox(int32 Index) const;
    void SetBoxCollisionEnabled(int32 Index, bool bEnabled);

    // The new capsule's handle, or -1 for a capsule with a non-finite value. Handles of removed capsules are
    // reused. A half-height below the radius counts as the radius.
    int32 AddCapsule(const FCollisionCapsule& Capsule);
    void RemoveCapsule(int32 Handle);
    bool IsValidCapsule(int32 Handle) const;
    const FCollisionCapsule* GetCapsule(int32 Handle) const;
    // A non-finite location is refused and the capsule stays where it was.
    void SetCapsuleLocation(int32 Handle, const FVector& Center);
    void SetCapsuleCollisionEnabled(int32 Handle, bool bEnabled);

    void Reset();

    // Sweeps an upright capsule from Start to End and reports the first blocking hit. A capsule that starts in
    // contact reports a hit at time 0 with bStartPenetrating, the one it overlaps deepest (unless the params
    // skip touches being left). A zero-length sweep is an overlap test. Every call writes OutHit; a miss
    // leaves the empty hit with the trace's start and end. Non-finite input is a miss.
    bool SweepCapsule(FSweepHit& OutHit, const FVector& Start, const FVector& End, float Radius, float HalfHeight,
                      const FCollisionQueryFilter& Params) const;

    // A ray from Start to End: Location and ImpactPoint are the point hit. A ray that starts inside a shape
    // reports it at time 0 with bStartPenetrating.
    bool LineTrace(FSweepHit& OutHit, const FVector& Start, const FVector& End,
                   const FCollisionQueryFilter& Params) const;

    // Whether an upright capsule at Center is in contact with a shape; OutHit, when given, describes the
    // deepest overlap as a sweep starting there would.
    bool OverlapCapsule(const FVector& Center, float Radius, float HalfHeight, const FCollisionQueryFilter& Params,
                        FSweepHit* OutHit = nullptr) const;

private:
    struct FBoxEntry
    {
        FCollisionBox Desc;
        CollisionGeometry::FBoxFrame Frame;
    };

    struct FCapsuleEntry
    {
        FCollisionCapsule Desc;
        bool bInUse = false;
    };

    bool BoxTakesPart(const FBoxEntry& Entry, const FCollisionQueryFilter& Params) const;
    bool CapsuleTakesPart(const FCapsuleEntry& Entry, const FCollisionQueryFilter& Params) const;

    TArray<FBoxEntry> Boxes;
    TArray<FCapsuleEntry> Capsules;
};

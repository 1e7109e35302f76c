// The plain records the collision world takes and gives back: shape descriptions, query filters and the hit
// record that the actor layer maps onto its FHitResult.
#pragma once

#include "CoreTypes.h"
#include "Math/Quat.h"
#include "Math/Vector.h"

// Stands for the actor that owns a shape; 0 is "no owner". Actors pass their address or net id.
using FCollisionOwnerId = uint64;

// The trace channels the simulation asks about. A shape blocks a query when it blocks the query's channel.
enum class ECollisionQueryChannel : uint8
{
    WorldStatic,
    Pawn,
    Visibility,
    WorldDynamic,
    Camera,
};

constexpr uint8 CollisionChannelBit(ECollisionQueryChannel Channel)
{
    return static_cast<uint8>(1u << static_cast<uint8>(Channel));
}

inline constexpr uint8 CollisionAllChannels =
    CollisionChannelBit(ECollisionQueryChannel::WorldStatic) | CollisionChannelBit(ECollisionQueryChannel::Pawn) |
    CollisionChannelBit(ECollisionQueryChannel::Visibility) |
    CollisionChannelBit(ECollisionQueryChannel::WorldDynamic) | CollisionChannelBit(ECollisionQueryChannel::Camera);

// A piece of static world geometry: an oriented box.
struct FCollisionBox
{
    FVector Center;
    FVector HalfExtent;
    FQuat Rotation;
    FCollisionOwnerId OwnerId = 0;
    uint8 BlockedChannels = CollisionAllChannels;
    bool bCollisionEnabled = true;

    bool BlocksWorldStatic() const
    {
        return (BlockedChannels & CollisionChannelBit(ECollisionQueryChannel::WorldStatic)) != 0;
    }
    void SetBlocksWorldStatic(bool bBlocks)
    {
        const uint8 Bit = CollisionChannelBit(ECollisionQueryChannel::WorldStatic);
        BlockedChannels =
            bBlocks ? static_cast<uint8>(BlockedChannels | Bit) : static_cast<uint8>(BlockedChannels & ~Bit);
    }
};

// An upright capsule that its owner moves, such as another character. HalfHeight includes the hemispheres.
struct FCollisionCapsule
{
    FVector Center;
    float Radius = 0.0f;
    float HalfHeight = 0.0f;
    FCollisionOwnerId OwnerId = 0;
    uint8 BlockedChannels = CollisionAllChannels;
    bool bCollisionEnabled = true;
};

enum class EHitShapeKind : uint8
{
    None,
    Box,
    Capsule,
};

// What a query hit and where. Normal is the swept shape's surface normal at the contact (from the contact
// towards the shape's core); ImpactNormal is the hit geometry's surface normal there (on an edge or corner of
// a box, the face most opposed to the motion). For a hit that starts in contact both are the direction that
// pushes the shape out along the least penetration.
struct FSweepHit
{
    bool bBlockingHit = false;
    bool bStartPenetrating = false;
    // Fraction of the way from TraceStart to TraceEnd at which the shape stops.
    float Time = 1.0f;
    float Distance = 0.0f;
    float PenetrationDepth = 0.0f;
    // Centre of the swept shape where it stops; for a line trace, the point hit.
    FVector Location;
    FVector ImpactPoint;
    FVector Normal;
    FVector ImpactNormal;
    FVector TraceStart;
    FVector TraceEnd;
    FCollisionOwnerId OwnerId = 0;
    EHitShapeKind ShapeKind = EHitShapeKind::None;
    // Index of the hit box or capsule in its collision world; meaningful only when ShapeKind is not None.
    int32 ShapeIndex = 0;

    // A blocking hit that did not start inside the geometry: the movement can act on its time and normal.
    bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }

    // The empty result of a query that hit nothing, remembering where it ran.
    static FSweepHit MakeMiss(const FVector& Start, const FVector& End)
    {
        FSweepHit Hit;
        Hit.TraceStart = Start;
        Hit.TraceEnd = End;
        return Hit;
    }
};

// Which shapes a query considers. Ignored owners are kept inline so that a query never allocates.
struct FCollisionQueryFilter
{
    static constexpr int32 MaxIgnoredOwners = 4;

    ECollisionQueryChannel Channel = ECollisionQueryChannel::WorldStatic;
    // For moves: a shape the swept shape starts in contact with is not reported when the move leaves it or
    // runs along it, so that a character touching a wall can still walk away from it.
    bool bIgnoreTouchesMovingOut = false;
    int32 NumIgnoredOwners = 0;
    FCollisionOwnerId IgnoredOwners[MaxIgnoredOwners] = {};

    FCollisionQueryFilter() = default;
    explicit FCollisionQueryFilter(ECollisionQueryChannel InChannel) : Channel(InChannel) {}

    // False when the list is full; owner 0 (no owner) is never ignored.
    bool AddIgnoredOwner(FCollisionOwnerId Owner)
    {
        if (Owner == 0 || IsIgnored(Owner))
        {
            return true;
        }
        if (NumIgnoredOwners >= MaxIgnoredOwners)
        {
            return false;
        }
        IgnoredOwners[NumIgnoredOwners++] = Owner;
        return true;
    }

    bool IsIgnored(FCollisionOwnerId Owner) const
    {
        if (Owner == 0)
        {
            return false;
        }
        for (int32 Index = 0; Index < NumIgnoredOwners; ++Index)
        {
            if (IgnoredOwners[Index] == Owner)
            {
                return true;
            }
        }
        return false;
    }
};

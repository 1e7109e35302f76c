/*
 * Keeps the collision geometry in step with primitive components and answers sweeps and overlaps
 * against it. A component remembers the kind and index of its entry, and owner arrays with the
 * same indices lead from a hit back to the component. A query builds a channel filter, switches
 * off whatever that filter cannot express, runs the geometry test and converts the result, after
 * which the shapes are switched on again. Since queries briefly alter shared geometry, they and
 * updates must run one at a time.
 */
#include "World/WorldCollisionScene.h"

#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/PrimitiveComponent.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"

#include <cstdint>

namespace
{
// Stored in a component's CollisionShapeKind and says which array its CollisionShapeIndex belongs
// to. The same index can exist for a box and a capsule, so the index means nothing without the
// kind.
enum EShapeKind : uint8
{
    ShapeNone = 0,
    ShapeBox = 1,
    ShapeCapsule = 2,
};

// The channels whose responses are copied into the geometry. Each has its own result in
// ToQueryChannel, so no two of them share a bit; a new entry needs a matching case there.
constexpr ECollisionChannel TraceChannels[] = {ECC_WorldStatic, ECC_Pawn, ECC_Visibility, ECC_WorldDynamic, ECC_Camera};
} // namespace

FCollisionOwnerId GetCollisionOwnerId(const AActor* Actor)
{
    // The address serves only as an identity to compare. It holds while the actor lives, as a
    // later object may be given the same address.
    return static_cast<FCollisionOwnerId>(reinterpret_cast<std::uintptr_t>(Actor));
}

ECollisionQueryChannel ToQueryChannel(ECollisionChannel Channel)
{
    switch (Channel)
    {
    case ECC_WorldStatic:
        return ECollisionQueryChannel::WorldStatic;
    case ECC_Pawn:
        return ECollisionQueryChannel::Pawn;
    case ECC_Visibility:
        return ECollisionQueryChannel::Visibility;
    case ECC_Camera:
        return ECollisionQueryChannel::Camera;
    // Channels without a case of their own, as well as ECC_WorldDynamic, are queried as
    // WorldDynamic.
    default:
        return ECollisionQueryChannel::WorldDynamic;
    }
}

uint8 FWorldCollisionScene::BlockedChannelsOf(const UPrimitiveComponent* Component)
{
    uint8 Bits = 0;
    for (ECollisionChannel Channel : TraceChannels)
    {
        // Only a blocking response sets a bit; overlap and ignore look the same to the geometry. A
        // component that blocks just pawns and visibility gets those two bits and is passed over
        // by camera queries.
        if (Component->GetCollisionResponseToChannel(Channel) == ECR_Block)
        {
            Bits = static_cast<uint8>(Bits | CollisionChannelBit(ToQueryChannel(Channel)));
        }
    }
    return Bits;
}

// Brings the geometry in line with the component's present state, adding an entry the first time.
// It changes the existing entry where it can and otherwise replaces it. Components that are
// neither capsules nor boxes get no entry.
void FWorldCollisionScene::UpdatePrimitive(UPrimitiveComponent* Component)
{
    if (!Component)
    {
        return;
    }
    const bool bEnabled = Component->IsQueryCollisionEnabled();
    const FCollisionOwnerId OwnerId = GetCollisionOwnerId(Component->GetOwner());
    const uint8 Channels = BlockedChannelsOf(Component);

    if (const UCapsuleComponent* Capsule = Cast<UCapsuleComponent>(Component))
    {
        FCollisionCapsule Desc;
        Desc.Center = Capsule->GetComponentLocation();
        Capsule->GetScaledCapsuleSize(Desc.Radius, Desc.HalfHeight);
        Desc.OwnerId = OwnerId;
        Desc.BlockedChannels = Channels;
        Desc.bCollisionEnabled = bEnabled;

        const int32 Handle = Component->CollisionShapeIndex;
        if (Component->CollisionShapeKind == ShapeCapsule && CollisionWorld.IsValidCapsule(Handle))
        {
            const FCollisionCapsule* Current = CollisionWorld.GetCapsule(Handle);
            // The half height is compared as at least the radius: radius 40 with half height 30 is
            // looked for as 40. A plain comparison would miss a capsule stored that way and add it
            // anew on each update.
            if (Current->Radius == Desc.Radius && Current->HalfHeight == FMath::Max(Desc.HalfHeight, Desc.Radius) &&
                Current->OwnerId == OwnerId && Current->BlockedChannels == Channels)
            {
                // A capsule that only moved or was switched keeps its handle, the cheap path for
                // moving characters.
                CollisionWorld.SetCapsuleLocation(Handle, Desc.Center);
                CollisionWorld.SetCapsuleCollisionEnabled(Handle, bEnabled);
                return;
            }
        }
        // Clears the old entry and the component's kind and index first, so if the add below fails
        // the component is left cleanly without a shape.
        RemovePrimitive(Component);
        const int32 NewHandle = CollisionWorld.AddCapsule(Desc);
        if (NewHandle < 0)
        {
            UE_LOG(LogWorld, Warning, TEXT("%s has a capsule that is not finite; it takes no part in collision"),
                   *Component->GetPathName());
            return;
        }
        // Grows the array just far enough for the handle: with 3 entries and handle 5, 3 are added
        // to make 6. Slots in between hold null weak pointers, which the readers skip.
        if (CapsuleOwners.Num() <= NewHandle)
        {
            CapsuleOwners.AddDefaulted(NewHandle + 1 - CapsuleOwners.Num());
        }
        CapsuleOwners[NewHandle] = Component;
        Component->CollisionShapeKind = ShapeCapsule;
        Component->CollisionShapeIndex = NewHandle;
        return;
    }

    if (const UBoxComponent* Box = Cast<UBoxComponent>(Component))
    {
        FCollisionBox Desc;
        Desc.Center = Box->GetComponentLocation();
        Desc.HalfExtent = Box->GetScaledBoxExtent();
        Desc.Rotation = Box->GetComponentQuat();
        Desc.OwnerId = OwnerId;
        Desc.BlockedChannels = Channels;
        Desc.bCollisionEnabled = bEnabled;

        const int32 Index = Component->CollisionShapeIndex;
        if (Component->CollisionShapeKind == ShapeBox)
        {
            const FCollisionBox* Current = CollisionWorld.GetBox(Index);
            // Position and rotation are part of this comparison, unlike for capsules, so any
            // movement leads to a new entry. Only the enabled flag is changed in place.
            if (Current && Current->Center == Desc.Center && Current->HalfExtent == Desc.HalfExtent &&
                Current->Rotation == Desc.Rotation && Current->OwnerId == OwnerId &&
                Current->BlockedChannels == Channels)
            {
                CollisionWorld.SetBoxCollisionEnabled(Index, bEnabled);
                return;
            }
        }
        // The geometry keeps boxes where they were added: a moved box leaves its old entry switched off.
        RemovePrimitive(Component);
        // A negative index means the geometry refused the box. Kind and index were already
        // cleared, so a later update with finite values starts afresh.
        const int32 NewIndex = CollisionWorld.AddBox(Desc);
        if (NewIndex < 0)
        {
            UE_LOG(LogWorld, Warning, TEXT("%s has a box that is not finite; it takes no part in collision"),
                   *Component->GetPathName());
            return;
        }
        if (BoxOwners.Num() <= NewIndex)
        {
            BoxOwners.AddDefaulted(NewIndex + 1 - BoxOwners.Num());
        }
        BoxOwners[NewIndex] = Component;
        Component->CollisionShapeKind = ShapeBox;
        Component->CollisionShapeIndex = NewIndex;
    }
}

// Leaves the component with no kind and index -1, so calling it again, or for a component never
// added, changes nothing in the geometry.
void FWorldCollisionScene::RemovePrimitive(UPrimitiveComponent* Component)
{
    if (!Component)
    {
        return;
    }
    const int32 Index = Component->CollisionShapeIndex;
    if (Component->CollisionShapeKind == ShapeCapsule && CollisionWorld.IsValidCapsule(Index))
    {
        CollisionWorld.RemoveCapsule(Index);
        if (CapsuleOwners.IsValidIndex(Index))
        {
            // The owner slot is emptied along with the entry, so a hit or an exclusion scan cannot
            // lead to a component that has left.
            CapsuleOwners[Index].Reset();
        }
    }
    else if (Component->CollisionShapeKind == ShapeBox && CollisionWorld.GetBox(Index))
    {
        // Box entries are switched off, not removed, so the indices held by other boxes stay
        // valid.
        CollisionWorld.SetBoxCollisionEnabled(Index, false);
        if (BoxOwners.IsValidIndex(Index))
        {
            BoxOwners[Index].Reset();
        }
    }
    Component->CollisionShapeKind = ShapeNone;
    Component->CollisionShapeIndex = -1;
}

// Gives null for a miss, an index outside the arrays, or a component destroyed since it was added,
// as the slots are weak pointers.
UPrimitiveComponent* FWorldCollisionScene::FindComponentForHit(const FSweepHit& Hit) const
{
    switch (Hit.ShapeKind)
    {
    case EHitShapeKind::Box:
        return BoxOwners.IsValidIndex(Hit.ShapeIndex) ? BoxOwners[Hit.ShapeIndex].Get() : nullptr;
    case EHitShapeKind::Capsule:
        return CapsuleOwners.IsValidIndex(Hit.ShapeIndex) ? CapsuleOwners[Hit.ShapeIndex].Get() : nullptr;
    case EHitShapeKind::None:
    default:
        return nullptr;
    }
}

void FWorldCollisionScene::ToHitResult(const FSweepHit& Hit, FHitResult& OutHit) const
{
    // Starts from a fresh result, so nothing from an earlier query stays in the caller's
    // structure.
    OutHit = FHitResult(Hit.TraceStart, Hit.TraceEnd);
    OutHit.bBlockingHit = Hit.bBlockingHit;
    OutHit.bStartPenetrating = Hit.bStartPenetrating;
    OutHit.Time = Hit.Time;
    OutHit.Distance = Hit.Distance;
    OutHit.PenetrationDepth = Hit.PenetrationDepth;
    if (!Hit.bBlockingHit)
    {
        // The empty result: everything zero but Time, with the trace's ends.
        OutHit.Time = 1.0f;
        return;
    }
    OutHit.Location = Hit.Location;
    OutHit.ImpactPoint = Hit.ImpactPoint;
    OutHit.Normal = Hit.Normal;
    OutHit.ImpactNormal = Hit.ImpactNormal;
    // A blocking hit can come back without component and actor when the owner no longer resolves;
    // callers must test both.
    if (UPrimitiveComponent* Component = FindComponentForHit(Hit))
    {
        OutHit.Component = Component;
        OutHit.Actor = Component->GetOwner();
    }
}

FCollisionQueryFilter FWorldCollisionScene::MakeFilter(ECollisionChannel TraceChannel,
                                                       const FCollisionQueryParams& Params) const
{
    // The filter handles the channel and a limited number of ignored actors inside the geometry,
    // without touching any shape.
    FCollisionQueryFilter Filter(ToQueryChannel(TraceChannel));
    for (const TWeakObjectPtr<const AActor>& Ignored : Params.GetIgnoredActors())
    {
        if (const AActor* Actor = Ignored.Get())
        {
            if (!Filter.AddIgnoredOwner(GetCollisionOwnerId(Actor)))
            {
                // Full: the rest are switched off for the query instead.
                break;
            }
        }
    }
    return Filter;
}

// Decides whether a shape must be switched off for one query. It covers ignored components,
// ignored actors that did not fit into the filter, and object types the query does not want to be
// blocked by.
bool FWorldCollisionScene::ShouldExclude(const UPrimitiveComponent* Component, const FCollisionQueryParams& Params,
                                         const FCollisionResponseParams& ResponseParams,
                                         const FCollisionQueryFilter& Filter) const
{
    if (Params.IsIgnored(Component))
    {
        return true;
    }
    const AActor* Owner = Component->GetOwner();
    // Actors already in the filter are left to it, which spares switching their shapes off and on.
    if (Owner && Params.IsIgnored(Owner) && !Filter.IsIgnored(GetCollisionOwnerId(Owner)))
    {
        return true;
    }
    // Both sides must agree to block. The filter checks the component's response to the trace
    // channel; this checks the query's response to the component's object type.
    return ResponseParams.CollisionResponse.GetResponse(Component->GetCollisionObjectType()) != ECR_Block;
}

// Switches excluded shapes off when built and on again when it leaves scope, so every return from
// a query restores them. It must live until the geometry test is done.
class FWorldCollisionScene::FScopedExclusion
{
public:
    FScopedExclusion(FWorldCollisionScene& InScene, const FCollisionQueryParams& Params,
                     const FCollisionResponseParams& ResponseParams, const FCollisionQueryFilter& Filter)
        : Scene(InScene)
    {
        // Most of the cost is the scan over all shapes, so it is skipped when the filter alone is
        // enough: no ignored components, no more ignored actors than it can hold, and a response
        // that blocks everything.
        const bool bAnyToExclude = !Params.GetIgnoredComponents().IsEmpty() ||
                                   Params.GetIgnoredActors().Num() > FCollisionQueryFilter::MaxIgnoredOwners ||
                                   !(ResponseParams.CollisionResponse == FCollisionResponseContainer(ECR_Block));
        if (!bAnyToExclude)
        {
            return;
        }
        for (int32 Index = 0; Index < Scene.BoxOwners.Num(); ++Index)
        {
            const UPrimitiveComponent* Component = Scene.BoxOwners[Index].Get();
            const FCollisionBox* Box = Scene.CollisionWorld.GetBox(Index);
            // Only shapes that are enabled now are switched off and noted. One that was already
            // off is not noted, so the destructor cannot turn it on by mistake.
            if (Component && Box && Box->bCollisionEnabled &&
                Scene.ShouldExclude(Component, Params, ResponseParams, Filter))
            {
                Scene.CollisionWorld.SetBoxCollisionEnabled(Index, false);
                Boxes.Add(Index);
            }
        }
        for (int32 Handle = 0; Handle < Scene.CapsuleOwners.Num(); ++Handle)
        {
            const UPrimitiveComponent* Component = Scene.CapsuleOwners[Handle].Get();
            const FCollisionCapsule* Capsule =
                Scene.CollisionWorld.IsValidCapsule(Handle) ? Scene.CollisionWorld.GetCapsule(Handle) : nullptr;
            if (Component && Capsule && Capsule->bCollisionEnabled &&
                Scene.ShouldExclude(Component, Params, ResponseParams, Filter))
            {
                Scene.CollisionWorld.SetCapsuleCollisionEnabled(Handle, false);
                Capsules.Add(Handle);
            }
        }
    }

    ~FScopedExclusion()
    {
        for (int32 Index : Boxes)
        {
            Scene.CollisionWorld.SetBoxCollisionEnabled(Index, true);
        }
        for (int32 Handle : Capsules)
        {
            Scene.CollisionWorld.SetCapsuleCollisionEnabled(Handle, true);
        }
    }

    // A copy would switch the same shapes on when it was destroyed, possibly while the query still
    // needs them off.
    FScopedExclusion(const FScopedExclusion&) = delete;
    FScopedExclusion& operator=(const FScopedExclusion&) = delete;

private:
    FWorldCollisionScene& Scene;
    // Indices of the boxes, and below of the capsules, that this object itself switched off.
    TArray<int32> Boxes;
    TArray<int32> Capsules;
};

bool FWorldCollisionScene::Sweep(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                 ECollisionChannel TraceChannel, const FCollisionShape& Shape,
                                 const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams)
{
    const FCollisionQueryFilter Filter = MakeFilter(TraceChannel, Params);
    FScopedExclusion Exclusion(*this, Params, ResponseParams, Filter);

    // Begins as a miss, which is what remains when no branch below runs a test.
    FSweepHit Hit = FSweepHit::MakeMiss(Start, End);
    // Checked first, so a capsule or sphere of almost no size is traced as a line.
    if (Shape.IsNearlyZero() || Shape.IsLine())
    {
        CollisionWorld.LineTrace(Hit, Start, End, Filter);
    }
    else if (Shape.IsCapsule())
    {
        CollisionWorld.SweepCapsule(Hit, Start, End, Shape.GetCapsuleRadius(), Shape.GetCapsuleHalfHeight(), Filter);
    }
    else if (Shape.IsSphere())
    {
        // A sphere is a capsule without a straight part: radius 30 gives half height 30, as the
        // half height includes the round ends.
        CollisionWorld.SweepCapsule(Hit, Start, End, Shape.GetSphereRadius(), Shape.GetSphereRadius(), Filter);
    }
    else
    {
        UE_LOG(LogWorld, Warning,
               TEXT("Box sweeps are not supported by the world's collision; the sweep reports no hit"));
    }
    // A start inside geometry is dropped when the caller does not want initial overlaps. The whole
    // result becomes a miss; the sweep is not repeated to find a later hit.
    if (Params.bIgnoreBlocks || (Hit.bStartPenetrating && !Params.bFindInitialOverlaps))
    {
        Hit = FSweepHit::MakeMiss(Start, End);
    }
    ToHitResult(Hit, OutHit);
    return OutHit.bBlockingHit;
}

bool FWorldCollisionScene::Overlap(const FVector& Pos, ECollisionChannel TraceChannel, const FCollisionShape& Shape,
                                   const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams)
{
    const FCollisionQueryFilter Filter = MakeFilter(TraceChannel, Params);
    FScopedExclusion Exclusion(*this, Params, ResponseParams, Filter);
    if (Params.bIgnoreBlocks)
    {
        return false;
    }
    if (Shape.IsCapsule())
    {
        return CollisionWorld.OverlapCapsule(Pos, Shape.GetCapsuleRadius(), Shape.GetCapsuleHalfHeight(), Filter);
    }
    if (Shape.IsSphere())
    {
        return CollisionWorld.OverlapCapsule(Pos, Shape.GetSphereRadius(), Shape.GetSphereRadius(), Filter);
    }
    if (Shape.IsLine() || Shape.IsNearlyZero())
    {
        FSweepHit Hit;
        // A point is tested as a trace of no length; it overlaps only if the trace reports that it
        // began inside a shape.
        return CollisionWorld.LineTrace(Hit, Pos, Pos, Filter) && Hit.bStartPenetrating;
    }
    UE_LOG(LogWorld, Warning, TEXT("Box overlap tests are not supported by the world's collision; nothing overlaps"));
    return false;
}

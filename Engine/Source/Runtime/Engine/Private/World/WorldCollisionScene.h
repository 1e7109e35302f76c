// The bridge between a world's primitive components and its collision geometry: which shape in the
// collision world stands for which component, and the queries that map the geometry's hits back to them.
#pragma once

#include "Collision/CollisionWorld.h"
#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AActor;
class UPrimitiveComponent;

// The collision owner id that stands for an actor in the collision world (0 for none).
FCollisionOwnerId GetCollisionOwnerId(const AActor* Actor);
// The kernel channel a trace channel is asked on; object-only types count as world-dynamic.
ECollisionQueryChannel ToQueryChannel(ECollisionChannel Channel);

class FWorldCollisionScene
{
public:
    FCollisionWorld& GetCollisionWorld() { return CollisionWorld; }
    const FCollisionWorld& GetCollisionWorld() const { return CollisionWorld; }

    // Adds, moves, resizes, switches on or off the component's shape to match it now.
    void UpdatePrimitive(UPrimitiveComponent* Component);
    void RemovePrimitive(UPrimitiveComponent* Component);

    // The component a hit's shape stands for, or null.
    UPrimitiveComponent* FindComponentForHit(const FSweepHit& Hit) const;

    bool Sweep(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
               const FCollisionShape& Shape, const FCollisionQueryParams& Params,
               const FCollisionResponseParams& ResponseParams);
    bool Overlap(const FVector& Pos, ECollisionChannel TraceChannel, const FCollisionShape& Shape,
                 const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams);

    // Fills an FHitResult from the geometry's hit, with the hit component and its actor.
    void ToHitResult(const FSweepHit& Hit, FHitResult& OutHit) const;

private:
    // Shapes a query must not see but the geometry's own filter cannot leave out (more ignored actors than it
    // holds, ignored components, object types the query does not block) are switched off for the query.
    class FScopedExclusion;

    static uint8 BlockedChannelsOf(const UPrimitiveComponent* Component);
    bool ShouldExclude(const UPrimitiveComponent* Component, const FCollisionQueryParams& Params,
                       const FCollisionResponseParams& ResponseParams, const FCollisionQueryFilter& Filter) const;
    FCollisionQueryFilter MakeFilter(ECollisionChannel TraceChannel, const FCollisionQueryParams& Params) const;

    FCollisionWorld CollisionWorld;
    TArray<TWeakObjectPtr<UPrimitiveComponent>> BoxOwners;
    TArray<TWeakObjectPtr<UPrimitiveComponent>> CapsuleOwners;
};

// What a world collision query considers: its tag, the actors and components it ignores, and the responses
// it gives each object type.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

class AActor;
class UPrimitiveComponent;

struct ENGINE_API FCollisionQueryParams
{
    static const FCollisionQueryParams DefaultQueryParam;

    // Names the query for debugging and statistics.
    FName TraceTag;
    FName OwnerTag;
    // The layer's collision geometry is the same for simple and complex queries.
    bool bTraceComplex = false;
    // Shapes the query starts in contact with are reported (as hits at time 0).
    bool bFindInitialOverlaps = true;
    bool bReturnFaceIndex = false;
    bool bReturnPhysicalMaterial = false;
    bool bIgnoreBlocks = false;
    bool bIgnoreTouches = false;

    FCollisionQueryParams() = default;
    explicit FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false,
                                   const AActor* InIgnoreActor = nullptr);

    // A null actor is left out; an actor given twice is kept once.
    void AddIgnoredActor(const AActor* InIgnoreActor);
    void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors);
    void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);
    void ClearIgnoredActors() { IgnoredActors.Empty(); }

    const TArray<TWeakObjectPtr<const AActor>>& GetIgnoredActors() const { return IgnoredActors; }
    const TArray<TWeakObjectPtr<const UPrimitiveComponent>>& GetIgnoredComponents() const { return IgnoredComponents; }
    bool IsIgnored(const AActor* Actor) const;
    bool IsIgnored(const UPrimitiveComponent* Component) const;

private:
    TArray<TWeakObjectPtr<const AActor>> IgnoredActors;
    TArray<TWeakObjectPtr<const UPrimitiveComponent>> IgnoredComponents;
};

// The query's response to each object type: a shape takes part when the query blocks its object type.
struct ENGINE_API FCollisionResponseParams
{
    static const FCollisionResponseParams DefaultResponseParam;

    FCollisionResponseContainer CollisionResponse;

    FCollisionResponseParams() = default;
    explicit FCollisionResponseParams(ECollisionResponse DefaultResponse) : CollisionResponse(DefaultResponse) {}
    explicit FCollisionResponseParams(const FCollisionResponseContainer& ResponseContainer)
        : CollisionResponse(ResponseContainer)
    {
    }
};

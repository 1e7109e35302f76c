/*
 * Implements small value types used across the engine: tick function state, hit results,
 * attachment presets, timer handles, and the parameters and shapes of collision queries. They are
 * largely independent of one another. A tick function keeps its wanted state while unregistered
 * and its live state while registered, the ignore lists hold weak pointers without duplicates, and
 * the shape builders turn negative sizes positive before storing them in one shared Extent.
 */
#include "Engine/EngineTypes.h"

#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "Components/PrimitiveComponent.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"

DEFINE_LOG_CATEGORY(LogEngine);
DEFINE_LOG_CATEGORY(LogActor);
DEFINE_LOG_CATEGORY(LogSpawn);
DEFINE_LOG_CATEGORY(LogWorld);
DEFINE_LOG_CATEGORY(LogTimerManager);
DEFINE_LOG_CATEGORY(LogLoad);

// Tick functions ---------------------------------------------------------------------------------------------

void FTickFunction::SetTickFunctionEnable(bool bInEnabled)
{
    // Before registration only the starting state is kept, because RegisterTickFunction overwrites
    // bEnabled with it.
    if (bRegistered)
    {
        bEnabled = bInEnabled;
    }
    else
    {
        bStartWithTickEnabled = bInEnabled;
    }
}

void FTickFunction::RegisterTickFunction()
{
    // Registering twice does nothing, so a tick switched off since the first call is not switched
    // on again.
    if (!bRegistered)
    {
        bRegistered = true;
        bEnabled = bStartWithTickEnabled;
    }
}

void FTickFunction::UnRegisterTickFunction()
{
    if (bRegistered)
    {
        // A later registration starts from the state the tick was left in.
        bStartWithTickEnabled = bEnabled;
        bRegistered = false;
        // Cleared only after its value was saved above. A tick disabled while registered thus
        // comes back disabled when it is registered again.
        bEnabled = false;
    }
}

// Hit results --------------------------------------------------------------------------------------------------

void FHitResult::Reset(float InTime, bool bPreserveTraceData)
{
    // Both ends are copied first, since the assignment below replaces the whole result.
    const FVector SavedStart = TraceStart;
    const FVector SavedEnd = TraceEnd;
    *this = FHitResult(InTime);
    if (bPreserveTraceData)
    {
        TraceStart = SavedStart;
        TraceEnd = SavedEnd;
    }
}

AActor* FHitResult::GetActor() const
{
    return Actor.Get();
}

UPrimitiveComponent* FHitResult::GetComponent() const
{
    return Component.Get();
}

// Attachment rules ---------------------------------------------------------------------------------------------

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// The three rules stand for location, rotation and scale, in that order: the first two snap to the
// target while the scale keeps its world value.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::KeepWorld,
                                                                                         false);
// A single rule applies to location, rotation and scale alike.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                      false);

const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

// Timer handles -------------------------------------------------------------------------------------------------

FString FTimerHandle::ToString() const
{
    // The cast matches %llu on platforms where a 64-bit integer is unsigned long, not unsigned
    // long long.
    return FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(Handle));
}

// Query parameters ----------------------------------------------------------------------------------------------

const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;
const FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* InIgnoreActor)
    : TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
{
    // A null actor is skipped by AddIgnoredActor, so the parameters then start with nobody
    // ignored.
    AddIgnoredActor(InIgnoreActor);
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
    // Each add scans the list for a duplicate, so adding many actors costs time that grows with
    // the square of their number.
    if (InIgnoreActor && !IsIgnored(InIgnoreActor))
    {
        IgnoredActors.Add(TWeakObjectPtr<const AActor>(InIgnoreActor));
    }
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
{
    for (const AActor* Actor : InIgnoreActors)
    {
        AddIgnoredActor(Actor);
    }
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
    if (InIgnoreComponent && !IsIgnored(InIgnoreComponent))
    {
        IgnoredComponents.Add(TWeakObjectPtr<const UPrimitiveComponent>(InIgnoreComponent));
    }
}

bool FCollisionQueryParams::IsIgnored(const AActor* Actor) const
{
    // A weak pointer to a destroyed actor yields null, so without this test a null argument would
    // match a stale entry and count as ignored.
    if (!Actor)
    {
        return false;
    }
    for (const TWeakObjectPtr<const AActor>& Ignored : IgnoredActors)
    {
        if (Ignored.Get() == Actor)
        {
            return true;
        }
    }
    return false;
}

bool FCollisionQueryParams::IsIgnored(const UPrimitiveComponent* Component) const
{
    // Null is kept out for the same reason as with actors. Only the component list is searched
    // here; whether the owning actor is ignored is a separate question for the caller.
    if (!Component)
    {
        return false;
    }
    for (const TWeakObjectPtr<const UPrimitiveComponent>& Ignored : IgnoredComponents)
    {
        if (Ignored.Get() == Component)
        {
            return true;
        }
    }
    return false;
}

// Shapes ----------------------------------------------------------------------------------------------------------

FCollisionShape FCollisionShape::MakeBox(const FVector& BoxHalfExtent)
{
    FCollisionShape Shape;
    Shape.ShapeType = ECollisionShape::Box;
    // Half extents of (-10, 20, -5) are stored as (10, 20, 5).
    Shape.Extent = FVector(FMath::Abs(BoxHalfExtent.X), FMath::Abs(BoxHalfExtent.Y), FMath::Abs(BoxHalfExtent.Z));
    return Shape;
}

FCollisionShape FCollisionShape::MakeSphere(float SphereRadius)
{
    FCollisionShape Shape;
    Shape.ShapeType = ECollisionShape::Sphere;
    // The radius goes in X, where IsNearlyZero looks for it; Y and Z stay unused.
    Shape.Extent = FVector(FMath::Abs(SphereRadius), 0.0f, 0.0f);
    return Shape;
}

FCollisionShape FCollisionShape::MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight)
{
    FCollisionShape Shape;
    Shape.ShapeType = ECollisionShape::Capsule;
    const float Radius = FMath::Abs(CapsuleRadius);
    // The half height includes the round cap, so it cannot be less than the radius: radius 50 with
    // half height 30 is stored as 50 and 50, which is a sphere.
    Shape.Extent = FVector(Radius, FMath::Max(FMath::Abs(CapsuleHalfHeight), Radius), 0.0f);
    return Shape;
}

bool FCollisionShape::IsNearlyZero() const
{
    switch (ShapeType)
    {
    case ECollisionShape::Box:
        // All three half extents must be close to zero, so a flat box still counts as having size.
        return Extent.IsNearlyZero();
    case ECollisionShape::Sphere:
    case ECollisionShape::Capsule:
        // Judged by the radius alone: a capsule of radius 0 and half height 90 counts as zero.
        return FMath::IsNearlyZero(Extent.X);
    case ECollisionShape::Line:
    default:
        return true;
    }
}

/*
 * Stores the unscaled sizes of capsules and boxes and turns them into collision shapes in world
 * scale. The size setters clean their input and then refresh the collision registration. Scaled
 * values are computed from the current component scale at each call, so a change of scale needs no
 * update of the stored sizes.
 */
#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/ShapeComponent.h"

UShapeComponent::UShapeComponent() = default;

// The base has no size of its own and returns a default shape; capsule and box override this.
FCollisionShape UShapeComponent::GetCollisionShape(float /*Inflation*/) const
{
    return FCollisionShape();
}

// Capsules -----------------------------------------------------------------------------------------------------

UCapsuleComponent::UCapsuleComponent() = default;

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool /*bUpdateOverlaps*/)
{
    // A negative radius becomes 0, and the half height, which includes the round cap, is never
    // stored below the radius: a radius of 50 with a half height of 20 is stored as 50 and 50.
    CapsuleRadius = FMath::Max(0.0f, InRadius);
    CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
    UpdateCollisionRegistration();
}

void UCapsuleComponent::SetCapsuleRadius(float Radius, bool bUpdateOverlaps)
{
    // A radius above the current half height raises the half height too, and a smaller radius
    // later does not bring it back down.
    SetCapsuleSize(Radius, CapsuleHalfHeight, bUpdateOverlaps);
}

void UCapsuleComponent::SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps)
{
    SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps);
}

float UCapsuleComponent::GetScaledCapsuleRadius() const
{
    const FVector Scale = GetComponentScale();
    // A capsule is round, so the smaller of the two side scales is used: radius 10 with scale
    // (2,3,1) gives 20. The sign of a mirrored scale is dropped.
    return CapsuleRadius * FMath::Min(FMath::Abs(Scale.X), FMath::Abs(Scale.Y));
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const
{
    return CapsuleHalfHeight * FMath::Abs(GetComponentScale().Z);
}

void UCapsuleComponent::GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
{
    OutRadius = GetScaledCapsuleRadius();
    OutHalfHeight = GetScaledCapsuleHalfHeight();
}

FCollisionShape UCapsuleComponent::GetCollisionShape(float Inflation) const
{
    // Inflation is added after scaling, so it is a distance in world units.
    return FCollisionShape::MakeCapsule(GetScaledCapsuleRadius() + Inflation, GetScaledCapsuleHalfHeight() + Inflation);
}

// Boxes ----------------------------------------------------------------------------------------------------------

UBoxComponent::UBoxComponent() : BoxExtent(32.0f, 32.0f, 32.0f) {}

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool /*bUpdateOverlaps*/)
{
    // Extents are half sizes and stay non-negative: (-10,20,30) is stored as (10,20,30).
    BoxExtent = FVector(FMath::Abs(InBoxExtent.X), FMath::Abs(InBoxExtent.Y), FMath::Abs(InBoxExtent.Z));
    UpdateCollisionRegistration();
}

FVector UBoxComponent::GetScaledBoxExtent() const
{
    const FVector Scale = GetComponentScale();
    return FVector(BoxExtent.X * FMath::Abs(Scale.X), BoxExtent.Y * FMath::Abs(Scale.Y),
                   BoxExtent.Z * FMath::Abs(Scale.Z));
}

FCollisionShape UBoxComponent::GetCollisionShape(float Inflation) const
{
    return FCollisionShape::MakeBox(GetScaledBoxExtent() + FVector(Inflation, Inflation, Inflation));
}

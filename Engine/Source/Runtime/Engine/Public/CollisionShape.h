// The shape a world collision query sweeps or tests: a line, a box, a sphere or an upright capsule.
#pragma once

#include "CoreMinimal.h"

namespace ECollisionShape
{
enum Type
{
    Line,
    Box,
    Sphere,
    Capsule,
};
} // namespace ECollisionShape

struct ENGINE_API FCollisionShape
{
    ECollisionShape::Type ShapeType = ECollisionShape::Line;
    // Box: half extents; sphere: X is the radius; capsule: X is the radius and Y the half-height, which
    // includes the hemispheres.
    FVector Extent;

    static FCollisionShape MakeBox(const FVector& BoxHalfExtent);
    static FCollisionShape MakeSphere(float SphereRadius);
    // The half-height counts from the centre to the tip; below the radius it reads as the radius.
    static FCollisionShape MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight);
    static FCollisionShape MakeCapsule(const FVector& Extent) { return MakeCapsule(Extent.X, Extent.Z); }

    bool IsLine() const { return ShapeType == ECollisionShape::Line; }
    bool IsBox() const { return ShapeType == ECollisionShape::Box; }
    bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }
    bool IsCapsule() const { return ShapeType == ECollisionShape::Capsule; }
    // A shape of zero size behaves as a line.
    bool IsNearlyZero() const;

    FVector GetBox() const { return Extent; }
    float GetSphereRadius() const { return Extent.X; }
    float GetCapsuleRadius() const { return Extent.X; }
    float GetCapsuleHalfHeight() const { return Extent.Y; }
};

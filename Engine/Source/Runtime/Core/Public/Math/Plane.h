// A plane X*x + Y*y + Z*z = W, also used as one row of a 4x4 matrix.
#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

struct FPlane : public FVector
{
    float W;

    constexpr FPlane() : FVector(), W(0.0f) {}
    constexpr FPlane(float InX, float InY, float InZ, float InW) : FVector(InX, InY, InZ), W(InW) {}
    constexpr FPlane(const FVector& InNormal, float InW) : FVector(InNormal), W(InW) {}
    explicit constexpr FPlane(const FVector4& V) : FVector(V.X, V.Y, V.Z), W(V.W) {}
    // The plane through Base with the given normal.
    FPlane(const FVector& InBase, const FVector& InNormal) : FVector(InNormal), W(InBase | InNormal) {}

    // Signed distance of P from the plane, in units of the normal's length.
    constexpr float PlaneDot(const FVector& P) const { return X * P.X + Y * P.Y + Z * P.Z - W; }

    constexpr bool operator==(const FPlane& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
    constexpr bool operator!=(const FPlane& V) const { return !(*this == V); }

    constexpr bool Equals(const FPlane& V, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FVector::Equals(V, Tolerance) && FMath::Abs(W - V.W) <= Tolerance;
    }
};

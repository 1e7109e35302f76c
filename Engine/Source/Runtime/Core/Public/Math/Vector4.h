// A four-component float vector: homogeneous points and directions passed through 4x4 matrices.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

// Does component-wise arithmetic that treats W like the other three, so the sum of two points
// built with the default W of 1 has a W of 2. An FVector enters through the explicit constructor
// with a chosen W and leaves through ToVector, which discards it. Comparison is either exact, with
// ==, or within a tolerance, with Equals.
struct FVector4
{
    float X;
    float Y;
    float Z;
    float W;

    constexpr FVector4() : X(0.0f), Y(0.0f), Z(0.0f), W(0.0f) {}
    // Leaving out InW gives 1, a point that a matrix's translation moves; a direction must pass 0.
    // The default constructor also sets W to 0.
    constexpr FVector4(float InX, float InY, float InZ, float InW = 1.0f) : X(InX), Y(InY), Z(InZ), W(InW) {}
    explicit constexpr FVector4(const FVector& V, float InW = 1.0f) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}

    constexpr FVector4 operator+(const FVector4& V) const { return FVector4(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
    constexpr FVector4 operator-(const FVector4& V) const { return FVector4(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
    constexpr FVector4 operator*(float Scale) const { return FVector4(X * Scale, Y * Scale, Z * Scale, W * Scale); }
    constexpr FVector4 operator-() const { return FVector4(-X, -Y, -Z, -W); }

    constexpr bool operator==(const FVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
    constexpr bool operator!=(const FVector4& V) const { return !(*this == V); }

    // The tolerance is inclusive and applies to each component separately; a NaN component makes
    // the result false.
    constexpr bool Equals(const FVector4& V, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance &&
               FMath::Abs(Z - V.Z) <= Tolerance && FMath::Abs(W - V.W) <= Tolerance;
    }

    bool ContainsNaN() const
    {
        return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
    }

    // No divide by W takes place: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
    constexpr FVector ToVector() const { return FVector(X, Y, Z); }

    // "X=%3.3f Y=%3.3f Z=%3.3f W=%3.3f"
    FString ToString() const;
};

// W is ignored: (1, 2, 3, 1) with itself gives 14, where Dot4 gives 15.
constexpr float Dot3(const FVector4& A, const FVector4& B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

constexpr float Dot4(const FVector4& A, const FVector4& B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W;
}

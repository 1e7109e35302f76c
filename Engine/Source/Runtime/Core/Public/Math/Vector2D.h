// A two-component float vector: screen-space offsets, viewport sizes in pixels and text scales.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/IntPoint.h"
#include "Math/UnrealMathUtility.h"

struct FVector2D
{
    float X;
    float Y;

    static const FVector2D ZeroVector;
    static const FVector2D UnitVector;

    constexpr FVector2D() : X(0.0f), Y(0.0f) {}
    constexpr FVector2D(float InX, float InY) : X(InX), Y(InY) {}
    explicit constexpr FVector2D(float InF) : X(InF), Y(InF) {}
    explicit constexpr FVector2D(FIntPoint InPos) : X(static_cast<float>(InPos.X)), Y(static_cast<float>(InPos.Y)) {}

    constexpr FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
    constexpr FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
    constexpr FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
    constexpr FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
    constexpr FVector2D operator*(float Scale) const { return FVector2D(X * Scale, Y * Scale); }
    constexpr FVector2D operator/(float Scale) const { return FVector2D(X / Scale, Y / Scale); }
    constexpr FVector2D operator-() const { return FVector2D(-X, -Y); }

    // Dot product.
    constexpr float operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
    // The Z of the cross product of the two vectors placed in the XY plane.
    constexpr float operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }

    constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
    constexpr bool operator!=(const FVector2D& V) const { return !(*this == V); }

    FVector2D& operator+=(const FVector2D& V)
    {
        X += V.X;
        Y += V.Y;
        return *this;
    }

    FVector2D& operator-=(const FVector2D& V)
    {
        X -= V.X;
        Y -= V.Y;
        return *this;
    }

    FVector2D& operator*=(float Scale)
    {
        X *= Scale;
        Y *= Scale;
        return *this;
    }

    FVector2D& operator/=(float Scale)
    {
        X /= Scale;
        Y /= Scale;
        return *this;
    }

    static constexpr float DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
    static constexpr float CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
    static constexpr float DistSquared(const FVector2D& A, const FVector2D& B) { return (B - A).SizeSquared(); }
    static float Distance(const FVector2D& A, const FVector2D& B) { return (B - A).Size(); }

    constexpr float SizeSquared() const { return X * X + Y * Y; }
    float Size() const { return FMath::Sqrt(SizeSquared()); }

    constexpr float GetMax() const { return FMath::Max(X, Y); }
    constexpr float GetMin() const { return FMath::Min(X, Y); }

    constexpr bool IsZero() const { return X == 0.0f && Y == 0.0f; }
    constexpr bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
    }
    constexpr bool Equals(const FVector2D& V, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
    }
    bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }

    // The unit vector in this direction when the squared length is above Tolerance, else zero.
    FVector2D GetSafeNormal(float Tolerance = SMALL_NUMBER) const
    {
        const float SquareSum = SizeSquared();
        if (SquareSum > Tolerance)
        {
            return *this * FMath::InvSqrt(SquareSum);
        }
        return ZeroVector;
    }

    // Normalises in place when the squared length is above Tolerance; otherwise leaves the vector
    // as it is and returns false.
    bool Normalize(float Tolerance = SMALL_NUMBER)
    {
        const float SquareSum = SizeSquared();
        if (SquareSum > Tolerance)
        {
            *this *= FMath::InvSqrt(SquareSum);
            return true;
        }
        return false;
    }

    FIntPoint IntPoint() const { return FIntPoint(FMath::RoundToInt(X), FMath::RoundToInt(Y)); }

    // "X=%3.3f Y=%3.3f"
    FString ToString() const;
    // Reads the ToString form; on malformed or non-finite text returns false and leaves the
    // vector unchanged.
    bool InitFromString(const FString& InSourceString);
};

inline constexpr FVector2D FVector2D::ZeroVector(0.0f, 0.0f);
inline constexpr FVector2D FVector2D::UnitVector(1.0f, 1.0f);

constexpr FVector2D operator*(float Scale, const FVector2D& V)
{
    return V * Scale;
}

// A point, direction or scale in engine units: three 32-bit floats X (forward), Y (right), Z (up).
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"

struct FRotator;
struct FQuat;

struct FVector
{
    float X;
    float Y;
    float Z;

    static const FVector ZeroVector;
    static const FVector OneVector;
    static const FVector UpVector;
    static const FVector ForwardVector;
    static const FVector RightVector;

    constexpr FVector() : X(0.0f), Y(0.0f), Z(0.0f) {}
    explicit constexpr FVector(float InF) : X(InF), Y(InF), Z(InF) {}
    constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
    constexpr FVector(const FVector2D V, float InZ) : X(V.X), Y(V.Y), Z(InZ) {}

    // Components by index 0, 1, 2; any other index reads Z rather than memory past the vector.
    constexpr float& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
    constexpr float operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }

    constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
    constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
    constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
    constexpr FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }
    constexpr FVector operator+(float Bias) const { return FVector(X + Bias, Y + Bias, Z + Bias); }
    constexpr FVector operator-(float Bias) const { return FVector(X - Bias, Y - Bias, Z - Bias); }
    constexpr FVector operator*(float Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
    constexpr FVector operator/(float Scale) const { return FVector(X / Scale, Y / Scale, Z / Scale); }
    constexpr FVector operator-() const { return FVector(-X, -Y, -Z); }

    // Cross product.
    constexpr FVector operator^(const FVector& V) const
    {
        return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
    }
    // Dot product.
    constexpr float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }

    constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    constexpr bool operator!=(const FVector& V) const { return !(*this == V); }

    FVector& operator+=(const FVector& V)
    {
        X += V.X;
        Y += V.Y;
        Z += V.Z;
        return *this;
    }

    FVector& operator-=(const FVector& V)
    {
        X -= V.X;
        Y -= V.Y;
        Z -= V.Z;
        return *this;
    }

    FVector& operator*=(const FVector& V)
    {
        X *= V.X;
        Y *= V.Y;
        Z *= V.Z;
        return *this;
    }

    FVector& operator/=(const FVector& V)
    {
        X /= V.X;
        Y /= V.Y;
        Z /= V.Z;
        return *this;
    }

    FVector& operator*=(float Scale)
    {
        X *= Scale;
        Y *= Scale;
        Z *= Scale;
        return *this;
    }

    FVector& operator/=(float Scale)
    {
        X /= Scale;
        Y /= Scale;
        Z /= Scale;
        return *this;
    }

    static constexpr float DotProduct(const FVector& A, const FVector& B) { return A | B; }
    static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
    static constexpr float DistSquared(const FVector& A, const FVector& B) { return (B - A).SizeSquared(); }
    static constexpr float DistSquared2D(const FVector& A, const FVector& B) { return (B - A).SizeSquared2D(); }
    static float Dist(const FVector& A, const FVector& B) { return (B - A).Size(); }
    static float Distance(const FVector& A, const FVector& B) { return Dist(A, B); }
    static float Dist2D(const FVector& A, const FVector& B) { return (B - A).Size2D(); }

    // V with its component along the unit PlaneNormal removed.
    static constexpr FVector VectorPlaneProject(const FVector& V, const FVector& PlaneNormal)
    {
        return V - PlaneNormal * (V | PlaneNormal);
    }

    constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z; }
    float Size() const { return FMath::Sqrt(SizeSquared()); }
    constexpr float SizeSquared2D() const { return X * X + Y * Y; }
    float Size2D() const { return FMath::Sqrt(SizeSquared2D()); }

    constexpr float GetMax() const { return FMath::Max3(X, Y, Z); }
    constexpr float GetMin() const { return FMath::Min3(X, Y, Z); }
    constexpr float GetAbsMax() const { return FMath::Max3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
    constexpr FVector GetAbs() const { return FVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }

    constexpr bool IsZero() const { return X == 0.0f && Y == 0.0f && Z == 0.0f; }
    constexpr bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
    }
    constexpr bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
    }
    constexpr bool AllComponentsEqual(float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - Y) <= Tolerance && FMath::Abs(X - Z) <= Tolerance && FMath::Abs(Y - Z) <= Tolerance;
    }
    constexpr bool IsUniform(float Tolerance = KINDA_SMALL_NUMBER) const { return AllComponentsEqual(Tolerance); }
    constexpr bool IsNormalized() const { return FMath::Abs(1.0f - SizeSquared()) < THRESH_VECTOR_NORMALIZED; }
    // True for infinities as well as NaN: neither is a usable position.
    bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }

    // The unit vector in this direction when the squared length is above Tolerance, else zero.
    FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const
    {
        const float SquareSum = SizeSquared();
        if (SquareSum > Tolerance)
        {
            return SquareSum == 1.0f ? *this : *this * FMath::InvSqrt(SquareSum);
        }
        return ZeroVector;
    }

    // (X, Y, 0) made unit length when its squared length is above Tolerance, else zero.
    FVector GetSafeNormal2D(float Tolerance = SMALL_NUMBER) const
    {
        const float SquareSum = SizeSquared2D();
        if (SquareSum > Tolerance)
        {
            const float Scale = FMath::InvSqrt(SquareSum);
            return FVector(X * Scale, Y * Scale, 0.0f);
        }
        return ZeroVector;
    }

    // Normalises in place when the squared length is above Tolerance; otherwise leaves the vector
    // unchanged and returns false.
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

    // This vector shortened to MaxSize when longer; a non-positive MaxSize gives zero.
    FVector GetClampedToMaxSize(float MaxSize) const
    {
        if (MaxSize < KINDA_SMALL_NUMBER)
        {
            return ZeroVector;
        }
        const float SquareSum = SizeSquared();
        if (SquareSum > FMath::Square(MaxSize))
        {
            return *this * (MaxSize * FMath::InvSqrt(SquareSum));
        }
        return *this;
    }

    // The component of this vector along the unit vector Normal.
    constexpr FVector ProjectOnToNormal(const FVector& Normal) const { return Normal * (*this | Normal); }

    // This vector turned by AngleDeg degrees about the unit Axis.
    FVector RotateAngleAxis(float AngleDeg, const FVector& Axis) const;

    // The rotation that points the forward axis along this vector, with no roll; yaw in (-180, 180].
    FRotator Rotation() const;
    FRotator ToOrientationRotator() const;
    FQuat ToOrientationQuat() const;

    constexpr FVector2D ToVector2D() const { return FVector2D(X, Y); }

    // "X=%3.3f Y=%3.3f Z=%3.3f"
    FString ToString() const;
    // Reads the ToString form; on malformed or non-finite text returns false and leaves the
    // vector unchanged.
    bool InitFromString(const FString& InSourceString);
};

inline constexpr FVector FVector::ZeroVector(0.0f, 0.0f, 0.0f);
inline constexpr FVector FVector::OneVector(1.0f, 1.0f, 1.0f);
inline constexpr FVector FVector::UpVector(0.0f, 0.0f, 1.0f);
inline constexpr FVector FVector::ForwardVector(1.0f, 0.0f, 0.0f);
inline constexpr FVector FVector::RightVector(0.0f, 1.0f, 0.0f);

constexpr FVector operator*(float Scale, const FVector& V)
{
    return V * Scale;
}

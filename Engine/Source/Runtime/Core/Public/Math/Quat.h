// A rotation as a unit quaternion (X, Y, Z, W). Products compose right to left: A * B turns by B
// first, then by A.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FRotator;

struct FQuat
{
    float X;
    float Y;
    float Z;
    float W;

    static const FQuat Identity;

    constexpr FQuat() : X(0.0f), Y(0.0f), Z(0.0f), W(1.0f) {}
    constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
    explicit FQuat(const FRotator& R);
    // The rotation by AngleRad radians about the unit Axis.
    FQuat(const FVector& Axis, float AngleRad);

    constexpr FQuat operator*(const FQuat& Q) const
    {
        return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
                     W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
    }

    FQuat& operator*=(const FQuat& Q)
    {
        *this = *this * Q;
        return *this;
    }

    // Same as RotateVector.
    FVector operator*(const FVector& V) const { return RotateVector(V); }

    constexpr FQuat operator*(float Scale) const { return FQuat(X * Scale, Y * Scale, Z * Scale, W * Scale); }
    constexpr FQuat operator+(const FQuat& Q) const { return FQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
    constexpr FQuat operator-(const FQuat& Q) const { return FQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
    // Dot product.
    constexpr float operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

    constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
    constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }

    // Q and -Q are the same rotation, so either sign matches.
    constexpr bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance &&
                FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance) ||
               (FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance &&
                FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance);
    }

    constexpr bool IsIdentity(float Tolerance = SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

    constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
    float Size() const { return FMath::Sqrt(SizeSquared()); }
    constexpr bool IsNormalized() const { return FMath::Abs(1.0f - SizeSquared()) < THRESH_QUAT_NORMALIZED; }
    bool ContainsNaN() const
    {
        return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
    }

    // Scales to unit length; a quaternion whose squared size is below Tolerance has no direction
    // and becomes the identity.
    void Normalize(float Tolerance = SMALL_NUMBER);
    FQuat GetNormalized(float Tolerance = SMALL_NUMBER) const;

    // The opposite rotation. A quaternion of no size inverts to the identity.
    FQuat Inverse() const;

    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;

    FVector GetAxisX() const { return RotateVector(FVector::ForwardVector); }
    FVector GetAxisY() const { return RotateVector(FVector::RightVector); }
    FVector GetAxisZ() const { return RotateVector(FVector::UpVector); }
    FVector GetForwardVector() const { return GetAxisX(); }
    FVector GetRightVector() const { return GetAxisY(); }
    FVector GetUpVector() const { return GetAxisZ(); }
    FVector Vector() const { return GetAxisX(); }

    // The angle of the rotation in radians, in [0, 2 PI].
    float GetAngle() const;

    // The same rotation as pitch, yaw and roll, each in (-180, 180].
    FRotator Rotator() const;

    // "X=%.9f Y=%.9f Z=%.9f W=%.9f"
    FString ToString() const;
};

inline constexpr FQuat FQuat::Identity(0.0f, 0.0f, 0.0f, 1.0f);

// A 4x4 float matrix for row vectors: a point is a row on the left (P * M), so A * B applies A
// first and the translation sits in the fourth row.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/Plane.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

struct FMatrix
{
    float M[4][4];

    static const FMatrix Identity;

    // All zero, including the diagonal.
    constexpr FMatrix() : M{} {}
    constexpr FMatrix(const FPlane& InX, const FPlane& InY, const FPlane& InZ, const FPlane& InW)
        : M{{InX.X, InX.Y, InX.Z, InX.W},
            {InY.X, InY.Y, InY.Z, InY.W},
            {InZ.X, InZ.Y, InZ.Z, InZ.W},
            {InW.X, InW.Y, InW.Z, InW.W}}
    {
    }
    // Three axes and an origin, with the fourth column (0, 0, 0, 1).
    constexpr FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
        : M{{InX.X, InX.Y, InX.Z, 0.0f},
            {InY.X, InY.Y, InY.Z, 0.0f},
            {InZ.X, InZ.Y, InZ.Z, 0.0f},
            {InW.X, InW.Y, InW.Z, 1.0f}}
    {
    }

    void SetIdentity() { *this = Identity; }

    FMatrix operator*(const FMatrix& Other) const;
    FMatrix& operator*=(const FMatrix& Other);
    FMatrix operator+(const FMatrix& Other) const;
    FMatrix operator*(float Scale) const;

    bool operator==(const FMatrix& Other) const;
    bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
    bool Equals(const FMatrix& Other, float Tolerance = KINDA_SMALL_NUMBER) const;

    FVector4 TransformFVector4(const FVector4& V) const;
    // The point (V, 1) times the matrix, without the perspective divide.
    FVector4 TransformPosition(const FVector& V) const { return TransformFVector4(FVector4(V, 1.0f)); }
    // The direction (V, 0) times the matrix: translation plays no part.
    FVector4 TransformVector(const FVector& V) const { return TransformFVector4(FVector4(V, 0.0f)); }
    FVector InverseTransformPosition(const FVector& V) const;
    FVector InverseTransformVector(const FVector& V) const;

    FMatrix GetTransposed() const;
    float Determinant() const;
    // The general inverse. A singular matrix has none; it gives the identity, so a degenerate
    // transform read from outside never spreads infinities.
    FMatrix Inverse() const;

    FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }
    void SetOrigin(const FVector& NewOrigin)
    {
        M[3][0] = NewOrigin.X;
        M[3][1] = NewOrigin.Y;
        M[3][2] = NewOrigin.Z;
    }
    // Row Axis (0, 1 or 2) as a vector, scale included.
    FVector GetScaledAxis(int32 Axis) const;

    bool ContainsNaN() const;

    // Rows as "[m00 m01 m02 m03] [m10 ...] [m20 ...] [m30 ...]", each entry "%f".
    FString ToString() const;
};

inline constexpr FMatrix FMatrix::Identity(FPlane(1.0f, 0.0f, 0.0f, 0.0f), FPlane(0.0f, 1.0f, 0.0f, 0.0f),
                                           FPlane(0.0f, 0.0f, 1.0f, 0.0f), FPlane(0.0f, 0.0f, 0.0f, 1.0f));

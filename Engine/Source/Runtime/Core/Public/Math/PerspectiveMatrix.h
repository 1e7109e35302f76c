// Perspective projections with reversed depth (the near plane maps to 1, distance towards 0) and,
// when the far plane equals the near plane, no far plane at all.
//
// For row vectors, with t = tan(half the field of view) and A = width / height, the infinite form is
//   [ 1/t  0    0     0 ]
//   [ 0    A/t  0     0 ]
//   [ 0    0    0     1 ]
//   [ 0    0    Near  0 ]
// so a point at depth z has clip depth Near and w = z, giving Near / z after the divide.
#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/UnrealMathUtility.h"

struct FReversedZPerspectiveMatrix : public FMatrix
{
    // Half angles in radians. The multipliers scale each axis after the field of view, which is
    // how an aspect ratio keeps one axis's field of view and derives the other. MinZ == MaxZ
    // leaves out the far plane.
    FReversedZPerspectiveMatrix(float HalfFOVX, float HalfFOVY, float MultFOVX, float MultFOVY, float MinZ, float MaxZ)
        : FMatrix(FPlane(MultFOVX / FMath::Tan(HalfFOVX), 0.0f, 0.0f, 0.0f),
                  FPlane(0.0f, MultFOVY / FMath::Tan(HalfFOVY), 0.0f, 0.0f),
                  FPlane(0.0f, 0.0f, (MinZ == MaxZ) ? 0.0f : MinZ / (MaxZ - MinZ), 1.0f),
                  FPlane(0.0f, 0.0f, (MinZ == MaxZ) ? MinZ : -MaxZ * MinZ / (MaxZ - MinZ), 0.0f))
    {
    }

    // The horizontal half angle is kept; the vertical scale follows Width / Height.
    FReversedZPerspectiveMatrix(float HalfFOV, float Width, float Height, float MinZ)
        : FMatrix(FPlane(1.0f / FMath::Tan(HalfFOV), 0.0f, 0.0f, 0.0f),
                  FPlane(0.0f, Width / FMath::Tan(HalfFOV) / Height, 0.0f, 0.0f), FPlane(0.0f, 0.0f, 0.0f, 1.0f),
                  FPlane(0.0f, 0.0f, MinZ, 0.0f))
    {
    }

    FReversedZPerspectiveMatrix(float HalfFOV, float Width, float Height, float MinZ, float MaxZ)
        : FReversedZPerspectiveMatrix(HalfFOV, HalfFOV, 1.0f, Width / Height, MinZ, MaxZ)
    {
    }
};

/*
 * Builds reversed-Z perspective and orthographic projections, replacing unusable aspect ratios
 * with 1. The off-centre offset goes into row 2 for perspective, where depth multiplies it and the
 * later divide cancels that, and into row 3 for orthographic, as a plain shift.
 */
#include "Math/ProjectionMath.h"

#include "Math/OrthoMatrix.h"
#include "Math/PerspectiveMatrix.h"
#include "Math/UnrealMathUtility.h"

float GNearClippingPlane = 10.0f;

namespace
{
constexpr float MinFOVDegrees = 0.001f;
constexpr float MaxFOVDegrees = 179.999f;

float UsableAspectRatio(float AspectRatio)
{
    return (FMath::IsFinite(AspectRatio) && AspectRatio > 0.0f) ? AspectRatio : 1.0f;
}
} // namespace

FMatrix ComputePerspectiveProjection(float FOVDegrees, float AspectRatio, float NearPlane,
                                     const FVector2D& OffCenterOffset)
{
    // The clamp keeps the half angle off 0 and 90 degrees, where its tangent is zero or unbounded;
    // NaN or infinity becomes 90.
    const float FOV = FMath::IsFinite(FOVDegrees) ? FMath::Clamp(FOVDegrees, MinFOVDegrees, MaxFOVDegrees) : 90.0f;
    const float HalfFOV = FMath::DegreesToRadians(FOV) * 0.5f;

    // The horizontal field of view is kept: X keeps its scale and Y is stretched by the aspect
    // ratio, so a wider viewport shows less vertically rather than more horizontally.
    const float Near = (FMath::IsFinite(NearPlane) && NearPlane > 0.0f) ? NearPlane : GNearClippingPlane;
    FMatrix Result = FReversedZPerspectiveMatrix(HalfFOV, HalfFOV, 1.0f, UsableAspectRatio(AspectRatio), Near, Near);
    if (!OffCenterOffset.IsZero())
    {
        Result.M[2][0] = -OffCenterOffset.X;
        Result.M[2][1] = -OffCenterOffset.Y;
    }
    return Result;
}

FMatrix ComputeOrthoProjection(float OrthoWidth, float AspectRatio, float NearPlane, float FarPlane,
                               const FVector2D& OffCenterOffset)
{
    const float HalfWidth = OrthoWidth * 0.5f;
    const float HalfHeight = HalfWidth / UsableAspectRatio(AspectRatio);
    const float Depth = FarPlane - NearPlane;
    // Planes 0 and 1000 give 0.001; equal planes give 1 instead of a division by zero.
    const float ZScale = (Depth != 0.0f) ? 1.0f / Depth : 1.0f;
    const float ZOffset = -NearPlane;

    FMatrix Result = FReversedZOrthoMatrix(HalfWidth, HalfHeight, ZScale, ZOffset);
    if (!OffCenterOffset.IsZero())
    {
        Result.M[3][0] = -OffCenterOffset.X;
        Result.M[3][1] = -OffCenterOffset.Y;
    }
    return Result;
}

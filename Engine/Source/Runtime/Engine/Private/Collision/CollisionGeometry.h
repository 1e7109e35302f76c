// Closest points, penetration and ray tests between upright capsule cores, oriented boxes and rays, in double
// precision so that contacts computed from 32-bit positions keep well inside the collision skin.
#pragma once

#include "CoreTypes.h"
#include "Math/Quat.h"
#include "Math/Vector.h"

namespace CollisionGeometry
{

struct FVec3
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    constexpr FVec3() = default;
    constexpr FVec3(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}
    explicit constexpr FVec3(const FVector& V) : X(V.X), Y(V.Y), Z(V.Z) {}

    FVector ToFVector() const { return FVector(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z)); }

    constexpr FVec3 operator+(const FVec3& V) const { return FVec3(X + V.X, Y + V.Y, Z + V.Z); }
    constexpr FVec3 operator-(const FVec3& V) const { return FVec3(X - V.X, Y - V.Y, Z - V.Z); }
    constexpr FVec3 operator*(double S) const { return FVec3(X * S, Y * S, Z * S); }
    constexpr FVec3 operator-() const { return FVec3(-X, -Y, -Z); }
    constexpr double operator[](int32 Axis) const { return Axis == 0 ? X : (Axis == 1 ? Y : Z); }
    double& operator[](int32 Axis) { return Axis == 0 ? X : (Axis == 1 ? Y : Z); }

    constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
    double Size() const;
};

constexpr double Dot(const FVec3& A, const FVec3& B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

constexpr FVec3 Cross(const FVec3& A, const FVec3& B)
{
    return FVec3(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X);
}

// An oriented box: centre, orthonormal axes, half extents along them, and its world-aligned bounds.
struct FBoxFrame
{
    FVec3 Center;
    FVec3 Axis[3];
    double Extent[3] = {0.0, 0.0, 0.0};
    FVec3 BoundsMin;
    FVec3 BoundsMax;

    // A rotation of no size counts as none.
    static FBoxFrame Make(const FVector& Center, const FVector& HalfExtent, const FQuat& Rotation);

    FVec3 ToLocal(const FVec3& Point) const { return ToLocalDir(Point - Center); }
    FVec3 ToLocalDir(const FVec3& Dir) const { return FVec3(Dot(Dir, Axis[0]), Dot(Dir, Axis[1]), Dot(Dir, Axis[2])); }
    FVec3 ToWorld(const FVec3& Local) const { return Center + ToWorldDir(Local); }
    FVec3 ToWorldDir(const FVec3& Local) const { return Axis[0] * Local.X + Axis[1] * Local.Y + Axis[2] * Local.Z; }
};

// The core of an upright capsule: the vertical segment Center +- (0, 0, HalfLength), HalfLength being the
// capsule's half-height less its radius.
struct FCore
{
    FVec3 Center;
    double HalfLength = 0.0;

    FVec3 Bottom() const { return FVec3(Center.X, Center.Y, Center.Z - HalfLength); }
    FVec3 Top() const { return FVec3(Center.X, Center.Y, Center.Z + HalfLength); }
};

// The closest pair between a capsule core and another shape's solid (a box, or another capsule's core).
struct FClosest
{
    double Distance = 0.0;
    FVec3 OnCore;
    FVec3 OnOther;
    // Unit vector from OnOther to OnCore; zero when the two touch or cross.
    FVec3 Normal;
};

// How to separate a capsule from a shape it overlaps: along Normal by Depth. ImpactPoint lies on the other
// shape's surface.
struct FPenetration
{
    FVec3 Normal;
    double Depth = 0.0;
    FVec3 ImpactPoint;
};

FClosest ClosestCoreBox(const FCore& Core, const FBoxFrame& Box);
FClosest ClosestCoreCore(const FCore& Core, const FCore& Other);

FPenetration PenetrationCoreBox(const FCore& Core, double Radius, const FBoxFrame& Box, const FClosest& Closest);
FPenetration PenetrationCoreCore(const FCore& Core, double Radius, const FCore& Other, double OtherRadius,
                                 const FClosest& Closest);

// The face normal of the box at a point of its surface. Where faces meet, the one closest in direction to
// Preferred, and among equally close ones the one closest to Secondary: a sweep asks for the face most
// opposed to its motion, as a floor probe must see the top of a ledge it touches at the edge.
FVec3 BoxSurfaceNormal(const FBoxFrame& Box, const FVec3& SurfacePoint, const FVec3& Preferred, const FVec3& Secondary);

// A ray Start + t * Motion, t in [0, 1], against the solid box.
struct FRayBoxResult
{
    bool bHit = false;
    bool bStartInside = false;
    double Time = 0.0;
    FVec3 Normal;
    double Depth = 0.0;
};
FRayBoxResult RayBox(const FVec3& Start, const FVec3& Motion, const FBoxFrame& Box);

// The first time in [0, 1] at which the distance that Evaluate(t) reports, a convex function of t along a
// straight path, comes down to Target. Newton steps on a convex function never pass the first root, so the
// time found is never beyond the first contact. False when the distance stays above Target.
template <typename EvaluateType>
bool FirstTimeWithin(const EvaluateType& Evaluate, const FVec3& Motion, double Target, double Tolerance,
                     double& OutTime, FClosest& OutClosest)
{
    constexpr int32 MaxIterations = 64;
    double Time = 0.0;
    for (int32 Iteration = 0; Iteration < MaxIterations; ++Iteration)
    {
        OutClosest = Evaluate(Time);
        const double Slope = Dot(OutClosest.Normal, Motion);
        if (Slope >= 0.0)
        {
            // Not approaching: by convexity the distance never falls again.
            return false;
        }
        const double Gap = OutClosest.Distance - Target;
        if (Gap <= Tolerance)
        {
            OutTime = Time;
            return true;
        }
        Time += Gap / -Slope;
        if (Time > 1.0)
        {
            return false;
        }
    }
    OutTime = Time;
    return true;
}

} // namespace CollisionGeometry

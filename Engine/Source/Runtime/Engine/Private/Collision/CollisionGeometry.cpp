/*
 * Works out how an upright capsule meets a box or another capsule, and where a ray enters a box.
 * The capsule is reduced to its core segment: the closest-point functions ignore radii and the
 * penetration functions add them back. A penetration call needs the closest pair computed for the
 * same two shapes, and relies on it while the distance exceeds CrossingDistance; otherwise it
 * looks for the shortest way out itself. Box work is done in the box's local frame, where faces
 * are axis planes, and results are returned in world space.
 */
#include "Collision/CollisionGeometry.h"

#include <cmath>
#include <limits>

namespace CollisionGeometry
{

namespace
{

// Below this a core is taken to touch or cross the other shape, and closest points no longer give a direction.
constexpr double CrossingDistance = 1e-9;

// An axis adds to the sum just where the point lies beyond that half extent, so a point inside or
// on the box gives zero. With half extents of 1, the point (4, 5, 0) is outside by 3 and 4, giving
// 9 + 16 = 25.
double SquaredOutsideBox(const FVec3& Local, const double Extent[3])
{
    double Sum = 0.0;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        const double Outside = std::fabs(Local[Axis]) - Extent[Axis];
        if (Outside > 0.0)
        {
            Sum += Outside * Outside;
        }
    }
    return Sum;
}

double Clamp(double Value, double Min, double Max)
{
    return Value < Min ? Min : (Value > Max ? Max : Value);
}

} // namespace

double FVec3::Size() const
{
    return std::sqrt(SizeSquared());
}

FBoxFrame FBoxFrame::Make(const FVector& Center, const FVector& HalfExtent, const FQuat& Rotation)
{
    FBoxFrame Frame;
    Frame.Center = FVec3(Center);
    // The absolute value makes a negative half extent describe the same box as its positive
    // counterpart; later code relies on extents not being negative.
    Frame.Extent[0] = std::fabs(static_cast<double>(HalfExtent.X));
    Frame.Extent[1] = std::fabs(static_cast<double>(HalfExtent.Y));
    Frame.Extent[2] = std::fabs(static_cast<double>(HalfExtent.Z));

    double QX = Rotation.X;
    double QY = Rotation.Y;
    double QZ = Rotation.Z;
    double QW = Rotation.W;
    const double SizeSquared = QX * QX + QY * QY + QZ * QZ + QW * QW;
    // The negated comparison also catches NaN, which a plain "less than" test would let through.
    // Such rotations become the identity.
    if (!(SizeSquared > 1e-12) || !std::isfinite(SizeSquared))
    {
        QX = QY = QZ = 0.0;
        QW = 1.0;
    }
    else
    {
        // The axis formulas below need a unit quaternion. Without this the axes would not be unit
        // length, and ToLocal, which inverts the rotation by dot products, would give wrong
        // distances.
        const double Scale = 1.0 / std::sqrt(SizeSquared);
        QX *= Scale;
        QY *= Scale;
        QZ *= Scale;
        QW *= Scale;
    }
    // The images of the local X, Y and Z axes under the rotation.
    Frame.Axis[0] = FVec3(1.0 - 2.0 * (QY * QY + QZ * QZ), 2.0 * (QX * QY + QZ * QW), 2.0 * (QX * QZ - QY * QW));
    Frame.Axis[1] = FVec3(2.0 * (QX * QY - QZ * QW), 1.0 - 2.0 * (QX * QX + QZ * QZ), 2.0 * (QY * QZ + QX * QW));
    Frame.Axis[2] = FVec3(2.0 * (QX * QZ + QY * QW), 2.0 * (QY * QZ - QX * QW), 1.0 - 2.0 * (QX * QX + QY * QY));

    // The world-aligned half size is the sum of the axes' absolute components weighted by their
    // extents. A box with half extents (2, 1, 1) turned 90 degrees about Z gets a half size of (1,
    // 2, 1).
    FVec3 Half;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        Half.X += std::fabs(Frame.Axis[Axis].X) * Frame.Extent[Axis];
        Half.Y += std::fabs(Frame.Axis[Axis].Y) * Frame.Extent[Axis];
        Half.Z += std::fabs(Frame.Axis[Axis].Z) * Frame.Extent[Axis];
    }
    Frame.BoundsMin = Frame.Center - Half;
    Frame.BoundsMax = Frame.Center + Half;
    return Frame;
}

// Finds the point of the core nearest to the solid box, with s running from 0 at the core's bottom
// to 1 at its top. It splits that range at the face planes, solves each piece exactly, and keeps
// the best.
FClosest ClosestCoreBox(const FCore& Core, const FBoxFrame& Box)
{
    // The squared distance from the segment P0 + s * D to the box is a convex quadratic between the values of
    // s at which the segment crosses a face plane, so the exact minimum is the best of the pieces' minima.
    const FVec3 WorldBottom = Core.Bottom();
    const FVec3 WorldAlong(0.0, 0.0, 2.0 * Core.HalfLength);
    const FVec3 P0 = Box.ToLocal(WorldBottom);
    const FVec3 D = Box.ToLocalDir(WorldAlong);

    // Eight is the most that can be stored: the two ends plus two face planes for each of three
    // axes.
    double Breaks[8];
    int32 NumBreaks = 0;
    Breaks[NumBreaks++] = 0.0;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        // A segment parallel to this pair of faces crosses neither, and dividing by zero is
        // avoided.
        if (D[Axis] == 0.0)
        {
            continue;
        }
        for (const double Side : {-1.0, 1.0})
        {
            const double S = (Side * Box.Extent[Axis] - P0[Axis]) / D[Axis];
            if (S > 0.0 && S < 1.0)
            {
                Breaks[NumBreaks++] = S;
            }
        }
    }
    Breaks[NumBreaks++] = 1.0;
    // Insertion sort into ascending order, since neighbouring entries must bound pieces with no
    // face plane inside them.
    for (int32 I = 1; I < NumBreaks; ++I)
    {
        const double Value = Breaks[I];
        int32 J = I - 1;
        while (J >= 0 && Breaks[J] > Value)
        {
            Breaks[J + 1] = Breaks[J];
            --J;
        }
        Breaks[J + 1] = Value;
    }

    double BestS = 0.0;
    double BestSquared = std::numeric_limits<double>::infinity();
    for (int32 Piece = 0; Piece + 1 < NumBreaks; ++Piece)
    {
        const double Low = Breaks[Piece];
        const double High = Breaks[Piece + 1];
        // No face plane is crossed within a piece, so the side on which its midpoint lies holds
        // for the whole piece.
        const double Mid = 0.5 * (Low + High);
        double QuadA = 0.0;
        double QuadB = 0.0;
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            const double Q = P0[Axis] + Mid * D[Axis];
            if (Q > Box.Extent[Axis])
            {
                // Beyond this face the squared excess is (P0 - Extent + s * D) squared; these are
                // its s-squared and s coefficients. The constant term is dropped because it does
                // not move the minimum.
                QuadA += D[Axis] * D[Axis];
                QuadB += 2.0 * D[Axis] * (P0[Axis] - Box.Extent[Axis]);
            }
            else if (Q < -Box.Extent[Axis])
            {
                QuadA += D[Axis] * D[Axis];
                QuadB += 2.0 * D[Axis] * (P0[Axis] + Box.Extent[Axis]);
            }
        }
        // The parabola's lowest point, kept within the piece. With P0 = 3, D = -4 and extent 1 on
        // one axis, the piece from 0 to 0.5 has A = 16 and B = -16, so S = 0.5, where the segment
        // reaches the face. If A is zero the distance is constant over the piece and Low serves as
        // well as another point.
        const double S = QuadA > 0.0 ? Clamp(-QuadB / (2.0 * QuadA), Low, High) : Low;
        const double Squared = SquaredOutsideBox(P0 + D * S, Box.Extent);
        // The strict test keeps the earlier piece on a tie, which is the one nearer the core's
        // bottom.
        if (Squared < BestSquared)
        {
            BestSquared = Squared;
            BestS = S;
        }
    }

    const FVec3 OnSegment = P0 + D * BestS;
    FVec3 OnBox;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        // Clamping to the extents gives the box point nearest to the chosen core point; a point
        // already inside is left as it is, making the distance zero.
        OnBox[Axis] = Clamp(OnSegment[Axis], -Box.Extent[Axis], Box.Extent[Axis]);
    }
    const FVec3 LocalDiff = OnSegment - OnBox;

    FClosest Result;
    Result.OnCore = WorldBottom + WorldAlong * BestS;
    Result.OnOther = Box.ToWorld(OnBox);
    Result.Distance = LocalDiff.Size();
    if (Result.Distance > 0.0)
    {
        Result.Normal = Box.ToWorldDir(LocalDiff * (1.0 / Result.Distance));
    }
    return Result;
}

FClosest ClosestCoreCore(const FCore& Core, const FCore& Other)
{
    // Both cores are vertical, so the closest pair shares a height where their spans overlap.
    const double CoreLow = Core.Center.Z - Core.HalfLength;
    const double CoreHigh = Core.Center.Z + Core.HalfLength;
    const double OtherLow = Other.Center.Z - Other.HalfLength;
    const double OtherHigh = Other.Center.Z + Other.HalfLength;
    double CoreZ = 0.0;
    double OtherZ = 0.0;
    if (CoreLow > OtherHigh)
    {
        CoreZ = CoreLow;
        OtherZ = OtherHigh;
    }
    else if (OtherLow > CoreHigh)
    {
        CoreZ = CoreHigh;
        OtherZ = OtherLow;
    }
    else
    {
        const double Low = CoreLow > OtherLow ? CoreLow : OtherLow;
        const double High = CoreHigh < OtherHigh ? CoreHigh : OtherHigh;
        // The middle of the shared heights: spans 0 to 10 and 6 to 20 share 6 to 10, so both
        // points sit at 8.
        CoreZ = OtherZ = 0.5 * (Low + High);
    }

    FClosest Result;
    Result.OnCore = FVec3(Core.Center.X, Core.Center.Y, CoreZ);
    Result.OnOther = FVec3(Other.Center.X, Other.Center.Y, OtherZ);
    const FVec3 Diff = Result.OnCore - Result.OnOther;
    Result.Distance = Diff.Size();
    if (Result.Distance > 0.0)
    {
        Result.Normal = Diff * (1.0 / Result.Distance);
    }
    return Result;
}

FPenetration PenetrationCoreBox(const FCore& Core, double Radius, const FBoxFrame& Box, const FClosest& Closest)
{
    FPenetration Result;
    if (Closest.Distance > CrossingDistance)
    {
        // The core is outside the box: the shortest way out is straight away from the closest point.
        Result.Normal = Closest.Normal;
        // Negative when the capsule does not reach the box: with radius 40, a distance of 35 gives
        // 5 and a distance of 45 gives -5.
        Result.Depth = Radius - Closest.Distance;
        Result.ImpactPoint = Closest.OnOther;
        return Result;
    }

    // The core crosses the box. The separating directions of a segment and a box are the box's face normals
    // and the crossings of the segment with the box's edges; the least overlap among them is the way out.
    const FVec3 P0 = Box.ToLocal(Core.Bottom());
    const FVec3 P1 = Box.ToLocal(Core.Top());
    const FVec3 Along = P1 - P0;
    const double AlongSize = Along.Size();

    // Three face normals plus at most three edge crossings.
    FVec3 Candidates[6];
    int32 NumCandidates = 0;
    Candidates[NumCandidates++] = FVec3(1.0, 0.0, 0.0);
    Candidates[NumCandidates++] = FVec3(0.0, 1.0, 0.0);
    Candidates[NumCandidates++] = FVec3(0.0, 0.0, 1.0);
    if (AlongSize > 0.0)
    {
        const FVec3 Dir = Along * (1.0 / AlongSize);
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            FVec3 Unit;
            Unit[Axis] = 1.0;
            const FVec3 Edge = Cross(Dir, Unit);
            const double EdgeSize = Edge.Size();
            // A core nearly parallel to this edge gives a cross product too short for a dependable
            // direction, so it is skipped.
            if (EdgeSize > 1e-6)
            {
                Candidates[NumCandidates++] = Edge * (1.0 / EdgeSize);
            }
        }
    }

    FVec3 BestDir(0.0, 0.0, 1.0);
    double BestDepth = std::numeric_limits<double>::infinity();
    for (int32 Index = 0; Index < NumCandidates; ++Index)
    {
        const FVec3& U = Candidates[Index];
        // How far the box reaches from its centre along U.
        const double BoxHalf =
            Box.Extent[0] * std::fabs(U.X) + Box.Extent[1] * std::fabs(U.Y) + Box.Extent[2] * std::fabs(U.Z);
        const double A = Dot(P0, U);
        const double B = Dot(P1, U);
        const double Low = A < B ? A : B;
        const double High = A < B ? B : A;
        // DepthPlus is the push along U that lifts the capsule's low side to the box's far side,
        // and DepthMinus the push the other way. With BoxHalf 50, radius 10 and both core ends at
        // 45, they are 15 and 105, so the way out is along U.
        const double DepthPlus = BoxHalf - Low + Radius;
        const double DepthMinus = High + Radius + BoxHalf;
        if (DepthPlus < BestDepth)
        {
            BestDepth = DepthPlus;
            BestDir = U;
        }
        if (DepthMinus < BestDepth)
        {
            BestDepth = DepthMinus;
            BestDir = -U;
        }
    }

    Result.Normal = Box.ToWorldDir(BestDir);
    Result.Depth = BestDepth;
    // The capsule's deepest point against the way out, carried out by the depth onto the box's surface.
    const double BottomDot = Dot(Core.Bottom(), Result.Normal);
    const double TopDot = Dot(Core.Top(), Result.Normal);
    // When neither end is deeper the core lies square to the normal, and its centre stands for the
    // contact.
    const FVec3 Deepest = BottomDot < TopDot ? Core.Bottom() : (TopDot < BottomDot ? Core.Top() : Core.Center);
    // In the example above, 45 less the radius is 35, and adding the depth of 15 lands on the
    // box's face at 50.
    Result.ImpactPoint = Deepest - Result.Normal * Radius + Result.Normal * BestDepth;
    return Result;
}

FPenetration PenetrationCoreCore(const FCore& Core, double Radius, const FCore& Other, double OtherRadius,
                                 const FClosest& Closest)
{
    FPenetration Result;
    if (Closest.Distance > CrossingDistance)
    {
        Result.Normal = Closest.Normal;
        Result.Depth = Radius + OtherRadius - Closest.Distance;
        // Moves from the other core's axis out to that capsule's rounded surface.
        Result.ImpactPoint = Closest.OnOther + Closest.Normal * OtherRadius;
        return Result;
    }

    // The cores share an axis: leave upwards, downwards or sideways, whichever is shortest.
    const double Up = (Other.Center.Z + Other.HalfLength + OtherRadius) - (Core.Center.Z - Core.HalfLength - Radius);
    const double Down = (Core.Center.Z + Core.HalfLength + Radius) - (Other.Center.Z - Other.HalfLength - OtherRadius);
    const double Side = Radius + OtherRadius;
    if (Up <= Down && Up <= Side)
    {
        Result.Normal = FVec3(0.0, 0.0, 1.0);
        Result.Depth = Up;
        Result.ImpactPoint = Other.Top() + FVec3(0.0, 0.0, OtherRadius);
    }
    else if (Down <= Side)
    {
        Result.Normal = FVec3(0.0, 0.0, -1.0);
        Result.Depth = Down;
        Result.ImpactPoint = Other.Bottom() - FVec3(0.0, 0.0, OtherRadius);
    }
    else
    {
        // With a shared axis the horizontal directions are equally short, so +X is a fixed choice
        // that keeps the result repeatable.
        Result.Normal = FVec3(1.0, 0.0, 0.0);
        Result.Depth = Side;
        Result.ImpactPoint = Closest.OnOther + FVec3(OtherRadius, 0.0, 0.0);
    }
    return Result;
}

FVec3 BoxSurfaceNormal(const FBoxFrame& Box, const FVec3& SurfacePoint, const FVec3& Preferred, const FVec3& Secondary)
{
    constexpr double TieTolerance = 1e-9;
    const FVec3 Local = Box.ToLocal(SurfacePoint);
    const FVec3 Want = Box.ToLocalDir(Preferred);
    const FVec3 Then = Box.ToLocalDir(Secondary);
    int32 BestAxis = -1;
    double BestSign = 1.0;
    // Starting at minus infinity means the first face that qualifies cannot count as tied and is
    // taken outright.
    double BestScore = -std::numeric_limits<double>::infinity();
    double BestSecondScore = -std::numeric_limits<double>::infinity();
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        // The slack grows with the box, as rounding error does: an extent of 1000 gives 2e-6.
        const double Tolerance = 1e-6 + 1e-9 * Box.Extent[Axis];
        if (std::fabs(Local[Axis]) < Box.Extent[Axis] - Tolerance)
        {
            continue;
        }
        // On an axis with almost no thickness the two opposite faces coincide and the point cannot
        // tell them apart, so the wanted directions pick the side. Otherwise the point's own side
        // decides below.
        double Sign = Want[Axis] + Then[Axis] >= 0.0 ? 1.0 : -1.0;
        if (std::fabs(Local[Axis]) > Tolerance)
        {
            Sign = Local[Axis] > 0.0 ? 1.0 : -1.0;
        }
        // The dot product of this face's normal with the preferred direction; the secondary score
        // matters just when two of these agree within the tolerance.
        const double Score = Sign * Want[Axis];
        const double SecondScore = Sign * Then[Axis];
        const bool bTied = std::fabs(Score - BestScore) <= TieTolerance;
        if ((!bTied && Score > BestScore) || (bTied && SecondScore > BestSecondScore))
        {
            BestScore = Score;
            BestSecondScore = SecondScore;
            BestAxis = Axis;
            BestSign = Sign;
        }
    }
    // The point is on no face, so the face pointing most nearly along Secondary is used instead.
    if (BestAxis < 0)
    {
        BestAxis = 0;
        for (int32 Axis = 1; Axis < 3; ++Axis)
        {
            if (std::fabs(Then[Axis]) > std::fabs(Then[BestAxis]))
            {
                BestAxis = Axis;
            }
        }
        BestSign = Then[BestAxis] >= 0.0 ? 1.0 : -1.0;
    }
    return Box.Axis[BestAxis] * BestSign;
}

// Handles a start inside the box first, then intersects the ray with the three pairs of face
// planes. Motion is not normalised, so Time is a fraction of it.
FRayBoxResult RayBox(const FVec3& Start, const FVec3& Motion, const FBoxFrame& Box)
{
    FRayBoxResult Result;
    const FVec3 P0 = Box.ToLocal(Start);
    const FVec3 D = Box.ToLocalDir(Motion);

    bool bInside = true;
    int32 LeastAxis = 0;
    double LeastDepth = std::numeric_limits<double>::infinity();
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        // Distance to the nearer face on this axis, negative when outside. A start exactly on the
        // surface has depth zero and so counts as inside.
        const double Depth = Box.Extent[Axis] - std::fabs(P0[Axis]);
        if (Depth < 0.0)
        {
            bInside = false;
        }
        if (Depth < LeastDepth)
        {
            LeastDepth = Depth;
            LeastAxis = Axis;
        }
    }
    if (bInside)
    {
        Result.bHit = true;
        Result.bStartInside = true;
        Result.Depth = LeastDepth;
        // Points out through the nearest face; a start midway between two faces takes the positive
        // one.
        Result.Normal = Box.Axis[LeastAxis] * (P0[LeastAxis] >= 0.0 ? 1.0 : -1.0);
        return Result;
    }

    double Enter = -std::numeric_limits<double>::infinity();
    double Exit = std::numeric_limits<double>::infinity();
    int32 EnterAxis = -1;
    double EnterSign = 1.0;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (D[Axis] == 0.0)
        {
            // The ray runs parallel to these faces: it misses if it starts outside them, and
            // otherwise they set no limit.
            if (std::fabs(P0[Axis]) > Box.Extent[Axis])
            {
                return Result;
            }
            continue;
        }
        // Times at which the ray meets the two face planes. From -5 with motion 10 and extent 1
        // they are 0.4 and 0.6, so it enters at 0.4 through the negative face.
        const double T1 = (-Box.Extent[Axis] - P0[Axis]) / D[Axis];
        const double T2 = (Box.Extent[Axis] - P0[Axis]) / D[Axis];
        const double Near = T1 < T2 ? T1 : T2;
        const double Far = T1 < T2 ? T2 : T1;
        // The latest entry counts, because the ray is in the box just once it is between the faces
        // on all three axes; likewise the earliest exit ends it.
        if (Near > Enter)
        {
            Enter = Near;
            EnterAxis = Axis;
            EnterSign = D[Axis] > 0.0 ? -1.0 : 1.0;
        }
        if (Far < Exit)
        {
            Exit = Far;
        }
    }
    // Enter past Exit means the ray leaves one pair of faces before entering another. An entry
    // below 0 lies behind the start, and one above 1 lies beyond the end of the motion.
    if (EnterAxis < 0 || Enter > Exit || Enter < 0.0 || Enter > 1.0)
    {
        return Result;
    }
    Result.bHit = true;
    Result.Time = Enter;
    Result.Normal = Box.Axis[EnterAxis] * EnterSign;
    return Result;
}

} // namespace CollisionGeometry

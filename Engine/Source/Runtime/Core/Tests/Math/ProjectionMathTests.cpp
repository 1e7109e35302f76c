/*
 * Checks the perspective and orthographic projection builders against matrices worked out by hand,
 * and then through the screen positions and depths they produce. Rows writes an expected matrix as
 * it reads on paper, and Project carries a view-space point through a matrix and the divide by W.
 * In both projections depth is reversed: the near plane maps to 1 and depth falls towards 0 with
 * distance. Further cases feed in unusable settings and look for a fallback or a result without
 * NaN.
 */
#include "MathTestHelpers.h"

#include "Math/OrthoMatrix.h"
#include "Math/PerspectiveMatrix.h"
#include "Math/ProjectionMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Taking the array by reference keeps both dimensions in the type, so a table with too many rows
// or columns does not compile.
FMatrix Rows(const float (&Entries)[4][4])
{
    FMatrix M;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            M.M[Row][Col] = Entries[Row][Col];
        }
    }
    return M;
}

// Normalised device coordinates of a view-space point (x right, y up, z along the view).
FVector Project(const FMatrix& M, const FVector& ViewPoint)
{
    // W equals the view depth for the perspective matrices and 1 for the orthographic ones. With a
    // perspective matrix the point must therefore not lie at depth 0.
    const FVector4 Clip = M.TransformPosition(ViewPoint);
    return FVector(Clip.X / Clip.W, Clip.Y / Clip.W, Clip.Z / Clip.W);
}

struct FPerspectiveCase
{
    const char* Name;
    float FOVDegrees;
    float AspectRatio;
    FVector2D Offset;
    FMatrix Expected;
};

TEST(ProjectionPerspective, MatchesHandComputedMatrices)
{
    // t = tan(FOV / 2): 1 for 90 degrees, 1/sqrt(3) for 60.
    const float Sqrt3 = 1.7320508f;
    const float Wide = 1920.0f / 1080.0f;
    // The field of view is horizontal: the X scale is 1/t and the Y scale is the aspect ratio
    // times that. At 60 degrees and 1920x1080 this gives 1.732 and 1.778 * 1.732, about 3.079. The
    // near distance 10 sits in the fourth row, and an offset enters the third row with its sign
    // reversed.
    const FPerspectiveCase Cases[] = {
        {"90 degrees, square", 90.0f, 1.0f, FVector2D::ZeroVector,
         Rows({{1.0f, 0.0f, 0.0f, 0.0f},
               {0.0f, 1.0f, 0.0f, 0.0f},
               {0.0f, 0.0f, 0.0f, 1.0f},
               {0.0f, 0.0f, 10.0f, 0.0f}})},
        {"90 degrees, 1920x1080", 90.0f, Wide, FVector2D::ZeroVector,
         Rows({{1.0f, 0.0f, 0.0f, 0.0f},
               {0.0f, 1.7777778f, 0.0f, 0.0f},
               {0.0f, 0.0f, 0.0f, 1.0f},
               {0.0f, 0.0f, 10.0f, 0.0f}})},
        {"60 degrees, 1920x1080", 60.0f, Wide, FVector2D::ZeroVector,
         Rows({{Sqrt3, 0.0f, 0.0f, 0.0f},
               {0.0f, Wide * Sqrt3, 0.0f, 0.0f},
               {0.0f, 0.0f, 0.0f, 1.0f},
               {0.0f, 0.0f, 10.0f, 0.0f}})},
        {"60 degrees, 1280x1024", 60.0f, 1.25f, FVector2D::ZeroVector,
         Rows({{Sqrt3, 0.0f, 0.0f, 0.0f},
               {0.0f, 1.25f * Sqrt3, 0.0f, 0.0f},
               {0.0f, 0.0f, 0.0f, 1.0f},
               {0.0f, 0.0f, 10.0f, 0.0f}})},
        {"off centre", 90.0f, Wide, FVector2D(0.1f, -0.25f),
         Rows({{1.0f, 0.0f, 0.0f, 0.0f},
               {0.0f, 1.7777778f, 0.0f, 0.0f},
               {-0.1f, 0.25f, 0.0f, 1.0f},
               {0.0f, 0.0f, 10.0f, 0.0f}})},
    };
    for (const FPerspectiveCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FMatrix M = ComputePerspectiveProjection(Case.FOVDegrees, Case.AspectRatio, 10.0f, Case.Offset);
        EXPECT_MATH_NEAR(M, Case.Expected, 1e-5f);
    }
}

TEST(ProjectionPerspective, ZeroOffsetIsExactlyTheCentredMatrix)
{
    // Exact equality is wanted here, so passing a zero offset must not add even a rounding
    // difference.
    const FMatrix Centred = ComputePerspectiveProjection(75.0f, 16.0f / 9.0f, GNearClippingPlane);
    EXPECT_EQ(ComputePerspectiveProjection(75.0f, 16.0f / 9.0f, GNearClippingPlane, FVector2D(0.0f, 0.0f)), Centred);
    // The matrix class takes half the angle in radians and a separate width and height. The
    // literal 10 also means that this comparison holds only while GNearClippingPlane is 10.
    EXPECT_MATH_NEAR(Centred, FReversedZPerspectiveMatrix(FMath::DegreesToRadians(75.0f) * 0.5f, 16.0f, 9.0f, 10.0f),
                     1e-6f);
    // Recomputing from the same inputs gives the same matrix.
    EXPECT_EQ(ComputePerspectiveProjection(75.0f, 16.0f / 9.0f, GNearClippingPlane), Centred);
}

TEST(ProjectionPerspective, DepthIsReversedWithNoFarPlane)
{
    // Depth comes out as near / z: 10/10 = 1 at the near plane and 10/1000 = 0.01 further out. It
    // approaches 0 without reaching it, so even a point at 1e7 stays above 0.
    const FMatrix M = ComputePerspectiveProjection(90.0f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(Project(M, FVector(0.0f, 0.0f, 10.0f)).Z, 1.0f);
    EXPECT_FLOAT_EQ(Project(M, FVector(0.0f, 0.0f, 1000.0f)).Z, 0.01f);
    EXPECT_GT(Project(M, FVector(0.0f, 0.0f, 1e7f)).Z, 0.0f);
    // The edge of a 90 degree view: x == z lands on the right edge of the screen.
    EXPECT_FLOAT_EQ(Project(M, FVector(50.0f, 0.0f, 50.0f)).X, 1.0f);
    EXPECT_FLOAT_EQ(Project(M, FVector(0.0f, -50.0f, 50.0f)).Y, -1.0f);
}

TEST(ProjectionPerspective, OffsetShiftsTheCentreByTheSameAmountAtEveryDepth)
{
    const FMatrix M = ComputePerspectiveProjection(90.0f, 1.5f, 10.0f, FVector2D(0.2f, 0.1f));
    // The offset is multiplied by depth in clip space and the divide by W removes it again. At
    // depth 5000 clip X is -1000 and W is 5000, which gives -0.2 as at any other depth.
    for (const float Depth : {10.0f, 100.0f, 5000.0f})
    {
        SCOPED_TRACE(Depth);
        const FVector Ndc = Project(M, FVector(0.0f, 0.0f, Depth));
        EXPECT_NEAR(Ndc.X, -0.2f, 1e-6f);
        EXPECT_NEAR(Ndc.Y, -0.1f, 1e-6f);
    }
}

TEST(ProjectionPerspective, UnusableSettingsStillGiveFiniteMatrices)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const FMatrix Square = ComputePerspectiveProjection(90.0f, 1.0f, 10.0f);
    // An aspect ratio from a zero-height viewport counts as square.
    EXPECT_EQ(ComputePerspectiveProjection(90.0f, 0.0f, 10.0f), Square);
    EXPECT_EQ(ComputePerspectiveProjection(90.0f, std::numeric_limits<float>::infinity(), 10.0f), Square);
    EXPECT_EQ(ComputePerspectiveProjection(90.0f, NaN, 10.0f), Square);
    // A near distance of 0 or NaN gives the same matrix as a near distance of 10.
    EXPECT_EQ(ComputePerspectiveProjection(90.0f, 1.0f, 0.0f), Square);
    EXPECT_EQ(ComputePerspectiveProjection(90.0f, 1.0f, NaN), Square);
    // At 0 and 180 degrees the half-angle tangent is zero or unbounded. The check asks just for
    // the absence of NaN and does not fix which angle is used in place of a bad one.
    for (const float FOV : {0.0f, -10.0f, 180.0f, 400.0f, NaN})
    {
        SCOPED_TRACE(FOV);
        EXPECT_FALSE(ComputePerspectiveProjection(FOV, 1.0f, 10.0f).ContainsNaN());
    }
}

struct FOrthoCase
{
    const char* Name;
    float Width;
    float AspectRatio;
    float Near;
    float Far;
    FVector2D Offset;
    FMatrix Expected;
};

TEST(ProjectionOrtho, MatchesHandComputedMatrices)
{
    // The scales are the inverses of the half extents, 1/500 and 1/250 in the first case. Depth is
    // (Far - z) / (Far - Near), so near 100 and far 1100 give a slope of -0.001 and a constant of
    // 1.1.
    const FOrthoCase Cases[] = {
        // Half extents 500 x 250; depth scale 1/2000.
        {"from zero", 1000.0f, 2.0f, 0.0f, 2000.0f, FVector2D::ZeroVector,
         Rows({{0.002f, 0.0f, 0.0f, 0.0f},
               {0.0f, 0.004f, 0.0f, 0.0f},
               {0.0f, 0.0f, -0.0005f, 0.0f},
               {0.0f, 0.0f, 1.0f, 1.0f}})},
        // Near 100, far 1100: z = 100 maps to 1 and z = 1100 to 0.
        {"with a near plane", 512.0f, 1.0f, 100.0f, 1100.0f, FVector2D::ZeroVector,
         Rows({{1.0f / 256.0f, 0.0f, 0.0f, 0.0f},
               {0.0f, 1.0f / 256.0f, 0.0f, 0.0f},
               {0.0f, 0.0f, -0.001f, 0.0f},
               {0.0f, 0.0f, 1.1f, 1.0f}})},
        {"off centre", 1000.0f, 2.0f, 0.0f, 2000.0f, FVector2D(0.5f, 0.25f),
         Rows({{0.002f, 0.0f, 0.0f, 0.0f},
               {0.0f, 0.004f, 0.0f, 0.0f},
               {0.0f, 0.0f, -0.0005f, 0.0f},
               {-0.5f, -0.25f, 1.0f, 1.0f}})},
    };
    for (const FOrthoCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FMatrix M = ComputeOrthoProjection(Case.Width, Case.AspectRatio, Case.Near, Case.Far, Case.Offset);
        EXPECT_MATH_NEAR(M, Case.Expected, 1e-6f);
    }
}

TEST(ProjectionOrtho, DepthIsReversedAndTheOffsetDoesNotShear)
{
    const FMatrix M = ComputeOrthoProjection(1000.0f, 2.0f, 100.0f, 1100.0f, FVector2D(0.5f, 0.25f));
    EXPECT_NEAR(Project(M, FVector(0.0f, 0.0f, 100.0f)).Z, 1.0f, 1e-6f);
    EXPECT_NEAR(Project(M, FVector(0.0f, 0.0f, 1100.0f)).Z, 0.0f, 1e-6f);
    for (const float Depth : {100.0f, 600.0f, 1100.0f})
    {
        SCOPED_TRACE(Depth);
        // The point (500, 250) is the top right corner and would land on (1, 1); subtracting the
        // offset gives (0.5, 0.75). The offset sits in the fourth row, so depth has no effect on X
        // and Y.
        EXPECT_MATH_NEAR(Project(M, FVector(500.0f, 250.0f, Depth)),
                         FVector(0.5f, 0.75f, Project(M, FVector(0.0f, 0.0f, Depth)).Z), 1e-5f);
    }
    EXPECT_EQ(ComputeOrthoProjection(1000.0f, 2.0f, 0.0f, 2000.0f, FVector2D::ZeroVector),
              FReversedZOrthoMatrix(500.0f, 250.0f, 1.0f / 2000.0f, 0.0f));
    // Zero width, zero aspect ratio and equal near and far planes would each lead to a division by
    // zero if used as given.
    EXPECT_FALSE(ComputeOrthoProjection(0.0f, 0.0f, 5.0f, 5.0f).ContainsNaN());
}
} // namespace

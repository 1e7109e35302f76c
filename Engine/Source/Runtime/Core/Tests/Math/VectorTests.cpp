/*
 * Fixes the arithmetic, normalising, queries and rotation of FVector, and the matching behaviour
 * of FVector2D and FIntPoint. Inputs are mostly small numbers that floats hold exactly, which lets
 * many results be compared with EXPECT_EQ; tolerances come in where a square root, division or
 * trigonometry rounds. The table-driven tests concentrate on boundaries, such as lengths right at
 * the normalising tolerance and directions straight down or along negative X.
 */
#include "MathTestHelpers.h"

#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
TEST(FVectorArithmetic, OperatorsAndProducts)
{
    const FVector A(1.0f, 2.0f, 3.0f);
    const FVector B(-4.0f, 5.0f, 0.5f);
    EXPECT_EQ(A + B, FVector(-3.0f, 7.0f, 3.5f));
    EXPECT_EQ(A - B, FVector(5.0f, -3.0f, 2.5f));
    EXPECT_EQ(A * B, FVector(-4.0f, 10.0f, 1.5f));
    EXPECT_EQ(A * 2.0f, FVector(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(2.0f * A, FVector(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(A / 2.0f, FVector(0.5f, 1.0f, 1.5f));
    EXPECT_EQ(-A, FVector(-1.0f, -2.0f, -3.0f));
    // The dot product is -4 + 10 + 1.5 = 7.5. The operator and the named function have to agree.
    EXPECT_EQ(A | B, 7.5f);
    EXPECT_EQ(FVector::DotProduct(A, B), 7.5f);
    // Spelled out by component, this is (-14, -12.5, 13). Swapping the operands would flip each
    // sign.
    EXPECT_EQ(A ^ B, FVector(2.0f * 0.5f - 3.0f * 5.0f, 3.0f * -4.0f - 1.0f * 0.5f, 1.0f * 5.0f - 2.0f * -4.0f));
    EXPECT_EQ(FVector::CrossProduct(FVector::ForwardVector, FVector::RightVector), FVector::UpVector);

    // The steps run (-3, 7, 3.5), then (-4, 6, 2.5), then (-8, 12, 5). The last divides axis by
    // axis by (2, 7, 5), which gives (-4, 12/7, 1).
    FVector C = A;
    C += B;
    C -= FVector(1.0f);
    C *= 2.0f;
    C /= FVector(2.0f, 7.0f, 5.0f);
    EXPECT_EQ(C, FVector(-4.0f, 12.0f / 7.0f, 1.0f));
}

TEST(FVectorArithmetic, SizesAndDistances)
{
    // 9 + 16 + 144 = 169, the square of 13, and X and Y alone give 25, so both lengths are whole
    // numbers.
    const FVector V(3.0f, 4.0f, 12.0f);
    EXPECT_EQ(V.SizeSquared(), 169.0f);
    EXPECT_EQ(V.Size(), 13.0f);
    EXPECT_EQ(V.SizeSquared2D(), 25.0f);
    EXPECT_EQ(V.Size2D(), 5.0f);
    EXPECT_EQ(FVector::Dist(FVector::ZeroVector, V), 13.0f);
    EXPECT_EQ(FVector::DistSquared(FVector(1.0f), FVector(2.0f)), 3.0f);
    // The 2D distance ignores Z, so the gap between 100 and 12 does not count.
    EXPECT_EQ(FVector::Dist2D(FVector(0.0f, 0.0f, 100.0f), V), 5.0f);
    EXPECT_EQ(V.GetMax(), 12.0f);
    // GetAbsMax compares magnitudes and returns 20 without its sign, while GetMin keeps the sign.
    EXPECT_EQ(FVector(-20.0f, 1.0f, 2.0f).GetAbsMax(), 20.0f);
    EXPECT_EQ(FVector(-20.0f, 1.0f, 2.0f).GetMin(), -20.0f);
}

TEST(FVectorArithmetic, ConstantsAndConstruction)
{
    EXPECT_EQ(FVector(), FVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(FVector::ZeroVector, FVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(FVector::OneVector, FVector(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(FVector::UpVector, FVector(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(FVector::ForwardVector, FVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(FVector::RightVector, FVector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(FVector(FVector2D(1.0f, 2.0f), 3.0f), FVector(1.0f, 2.0f, 3.0f));

    FVector Indexed(1.0f, 2.0f, 3.0f);
    Indexed[1] = 5.0f;
    EXPECT_EQ(Indexed, FVector(1.0f, 5.0f, 3.0f));
    EXPECT_EQ(Indexed[0], 1.0f);
    EXPECT_EQ(Indexed[2], 3.0f);
    // An index beyond 2 reads Z; the accessor does not reject it.
    EXPECT_EQ(Indexed[7], 3.0f);
}

// bNormalises says whether Input is long enough for Tolerance, which is compared with the squared
// length and not the length.
struct FNormalCase
{
    const char* Name;
    FVector Input;
    float Tolerance;
    bool bNormalises;
};

TEST(FVectorNormal, SafeNormalAndNormalizeShareTheTolerance)
{
    // The squared length must be strictly above the tolerance.
    const FNormalCase Cases[] = {
        {"unit", FVector(0.0f, 0.0f, 1.0f), SMALL_NUMBER, true},
        {"long", FVector(3.0f, 0.0f, 4.0f), SMALL_NUMBER, true},
        {"short but above", FVector(2e-4f, 0.0f, 0.0f), SMALL_NUMBER, true},
        {"squared length at the tolerance", FVector(1e-4f, 0.0f, 0.0f), FVector(1e-4f, 0.0f, 0.0f).SizeSquared(),
         false},
        {"below", FVector(5e-5f, 5e-5f, 0.0f), SMALL_NUMBER, false},
        {"zero", FVector::ZeroVector, SMALL_NUMBER, false},
        {"at a wide tolerance", FVector(1.0f, 0.0f, 0.0f), 1.0f, false},
        {"above a wide tolerance", FVector(2.0f, 0.0f, 0.0f), 1.0f, true},
    };
    // A length of 2e-4 squares to 4e-8 and passes SMALL_NUMBER, while (5e-5, 5e-5, 0) gives 5e-9
    // and does not. The row at the tolerance takes its limit from the same vector's SizeSquared,
    // so both sides are the same float and rounding cannot tip the strict comparison.
    for (const FNormalCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Both forms run on the same input: one returns a new vector, the other changes its own
        // copy and reports whether it did. On a short vector they differ, with zero from the first
        // and the input kept by the second.
        const FVector Safe = Case.Input.GetSafeNormal(Case.Tolerance);
        FVector InPlace = Case.Input;
        const bool bDone = InPlace.Normalize(Case.Tolerance);
        EXPECT_EQ(bDone, Case.bNormalises);
        if (Case.bNormalises)
        {
            EXPECT_NEAR(Safe.Size(), 1.0f, 1e-6f);
            EXPECT_MATH_NEAR(Safe, Case.Input / Case.Input.Size(), 1e-6f);
            EXPECT_MATH_NEAR(InPlace, Safe, 1e-6f);
        }
        else
        {
            EXPECT_EQ(Safe, FVector::ZeroVector);
            // Normalize leaves a too-short vector exactly as it was.
            EXPECT_EQ(InPlace, Case.Input);
        }
    }
}

TEST(FVectorNormal, HorizontalNormalDropsZ)
{
    EXPECT_MATH_NEAR(FVector(3.0f, 4.0f, 100.0f).GetSafeNormal2D(), FVector(0.6f, 0.8f, 0.0f), 1e-6f);
    // The length test uses X and Y alone, so a long vertical vector still has no horizontal
    // direction and gives zero.
    EXPECT_EQ(FVector(0.0f, 0.0f, 100.0f).GetSafeNormal2D(), FVector::ZeroVector);
    EXPECT_EQ(FVector(5e-5f, 5e-5f, 1.0f).GetSafeNormal2D(), FVector::ZeroVector);
}

TEST(FVectorQueries, ZeroNaNAndEquality)
{
    EXPECT_TRUE(FVector::ZeroVector.IsZero());
    // IsZero is an exact test, so even 1e-9 fails it, while IsNearlyZero accepts 1e-5 on an axis
    // and refuses 2e-4.
    EXPECT_FALSE(FVector(0.0f, 1e-9f, 0.0f).IsZero());
    EXPECT_TRUE(FVector(0.0f, 1e-5f, -1e-5f).IsNearlyZero());
    EXPECT_FALSE(FVector(0.0f, 2e-4f, 0.0f).IsNearlyZero());
    EXPECT_TRUE(FVector(1.0f, 2.0f, 3.0f).Equals(FVector(1.00005f, 2.0f, 2.99995f)));
    EXPECT_FALSE(FVector(1.0f, 2.0f, 3.0f).Equals(FVector(1.001f, 2.0f, 3.0f)));
    EXPECT_TRUE(FVector(2.0f).IsUniform());
    EXPECT_TRUE(FVector::ForwardVector.IsNormalized());

    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(FVector(NaN, 0.0f, 0.0f).ContainsNaN());
    // Despite its name, ContainsNaN also reports infinities.
    EXPECT_TRUE(FVector(0.0f, 0.0f, -Inf).ContainsNaN());
    // 1e30 is finite although its square overflows a float, so the check has to look at the
    // components and not at the length.
    EXPECT_FALSE(FVector(1e30f, -1e30f, 0.0f).ContainsNaN());
}

TEST(FVectorQueries, PlaneProjectionAndClamping)
{
    // The two calls split a vector by a unit normal: the projection onto the plane keeps (3, 4,
    // 0), the one onto the normal keeps (0, 0, 5), and together they make up the input.
    EXPECT_EQ(FVector::VectorPlaneProject(FVector(3.0f, 4.0f, 5.0f), FVector::UpVector), FVector(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(FVector(3.0f, 4.0f, 5.0f).ProjectOnToNormal(FVector::UpVector), FVector(0.0f, 0.0f, 5.0f));
    // The length is 50, so the vector shrinks by 10 / 50 = 0.2 and keeps its direction. A vector
    // already within the limit comes back unchanged.
    EXPECT_MATH_NEAR(FVector(30.0f, 40.0f, 0.0f).GetClampedToMaxSize(10.0f), FVector(6.0f, 8.0f, 0.0f), 1e-5f);
    EXPECT_EQ(FVector(3.0f, 4.0f, 0.0f).GetClampedToMaxSize(10.0f), FVector(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(FVector(3.0f, 4.0f, 0.0f).GetClampedToMaxSize(0.0f), FVector::ZeroVector);
}

// Direction need not have unit length. FRotator takes pitch, yaw and roll in that order.
struct FDirectionCase
{
    FVector Direction;
    FRotator Expected;
};

TEST(FVectorRotation, PointsTheForwardAxisAlongTheVector)
{
    // The row with -0 on Y matters because atan2 of -0 and -1 is -180 degrees, while the expected
    // yaw is 180 for either zero. Straight down has no heading, so its yaw is 0, and the zero
    // vector gives the zero rotator.
    const FDirectionCase Cases[] = {
        {FVector(1.0f, 0.0f, 0.0f), FRotator(0.0f, 0.0f, 0.0f)},
        {FVector(0.0f, 5.0f, 0.0f), FRotator(0.0f, 90.0f, 0.0f)},
        {FVector(-1.0f, 0.0f, 0.0f), FRotator(0.0f, 180.0f, 0.0f)},
        {FVector(-1.0f, -0.0f, 0.0f), FRotator(0.0f, 180.0f, 0.0f)},
        {FVector(0.0f, -2.0f, 0.0f), FRotator(0.0f, -90.0f, 0.0f)},
        {FVector(1.0f, 0.0f, 1.0f), FRotator(45.0f, 0.0f, 0.0f)},
        {FVector(0.0f, 0.0f, -3.0f), FRotator(-90.0f, 0.0f, 0.0f)},
        {FVector::ZeroVector, FRotator::ZeroRotator},
    };
    for (const FDirectionCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Direction.ToString().ToUtf8());
        const FRotator R = Case.Direction.Rotation();
        EXPECT_FLOAT_EQ(R.Pitch, Case.Expected.Pitch);
        EXPECT_FLOAT_EQ(R.Yaw, Case.Expected.Yaw);
        // A direction says nothing about the turn around itself, so roll is exactly 0.
        EXPECT_EQ(R.Roll, 0.0f);
    }
}

TEST(FVectorRotation, RotateAngleAxisAgreesWithYaw)
{
    const FVector P(100.0f, 20.0f, -3.0f);
    // 400 degrees goes beyond a full turn and has to act like 40, and -135 covers the opposite
    // sense.
    for (const float Angle : {0.0f, 30.0f, 90.0f, -135.0f, 400.0f})
    {
        SCOPED_TRACE(Angle);
        EXPECT_MATH_NEAR(P.RotateAngleAxis(Angle, FVector::UpVector), FRotator(0.0f, Angle, 0.0f).RotateVector(P),
                         1e-3f);
    }
    // A turn about an axis other than Z fixes the sign convention: 90 degrees about X takes up to
    // -Y.
    EXPECT_MATH_NEAR(FVector::UpVector.RotateAngleAxis(90.0f, FVector::ForwardVector), FVector(0.0f, -1.0f, 0.0f),
                     1e-6f);
}

TEST(FVector2DArithmetic, OperatorsNormalsAndConversions)
{
    const FVector2D A(3.0f, 4.0f);
    EXPECT_EQ(A + FVector2D(1.0f, -1.0f), FVector2D(4.0f, 3.0f));
    EXPECT_EQ(A - FVector2D(1.0f, -1.0f), FVector2D(2.0f, 5.0f));
    EXPECT_EQ(A * 2.0f, FVector2D(6.0f, 8.0f));
    EXPECT_EQ(A / 2.0f, FVector2D(1.5f, 2.0f));
    EXPECT_EQ(-A, FVector2D(-3.0f, -4.0f));
    EXPECT_EQ(A | FVector2D(1.0f, 1.0f), 7.0f);
    // In two dimensions the cross product is a single number, 3 * 0 - 4 * 1 = -4.
    EXPECT_EQ(A ^ FVector2D(1.0f, 0.0f), -4.0f);
    EXPECT_EQ(A.Size(), 5.0f);
    EXPECT_EQ(A.SizeSquared(), 25.0f);
    EXPECT_EQ(FVector2D::Distance(FVector2D::ZeroVector, A), 5.0f);
    EXPECT_MATH_NEAR(A.GetSafeNormal(), FVector2D(0.6f, 0.8f), 1e-6f);
    EXPECT_EQ(FVector2D(1e-5f, 0.0f).GetSafeNormal(), FVector2D::ZeroVector);
    FVector2D Short(1e-5f, 0.0f);
    EXPECT_FALSE(Short.Normalize());
    EXPECT_EQ(Short, FVector2D(1e-5f, 0.0f));
    EXPECT_EQ(FVector2D(FIntPoint(1920, 1080)), FVector2D(1920.0f, 1080.0f));
    // Halves round upwards, so 2.5 becomes 3 and -2.5 becomes -2.
    EXPECT_EQ(FVector2D(2.5f, -2.5f).IntPoint(), FIntPoint(3, -2));
    EXPECT_TRUE(FVector2D::ZeroVector.IsZero());
    EXPECT_EQ(FVector2D(), FVector2D::ZeroVector);
}

TEST(FIntPointArithmetic, SizesDoNotOverflow)
{
    const FIntPoint P(1920, 1080);
    EXPECT_EQ(P + FIntPoint(1, 2), FIntPoint(1921, 1082));
    EXPECT_EQ(P - FIntPoint(1920, 1080), FIntPoint::ZeroValue);
    EXPECT_EQ(P * 2, FIntPoint(3840, 2160));
    EXPECT_EQ(P.GetMax(), 1920);
    EXPECT_EQ(P.GetMin(), 1080);
    EXPECT_EQ(FIntPoint(3, 4).Size(), 5.0f);
    // Each square is near 2^62, far outside int32, so the sum needs 64 bits. It comes to 2^63 -
    // 2^32 + 1, which still fits in int64.
    const FIntPoint Huge(std::numeric_limits<int32>::max(), std::numeric_limits<int32>::min());
    EXPECT_EQ(Huge.SizeSquared(), static_cast<int64>(Huge.X) * Huge.X + static_cast<int64>(Huge.Y) * Huge.Y);
    EXPECT_EQ(FIntPoint::NoneValue, FIntPoint(-1, -1));
}
} // namespace

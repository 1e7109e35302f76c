/*
 * Checks the scalar helpers of FMath at the places where plain C++ arithmetic is undefined, gives
 * NaN or depends on a boundary. Conversion to integers and angle clamping are driven by tables,
 * each row holding an input and its expected results, while the other tests state single cases
 * directly. A final sweep checks the angle clamp over a long run of values by its limits instead
 * of by exact answers. The infinity and NaN constants are shared between the tests.
 */
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float Inf = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Rows are filled by position, so the order Floor, Round, Trunc, Ceil has to match the table
// below.
struct FIntConversionCase
{
    float Value;
    int32 Floor;
    int32 Round;
    int32 Trunc;
    int32 Ceil;
};

TEST(FMathIntConversion, RoundsAndSaturates)
{
    constexpr int32 IntMax = std::numeric_limits<int32>::max();
    constexpr int32 IntMin = std::numeric_limits<int32>::min();
    // Halves round upwards, not away from zero: 2.5 gives 3 but -2.5 gives -2. Values outside
    // int32, such as 3.0e9 against a maximum of 2147483647, stop at the nearest end, and NaN
    // becomes 0. A bare cast of any of these would be undefined behaviour in C++.
    const FIntConversionCase Cases[] = {
        {0.0f, 0, 0, 0, 0},
        {2.5f, 2, 3, 2, 3},
        {-2.5f, -3, -2, -2, -2},
        {-0.4f, -1, 0, 0, 0},
        {1.9999f, 1, 2, 1, 2},
        {3.0e9f, IntMax, IntMax, IntMax, IntMax},
        {-3.0e9f, IntMin, IntMin, IntMin, IntMin},
        {Inf, IntMax, IntMax, IntMax, IntMax},
        {-Inf, IntMin, IntMin, IntMin, IntMin},
        {NaN, 0, 0, 0, 0},
    };
    for (const FIntConversionCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Value);
        EXPECT_EQ(FMath::FloorToInt(Case.Value), Case.Floor);
        EXPECT_EQ(FMath::RoundToInt(Case.Value), Case.Round);
        EXPECT_EQ(FMath::TruncToInt(Case.Value), Case.Trunc);
        EXPECT_EQ(FMath::CeilToInt(Case.Value), Case.Ceil);
    }
}

TEST(FMathScalar, ClampMinMaxAndSign)
{
    EXPECT_EQ(FMath::Clamp(5, 0, 3), 3);
    EXPECT_EQ(FMath::Clamp(-5, 0, 3), 0);
    EXPECT_EQ(FMath::Clamp(2, 0, 3), 2);
    // NaN must not escape a clamp: it lands on the upper bound.
    EXPECT_EQ(FMath::Clamp(NaN, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(FMath::Max(-1.0f, 2.0f), 2.0f);
    EXPECT_EQ(FMath::Min(-1.0f, 2.0f), -1.0f);
    EXPECT_EQ(FMath::Max3(1, 7, 3), 7);
    EXPECT_EQ(FMath::Min3(4, 7, -3), -3);
    EXPECT_EQ(FMath::Abs(-3.5f), 3.5f);
    EXPECT_EQ(FMath::Square(-3.0f), 9.0f);
    EXPECT_EQ(FMath::Sign(-0.1f), -1.0f);
    EXPECT_EQ(FMath::Sign(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(FMath::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
}

TEST(FMathScalar, InverseTrigClampsRoundingOvershoot)
{
    // The literal is the next float above 1, the sort of overshoot a dot product of unit vectors
    // can give. The standard acos and asin return NaN outside -1 to 1, so the input has to be
    // limited first.
    EXPECT_FLOAT_EQ(FMath::Acos(1.0000001f), 0.0f);
    EXPECT_FLOAT_EQ(FMath::Asin(-1.0000001f), -HALF_PI);
}

TEST(FMathScalar, FmodByTinyDivisorIsZero)
{
    // The standard fmod returns NaN for a zero divisor. Here a divisor of zero or close to it
    // gives 0.
    EXPECT_EQ(FMath::Fmod(5.0f, 0.0f), 0.0f);
    EXPECT_EQ(FMath::Fmod(5.0f, 1e-9f), 0.0f);
    EXPECT_FLOAT_EQ(FMath::Fmod(5.5f, 2.0f), 1.5f);
    // The result keeps the sign of the dividend: -5.5 is -2 times 2 with -1.5 left over.
    EXPECT_FLOAT_EQ(FMath::Fmod(-5.5f, 2.0f), -1.5f);
}

TEST(FMathScalar, NearlyEqualUsesInclusiveTolerance)
{
    // 1, 1.5 and 0.5 are exact in binary, so the difference equals the tolerance precisely and
    // tests the boundary itself.
    EXPECT_TRUE(FMath::IsNearlyEqual(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(FMath::IsNearlyEqual(1.0f, 1.5f, 0.49f));
    EXPECT_TRUE(FMath::IsNearlyZero(1e-8f));
    EXPECT_FALSE(FMath::IsNearlyZero(2e-8f));
    EXPECT_FALSE(FMath::IsFinite(NaN));
    EXPECT_FALSE(FMath::IsFinite(Inf));
    EXPECT_TRUE(FMath::IsNaN(NaN));
}

TEST(FMathScalar, FInterpToMovesByShareOfDistance)
{
    // The share covered is time step times speed, here 0.1 * 5 = 0.5, which takes 0 halfway to 10.
    EXPECT_FLOAT_EQ(FMath::FInterpTo(0.0f, 10.0f, 0.1f, 5.0f), 5.0f);
    // A step past the target stops on it.
    EXPECT_FLOAT_EQ(FMath::FInterpTo(0.0f, 10.0f, 1.0f, 5.0f), 10.0f);
    // A speed of 0 jumps straight to the target instead of standing still, while a negative time
    // step leaves the value where it was.
    EXPECT_FLOAT_EQ(FMath::FInterpTo(3.0f, 10.0f, 0.1f, 0.0f), 10.0f);
    EXPECT_FLOAT_EQ(FMath::FInterpTo(3.0f, 10.0f, -1.0f, 5.0f), 3.0f);
}

TEST(FMathScalar, AngleUnitConversions)
{
    EXPECT_FLOAT_EQ(FMath::DegreesToRadians(180.0f), PI);
    EXPECT_FLOAT_EQ(FMath::RadiansToDegrees(HALF_PI), 90.0f);
    // One turn is taken off or added until the angle is within half a turn of zero: 190 - 360 =
    // -170.
    EXPECT_FLOAT_EQ(FMath::UnwindDegrees(190.0f), -170.0f);
    EXPECT_FLOAT_EQ(FMath::UnwindDegrees(-190.0f), 170.0f);
    EXPECT_FLOAT_EQ(FMath::UnwindDegrees(720.0f + 45.0f), 45.0f);
    EXPECT_NEAR(FMath::UnwindRadians(3.0f * PI), PI, 1e-5f);
}

// Min may be greater than Max, which describes an arc that passes through 180.
struct FClampAngleCase
{
    float Angle;
    float Min;
    float Max;
    float Expected;
};

TEST(FMathClampAngle, NormalisesThenLimits)
{
    // Normalising first decides which limit is hit: 190 becomes -170 and stops at -90, while -190
    // becomes 170 and stops at 90. Outside an arc the nearer end wins: 160 is 10 degrees from 170
    // but 30 from -170. A whole turn still normalises, so 270 comes back as -90.
    const FClampAngleCase Cases[] = {
        // The body-mesh limit of +-90 degrees.
        {0.0f, -90.0f, 90.0f, 0.0f},
        {-30.0f, -90.0f, 90.0f, -30.0f},
        {-110.0f, -90.0f, 90.0f, -90.0f},
        {110.0f, -90.0f, 90.0f, 90.0f},
        {90.0f, -90.0f, 90.0f, 90.0f},
        {-90.0f, -90.0f, 90.0f, -90.0f},
        // Normalised first: 350 is -10, 190 is -170, 180 stays 180 and is then limited.
        {350.0f, -90.0f, 90.0f, -10.0f},
        {190.0f, -90.0f, 90.0f, -90.0f},
        {-190.0f, -90.0f, 90.0f, 90.0f},
        {180.0f, -90.0f, 90.0f, 90.0f},
        {-180.0f, -90.0f, 90.0f, 90.0f},
        {720.0f + 45.0f, -90.0f, 90.0f, 45.0f},
        {-0.0f, -90.0f, 90.0f, 0.0f},
        // An arc crossing 180 is walked from Min anticlockwise to Max.
        {175.0f, 170.0f, -170.0f, 175.0f},
        {-175.0f, 170.0f, -170.0f, -175.0f},
        {160.0f, 170.0f, -170.0f, 170.0f},
        {-160.0f, 170.0f, -170.0f, -170.0f},
        // A whole turn restricts nothing.
        {135.0f, -180.0f, 180.0f, 135.0f},
        {-135.0f, -180.0f, 180.0f, -135.0f},
        {270.0f, -180.0f, 180.0f, -90.0f},
        // A zero-width arc pins the angle.
        {33.0f, 10.0f, 10.0f, 10.0f},
    };
    for (const FClampAngleCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.Angle << " in [" << Case.Min << ", " << Case.Max << "]");
        EXPECT_FLOAT_EQ(FMath::ClampAngle(Case.Angle, Case.Min, Case.Max), Case.Expected);
    }
}

TEST(FMathClampAngle, ResultAlwaysInsideTheLimit)
{
    // 7.25 is exact in binary, so the steps do not drift. It does not divide 360 evenly either, so
    // each of the five or so turns samples different angles.
    for (float Angle = -1000.0f; Angle <= 1000.0f; Angle += 7.25f)
    {
        const float Clamped = FMath::ClampAngle(Angle, -90.0f, 90.0f);
        EXPECT_GE(Clamped, -90.0f) << Angle;
        EXPECT_LE(Clamped, 90.0f) << Angle;
    }
}
} // namespace

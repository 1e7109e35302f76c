/*
 * Checks rotators from single angles up to whole rotations. The axis helpers come first, because
 * normal forms, tolerant comparison and compression all depend on treating angles modulo a full
 * turn. Arithmetic, by contrast, must keep the raw values. The rotation tests then fix which way
 * positive pitch, yaw and roll turn the axes, and check that Vector, UnrotateVector and GetInverse
 * agree with RotateVector.
 */
#include "MathTestHelpers.h"

#include "Math/Quat.h"
#include "Math/Rotator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct FAxisCase
{
    float Angle;
    float Clamped;    // ClampAxis: [0, 360)
    float Normalized; // NormalizeAxis: (-180, 180]
};

TEST(FRotatorAxis, ClampAndNormalize)
{
    // For 1000, removing two turns leaves 280, which is already in the clamped range; one more
    // turn gives -80 for the normalised range. The half turn belongs to the positive end, so -180
    // becomes 180.
    const FAxisCase Cases[] = {
        {0.0f, 0.0f, 0.0f},        {-0.0f, 0.0f, 0.0f},       {90.0f, 90.0f, 90.0f},     {180.0f, 180.0f, 180.0f},
        {-180.0f, 180.0f, 180.0f}, {190.0f, 190.0f, -170.0f}, {-190.0f, 170.0f, 170.0f}, {359.0f, 359.0f, -1.0f},
        {360.0f, 0.0f, 0.0f},      {540.0f, 180.0f, 180.0f},  {720.0f, 0.0f, 0.0f},      {-720.0f, 0.0f, 0.0f},
        {-90.0f, 270.0f, -90.0f},  {1000.0f, 280.0f, -80.0f},
    };
    for (const FAxisCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Angle);
        EXPECT_FLOAT_EQ(FRotator::ClampAxis(Case.Angle), Case.Clamped);
        EXPECT_FLOAT_EQ(FRotator::NormalizeAxis(Case.Angle), Case.Normalized);
    }
}

TEST(FRotatorAxis, EdgesStayInsideTheirRanges)
{
    // A tiny negative angle plus 360 rounds to 360 in float; it must come out as 0.
    EXPECT_EQ(FRotator::ClampAxis(-1e-7f), 0.0f);
    // Negative zero compares equal to zero, so the sign bit has to be looked at directly.
    EXPECT_FALSE(std::signbit(FRotator::ClampAxis(-0.0f)));
    EXPECT_FALSE(std::signbit(FRotator::NormalizeAxis(-0.0f)));
    EXPECT_FALSE(std::signbit(FRotator::NormalizeAxis(-360.0f)));

    // The step of 0.75 is exact in float and divides 90 evenly, so the sweep hits the multiples of
    // 180 and 360 where the ranges begin and end.
    for (float Angle = -1080.0f; Angle <= 1080.0f; Angle += 0.75f)
    {
        const float Clamped = FRotator::ClampAxis(Angle);
        const float Normalized = FRotator::NormalizeAxis(Angle);
        EXPECT_GE(Clamped, 0.0f) << Angle;
        EXPECT_LT(Clamped, 360.0f) << Angle;
        EXPECT_GT(Normalized, -180.0f) << Angle;
        EXPECT_LE(Normalized, 180.0f) << Angle;
    }
}

TEST(FRotatorArithmetic, IsComponentWiseAndNeverNormalises)
{
    const FRotator A(10.0f, 170.0f, -5.0f);
    const FRotator B(5.0f, 30.0f, -180.0f);
    EXPECT_EQ(A + B, FRotator(15.0f, 200.0f, -185.0f));
    EXPECT_EQ(A - B, FRotator(5.0f, 140.0f, 175.0f));
    EXPECT_EQ(A * 2.0f, FRotator(20.0f, 340.0f, -10.0f));

    FRotator C = A;
    // Yaw goes from 170 to 200 and then to -200, and halving gives -100. Normalising along the way
    // would turn -200 into 160 and the half into 80, a different direction.
    C += B;
    C -= FRotator(0.0f, 400.0f, 0.0f);
    EXPECT_EQ(C, FRotator(15.0f, -200.0f, -185.0f));
    C *= 0.5f;
    EXPECT_EQ(C, FRotator(7.5f, -100.0f, -92.5f));

    EXPECT_EQ(FRotator(3.0f), FRotator(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(FRotator(), FRotator::ZeroRotator);
}

TEST(FRotatorArithmetic, NormalizedFormsAndComparisons)
{
    // 370 loses one turn, -190 gains one and 540 loses one. The results are not negative, so the
    // normalised and denormalised forms agree here; the next rotator, with -10 and -90, tells them
    // apart.
    const FRotator R(370.0f, -190.0f, 540.0f);
    EXPECT_EQ(R.GetNormalized(), FRotator(10.0f, 170.0f, 180.0f));
    EXPECT_EQ(R.GetDenormalized(), FRotator(10.0f, 170.0f, 180.0f));
    EXPECT_EQ(FRotator(-10.0f, -90.0f, 0.0f).GetDenormalized(), FRotator(350.0f, 270.0f, 0.0f));

    FRotator InPlace = R;
    InPlace.Normalize();
    EXPECT_EQ(InPlace, R.GetNormalized());

    // Equals compares angles the short way round; == compares stored values.
    EXPECT_TRUE(FRotator(0.0f, 359.999f, 0.0f).Equals(FRotator(0.0f, 0.0f, 0.0f), 0.01f));
    EXPECT_TRUE(FRotator(0.0f, 720.0f, -360.0f).Equals(FRotator::ZeroRotator));
    EXPECT_FALSE(FRotator(0.0f, 720.0f, 0.0f) == FRotator::ZeroRotator);
    EXPECT_FALSE(FRotator(0.0f, 1.0f, 0.0f).Equals(FRotator::ZeroRotator, 0.5f));
    // IsZero also ignores whole turns, unlike the == comparison above.
    EXPECT_TRUE(FRotator(360.0f, -720.0f, 0.0f).IsZero());
    // Floats near 360 are about 0.00003 apart, so 359.99999 is stored as 360. The small pitch is
    // what exercises the tolerance.
    EXPECT_TRUE(FRotator(0.00001f, 359.99999f, 0.0f).IsNearlyZero());
    EXPECT_FALSE(FRotator(0.0f, 0.1f, 0.0f).IsNearlyZero());
}

struct FRotateCase
{
    const char* Name;
    FRotator Rotation;
    FVector Input;
    FVector Expected;
};

TEST(FRotatorRotate, WorldAxesFollowTheEngineConvention)
{
    // Positive yaw turns forward towards right, positive pitch raises forward towards up, and
    // positive roll tips up towards right. The 30 degree rows use unequal sine and cosine values,
    // so exchanging the two is noticed, which a 45 degree angle would hide.
    const FRotateCase Cases[] = {
        {"forward, yaw 90", FRotator(0.0f, 90.0f, 0.0f), FVector::ForwardVector, FVector(0.0f, 1.0f, 0.0f)},
        {"right, yaw 90", FRotator(0.0f, 90.0f, 0.0f), FVector::RightVector, FVector(-1.0f, 0.0f, 0.0f)},
        {"forward, yaw 30", FRotator(0.0f, 30.0f, 0.0f), FVector::ForwardVector,
         FVector(std::cos(PI / 6.0f), std::sin(PI / 6.0f), 0.0f)},
        {"right, yaw 30", FRotator(0.0f, 30.0f, 0.0f), FVector::RightVector,
         FVector(-std::sin(PI / 6.0f), std::cos(PI / 6.0f), 0.0f)},
        {"forward, yaw -135", FRotator(0.0f, -135.0f, 0.0f), FVector::ForwardVector,
         FVector(-std::sqrt(0.5f), -std::sqrt(0.5f), 0.0f)},
        {"forward, pitch 90 looks up", FRotator(90.0f, 0.0f, 0.0f), FVector::ForwardVector, FVector::UpVector},
        {"up, pitch 90 tips back", FRotator(90.0f, 0.0f, 0.0f), FVector::UpVector, FVector(-1.0f, 0.0f, 0.0f)},
        {"right, roll 90 tips down", FRotator(0.0f, 0.0f, 90.0f), FVector::RightVector, FVector(0.0f, 0.0f, -1.0f)},
        {"up, roll 90 tips right", FRotator(0.0f, 0.0f, 90.0f), FVector::UpVector, FVector(0.0f, 1.0f, 0.0f)},
        {"point, yaw 180", FRotator(0.0f, 180.0f, 0.0f), FVector(100.0f, 20.0f, 5.0f), FVector(-100.0f, -20.0f, 5.0f)},
    };
    for (const FRotateCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_MATH_NEAR(Case.Rotation.RotateVector(Case.Input), Case.Expected, 1e-5f);
        // Taking Expected back to Input tests the inverse on the same data without relying on
        // RotateVector.
        EXPECT_MATH_NEAR(Case.Rotation.UnrotateVector(Case.Expected), Case.Input, 1e-5f);
    }
}

TEST(FRotatorRotate, VectorIsTheRotatedForwardAxis)
{
    // Pitch stays strictly between -90 and 90 here. At a pole the direction is vertical and its
    // yaw could not be recovered.
    const FRotator Rotations[] = {FRotator(0.0f, 90.0f, 0.0f), FRotator(30.0f, 45.0f, 10.0f),
                                  FRotator(-60.0f, -170.0f, 80.0f), FRotator(89.0f, 400.0f, -30.0f),
                                  FRotator(0.0f, 0.0f, 123.0f)};
    for (const FRotator& R : Rotations)
    {
        SCOPED_TRACE(R.ToString().ToUtf8());
        EXPECT_MATH_NEAR(R.Vector(), R.RotateVector(FVector::ForwardVector), 1e-6f);
        EXPECT_NEAR(R.Vector().Size(), 1.0f, 1e-6f);
        // The direction's own rotation gives back the pitch and yaw (roll is not carried).
        const FRotator Back = R.Vector().Rotation();
        // Yaw 400 comes back as 40. Equals accepts that because it compares angles the short way
        // round.
        EXPECT_TRUE(Back.Equals(FRotator(R.Pitch, R.Yaw, 0.0f), 1e-3f)) << Back.ToString().ToUtf8();
    }
    EXPECT_MATH_NEAR(FRotator(0.0f, 90.0f, 0.0f).Vector(), FVector(0.0f, 1.0f, 0.0f), 1e-6f);
    EXPECT_MATH_NEAR(FRotator(-90.0f, 0.0f, 0.0f).Vector(), FVector(0.0f, 0.0f, -1.0f), 1e-6f);
}

TEST(FRotatorRotate, InverseUndoesTheRotation)
{
    // Negating the three angles does not undo a combined rotation in general, since the turns
    // would also have to run in the opposite order. The first two rotations use all three angles
    // and would expose such a shortcut.
    const FRotator Rotations[] = {FRotator(10.0f, 20.0f, 30.0f), FRotator(-45.0f, 170.0f, -100.0f),
                                  FRotator(0.0f, -90.0f, 0.0f)};
    const FVector Point(12.0f, -7.0f, 3.5f);
    for (const FRotator& R : Rotations)
    {
        SCOPED_TRACE(R.ToString().ToUtf8());
        EXPECT_MATH_NEAR(R.GetInverse().RotateVector(R.RotateVector(Point)), Point, 1e-4f);
        EXPECT_MATH_NEAR(R.UnrotateVector(R.RotateVector(Point)), Point, 1e-4f);
    }
}

struct FCompressCase
{
    float Angle;
    uint8 Byte;
    uint16 Short;
};

TEST(FRotatorCompression, QuantisesWholeTurnsAway)
{
    // A full turn spans 256 byte steps or 65536 short steps, so 90 degrees is 64 or 16384. For
    // 359.9 the byte value is 255.93, which rounds to 256 and wraps to 0, while the finer short
    // value rounds to 65518 and stays below the wrap.
    const FCompressCase Cases[] = {
        {0.0f, 0, 0},       {90.0f, 64, 16384},  {180.0f, 128, 32768}, {-90.0f, 192, 49152},
        {359.9f, 0, 65518}, {450.0f, 64, 16384}, {-0.0f, 0, 0},
    };
    for (const FCompressCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Angle);
        EXPECT_EQ(FRotator::CompressAxisToByte(Case.Angle), Case.Byte);
        EXPECT_EQ(FRotator::CompressAxisToShort(Case.Angle), Case.Short);
    }
    EXPECT_FLOAT_EQ(FRotator::DecompressAxisFromByte(64), 90.0f);
    // Decompression gives angles from 0 upwards, so -90, stored as 49152, returns as 270.
    EXPECT_FLOAT_EQ(FRotator::DecompressAxisFromShort(49152), 270.0f);
    // Converting NaN to an integer is undefined in C++, so it needs a defined result of its own,
    // and that is 0.
    EXPECT_EQ(FRotator::CompressAxisToByte(std::nanf("")), 0);
}
} // namespace

/*
 * Checks quaternions against rotators, which serve as the reference for orientation. Conversion is
 * tested first, from ordinary angles through the poles to degenerate input. Rotation, composition
 * and normalisation follow. Angles are compared where one normal form is expected, and elsewhere a
 * rotated probe point is compared, since different angle triples can describe the same
 * orientation.
 */
#include "MathTestHelpers.h"

#include "Math/Quat.h"
#include "Math/Rotator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Expected is the normal form: angles in (-180, 180], with pitch between -90 and 90.
struct FRoundTripCase
{
    FRotator Input;
    FRotator Expected;
};

TEST(FQuatRotator, RoundTripGivesTheNormalisedForm)
{
    // The range excludes -180, so both half turns come back as +180. At pitch 90 the heading is
    // yaw minus roll, 30 - 40 = -10, and at pitch -90 it is yaw plus roll, 30 + 40 = 70.
    const FRoundTripCase Cases[] = {
        {FRotator(0.0f, 0.0f, 0.0f), FRotator(0.0f, 0.0f, 0.0f)},
        {FRotator(0.0f, 90.0f, 0.0f), FRotator(0.0f, 90.0f, 0.0f)},
        {FRotator(0.0f, 270.0f, 0.0f), FRotator(0.0f, -90.0f, 0.0f)},
        {FRotator(0.0f, -270.0f, 0.0f), FRotator(0.0f, 90.0f, 0.0f)},
        {FRotator(0.0f, 180.0f, 0.0f), FRotator(0.0f, 180.0f, 0.0f)},
        {FRotator(0.0f, -180.0f, 0.0f), FRotator(0.0f, 180.0f, 0.0f)},
        {FRotator(0.0f, 0.0f, 180.0f), FRotator(0.0f, 0.0f, 180.0f)},
        {FRotator(0.0f, 0.0f, -180.0f), FRotator(0.0f, 0.0f, 180.0f)},
        {FRotator(0.0f, 350.0f, 0.0f), FRotator(0.0f, -10.0f, 0.0f)},
        {FRotator(0.0f, 720.0f + 30.0f, 0.0f), FRotator(0.0f, 30.0f, 0.0f)},
        {FRotator(30.0f, 45.0f, 60.0f), FRotator(30.0f, 45.0f, 60.0f)},
        {FRotator(-45.0f, -120.0f, 170.0f), FRotator(-45.0f, -120.0f, 170.0f)},
        {FRotator(0.0f, 200.0f, 190.0f), FRotator(0.0f, -160.0f, -170.0f)},
        // Pitch beyond 90 flips over: the same orientation with yaw and roll turned half a turn.
        {FRotator(120.0f, 0.0f, 0.0f), FRotator(60.0f, 180.0f, 180.0f)},
        // At the poles roll folds into yaw.
        {FRotator(90.0f, 30.0f, 0.0f), FRotator(90.0f, 30.0f, 0.0f)},
        {FRotator(-90.0f, 30.0f, 0.0f), FRotator(-90.0f, 30.0f, 0.0f)},
        {FRotator(90.0f, 30.0f, 40.0f), FRotator(90.0f, -10.0f, 0.0f)},
        {FRotator(-90.0f, 30.0f, 40.0f), FRotator(-90.0f, 70.0f, 0.0f)},
    };
    for (const FRoundTripCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Input.ToString().ToUtf8());
        const FRotator Out = Case.Input.Quaternion().Rotator();
        // Equals ignores whole turns, so the stored pitch is compared directly as well.
        EXPECT_NEAR(Out.Pitch, Case.Expected.Pitch, 1e-3f) << Out.ToString().ToUtf8();
        EXPECT_TRUE(Out.Equals(Case.Expected, 1e-3f)) << Out.ToString().ToUtf8();
        // Equals would also accept -180 for 180. This loop is what rejects the wrong end of the
        // range.
        for (const float Angle : {Out.Pitch, Out.Yaw, Out.Roll})
        {
            EXPECT_GT(Angle, -180.0f);
            EXPECT_LE(Angle, 180.0f);
        }
    }
}

TEST(FQuatRotator, RoundTripKeepsTheOrientation)
{
    const FVector Probe(3.0f, -2.0f, 1.0f);
    // The pitch step of 7.5 is exact in float, so the loop lands on -90 and on 90 and both poles
    // are part of the sweep.
    for (float Pitch = -90.0f; Pitch <= 90.0f; Pitch += 7.5f)
    {
        for (float Yaw = -360.0f; Yaw <= 360.0f; Yaw += 37.0f)
        {
            for (float Roll = -180.0f; Roll <= 180.0f; Roll += 45.0f)
            {
                const FRotator In(Pitch, Yaw, Roll);
                const FRotator Out = FQuat(In).Rotator();
                EXPECT_MATH_NEAR(Out.RotateVector(Probe), In.RotateVector(Probe), 1e-4f) << In.ToString().ToUtf8();
            }
        }
    }
}

TEST(FQuatRotator, NearThePoleIsDeterministicAndClose)
{
    const FVector Probe(1.0f, 2.0f, 3.0f);
    for (const float Pitch : {89.95f, 89.99f, 90.0f, -89.95f, -89.99f, -90.0f})
    {
        for (const float Roll : {0.0f, 25.0f, -140.0f})
        {
            const FRotator In(Pitch, 60.0f, Roll);
            const FQuat Q(In);
            const FRotator Out = Q.Rotator();
            SCOPED_TRACE(In.ToString().ToUtf8());
            EXPECT_EQ(Out, Q.Rotator());
            // Close to a pole the conversion pins pitch to exactly 90 or -90, sets roll to 0 and
            // lets yaw carry the remaining turn. These checks are exact because the values are
            // assigned and not calculated from the angles.
            EXPECT_EQ(FMath::Abs(Out.Pitch), 90.0f);
            EXPECT_EQ(Out.Roll, 0.0f);
            // Pinning the pitch costs at most the snapping distance of 0.08 degrees.
            EXPECT_MATH_NEAR(Out.RotateVector(Probe), In.RotateVector(Probe), 0.01f);
        }
    }
}

TEST(FQuatRotator, DegenerateQuaternionsGiveFiniteRotators)
{
    // An all-zero quaternion has no direction and an infinite one cannot be scaled to unit length,
    // so both give the zero rotator.
    EXPECT_EQ(FQuat(0.0f, 0.0f, 0.0f, 0.0f).Rotator(), FRotator::ZeroRotator);
    const float Inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(FQuat(Inf, 0.0f, 0.0f, 1.0f).Rotator(), FRotator::ZeroRotator);
    // A scaled quaternion is the same rotation.
    const FQuat Scaled = FRotator(10.0f, 20.0f, 30.0f).Quaternion() * 3.0f;
    EXPECT_TRUE(Scaled.Rotator().Equals(FRotator(10.0f, 20.0f, 30.0f), 1e-3f));
}

TEST(FQuatRotate, MatchesTheRotatorAndInverts)
{
    const FRotator Rotations[] = {FRotator(0.0f, 90.0f, 0.0f), FRotator(25.0f, -60.0f, 135.0f),
                                  FRotator(-80.0f, 10.0f, -45.0f)};
    // The third point has three different lengths along the axes, so a swapped axis or sign shows
    // up.
    const FVector Points[] = {FVector::ForwardVector, FVector::RightVector, FVector(4.0f, -5.0f, 6.0f)};
    for (const FRotator& R : Rotations)
    {
        const FQuat Q(R);
        EXPECT_TRUE(Q.IsNormalized());
        for (const FVector& P : Points)
        {
            SCOPED_TRACE(R.ToString().ToUtf8() + " " + P.ToString().ToUtf8());
            EXPECT_MATH_NEAR(Q.RotateVector(P), R.RotateVector(P), 1e-5f);
            EXPECT_MATH_NEAR(Q * P, R.RotateVector(P), 1e-5f);
            // UnrotateVector has to undo RotateVector, and the next check ties it to rotating by
            // Inverse, so the two ways back cannot drift apart.
            EXPECT_MATH_NEAR(Q.UnrotateVector(Q.RotateVector(P)), P, 1e-5f);
            EXPECT_MATH_NEAR(Q.Inverse().RotateVector(P), Q.UnrotateVector(P), 1e-5f);
        }
        EXPECT_MATH_NEAR(Q.GetAxisX(), R.Vector(), 1e-6f);
    }
}

TEST(FQuatCompose, ProductAppliesTheRightOperandFirst)
{
    // Two quarter turns about different axes do not commute, which makes the order visible. It is
    // the reverse of the row-vector matrices, where the left factor of a product acts first.
    const FQuat Yaw90(FRotator(0.0f, 90.0f, 0.0f));
    const FQuat Pitch90(FRotator(90.0f, 0.0f, 0.0f));
    const FVector P = FVector::ForwardVector;

    // Yaw90 * Pitch90: first pitch forward up to Up (unchanged by yaw).
    EXPECT_MATH_NEAR((Yaw90 * Pitch90).RotateVector(P), FVector::UpVector, 1e-6f);
    // Pitch90 * Yaw90: first yaw forward to Right, which pitch leaves alone.
    EXPECT_MATH_NEAR((Pitch90 * Yaw90).RotateVector(P), FVector::RightVector, 1e-6f);
    EXPECT_MATH_NEAR((Yaw90 * Pitch90).RotateVector(P), Yaw90.RotateVector(Pitch90.RotateVector(P)), 1e-6f);

    // The in-place form must keep the same order, with the old value as the left operand.
    FQuat InPlace = Yaw90;
    InPlace *= Pitch90;
    EXPECT_MATH_NEAR(InPlace, Yaw90 * Pitch90, 1e-7f);
    EXPECT_MATH_NEAR(Yaw90 * Yaw90.Inverse(), FQuat::Identity, 1e-6f);
}

TEST(FQuatBasics, AxisAngleNormalisationAndEquality)
{
    // The angle is in radians, while the rotator takes degrees. A quarter turn about Up is (0, 0,
    // sin 45, cos 45) in degrees, because a quaternion stores half the angle.
    const FQuat AboutUp(FVector::UpVector, HALF_PI);
    EXPECT_MATH_NEAR(AboutUp, FQuat(FRotator(0.0f, 90.0f, 0.0f)), 1e-6f);
    EXPECT_NEAR(AboutUp.GetAngle(), HALF_PI, 1e-6f);
    EXPECT_NEAR(AboutUp.Size(), 1.0f, 1e-6f);

    // Q and -Q are one rotation.
    EXPECT_TRUE(AboutUp.Equals(AboutUp * -1.0f));
    EXPECT_FALSE(AboutUp.Equals(FQuat::Identity));

    // The length is 5, since 9 + 16 = 25, so normalising gives 0.6 and 0.8.
    FQuat Long(0.0f, 0.0f, 3.0f, 4.0f);
    EXPECT_FALSE(Long.IsNormalized());
    Long.Normalize();
    EXPECT_MATH_NEAR(Long, FQuat(0.0f, 0.0f, 0.6f, 0.8f), 1e-6f);

    // Zero length cannot be divided out, so Normalize and Inverse both settle on identity.
    FQuat Nothing(0.0f, 0.0f, 0.0f, 0.0f);
    Nothing.Normalize();
    EXPECT_EQ(Nothing, FQuat::Identity);
    EXPECT_EQ(FQuat(0.0f, 0.0f, 0.0f, 0.0f).Inverse(), FQuat::Identity);
    EXPECT_EQ(FQuat(), FQuat::Identity);
    EXPECT_TRUE(FQuat::Identity.IsIdentity());
}
} // namespace

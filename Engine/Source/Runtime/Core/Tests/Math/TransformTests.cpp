/*
 * Pins down how FTransform applies scale, rotation and translation, composes, inverts and converts
 * to a matrix. Tests on plain values come with hand-worked numbers. Tests on a parent and child
 * pair instead check one route against another, such as the composed transform against two steps
 * in turn, or the inverse transform against the inverse mapping call. Comparisons use small
 * tolerances where rotations bring in rounding, and zero tolerance where the result must be exact.
 */
#include "MathTestHelpers.h"

#include "Math/Transform.h"

#include <gtest/gtest.h>

namespace
{
// A child placed relative to a parent, as a component hierarchy has them.
class FTransformHierarchyTest : public testing::Test
{
protected:
    // The single-argument FVector gives 2 on each axis. The scale has to stay uniform: after the
    // child's rotation an uneven parent scale would shear, which one rotation, translation and
    // scale cannot hold, and the composition and matrix comparisons would then fail.
    const FTransform Parent{FRotator(0.0f, 90.0f, 0.0f), FVector(100.0f, 0.0f, 50.0f), FVector(2.0f)};
    const FTransform Child{FRotator(10.0f, -30.0f, 5.0f), FVector(10.0f, 20.0f, 0.0f), FVector(1.0f, 1.0f, 1.0f)};
    // The origin shows translation alone, the unit X point adds rotation and scale, and the last
    // point is far enough out to magnify small rotation errors.
    const FVector Points[4] = {FVector::ZeroVector, FVector(1.0f, 0.0f, 0.0f), FVector(-3.0f, 7.0f, 2.0f),
                               FVector(250.0f, -80.0f, 12.5f)};
};

TEST(FTransformBasics, IdentityAndConstruction)
{
    const FTransform Identity;
    // FQuat takes X, Y, Z, W, so no rotation has its 1 in the last place.
    EXPECT_EQ(Identity.GetRotation(), FQuat(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Identity.GetTranslation(), FVector::ZeroVector);
    EXPECT_EQ(Identity.GetScale3D(), FVector::OneVector);
    EXPECT_TRUE(Identity.Equals(FTransform::Identity, 0.0f));

    const FTransform Moved(FVector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Moved.GetLocation(), FVector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Moved.GetRotation(), FQuat::Identity);

    FTransform T(FRotator(0.0f, 45.0f, 0.0f), FVector(5.0f), FVector(2.0f, 3.0f, 4.0f));
    EXPECT_TRUE(T.Rotator().Equals(FRotator(0.0f, 45.0f, 0.0f), 1e-4f));
    // The three setters replace each part given to the constructor, so the zero-tolerance
    // comparison below fails if any of the old yaw, offset or scale is left behind.
    T.SetLocation(FVector(9.0f));
    T.SetScale3D(FVector(1.0f));
    T.SetRotation(FQuat::Identity);
    EXPECT_TRUE(T.Equals(FTransform(FVector(9.0f)), 0.0f));
    T.SetIdentity();
    EXPECT_TRUE(T.Equals(FTransform::Identity, 0.0f));
}

TEST(FTransformBasics, PointsAreScaledThenRotatedThenMoved)
{
    const FTransform T(FRotator(0.0f, 90.0f, 0.0f), FVector(100.0f, 0.0f, 0.0f), FVector(2.0f, 3.0f, 1.0f));
    // (1, 1, 1) scales to (2, 3, 1), yaws to (-3, 2, 1), moves to (97, 2, 1).
    EXPECT_MATH_NEAR(T.TransformPosition(FVector(1.0f)), FVector(97.0f, 2.0f, 1.0f), 1e-4f);
    // A vector is scaled and rotated but not moved, so the 100 on X stays out of the result.
    EXPECT_MATH_NEAR(T.TransformVector(FVector(1.0f)), FVector(-3.0f, 2.0f, 1.0f), 1e-5f);
    // Without scale, (1, 1, 1) yaws to (-1, 1, 1) and then moves to (99, 1, 1).
    EXPECT_MATH_NEAR(T.TransformPositionNoScale(FVector(1.0f)), FVector(99.0f, 1.0f, 1.0f), 1e-4f);
    // The inverse runs the steps backwards: (97, 2, 1) less the translation is (-3, 2, 1),
    // unrotated it is (2, 3, 1), and divided by the scale it is (1, 1, 1).
    EXPECT_MATH_NEAR(T.InverseTransformPosition(FVector(97.0f, 2.0f, 1.0f)), FVector(1.0f), 1e-5f);
    EXPECT_MATH_NEAR(T.InverseTransformVector(FVector(-3.0f, 2.0f, 1.0f)), FVector(1.0f), 1e-5f);
    EXPECT_MATH_NEAR(T.InverseTransformPositionNoScale(FVector(99.0f, 1.0f, 1.0f)), FVector(1.0f), 1e-5f);
}

TEST_F(FTransformHierarchyTest, CompositionAppliesTheLeftOperandFirst)
{
    // Composition reads left to right: the child maps into the parent's space first, then the
    // parent maps into the world. Swapping the operands gives a different transform.
    const FTransform World = Child * Parent;
    for (const FVector& P : Points)
    {
        SCOPED_TRACE(P.ToString().ToUtf8());
        EXPECT_MATH_NEAR(World.TransformPosition(P), Parent.TransformPosition(Child.TransformPosition(P)), 1e-3f);
        EXPECT_MATH_NEAR(World.TransformVector(P), Parent.TransformVector(Child.TransformVector(P)), 1e-3f);
    }

    FTransform InPlace = Child;
    InPlace *= Parent;
    EXPECT_TRUE(InPlace.Equals(World, 1e-5f));
    EXPECT_TRUE((FTransform::Identity * Parent).Equals(Parent, 1e-6f));
    EXPECT_TRUE((Parent * FTransform::Identity).Equals(Parent, 1e-6f));
}

TEST_F(FTransformHierarchyTest, RelativeTransformRoundTrips)
{
    const FTransform World = Child * Parent;
    // The relative transform is the one that, followed by Parent, gives World again, so for World
    // = Child * Parent it has to come back as Child.
    const FTransform Relative = World.GetRelativeTransform(Parent);
    EXPECT_TRUE(Relative.Equals(Child, 1e-4f)) << Relative.ToString().ToUtf8();
    EXPECT_TRUE((Relative * Parent).Equals(World, 1e-3f));

    // Non-uniform scale on both sides still round-trips.
    const FTransform A(FRotator(20.0f, 10.0f, -40.0f), FVector(-5.0f, 8.0f, 1.0f), FVector(0.5f, 2.0f, 3.0f));
    const FTransform B(FRotator(-15.0f, 120.0f, 0.0f), FVector(30.0f, 0.0f, -2.0f), FVector(4.0f, 1.5f, 0.25f));
    EXPECT_TRUE((A.GetRelativeTransform(B) * B).Equals(A, 1e-3f));
    // The reverse form answers the opposite question: what has to follow A to arrive at B. It
    // therefore stands on the right of A, while the forward form stands on the left of B.
    EXPECT_TRUE((A * A.GetRelativeTransformReverse(B)).Equals(B, 1e-3f));
}

TEST_F(FTransformHierarchyTest, InverseUndoesTheTransform)
{
    for (const FTransform& T : {Parent, Child, Child * Parent})
    {
        SCOPED_TRACE(T.ToString().ToUtf8());
        const FTransform Inverse = T.Inverse();
        EXPECT_TRUE((T * Inverse).Equals(FTransform::Identity, 1e-4f)) << (T * Inverse).ToString().ToUtf8();
        for (const FVector& P : Points)
        {
            EXPECT_MATH_NEAR(Inverse.TransformPosition(T.TransformPosition(P)), P, 1e-3f);
            // These two routes agree because each scale in the list is uniform. Inverse mapping
            // unrotates before it divides by the scale, whereas applying an inverse transform
            // scales first, and with unequal axes that order changes the result.
            EXPECT_MATH_NEAR(Inverse.TransformPosition(P), T.InverseTransformPosition(P), 1e-3f);
        }
    }
}

TEST(FTransformInverse, AttachingByTheInverseGripPutsTheGripOnTheSocket)
{
    // A grip point inside a mesh: the mesh placed at the grip's inverse has the grip at its
    // parent's origin, with no rotation or scale left over.
    const FTransform Grip(FRotator(5.0f, -20.0f, 90.0f), FVector(12.0f, -3.0f, 7.0f), FVector(1.0f, 0.5f, 2.0f));
    const FTransform Rel = Grip.Inverse();
    EXPECT_TRUE((Grip * Rel).Equals(FTransform::Identity, 1e-4f)) << (Grip * Rel).ToString().ToUtf8();
    // The grip's own origin maps to its location, so the inverse has to bring that location back
    // to zero even with the uneven scale used here.
    EXPECT_MATH_NEAR(Rel.TransformPosition(Grip.GetLocation()), FVector::ZeroVector, 1e-4f);
}

// One scale to invert and the outcome. When bIdentity is true the whole inverse is expected to be
// the identity, and InverseScale is not compared.
struct FSmallScaleCase
{
    const char* Name;
    FVector Scale;
    bool bIdentity;
    FVector InverseScale;
};

TEST(FTransformInverse, TinyScales)
{
    // The limit is 1e-8 by magnitude and inclusive. With all three axes at or below it the inverse
    // drops rotation and translation too and becomes the identity. With at least one axis above
    // it, the tiny axes get a reciprocal of 0 and the others invert normally, so (2, 0, 4) gives
    // (0.5, 0, 0.25).
    const FSmallScaleCase Cases[] = {
        {"all zero", FVector(0.0f), true, FVector(1.0f)},
        {"all at the limit", FVector(1e-8f, -1e-8f, 1e-8f), true, FVector(1.0f)},
        {"all just above", FVector(2e-8f), false, FVector(5e7f)},
        {"one axis zero", FVector(2.0f, 0.0f, 4.0f), false, FVector(0.5f, 0.0f, 0.25f)},
        {"one axis tiny", FVector(1e-9f, 2.0f, -4.0f), false, FVector(0.0f, 0.5f, -0.25f)},
        {"two axes tiny", FVector(1e-9f, 0.0f, 5.0f), false, FVector(0.0f, 0.0f, 0.2f)},
    };
    for (const FSmallScaleCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FTransform T(FRotator(0.0f, 90.0f, 0.0f), FVector(10.0f, 20.0f, 30.0f), Case.Scale);
        const FTransform Inverse = T.Inverse();
        EXPECT_FALSE(Inverse.ContainsNaN());
        if (Case.bIdentity)
        {
            EXPECT_TRUE(Inverse.Equals(FTransform::Identity, 0.0f)) << Inverse.ToString().ToUtf8();
        }
        else
        {
            // The tolerance follows the largest expected component: for 5e7 it is 50, while for
            // 0.5 it is 5e-7. A fixed one would be too strict for the first or too loose for the
            // second.
            EXPECT_MATH_NEAR(Inverse.GetScale3D(), Case.InverseScale, Case.InverseScale.GetAbsMax() * 1e-6f);
            EXPECT_MATH_NEAR(Inverse.GetRotation(), FQuat(FRotator(0.0f, -90.0f, 0.0f)), 1e-6f);
        }
    }
    EXPECT_EQ(FTransform::GetSafeScaleReciprocal(FVector(1e-8f, -2.0f, 0.0f)), FVector(0.0f, -0.5f, 0.0f));
}

TEST_F(FTransformHierarchyTest, MatrixFormMapsPointsAlike)
{
    for (const FTransform& T : {Parent, Child, Child * Parent})
    {
        const FMatrix M = T.ToMatrixWithScale();
        const FMatrix NoScale = T.ToMatrixNoScale();
        for (const FVector& P : Points)
        {
            SCOPED_TRACE(P.ToString().ToUtf8());
            const FVector4 Out = M.TransformPosition(P);
            EXPECT_MATH_NEAR(Out.ToVector(), T.TransformPosition(P), 1e-3f);
            // W has to be exactly 1 for a point, since ToVector is compared without a division by
            // W.
            EXPECT_EQ(Out.W, 1.0f);
            EXPECT_MATH_NEAR(NoScale.TransformPosition(P).ToVector(), T.TransformPositionNoScale(P), 1e-3f);
        }
    }
    // Composition order matches matrix order for row vectors.
    EXPECT_MATH_NEAR((Child * Parent).ToMatrixWithScale(), Child.ToMatrixWithScale() * Parent.ToMatrixWithScale(),
                     1e-3f);
}

TEST(FTransformBasics, EqualsComparesEachPart)
{
    const FTransform A(FRotator(0.0f, 30.0f, 0.0f), FVector(1.0f, 2.0f, 3.0f), FVector(1.0f));
    FTransform B = A;
    EXPECT_TRUE(A.Equals(B));
    B.SetTranslation(FVector(1.0f, 2.0f, 3.01f));
    EXPECT_FALSE(A.Equals(B));
    EXPECT_TRUE(A.RotationEquals(B));
    // Resetting B to A undoes the translation change, so the next failure to match can come from
    // the scale alone.
    B = A;
    B.SetScale3D(FVector(1.0f, 1.0f, 1.01f));
    EXPECT_FALSE(A.Equals(B));
    B = A;
    // The negated quaternion is the same rotation.
    B.SetRotation(A.GetRotation() * -1.0f);
    EXPECT_TRUE(A.Equals(B));
}
} // namespace

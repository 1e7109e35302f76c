/*
 * Checks FMatrix storage, products, transforms, determinants and inverses under the row-vector
 * convention, where a point multiplies from the left and translation sits in the fourth row.
 * Sequence supplies small whole numbers, so products can be compared exactly with sums worked out
 * by hand. Results that involve rotations or division go through EXPECT_MATH_NEAR instead. The
 * inverse tests cover both matrices that can be inverted and those that must fall back to
 * identity.
 */
#include "MathTestHelpers.h"

#include "Math/Matrix.h"
#include "Math/Transform.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Fills the matrix row by row with Start, Start + 1 and so on up to Start + 15. Its rows are
// evenly spaced, which makes the matrix singular for any Start; the determinant and inverse tests
// rely on this.
FMatrix Sequence(float Start)
{
    FMatrix M;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            M.M[Row][Col] = Start + static_cast<float>(Row * 4 + Col);
        }
    }
    return M;
}

TEST(FMatrixBasics, DefaultIsZeroAndIdentityIsDiagonal)
{
    const FMatrix Zero;
    const FMatrix Identity = FMatrix::Identity;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            EXPECT_EQ(Zero.M[Row][Col], 0.0f);
            EXPECT_EQ(Identity.M[Row][Col], Row == Col ? 1.0f : 0.0f);
        }
    }
}

TEST(FMatrixBasics, ProductMatchesHandComputation)
{
    // Rows 1..16 times rows 17..32, checked entry by entry against sums worked out by hand.
    const FMatrix A = Sequence(1.0f);
    const FMatrix B = Sequence(17.0f);
    const FMatrix P = A * B;
    // The first entry is 1*17 + 2*21 + 3*25 + 4*29 = 250. The sums are whole numbers far below the
    // float precision limit, so exact comparison holds.
    const float Expected[4][4] = {{250.0f, 260.0f, 270.0f, 280.0f},
                                  {618.0f, 644.0f, 670.0f, 696.0f},
                                  {986.0f, 1028.0f, 1070.0f, 1112.0f},
                                  {1354.0f, 1412.0f, 1470.0f, 1528.0f}};
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            EXPECT_EQ(P.M[Row][Col], Expected[Row][Col]) << Row << "," << Col;
        }
    }
    EXPECT_EQ(A * FMatrix::Identity, A);
    EXPECT_EQ(FMatrix::Identity * A, A);

    // Matrix products do not commute, so this also fixes that *= multiplies by B on the right.
    FMatrix InPlace = A;
    InPlace *= B;
    EXPECT_EQ(InPlace, P);
}

TEST(FMatrixBasics, RowVectorsTakeTheTranslationFromTheFourthRow)
{
    // The first two rows are a quarter turn from X to Y. For (1, 2, 3) the axes give (-2, 1, 3),
    // and adding the origin gives (8, 21, 33).
    const FMatrix M(FVector(0.0f, 1.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 1.0f),
                    FVector(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(M.TransformPosition(FVector(1.0f, 2.0f, 3.0f)), FVector4(8.0f, 21.0f, 33.0f, 1.0f));
    EXPECT_EQ(M.TransformVector(FVector(1.0f, 2.0f, 3.0f)), FVector4(-2.0f, 1.0f, 3.0f, 0.0f));
    // The fourth component weights the translation: with W = 2 the origin counts twice, so (0, 1,
    // 0) + (20, 40, 60) = (20, 41, 60). A position behaves as W = 1 and a direction as W = 0.
    EXPECT_EQ(M.TransformFVector4(FVector4(1.0f, 0.0f, 0.0f, 2.0f)), FVector4(20.0f, 41.0f, 60.0f, 2.0f));
    EXPECT_EQ(M.GetOrigin(), FVector(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(M.GetScaledAxis(1), FVector(-1.0f, 0.0f, 0.0f));
    EXPECT_MATH_NEAR(M.InverseTransformPosition(FVector(8.0f, 21.0f, 33.0f)), FVector(1.0f, 2.0f, 3.0f), 1e-5f);
    EXPECT_MATH_NEAR(M.InverseTransformVector(FVector(-2.0f, 1.0f, 3.0f)), FVector(1.0f, 2.0f, 3.0f), 1e-5f);
}

TEST(FMatrixBasics, TransposeAndDeterminant)
{
    const FMatrix A = Sequence(1.0f);
    const FMatrix T = A.GetTransposed();
    EXPECT_EQ(T.M[0][3], A.M[3][0]);
    EXPECT_EQ(T.M[2][1], A.M[1][2]);
    EXPECT_EQ(T.GetTransposed(), A);

    EXPECT_EQ(FMatrix::Identity.Determinant(), 1.0f);
    // Row 1 minus row 0 equals row 2 minus row 1, so the rows are dependent and the determinant is
    // zero.
    EXPECT_EQ(A.Determinant(), 0.0f);
    const FMatrix Diagonal(FPlane(2.0f, 0.0f, 0.0f, 0.0f), FPlane(0.0f, 3.0f, 0.0f, 0.0f),
                           FPlane(0.0f, 0.0f, 4.0f, 0.0f), FPlane(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(Diagonal.Determinant(), 12.0f);
    // Swapping two rows flips the sign.
    const FMatrix Swapped(FPlane(0.0f, 3.0f, 0.0f, 0.0f), FPlane(2.0f, 0.0f, 0.0f, 0.0f),
                          FPlane(0.0f, 0.0f, 4.0f, 0.0f), FPlane(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(Swapped.Determinant(), -12.0f);
}

struct FInverseCase
{
    const char* Name;
    FMatrix Matrix;
};

TEST(FMatrixInverse, ProductWithTheInverseIsIdentity)
{
    // The projection-like matrix has a fourth column other than (0, 0, 0, 1) and a zero on its
    // diagonal. An inverse that assumed an affine matrix, or eliminated without swapping rows,
    // would fail on it.
    const FInverseCase Cases[] = {
        {"identity", FMatrix::Identity},
        {"rigid", FTransform(FRotator(10.0f, 20.0f, 30.0f), FVector(5.0f, -6.0f, 7.0f)).ToMatrixWithScale()},
        {"scaled", FTransform(FRotator(-40.0f, 100.0f, 5.0f), FVector(1.0f, 2.0f, 3.0f), FVector(2.0f, 0.5f, 4.0f))
                       .ToMatrixWithScale()},
        {"general", FMatrix(FPlane(2.0f, 1.0f, 0.0f, 3.0f), FPlane(0.0f, 1.0f, 4.0f, 1.0f),
                            FPlane(1.0f, 0.0f, 1.0f, 0.0f), FPlane(3.0f, 2.0f, 1.0f, 5.0f))},
        {"projection-like", FMatrix(FPlane(1.0f, 0.0f, 0.0f, 0.0f), FPlane(0.0f, 1.7f, 0.0f, 0.0f),
                                    FPlane(0.1f, -0.2f, 0.0f, 1.0f), FPlane(0.0f, 0.0f, 10.0f, 0.0f))},
    };
    for (const FInverseCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FMatrix Inverse = Case.Matrix.Inverse();
        // Both orders are checked, as the result has to work as a left and as a right inverse.
        EXPECT_MATH_NEAR(Case.Matrix * Inverse, FMatrix::Identity, 1e-5f);
        EXPECT_MATH_NEAR(Inverse * Case.Matrix, FMatrix::Identity, 1e-5f);
        EXPECT_NEAR(Case.Matrix.Determinant() * Inverse.Determinant(), 1.0f, 1e-4f);
    }
}

TEST(FMatrixInverse, SingularOrBrokenMatricesGiveIdentity)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    FMatrix WithNaN = FMatrix::Identity;
    // NaN compares unequal to zero, so a test for a zero determinant alone would not catch this
    // matrix.
    WithNaN.M[1][2] = NaN;
    EXPECT_EQ(FMatrix().Inverse(), FMatrix::Identity);
    EXPECT_EQ(Sequence(1.0f).Inverse(), FMatrix::Identity);
    EXPECT_EQ(WithNaN.Inverse(), FMatrix::Identity);
    EXPECT_TRUE(WithNaN.ContainsNaN());
    EXPECT_FALSE(FMatrix::Identity.ContainsNaN());
}

TEST(FMatrixBasics, EqualsHonoursTolerance)
{
    FMatrix Nudged = FMatrix::Identity;
    // The nudge of 0.00005 lies between the explicit tolerance of 0.00001 and the larger default
    // one, so the same pair is equal under one and different under the other.
    Nudged.M[3][1] = 5e-5f;
    EXPECT_TRUE(Nudged.Equals(FMatrix::Identity));
    EXPECT_FALSE(Nudged.Equals(FMatrix::Identity, 1e-5f));
    EXPECT_FALSE(Nudged == FMatrix::Identity);
    EXPECT_TRUE(Nudged != FMatrix::Identity);
    EXPECT_EQ(FMatrix::Identity + FMatrix::Identity, FMatrix::Identity * 2.0f);
}
} // namespace

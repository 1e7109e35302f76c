/*
 * Arithmetic on 4x4 float matrices that act on row vectors: a vector multiplies from the left and
 * translation sits in row 3, so A * B applies A first and B second. Determinant and Inverse share
 * a set of 2x2 minors computed in double, and the inverse transforms go through Inverse on each
 * call. A matrix that can't be inverted yields Identity instead of an error, so callers who need
 * to know must test for it themselves.
 */
#include "Math/Matrix.h"

#include <cmath>

FMatrix FMatrix::operator*(const FMatrix& Other) const
{
    // Writing to a separate matrix keeps both inputs intact while they are read, so M *= M works.
    FMatrix Result;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            Result.M[Row][Col] = M[Row][0] * Other.M[0][Col] + M[Row][1] * Other.M[1][Col] +
                                 M[Row][2] * Other.M[2][Col] + M[Row][3] * Other.M[3][Col];
        }
    }
    return Result;
}

FMatrix& FMatrix::operator*=(const FMatrix& Other)
{
    *this = *this * Other;
    return *this;
}

FMatrix FMatrix::operator+(const FMatrix& Other) const
{
    FMatrix Result;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            Result.M[Row][Col] = M[Row][Col] + Other.M[Row][Col];
        }
    }
    return Result;
}

FMatrix FMatrix::operator*(float Scale) const
{
    FMatrix Result;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            Result.M[Row][Col] = M[Row][Col] * Scale;
        }
    }
    return Result;
}

// Exact comparison: 0 equals -0, and a matrix holding a NaN isn't equal even to itself.
bool FMatrix::operator==(const FMatrix& Other) const
{
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            if (M[Row][Col] != Other.M[Row][Col])
            {
                return false;
            }
        }
    }
    return true;
}

bool FMatrix::Equals(const FMatrix& Other, float Tolerance) const
{
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            // Written as a negated <= so that a NaN difference counts as unequal; a plain > would
            // let it pass. A difference of exactly Tolerance is accepted.
            if (!(FMath::Abs(M[Row][Col] - Other.M[Row][Col]) <= Tolerance))
            {
                return false;
            }
        }
    }
    return true;
}

FVector4 FMatrix::TransformFVector4(const FVector4& V) const
{
    // Each result component is V dotted with one column. With an identity upper part and row 3 of
    // (10, 0, 0, 1), the point (1, 2, 3, 1) becomes (11, 2, 3, 1), while W = 0 would leave out the
    // translation.
    return FVector4(V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0] + V.W * M[3][0],
                    V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1] + V.W * M[3][1],
                    V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2] + V.W * M[3][2],
                    V.X * M[0][3] + V.Y * M[1][3] + V.Z * M[2][3] + V.W * M[3][3]);
}

FVector FMatrix::InverseTransformPosition(const FVector& V) const
{
    // Inverts the whole matrix on every call, so code with many points does better to keep
    // Inverse() and reuse it.
    return Inverse().TransformPosition(V).ToVector();
}

FVector FMatrix::InverseTransformVector(const FVector& V) const
{
    return Inverse().TransformVector(V).ToVector();
}

FMatrix FMatrix::GetTransposed() const
{
    FMatrix Result;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            Result.M[Row][Col] = M[Col][Row];
        }
    }
    return Result;
}

namespace
{
// The 2x2 minors of the lower and upper row pairs, shared by the determinant and the inverse.
struct FMinors
{
    // S comes from rows 0 and 1, C from rows 2 and 3. In both, index 0 to 5 stands for the column
    // pairs 01, 02, 03, 12, 13 and 23; the formulas below depend on that order.
    double S[6];
    double C[6];

    explicit FMinors(const float (&A)[4][4])
    {
        // Widening before the multiplication makes each product of two floats exact in double,
        // which matters when the two products nearly cancel.
        S[0] = double(A[0][0]) * A[1][1] - double(A[1][0]) * A[0][1];
        S[1] = double(A[0][0]) * A[1][2] - double(A[1][0]) * A[0][2];
        S[2] = double(A[0][0]) * A[1][3] - double(A[1][0]) * A[0][3];
        S[3] = double(A[0][1]) * A[1][2] - double(A[1][1]) * A[0][2];
        S[4] = double(A[0][1]) * A[1][3] - double(A[1][1]) * A[0][3];
        S[5] = double(A[0][2]) * A[1][3] - double(A[1][2]) * A[0][3];

        C[5] = double(A[2][2]) * A[3][3] - double(A[3][2]) * A[2][3];
        C[4] = double(A[2][1]) * A[3][3] - double(A[3][1]) * A[2][3];
        C[3] = double(A[2][1]) * A[3][2] - double(A[3][1]) * A[2][2];
        C[2] = double(A[2][0]) * A[3][3] - double(A[3][0]) * A[2][3];
        C[1] = double(A[2][0]) * A[3][2] - double(A[3][0]) * A[2][2];
        C[0] = double(A[2][0]) * A[3][1] - double(A[3][0]) * A[2][1];
    }

    double Determinant() const
    {
        // Each S is paired with the C of the two other columns, so the indices add up to 5. For a
        // diagonal of 2, 3, 4, 1 only S[0] * C[5] = 6 * 4 = 24 remains.
        return S[0] * C[5] - S[1] * C[4] + S[2] * C[3] + S[3] * C[2] - S[4] * C[1] + S[5] * C[0];
    }
};
} // namespace

float FMatrix::Determinant() const
{
    // Narrowing can turn a tiny determinant into 0 although Inverse, which tests the double, still
    // inverts the matrix.
    return static_cast<float>(FMinors(M).Determinant());
}

FMatrix FMatrix::Inverse() const
{
    const FMinors Minors(M);
    const double Det = Minors.Determinant();
    // Tests for exact zero, not for a small value: a scale of 1e-6 on three axes has a determinant
    // near 1e-18 and is still inverted.
    if (Det == 0.0 || !std::isfinite(Det))
    {
        return Identity;
    }

    const double* S = Minors.S;
    const double* C = Minors.C;
    const double InvDet = 1.0 / Det;
    const auto A = [this](int32 Row, int32 Col) { return static_cast<double>(M[Row][Col]); };

    // The transposed cofactors, before division by the determinant. For the diagonal 2, 3, 4, 1
    // the first entry is 3 * 4 = 12, and 12 / 24 gives the expected 0.5. The signs alternate like
    // a chessboard.
    const double R[4][4] = {
        {(A(1, 1) * C[5] - A(1, 2) * C[4] + A(1, 3) * C[3]), (-A(0, 1) * C[5] + A(0, 2) * C[4] - A(0, 3) * C[3]),
         (A(3, 1) * S[5] - A(3, 2) * S[4] + A(3, 3) * S[3]), (-A(2, 1) * S[5] + A(2, 2) * S[4] - A(2, 3) * S[3])},
        {(-A(1, 0) * C[5] + A(1, 2) * C[2] - A(1, 3) * C[1]), (A(0, 0) * C[5] - A(0, 2) * C[2] + A(0, 3) * C[1]),
         (-A(3, 0) * S[5] + A(3, 2) * S[2] - A(3, 3) * S[1]), (A(2, 0) * S[5] - A(2, 2) * S[2] + A(2, 3) * S[1])},
        {(A(1, 0) * C[4] - A(1, 1) * C[2] + A(1, 3) * C[0]), (-A(0, 0) * C[4] + A(0, 1) * C[2] - A(0, 3) * C[0]),
         (A(3, 0) * S[4] - A(3, 1) * S[2] + A(3, 3) * S[0]), (-A(2, 0) * S[4] + A(2, 1) * S[2] - A(2, 3) * S[0])},
        {(-A(1, 0) * C[3] + A(1, 1) * C[1] - A(1, 2) * C[0]), (A(0, 0) * C[3] - A(0, 1) * C[1] + A(0, 2) * C[0]),
         (-A(3, 0) * S[3] + A(3, 1) * S[1] - A(3, 2) * S[0]), (A(2, 0) * S[3] - A(2, 1) * S[1] + A(2, 2) * S[0])}};

    FMatrix Result;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            Result.M[Row][Col] = static_cast<float>(R[Row][Col] * InvDet);
        }
    }
    // A finite double can overflow when narrowed to float: a diagonal entry of 1e-40 would need
    // 1e40 in the inverse.
    if (Result.ContainsNaN())
    {
        return Identity;
    }
    return Result;
}

FVector FMatrix::GetScaledAxis(int32 Axis) const
{
    // Out-of-range axes are clamped, so -1 reads row 0 and 7 reads row 2; the translation row
    // can't be reached.
    const int32 Row = FMath::Clamp(Axis, 0, 2);
    return FVector(M[Row][0], M[Row][1], M[Row][2]);
}

bool FMatrix::ContainsNaN() const
{
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            // Infinities count as well as NaNs, which Inverse relies on to catch overflow.
            if (!FMath::IsFinite(M[Row][Col]))
            {
                return true;
            }
        }
    }
    return false;
}

// Readable failure output and tolerance comparisons for the maths tests.
#pragma once

#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds PrintTo through argument-dependent lookup, so these overloads must stay in the
// namespace of the types they print. Without them a failure would fall back to a generic dump of
// the value.
inline void PrintTo(const FVector& V, std::ostream* Os)
{
    *Os << V.ToString().ToUtf8();
}
inline void PrintTo(const FVector2D& V, std::ostream* Os)
{
    *Os << V.ToString().ToUtf8();
}
inline void PrintTo(const FRotator& R, std::ostream* Os)
{
    *Os << R.ToString().ToUtf8();
}
inline void PrintTo(const FQuat& Q, std::ostream* Os)
{
    *Os << Q.ToString().ToUtf8();
}
inline void PrintTo(const FTransform& T, std::ostream* Os)
{
    *Os << T.ToString().ToUtf8();
}
inline void PrintTo(const FMatrix& M, std::ostream* Os)
{
    *Os << M.ToString().ToUtf8();
}

// Has the signature EXPECT_PRED_FORMAT3 calls: three expression texts, then three values. The text
// of the tolerance is not used.
template <typename T, typename U>
::testing::AssertionResult AreNear(const char* ExprA, const char* ExprB, const char*, const T& A, const U& B,
                                   float Tolerance)
{
    if (A.Equals(B, Tolerance))
    {
        return ::testing::AssertionSuccess();
    }
    // B may be a type that converts to T, such as FReversedZPerspectiveMatrix compared with an
    // FMatrix. The cast makes the printer choose the PrintTo overload for T.
    return ::testing::AssertionFailure() << ExprA << " = " << ::testing::PrintToString(A) << "\n"
                                         << ExprB << " = " << ::testing::PrintToString(static_cast<const T&>(B)) << "\n"
                                         << "differ by more than " << Tolerance;
}

// Works for every maths type with Equals(Other, Tolerance).
#define EXPECT_MATH_NEAR(A, B, Tolerance) EXPECT_PRED_FORMAT3(AreNear, A, B, Tolerance)

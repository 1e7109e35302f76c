/*
 * Checks the text forms of the maths types in both directions. The first test compares ToString
 * output with literal strings, so a change of precision, separator or label shows up as a failure.
 * The parsing tests feed InitFromString accepted and rejected text, and also check that a rejected
 * string leaves the target as it was.
 */
#include "Containers/UnrealString.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"

#include <gtest/gtest.h>

namespace
{
struct FTextCase
{
    const char* Name;
    FString Actual;
    const TCHAR* Expected;
};

TEST(MathText, ToStringForms)
{
    // Precision differs by type: vectors print three decimals, rotators, transforms and matrices
    // six, quaternions nine. Values are rounded, so 1.23456 becomes 1.235, and -0.0004 keeps its
    // sign as -0.000.
    const FTextCase Cases[] = {
        {"vector", FVector(100.0f, -250.5f, 90.0f).ToString(), TEXT("X=100.000 Y=-250.500 Z=90.000")},
        {"small vector", FVector(0.0f, -0.0004f, 1.23456f).ToString(), TEXT("X=0.000 Y=-0.000 Z=1.235")},
        {"vector 2D", FVector2D(1920.0f, 0.5f).ToString(), TEXT("X=1920.000 Y=0.500")},
        {"vector 4", FVector4(1.0f, 2.0f, 3.0f, 4.0f).ToString(), TEXT("X=1.000 Y=2.000 Z=3.000 W=4.000")},
        {"rotator", FRotator(10.0f, -90.5f, 0.0f).ToString(), TEXT("P=10.000000 Y=-90.500000 R=0.000000")},
        {"quaternion", FQuat::Identity.ToString(), TEXT("X=0.000000000 Y=0.000000000 Z=0.000000000 W=1.000000000")},
        {"int point", FIntPoint(1920, -1).ToString(), TEXT("X=1920 Y=-1")},
        {"transform", FTransform(FVector(1.0f, 2.0f, 3.0f)).ToString(),
         TEXT("1.000000,2.000000,3.000000|0.000000,0.000000,0.000000|1.000000,1.000000,1.000000")},
        {"matrix", FMatrix::Identity.ToString(),
         TEXT("[1.000000 0.000000 0.000000 0.000000] [0.000000 1.000000 0.000000 0.000000] "
              "[0.000000 0.000000 1.000000 0.000000] [0.000000 0.000000 0.000000 1.000000]")},
        {"linear colour", FLinearColor::Green.ToString(), TEXT("(R=0.000000,G=1.000000,B=0.000000,A=1.000000)")},
        {"colour", FColor::Green.ToString(), TEXT("(R=0,G=255,B=0,A=255)")},
    };
    for (const FTextCase& Case : Cases)
    {
        EXPECT_EQ(Case.Actual, Case.Expected) << Case.Name;
    }
}

// For a rejected text, Expected is the value the vector held before the call.
struct FParseCase
{
    const TCHAR* Text;
    bool bParses;
    FVector Expected;
};

TEST(MathText, VectorParsesItsOwnForm)
{
    const FVector Unchanged(7.0f, 8.0f, 9.0f);
    // Accepted text needs the upper-case labels in X, Y, Z order with white space between them and
    // nothing but white space after the last number. Numbers that are not finite are refused, and
    // so is 1e39, which is above the largest float of about 3.4e38.
    const FParseCase Cases[] = {
        {TEXT("X=100.000 Y=-250.500 Z=90.000"), true, FVector(100.0f, -250.5f, 90.0f)},
        {TEXT("  X=1 Y=+2\tZ=-3e2  "), true, FVector(1.0f, 2.0f, -300.0f)},
        {TEXT("X=.5 Y=0 Z=-0"), true, FVector(0.5f, 0.0f, 0.0f)},
        {TEXT(""), false, Unchanged},
        {TEXT("X=1 Y=2"), false, Unchanged},
        {TEXT("X=1 Y=2 Z="), false, Unchanged},
        {TEXT("X=1 Z=2 Y=3"), false, Unchanged},
        {TEXT("X=1Y=2 Z=3"), false, Unchanged},
        {TEXT("X=1 Y=2 Z=3 W=4"), false, Unchanged},
        {TEXT("X=1 Y=2 Z=3junk"), false, Unchanged},
        {TEXT("X=abc Y=2 Z=3"), false, Unchanged},
        {TEXT("X=nan Y=2 Z=3"), false, Unchanged},
        {TEXT("X=inf Y=2 Z=3"), false, Unchanged},
        {TEXT("X=1e39 Y=2 Z=3"), false, Unchanged},
        {TEXT("x=1 y=2 z=3"), false, Unchanged},
        {TEXT("X=1,5 Y=2 Z=3"), false, Unchanged},
        {TEXT("X=\u00e91 Y=2 Z=3"), false, Unchanged},
        {TEXT("X=111111111111111111111111111111111111111111111111111111111111111111111 Y=2 Z=3"), false, Unchanged},
    };
    for (const FParseCase& Case : Cases)
    {
        SCOPED_TRACE(FString(Case.Text).ToUtf8());
        // Starting from a non-zero value exposes partial writes. "X=1 Y=2" has two readable
        // components, yet V must still be (7, 8, 9) afterwards.
        FVector V = Unchanged;
        EXPECT_EQ(V.InitFromString(Case.Text), Case.bParses);
        EXPECT_EQ(V, Case.Expected);
    }
}

TEST(MathText, OtherTypesParseTheirOwnForms)
{
    // These components are exact in binary and need at most three decimals, so printing loses
    // nothing and exact equality can be asked for. A value like 1.23456 would not survive the
    // trip.
    const FVector Original(12.5f, -0.125f, 4096.0f);
    FVector V;
    ASSERT_TRUE(V.InitFromString(Original.ToString()));
    EXPECT_EQ(V, Original);

    FRotator R;
    ASSERT_TRUE(R.InitFromString(FRotator(10.0f, -90.5f, 33.25f).ToString()));
    EXPECT_EQ(R, FRotator(10.0f, -90.5f, 33.25f));
    // A rotator expects the labels P, Y and R, so the vector form is refused and the earlier value
    // stays.
    EXPECT_FALSE(R.InitFromString(TEXT("X=1 Y=2 Z=3")));
    EXPECT_EQ(R, FRotator(10.0f, -90.5f, 33.25f));

    FVector2D V2;
    ASSERT_TRUE(V2.InitFromString(TEXT("X=1920.000 Y=1080.000")));
    EXPECT_EQ(V2, FVector2D(1920.0f, 1080.0f));
    EXPECT_FALSE(V2.InitFromString(TEXT("X=1920.000")));
    EXPECT_EQ(V2, FVector2D(1920.0f, 1080.0f));
}
} // namespace

/*
 * Checks the number parsing, comparison, search and boolean helpers of FCString on wide text. The
 * parsing tests run tables that cover leading spaces, trailing junk, empty text and values too
 * large for the result type, and also check where parsing stopped. The remaining tests cover
 * letter case, null pointers and the position of a match.
 */
#include "Containers/UnrealString.h"
#include "Misc/CString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// One text is read at both widths, so a value that fits int64 can still be limited in the int32
// column.
struct FIntCase
{
    const TCHAR* Text;
    int64 Expected64;
    int32 Expected32;
};

TEST(CString, AtoiTable)
{
    // Parsing skips leading spaces, takes one sign and stops at the first character that is not a
    // digit, so "- 5" gives 0. Each width saturates at its own limits. The int32 minimum is
    // written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    const FIntCase Cases[] = {
        {TEXT("42"), 42, 42},
        {TEXT("  -17xyz"), -17, -17},
        {TEXT("+8"), 8, 8},
        {TEXT(""), 0, 0},
        {TEXT("abc"), 0, 0},
        {TEXT("- 5"), 0, 0},
        {TEXT("2147483648"), 2147483648LL, 2147483647},
        {TEXT("-2147483649"), -2147483649LL, -2147483647 - 1},
        {TEXT("99999999999999999999999"), std::numeric_limits<int64>::max(), 2147483647},
        {TEXT("-9223372036854775808"), std::numeric_limits<int64>::min(), -2147483647 - 1},
        {TEXT("-99999999999999999999999"), std::numeric_limits<int64>::min(), -2147483647 - 1},
        {TEXT("12.9"), 12, 12},
    };
    for (const FIntCase& Case : Cases)
    {
        EXPECT_EQ(FCString::Atoi64(Case.Text), Case.Expected64) << FString(Case.Text).ToUtf8();
        EXPECT_EQ(FCString::Atoi(Case.Text), Case.Expected32) << FString(Case.Text).ToUtf8();
    }
    EXPECT_EQ(FCString::Atoi(nullptr), 0);
}

TEST(CString, StrtoiReportsWhereItStopped)
{
    const TCHAR* Text = TEXT("0x1F rest");
    const TCHAR* End = nullptr;
    EXPECT_EQ(FCString::Strtoi(Text, &End, 16), 31);
    // The 0x prefix is accepted in base 16 and counts as consumed, so End lies four characters in,
    // at the space.
    EXPECT_EQ(End, Text + 4);
    EXPECT_EQ(FCString::Strtoi(TEXT("777"), nullptr, 8), 511);
    EXPECT_EQ(FCString::Strtoi(TEXT("zz"), &End, 10), 0);
    EXPECT_EQ(*End, TEXT('z')) << "nothing parsed leaves End at the start";
}

// Consumed counts from the start of Text and includes skipped spaces: "  -2.25e2m" uses 9
// characters and stops at the m.
struct FFloatCase
{
    const TCHAR* Text;
    double Expected;
    int32 Consumed;
};

TEST(CString, AtodTable)
{
    // The decimal separator is a point, so "100,5" stops after 100. 1e400 is too large for a
    // double and becomes HUGE_VAL.
    const FFloatCase Cases[] = {
        {TEXT("1.5"), 1.5, 3},        {TEXT("  -2.25e2m"), -225.0, 9},
        {TEXT("+.5"), 0.5, 3},        {TEXT("7"), 7.0, 1},
        {TEXT(""), 0.0, 0},           {TEXT("x1"), 0.0, 0},
        {TEXT("1e400"), HUGE_VAL, 5}, {TEXT("100,5"), 100.0, 3},
        {TEXT("3.0f"), 3.0, 3},
    };
    for (const FFloatCase& Case : Cases)
    {
        const TCHAR* End = nullptr;
        EXPECT_EQ(FCString::Strtod(Case.Text, &End), Case.Expected) << FString(Case.Text).ToUtf8();
        EXPECT_EQ(End - Case.Text, Case.Consumed) << FString(Case.Text).ToUtf8();
    }
    EXPECT_TRUE(std::isnan(FCString::Atod(TEXT("nan"))));
    EXPECT_TRUE(std::isinf(FCString::Atod(TEXT("-inf"))));
    EXPECT_FLOAT_EQ(FCString::Atof(TEXT("0.1")), 0.1f);
}

TEST(CString, Comparisons)
{
    EXPECT_EQ(FCString::Strcmp(TEXT("abc"), TEXT("abc")), 0);
    EXPECT_LT(FCString::Strcmp(TEXT("abc"), TEXT("abd")), 0);
    EXPECT_GT(FCString::Strcmp(TEXT("abc"), TEXT("ab")), 0);
    EXPECT_EQ(FCString::Stricmp(TEXT("ArEnA"), TEXT("arena")), 0);
    EXPECT_NE(FCString::Stricmp(TEXT("ArEnA"), TEXT("arenas")), 0);
    // The first 17 characters end with the equals sign, so the differing x and y are not compared.
    EXPECT_EQ(FCString::Strnicmp(TEXT("DemoFriendlyName=x"), TEXT("demofriendlyname=y"), 17), 0);
    // A null pointer compares equal to an empty string.
    EXPECT_EQ(FCString::Strcmp(nullptr, TEXT("")), 0);
    EXPECT_EQ(FCString::Strlen(TEXT("four")), 4);
    EXPECT_EQ(FCString::Strlen(nullptr), 0);
    const TCHAR* Hay = TEXT("Map?Listen?Game=X");
    // The match is a pointer into Hay, 11 characters in. The case-sensitive search below finds
    // nothing and returns null.
    EXPECT_EQ(FCString::Stristr(Hay, TEXT("game=")), Hay + 11);
    EXPECT_EQ(FCString::Strstr(Hay, TEXT("game=")), nullptr);
    EXPECT_EQ(FCString::Strchr(Hay, TEXT('?')), Hay + 3);
}

TEST(CString, ToBool)
{
    // Words match in any letter case, and a number counts as true when it is not zero, so -3 does
    // too. An unknown word such as "maybe" is false.
    for (const TCHAR* Text : {TEXT("True"), TEXT("yes"), TEXT("ON"), TEXT("1"), TEXT("-3")})
    {
        EXPECT_TRUE(FCString::ToBool(Text)) << FString(Text).ToUtf8();
    }
    for (const TCHAR* Text : {TEXT("False"), TEXT("no"), TEXT("0"), TEXT(""), TEXT("maybe")})
    {
        EXPECT_FALSE(FCString::ToBool(Text)) << FString(Text).ToUtf8();
    }
}
} // namespace

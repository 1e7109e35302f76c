/*
 * Checks FString::Printf and Appendf, first against the C library and then against fixed texts
 * where the two differ. ExpectSameAsC runs one format and its arguments through both formatters
 * and compares the results as UTF-8, so the tables of formats and values need no expected strings.
 * The later tests cover what C leaves undefined or does otherwise: wide text, enums, mismatched
 * arguments, huge widths and null input.
 */
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

// The C library is the reference for every conversion both support, so the formats are built at run time.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

namespace
{
FString Widen(const char* Text)
{
    return FString(Text);
}

// Formats twice: the first call has no buffer and returns the length without the NUL, the second
// writes into a buffer with one extra byte for it, and resize then drops that byte. The format
// must be valid for its arguments, as the returned length is used directly.
template <typename... ArgTypes>
std::string CPrintf(const char* Format, ArgTypes... Args)
{
    const int Length = std::snprintf(nullptr, 0, Format, Args...);
    std::string Buffer(static_cast<size_t>(Length) + 1, '\0');
    std::snprintf(Buffer.data(), Buffer.size(), Format, Args...);
    Buffer.resize(static_cast<size_t>(Length));
    return Buffer;
}

// Takes the arguments by value and hands the same ones to both formatters. Formats must mean the
// same in both, which rules out %s with wide text.
template <typename... ArgTypes>
void ExpectSameAsC(const char* Format, ArgTypes... Args)
{
    const FString WideFormat = Widen(Format);
    EXPECT_EQ(FString::Printf(*WideFormat, Args...).ToUtf8(), CPrintf(Format, Args...)) << "format: " << Format;
}

TEST(Printf, IntegersMatchTheCLibrary)
{
    // The trailing bar in some formats makes padding on the right visible. "%.0d" matters for the
    // value 0, which C prints as no digits at all.
    const char* const Formats[] = {"%d",     "%i", "%5d", "%-5d|", "%05d", "%+d", "% d",  "%.3d", "%.0d", "%8.3d",
                                   "%-+6d|", "%x", "%X",  "%#x",   "%#o",  "%o",  "%08X", "%u",   "%3u"};
    // The minimum has no positive counterpart in int, so a formatter that simply negates negative
    // values would overflow on it.
    const int Values[] = {
        0, 1, -1, 42, -42, 255, 123456, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (const char* Format : Formats)
    {
        for (const int Value : Values)
        {
            ExpectSameAsC(Format, Value);
        }
    }
}

TEST(Printf, WideIntegersMatchTheCLibrary)
{
    // Values past 32 bits, such as 1LL << 40, reveal an argument cut to int on its way to the
    // digits.
    const long long Values[] = {0LL,
                                -1LL,
                                1LL << 40,
                                -(1LL << 40),
                                std::numeric_limits<long long>::max(),
                                std::numeric_limits<long long>::min(),
                                -62135596800LL};
    for (const long long Value : Values)
    {
        ExpectSameAsC("%lld", Value);
        ExpectSameAsC("%20lld|", Value);
        ExpectSameAsC("%-20lld|", Value);
        ExpectSameAsC("%llx", Value);
    }
    const unsigned long long Unsigned[] = {0ULL, 1ULL, std::numeric_limits<unsigned long long>::max()};
    for (const unsigned long long Value : Unsigned)
    {
        ExpectSameAsC("%llu", Value);
        ExpectSameAsC("%llX", Value);
    }
}

TEST(Printf, FloatsMatchTheCLibrary)
{
    const char* const Formats[] = {"%f",       "%.f",     "%.0f", "%.1f",  "%.3f", "%3.3f", "%10.2f|",
                                   "%-10.2f|", "%010.2f", "%+f",  "% f",   "%e",   "%.2e",  "%E",
                                   "%g",       "%.3g",    "%G",   "%#.0f", "%.10f"};
    // 0.5, 1.5 and 2.5 are exact ties: with the usual round-half-to-even, "%.0f" gives 0, 2 and 2.
    // -0.4 rounds to "-0" and -0.0 keeps its sign. The largest double needs 309 digits before the
    // point under "%f", which tests any fixed-size buffer.
    const double Values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.5,
                             1.5,
                             2.5,
                             -0.4,
                             -0.5,
                             100.0,
                             -250.5,
                             350.25,
                             37.6,
                             75250.0,
                             1e-7,
                             123456789.125,
                             1e300,
                             -1e-300,
                             0.1,
                             99.5,
                             12.5,
                             3.14159265358979,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min()};
    for (const char* Format : Formats)
    {
        for (const double Value : Values)
        {
            ExpectSameAsC(Format, Value);
        }
    }
}

TEST(Printf, NonFiniteFloatsMatchTheCLibrary)
{
    const double Values[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double Value : Values)
    {
        ExpectSameAsC("%f", Value);
        ExpectSameAsC("%.f", Value);
        ExpectSameAsC("%8f|", Value);
        // The upper-case conversion also changes the words, to INF and NAN.
        ExpectSameAsC("%F", Value);
    }
}

TEST(Printf, FloatArgumentsAreWidenedToDouble)
{
    // 37.6f is not exactly 37.6; widened to double it prints as 37.599998, so the reference has to
    // start from the float as well.
    EXPECT_EQ(FString::Printf(TEXT("%f"), 37.6f), FString(CPrintf("%f", static_cast<double>(37.6f)).c_str()));
    EXPECT_EQ(FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), 100.0f, -250.5f, 90.0f),
              FString(TEXT("X=100.000 Y=-250.500 Z=90.000")));
}

struct FTextCase
{
    const TCHAR* Format;
    const TCHAR* Argument;
    const TCHAR* Expected;
};

TEST(Printf, TextConversions)
{
    // The width rows show padding on either side, and "%.2s" cuts the text to two characters.
    // Separators and line breaks in an argument are copied as they are.
    const FTextCase Cases[] = {
        {TEXT("%s"), TEXT("Red1"), TEXT("Red1")},
        {TEXT("[%8s]"), TEXT("Red1"), TEXT("[    Red1]")},
        {TEXT("[%-8s]"), TEXT("Red1"), TEXT("[Red1    ]")},
        {TEXT("[%.2s]"), TEXT("Red1"), TEXT("[Re]")},
        {TEXT("[%s]"), TEXT(""), TEXT("[]")},
        {TEXT("kill;%s;"), TEXT("a;b\r\n"), TEXT("kill;a;b\r\n;")},
        {TEXT("%s"), TEXT("€ and \U0001F600"), TEXT("€ and \U0001F600")},
        {TEXT("100%% %s"), TEXT("sure"), TEXT("100% sure")},
    };
    for (const FTextCase& Case : Cases)
    {
        EXPECT_EQ(FString::Printf(Case.Format, Case.Argument), FString(Case.Expected)) << FString(Case.Format).ToUtf8();
    }
}

TEST(Printf, TextFromOtherSources)
{
    const FString Name(TEXT("Arena"));
    EXPECT_EQ(FString::Printf(TEXT("%s_%d"), *Name, 3), FString(TEXT("Arena_3")));
    // A narrow argument to %s is read as UTF-8, so three bytes become one euro sign.
    EXPECT_EQ(FString::Printf(TEXT("%s"), "utf8 \xE2\x82\xAC"), FString(TEXT("utf8 €")));
    // The cast picks the text overload; a null pointer prints a marker instead of being read.
    EXPECT_EQ(FString::Printf(TEXT("%s"), static_cast<const TCHAR*>(nullptr)), FString(TEXT("(null)")));
    EXPECT_EQ(FString::Printf(TEXT("%c%c"), TEXT('o'), 'k'), FString(TEXT("ok")));
    // The code point does not fit one 16-bit unit, so a single %c has to write a surrogate pair.
    EXPECT_EQ(FString::Printf(TEXT("%c"), 0x1F600), FString(TEXT("\U0001F600")));
    EXPECT_EQ(FString::Printf(TEXT("%d %d"), true, false), FString(TEXT("1 0")));
}

TEST(Printf, StarTakesWidthAndPrecisionFromArguments)
{
    EXPECT_EQ(FString::Printf(TEXT("[%*d]"), 5, 42), FString(TEXT("[   42]")));
    // A negative width taken from an argument means left alignment in the absolute width, as in C.
    EXPECT_EQ(FString::Printf(TEXT("[%*d]"), -5, 42), FString(TEXT("[42   ]")));
    EXPECT_EQ(FString::Printf(TEXT("[%.*f]"), 2, 3.14159), FString(TEXT("[3.14]")));
}

enum class ETestColour : uint8
{
    Green = 2
};

TEST(Printf, EnumsPrintAsTheirValue)
{
    // A scoped enum does not convert to int by itself, so the formatter has to take its underlying
    // value.
    EXPECT_EQ(FString::Printf(TEXT("%d"), ETestColour::Green), FString(TEXT("2")));
}

// The conversion picks signed or unsigned reading, while the argument's promoted type picks the
// width. So -1 under %u gives the 32-bit 4294967295, and 4294967295u under %d gives -1.
TEST(Printf, SignednessFollowsTheConversionAtTheArgumentsWidth)
{
    EXPECT_EQ(FString::Printf(TEXT("%u"), -1), FString(TEXT("4294967295")));
    // Narrow integers are promoted to int first, keeping their value, as a C variadic call does.
    EXPECT_EQ(FString::Printf(TEXT("%x"), static_cast<int8>(-1)), FString(TEXT("ffffffff")));
    EXPECT_EQ(FString::Printf(TEXT("%d %u"), static_cast<uint8>(255), static_cast<uint8>(255)),
              FString(TEXT("255 255")));
    EXPECT_EQ(FString::Printf(TEXT("%d"), static_cast<uint16>(65535)), FString(TEXT("65535")));
    EXPECT_EQ(FString::Printf(TEXT("%d"), 4294967295u), FString(TEXT("-1")));
    // Plain %d prints all 64 bits here, with no "ll" in the format, because the width comes from
    // the argument.
    EXPECT_EQ(FString::Printf(TEXT("%d"), static_cast<uint64>(1) << 40), FString(TEXT("1099511627776")));
}

// Holds the finished text, not the arguments, since their types and number differ from case to
// case and could not share a field.
struct FBadCase
{
    const char* Name;
    FString Actual;
    const TCHAR* Expected;
};

TEST(Printf, MismatchesPrintBadFormatInsteadOfMisbehaving)
{
    // A conversion that fails is replaced by the marker, and the text around it survives. The
    // unknown "%y!" loses its letter but keeps the exclamation mark, and arguments left over at
    // the end are ignored.
    const FBadCase Cases[] = {
        {"TextForInteger", FString::Printf(TEXT("a%db"), TEXT("x")), TEXT("a<bad format>b")},
        {"IntegerForText", FString::Printf(TEXT("a%sb"), 7), TEXT("a<bad format>b")},
        {"IntegerForFloat", FString::Printf(TEXT("%f"), 7), TEXT("<bad format>")},
        {"FloatForInteger", FString::Printf(TEXT("%d"), 7.5), TEXT("<bad format>")},
        {"MissingArgument", FString::Printf(TEXT("%d and %d"), 1), TEXT("1 and <bad format>")},
        {"NoArguments", FString::Printf(TEXT("%s")), TEXT("<bad format>")},
        {"UnknownConversion", FString::Printf(TEXT("%y!"), 1), TEXT("<bad format>!")},
        {"WriteBackRefused", FString::Printf(TEXT("%n"), 1), TEXT("<bad format>")},
        {"TrailingPercent", FString::Printf(TEXT("50%")), TEXT("50<bad format>")},
        {"PointerForInteger", FString::Printf(TEXT("%d"), static_cast<void*>(nullptr)), TEXT("<bad format>")},
        {"ExtraArgumentsIgnored", FString::Printf(TEXT("%d"), 1, 2), TEXT("1")},
    };
    for (const FBadCase& Case : Cases)
    {
        EXPECT_EQ(Case.Actual, FString(Case.Expected)) << Case.Name;
    }
}

TEST(Printf, AbsurdWidthsAreClampedNotAllocated)
{
    const FString Text = FString::Printf(TEXT("%999999999d"), 1);
    EXPECT_LE(Text.Len(), 4096);
    // Clamping must shorten the padding, not the number: the digit is still there at the right
    // edge.
    EXPECT_TRUE(Text.EndsWith(TEXT("1")));
}

TEST(Printf, NullFormatGivesEmptyText)
{
    EXPECT_TRUE(FString::Printf(static_cast<const TCHAR*>(nullptr)).IsEmpty());
}

TEST(Printf, AppendfAddsToTheEnd)
{
    FString Text(TEXT("n="));
    Text.Appendf(TEXT("%d;"), 5);
    EXPECT_EQ(Text, FString(TEXT("n=5;")));
}
} // namespace

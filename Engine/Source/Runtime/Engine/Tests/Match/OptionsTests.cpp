/*
 * Checks how option strings such as "?Name=Ann?Team=2" are read and how a map URL is split into
 * map name and options. Tables of cases feed parameterised tests for ParseOption with HasOption,
 * GetIntOption and ParseMapURL, and each row's name becomes part of the test name. A separate test
 * feeds random, truncated and very large input to the option parser. The pieces fit together:
 * ParseMapURL returns options with their leading question mark, which ParseOption needs to find
 * the first key.
 */
#include "Engine/GameInstance.h"
#include "Kismet/GameplayStatics.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace
{

// Turns engine text into a std::string for comparing and printing. Each code unit gives exactly
// one character, with '?' for anything outside ASCII, so lone surrogates cannot produce malformed
// output.
std::string Narrow(const FString& Text)
{
    std::string Result;
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        Result += static_cast<char>(Text[Index] < 0x80 ? Text[Index] : '?');
    }
    return Result;
}

struct FOptionCase
{
    // Used as the test name suffix, so it must be unique within its table and hold only letters
    // and digits.
    const char* Name;
    const TCHAR* Options;
    const TCHAR* Key;
    const char* Value;
    // Needed beside Value because ParseOption gives an empty string both for a missing key and for
    // a key without a value; only HasOption tells them apart.
    bool bHas;
};

class ParseOptionTest : public testing::TestWithParam<FOptionCase>
{
};

TEST_P(ParseOptionTest, ValueAndPresence)
{
    const FOptionCase& Case = GetParam();
    EXPECT_EQ(Narrow(UGameplayStatics::ParseOption(Case.Options, Case.Key)), Case.Value);
    EXPECT_EQ(UGameplayStatics::HasOption(Case.Options, Case.Key), Case.bHas);
}

// An option begins at a question mark, and its key ends at the first equals sign, so "?A=b=c"
// gives "b=c". Text before the first question mark is not an option, which is why "Arena" is not
// found in "Arena?Name=Ann". The first match decides even when it has no value: "?A?A=2" gives an
// empty string, not "2". Keys ignore case, values keep theirs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseOptionTest,
    testing::Values(FOptionCase{"Plain", TEXT("?BugLoc=1,2,3"), TEXT("BugLoc"), "1,2,3", true},
                    FOptionCase{"AmongOthers", TEXT("?Name=Ann?BugLoc=1,2,3?Team=2"), TEXT("BugLoc"), "1,2,3", true},
                    FOptionCase{"KeyInOtherCase", TEXT("?bUGlOC=4,5,6"), TEXT("BugLoc"), "4,5,6", true},
                    FOptionCase{"ValueKeepsItsCase", TEXT("?Name=AnN"), TEXT("name"), "AnN", true},
                    FOptionCase{"FirstOccurrenceWins", TEXT("?BugLoc=1?bugloc=2"), TEXT("BugLoc"), "1", true},
                    FOptionCase{"KeyWithoutEquals", TEXT("?Listen?Name=Ann"), TEXT("Listen"), "", true},
                    FOptionCase{"KeyWithoutEqualsThenValue", TEXT("?A?A=2"), TEXT("A"), "", true},
                    FOptionCase{"EmptyValue", TEXT("?BugRot="), TEXT("BugRot"), "", true},
                    FOptionCase{"Absent", TEXT("?Name=Ann"), TEXT("BugLoc"), "", false},
                    FOptionCase{"NoOptions", TEXT(""), TEXT("BugLoc"), "", false},
                    FOptionCase{"PrefixIsNotTheKey", TEXT("?BugLocation=1"), TEXT("BugLoc"), "", false},
                    FOptionCase{"KeyIsNotAPrefix", TEXT("?Bug=1"), TEXT("BugLoc"), "", false},
                    FOptionCase{"ValueWithEquals", TEXT("?A=b=c"), TEXT("A"), "b=c", true},
                    FOptionCase{"MapPartIsNoOption", TEXT("Arena?Name=Ann"), TEXT("Arena"), "", false},
                    FOptionCase{"AfterTheMapPart", TEXT("Arena?Name=Ann"), TEXT("Name"), "Ann", true},
                    FOptionCase{"WithoutQuestionMark", TEXT("Name=Ann"), TEXT("Name"), "", false},
                    FOptionCase{"EmptyOptionsSkipped", TEXT("??Name=Ann?"), TEXT("Name"), "Ann", true},
                    FOptionCase{"EmptyKey", TEXT("?=5"), TEXT(""), "5", true},
                    FOptionCase{"BlanksAreKept", TEXT("?Name= Ann "), TEXT("Name"), " Ann ", true}),
    [](const testing::TestParamInfo<FOptionCase>& Info) { return std::string(Info.param.Name); });

struct FIntOptionCase
{
    const char* Name;
    const TCHAR* Options;
    int32 Expected;
};

class GetIntOptionTest : public testing::TestWithParam<FIntOptionCase>
{
};

TEST_P(GetIntOptionTest, WholeNumbersOnlyElseTheDefault)
{
    // The default of 7 differs from every number in the inputs, so a result of 7 can only mean
    // that the default was used.
    EXPECT_EQ(UGameplayStatics::GetIntOption(GetParam().Options, TEXT("N"), 7), GetParam().Expected);
}

// A value counts only if the whole text is an integer that fits: "5x" does not give 5, and "2.5"
// does not give 2. 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits, so expecting 7
// shows that it is rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetIntOptionTest,
    testing::Values(FIntOptionCase{"Positive", TEXT("?N=5"), 5}, FIntOptionCase{"Negative", TEXT("?N=-3"), -3},
                    FIntOptionCase{"Absent", TEXT("?M=5"), 7}, FIntOptionCase{"NoValue", TEXT("?N"), 7},
                    FIntOptionCase{"Text", TEXT("?N=five"), 7}, FIntOptionCase{"Trailing", TEXT("?N=5x"), 7},
                    FIntOptionCase{"Fraction", TEXT("?N=2.5"), 7},
                    FIntOptionCase{"OutOfRange", TEXT("?N=4294967296"), 7}),
    [](const testing::TestParamInfo<FIntOptionCase>& Info) { return std::string(Info.param.Name); });

// Options come from command lines and logins: no input may crash the parser or yield text it was not given.
TEST(ParseOptionRobustnessTest, RandomTruncatedAndOversizedInput)
{
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 Random(1234);
    // Separators and both cases of the searched key "a" are drawn often, which makes real matches
    // likely. 0xd800 is a lone surrogate and 0xffff is not a character.
    const TCHAR Alphabet[] = {TEXT('?'), TEXT('='),  TEXT('a'), TEXT('A'), TEXT('k'), TEXT(','),
                              TEXT(' '), TEXT('\0'), 0xd800,    0xffff,    TEXT('1')};
    for (int32 Iteration = 0; Iteration < 2000; ++Iteration)
    {
        FString Options;
        const int32 Length = static_cast<int32>(Random() % 64);
        for (int32 Index = 0; Index < Length; ++Index)
        {
            const TCHAR Char = Alphabet[Random() % (sizeof(Alphabet) / sizeof(Alphabet[0]))];
            // A drawn null character is skipped, so Options may end up shorter than Length.
            if (Char != TEXT('\0'))
            {
                Options.AppendChar(Char);
            }
        }
        const FString Value = UGameplayStatics::ParseOption(Options, TEXT("a"));
        EXPECT_LE(Value.Len(), Options.Len());
        // Any value must be a piece of the input with its case unchanged. The empty value is
        // accepted first, since it needs no match.
        EXPECT_TRUE(Value.IsEmpty() || Options.Contains(Value, ESearchCase::CaseSensitive));
        if (!Value.IsEmpty())
        {
            EXPECT_TRUE(UGameplayStatics::HasOption(Options, TEXT("a")));
        }
        // The result is not checked; the call only has to return for any input.
        UGameplayStatics::GetIntOption(Options, TEXT("k"), 0);
    }

    const FString Valid(TEXT("Arena?Name=Ann?BugLoc=100,200,300?BugRot=0,90,0"));
    // Cuts the URL at every position, including 0 and the full length. Up to 22 characters no
    // digit of the value is left, 25 characters give "100", and from 33 on the value is complete,
    // so each result must be a prefix of the full one.
    for (int32 Cut = 0; Cut <= Valid.Len(); ++Cut)
    {
        const FString Value = UGameplayStatics::ParseOption(Valid.Left(Cut), TEXT("BugLoc"));
        EXPECT_TRUE(FString(TEXT("100,200,300")).StartsWith(Value, ESearchCase::CaseSensitive));
    }

    FString Oversized(TEXT("?Name="));
    Oversized += FString::ChrN(1 << 20, TEXT('x'));
    // Placed after a value of 1048576 characters to show that a long option neither gets cut nor
    // hides the one behind it.
    Oversized += TEXT("?BugLoc=1,2,3");
    EXPECT_EQ(UGameplayStatics::ParseOption(Oversized, TEXT("Name")).Len(), 1 << 20);
    EXPECT_EQ(Narrow(UGameplayStatics::ParseOption(Oversized, TEXT("BugLoc"))), "1,2,3");
    // Here every option is empty, so the parser has to pass over 100000 of them and find nothing.
    EXPECT_EQ(Narrow(UGameplayStatics::ParseOption(FString::ChrN(100000, TEXT('?')), TEXT("x"))), "");
}

struct FMapURLCase
{
    const char* Name;
    const TCHAR* URL;
    bool bValid;
    const char* MapName;
    const char* Options;
};

class MapURLTest : public testing::TestWithParam<FMapURLCase>
{
};

TEST_P(MapURLTest, SplitsTheMapFromItsOptions)
{
    const FMapURLCase& Case = GetParam();
    // The marker text shows whether ParseMapURL wrote to its outputs; a rejected URL must leave
    // MapName as it was.
    FString MapName(TEXT("unchanged"));
    FString Options(TEXT("unchanged"));
    FString Error;
    EXPECT_EQ(UGameInstance::ParseMapURL(Case.URL, MapName, Options, Error), Case.bValid);
    if (Case.bValid)
    {
        EXPECT_EQ(Narrow(MapName), Case.MapName);
        EXPECT_EQ(Narrow(Options), Case.Options);
        EXPECT_TRUE(Error.IsEmpty());
    }
    else
    {
        EXPECT_EQ(Narrow(MapName), "unchanged");
        EXPECT_TRUE(Error.StartsWith(TEXT("Bad map URL"))) << Narrow(Error);
    }
}

// Blanks around the URL are trimmed, but one inside the map name is refused, as are slashes and
// dots, so a name cannot lead to another folder. The last two cases sit on either side of the
// length limit: 65 characters fail and 64 pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapURLTest,
    testing::Values(
        FMapURLCase{"MapOnly", TEXT("Arena"), true, "Arena", ""},
        FMapURLCase{"WithOptions", TEXT("Arena?BugLoc=0,0,100"), true, "Arena", "?BugLoc=0,0,100"},
        FMapURLCase{"Trimmed", TEXT("  Arena?Name=Ann  "), true, "Arena", "?Name=Ann"},
        FMapURLCase{"DigitsDashUnderscore", TEXT("Map-2_b"), true, "Map-2_b", ""},
        FMapURLCase{"Empty", TEXT(""), false, "", ""}, FMapURLCase{"OptionsOnly", TEXT("?Name=Ann"), false, "", ""},
        FMapURLCase{"ParentFolder", TEXT("../Secret"), false, "", ""},
        FMapURLCase{"Folder", TEXT("Maps/Arena"), false, "", ""}, FMapURLCase{"Blank", TEXT("Are na"), false, "", ""},
        FMapURLCase{"TooLong", TEXT("A1234567890123456789012345678901234567890123456789012345678901234"), false, "",
                    ""},
        FMapURLCase{"LongestAllowed", TEXT("A123456789012345678901234567890123456789012345678901234567890123"), true,
                    "A123456789012345678901234567890123456789012345678901234567890123", ""}),
    [](const testing::TestParamInfo<FMapURLCase>& Info) { return std::string(Info.param.Name); });

} // namespace

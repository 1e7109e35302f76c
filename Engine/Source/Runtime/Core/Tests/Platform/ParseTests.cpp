/*
 * Tests command-line parsing and the building of command lines from argument arrays. For the
 * tables, a row supplies the input and the expected result, and one parameterised body calls the
 * parser and compares. Value targets start with a marker, so a failed parse is also shown to leave
 * its target alone. An optional without a value stands for a refusal, which keeps it distinct from
 * an empty or zero result. The last test feeds a built command line back through FParse.
 */
#include "Misc/Parse.h"

#include "PlatformTestHelpers.h"

#include <optional>
#include <vector>

using KvPlatformTest::ToUtf8;

struct FStringValueCase
{
    const char* Name;
    const char* Stream;
    const char* Match;
    bool bStopOnSeparator;
    std::optional<const char*> Expected;
};

class FParseStringValueTest : public ::testing::TestWithParam<FStringValueCase>
{
};

TEST_P(FParseStringValueTest, FindsTheValueOrLeavesItAlone)
{
    const FStringValueCase& Case = GetParam();
    FString Value(TEXT("untouched"));
    const bool bFound =
        FParse::Value(*FString::FromUtf8(Case.Stream), *FString::FromUtf8(Case.Match), Value, Case.bStopOnSeparator);
    ASSERT_EQ(bFound, Case.Expected.has_value());
    EXPECT_EQ(ToUtf8(Value), Case.Expected.value_or("untouched"));
}

// A match must begin at a word start outside quotes, so -mysaveddir=1 and the quoted
// -projectdir=bad are passed over. With bStopOnSeparator the comma ends the value Jump; without it
// BugLoc keeps its commas and the rest of the URL text. An empty value counts as found, an
// unterminated quote does not.
INSTANTIATE_TEST_SUITE_P(
    Parse, FParseStringValueTest,
    ::testing::Values(
        FStringValueCase{"Plain", "-saveddir=/tmp/x -log", "saveddir=", true, "/tmp/x"},
        FStringValueCase{"Quoted", "-saveddir=\"/tmp/a b\" -log", "saveddir=", true, "/tmp/a b"},
        FStringValueCase{"UnterminatedQuote", "-saveddir=\"/tmp/a b -log", "saveddir=", true, std::nullopt},
        FStringValueCase{"CaseIgnored", "-SavedDir=X", "saveddir=", true, "X"},
        FStringValueCase{"NotInsideAnotherWord", "-mysaveddir=1", "saveddir=", true, std::nullopt},
        FStringValueCase{"NotInsideQuotes", "-a=\"-projectdir=bad\" -projectdir=good", "projectdir=", true, "good"},
        FStringValueCase{"UrlOption", "Arena?BugLoc=0,0,100?Game=X", "BugLoc=", false, "0,0,100?Game=X"},
        FStringValueCase{"StopsAtSeparator", "(Name=Jump,Key=Space)", "Name=", true, "Jump"},
        FStringValueCase{"EmptyValue", "-name= -x", "name=", true, ""},
        FStringValueCase{"Missing", "-log", "name=", true, std::nullopt},
        FStringValueCase{"EmptyStream", "", "name=", true, std::nullopt},
        FStringValueCase{"EmptyMatch", "-a=1", "", true, std::nullopt}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FParseValue, NullStreamIsNoMatch)
{
    FString Value;
    EXPECT_FALSE(FParse::Value(nullptr, TEXT("a="), Value));
    EXPECT_FALSE(FParse::Value(TEXT("a=1"), nullptr, Value));
}

struct FNumberCase
{
    const char* Text;
    std::optional<int64> Int;
    std::optional<double> Real;
};

class FParseNumberTest : public ::testing::TestWithParam<FNumberCase>
{
};

TEST_P(FParseNumberTest, AcceptsOnlyWholeNumbersInRange)
{
    const FNumberCase& Case = GetParam();
    // The extra switch behind the number makes the parser stop at the blank; an empty Text gives
    // "-n= -next", where no number may be found.
    const FString Stream = FString(TEXT("-n=")) + FString::FromUtf8(Case.Text) + TEXT(" -next");

    int32 Int = -77;
    const bool bInt = FParse::Value(*Stream, TEXT("n="), Int);
    // The table holds the 64-bit result, so the 32-bit one is derived: 99999999999 must fail for
    // int32 and leave -77, yet succeed for int64.
    const bool bFitsInt32 = Case.Int && *Case.Int >= INT32_MIN && *Case.Int <= INT32_MAX;
    EXPECT_EQ(bInt, bFitsInt32);
    EXPECT_EQ(Int, bFitsInt32 ? *Case.Int : -77);

    int64 Int64 = -77;
    EXPECT_EQ(FParse::Value(*Stream, TEXT("n="), Int64), Case.Int.has_value());
    EXPECT_EQ(Int64, Case.Int.value_or(-77));

    double Real = -77.0;
    EXPECT_EQ(FParse::Value(*Stream, TEXT("n="), Real), Case.Real.has_value());
    EXPECT_DOUBLE_EQ(Real, Case.Real.value_or(-77.0));
}

// Integers refuse fractions and exponents even when the value is whole, as in -2e3. Twenty nines
// overflow int64 but fit a double as about 1e20. Reals accept an f suffix and refuse nan, inf and
// 1e999, which is too large for a double.
INSTANTIATE_TEST_SUITE_P(
    Parse, FParseNumberTest,
    ::testing::Values(FNumberCase{"12", 12, 12.0}, FNumberCase{"-5", -5, -5.0}, FNumberCase{"+7", 7, 7.0},
                      FNumberCase{"1.5", std::nullopt, 1.5}, FNumberCase{"-2e3", std::nullopt, -2000.0},
                      FNumberCase{"0.5f", std::nullopt, 0.5}, FNumberCase{"99999999999", 99999999999LL, 99999999999.0},
                      FNumberCase{"99999999999999999999", std::nullopt, 1e20},
                      FNumberCase{"abc", std::nullopt, std::nullopt}, FNumberCase{"12abc", std::nullopt, std::nullopt},
                      FNumberCase{"", std::nullopt, std::nullopt}, FNumberCase{"+-1", std::nullopt, std::nullopt},
                      FNumberCase{"nan", std::nullopt, std::nullopt}, FNumberCase{"inf", std::nullopt, std::nullopt},
                      FNumberCase{"1e999", std::nullopt, std::nullopt}));

TEST(FParseNumber, FloatRejectsValuesBeyondItsRange)
{
    float Value = 3.0f;
    // 1e40 is finite as a double but above the float maximum of about 3.4e38, so it is refused and
    // 3 stays.
    EXPECT_FALSE(FParse::Number(TEXT("1e40"), Value));
    EXPECT_EQ(Value, 3.0f);
    EXPECT_TRUE(FParse::Number(TEXT(" 2.25 "), Value));
    EXPECT_EQ(Value, 2.25f);

    uint32 Unsigned = 9;
    EXPECT_FALSE(FParse::Number(TEXT("-1"), Unsigned));
    // 4294967295 is 2^32 - 1, the largest uint32; a parse through a signed 32-bit type would lose
    // it.
    EXPECT_TRUE(FParse::Number(TEXT("4294967295"), Unsigned));
    EXPECT_EQ(Unsigned, 4294967295u);
}

struct FBoolCase
{
    const char* Text;
    std::optional<bool> Expected;
};

class FParseBoolTest : public ::testing::TestWithParam<FBoolCase>
{
};

TEST_P(FParseBoolTest, ReadsTheUsualWords)
{
    const FBoolCase& Case = GetParam();
    // The two targets start with opposite values, so a successful parse that wrote nothing would
    // show in one of them.
    bool bValue = false;
    bool bOther = true;
    const FString Text = FString::FromUtf8(Case.Text);
    EXPECT_EQ(FParse::Boolean(*Text, bValue) && FParse::Boolean(*Text, bOther), Case.Expected.has_value());
    if (Case.Expected)
    {
        EXPECT_EQ(bValue, *Case.Expected);
        EXPECT_EQ(bOther, *Case.Expected);
    }
    else
    {
        EXPECT_FALSE(bValue);
        EXPECT_TRUE(bOther);
    }
}

INSTANTIATE_TEST_SUITE_P(Parse, FParseBoolTest,
                         ::testing::Values(FBoolCase{"true", true}, FBoolCase{"True", true}, FBoolCase{"YES", true},
                                           FBoolCase{"on", true}, FBoolCase{"1", true}, FBoolCase{"false", false},
                                           FBoolCase{"No", false}, FBoolCase{"off", false}, FBoolCase{"0", false},
                                           FBoolCase{"2", std::nullopt}, FBoolCase{"truthy", std::nullopt},
                                           FBoolCase{"", std::nullopt}));

struct FParamCase
{
    const char* Stream;
    bool bExpected;
};

class FParseParamTest : public ::testing::TestWithParam<FParamCase>
{
};

TEST_P(FParseParamTest, MatchesWholeSwitchesOnly)
{
    EXPECT_EQ(FParse::Param(*FString::FromUtf8(GetParam().Stream), TEXT("noreplays")), GetParam().bExpected);
}

// A switch needs a leading dash or slash and must end with the word: a longer word or an attached
// =1 does not count, and text inside quotes is skipped.
INSTANTIATE_TEST_SUITE_P(Parse, FParseParamTest,
                         ::testing::Values(FParamCase{"-noreplays", true}, FParamCase{"-x -NoReplays -y", true},
                                           FParamCase{"/noreplays", true}, FParamCase{"noreplays", false},
                                           FParamCase{"-noreplaysX", false}, FParamCase{"-noreplays=1", false},
                                           FParamCase{"-a=\"-noreplays\"", false},
                                           FParamCase{"-a=\"x y\" -noreplays", true}, FParamCase{"", false},
                                           FParamCase{"-", false}));

struct FTokenCase
{
    const char* Name;
    const char* Input;
    bool bUseEscape;
    std::vector<const char*> Tokens;
    // True when the cursor reached the terminating zero. Token returns false both at the end and
    // at an unclosed quote, and the cursor tells the two apart.
    bool bEndsClean;
};

class FParseTokenTest : public ::testing::TestWithParam<FTokenCase>
{
};

TEST_P(FParseTokenTest, SplitsWords)
{
    const FTokenCase& Case = GetParam();
    const FString Input = FString::FromUtf8(Case.Input);
    const TCHAR* Cursor = *Input;
    std::vector<std::string> Tokens;
    FString Token;
    while (FParse::Token(Cursor, Token, Case.bUseEscape))
    {
        Tokens.push_back(ToUtf8(Token));
    }
    EXPECT_EQ(Tokens, std::vector<std::string>(Case.Tokens.begin(), Case.Tokens.end()));
    EXPECT_EQ(*Cursor == 0, Case.bEndsClean);
}

// Quotes around a whole word are removed, while quotes that begin inside a word stay in the token.
// With escapes on, a backslash before a quote or another backslash is dropped and the character
// behind it is kept.
INSTANTIATE_TEST_SUITE_P(
    Parse, FParseTokenTest,
    ::testing::Values(FTokenCase{"Words", "  God  RoundTime 5 ", false, {"God", "RoundTime", "5"}, true},
                      FTokenCase{"QuotedWord", "say \"hello there\" now", false, {"say", "hello there", "now"}, true},
                      FTokenCase{"QuotesInsideWord", "-dir=\"a b\" x", false, {"-dir=\"a b\"", "x"}, true},
                      FTokenCase{"Escapes", "\"a \\\"q\\\" \\\\\"", true, {"a \"q\" \\"}, true},
                      FTokenCase{"OpenQuoteStops", "a \"open", false, {"a"}, false},
                      FTokenCase{"Empty", "", false, {}, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FParseCommand, ConsumesAWholeLeadingWord)
{
    const TCHAR* Stream = TEXT("  RoundTime 5 30");
    // A failed match must leave the stream in place, or the next call would not find RoundTime. A
    // match also skips the blank behind the word, leaving "5 30".
    EXPECT_FALSE(FParse::Command(&Stream, TEXT("Round")));
    EXPECT_TRUE(FParse::Command(&Stream, TEXT("roundtime")));
    EXPECT_EQ(ToUtf8(FString(Stream)), "5 30");
    EXPECT_FALSE(FParse::Command(&Stream, TEXT("")));
    const TCHAR* Null = nullptr;
    EXPECT_FALSE(FParse::Command(&Null, TEXT("x")));
}

TEST(FCommandLineTest, SetAppendAndGet)
{
    // The command line is shared by the process, so its text is copied before Set replaces it and
    // put back at the end.
    const FString Saved(FCommandLine::Get());
    FCommandLine::Set(TEXT("Arena -log"));
    FCommandLine::Append(TEXT(" -noreplays"));
    EXPECT_EQ(ToUtf8(FString(FCommandLine::Get())), "Arena -log -noreplays");
    EXPECT_TRUE(FParse::Param(FCommandLine::Get(), TEXT("noreplays")));
    FCommandLine::Set(nullptr);
    EXPECT_EQ(ToUtf8(FString(FCommandLine::Get())), "");
    FCommandLine::Set(*Saved);
}

struct FArgVCase
{
    const char* Name;
    std::vector<const char*> Arguments;
    const char* Expected;
};

class FBuildFromArgVTest : public ::testing::TestWithParam<FArgVCase>
{
};

TEST_P(FBuildFromArgVTest, QuotesWhatHasBlanks)
{
    const FArgVCase& Case = GetParam();
    // The count covers the whole array and no element is skipped as a program name: the Plain case
    // keeps Arena.
    const FString Built =
        FCommandLine::BuildFromArgV(nullptr, static_cast<int32>(Case.Arguments.size()), Case.Arguments.data(), nullptr);
    EXPECT_EQ(ToUtf8(Built), Case.Expected);
}

// For an option just the part after the equals sign is quoted, a form FParse::Value can read; a
// plain word is quoted whole. An empty array gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, FBuildFromArgVTest,
    ::testing::Values(FArgVCase{"Plain", {"Arena", "-log"}, "Arena -log"},
                      FArgVCase{"OptionValueWithBlank", {"-projectdir=/a b/c"}, "-projectdir=\"/a b/c\""},
                      FArgVCase{"WordWithBlank", {"my map"}, "\"my map\""},
                      FArgVCase{"Utf8", {"-name=J\xC3\xB6rg"}, "-name=J\xC3\xB6rg"}, FArgVCase{"None", {}, ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FBuildFromArgV, RoundTripsThroughParse)
{
    const char* Arguments[] = {"-saveddir=/tmp/with space", "-noreplays"};
    // The suffix must be set off from the last argument by a blank, or noreplays would not be
    // found as a whole switch.
    const FString Built = FCommandLine::BuildFromArgV(TEXT("Arena"), 2, Arguments, TEXT("-suffix"));
    FString Saved;
    ASSERT_TRUE(FParse::Value(*Built, TEXT("saveddir="), Saved));
    EXPECT_EQ(ToUtf8(Saved), "/tmp/with space");
    EXPECT_TRUE(FParse::Param(*Built, TEXT("noreplays")));
    EXPECT_TRUE(FParse::Param(*Built, TEXT("suffix")));
}

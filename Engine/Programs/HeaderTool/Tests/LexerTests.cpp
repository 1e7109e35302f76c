/*
 * Runs source snippets through Tokenize and checks the tokens, their line numbers, the recorded
 * includes and the errors. Accepted input comes from a table whose expected column is the token
 * list flattened to one string by Join. Malformed input comes from a second table, where the
 * thrown FHeaderToolError must carry the right line and message. Line counting and include
 * recording have tests of their own because the flattened string shows neither.
 */
#include "HeaderToolError.h"
#include "Lexer.h"

#include <gtest/gtest.h>

namespace KestovarHeaderTool
{
namespace
{

// String tokens get their quotes back here because their Text holds the contents alone, while
// character literals keep their quotes in Text. Quotes inside a string are not escaped again,
// which is why StringEscapes expects bare inner quotes.
std::string Join(const std::vector<FToken>& Tokens)
{
    std::string Result;
    for (const FToken& Token : Tokens)
    {
        if (Token.Kind == ETokenKind::EndOfFile)
        {
            break;
        }
        Result +=
            (Result.empty() ? "" : " ") + (Token.Kind == ETokenKind::String ? "\"" + Token.Text + "\"" : Token.Text);
    }
    return Result;
}

struct FLexCase
{
    const char* Name;
    const char* Source;
    const char* Expected;
};

class LexerReadsTest : public testing::TestWithParam<FLexCase>
{
};

TEST_P(LexerReadsTest, ProducesTokens)
{
    EXPECT_EQ(Join(Tokenize(GetParam().Source, "T.h")), GetParam().Expected);
}

// The same macro can go either way: #if WITH_EDITOR drops its first branch and yields C, while
// #ifdef WITH_EDITOR counts as an unknown condition and keeps the first branch, yielding A. A
// closing >> must come out as two separate > tokens, so that nested template lists can be closed
// one at a time.
const FLexCase LexCases[] = {
    {"Words", "class AFoo : public AActor", "class AFoo : public AActor"},
    {"ScopeAndArrow", "A::B->C...", "A :: B -> C ..."},
    {"TemplatesKeepAngleBracketsApart", "TArray<TSubclassOf<AFoo>>", "TArray < TSubclassOf < AFoo > >"},
    {"Numbers", "1.f 0.5f 1e-3 0x1F 100'000 .5", "1.f 0.5f 1e-3 0x1F 100'000 .5"},
    {"LineCommentDropped", "A // UCLASS()\nB", "A B"},
    {"BlockCommentDropped", "A /* USTRUCT() { */ B", "A B"},
    {"StringKeepsContents", "X(\"a,b)\")", "X ( \"a,b)\" )"},
    {"StringEscapes", R"cpp("say \"hi\"")cpp", R"cpp("say "hi"")cpp"},
    {"PrefixedString", "TEXT(u\"x\")", "TEXT ( \"x\" )"},
    {"RawString", "R\"x(a ) \" b)x\" C", "\"a ) \" b\" C"},
    {"CharLiteral", "'{' '\\''", "'{' '\\''"},
    {"DirectivesDropped", "#include \"A.h\"\n#pragma once\nA", "A"},
    {"DefineWithContinuation", "#define M(x) \\\n  UCLASS(x)\nB", "B"},
    {"CppBranchSkipped", "#if CPP\nA\n#else\nB\n#endif\nC", "B C"},
    {"NotCppBranchRead", "#if !CPP\nA\n#else\nB\n#endif\nC", "A C"},
    {"ZeroSkipped", "#if 0\nA\n#elif 1\nB\n#endif", "B"},
    {"EditorOnlySkipped", "#if WITH_EDITORONLY_DATA\nA\n#endif\n#if WITH_EDITOR\nB\n#else\nC\n#endif", "C"},
    {"UnknownConditionTakesFirstBranch", "#ifdef WITH_EDITOR\nA\n#else\nB\n#endif", "A"},
    {"NestedInsideSkipped", "#if 0\n#if 1\nA\n#endif\nB\n#else\nC\n#endif", "C"},
    {"CommentedDirectiveIgnored", "/*\n#if 0\n*/\nA", "A"},
    {"QuotesInSkippedBlockIgnored", "#if 0\ndon't\n#endif\nA", "A"},
};

INSTANTIATE_TEST_SUITE_P(Forms, LexerReadsTest, testing::ValuesIn(LexCases),
                         [](const testing::TestParamInfo<FLexCase>& Info) { return Info.param.Name; });

TEST(LexerLines, CountLinesAcrossCommentsStringsAndContinuations)
{
    const std::vector<FToken> Tokens =
        Tokenize("A\n/* two\nlines */ B\nR\"(raw\nstring)\" C\n#define X \\\n  Y\nD\n", "T.h");
    ASSERT_EQ(Tokens.size(), 6u);
    EXPECT_EQ(Tokens[0].Line, 1);
    EXPECT_EQ(Tokens[1].Line, 3);
    EXPECT_EQ(Tokens[2].Line, 4);
    EXPECT_EQ(Tokens[3].Line, 5);
    EXPECT_EQ(Tokens[4].Line, 8);
    EXPECT_EQ(Tokens.back().Kind, ETokenKind::EndOfFile);
}

TEST(LexerIncludes, RecordsActiveIncludesOnly)
{
    std::vector<FIncludeDirective> Includes;
    Tokenize("#include \"A.h\"\n#if CPP\n#include \"B.h\"\n#endif\n#include <vector>\n", "T.h", &Includes);
    ASSERT_EQ(Includes.size(), 2u);
    EXPECT_EQ(Includes[0].Path, "A.h");
    EXPECT_EQ(Includes[0].Line, 1);
    EXPECT_EQ(Includes[1].Path, "vector");
}

struct FLexErrorCase
{
    const char* Name;
    const char* Source;
    int Line;
    const char* Message;
};

class LexerRejectsTest : public testing::TestWithParam<FLexErrorCase>
{
};

TEST_P(LexerRejectsTest, ReportsFileLineAndMessage)
{
    const FLexErrorCase& Case = GetParam();
    try
    {
        Tokenize(Case.Source, "Bad.h");
        FAIL() << "accepted " << Case.Source;
    }
    catch (const FHeaderToolError& Error)
    {
        EXPECT_EQ(Error.Line, Case.Line);
        EXPECT_NE(Error.Message.find(Case.Message), std::string::npos) << Error.Message;
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test.
        EXPECT_EQ(std::string(Error.what()).rfind("Bad.h:" + std::to_string(Case.Line) + ": error: ", 0), 0u)
            << Error.what();
    }
}

const FLexErrorCase LexErrorCases[] = {
    {"UnclosedComment", "A\n/* open\n\n", 2, "comment is never closed"},
    {"UnclosedString", "A\nB(\"open\n)", 2, "string literal is never closed"},
    {"UnclosedChar", "'a", 1, "character literal is never closed"},
    {"UnclosedRawString", "\nR\"(never", 2, "raw string literal is never closed"},
    {"EndifWithoutIf", "A\n#endif\n", 2, "#endif without a matching #if"},
    {"ElseWithoutIf", "#else\n", 1, "#else without a matching #if"},
    {"IfNeverClosed", "A\n#if !CPP\nB\n", 2, "never closed by #endif"},
    {"ElseAfterElse", "#if 1\n#else\n#else\n#endif\n", 3, "#else after #else"},
};

INSTANTIATE_TEST_SUITE_P(Malformed, LexerRejectsTest, testing::ValuesIn(LexErrorCases),
                         [](const testing::TestParamInfo<FLexErrorCase>& Info) { return Info.param.Name; });

} // namespace
} // namespace KestovarHeaderTool

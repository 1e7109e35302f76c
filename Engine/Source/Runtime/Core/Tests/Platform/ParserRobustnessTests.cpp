/*
 * Feeds damaged, random and very large text to the ini, struct-text and command-line parsers. The
 * Feed helpers do not require the input to be accepted: it is enough that the parsers return and
 * that the errors they check have the expected form. The tests differ in how they make the input,
 * from truncation through random bytes and overwritten samples to extreme size.
 */
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"

#include "PlatformTestHelpers.h"

#include <random>
#include <string>

namespace
{
const std::string SampleIni = "; sample\n"
                              "[/Script/Engine.InputSettings]\n"
                              "+ActionMappings=(ActionName=\"Jump\",Key=SpaceBar)\n"
                              "-AxisMappings=(AxisName=\"Turn\",Key=MouseX,Scale=1.0)\n"
                              "!Old=ClearArray\n"
                              "Name=\"quoted \\\"value\\\"\"\n"
                              "[ConsoleVariables]\n"
                              "r.Robust.Unused=1\n";

const std::string SampleStruct = "(ActionName=\"Jump\",Key=SpaceBar,Nested=(A=1,B=(C=\"x, y\")),Scale=-1.5)";

std::string RandomBytes(std::mt19937& Random, size_t Length, bool bPrintable)
{
    // Printable input reaches the parsers' deeper states more often than raw bytes do.
    const std::string Alphabet = "[]()=+-.!;#\"\\, \t\r\nabcXYZ019/";
    std::uniform_int_distribution<int> Byte(0, 255);
    std::uniform_int_distribution<size_t> Pick(0, Alphabet.size() - 1);
    std::string Bytes;
    for (size_t Index = 0; Index < Length; ++Index)
    {
        Bytes.push_back(bPrintable ? Alphabet[Pick(Random)] : static_cast<char>(Byte(Random)));
    }
    return Bytes;
}

void FeedIni(const std::string& Bytes)
{
    TArray<FConfigError> Errors;
    FIniParser::Parse(FString::FromUtf8(Bytes), FString(TEXT("fuzz.ini")), Errors);
    for (const FConfigError& Error : Errors)
    {
        // ASSERT returns from this helper alone, which is why the helper must be void; the calling
        // loop goes on with its next input.
        ASSERT_GT(Error.Line, 0);
        ASSERT_TRUE(Error.ToString().StartsWith(TEXT("fuzz.ini:")));
    }
    FConfigFile File;
    File.CombineFromText(FString::FromUtf8(Bytes), FString(TEXT("fuzz.ini")));
}

void FeedStruct(const std::string& Bytes)
{
    const FString Text = FString::FromUtf8(Bytes);
    TArray<FStructTextField> Fields;
    TArray<FString> Elements;
    FString Error;
    if (!FStructTextParser::Parse(Text, Fields, Error))
    {
        ASSERT_TRUE(Error.StartsWith(TEXT("at character ")));
        // A failed parse must not hand back a partly filled field list.
        ASSERT_TRUE(Fields.IsEmpty());
    }
    FStructTextParser::ParseList(Text, Elements, Error);
}

void FeedParse(const std::string& Bytes)
{
    // Kept in a local because Cursor points into its buffer during the token loop.
    const FString Text = FString::FromUtf8(Bytes);
    FString Value;
    int32 Int = 0;
    float Float = 0.0f;
    bool bValue = false;
    FParse::Value(*Text, TEXT("a="), Value);
    FParse::Value(*Text, TEXT("a="), Int);
    FParse::Value(*Text, TEXT("a="), Float);
    FParse::Value(*Text, TEXT("a="), bValue);
    FParse::Param(*Text, TEXT("a"));
    const TCHAR* Cursor = *Text;
    FString Token;
    // The guard ends the loop after 10000 tokens, even if Token kept returning true without moving
    // the cursor.
    for (int32 Guard = 0; Guard < 10000 && FParse::Token(Cursor, Token, true); ++Guard)
    {
    }
}
} // namespace

TEST(FParserRobustness, TruncatedInputAtEveryLength)
{
    // The bound is inclusive, so the empty text and the full sample are covered along with each
    // cut through a quote, escape or section header.
    for (size_t Length = 0; Length <= SampleIni.size(); ++Length)
    {
        FeedIni(SampleIni.substr(0, Length));
        FeedParse(SampleIni.substr(0, Length));
    }
    for (size_t Length = 0; Length <= SampleStruct.size(); ++Length)
    {
        FeedStruct(SampleStruct.substr(0, Length));
    }
}

TEST(FParserRobustness, RandomInputForABoundedNumberOfRounds)
{
    // The fixed seed gives the same inputs on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 Random(20240501);
    std::uniform_int_distribution<size_t> Length(0, 300);
    for (int32 Round = 0; Round < 1500; ++Round)
    {
        const bool bPrintable = (Round % 2) == 0;
        FeedIni(RandomBytes(Random, Length(Random), bPrintable));
        // The added parenthesis gives the random text the same opening as SampleStruct.
        FeedStruct("(" + RandomBytes(Random, Length(Random), bPrintable));
        FeedParse(RandomBytes(Random, Length(Random), bPrintable));
    }
}

TEST(FParserRobustness, MutatedSamples)
{
    std::mt19937 Random(7);
    for (int32 Round = 0; Round < 1500; ++Round)
    {
        std::string Ini = SampleIni;
        std::string Struct = SampleStruct;
        for (std::string* Text : {&Ini, &Struct})
        {
            // The samples must not be empty, or size() - 1 would wrap around. The four positions
            // may coincide, so up to four bytes change.
            std::uniform_int_distribution<size_t> Position(0, Text->size() - 1);
            std::uniform_int_distribution<int> Byte(0, 255);
            for (int32 Flip = 0; Flip < 4; ++Flip)
            {
                (*Text)[Position(Random)] = static_cast<char>(Byte(Random));
            }
        }
        FeedIni(Ini);
        FeedStruct(Struct);
    }
}

TEST(FParserRobustness, OversizedInput)
{
    FeedIni("[S]\nKey=" + std::string(1 << 20, 'v') + "\n" + std::string(1 << 16, '[') + "\n");
    FeedStruct(std::string(1 << 16, '(') + std::string(1 << 16, ')'));
    FeedStruct("(A=" + std::string(1 << 18, '"'));
    FeedParse("-a=" + std::string(1 << 18, '"'));

    TArray<FStructTextField> Fields;
    FString Error;
    // Nesting of 4096 levels has to be accepted, while the 65536 levels fed above may also be
    // refused.
    EXPECT_TRUE(FStructTextParser::Parse(
        FString::FromUtf8("(A=" + std::string(4096, '(') + std::string(4096, ')') + ")"), Fields, Error));
}

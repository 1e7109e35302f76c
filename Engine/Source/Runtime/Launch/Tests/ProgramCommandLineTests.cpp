// The programs' command lines and the client's input scripts: good input is read exactly, bad input is
// refused with a reason, and random input never crashes.
#include "InputScript.h"
#include "ProgramCommandLine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{

// Each string stands for one argument already split by the shell, which is why a value such as
// "-name=Ann B" may contain a space.
TArray<FString> Args(const std::vector<std::string>& Texts)
{
    TArray<FString> Out;
    for (const std::string& Text : Texts)
    {
        Out.Add(FString::FromUtf8(Text));
    }
    return Out;
}

// The argument without a dash is the map URL with its options. "-PORT=0" shows that option names
// ignore case and that 0 is a valid port for the server.
TEST(ProgramCommandLineTest, TheServersOptionsAreRead)
{
    FServerProgramOptions Options;
    FString Error;
    ASSERT_TRUE(
        KestovarProgram::ParseServerCommandLine(Args({"Arena?TimeLimit=30", "-PORT=0", "-tickrate=60", "-cheats",
                                                      "-runtime=2.5", "-log=S.log", "-saveddir=/tmp/x"}),
                                                Options, Error))
        << Error.ToUtf8();
    EXPECT_EQ(Options.MapURL.ToUtf8(), "Arena?TimeLimit=30");
    EXPECT_EQ(Options.Port, 0);
    EXPECT_EQ(Options.TickRate, 60.0f);
    EXPECT_TRUE(Options.bEnableCheats);
    EXPECT_EQ(Options.RunSeconds, 2.5);
    EXPECT_EQ(Options.LogFile.ToUtf8(), "S.log");
}

// Both kinds of target arrive as a bare argument, and its form decides: "[::1]:7777" is an
// address, "Arena" a map.
TEST(ProgramCommandLineTest, TheClientTellsAnAddressFromAMap)
{
    FClientProgramOptions Options;
    FString Error;
    ASSERT_TRUE(KestovarProgram::ParseClientCommandLine(Args({"[::1]:7777", "-name=Ann B", "-resx=800", "-resy=600"}),
                                                        Options, Error));
    EXPECT_EQ(Options.ServerAddress.ToUtf8(), "[::1]:7777");
    EXPECT_TRUE(Options.MapURL.IsEmpty());
    EXPECT_EQ(Options.PlayerName.ToUtf8(), "Ann B");
    EXPECT_EQ(Options.ViewportSizeX, 800);
    EXPECT_EQ(Options.ViewportSizeY, 600);
    // Options still holds the address from the first parse, so this call must also clear what it
    // does not set.
    ASSERT_TRUE(KestovarProgram::ParseClientCommandLine(Args({"Arena"}), Options, Error));
    EXPECT_EQ(Options.MapURL.ToUtf8(), "Arena");
    EXPECT_TRUE(Options.ServerAddress.IsEmpty());
}

TEST(ProgramCommandLineTest, BadCommandLinesAreRefusedWithAReason)
{
    // The limits are tested just outside: 65536 and -1 fail where port 0 passes. "1e3" is not a
    // plain whole number, and "nan" and "inf" are refused although they are readable as
    // floating-point values. A switch takes no value, an option that needs one may not go without,
    // and a second map is an error.
    const std::vector<std::vector<std::string>> ServerCases = {
        {"-port=65536"},   {"-port=-1"},      {"-port="},       {"-port"},     {"-port=1e3"},
        {"-tickrate=0.5"}, {"-tickrate=nan"}, {"-runtime=inf"}, {"-cheats=1"}, {"-what"},
        {"A", "B"},        {"../Arena"},      {"Arena?X=a b"},  {""},          {"-saveddir"}};
    for (const std::vector<std::string>& Case : ServerCases)
    {
        // Fresh objects for each case keep an earlier reason from satisfying the check on Error.
        FServerProgramOptions Options;
        FString Error;
        EXPECT_FALSE(KestovarProgram::ParseServerCommandLine(Args(Case), Options, Error)) << Case[0];
        EXPECT_FALSE(Error.IsEmpty()) << Case[0];
    }
    // The characters ? and = separate options in a URL, so a name may not contain them. The long
    // name has 33 characters, and a leading space is refused too.
    const std::vector<std::vector<std::string>> ClientCases = {{"127.0.0.1:0"},
                                                               {"host:7777"},
                                                               {"-name="},
                                                               {"-name=A?B"},
                                                               {"-name=A=B"},
                                                               {"-name= A"},
                                                               {"-name=123456789012345678901234567890123"},
                                                               {"-resx=16385"},
                                                               {"-resy=0"},
                                                               {"-script="}};
    for (const std::vector<std::string>& Case : ClientCases)
    {
        FClientProgramOptions Options;
        FString Error;
        EXPECT_FALSE(KestovarProgram::ParseClientCommandLine(Args(Case), Options, Error)) << Case[0];
        EXPECT_FALSE(Error.IsEmpty()) << Case[0];
    }
    // Help is a refusal without a reason: the program prints its usage.
    FServerProgramOptions Options;
    FString Error;
    EXPECT_FALSE(KestovarProgram::ParseServerCommandLine(Args({"-help"}), Options, Error));
    EXPECT_TRUE(Error.IsEmpty());
}

TEST(ProgramCommandLineTest, RandomArgumentsNeverCrash)
{
    // The fixed seed gives the same arguments on each run, so a crash can be repeated.
    std::mt19937 Random(7);
    // Besides characters that occur in real options, the set holds a control character and the
    // byte 0xff, which is never valid in UTF-8, so the text conversion is exercised as well.
    const std::string Alphabet = "-=?:.[]0123456789abcdefportnamerunscript\"\\ \t\x01\xff";
    for (int Iteration = 0; Iteration < 2000; ++Iteration)
    {
        // An iteration has zero to three arguments of zero to 23 bytes each.
        std::vector<std::string> Texts(Random() % 4);
        for (std::string& Text : Texts)
        {
            Text.resize(Random() % 24);
            for (char& Char : Text)
            {
                Char = Alphabet[Random() % Alphabet.size()];
            }
        }
        FServerProgramOptions Server;
        FClientProgramOptions Client;
        FString Error;
        // The results are ignored, because random text may happen to be valid; what counts is that
        // the calls return.
        KestovarProgram::ParseServerCommandLine(Args(Texts), Server, Error);
        KestovarProgram::ParseClientCommandLine(Args(Texts), Client, Error);
        FInputScript Script;
        // The same texts, one per line, serve as an input script.
        std::string Joined;
        for (const std::string& Text : Texts)
        {
            Joined += Text + "\n";
        }
        FInputScript::Parse(FString::FromUtf8(Joined), FString(TEXT("random")), Script, Error);
    }
}

// The file gives the times 2, 0.5, 0.5 and 3, and the steps come out as 0.5, 0.5, 2, 3. The two
// steps at 0.5 keep their order in the file, axis before console. The input also mixes both kinds
// of line ending with a comment and a blank line.
TEST(InputScriptTest, StepsAreReadInTimeOrder)
{
    FInputScript Script;
    FString Error;
    ASSERT_TRUE(FInputScript::Parse(FString(TEXT("# comment\r\n2 press Jump\n\n0.5 axis MoveForward -1\n"
                                                 "0.5 console Say hi there\n3 release Jump\n")),
                                    FString(TEXT("s.txt")), Script, Error))
        << Error.ToUtf8();
    const TArray<FInputScriptStep>& Steps = Script.GetSteps();
    ASSERT_EQ(Steps.Num(), 4);
    EXPECT_EQ(Steps[0].Kind, EInputScriptStepKind::Axis);
    EXPECT_EQ(Steps[0].AxisValue, -1.0f);
    EXPECT_EQ(Steps[1].Kind, EInputScriptStepKind::Console);
    // A console step takes the rest of the line, spaces included.
    EXPECT_EQ(Steps[1].Command.ToUtf8(), "Say hi there");
    EXPECT_EQ(Steps[2].Kind, EInputScriptStepKind::Press);
    EXPECT_EQ(Steps[2].Name.ToString().ToUtf8(), "Jump");
    EXPECT_EQ(Steps[2].Line, 2);
    EXPECT_EQ(Steps[3].Kind, EInputScriptStepKind::Release);
}

TEST(InputScriptTest, BadLinesNameTheirLine)
{
    // The cases cover times that are not numbers, negative or too large, an unknown action,
    // missing or surplus words, names with characters that are not allowed, and axis values that
    // are out of range or not finite.
    const char* const Cases[] = {"x press Jump",     "-1 press Jump",   "nan press Jump",   "1 hop Jump",
                                 "1 press Ju-mp",    "1 press",         "1 press Jump now", "1 axis Turn",
                                 "1 axis Turn 101",  "1 axis Turn inf", "1 console",        "1 press Jump\x01",
                                 "100000 press Jump"};
    for (const char* Case : Cases)
    {
        FInputScript Script;
        FString Error;
        EXPECT_FALSE(FInputScript::Parse(FString(TEXT("0 press Fire\n")) + FString::FromUtf8(Case),
                                         FString(TEXT("s.txt")), Script, Error))
            << Case;
        EXPECT_TRUE(Error.StartsWith(TEXT("s.txt:2: "))) << Case << " " << Error.ToUtf8();
    }
}

} // namespace

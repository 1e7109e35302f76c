/*
 * Checks how ini text turns into sections, layered values, typed settings and console variables,
 * and how parenthesised struct text is split into fields. The parser and struct text tests work on
 * strings alone, mostly from case tables whose rows hold the input next to the expected result.
 * The FConfigCacheTest tests go further: they write layer files below a test folder or load text
 * directly, then read the result back through a cache. They touch state that outlives a single
 * test, namely GConfig, the path overrides and the console manager, so the fixture puts its own
 * values in before each test and clears up after. Files and early console variables have to be in
 * place before InitializeConfigSystem runs, because the tests expect that call to pick them up.
 */
#include "Misc/ConfigCacheIni.h"

#include "HAL/IConsoleManager.h"
#include "Logging/LogCapture.h"

#include "PlatformTestHelpers.h"

#include <string>
#include <vector>

using KvPlatformTest::ToUtf8;

namespace
{
// Turns the errors into plain strings so that a whole list can be compared in one expectation,
// which checks count, order and wording together and prints readable text on a mismatch.
std::vector<std::string> ErrorTexts(const TArray<FConfigError>& Errors)
{
    std::vector<std::string> Texts;
    for (const FConfigError& Error : Errors)
    {
        Texts.push_back(ToUtf8(Error.ToString()));
    }
    return Texts;
}

// Collects every value of the key in stored order. A missing section and a missing key both give
// an empty vector, so an expected empty result does not tell the two apart.
std::vector<std::string> Values(const FConfigFile& File, const char* Section, const char* Key)
{
    std::vector<std::string> Result;
    if (const FConfigSection* Found = File.FindSection(FString::FromUtf8(Section)))
    {
        TArray<FString> Array;
        Found->MultiFind(FString::FromUtf8(Key), Array);
        for (const FString& Value : Array)
        {
            Result.push_back(ToUtf8(Value));
        }
    }
    return Result;
}
} // namespace

// One ini line and the single entry it has to produce. Line is the raw text without a section
// header, which the test puts in front of it.
struct FIniLineCase
{
    const char* Name;
    const char* Line;
    EConfigLineOp Op;
    const char* Key;
    const char* Value;
};

class FIniLineTest : public ::testing::TestWithParam<FIniLineCase>
{
};

TEST_P(FIniLineTest, ReadsTheEntry)
{
    const FIniLineCase& Case = GetParam();
    TArray<FConfigError> Errors;
    const TArray<FIniSection> Sections =
        FIniParser::Parse(FString(TEXT("[S]\n")) + FString::FromUtf8(Case.Line), FString(TEXT("t.ini")), Errors);
    // The streamed message is evaluated only when the expectation fails, so Errors[0] is not
    // touched while the array is empty.
    EXPECT_TRUE(Errors.IsEmpty()) << ToUtf8(Errors[0].ToString());
    // These have to be ASSERT checks, as they end the test before an index into an empty array.
    ASSERT_EQ(Sections.Num(), 1);
    ASSERT_EQ(Sections[0].Entries.Num(), 1);
    const FIniEntry& Entry = Sections[0].Entries[0];
    EXPECT_EQ(Entry.Op, Case.Op);
    EXPECT_EQ(ToUtf8(Entry.Key), Case.Key);
    EXPECT_EQ(ToUtf8(Entry.Value), Case.Value);
    EXPECT_EQ(Entry.Line, 2);
}

// The name of each row becomes part of the test name, so it must be unique in its table and made
// of letters, digits or underscores. The rows also pin down where splitting stops:
// "Url=Arena?Game=X" is cut at the first '=' only, "Path=a;b" keeps its semicolon, and a quoted
// value loses its outer quotes and its backslashes, while struct text keeps its quotes as written.
// The "\r" of a Windows line end is dropped.
INSTANTIATE_TEST_SUITE_P(
    Ini, FIniLineTest,
    ::testing::Values(FIniLineCase{"Plain", "Key=Value", EConfigLineOp::Set, "Key", "Value"},
                      FIniLineCase{"Blanks", "  Key  =  some value  ", EConfigLineOp::Set, "Key", "some value"},
                      FIniLineCase{"EmptyValue", "Key=", EConfigLineOp::Set, "Key", ""},
                      FIniLineCase{"Add", "+Maps=Arena", EConfigLineOp::Add, "Maps", "Arena"},
                      FIniLineCase{"AddDuplicate", ".Maps=Arena", EConfigLineOp::AddDuplicate, "Maps", "Arena"},
                      FIniLineCase{"Remove", "-Maps=Arena", EConfigLineOp::Remove, "Maps", "Arena"},
                      FIniLineCase{"ClearWithValue", "!Maps=ClearArray", EConfigLineOp::Clear, "Maps", "ClearArray"},
                      FIniLineCase{"ClearAlone", "!Maps", EConfigLineOp::Clear, "Maps", ""},
                      FIniLineCase{"Quoted", "Name=\"a \\\"b\\\" ; c\"", EConfigLineOp::Set, "Name", "a \"b\" ; c"},
                      FIniLineCase{"StructKeptWhole", "+ActionMappings=(ActionName=\"Jump\",Key=SpaceBar)",
                                   EConfigLineOp::Add, "ActionMappings", "(ActionName=\"Jump\",Key=SpaceBar)"},
                      FIniLineCase{"SemicolonInValue", "Path=a;b", EConfigLineOp::Set, "Path", "a;b"},
                      FIniLineCase{"EqualsInValue", "Url=Arena?Game=X", EConfigLineOp::Set, "Url", "Arena?Game=X"},
                      FIniLineCase{"CrLf", "Key=Value\r", EConfigLineOp::Set, "Key", "Value"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Feeds a small file with both comment styles, a blank line, a repeated section and a header with
// inner blanks, and expects no errors from any of them.
TEST(FIniParserTest, KeepsSectionsInOrderWithRepeatsAndOddNames)
{
    TArray<FConfigError> Errors;
    const TArray<FIniSection> Sections = FIniParser::Parse(FString(TEXT("; header comment\n"
                                                                        "[/Script/Engine.PlayerController]\n"
                                                                        "# note\n"
                                                                        "InputYawScale=2.5\n"
                                                                        "\n"
                                                                        "[Box]\n"
                                                                        "Extent=1\n"
                                                                        "[Box]\n"
                                                                        "Extent=2\n"
                                                                        "[ Spaced Name ]\n")),
                                                           FString(TEXT("map.ini")), Errors);
    EXPECT_TRUE(Errors.IsEmpty());
    // Four sections come back because the two [Box] headers are not merged at this stage; joining
    // them is not the parser's job.
    ASSERT_EQ(Sections.Num(), 4);
    EXPECT_EQ(ToUtf8(Sections[0].Name), "/Script/Engine.PlayerController");
    EXPECT_EQ(Sections[0].Line, 2);
    EXPECT_EQ(ToUtf8(Sections[1].Name), "Box");
    // Index 2 is the second [Box], so its first entry is Extent=2, not the Extent=1 of the section
    // before it.
    EXPECT_EQ(ToUtf8(Sections[2].Entries[0].Value), "2");
    EXPECT_EQ(ToUtf8(Sections[3].Name), "Spaced Name");
    // A header with nothing below it still gives a section, here with its outer blanks trimmed
    // from the name.
    EXPECT_TRUE(Sections[3].Entries.IsEmpty());
}

// Broken input and the full list of messages it must give, in order. Text is a std::string and not
// a C string because one row contains a zero byte, which would otherwise cut the input short.
struct FBadIniCase
{
    const char* Name;
    std::string Text;
    std::vector<const char*> Errors;
};

class FBadIniTest : public ::testing::TestWithParam<FBadIniCase>
{
};

// Every case ends with a good section, which must load whatever came before it.
TEST_P(FBadIniTest, ReportsFileAndLineAndLoadsTheRest)
{
    const FBadIniCase& Case = GetParam();
    FConfigFile File;
    TArray<FConfigError> Errors;
    // The leading newline ends the last line of the case, so [Good] always starts on a line of its
    // own, even after input that stops in the middle of a quote.
    const FString Text = FString::FromUtf8(Case.Text) + TEXT("\n[Good]\nKey=Loaded\n");
    // False means that at least one error was found, not that nothing was loaded: the value of
    // [Good] is still expected below.
    EXPECT_FALSE(File.CombineFromText(Text, FString(TEXT("Bad.ini")), &Errors));
    EXPECT_EQ(ErrorTexts(Errors), std::vector<std::string>(Case.Errors.begin(), Case.Errors.end()));
    EXPECT_EQ(Values(File, "Good", "Key"), std::vector<std::string>{"Loaded"});
}

// After a bad header the lines below it are skipped without an error of their own, so
// "[Broken\nKey=Skipped" gives one message, whereas "Key=1\nOther=2" with no header at all gives
// one for each line. In BinaryJunk the explicit lengths matter: 10 bytes are "[S]\n", "Key=" and
// two control bytes, and 7 bytes are 0xFF, 0xFE, a zero and "junk". Without the 7 the string would
// end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Ini, FBadIniTest,
    ::testing::Values(
        FBadIniCase{"OutsideAnySection",
                    "Key=1\nOther=2",
                    {"Bad.ini:1: line is outside any section", "Bad.ini:2: line is outside any section"}},
        FBadIniCase{"NoEquals", "[S]\nJustAWord", {"Bad.ini:2: expected Key=Value"}},
        FBadIniCase{"AddWithoutEquals", "[S]\n+Maps", {"Bad.ini:2: expected Key=Value"}},
        FBadIniCase{"MissingKey",
                    "[S]\n=value\n+=x",
                    {"Bad.ini:2: missing key before '='", "Bad.ini:3: missing key before '='"}},
        FBadIniCase{"UnterminatedHeader",
                    "[Broken\nKey=Skipped",
                    {"Bad.ini:1: section header has no closing ']'; its lines are skipped"}},
        FBadIniCase{"EmptyHeader", "[]\nKey=Skipped", {"Bad.ini:1: section header has no name; its lines are skipped"}},
        FBadIniCase{"TextAfterHeader",
                    "[S] trailing\nKey=Skipped",
                    {"Bad.ini:1: unexpected text after the section header; its lines are skipped"}},
        FBadIniCase{"UnterminatedQuotedValue", "[S]\nName=\"open", {"Bad.ini:2: quoted value is not closed"}},
        FBadIniCase{"TextAfterQuote", "[S]\nName=\"a\" b", {"Bad.ini:2: unexpected text after the closing quote"}},
        FBadIniCase{"OpenQuoteInStruct",
                    "[S]\n+ActionMappings=(ActionName=\"Jump,Key=SpaceBar)",
                    {"Bad.ini:2: value has a quote that is not closed"}},
        FBadIniCase{"BinaryJunk",
                    std::string("[S]\nKey=\x01\x02", 10) + "\n" + std::string("\xFF\xFE\x00junk", 7),
                    {"Bad.ini:2: line holds control characters or bytes that are no UTF-8",
                     "Bad.ini:3: line holds control characters or bytes that are no UTF-8"}},
        FBadIniCase{"CarriageReturnLinesCounted", "[S]\r\nok=1\r\nbroken\r\n", {"Bad.ini:3: expected Key=Value"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Two layers of edits to the key Maps and the array they must leave. Neither text carries a
// header, since the test adds [S] to both.
struct FLayerCase
{
    const char* Name;
    const char* Lower;
    const char* Upper;
    std::vector<const char*> Expected;
};

class FIniLayerTest : public ::testing::TestWithParam<FLayerCase>
{
};

TEST_P(FIniLayerTest, UpperLayerEditsTheArray)
{
    const FLayerCase& Case = GetParam();
    FConfigFile File;
    // Both texts go into the same file object, and the order of the calls is what makes the second
    // one the upper layer.
    EXPECT_TRUE(File.CombineFromText(FString(TEXT("[S]\n")) + FString::FromUtf8(Case.Lower), FString(TEXT("a"))));
    EXPECT_TRUE(File.CombineFromText(FString(TEXT("[S]\n")) + FString::FromUtf8(Case.Upper), FString(TEXT("b"))));
    EXPECT_EQ(Values(File, "S", "Maps"), std::vector<std::string>(Case.Expected.begin(), Case.Expected.end()));
}

// The operators work on what the lower layer left. With A, B, A2 below, "-Maps=B" leaves A, A2 in
// their old order and does not touch A2 for sharing a prefix. '+' skips a value that is present,
// while '.' adds it again. Keys match without regard to case, but values do not: "-Maps=a" leaves
// A alone. Plain sets replace the whole array, so with "Maps=A" and then "Maps=B" in one layer
// just B remains.
INSTANTIATE_TEST_SUITE_P(
    Ini, FIniLayerTest,
    ::testing::Values(FLayerCase{"SetReplacesAll", "+Maps=A\n+Maps=B", "Maps=C", {"C"}},
                      FLayerCase{"AddAppends", "+Maps=A", "+Maps=B", {"A", "B"}},
                      FLayerCase{"AddSkipsPresent", "+Maps=A", "+Maps=A", {"A"}},
                      FLayerCase{"AddDuplicateRepeats", "+Maps=A", ".Maps=A", {"A", "A"}},
                      FLayerCase{"RemoveTakesThatValue", "+Maps=A\n+Maps=B\n+Maps=A2", "-Maps=B", {"A", "A2"}},
                      FLayerCase{"RemoveNeedsExactValue", "+Maps=A", "-Maps=a", {"A"}},
                      FLayerCase{"ClearEmpties", "+Maps=A\n+Maps=B", "!Maps=ClearArray", {}},
                      FLayerCase{"ClearThenAdd", "+Maps=A", "!Maps\n+Maps=Z", {"Z"}},
                      FLayerCase{"KeysIgnoreCase", "+maps=A", "+MAPS=B", {"A", "B"}},
                      FLayerCase{"PlainRepeatLastWins", "", "Maps=A\nMaps=B", {"B"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Gives each test its own project and saved folders and an unset GConfig, then restores the global
// pointer. Tests may either start the whole config system or use a local FConfigCacheIni.
class FConfigCacheTest : public FPlatformTestBase
{
protected:
    void SetUp() override
    {
        FPlatformTestBase::SetUp();
        // Both overrides have to be set before a test loads anything, so that the layer files are
        // looked up below the test root and not in a real project.
        FPaths::SetProjectDirOverride(InRoot("Project"));
        FPaths::SetSavedDirOverride(InRoot("Saved"));
        PlatformFile().CreateDirectoryTree(*InRoot("Project/Config"));
        PlatformFile().CreateDirectoryTree(*InRoot("Saved/Config"));
        // The previous pointer is kept and GConfig cleared, so a test that finds it set knows that
        // InitializeConfigSystem did it.
        SavedGConfig = GConfig;
        GConfig = nullptr;
    }

    void TearDown() override
    {
        // Shutdown comes before the pointer is restored, so that it acts on the test's own config
        // system and not on the one that was there before.
        FConfigCacheIni::ShutdownConfigSystem();
        GConfig = SavedGConfig;
        // The console manager is shared by the whole process, so variables left registered would
        // leak into later tests. A test that registers a new name has to add it here; the loop
        // runs after every test, including those that registered none of them.
        for (const char* Name : {"test.ConfigAa", "test.ConfigMb", "test.ConfigLate", "test.ConfigCode"})
        {
            IConsoleManager::Get().UnregisterConsoleObject(*FString::FromUtf8(Name));
        }
        FPlatformTestBase::TearDown();
    }

    // Built together with the fixture, before SetUp runs, so it is already there when a test loads
    // its first file.
    FLogCapture Log;

private:
    // Holds the earlier GConfig between SetUp and TearDown; the fixture only puts it back and does
    // not delete it.
    FConfigCacheIni* SavedGConfig = nullptr;
};

// Runs the full start-up path with a default and a saved file for the same section and checks that
// the saved layer is applied on top, key by key.
TEST_F(FConfigCacheTest, SavedLayerOverridesDefault)
{
    WriteFile("Project/Config/DefaultGame.ini", "[/Script/Engine.GameMode]\n"
                                                "bHandleReplays=True\n"
                                                "RoundMinutes=5\n"
                                                "+Maps=Arena\n"
                                                "+Maps=Docks\n");
    WriteFile("Saved/Config/Game.ini", "[/Script/Engine.GameMode]\n"
                                       "RoundMinutes=8\n"
                                       "-Maps=Arena\n"
                                       "+Maps=Yard\n");
    FConfigCacheIni::InitializeConfigSystem();
    ASSERT_NE(GConfig, nullptr);
    int32 Minutes = 0;
    EXPECT_TRUE(GConfig->GetInt(TEXT("/Script/Engine.GameMode"), TEXT("RoundMinutes"), Minutes, GGameIni));
    EXPECT_EQ(Minutes, 8);
    bool bReplays = false;
    // Section and key are given in lower case on purpose, and bHandleReplays appears only in the
    // default file, so this also shows that untouched keys survive the saved layer.
    EXPECT_TRUE(GConfig->GetBool(TEXT("/script/engine.gamemode"), TEXT("bhandlereplays"), bReplays, GGameIni));
    EXPECT_TRUE(bReplays);
    TArray<FString> Maps;
    // The default file gives Arena, Docks; the saved file removes Arena and then appends Yard,
    // which leaves Docks, Yard and a returned count of 2.
    EXPECT_EQ(GConfig->GetArray(TEXT("/Script/Engine.GameMode"), TEXT("Maps"), Maps, GGameIni), 2);
    EXPECT_EQ(ToUtf8(Maps[0]), "Docks");
    EXPECT_EQ(ToUtf8(Maps[1]), "Yard");
    EXPECT_TRUE(GConfig->DoesSectionExist(TEXT("/Script/Engine.GameMode"), FString(TEXT("game"))));
    EXPECT_FALSE(GConfig->DoesSectionExist(TEXT("/Script/Engine.GameMode"), GEngineIni));
    // No input file was written, yet the family must still be there, so callers get an empty
    // config file and not null.
    EXPECT_NE(GConfig->FindConfigFile(GInputIni), nullptr);
}

TEST_F(FConfigCacheTest, ErrorsInFilesNameTheFileAndLine)
{
    WriteFile("Project/Config/DefaultEngine.ini", "[Ok]\nA=1\nbroken line\n");
    FConfigCacheIni Cache;
    TArray<FString> Errors;
    Cache.LoadFamily(GEngineIni, &Errors);
    ASSERT_EQ(Errors.Num(), 1);
    const std::string Expected = InRootUtf8("Project/Config/DefaultEngine.ini") + ":3: expected Key=Value";
    EXPECT_EQ(ToUtf8(Errors[0]), Expected);
    EXPECT_TRUE(Log.Contains(*FString::FromUtf8(Expected)));
    FString Value;
    // The good entry from the same section is still readable, so one bad line costs only itself.
    EXPECT_TRUE(Cache.GetString(TEXT("Ok"), TEXT("A"), Value, GEngineIni));
}

// Loads values that do and do not fit their type. A getter must return false for text it cannot
// read in full instead of using the leading part.
TEST_F(FConfigCacheTest, TypedGettersRefuseTextOfAnotherType)
{
    FConfigCacheIni Cache;
    EXPECT_TRUE(Cache.LoadFromText(GEngineIni,
                                   FString(TEXT("[S]\nInt=12\nBadInt=12abc\nFloat=0.5\nBadFloat=fast\nBool=yes\n"
                                                "BadBool=maybe\nQuoted=\"two words\"\n")),
                                   FString(TEXT("mem"))));
    int32 Int = -1;
    EXPECT_TRUE(Cache.GetInt(TEXT("S"), TEXT("Int"), Int, GEngineIni));
    EXPECT_EQ(Int, 12);
    EXPECT_FALSE(Cache.GetInt(TEXT("S"), TEXT("BadInt"), Int, GEngineIni));
    // The refused "12abc" also starts with 12, so the unchanged value alone proves little; the
    // false result above is what shows the refusal.
    EXPECT_EQ(Int, 12);
    EXPECT_FALSE(Cache.GetInt(TEXT("S"), TEXT("Missing"), Int, GEngineIni));
    // An unknown family is reported by a false result, just like a missing key.
    EXPECT_FALSE(Cache.GetInt(TEXT("S"), TEXT("Int"), Int, FString(TEXT("Unknown"))));
    float Float = -1.0f;
    EXPECT_TRUE(Cache.GetFloat(TEXT("S"), TEXT("Float"), Float, GEngineIni));
    // 0.5 has an exact binary form, so comparing without a tolerance holds here; a value such as
    // 0.1 would need more care.
    EXPECT_EQ(Float, 0.5f);
    EXPECT_FALSE(Cache.GetFloat(TEXT("S"), TEXT("BadFloat"), Float, GEngineIni));
    bool bValue = false;
    EXPECT_TRUE(Cache.GetBool(TEXT("S"), TEXT("Bool"), bValue, GEngineIni));
    EXPECT_TRUE(bValue);
    EXPECT_FALSE(Cache.GetBool(TEXT("S"), TEXT("BadBool"), bValue, GEngineIni));
    FString Text;
    EXPECT_TRUE(Cache.GetString(TEXT("S"), TEXT("Quoted"), Text, GEngineIni));
    EXPECT_EQ(ToUtf8(Text), "two words");
    EXPECT_TRUE(Log.Contains(TEXT("'12abc' is not a whole number")));
}

// Covers reading whole sections in both forms, then values that are set from code and never come
// from a file.
TEST_F(FConfigCacheTest, SectionsAndInMemoryWrites)
{
    FConfigCacheIni Cache;
    Cache.LoadFromText(GInputIni,
                       FString(TEXT("[/Script/Engine.InputSettings]\n"
                                    "+ActionMappings=(ActionName=\"Jump\",Key=SpaceBar)\n"
                                    "+AxisMappings=(AxisName=\"Turn\",Key=MouseX,Scale=1.0)\n")),
                       FString(TEXT("mem")));
    TArray<FConfigKeyValue> Pairs;
    ASSERT_TRUE(Cache.GetSection(TEXT("/Script/Engine.InputSettings"), Pairs, GInputIni));
    ASSERT_EQ(Pairs.Num(), 2);
    // The pairs come in file order and the leading '+' belongs to the operation, not to the key.
    EXPECT_EQ(ToUtf8(Pairs[1].Key), "AxisMappings");
    EXPECT_EQ(ToUtf8(Pairs[1].Value), "(AxisName=\"Turn\",Key=MouseX,Scale=1.0)");
    TArray<FString> Lines;
    ASSERT_TRUE(Cache.GetSection(TEXT("/Script/Engine.InputSettings"), Lines, GInputIni));
    // The overload that fills strings joins key and value with '=' again and keeps the struct text
    // as it was written.
    EXPECT_EQ(ToUtf8(Lines[0]), "ActionMappings=(ActionName=\"Jump\",Key=SpaceBar)");
    EXPECT_FALSE(Cache.GetSection(TEXT("Missing"), Pairs, GInputIni));
    // Pairs still held two entries from the call above, so this checks that a failed lookup clears
    // the output.
    EXPECT_TRUE(Pairs.IsEmpty());

    // Nothing was loaded for this family in this cache, so the first write has to create what it
    // needs, including the section.
    Cache.SetString(TEXT("New"), TEXT("Name"), TEXT("Value"), GGameIni);
    Cache.SetInt(TEXT("New"), TEXT("Count"), -3, GGameIni);
    Cache.SetBool(TEXT("New"), TEXT("Flag"), true, GGameIni);
    Cache.SetFloat(TEXT("New"), TEXT("Scale"), 2.5f, GGameIni);
    FString Text;
    int32 Count = 0;
    bool bFlag = false;
    float Scale = 0.0f;
    EXPECT_TRUE(Cache.GetString(TEXT("New"), TEXT("Name"), Text, GGameIni));
    EXPECT_TRUE(Cache.GetInt(TEXT("New"), TEXT("Count"), Count, GGameIni));
    EXPECT_TRUE(Cache.GetBool(TEXT("New"), TEXT("Flag"), bFlag, GGameIni));
    EXPECT_TRUE(Cache.GetFloat(TEXT("New"), TEXT("Scale"), Scale, GGameIni));
    EXPECT_EQ(ToUtf8(Text), "Value");
    EXPECT_EQ(Count, -3);
    EXPECT_TRUE(bFlag);
    EXPECT_EQ(Scale, 2.5f);
}

// Checks the order of rank between config values and values set from code, for variables
// registered both before and after start-up.
TEST_F(FConfigCacheTest, ConsoleVariablesSectionSetsWithTheConfigurationRank)
{
    IConsoleManager& Manager = IConsoleManager::Get();
    IConsoleVariable* AntiAliasing = Manager.RegisterConsoleVariable(TEXT("test.ConfigAa"), 2, TEXT(""));
    IConsoleVariable* MotionBlur = Manager.RegisterConsoleVariable(TEXT("test.ConfigMb"), 1, TEXT(""));
    IConsoleVariable* FromCode = Manager.RegisterConsoleVariable(TEXT("test.ConfigCode"), 1, TEXT(""));
    // This value is set before the config loads, so the 9 in the file meets a higher rank and must
    // lose; 5 is expected below.
    ASSERT_TRUE(FromCode->Set(5, ECVF_SetByCode));
    WriteFile("Project/Config/DefaultEngine.ini", "[ConsoleVariables]\n"
                                                  "test.ConfigAa=3\n"
                                                  "test.ConfigMb=0\n"
                                                  "test.ConfigLate=7\n"
                                                  "test.ConfigCode=9\n");
    WriteFile("Saved/Config/Engine.ini", "[ConsoleVariables]\ntest.ConfigAa=1\n");
    FConfigCacheIni::InitializeConfigSystem();

    // The default file asks for 3 and the saved file for 1. The layers are combined first, so the
    // variable ends at 1.
    EXPECT_EQ(AntiAliasing->GetInt(), 1);
    // The flags hold other bits as well, so the mask picks out the part that records who set the
    // value last.
    EXPECT_EQ(AntiAliasing->GetFlags() & ECVF_SetByMask, ECVF_SetByConsoleVariablesIni);
    EXPECT_EQ(MotionBlur->GetInt(), 0);
    EXPECT_EQ(FromCode->GetInt(), 5);
    // Code ranks above the config, so a later set from code must still be accepted.
    EXPECT_TRUE(AntiAliasing->Set(2, ECVF_SetByCode));

    // This name was not registered when the config was applied. The 7 from the file has to wait
    // and replace the default of 1 on registration.
    IConsoleVariable* Late = Manager.RegisterConsoleVariable(TEXT("test.ConfigLate"), 1, TEXT(""));
    EXPECT_EQ(Late->GetInt(), 7);
}

// With no layer files at all, each family must exist, have no sections and cause no warning or
// error, since absent files are a normal case.
TEST_F(FConfigCacheTest, MissingFilesGiveEmptyFamilies)
{
    FConfigCacheIni::InitializeConfigSystem();
    for (const FString* Family : {&GEngineIni, &GGameIni, &GInputIni})
    {
        const FConfigFile* File = GConfig->FindConfigFile(*Family);
        ASSERT_NE(File, nullptr);
        EXPECT_TRUE(File->GetSectionNames().IsEmpty());
    }
    EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Warning) + Log.CountAtVerbosity(ELogVerbosity::Error), 0);
}

TEST_F(FConfigCacheTest, FolderNamedLikeALayerIsSkipped)
{
    // A folder takes the place of the saved layer file; loading must pass over it without
    // reporting an error.
    PlatformFile().CreateDirectoryTree(*InRoot("Saved/Config/Game.ini"));
    FConfigCacheIni Cache;
    TArray<FString> Errors;
    Cache.LoadFamily(GGameIni, &Errors);
    EXPECT_TRUE(Errors.IsEmpty());

    FConfigFile File;
    TArray<FConfigError> FileErrors;
    WriteFile("plain.ini", "[S]\nA=1\n");
    EXPECT_TRUE(File.CombineFromFile(InRoot("plain.ini"), &FileErrors));
    // A missing file gives false but adds no error, so callers have to look at the result and not
    // just at the array. What the earlier call combined stays in place, as the last check shows.
    EXPECT_FALSE(File.CombineFromFile(InRoot("absent.ini"), &FileErrors));
    EXPECT_TRUE(FileErrors.IsEmpty());
    EXPECT_EQ(Values(File, "S", "A"), std::vector<std::string>{"1"});
}

// Struct text and its expected fields. Each inner row has exactly three parts: key, value, and "q"
// for a quoted value or an empty string for a raw one. The test reads all three by index.
struct FStructCase
{
    const char* Name;
    const char* Text;
    std::vector<std::vector<const char*>> Fields;
};

class FStructTextTest : public ::testing::TestWithParam<FStructCase>
{
};

TEST_P(FStructTextTest, SplitsFields)
{
    const FStructCase& Case = GetParam();
    TArray<FStructTextField> Fields;
    FString Error;
    ASSERT_TRUE(FStructTextParser::Parse(FString::FromUtf8(Case.Text), Fields, Error)) << ToUtf8(Error);
    ASSERT_EQ(Fields.Num(), static_cast<int32>(Case.Fields.size()));
    for (int32 Index = 0; Index < Fields.Num(); ++Index)
    {
        EXPECT_EQ(ToUtf8(Fields[Index].Key), Case.Fields[Index][0]);
        EXPECT_EQ(ToUtf8(Fields[Index].Value), Case.Fields[Index][1]);
        // The marker is wrapped in std::string because comparing two C strings with == would
        // compare their addresses.
        EXPECT_EQ(Fields[Index].bQuoted, std::string(Case.Fields[Index][2]) == "q");
    }
}

// Only the top level is split. A nested group stays one raw value with its inner blanks and
// quotes, and brackets inside quotes do not count: in DeepNesting the ')' in "1)" does not close
// Max. Quoted values lose their quotes and escapes. "A=" and "B=\"\"" both give empty text, and
// only bQuoted tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Struct, FStructTextTest,
    ::testing::Values(
        FStructCase{
            "Mapping", "(ActionName=\"Jump\",Key=SpaceBar)", {{"ActionName", "Jump", "q"}, {"Key", "SpaceBar", ""}}},
        FStructCase{"QuotedComma",
                    "(Key=Value,Key2=\"quoted, text\",Nested=(A=1))",
                    {{"Key", "Value", ""}, {"Key2", "quoted, text", "q"}, {"Nested", "(A=1)", ""}}},
        FStructCase{"DeepNesting",
                    "( Box = ( Min = (X=0,Y=0) , Max=(X=\"1)\",Y=2) ) , Flag=True )",
                    {{"Box", "( Min = (X=0,Y=0) , Max=(X=\"1)\",Y=2) )", ""}, {"Flag", "True", ""}}},
        FStructCase{"Escapes", "(Text=\"say \\\"hi\\\" \\\\ bye\")", {{"Text", "say \"hi\" \\ bye", "q"}}},
        FStructCase{"EmptyValues", "(A=,B=\"\")", {{"A", "", ""}, {"B", "", "q"}}}, FStructCase{"Empty", " ( ) ", {}},
        FStructCase{"ClassPath",
                    "(Class=/Script/Kestovar.KVPlayerControllerBase)",
                    {{"Class", "/Script/Kestovar.KVPlayerControllerBase", ""}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Malformed struct text and the exact message it must give, position included.
struct FBadStructCase
{
    const char* Name;
    const char* Text;
    const char* Error;
};

class FBadStructTextTest : public ::testing::TestWithParam<FBadStructCase>
{
};

TEST_P(FBadStructTextTest, SaysWhereAndWhat)
{
    const FBadStructCase& Case = GetParam();
    TArray<FStructTextField> Fields;
    // The array starts with one field, so the last check proves that a failed parse empties the
    // output and leaves nothing stale or half done.
    Fields.AddDefaulted();
    FString Error;
    EXPECT_FALSE(FStructTextParser::Parse(FString::FromUtf8(Case.Text), Fields, Error));
    EXPECT_EQ(ToUtf8(Error), Case.Error);
    EXPECT_TRUE(Fields.IsEmpty());
}

// Positions count from 1. A missing final ')' is reported one past the end, so "(A=1,B=2" with its
// 8 characters gives 9, while an open quote or inner bracket is reported where it began. In
// "(A=((B=1)" the only ')' closes the bracket at 5, which leaves the one at 4 open. Blanks are
// skipped before leftover text is reported, so "(A=1) extra" points at the 'e', character 7.
INSTANTIATE_TEST_SUITE_P(
    Struct, FBadStructTextTest,
    ::testing::Values(FBadStructCase{"NoParenthesis", "Key=Value", "at character 1: expected '(' to open the value"},
                      FBadStructCase{"Empty", "", "at character 1: expected '(' to open the value"},
                      FBadStructCase{"NotClosed", "(A=1,B=2", "at character 9: missing ')' at the end"},
                      FBadStructCase{"OpenQuote", "(A=\"text)", "at character 4: quoted text is not closed"},
                      FBadStructCase{"OpenQuoteInRaw", "(A=x\"y)", "at character 5: quoted text is not closed"},
                      FBadStructCase{"OpenNested", "(A=(B=1)", "at character 9: missing ')' at the end"},
                      FBadStructCase{"OpenNestedDeep", "(A=((B=1)", "at character 4: '(' is not closed"},
                      FBadStructCase{"NoEquals", "(A)", "at character 3: expected '=' after the field name 'A'"},
                      FBadStructCase{"NoKey", "(=1)", "at character 2: expected a field name"},
                      FBadStructCase{"TrailingComma", "(A=1,)", "at character 6: expected a field name"},
                      FBadStructCase{"TextAfterQuote", "(A=\"x\"y)", "at character 7: expected ',' or ')'"},
                      FBadStructCase{"TextAfterClose", "(A=1) extra",
                                     "at character 7: unexpected text after the closing ')'"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A list holds bare values without keys but follows the same rules for quotes and nesting, so the
// comma in "b, c" and those inside the inner brackets do not split.
TEST(FStructTextList, SplitsElementsAndRejectsHoles)
{
    TArray<FString> Elements;
    FString Error;
    ASSERT_TRUE(FStructTextParser::ParseList(FString(TEXT("(A, \"b, c\" ,(X=1,Y=(2)))")), Elements, Error));
    ASSERT_EQ(Elements.Num(), 3);
    EXPECT_EQ(ToUtf8(Elements[0]), "A");
    EXPECT_EQ(ToUtf8(Elements[1]), "b, c");
    EXPECT_EQ(ToUtf8(Elements[2]), "(X=1,Y=(2))");
    // An empty list is valid. The array still holds three elements from the first call, so the
    // parser has to clear it.
    EXPECT_TRUE(FStructTextParser::ParseList(FString(TEXT("()")), Elements, Error));
    EXPECT_TRUE(Elements.IsEmpty());
    // A gap between commas is an error and not an empty element; the position is that of the
    // second comma, character 4.
    EXPECT_FALSE(FStructTextParser::ParseList(FString(TEXT("(A,,B)")), Elements, Error));
    EXPECT_EQ(ToUtf8(Error), "at character 4: expected a value");
}

// Field lookup ignores case, as "key" finds Key, and gives null for a name that is not there, so
// callers must check before using the result.
TEST(FStructTextFind, LooksUpWithoutCase)
{
    TArray<FStructTextField> Fields;
    FString Error;
    ASSERT_TRUE(FStructTextParser::Parse(FString(TEXT("(ActionName=Jump,Key=SpaceBar)")), Fields, Error));
    const FStructTextField* Key = FStructTextParser::FindField(Fields, TEXT("key"));
    ASSERT_NE(Key, nullptr);
    EXPECT_EQ(ToUtf8(Key->Value), "SpaceBar");
    EXPECT_EQ(FStructTextParser::FindField(Fields, TEXT("Scale")), nullptr);
}

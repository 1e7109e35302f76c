/*
 * Checks the console manager through its public interface: registration, lookup, type conversion,
 * write priority and typed console input. Register notes each name it is given, so that TearDown
 * can remove it from the process-wide manager, and the fixture carries a log capture in which
 * tests look for the manager's messages. The parameterised fixtures add a table of cases, and one
 * test body reads its row with GetParam. A refused write must leave both the stored value and the
 * rank held in the flags as they were.
 */
#include "HAL/IConsoleManager.h"

#include "Logging/LogCapture.h"
#include "Misc/OutputDevice.h"

#include "PlatformTestHelpers.h"

#include <string>
#include <vector>

using KvPlatformTest::ToUtf8;

namespace
{
class FLineCollector final : public FOutputDevice
{
public:
    void Serialize(const TCHAR* Text, ELogVerbosity::Type, const FName&) override
    {
        Lines.push_back(ToUtf8(FString(Text)));
    }
    std::vector<std::string> Lines;
};

// GetFlags mixes behaviour flags such as ECVF_ReadOnly with the rank of the last accepted write.
// The mask leaves just the rank, so it can be compared with a single ECVF_SetBy value.
EConsoleVariableFlags RankOf(const IConsoleVariable& Variable)
{
    return static_cast<EConsoleVariableFlags>(Variable.GetFlags() & ECVF_SetByMask);
}
} // namespace

// Each test registers its variables under fresh names and removes them afterwards, since the
// console manager lives for the whole process.
class FConsoleManagerTest : public ::testing::Test
{
protected:
    // GoogleTest also calls this after a failed ASSERT, which merely returns from the test body,
    // so names are released on that path too. A name left behind would make the next registration
    // of it return the old variable with its old value and rank.
    void TearDown() override
    {
        for (const FString& Name : Registered)
        {
            IConsoleManager::Get().UnregisterConsoleObject(*Name);
        }
    }

    template <typename T>
    IConsoleVariable* Register(const TCHAR* Name, const T& Default, uint32 Flags = ECVF_Default)
    {
        // The name is noted before registration is tried, so refused names, such as the empty one,
        // are also passed to UnregisterConsoleObject.
        Registered.push_back(FString(Name));
        return IConsoleManager::Get().RegisterConsoleVariable(Name, Default, TEXT("Help text."), Flags);
    }

    FLogCapture Log;

private:
    std::vector<FString> Registered;
};

struct FPriorityCase
{
    const char* Name;
    EConsoleVariableFlags FirstSetBy;
    EConsoleVariableFlags SecondSetBy;
    bool bSecondTaken;
};

class FConsolePriorityTest : public FConsoleManagerTest, public ::testing::WithParamInterface<FPriorityCase>
{
};

// Writes 1 and then 2 with the two ranks of the case. For CodeAfterConsole the second write
// returns false, 1 and the console rank stay, and the log mentions the ignored write. For
// ConsoleOverCode it returns true and leaves 2 with console rank.
TEST_P(FConsolePriorityTest, LowerRankIsRefused)
{
    const FPriorityCase& Case = GetParam();
    IConsoleVariable* Variable = Register(TEXT("test.Priority"), 0);
    ASSERT_NE(Variable, nullptr);
    // A new variable already has constructor rank, so the cases that begin with
    // ECVF_SetByConstructor rely on equal rank being enough here.
    ASSERT_TRUE(Variable->Set(1, Case.FirstSetBy));
    EXPECT_EQ(RankOf(*Variable), Case.FirstSetBy);

    EXPECT_EQ(Variable->Set(2, Case.SecondSetBy), Case.bSecondTaken);
    EXPECT_EQ(Variable->GetInt(), Case.bSecondTaken ? 2 : 1);
    EXPECT_EQ(RankOf(*Variable), Case.bSecondTaken ? Case.SecondSetBy : Case.FirstSetBy);
    EXPECT_EQ(Log.Contains(TEXT("was ignored")), !Case.bSecondTaken);
}

// The order under test, from lowest to highest, is constructor, ini, command line, code, console.
// The accepted rows climb one step or repeat a rank, and the refused rows go down.
INSTANTIATE_TEST_SUITE_P(
    Console, FConsolePriorityTest,
    ::testing::Values(FPriorityCase{"IniOverConstructor", ECVF_SetByConstructor, ECVF_SetByConsoleVariablesIni, true},
                      FPriorityCase{"CommandlineOverIni", ECVF_SetByConsoleVariablesIni, ECVF_SetByCommandline, true},
                      FPriorityCase{"CodeOverCommandline", ECVF_SetByCommandline, ECVF_SetByCode, true},
                      FPriorityCase{"ConsoleOverCode", ECVF_SetByCode, ECVF_SetByConsole, true},
                      FPriorityCase{"CodeAgainAfterCode", ECVF_SetByCode, ECVF_SetByCode, true},
                      FPriorityCase{"ConsoleAgainAfterConsole", ECVF_SetByConsole, ECVF_SetByConsole, true},
                      FPriorityCase{"CodeAfterConsole", ECVF_SetByConsole, ECVF_SetByCode, false},
                      FPriorityCase{"IniAfterCommandline", ECVF_SetByCommandline, ECVF_SetByConsoleVariablesIni, false},
                      FPriorityCase{"ConstructorAfterIni", ECVF_SetByConsoleVariablesIni, ECVF_SetByConstructor, false},
                      FPriorityCase{"CommandlineAfterConsole", ECVF_SetByConsole, ECVF_SetByCommandline, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Read-only is judged apart from rank: the four sources in the loop outrank the constructor and
// would win on an ordinary variable, yet each write must fail.
TEST_F(FConsoleManagerTest, ReadOnlyTakesNothingButTheConstructorsValue)
{
    IConsoleVariable* Variable = Register(TEXT("test.ReadOnly"), 7, ECVF_ReadOnly);
    ASSERT_NE(Variable, nullptr);
    for (const EConsoleVariableFlags SetBy :
         {ECVF_SetByConsoleVariablesIni, ECVF_SetByCommandline, ECVF_SetByCode, ECVF_SetByConsole})
    {
        EXPECT_FALSE(Variable->Set(TEXT("8"), SetBy));
    }
    EXPECT_EQ(Variable->GetInt(), 7);
    EXPECT_TRUE(Variable->GetFlags() & ECVF_ReadOnly);
    EXPECT_TRUE(Log.Contains(TEXT("read only")));
}

// Lookup ignores case but needs the whole name, so one extra letter finds nothing. GetName still
// returns the spelling used at registration.
TEST_F(FConsoleManagerTest, LookupIgnoresCaseAndMissingNamesGiveNull)
{
    IConsoleVariable* Variable = Register(TEXT("r.Test.AntiAliasing"), 2, ECVF_RenderThreadSafe);
    ASSERT_NE(Variable, nullptr);
    EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("R.TEST.ANTIALIASING")), Variable);
    EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("r.Test.AntiAliasingX")), nullptr);
    EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(nullptr), nullptr);
    EXPECT_EQ(ToUtf8(FString(Variable->GetName())), "r.Test.AntiAliasing");
    EXPECT_EQ(ToUtf8(FString(Variable->GetHelp())), "Help text.");
}

// An empty name or one with a blank yields null. A name that differs just in case counts as taken:
// the second call returns the first variable and its float default of 5 is dropped, so the int
// value stays 1.
TEST_F(FConsoleManagerTest, BadNamesAndSecondRegistrations)
{
    EXPECT_EQ(Register(TEXT(""), 1), nullptr);
    EXPECT_EQ(Register(TEXT("has blank"), 1), nullptr);
    IConsoleVariable* First = Register(TEXT("test.Twice"), 1);
    IConsoleVariable* Second = IConsoleManager::Get().RegisterConsoleVariable(TEXT("TEST.twice"), 5.0f, TEXT(""));
    EXPECT_EQ(First, Second);
    EXPECT_EQ(First->GetInt(), 1);
    EXPECT_TRUE(Log.Contains(TEXT("already registered")));
}

struct FTextWriteCase
{
    const char* Name;
    // Selects the branch in RegisterOfType: 0 for int, 1 for float, 2 for bool, any other value
    // for a string.
    int32 Type;
    const char* Text;
    bool bTaken;
    const char* ExpectedString;
};

class FConsoleTextWriteTest : public FConsoleManagerTest, public ::testing::WithParamInterface<FTextWriteCase>
{
protected:
    IConsoleVariable* RegisterOfType(int32 Type)
    {
        switch (Type)
        {
        case 0:
            return Register(TEXT("test.Typed"), 3);
        case 1:
            return Register(TEXT("test.Typed"), 0.5f);
        case 2:
            return Register(TEXT("test.Typed"), true);
        default:
            return Register(TEXT("test.Typed"), FString(TEXT("start")));
        }
    }
};

// Text is parsed by the variable's own type, and a failed parse must change neither value nor
// rank. The int case " 12 " reads back as "12" with code rank, the one Set uses when none is
// passed; "abc" leaves "3" with constructor rank.
TEST_P(FConsoleTextWriteTest, ParsesByTypeOrKeepsTheValue)
{
    const FTextWriteCase& Case = GetParam();
    IConsoleVariable* Variable = RegisterOfType(Case.Type);
    ASSERT_NE(Variable, nullptr);
    EXPECT_EQ(Variable->Set(*FString::FromUtf8(Case.Text)), Case.bTaken);
    EXPECT_EQ(ToUtf8(Variable->GetString()), Case.ExpectedString);
    EXPECT_EQ(RankOf(*Variable), Case.bTaken ? ECVF_SetByCode : ECVF_SetByConstructor);
}

// An int takes surrounding blanks but no fraction, no empty text and nothing beyond 32 bits:
// 3000000000 is above 2147483647. A bool takes words and numbers, where the non-zero 2 counts as
// true. BoolJunk expects "true" because that is the default in RegisterOfType.
INSTANTIATE_TEST_SUITE_P(Console, FConsoleTextWriteTest,
                         ::testing::Values(FTextWriteCase{"IntNumber", 0, " 12 ", true, "12"},
                                           FTextWriteCase{"IntJunk", 0, "abc", false, "3"},
                                           FTextWriteCase{"IntFraction", 0, "1.5", false, "3"},
                                           FTextWriteCase{"IntOverflow", 0, "3000000000", false, "3"},
                                           FTextWriteCase{"IntEmpty", 0, "", false, "3"},
                                           FTextWriteCase{"FloatNumber", 1, "2.25", true, "2.25"},
                                           FTextWriteCase{"FloatJunk", 1, "fast", false, "0.5"},
                                           FTextWriteCase{"FloatNaN", 1, "nan", false, "0.5"},
                                           FTextWriteCase{"BoolWord", 2, "off", true, "false"},
                                           FTextWriteCase{"BoolNumber", 2, "2", true, "true"},
                                           FTextWriteCase{"BoolJunk", 2, "maybe", false, "true"},
                                           FTextWriteCase{"StringAnything", 3, "any text", true, "any text"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Access through another type converts the value but keeps the variable's own type. Float to int
// cuts toward zero, so 2.75 gives 2 and -1.9 gives -1, where rounding down would give -2.
TEST_F(FConsoleManagerTest, ValuesConvertBetweenTypes)
{
    IConsoleVariable* Float = Register(TEXT("test.Float"), 2.75f);
    EXPECT_EQ(Float->GetInt(), 2);
    EXPECT_TRUE(Float->Set(-1.9f));
    EXPECT_EQ(Float->GetInt(), -1);
    EXPECT_FALSE(Float->Set(std::numeric_limits<float>::infinity()));

    IConsoleVariable* Int = Register(TEXT("test.Int"), 1);
    EXPECT_EQ(Int->GetFloat(), 1.0f);
    EXPECT_TRUE(Int->GetBool());
    EXPECT_TRUE(Int->Set(4.9f));
    EXPECT_EQ(Int->GetInt(), 4);

    IConsoleVariable* Text = Register(TEXT("test.Text"), FString(TEXT("42")));
    EXPECT_EQ(Text->GetInt(), 42);
    EXPECT_EQ(Text->GetFloat(), 42.0f);
    EXPECT_TRUE(Text->Set(7));
    EXPECT_EQ(ToUtf8(Text->GetString()), "7");
    EXPECT_TRUE(Text->Set(TEXT("words")));
    EXPECT_EQ(Text->GetInt(), 0);
}

// A value set for an unknown name is held until that name is registered. It then replaces the
// default of 1 with 9 and brings its ini rank along, so later writes are judged against that rank.
TEST_F(FConsoleManagerTest, ValuesGivenBeforeRegistrationApplyWithTheirRank)
{
    IConsoleManager& Manager = IConsoleManager::Get();
    EXPECT_TRUE(Manager.SetConsoleVariableByName(TEXT("test.Later"), TEXT("9"), ECVF_SetByConsoleVariablesIni));
    EXPECT_EQ(Manager.FindConsoleVariable(TEXT("test.Later")), nullptr);
    IConsoleVariable* Variable = Register(TEXT("test.Later"), 1);
    ASSERT_NE(Variable, nullptr);
    EXPECT_EQ(Variable->GetInt(), 9);
    EXPECT_EQ(RankOf(*Variable), ECVF_SetByConsoleVariablesIni);
    EXPECT_TRUE(Variable->Set(3, ECVF_SetByCode));

    EXPECT_TRUE(Manager.SetConsoleVariableByName(TEXT("TEST.LATER"), TEXT("4"), ECVF_SetByConsole));
    EXPECT_EQ(Variable->GetInt(), 4);
    EXPECT_FALSE(Manager.SetConsoleVariableByName(TEXT("bad name"), TEXT("4"), ECVF_SetByConsole));
}

TEST_F(FConsoleManagerTest, AutoVariableLivesForItsScope)
{
    {
        TAutoConsoleVariable<int32> Scoped(TEXT("test.Scoped"), 5, TEXT("Scoped help."), ECVF_Cheat);
        IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(TEXT("test.Scoped"));
        ASSERT_EQ(Found, Scoped.AsVariable());
        EXPECT_EQ(Scoped.GetValueOnGameThread(), 5);
        EXPECT_TRUE(Scoped->GetFlags() & ECVF_Cheat);
        Scoped->Set(6);
        EXPECT_EQ(Scoped.GetValueOnGameThread(), 6);

        // A second declaration of the name shares the variable but never removes it.
        {
            TAutoConsoleVariable<int32> Duplicate(TEXT("test.Scoped"), 1, TEXT(""));
            EXPECT_EQ(Duplicate.AsVariable(), Scoped.AsVariable());
        }
        // Duplicate is destroyed by now; had its destructor unregistered the name, Scoped would be
        // left with a removed variable.
        EXPECT_NE(IConsoleManager::Get().FindConsoleVariable(TEXT("test.Scoped")), nullptr);
    }
    EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("test.Scoped")), nullptr);

    TAutoConsoleVariable<FString> Text(TEXT("test.ScopedText"), FString(TEXT("a")), TEXT(""));
    TAutoConsoleVariable<float> Real(TEXT("test.ScopedFloat"), 1.5f, TEXT(""));
    TAutoConsoleVariable<bool> Flag(TEXT("test.ScopedBool"), true, TEXT(""));
    EXPECT_EQ(ToUtf8(Text.GetValueOnGameThread()), "a");
    EXPECT_EQ(Real.GetValueOnGameThread(), 1.5f);
    EXPECT_TRUE(Flag.GetValueOnGameThread());
}

struct FConsoleInputCase
{
    const char* Name;
    const char* Input;
    bool bHandled;
    int32 ExpectedValue;
    const char* ExpectedOutput;
};

class FConsoleInputTest : public FConsoleManagerTest, public ::testing::WithParamInterface<FConsoleInputCase>
{
};

// A name with a value sets the variable, a name alone prints it, and a question mark prints the
// help. Handled means that the name was found, not that the value was taken: "fast" returns true
// although 1 stays.
TEST_P(FConsoleInputTest, SetsOrPrintsTheVariable)
{
    const FConsoleInputCase& Case = GetParam();
    IConsoleVariable* Variable = Register(TEXT("r.Input.MotionBlur"), 1);
    ASSERT_NE(Variable, nullptr);
    FLineCollector Output;
    EXPECT_EQ(IConsoleManager::Get().ProcessUserConsoleInput(*FString::FromUtf8(Case.Input), Output), Case.bHandled);
    EXPECT_EQ(Variable->GetInt(), Case.ExpectedValue);
    if (*Case.ExpectedOutput)
    {
        ASSERT_EQ(Output.Lines.size(), 1u);
        EXPECT_NE(Output.Lines[0].find(Case.ExpectedOutput), std::string::npos) << Output.Lines[0];
    }
    else
    {
        EXPECT_TRUE(Output.Lines.empty());
    }
}

// TwoValues starts with 1, which is also the registered value, so GetInt alone could not tell a
// refusal from a write; the expected message settles it. An unknown name and a blank line write
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Console, FConsoleInputTest,
    ::testing::Values(FConsoleInputCase{"Set", "r.Input.MotionBlur 0", true, 0, "r.Input.MotionBlur = \"0\""},
                      FConsoleInputCase{"SetIgnoresCaseAndBlanks", "  R.INPUT.MOTIONBLUR   3  ", true, 3,
                                        "r.Input.MotionBlur = \"3\""},
                      FConsoleInputCase{"SetQuoted", "r.Input.MotionBlur \"4\"", true, 4, "= \"4\""},
                      FConsoleInputCase{"Print", "r.Input.MotionBlur", true, 1, "LastSetBy: Constructor"},
                      FConsoleInputCase{"Help", "r.Input.MotionBlur ?", true, 1, "Help text."},
                      FConsoleInputCase{"NotANumber", "r.Input.MotionBlur fast", true, 1, "the value stays 1"},
                      FConsoleInputCase{"TwoValues", "r.Input.MotionBlur 1 2", true, 1, "the value stays 1"},
                      FConsoleInputCase{"UnknownName", "r.Input.Other 1", false, 1, ""},
                      FConsoleInputCase{"Empty", "   ", false, 1, ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Typed input is written with console rank, the highest in the priority table, so the later write
// from code is refused and 3 stays.
TEST_F(FConsoleManagerTest, ConsoleWriteOutranksLaterCode)
{
    IConsoleVariable* Variable = Register(TEXT("r.Input.AntiAliasing"), 2);
    FLineCollector Output;
    ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("r.Input.AntiAliasing 3"), Output));
    EXPECT_EQ(RankOf(*Variable), ECVF_SetByConsole);
    EXPECT_FALSE(Variable->Set(1, ECVF_SetByCode));
    EXPECT_EQ(Variable->GetInt(), 3);
}

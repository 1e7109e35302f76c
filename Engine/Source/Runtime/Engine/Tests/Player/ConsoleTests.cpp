/*
 * Checks how a controller's ConsoleCommand finds and runs a command: first on the controller, then
 * its pawn, then its cheat manager, and after those among the console variables. The tests build
 * classes at run time, add functions to them, and have those functions record who ran or what
 * arguments arrived. The returned text is checked as well, since refusals and unknown commands are
 * reported through it. Classes must have their functions before a player is made from them here,
 * as each test does.
 */
#include "HAL/IConsoleManager.h"
#include "Player/PlayerTestFixture.h"

using KvPlayerTest::Narrow;

namespace
{

class ConsoleTest : public FPlayerTest
{
protected:
    void SetUp() override
    {
        FPlayerTest::SetUp();
        AddFloor(0.0f);
    }

    // A content Exec function that records which object ran it.
    void AddProbe(UClass* Class, const TCHAR* Name, const char* Who)
    {
        // The callback keeps the Who pointer and this, so callers pass string literals and the
        // fixture must outlive the call. A failed assertion returns from this helper only; the
        // calling test goes on.
        ASSERT_NE(AddContentFunction(Class, Name, FUNC_Exec | FUNC_Public, {},
                                     [this, Who](FContentCall&) { Ran.push_back(Who); }),
                  nullptr);
    }

    // A controller of ControllerClass with its own cheat manager of CheatClass, possessing a character of
    // CharacterClass.
    APlayerController* MakePlayer(UClass* ControllerClass, UClass* CharacterClass, UClass* CheatClass)
    {
        // Callers pass null for a class when the test needs nothing special of it. A null
        // CheatClass keeps the cheat manager the controller got when it was spawned.
        APlayerController* const Controller = SpawnLocalPlayerController(ControllerClass);
        if (CheatClass)
        {
            // The spawn may already have made a manager of another class. Dropping it and setting
            // CheatClass before AddCheats makes the new one come from CheatClass; true asks for it
            // whatever the net mode.
            Controller->CheatManager = nullptr;
            Controller->CheatClass = CheatClass;
            Controller->AddCheats(true);
        }
        Controller->Possess(SpawnCharacterOnFloor(0.0f, 0.0f, CharacterClass));
        return Controller;
    }

    // Names of the objects whose probes ran, in call order. It lives as long as the test, so loops
    // have to clear it themselves.
    std::vector<std::string> Ran;
};

TEST_F(ConsoleTest, TheControllerComesBeforeThePawnWhichComesBeforeTheCheatManager)
{
    // The flags say which objects have the command; Expected is the first of them in search order.
    struct FCase
    {
        bool bController;
        bool bPawn;
        bool bCheat;
        const char* Expected;
    };
    // The first three rows take away the leading holder one at a time. The last two leave a gap,
    // so an object without the command must neither stop the search nor win it.
    const FCase Cases[] = {
        {true, true, true, "controller"},  {false, true, true, "pawn"},  {false, false, true, "cheat"},
        {true, false, true, "controller"}, {false, true, false, "pawn"},
    };
    for (const FCase& Case : Cases)
    {
        // New classes for each case, because a probe added to a class would still be there for the
        // next one.
        UClass* const ControllerClass = MakeContentClass(APlayerController::StaticClass());
        UClass* const CharacterClass = MakeContentClass(ACharacter::StaticClass());
        UClass* const CheatClass = MakeContentClass(UCheatManager::StaticClass());
        if (Case.bController)
        {
            AddProbe(ControllerClass, TEXT("Probe"), "controller");
        }
        if (Case.bPawn)
        {
            AddProbe(CharacterClass, TEXT("Probe"), "pawn");
        }
        if (Case.bCheat)
        {
            AddProbe(CheatClass, TEXT("Probe"), "cheat");
        }
        APlayerController* const Controller = MakePlayer(ControllerClass, CharacterClass, CheatClass);
        Ran.clear();
        // Typed in lower case although the function is named "Probe", so the lookup must ignore
        // case.
        Controller->ConsoleCommand(FString(TEXT("probe")));
        // Exactly one entry shows that the search ends at the first holder. The assertion also
        // guards the index below.
        ASSERT_EQ(Ran.size(), 1u);
        EXPECT_EQ(Ran[0], Case.Expected);
        // The pawn goes first, while the controller can still name it. The next case spawns its
        // character at the same spot, which has to be free.
        Controller->GetPawn()->Destroy();
        Controller->Destroy();
    }
}

TEST_F(ConsoleTest, OnlyExecFunctionsAreCommands)
{
    UClass* const ControllerClass = MakeContentClass(APlayerController::StaticClass());
    // Callable from content but without FUNC_Exec, the one flag that matters here. The console
    // must treat the name as unknown.
    ASSERT_NE(AddContentFunction(ControllerClass, TEXT("NotACommand"), FUNC_BlueprintCallable | FUNC_Public, {},
                                 [this](FContentCall&) { Ran.push_back("ran"); }),
              nullptr);
    APlayerController* const Controller = MakePlayer(ControllerClass, nullptr, nullptr);
    const FString Output = Controller->ConsoleCommand(FString(TEXT("NotACommand")));
    EXPECT_TRUE(Ran.empty());
    EXPECT_EQ(Narrow(Output), "Command not recognized: NotACommand");
}

TEST_F(ConsoleTest, AnImplementableEventCommandWithoutImplementationDoesNothing)
{
    UClass* const CharacterClass = MakeContentClass(ACharacter::StaticClass());
    // An event with a null body stands for a command that is declared but was given no
    // implementation.
    ASSERT_NE(AddContentFunction(CharacterClass, TEXT("QuietCommand"),
                                 FUNC_Exec | FUNC_Event | FUNC_BlueprintEvent | FUNC_Public, {}, nullptr),
              nullptr);
    UClass* const CheatClass = MakeContentClass(UCheatManager::StaticClass());
    // The cheat manager has a working command of the same name, so a search that went on past the
    // pawn would show up in Ran.
    AddProbe(CheatClass, TEXT("QuietCommand"), "cheat");
    APlayerController* const Controller = MakePlayer(nullptr, CharacterClass, CheatClass);
    const FString Output = Controller->ConsoleCommand(FString(TEXT("QuietCommand")));
    EXPECT_TRUE(Ran.empty()) << "the pawn had the command, so nothing after it is asked";
    // Empty output means that the command counted as found; otherwise the "not recognized" text
    // would be here.
    EXPECT_TRUE(Output.IsEmpty()) << Narrow(Output);
}

// One command line and the values its parameters should get. The values are read only when bRuns
// is true.
struct FArgumentCase
{
    const char* Command;
    bool bRuns;
    int32 Count;
    float Scale;
    bool bFlag;
    const char* Text;
};

class ConsoleArgumentTest : public ConsoleTest, public testing::WithParamInterface<FArgumentCase>
{
};

TEST_P(ConsoleArgumentTest, ArgumentsAreReadByTheParameterTypes)
{
    const FArgumentCase Case = GetParam();
    UClass* const ControllerClass = MakeContentClass(APlayerController::StaticClass());
    // Count and Scale start at -1, which no accepted row expects, so a 0 for a left-out argument
    // must have come from the call.
    int32 Count = -1;
    float Scale = -1.0f;
    bool bFlag = false;
    FString Text;
    bool bRan = false;
    // The parameters are filled in the order they are declared here. The callback writes to the
    // locals by reference, which works because the command is run while they are still alive.
    ASSERT_NE(AddContentFunction(ControllerClass, TEXT("Configure"), FUNC_Exec | FUNC_Public,
                                 {ContentParam<int32>(TEXT("Count")), ContentParam<float>(TEXT("Scale")),
                                  ContentParam<bool>(TEXT("bFlag")), ContentParam<FString>(TEXT("Text"))},
                                 [&](FContentCall& Call)
                                 {
                                     bRan = true;
                                     Count = Call.Get<int32>(TEXT("Count"));
                                     Scale = Call.Get<float>(TEXT("Scale"));
                                     bFlag = Call.Get<bool>(TEXT("bFlag"));
                                     Text = Call.Get<FString>(TEXT("Text"));
                                 }),
              nullptr);
    APlayerController* const Controller = MakePlayer(ControllerClass, nullptr, nullptr);
    FLogCapture Log;
    const FString Output = Controller->ConsoleCommand(FString::FromUtf8(Case.Command));
    EXPECT_EQ(bRan, Case.bRuns) << Narrow(Output);
    if (Case.bRuns)
    {
        EXPECT_EQ(Count, Case.Count);
        EXPECT_FLOAT_EQ(Scale, Case.Scale);
        EXPECT_EQ(bFlag, Case.bFlag);
        EXPECT_EQ(Narrow(Text), Case.Text);
    }
    else
    {
        // A refusal has to reach both the caller, through the returned text, and the log, where it
        // names the command.
        EXPECT_NE(Narrow(Output).find("the command did not run"), std::string::npos) << Narrow(Output);
        EXPECT_TRUE(Log.Contains(TEXT("Configure")));
    }
}

// The last string takes the rest of the line, as in "two words, and more", and loses enclosing
// quotes. Left-out arguments become zero, false or empty. Refused are 5.5 for an integer,
// 99999999999, which is above the int32 limit of 2147483647, numbers that are not finite as
// floats, an unknown word for a bool, and a quote that is never closed.
INSTANTIATE_TEST_SUITE_P(Commands, ConsoleArgumentTest,
                         testing::Values(FArgumentCase{"Configure 5 0.5 true hello", true, 5, 0.5f, true, "hello"},
                                         FArgumentCase{"configure -3 2 no two words, and more", true, -3, 2.0f, false,
                                                       "two words, and more"},
                                         FArgumentCase{"Configure 7 1 1 \"quoted text\"", true, 7, 1.0f, true,
                                                       "quoted text"},
                                         FArgumentCase{"Configure 7", true, 7, 0.0f, false, ""},
                                         FArgumentCase{"Configure", true, 0, 0.0f, false, ""},
                                         FArgumentCase{"Configure 5.5 1 true x", false, 0, 0.0f, false, ""},
                                         FArgumentCase{"Configure 99999999999 1 true x", false, 0, 0.0f, false, ""},
                                         FArgumentCase{"Configure five 1 true x", false, 0, 0.0f, false, ""},
                                         FArgumentCase{"Configure 1 nan true x", false, 0, 0.0f, false, ""},
                                         FArgumentCase{"Configure 1 inf true x", false, 0, 0.0f, false, ""},
                                         FArgumentCase{"Configure 1 1e39 true x", false, 0, 0.0f, false, ""},
                                         FArgumentCase{"Configure 1 1 maybe x", false, 0, 0.0f, false, ""},
                                         FArgumentCase{"Configure 1 \"1 true x", false, 0, 0.0f, false, ""}));

TEST_F(ConsoleTest, TooManyArgumentsRunNothing)
{
    APlayerController* const Controller = MakePlayer(nullptr, nullptr, nullptr);
    const FVector Before = Controller->GetPawn()->GetActorLocation();
    // BugItGo takes six numbers and this line gives seven. The unchanged location shows that the
    // first six were not used.
    const FString Output = Controller->ConsoleCommand(FString(TEXT("BugItGo 1 2 300 0 0 0 7")));
    EXPECT_NE(Narrow(Output).find("too many arguments"), std::string::npos) << Narrow(Output);
    EXPECT_EQ(Controller->GetPawn()->GetActorLocation(), Before);
}

TEST_F(ConsoleTest, UnknownCommandsFallThroughToConsoleVariables)
{
    // The console manager is shared by the whole process, so this variable would outlive the test
    // if it were not unregistered at the end.
    IConsoleVariable* const Variable =
        IConsoleManager::Get().RegisterConsoleVariable(TEXT("kv.PlayerTest.Value"), 1, TEXT("For the player tests"));
    ASSERT_NE(Variable, nullptr);
    APlayerController* const Controller = MakePlayer(nullptr, nullptr, nullptr);
    Controller->ConsoleCommand(FString(TEXT("kv.PlayerTest.Value 5")));
    EXPECT_EQ(Variable->GetInt(), 5);

    const FString Output = Controller->ConsoleCommand(FString(TEXT("  NoSuchCommand 1 2  ")));
    // The spaces around the command are gone from the echoed text, while the arguments stay.
    EXPECT_EQ(Narrow(Output), "Command not recognized: NoSuchCommand 1 2");
    // A line of spaces only is no command and no error.
    EXPECT_TRUE(Controller->ConsoleCommand(FString(TEXT("   "))).IsEmpty());
    IConsoleManager::Get().UnregisterConsoleObject(Variable);
}

TEST_F(ConsoleTest, EngineCheatsAreReachedFromTheConsole)
{
    APlayerController* const Controller = MakePlayer(nullptr, nullptr, nullptr);
    ASSERT_NE(Controller->CheatManager, nullptr) << "a game played alone has cheats";
    Controller->ConsoleCommand(FString(TEXT("God")));
    EXPECT_FALSE(Controller->GetPawn()->bCanBeDamaged);
    // The space separates the two text parameters and the commas stay inside them, so each arrives
    // as one triple.
    Controller->ConsoleCommand(FString(TEXT("BugItGoString 10,20,300 0,45,0")));
    EXPECT_EQ(Controller->GetPawn()->GetActorLocation(), FVector(10.0f, 20.0f, 300.0f));
    EXPECT_FLOAT_EQ(Controller->GetControlRotation().Yaw, 45.0f);
}

} // namespace

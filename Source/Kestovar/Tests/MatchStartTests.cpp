// The game's game mode and game state at match start on one running map: the order of the start's steps, who
// is restarted and moved, when and under what name the match is recorded, and the shipped setting for it.
#include "KestovarGameModeBase.h"
#include "KestovarGameStateBase.h"
#include "Match/MatchTestFixture.h"
#include "MatchTestTypes.h"

#include "GameFramework/Character.h"
#include "GameFramework/GameSession.h"
#include "GameFramework/PlayerController.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"
#include "UObject/ContentClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using KvMatchTest::ToUtf8;

FString Flag(bool bValue)
{
    return bValue ? FString(TEXT("1")) : FString(TEXT("0"));
}

// Collects log entries from content handlers in Events and reads started replays from
// ReplayHandler, so that a test can compare what a start did and in which order. The handlers
// capture the fixture, so a class made by one test must not be used in another.
class KestovarMatchStartTest : public FMatchTest
{
protected:
    void SetUp() override
    {
        FMatchTest::SetUp();
        WriteMap(TEXT("Arena"), TEXT("[Map]\n"));
        // The call list is static and outlives a fixture, so it is emptied on both sides of a
        // test.
        URecordingCheatManager::Calls().Empty();
    }

    void TearDown() override
    {
        // The clock override is static too; an empty optional lifts it, so a fixed time does not
        // carry over into the next test.
        FDateTime::SetNowOverrideForTests(TOptional<FDateTime>());
        URecordingCheatManager::Calls().Empty();
        FMatchTest::TearDown();
    }

    // A content game mode of the game's class whose players are characters with recording cheat managers and
    // whose game state is the game's, logging K2_MatchHasStarted with what the server has done by then.
    UClass* MakeKestovarMode(bool bHandleReplays)
    {
        UClass* const Mode = MakeGameModeClass(AKestovarGameModeBase::StaticClass());
        SetContentDefault(Mode, TEXT("bHandleDedicatedServerReplays"), bHandleReplays);

        UClass* const Controller = MakeContentClass(APlayerController::StaticClass(), "Controller");
        // These managers note BugIt calls in the shared list, which is how the tests learn who was
        // moved and with what text.
        SetContentDefault(Controller, TEXT("CheatClass"),
                          TSubclassOf<UCheatManager>(URecordingCheatManager::StaticClass()));
        SetContentDefault(Mode, TEXT("PlayerControllerClass"), TSubclassOf<APlayerController>(Controller));

        UClass* const State = MakeContentClass(AKestovarGameStateBase::StaticClass(), "State");
        ImplementContentFunction(State, TEXT("K2_MatchHasStarted"),
                                 [this](FContentCall& Call)
                                 {
                                     AGameState* const GameState = Call.GetObjectAs<AGameState>();
                                     // The count is taken when the event runs, so recordings=1
                                     // means the replay had already been started by then.
                                     Events.Add(FString(TEXT("K2_MatchHasStarted state=")) +
                                                GameState->GetMatchState().ToString() + TEXT(" begunflag=") +
                                                Flag(GameState->GetReplicatedHasBegunPlay()) + TEXT(" recordings=") +
                                                FString::FromInt(ReplayHandler.Recordings.Num()));
                                 });
        SetContentDefault(Mode, TEXT("GameStateClass"), TSubclassOf<AGameStateBase>(State));
        return Mode;
    }

    static FString URL(UClass* GameModeClass, const FString& Options = FString())
    {
        // Options are appended as they stand and must bring their own question mark:
        // "?BugLoc=1,2,3" ends up directly behind the class path.
        return FString(TEXT("Arena?Game=")) + GameModeClass->GetPathName() + Options;
    }

    // A dedicated server with cheats on, waiting for StartMatch, with two remote players logged in.
    void StartWaitingServer(UClass* Mode, const FString& Options)
    {
        // Set on the class defaults before the map is started, so that the match holds at
        // WaitingToStart while players log in and a test hands out pawns.
        SetContentDefault(Mode, TEXT("bDelayedStart"), true);
        MakeInstance(NM_DedicatedServer);
        GameInstance->SetServerCheatsEnabled(true);
        // A failed ASSERT leaves only this helper, not the test; tests that index the players
        // therefore check first that there are two of them.
        ASSERT_TRUE(Start(URL(Mode, Options), NM_DedicatedServer)) << ToUtf8(LastError);
        ASSERT_NE(LoginRemotePlayer(TEXT("?Name=Ann")), nullptr);
        ASSERT_NE(LoginRemotePlayer(TEXT("?Name=Bob")), nullptr);
        ASSERT_EQ(GetMatchGameMode()->GetMatchState(), MatchState::WaitingToStart);
    }

    std::vector<APlayerController*> Controllers() const
    {
        std::vector<APlayerController*> Result;
        for (FConstPlayerControllerIterator It = GetWorld()->GetPlayerControllerIterator(); It; ++It)
        {
            Result.push_back(It.Get());
        }
        return Result;
    }

    // Gives the controller a character of its own at Location, facing along Yaw.
    ACharacter* GivePawn(APlayerController* Controller, const FVector& Location, float Yaw)
    {
        ACharacter* const Character =
            GetWorld()->SpawnActor<ACharacter>(ACharacter::StaticClass(), Location, FRotator(0.0f, Yaw, 0.0f));
        EXPECT_NE(Character, nullptr);
        Controller->Possess(Character);
        // Comes after Possess, so this yaw stands whatever possession does to the control
        // rotation.
        Controller->SetControlRotation(FRotator(0.0f, Yaw, 0.0f));
        return Character;
    }

    void ExpectEvents(const std::vector<std::string>& Expected) const
    {
        std::vector<std::string> Actual;
        for (const FString& Event : Events)
        {
            Actual.push_back(ToUtf8(Event));
        }
        // Compares the whole list, so a missing, extra, repeated or misplaced event fails the
        // test.
        EXPECT_EQ(Actual, Expected);
    }
};

// Makes the steps of one start write to the same list, then compares that list as a whole. Two
// players are logged in and given no pawns by the test, so the start has someone to restart and
// someone to move.
TEST_F(KestovarMatchStartTest, EveryStepOfTheStartIsDoneBeforeTheGameStateRaisesItsEvent)
{
    UClass* const Mode = MakeKestovarMode(true);
    ImplementContentFunction(Mode, TEXT("PlayerCanRestart"),
                             [this](FContentCall& Call)
                             {
                                 AGameMode* const GameMode = Call.GetObjectAs<AGameMode>();
                                 Events.Add(FString(TEXT("PlayerCanRestart session=")) +
                                            Flag(GameMode->GameSession->IsMatchStartedForSession()));
                                 // The native rule still decides, so logging the question does not
                                 // change who is restarted.
                                 Call.CallNativeDefault();
                             });
    ImplementContentFunction(Mode, TEXT("K2_OnRestartPlayer"), [this](FContentCall&) { Events.Add(TEXT("Restart")); });
    ImplementContentFunction(
        Mode, TEXT("K2_OnSetMatchState"),
        [this](FContentCall& Call)
        { Events.Add(FString(TEXT("K2_OnSetMatchState ")) + Call.Get<FName>(TEXT("NewState")).ToString()); });
    ReplayHandler.OnRecord = [this](UWorld* World)
    {
        // The moved figure counts BugIt calls up to this point; it reads 2 once both players have
        // been handled.
        Events.Add(FString(TEXT("Record begun=")) + Flag(World->HasBegunPlay()) + TEXT(" matchstarted=") +
                   Flag(World->bMatchStarted) + TEXT(" moved=") +
                   FString::FromInt(URecordingCheatManager::Calls().Num()));
    };
    FDateTime::SetNowOverrideForTests(FDateTime(2024, 3, 5, 21, 7, 9, 45));
    StartWaitingServer(Mode, TEXT("?BugLoc=100,200,300"));
    // Drops what loading the map and the logins may have logged, so the list begins with
    // StartMatch.
    Events.Reset();

    GetMatchGameMode()->StartMatch();

    // Each of the two players gives a question and a restart. The recording follows the moves and
    // precedes the game state's event, and the mode's own state event comes last even though the
    // state already reads InProgress in the entry before.
    ExpectEvents({
        "PlayerCanRestart session=1",
        "Restart",
        "PlayerCanRestart session=1",
        "Restart",
        "Record begun=1 matchstarted=1 moved=2",
        "K2_MatchHasStarted state=InProgress begunflag=1 recordings=1",
        "K2_OnSetMatchState InProgress",
    });
    ASSERT_EQ(ReplayHandler.Recordings.Num(), 1);
    EXPECT_EQ(ReplayHandler.Recordings[0].World, GetWorld());
    // The milliseconds are padded to three digits, so 45 becomes 045.
    EXPECT_EQ(ToUtf8(ReplayHandler.Recordings[0].Name), "Arena_2024-03-05T21:07:09.045Z");
    ASSERT_EQ(ReplayHandler.Recordings[0].URLOptions.Num(), 1);
    // The friendly name keeps a literal %m where the replay's own name has the map.
    EXPECT_EQ(ToUtf8(ReplayHandler.Recordings[0].URLOptions[0]), "DemoFriendlyName=%m_2024-03-05T21:07:09.045Z");
    EXPECT_EQ(GetGameMode()->GameSession->GetNumMatchStartsHandled(), 1);
}

// A server with no players still goes through the start: the per-player steps find nobody, while
// the session, world, recording and event steps still take place.
TEST_F(KestovarMatchStartTest, AWorldWithoutControllersStillRunsEveryOtherStep)
{
    UClass* const Mode = MakeKestovarMode(true);
    int32 RestartQuestions = 0;
    ImplementContentFunction(Mode, TEXT("PlayerCanRestart"),
                             [&RestartQuestions](FContentCall& Call)
                             {
                                 ++RestartQuestions;
                                 Call.SetReturn(true);
                             });
    // Answering yes lets the match begin inside Start, before the test has logged anyone in.
    ImplementContentFunction(Mode, TEXT("ReadyToStartMatch"), [](FContentCall& Call) { Call.SetReturn(true); });

    ASSERT_TRUE(Start(URL(Mode, TEXT("?BugLoc=1,2,3")), NM_DedicatedServer)) << ToUtf8(LastError);

    EXPECT_TRUE(Controllers().empty());
    EXPECT_EQ(GetMatchGameMode()->GetMatchState(), MatchState::InProgress);
    EXPECT_EQ(RestartQuestions, 0);
    EXPECT_EQ(GetGameMode()->GameSession->GetNumMatchStartsHandled(), 1);
    EXPECT_TRUE(GetWorld()->HasBegunPlay());
    EXPECT_TRUE(GetWorld()->bMatchStarted);
    EXPECT_EQ(URecordingCheatManager::Calls().Num(), 0);
    EXPECT_EQ(ReplayHandler.Recordings.Num(), 1);
    ExpectEvents({"K2_MatchHasStarted state=InProgress begunflag=1 recordings=1"});
}

TEST_F(KestovarMatchStartTest, AControllerThatHasAPawnIsNotRestarted)
{
    UClass* const Mode = MakeKestovarMode(false);
    int32 RestartQuestions = 0;
    ImplementContentFunction(Mode, TEXT("PlayerCanRestart"),
                             [&RestartQuestions](FContentCall& Call)
                             {
                                 ++RestartQuestions;
                                 // Yes to whoever is asked about, so the first player keeps its
                                 // pawn because the question is not put for it, not because a
                                 // restart was refused.
                                 Call.SetReturn(true);
                             });
    StartWaitingServer(Mode, FString());
    const std::vector<APlayerController*> Players = Controllers();
    ASSERT_EQ(Players.size(), 2u);
    ACharacter* const Own = GivePawn(Players[0], FVector(500.0f, 0.0f, 100.0f), 0.0f);
    ASSERT_EQ(Players[1]->GetPawn(), nullptr);

    GetMatchGameMode()->StartMatch();

    EXPECT_EQ(Players[0]->GetPawn(), Own);
    EXPECT_NE(Players[1]->GetPawn(), nullptr);
    EXPECT_EQ(RestartQuestions, 1);
}

// One set of URL options with the BugIt call and the movement it should lead to. The expected
// location and yaw are read only when bMoved is set; otherwise the player must still be at its
// starting place.
struct FBugItCase
{
    const char* Name;
    const TCHAR* Options;
    // What every controller with a cheat manager is given; null when nobody is given anything.
    const char* Location;
    const char* Rotation;
    bool bMoved;
    FVector ExpectedLocation;
    float ExpectedYaw;
};

class KestovarBugItTest : public KestovarMatchStartTest, public testing::WithParamInterface<FBugItCase>
{
};

// Gives both players pawns at known spots, takes the cheat manager from the second, and starts the
// match with the row's options. The first player shows what the options do, the second that a
// controller without a manager is passed over.
TEST_P(KestovarBugItTest, TheOptionsReachEveryControllerWithACheatManager)
{
    const FBugItCase& Case = GetParam();
    StartWaitingServer(MakeKestovarMode(false), Case.Options);
    const std::vector<APlayerController*> Players = Controllers();
    ASSERT_EQ(Players.size(), 2u);
    const FVector Start(-500.0f, 0.0f, 100.0f);
    ACharacter* const Moved = GivePawn(Players[0], Start, 45.0f);
    // A player without cheats is left where it is.
    ACharacter* const Unmoved = GivePawn(Players[1], FVector(500.0f, 0.0f, 100.0f), 45.0f);
    Players[1]->CheatManager = nullptr;

    GetMatchGameMode()->StartMatch();

    const TArray<URecordingCheatManager::FBugItCall>& Calls = URecordingCheatManager::Calls();
    // Null means no call at all, while an empty string means a call with that argument empty, as
    // in RotationOnly.
    if (!Case.Location)
    {
        EXPECT_EQ(Calls.Num(), 0);
    }
    else
    {
        ASSERT_EQ(Calls.Num(), 1);
        EXPECT_EQ(ToUtf8(Calls[0].Controller), ToUtf8(Players[0]->GetName()));
        EXPECT_EQ(ToUtf8(Calls[0].Location), Case.Location);
        EXPECT_EQ(ToUtf8(Calls[0].Rotation), Case.Rotation);
    }
    const FVector ExpectedLocation = Case.bMoved ? Case.ExpectedLocation : Start;
    EXPECT_TRUE(Moved->GetActorLocation().Equals(ExpectedLocation, 0.01f))
        << ToUtf8(Moved->GetActorLocation().ToString());
    // Without a rotation option the yaw stays at the 45 given above, which is why LocationOnly
    // expects 45 even though it moves.
    EXPECT_NEAR(Players[0]->GetControlRotation().Yaw, Case.bMoved ? Case.ExpectedYaw : 45.0f, 0.01f);
    EXPECT_TRUE(Unmoved->GetActorLocation().Equals(FVector(500.0f, 0.0f, 100.0f), 0.01f));
}

// MalformedLocation gives two numbers out of three, MalformedRotation a word; the text still
// reaches the cheat manager, but nobody moves. In MalformedRotation the location is well formed,
// yet the player stays put: one bad part cancels the whole move. RotationOnly repeats the starting
// location, since only its yaw changes, from 45 to 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, KestovarBugItTest,
    testing::Values(
        FBugItCase{"LocationOnly", TEXT("?BugLoc=100,200,300"), "100,200,300", "", true,
                   FVector(100.0f, 200.0f, 300.0f), 45.0f},
        FBugItCase{"LocationAndRotation", TEXT("?BugLoc=100,200,300?BugRot=0,90,0"), "100,200,300", "0,90,0", true,
                   FVector(100.0f, 200.0f, 300.0f), 90.0f},
        FBugItCase{"RotationOnly", TEXT("?BugRot=0,90,0"), "", "0,90,0", true, FVector(-500.0f, 0.0f, 100.0f), 90.0f},
        FBugItCase{"MalformedLocation", TEXT("?BugLoc=100,200"), "100,200", "", false, FVector(), 0.0f},
        FBugItCase{"MalformedRotation", TEXT("?BugLoc=1,2,3?BugRot=north"), "1,2,3", "north", false, FVector(), 0.0f},
        FBugItCase{"Neither", TEXT("?Name=Host"), nullptr, nullptr, false, FVector(), 0.0f}),
    [](const testing::TestParamInfo<FBugItCase>& Info) { return std::string(Info.param.Name); });

struct FRecordingCase
{
    const char* Name;
    ENetMode NetMode;
    bool bSetting;
    // Used twice: for the handler's list and inside the event text, so 1 there means the replay
    // was started before the event ran.
    int32 ExpectedRecordings;
};

class KestovarRecordingTest : public KestovarMatchStartTest, public testing::WithParamInterface<FRecordingCase>
{
};

TEST_P(KestovarRecordingTest, OnlyADedicatedServerWithTheSettingRecords)
{
    const FRecordingCase& Case = GetParam();
    UClass* const Mode = MakeKestovarMode(Case.bSetting);
    ImplementContentFunction(Mode, TEXT("ReadyToStartMatch"), [](FContentCall& Call) { Call.SetReturn(true); });

    ASSERT_TRUE(Start(URL(Mode), Case.NetMode)) << ToUtf8(LastError);

    EXPECT_EQ(GetMatchGameMode()->GetMatchState(), MatchState::InProgress);
    EXPECT_EQ(ReplayHandler.Recordings.Num(), Case.ExpectedRecordings);
    // The content event is raised wherever the match starts.
    ExpectEvents(
        {"K2_MatchHasStarted state=InProgress begunflag=1 recordings=" + std::to_string(Case.ExpectedRecordings)});
}

// The first two rows have the setting on without a dedicated server, the third a dedicated server
// without the setting; only the last has both and records.
INSTANTIATE_TEST_SUITE_P(Cases, KestovarRecordingTest,
                         testing::Values(FRecordingCase{"Standalone", NM_Standalone, true, 0},
                                         FRecordingCase{"ListenServer", NM_ListenServer, true, 0},
                                         FRecordingCase{"DedicatedServerWithoutTheSetting", NM_DedicatedServer, false,
                                                        0},
                                         FRecordingCase{"DedicatedServerWithTheSetting", NM_DedicatedServer, true, 1}),
                         [](const testing::TestParamInfo<FRecordingCase>& Info)
                         { return std::string(Info.param.Name); });

struct FNameCase
{
    const char* Name;
    const TCHAR* Map;
    FDateTime Now;
    const char* ReplayName;
    const char* FriendlyName;
};

class KestovarReplayNameTest : public KestovarMatchStartTest, public testing::WithParamInterface<FNameCase>
{
};

TEST_P(KestovarReplayNameTest, TheReplayIsNamedAfterTheMapAndTheLocalTime)
{
    const FNameCase& Case = GetParam();
    // SetUp has written only Arena, so a row such as Yard needs its map made here.
    WriteMap(Case.Map, TEXT("[Map]\n"));
    UClass* const Mode = MakeKestovarMode(true);
    ImplementContentFunction(Mode, TEXT("ReadyToStartMatch"), [](FContentCall& Call) { Call.SetReturn(true); });
    // Has to precede Start: with ReadyToStartMatch answering yes, the match starts and the replay
    // is named within that call.
    FDateTime::SetNowOverrideForTests(Case.Now);

    ASSERT_TRUE(Start(FString(Case.Map) + TEXT("?Game=") + Mode->GetPathName(), NM_DedicatedServer))
        << ToUtf8(LastError);

    ASSERT_EQ(ReplayHandler.Recordings.Num(), 1);
    EXPECT_EQ(ToUtf8(ReplayHandler.Recordings[0].Name), Case.ReplayName);
    ASSERT_EQ(ReplayHandler.Recordings[0].URLOptions.Num(), 1);
    EXPECT_EQ(ToUtf8(ReplayHandler.Recordings[0].URLOptions[0]), std::string("DemoFriendlyName=") + Case.FriendlyName);
}

// The rows cover zero padding, with month 1 as 01 and 0 milliseconds as 000, and the last moment
// before a year turns, where rounding up would change every field.
INSTANTIATE_TEST_SUITE_P(Cases, KestovarReplayNameTest,
                         testing::Values(FNameCase{"EveningInMarch", TEXT("Arena"), FDateTime(2024, 3, 5, 21, 7, 9, 45),
                                                   "Arena_2024-03-05T21:07:09.045Z", "%m_2024-03-05T21:07:09.045Z"},
                                         FNameCase{"Midnight", TEXT("Yard"), FDateTime(2027, 1, 1, 0, 0, 0, 0),
                                                   "Yard_2027-01-01T00:00:00.000Z", "%m_2027-01-01T00:00:00.000Z"},
                                         FNameCase{"LastMillisecondOfTheYear", TEXT("Arena"),
                                                   FDateTime(1999, 12, 31, 23, 59, 59, 999),
                                                   "Arena_1999-12-31T23:59:59.999Z", "%m_1999-12-31T23:59:59.999Z"}),
                         [](const testing::TestParamInfo<FNameCase>& Info) { return std::string(Info.param.Name); });

// Nothing is added to make the names unique: with the clock held, both starts give
// "Arena_2024-03-05T21:07:09.045Z".
TEST_F(KestovarMatchStartTest, TwoMatchesInTheSameMillisecondGetTheSameName)
{
    FDateTime::SetNowOverrideForTests(FDateTime(2024, 3, 5, 21, 7, 9, 45));
    for (int32 Match = 0; Match < 2; ++Match)
    {
        UClass* const Mode = MakeKestovarMode(true);
        ImplementContentFunction(Mode, TEXT("ReadyToStartMatch"), [](FContentCall& Call) { Call.SetReturn(true); });
        ASSERT_TRUE(Start(URL(Mode), NM_DedicatedServer)) << ToUtf8(LastError);
    }
    ASSERT_EQ(ReplayHandler.Recordings.Num(), 2);
    EXPECT_EQ(ToUtf8(ReplayHandler.Recordings[0].Name), ToUtf8(ReplayHandler.Recordings[1].Name));
}

// The project's own configuration turns recording on for the game's game mode and what content derives from
// it, and leaves the engine's game modes alone.
TEST_F(KestovarMatchStartTest, TheShippedConfigurationRecordsWithTheGamesGameModesOnly)
{
    // The directory has to be set first, since initialising the config system reads the project's
    // files from it.
    FPaths::SetProjectDirOverride(FString::FromUtf8(KESTOVAR_REPOSITORY_DIR));
    FConfigCacheIni::InitializeConfigSystem();

    FString Value;
    ASSERT_TRUE(GConfig->GetString(*AKestovarGameModeBase::StaticClass()->GetConfigSectionName(),
                                   TEXT("bHandleDedicatedServerReplays"), Value, TEXT("Game")));
    EXPECT_EQ(ToUtf8(Value), "True");

    // This is the class default object, shared by the whole process, so its value is saved here
    // and put back below.
    AKestovarGameModeBase* const Defaults = GetMutableDefault<AKestovarGameModeBase>();
    const bool bSaved = Defaults->bHandleDedicatedServerReplays;
    // Cleared first, so that a true afterwards can only have come from LoadConfig.
    Defaults->bHandleDedicatedServerReplays = false;
    Defaults->LoadConfig();
    EXPECT_TRUE(Defaults->bHandleDedicatedServerReplays);
    Defaults->bHandleDedicatedServerReplays = bSaved;

    UClass* const Derived = MakeContentClass(AKestovarGameModeBase::StaticClass(), "Derived");
    EXPECT_TRUE(Derived->GetDefaultObject<AGameModeBase>()->bHandleDedicatedServerReplays);
    // Derives from the engine's mode, not the game's, so the setting must not reach it.
    UClass* const EngineMode = MakeContentClass(AGameMode::StaticClass(), "EngineMode");
    EXPECT_FALSE(EngineMode->GetDefaultObject<AGameModeBase>()->bHandleDedicatedServerReplays);
}

} // namespace

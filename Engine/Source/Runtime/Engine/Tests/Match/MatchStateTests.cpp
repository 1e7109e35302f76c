/*
 * Runs a real map through the match states and checks when each step happens. Tests prepare a
 * content game mode class, start the map with a URL naming it, and then step frames or call
 * StartMatch, EndMatch and AbortMatch. Content functions and the replay handler's OnRecord append
 * lines to the shared Events list from inside the running steps, so comparing that list with an
 * expected one fixes the order and what was already set at each point. Content has to be put on
 * the class before Start, because the first state change happens during it.
 */
#include "MatchTestFixture.h"

#include "GameFramework/Character.h"
#include "GameFramework/CheatManager.h"
#include "GameFramework/GameSession.h"
#include "GameFramework/GameState.h"
#include "GameFramework/PlayerController.h"

namespace
{

using KvMatchTest::ToUtf8;

// Gives the event texts a fixed form, so that whole lines can be compared.
FString Flag(bool bValue)
{
    return bValue ? FString(TEXT("1")) : FString(TEXT("0"));
}

// The match state machine on a running map: content game modes record what each step sees.
class MatchStateTest : public FMatchTest
{
protected:
    void SetUp() override
    {
        FMatchTest::SetUp();
        WriteMap(TEXT("MatchMap"), TEXT("[Map]\n"));
    }

    // "MatchMap?Game=<class path><Options>"
    static FString URL(UClass* GameModeClass, const FString& Options = FString())
    {
        return FString(TEXT("MatchMap?Game=")) + GameModeClass->GetPathName() + Options;
    }

    // Records the match state changes as content sees them: the new state, the game state's copy of it and
    // whether the game state has set its begun-play flag by then.
    void RecordMatchStateChanges(UClass* GameModeClass)
    {
        // The game state's copy is read at the moment content is called. A line such as
        // "K2_OnSetMatchState InProgress state=InProgress begunflag=1" therefore proves that the
        // game state was updated before content heard of the change.
        ImplementContentFunction(
            GameModeClass, TEXT("K2_OnSetMatchState"),
            [this](FContentCall& Call)
            {
                AGameMode* const GameMode = Call.GetObjectAs<AGameMode>();
                // The cast gives null when there is no AGameState, and the line then reads
                // "state=none" with the flag 0 instead of crashing.
                AGameState* const State = Cast<AGameState>(GameMode->GameState);
                Events.Add(FString(TEXT("K2_OnSetMatchState ")) + Call.Get<FName>(TEXT("NewState")).ToString() +
                           TEXT(" state=") + (State ? State->GetMatchState().ToString() : FString(TEXT("none"))) +
                           TEXT(" begunflag=") + Flag(State && State->GetReplicatedHasBegunPlay()));
            });
    }

    // Null while no game mode exists; callers use it only after Start has succeeded.
    AGameSession* GetSession() const { return GetGameMode() ? GetGameMode()->GameSession : nullptr; }
};

TEST_F(MatchStateTest, AStandaloneMatchStartsWhenItsPlayerHasJoined)
{
    UClass* const Mode = MakeGameModeClass();
    ASSERT_TRUE(Start(URL(Mode))) << ToUtf8(LastError);

    AGameMode* const GameMode = GetMatchGameMode();
    ASSERT_NE(GameMode, nullptr);
    EXPECT_EQ(GameMode->GetClass(), Mode);
    // No test code asked for the start: with bDelayedStart left alone, the joined local player is
    // enough to make the match ready, and it starts within Start.
    EXPECT_EQ(GameMode->GetMatchState(), MatchState::InProgress);
    EXPECT_EQ(GameMode->NumPlayers, 1);
    AGameState* const State = Cast<AGameState>(GameMode->GameState);
    ASSERT_NE(State, nullptr);
    EXPECT_EQ(State->GetMatchState(), MatchState::InProgress);
    EXPECT_TRUE(State->GetReplicatedHasBegunPlay());
    EXPECT_TRUE(GetWorld()->HasBegunPlay());
    EXPECT_TRUE(GetWorld()->bMatchStarted);
    // Counts how often the session handled a match start, so a start that ran twice would show
    // even though the final state looks the same.
    EXPECT_EQ(GetSession()->GetNumMatchStartsHandled(), 1);
    // The world's timers are the instance's, so they outlive the world.
    EXPECT_EQ(&GetWorld()->GetTimerManager(), &GameInstance->GetTimerManager());

    APlayerController* const Controller = GetLocalController();
    ASSERT_NE(Controller, nullptr);
    EXPECT_NE(Cast<ACharacter>(Controller->GetPawn()), nullptr);
    // A game played alone gives its player a cheat manager.
    EXPECT_NE(Controller->CheatManager, nullptr);

    // The match stays ready during these frames, which must not start it again, so the count is
    // still 1.
    Step(10);
    EXPECT_EQ(GameMode->GetMatchState(), MatchState::InProgress);
    EXPECT_EQ(GetSession()->GetNumMatchStartsHandled(), 1);
}

TEST_F(MatchStateTest, SetMatchStateRunsTheGameModeThenTheGameStateThenContent)
{
    UClass* const Mode = MakeGameModeClass();
    RecordMatchStateChanges(Mode);
    ImplementContentFunction(Mode, TEXT("PlayerCanRestart"),
                             [this](FContentCall& Call)
                             {
                                 AGameMode* const GameMode = Call.GetObjectAs<AGameMode>();
                                 Events.Add(FString(TEXT("PlayerCanRestart session=")) +
                                            Flag(GameMode->GameSession->IsMatchStartedForSession()) + TEXT(" begun=") +
                                            Flag(GameMode->GetWorld()->HasBegunPlay()));
                                 // Hands the question on to the engine's own answer, so recording
                                 // it does not change who may restart.
                                 Call.CallNativeDefault();
                             });
    ImplementContentFunction(Mode, TEXT("K2_OnRestartPlayer"), [this](FContentCall&) { Events.Add(TEXT("Restart")); });
    UClass* const Pawn = MakeContentClass(ACharacter::StaticClass(), "Pawn");
    ImplementContentFunction(Pawn, TEXT("ReceiveBeginPlay"),
                             [this](FContentCall& Call)
                             {
                                 Events.Add(FString(TEXT("PawnBeginPlay matchstarted=")) +
                                            Flag(Call.GetObjectAs<AActor>()->GetWorld()->bMatchStarted));
                             });
    // Makes the recording pawn the one the restart spawns; without it PawnBeginPlay would not
    // appear in the list.
    SetContentDefault(Mode, TEXT("DefaultPawnClass"), TSubclassOf<APawn>(Pawn));

    ASSERT_TRUE(Start(URL(Mode))) << ToUtf8(LastError);

    // Read downwards this is the order of a match start. The session has started before players
    // are asked about, but the world has not begun play, so the pawn is spawned first and its
    // begin play follows the restart. The world's bMatchStarted is still off in that begin play.
    // Content hears of InProgress last, when the game state already has the state and its flag.
    const TArray<FString> Expected = {
        TEXT("K2_OnSetMatchState WaitingToStart state=WaitingToStart begunflag=0"),
        TEXT("PlayerCanRestart session=1 begun=0"),
        TEXT("Restart"),
        TEXT("PawnBeginPlay matchstarted=0"),
        TEXT("K2_OnSetMatchState InProgress state=InProgress begunflag=1"),
    };
    // Stops on a different count, because the loop below indexes Events by the expected length.
    ASSERT_EQ(Events.Num(), Expected.Num());
    for (int32 Index = 0; Index < Expected.Num(); ++Index)
    {
        EXPECT_EQ(ToUtf8(Events[Index]), ToUtf8(Expected[Index])) << "event " << Index;
    }
}

TEST_F(MatchStateTest, MatchStartRunsItsStepsInOrderBeforeTheGameStateHearsOfIt)
{
    UClass* const Mode = MakeGameModeClass();
    SetContentDefault(Mode, TEXT("bHandleDedicatedServerReplays"), true);
    // Holds the match back so that the remote player can log in first and be among those the start
    // handles.
    SetContentDefault(Mode, TEXT("bDelayedStart"), true);
    RecordMatchStateChanges(Mode);
    // Runs when the recording starts, in the middle of the match start, and so takes a snapshot of
    // how far the other steps have come.
    ReplayHandler.OnRecord = [this](UWorld* World)
    {
        AGameMode* const GameMode = World->GetAuthGameMode<AGameMode>();
        APlayerController* const Controller = World->GetFirstPlayerController();
        const APawn* const Pawn = Controller ? Controller->GetPawn() : nullptr;
        // Without a pawn this stays at the origin, which differs from the BugLoc target, so the
        // line reads "pawn=0 moved=0" instead of following a null pointer.
        const FVector Location = Pawn ? Pawn->GetActorLocation() : FVector::ZeroVector;
        Events.Add(FString(TEXT("Record session=")) + Flag(GameMode->GameSession->IsMatchStartedForSession()) +
                   TEXT(" begun=") + Flag(World->HasBegunPlay()) + TEXT(" matchstarted=") + Flag(World->bMatchStarted) +
                   TEXT(" pawn=") + Flag(Pawn != nullptr) + TEXT(" moved=") +
                   Flag(Location.Equals(FVector(100.0f, 200.0f, 300.0f), 0.01f)) + TEXT(" state=") +
                   Cast<AGameState>(GameMode->GameState)->GetMatchState().ToString());
    };

    MakeInstance(NM_DedicatedServer);
    // BugLoc moves pawns through cheat managers, and a remote player has one only with this switch
    // on. Without it the snapshot would read "moved=0". It has to be set before the login.
    GameInstance->SetServerCheatsEnabled(true);
    ASSERT_TRUE(Start(URL(Mode, TEXT("?BugLoc=100,200,300")), NM_DedicatedServer)) << ToUtf8(LastError);
    ASSERT_NE(LoginRemotePlayer(TEXT("?Name=Remote")), nullptr);
    // Drops the WaitingToStart line that Start recorded, so only the events of StartMatch are
    // compared.
    Events.Reset();

    GetMatchGameMode()->StartMatch();

    // Recording starts after the session, begin play, the restart and the BugLoc move, but before
    // the game state is told: it still reads WaitingToStart in the first line and InProgress only
    // in the second.
    const TArray<FString> Expected = {
        TEXT("Record session=1 begun=1 matchstarted=1 pawn=1 moved=1 state=WaitingToStart"),
        TEXT("K2_OnSetMatchState InProgress state=InProgress begunflag=1"),
    };
    ASSERT_EQ(Events.Num(), Expected.Num());
    for (int32 Index = 0; Index < Expected.Num(); ++Index)
    {
        EXPECT_EQ(ToUtf8(Events[Index]), ToUtf8(Expected[Index])) << "event " << Index;
    }
    ASSERT_EQ(ReplayHandler.Recordings.Num(), 1);
    EXPECT_EQ(ToUtf8(ReplayHandler.Recordings[0].Name), "MatchMap");
    ASSERT_EQ(ReplayHandler.Recordings[0].URLOptions.Num(), 1);
    EXPECT_EQ(ToUtf8(ReplayHandler.Recordings[0].URLOptions[0]), "DemoFriendlyName=MatchMap");
}

// Nobody logs in, so the loops over controllers have nothing to do. The session start, begin play,
// the world's started flag and the recording must happen all the same.
TEST_F(MatchStateTest, AMatchWithoutControllersStillRunsEveryOtherStep)
{
    UClass* const Mode = MakeGameModeClass();
    SetContentDefault(Mode, TEXT("bHandleDedicatedServerReplays"), true);
    int32 RestartQuestions = 0;
    ImplementContentFunction(Mode, TEXT("PlayerCanRestart"),
                             [&RestartQuestions](FContentCall& Call)
                             {
                                 ++RestartQuestions;
                                 Call.SetReturn(true);
                             });
    // A dedicated server without players would otherwise keep waiting, so content declares it
    // ready.
    ImplementContentFunction(Mode, TEXT("ReadyToStartMatch"), [](FContentCall& Call) { Call.SetReturn(true); });

    ASSERT_TRUE(Start(URL(Mode, TEXT("?BugLoc=1,2,3")), NM_DedicatedServer)) << ToUtf8(LastError);

    EXPECT_EQ(GetMatchGameMode()->GetMatchState(), MatchState::InProgress);
    EXPECT_EQ(GetWorld()->GetNumPlayerControllers(), 0);
    // With no controller there is nobody to ask about; a count above zero would mean the function
    // was called for something that is not a player.
    EXPECT_EQ(RestartQuestions, 0);
    EXPECT_EQ(GetSession()->GetNumMatchStartsHandled(), 1);
    EXPECT_TRUE(GetWorld()->HasBegunPlay());
    EXPECT_TRUE(GetWorld()->bMatchStarted);
    EXPECT_EQ(ReplayHandler.Recordings.Num(), 1);
}

TEST_F(MatchStateTest, AControllerThatHasAPawnIsNotRestarted)
{
    UClass* const Mode = MakeGameModeClass();
    // Leaves a gap between the login and the match start in which the controller has no pawn and
    // the test can give it one.
    SetContentDefault(Mode, TEXT("bDelayedStart"), true);
    int32 RestartQuestions = 0;
    ImplementContentFunction(Mode, TEXT("PlayerCanRestart"),
                             [&RestartQuestions](FContentCall& Call)
                             {
                                 ++RestartQuestions;
                                 // Answers true so that a refusal cannot be the reason why the
                                 // pawn is kept.
                                 Call.SetReturn(true);
                             });
    int32 Restarts = 0;
    ImplementContentFunction(Mode, TEXT("K2_OnRestartPlayer"), [&Restarts](FContentCall&) { ++Restarts; });
    ASSERT_TRUE(Start(URL(Mode))) << ToUtf8(LastError);

    APlayerController* const Controller = GetLocalController();
    ASSERT_NE(Controller, nullptr);
    ASSERT_EQ(Controller->GetPawn(), nullptr);
    ACharacter* const OwnPawn = GetWorld()->SpawnActor<ACharacter>(FVector(5.0f, 6.0f, 7.0f), FRotator::ZeroRotator);
    ASSERT_NE(OwnPawn, nullptr);
    // The pawn must be possessed before StartMatch, since having one is what exempts the
    // controller from the restart.
    Controller->Possess(OwnPawn);

    GetMatchGameMode()->StartMatch();

    EXPECT_EQ(GetMatchGameMode()->GetMatchState(), MatchState::InProgress);
    EXPECT_EQ(Controller->GetPawn(), OwnPawn);
    // The pawn is looked at before the question is asked, so neither PlayerCanRestart nor the
    // restart itself runs.
    EXPECT_EQ(RestartQuestions, 0);
    EXPECT_EQ(Restarts, 0);
}

struct FBugOptionCase
{
    const char* Name;
    const TCHAR* Options;
    // When false, Location and Yaw are not read and the pawn is expected at the origin.
    bool bMoved;
    FVector Location;
    float Yaw;
};

class BugOptionTest : public MatchStateTest, public testing::WithParamInterface<FBugOptionCase>
{
};

TEST_P(BugOptionTest, BugLocAndBugRotReachTheCheatManagers)
{
    const FBugOptionCase& Case = GetParam();
    UClass* const Mode = MakeGameModeClass();
    ASSERT_TRUE(Start(URL(Mode, Case.Options))) << ToUtf8(LastError);

    APlayerController* const Controller = GetLocalController();
    ASSERT_NE(Controller, nullptr);
    // The options act through the cheat manager, which a standalone player has without further
    // setup.
    ASSERT_NE(Controller->CheatManager, nullptr);
    const APawn* const Pawn = Controller->GetPawn();
    ASSERT_NE(Pawn, nullptr);
    if (Case.bMoved)
    {
        EXPECT_TRUE(Pawn->GetActorLocation().Equals(Case.Location, 0.01f))
            << ToUtf8(Pawn->GetActorLocation().ToString());
        EXPECT_NEAR(Controller->GetControlRotation().Yaw, Case.Yaw, 0.01f);
    }
    else
    {
        // The map has no player start, so an unmoved pawn stands at the origin. A case that should
        // move the pawn therefore needs a target away from it.
        EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector::ZeroVector, 0.01f))
            << ToUtf8(Pawn->GetActorLocation().ToString());
    }
}

// A location counts only as a whole: "1,2" moves nothing, not even to (1, 2, 0), and a word or a
// nan in the first place discards the two numbers after it. 1e999 is too large for a double and
// would become infinity, so it is refused like nan. In BugRot the second number is the yaw, so
// "0,90,0" turns the view to 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, BugOptionTest,
    testing::Values(FBugOptionCase{"LocationOnly", TEXT("?BugLoc=100,200,300"), true, FVector(100, 200, 300), 0.0f},
                    FBugOptionCase{"LocationAndRotation", TEXT("?BugLoc=100,200,300?BugRot=0,90,0"), true,
                                   FVector(100, 200, 300), 90.0f},
                    FBugOptionCase{"KeysInAnyCase", TEXT("?bugloc=-5,6,7"), true, FVector(-5, 6, 7), 0.0f},
                    FBugOptionCase{"TwoNumbers", TEXT("?BugLoc=1,2"), false, FVector::ZeroVector, 0.0f},
                    FBugOptionCase{"NotANumber", TEXT("?BugLoc=a,b,c"), false, FVector::ZeroVector, 0.0f},
                    FBugOptionCase{"NonFinite", TEXT("?BugLoc=nan,0,0"), false, FVector::ZeroVector, 0.0f},
                    FBugOptionCase{"Huge", TEXT("?BugLoc=1e999,0,0"), false, FVector::ZeroVector, 0.0f}),
    [](const testing::TestParamInfo<FBugOptionCase>& Info) { return std::string(Info.param.Name); });

TEST_F(MatchStateTest, BugLocSkipsControllersWithoutACheatManager)
{
    UClass* const Mode = MakeGameModeClass();
    SetContentDefault(Mode, TEXT("bDelayedStart"), true);
    ASSERT_TRUE(Start(URL(Mode, TEXT("?BugLoc=100,200,300")), NM_DedicatedServer)) << ToUtf8(LastError);
    APlayerController* const Remote = LoginRemotePlayer(TEXT("?Name=Remote"));
    ASSERT_NE(Remote, nullptr);
    // Cheats are off on a server unless its operator enables them.
    EXPECT_EQ(Remote->CheatManager, nullptr);

    GetMatchGameMode()->StartMatch();

    // The pawn exists, so the player was restarted as usual; only the move is left out for want of
    // a cheat manager.
    ASSERT_NE(Remote->GetPawn(), nullptr);
    EXPECT_TRUE(Remote->GetPawn()->GetActorLocation().Equals(FVector::ZeroVector, 0.01f));
}

struct FReplayHandlingCase
{
    const char* Name;
    ENetMode NetMode;
    bool bSetting;
    bool bExpected;
};

class ReplayHandlingTest : public MatchStateTest, public testing::WithParamInterface<FReplayHandlingCase>
{
};

TEST_P(ReplayHandlingTest, OnlyADedicatedServerWithTheSettingRecordsAtMatchStart)
{
    const FReplayHandlingCase& Case = GetParam();
    UClass* const Mode = MakeGameModeClass();
    SetContentDefault(Mode, TEXT("bHandleDedicatedServerReplays"), Case.bSetting);
    // Lets all net modes reach InProgress. A dedicated server without players would otherwise
    // wait, and no recording would then say nothing about the setting.
    ImplementContentFunction(Mode, TEXT("ReadyToStartMatch"), [](FContentCall& Call) { Call.SetReturn(true); });
    ASSERT_TRUE(Start(URL(Mode), Case.NetMode)) << ToUtf8(LastError);

    EXPECT_EQ(GetGameMode()->IsHandlingReplays(), Case.bExpected);
    EXPECT_EQ(GetMatchGameMode()->GetMatchState(), MatchState::InProgress);
    // Checks the effect beside the answer of IsHandlingReplays, so a start that ignores that
    // answer would fail here.
    EXPECT_EQ(ReplayHandler.Recordings.Num(), Case.bExpected ? 1 : 0);
}

// Covers the three net modes with the setting off and on; both conditions have to hold, so only
// the last of the six records.
INSTANTIATE_TEST_SUITE_P(Cases, ReplayHandlingTest,
                         testing::Values(FReplayHandlingCase{"Standalone", NM_Standalone, false, false},
                                         FReplayHandlingCase{"StandaloneWithSetting", NM_Standalone, true, false},
                                         FReplayHandlingCase{"ListenServer", NM_ListenServer, false, false},
                                         FReplayHandlingCase{"ListenServerWithSetting", NM_ListenServer, true, false},
                                         FReplayHandlingCase{"DedicatedServer", NM_DedicatedServer, false, false},
                                         FReplayHandlingCase{"DedicatedServerWithSetting", NM_DedicatedServer, true,
                                                             true}),
                         [](const testing::TestParamInfo<FReplayHandlingCase>& Info)
                         { return std::string(Info.param.Name); });

TEST_F(MatchStateTest, TheSettingComesFromTheGameConfiguration)
{
    // The section names GameModeBase, yet the value has to reach the content game mode. It is
    // added before the class is made, and the test sets no content default, so the configuration
    // is the only source the test gives.
    AddConfig(TEXT("Game"), TEXT("[/Script/Engine.GameModeBase]\nbHandleDedicatedServerReplays=True\n"));
    UClass* const Mode = MakeGameModeClass();
    ASSERT_TRUE(Start(URL(Mode), NM_DedicatedServer)) << ToUtf8(LastError);
    EXPECT_TRUE(GetGameMode()->bHandleDedicatedServerReplays);
    EXPECT_TRUE(GetGameMode()->IsHandlingReplays());
}

struct FReadyCase
{
    const char* Name;
    ENetMode NetMode;
    bool bDelayedStart;
    // -1: the engine default; otherwise content answers true from this frame on.
    int32 ContentReadyFromFrame;
    FName ExpectedAfterStart;
    FName ExpectedAfterFiveFrames;
};

class ReadyToStartTest : public MatchStateTest, public testing::WithParamInterface<FReadyCase>
{
};

TEST_P(ReadyToStartTest, TheMatchStartsWhenReady)
{
    const FReadyCase& Case = GetParam();
    UClass* const Mode = MakeGameModeClass();
    SetContentDefault(Mode, TEXT("bDelayedStart"), Case.bDelayedStart);
    int32 Questions = 0;
    // With -1 nothing is implemented on the class, and the engine's own readiness rule decides.
    if (Case.ContentReadyFromFrame >= 0)
    {
        // Counts questions, not frames: with 0 the first question is already answered true, with 3
        // the first three are answered false and the fourth true. ContentReadyLater relies on
        // Start asking no more than three times and on the five frames bringing the count past
        // three.
        ImplementContentFunction(Mode, TEXT("ReadyToStartMatch"),
                                 [&Questions, &Case](FContentCall& Call)
                                 { Call.SetReturn(++Questions > Case.ContentReadyFromFrame); });
    }
    ASSERT_TRUE(Start(URL(Mode), Case.NetMode)) << ToUtf8(LastError);
    EXPECT_EQ(GetMatchGameMode()->GetMatchState(), Case.ExpectedAfterStart);
    // Waiting or not, the world's actors have begun play.
    EXPECT_TRUE(GetWorld()->HasBegunPlay());
    Step(5);
    EXPECT_EQ(GetMatchGameMode()->GetMatchState(), Case.ExpectedAfterFiveFrames);
}

// In NobodyJoined the server keeps waiting because it has no player. In ContentOverridesTheDelay
// the match starts although bDelayedStart is set: the delay is part of the engine's default
// answer, and content that implements ReadyToStartMatch replaces that answer entirely.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadyToStartTest,
    testing::Values(
        FReadyCase{"PlayerJoined", NM_Standalone, false, -1, MatchState::InProgress, MatchState::InProgress},
        FReadyCase{"Delayed", NM_Standalone, true, -1, MatchState::WaitingToStart, MatchState::WaitingToStart},
        FReadyCase{"NobodyJoined", NM_DedicatedServer, false, -1, MatchState::WaitingToStart,
                   MatchState::WaitingToStart},
        FReadyCase{"ContentReadyAtOnce", NM_DedicatedServer, false, 0, MatchState::InProgress, MatchState::InProgress},
        FReadyCase{"ContentReadyLater", NM_DedicatedServer, false, 3, MatchState::WaitingToStart,
                   MatchState::InProgress},
        FReadyCase{"ContentOverridesTheDelay", NM_Standalone, true, 0, MatchState::InProgress, MatchState::InProgress}),
    [](const testing::TestParamInfo<FReadyCase>& Info) { return std::string(Info.param.Name); });

TEST_F(MatchStateTest, ARemotePlayerStartsTheWaitingMatchOnTheNextFrame)
{
    UClass* const Mode = MakeGameModeClass();
    ASSERT_TRUE(Start(URL(Mode), NM_DedicatedServer)) << ToUtf8(LastError);
    EXPECT_EQ(GetMatchGameMode()->GetMatchState(), MatchState::WaitingToStart);
    APlayerController* const Remote = LoginRemotePlayer(TEXT("?Name=Remote"));
    ASSERT_NE(Remote, nullptr);
    // The login by itself neither starts the match nor gives a pawn. Readiness is asked again as
    // the frame runs, and the single step below does both.
    EXPECT_EQ(Remote->GetPawn(), nullptr);

    Step(1);

    EXPECT_EQ(GetMatchGameMode()->GetMatchState(), MatchState::InProgress);
    EXPECT_NE(Remote->GetPawn(), nullptr);
}

TEST_F(MatchStateTest, EndAndAbortMoveTheMatchOnOnlyFromWhereTheyMay)
{
    UClass* const Mode = MakeGameModeClass();
    SetContentDefault(Mode, TEXT("bDelayedStart"), true);
    RecordMatchStateChanges(Mode);
    ASSERT_TRUE(Start(URL(Mode))) << ToUtf8(LastError);
    AGameMode* const GameMode = GetMatchGameMode();

    // Ending a match that has not started is ignored and records no event.
    GameMode->EndMatch();
    EXPECT_EQ(GameMode->GetMatchState(), MatchState::WaitingToStart);
    GameMode->StartMatch();
    // The second call finds the match in progress and must do nothing; the list below would
    // otherwise hold InProgress twice.
    GameMode->StartMatch();
    EXPECT_EQ(GameMode->GetMatchState(), MatchState::InProgress);
    GameMode->EndMatch();
    EXPECT_EQ(GameMode->GetMatchState(), MatchState::WaitingPostMatch);
    EXPECT_TRUE(Cast<AGameState>(GameMode->GameState)->HasMatchEnded());
    // Aborting is still allowed after the match has ended, so WaitingPostMatch is not the last
    // state here.
    GameMode->AbortMatch();
    EXPECT_EQ(GameMode->GetMatchState(), MatchState::Aborted);

    TArray<FString> States;
    for (const FString& Event : Events)
    {
        // Keeps the part before the game state's copy: "K2_OnSetMatchState InProgress
        // state=InProgress begunflag=1" becomes "K2_OnSetMatchState InProgress".
        States.Add(Event.Left(Event.Find(TEXT(" state="))));
    }
    const TArray<FString> Expected = {TEXT("K2_OnSetMatchState WaitingToStart"), TEXT("K2_OnSetMatchState InProgress"),
                                      TEXT("K2_OnSetMatchState WaitingPostMatch"), TEXT("K2_OnSetMatchState Aborted")};
    ASSERT_EQ(States.Num(), Expected.Num());
    for (int32 Index = 0; Index < Expected.Num(); ++Index)
    {
        EXPECT_EQ(ToUtf8(States[Index]), ToUtf8(Expected[Index]));
    }
}

TEST_F(MatchStateTest, AClientGameStateHandlesTheStateThatArrives)
{
    // The world is built directly, without an instance or a game mode, because a client has no
    // game mode and must act on the game state alone.
    UWorld* const World = UWorld::CreateWorld(NM_Client, FString(TEXT("ClientMap")));
    AGameState* const State = World->SpawnActor<AGameState>();
    ASSERT_NE(State, nullptr);
    // Gives the actor the role of a copy whose state comes from the server.
    State->SetRole(ROLE_SimulatedProxy);

    // A client that joins a match in progress: the state arrives as InProgress straight away.
    SetPropertyValueByName(State, TEXT("MatchState"), MatchState::InProgress);
    // Writing the property does not run its notification, so the test calls it as the arrival of a
    // replicated value would.
    State->OnRep_MatchState();

    // The client never saw WaitingToStart, so handling InProgress has to catch up on begin play as
    // well as start the match.
    EXPECT_TRUE(World->HasBegunPlay());
    EXPECT_TRUE(World->bMatchStarted);
    // This flag is the server's to replicate and did not arrive here, so begin play above followed
    // from the match state alone.
    EXPECT_FALSE(State->GetReplicatedHasBegunPlay());
    // The fixture did not start this world, so the test destroys it itself.
    World->DestroyWorld();
}

} // namespace

// The game's replay classes on a running map: the game instance's DemoPlay, and the spectator controller's
// times, path, URL, pause with its rendering settings, play rate and seek, with and without a demo driver.
#include "KestovarGameInstanceBase.h"
#include "Match/MatchTestFixture.h"
#include "ReplaySpectatorControllerBase.h"

#include "Engine/DemoNetDriver.h"
#include "GameFramework/GameState.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "HAL/IConsoleManager.h"
#include "UObject/ContentClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using KvMatchTest::ToUtf8;

// Both lookups return null when no variable of that name is registered. SetUp asserts that each
// finds one, which lets the tests dereference the results directly.
IConsoleVariable* AntiAliasing()
{
    return IConsoleManager::Get().FindConsoleVariable(TEXT("r.DefaultFeature.AntiAliasing"));
}

IConsoleVariable* MotionBlur()
{
    return IConsoleManager::Get().FindConsoleVariable(TEXT("r.DefaultFeature.MotionBlur"));
}

// DemoPlay is private to native code; content calls it through reflection, as here.
bool CallDemoPlay(UGameInstance* Instance, const FString& Name)
{
    UFunction* const Function = Instance->FindFunction(FName(TEXT("DemoPlay")));
    // A non-fatal check, because ASSERT_NE cannot be used in a function that returns a value. With
    // no such function the call below is skipped and the result stays false.
    EXPECT_NE(Function, nullptr);
    // ProcessEvent works on raw parameter memory, so the members must match the function's
    // signature in order and type: the argument first, then the return value, which is read back
    // from the same block after the call.
    struct FParams
    {
        FString InName;
        bool ReturnValue = false;
    } Params{Name};
    if (Function)
    {
        Instance->ProcessEvent(Function, &Params);
    }
    return Params.ReturnValue;
}

// Fixture for tests that change two console variables. These are global to the process, so their
// values are saved before each test and put back after it; otherwise the 3 or 1 set by one test
// would leak into the next.
class KestovarReplayTest : public FMatchTest
{
protected:
    void SetUp() override
    {
        FMatchTest::SetUp();
        WriteMap(TEXT("Arena"), TEXT("[Map]\n"));
        ASSERT_NE(AntiAliasing(), nullptr);
        ASSERT_NE(MotionBlur(), nullptr);
        SavedAntiAliasing = AntiAliasing()->GetInt();
        SavedMotionBlur = MotionBlur()->GetInt();
    }

    void TearDown() override
    {
        // Set with the same priority the tests use, since the console manager ignores a write of
        // lower priority than the last one.
        AntiAliasing()->Set(SavedAntiAliasing, ECVF_SetByCode);
        MotionBlur()->Set(SavedMotionBlur, ECVF_SetByCode);
        FMatchTest::TearDown();
    }

    // A match on Arena whose game mode names the spectator controller for replays, run by the game's instance.
    bool StartMatch()
    {
        // The controller class is written into the mode's defaults before the match starts, so
        // that the mode in use already names it when a replay is played. The Game option selects
        // that mode by its path.
        UClass* const Mode = MakeGameModeClass();
        SetContentDefault(Mode, TEXT("ReplaySpectatorPlayerControllerClass"),
                          TSubclassOf<APlayerController>(AReplaySpectatorControllerBase::StaticClass()));
        return Start(TEXT("Arena?Game=") + Mode->GetPathName(), NM_Standalone,
                     UKestovarGameInstanceBase::StaticClass());
    }

    // Spawned directly, without a replay. The result is null if the spawn fails, so callers assert
    // it before use.
    AReplaySpectatorControllerBase* SpawnSpectator()
    {
        return GetWorld()->SpawnActor<AReplaySpectatorControllerBase>(AReplaySpectatorControllerBase::StaticClass());
    }

    // The process's own recorder and player instead of the fixture's stand-in.
    void UseRealReplays() { UGameInstance::SetReplayHandler(SavedReplayHandler); }

    // Looked up on each call instead of cached, so it follows whatever world GetWorld() returns,
    // also after DemoPlay.
    AWorldSettings* Settings() const { return GetWorld()->GetWorldSettings(); }

    // The fixture's own copies, apart from the controller's fields of the same names, which the
    // pause code fills.
    int32 SavedAntiAliasing = 0;
    int32 SavedMotionBlur = 0;
};

TEST_F(KestovarReplayTest, TheClassesHaveTheirDefaultsAndMembers)
{
    const AReplaySpectatorControllerBase* const Defaults = GetDefault<AReplaySpectatorControllerBase>();
    EXPECT_TRUE(Defaults->bShowMouseCursor);
    EXPECT_TRUE(Defaults->PrimaryActorTick.bTickEvenWhenPaused);
    EXPECT_TRUE(Defaults->bShouldPerformFullTickWhenPaused);
    // These zeros matter: a resume with no earlier pause writes them into the console variables.
    EXPECT_EQ(Defaults->SavedAntiAliasing, 0);
    EXPECT_EQ(Defaults->SavedMotionBlur, 0);

    struct FSurface
    {
        UClass* Class;
        std::vector<std::string> Functions;
    };
    // The expected names are in alphabetical order because the collected ones are sorted before
    // the comparison. The whole lists are compared, so an added function fails the test just as a
    // missing one does.
    const FSurface Surfaces[] = {
        {UKestovarGameInstanceBase::StaticClass(), {"DemoPlay"}},
        {AReplaySpectatorControllerBase::StaticClass(),
         {"GetCurrentReplayCurrentTimeInSeconds", "GetCurrentReplayPath", "GetCurrentReplayTotalTimeInSeconds",
          "GetCurrentReplayURL", "SetCurrentReplayPausedState", "SetCurrentReplayPlayRate",
          "SetCurrentReplayTimeToSeconds"}},
    };
    for (const FSurface& Surface : Surfaces)
    {
        std::vector<std::string> Functions;
        for (const UFunction* Function : Surface.Class->GetOwnFunctions())
        {
            Functions.push_back(Function->GetName().ToUtf8());
        }
        std::sort(Functions.begin(), Functions.end());
        EXPECT_EQ(Functions, Surface.Functions) << Surface.Class->GetName().ToUtf8();
        // The controller's saved settings are plain native fields, so they do not show up among
        // the reflected properties.
        EXPECT_TRUE(Surface.Class->GetOwnProperties().IsEmpty()) << Surface.Class->GetName().ToUtf8();
    }
}

struct FDemoPlayCase
{
    const char* Name;
    bool bEngineBegins;
};

TEST_F(KestovarReplayTest, DemoPlayPlaysTheNamedReplayInTheCurrentWorldAndPassesOnTheAnswer)
{
    ASSERT_TRUE(StartMatch()) << ToUtf8(LastError);
    const FDemoPlayCase Cases[] = {{"begun", true}, {"refused", false}};
    for (const FDemoPlayCase& Case : Cases)
    {
        // Cleared for each case, so the count of one below belongs to this call alone.
        ReplayHandler.Playbacks.Empty();
        ReplayHandler.bAcceptPlayback = Case.bEngineBegins;
        EXPECT_EQ(CallDemoPlay(GameInstance, TEXT("Arena_2024-03-05T21:07:09.045Z")), Case.bEngineBegins) << Case.Name;
        // Fatal, because the lines after it index the first playback.
        ASSERT_EQ(ReplayHandler.Playbacks.Num(), 1) << Case.Name;
        EXPECT_EQ(ReplayHandler.Playbacks[0].World, GetWorld()) << Case.Name;
        EXPECT_EQ(ReplayHandler.Playbacks[0].Name, TEXT("Arena_2024-03-05T21:07:09.045Z")) << Case.Name;
        EXPECT_TRUE(ReplayHandler.Playbacks[0].URLOptions.IsEmpty()) << Case.Name;
        // The override is the engine's, called as the virtual.
        ReplayHandler.Playbacks.Empty();
        EXPECT_EQ(static_cast<UGameInstance*>(GameInstance)->PlayReplay(TEXT("Other")), Case.bEngineBegins)
            << Case.Name;
        EXPECT_EQ(ReplayHandler.Playbacks.Num(), 1) << Case.Name;
    }
}

TEST_F(KestovarReplayTest, DemoPlayWithoutAWorldAnswersFalse)
{
    // This instance is made without starting a match, so it has no world. The empty playback list
    // shows that the false answer comes before the handler is reached, not from a refusal by it.
    UGameInstance* const Instance = MakeInstance(NM_Standalone, UKestovarGameInstanceBase::StaticClass());
    EXPECT_FALSE(CallDemoPlay(Instance, TEXT("Match")));
    EXPECT_TRUE(ReplayHandler.Playbacks.IsEmpty());
}

TEST_F(KestovarReplayTest, ResumeBeforeAnyPauseTurnsBothSettingsOffAndClearsThePauser)
{
    ASSERT_TRUE(StartMatch()) << ToUtf8(LastError);
    AReplaySpectatorControllerBase* const Controller = SpawnSpectator();
    ASSERT_NE(Controller, nullptr);
    ASSERT_NE(Controller->PlayerState, nullptr);
    // Both start nonzero so that the write is visible: the resume restores the controller's
    // untouched saved values, turning 3 and 1 into 0 and 0.
    AntiAliasing()->Set(3, ECVF_SetByCode);
    MotionBlur()->Set(1, ECVF_SetByCode);
    Settings()->Pauser = Controller->PlayerState;

    EXPECT_FALSE(Controller->SetCurrentReplayPausedState(false));
    EXPECT_EQ(AntiAliasing()->GetInt(), 0);
    EXPECT_EQ(MotionBlur()->GetInt(), 0);
    EXPECT_EQ(Settings()->Pauser, nullptr);
    EXPECT_FALSE(GetWorld()->IsPaused());
}

TEST_F(KestovarReplayTest, PauseSavesAndOverridesTheSettingsAndPausesAWorldWithoutAReplay)
{
    ASSERT_TRUE(StartMatch()) << ToUtf8(LastError);
    AReplaySpectatorControllerBase* const Controller = SpawnSpectator();
    ASSERT_NE(Controller, nullptr);
    // Without a driver, the pause has to work through the world settings' Pauser alone.
    ASSERT_EQ(GetWorld()->GetDemoNetDriver(), nullptr);
    AntiAliasing()->Set(3, ECVF_SetByCode);
    MotionBlur()->Set(1, ECVF_SetByCode);

    // The current values 3 and 1 are saved first, then overridden with 1 and 0. Saving after the
    // override would lose what the resume has to restore.
    EXPECT_TRUE(Controller->SetCurrentReplayPausedState(true));
    EXPECT_EQ(Controller->SavedAntiAliasing, 3);
    EXPECT_EQ(Controller->SavedMotionBlur, 1);
    EXPECT_EQ(AntiAliasing()->GetInt(), 1);
    EXPECT_EQ(MotionBlur()->GetInt(), 0);
    EXPECT_EQ(Settings()->Pauser, Controller->PlayerState);
    EXPECT_TRUE(GetWorld()->IsPaused());
    const float TimeBefore = GetWorld()->GetTimeSeconds();
    // World time must not move at all over these steps, hence the exact comparison.
    Step(5);
    EXPECT_EQ(GetWorld()->GetTimeSeconds(), TimeBefore);

    EXPECT_FALSE(Controller->SetCurrentReplayPausedState(false));
    EXPECT_EQ(AntiAliasing()->GetInt(), 3);
    EXPECT_EQ(MotionBlur()->GetInt(), 1);
    EXPECT_FALSE(GetWorld()->IsPaused());
    // A resume leaves the saved values as they were.
    EXPECT_EQ(Controller->SavedAntiAliasing, 3);
    EXPECT_EQ(Controller->SavedMotionBlur, 1);
}

TEST_F(KestovarReplayTest, PausingTwiceSavesThePausedValuesSoResumeKeepsThem)
{
    ASSERT_TRUE(StartMatch()) << ToUtf8(LastError);
    AReplaySpectatorControllerBase* const Controller = SpawnSpectator();
    ASSERT_NE(Controller, nullptr);
    AntiAliasing()->Set(2, ECVF_SetByCode);
    MotionBlur()->Set(1, ECVF_SetByCode);

    EXPECT_TRUE(Controller->SetCurrentReplayPausedState(true));
    // The second pause saves again, now reading the overridden 1 and 0 in place of 2 and 1. The
    // resume therefore writes back 1 and 0.
    EXPECT_TRUE(Controller->SetCurrentReplayPausedState(true));
    EXPECT_FALSE(Controller->SetCurrentReplayPausedState(false));
    EXPECT_EQ(AntiAliasing()->GetInt(), 1);
    EXPECT_EQ(MotionBlur()->GetInt(), 0);
    EXPECT_EQ(Settings()->Pauser, nullptr);
}

TEST_F(KestovarReplayTest, AControllerWithoutAPlayerStateOverridesTheSettingsButPausesNothing)
{
    ASSERT_TRUE(StartMatch()) << ToUtf8(LastError);
    AReplaySpectatorControllerBase* const Controller = SpawnSpectator();
    ASSERT_NE(Controller, nullptr);
    Controller->CleanupPlayerState();
    ASSERT_EQ(Controller->PlayerState, nullptr);
    AntiAliasing()->Set(2, ECVF_SetByCode);
    MotionBlur()->Set(1, ECVF_SetByCode);

    // The return value is the state asked for, not the state of the world: it is true here
    // although nothing is paused. Pauser takes the controller's player state, which is null, and a
    // null Pauser means the world runs.
    EXPECT_TRUE(Controller->SetCurrentReplayPausedState(true));
    EXPECT_EQ(Settings()->Pauser, nullptr);
    EXPECT_FALSE(GetWorld()->IsPaused());
    EXPECT_EQ(AntiAliasing()->GetInt(), 1);
    EXPECT_EQ(MotionBlur()->GetInt(), 0);
}

TEST_F(KestovarReplayTest, WithoutADemoDriverTheGettersAreEmptyAndTheSettersDoNothing)
{
    ASSERT_TRUE(StartMatch()) << ToUtf8(LastError);
    AReplaySpectatorControllerBase* const Controller = SpawnSpectator();
    ASSERT_NE(Controller, nullptr);
    EXPECT_EQ(Controller->GetCurrentReplayCurrentTimeInSeconds(), 0.0f);
    EXPECT_EQ(Controller->GetCurrentReplayTotalTimeInSeconds(), 0.0f);
    EXPECT_EQ(Controller->GetCurrentReplayPath(), FString());
    EXPECT_EQ(Controller->GetCurrentReplayURL(), FString());
    // The world settings exist even without a driver, so an unchanged dilation shows that the rate
    // setter stops before touching them.
    const float Rate = Settings()->DemoPlayTimeDilation;
    Controller->SetCurrentReplayPlayRate(3.0f);
    EXPECT_EQ(Settings()->DemoPlayTimeDilation, Rate);
    Controller->SetCurrentReplayTimeToSeconds(5.0f);
    EXPECT_EQ(GetWorld()->GetDemoNetDriver(), nullptr);
}

TEST_F(KestovarReplayTest, InARecordingWorldTheControllerReportsAndSteersTheRecording)
{
    UseRealReplays();
    ASSERT_TRUE(StartMatch()) << ToUtf8(LastError);
    AReplaySpectatorControllerBase* const Controller = SpawnSpectator();
    ASSERT_NE(Controller, nullptr);
    // The %m in the name is replaced by the map's name, giving Arena_recording in the path checked
    // below.
    GameInstance->StartRecordingReplay(TEXT("%m_recording"), TEXT("Friendly"));
    UDemoNetDriver* const Recorder = GetWorld()->GetDemoNetDriver();
    ASSERT_TRUE(Recorder && Recorder->IsRecording());
    // A step is 1/30 s, so 30 steps record one second.
    Step(30);

    EXPECT_EQ(Controller->GetCurrentReplayCurrentTimeInSeconds(), Recorder->GetDemoCurrentTimeInSeconds());
    EXPECT_NEAR(Controller->GetCurrentReplayCurrentTimeInSeconds(), 1.0f, 1e-4f);
    EXPECT_EQ(Controller->GetCurrentReplayTotalTimeInSeconds(), Recorder->GetDemoTotalTimeInSeconds());
    EXPECT_EQ(Controller->GetCurrentReplayPath(), Root + TEXT("Saved/Demos/Arena_recording.kvreplay"));
    // While recording, the URL is the map's with the friendly name as an option; in playback it is
    // the replay's name.
    EXPECT_EQ(Controller->GetCurrentReplayURL(), TEXT("Arena?DemoFriendlyName=Friendly"));

    // The rates are stored as given; a recording keeps its pace whatever they are.
    for (const float Rate : {0.0f, -2.0f, 4.0f})
    {
        Controller->SetCurrentReplayPlayRate(Rate);
        EXPECT_EQ(Settings()->DemoPlayTimeDilation, Rate);
    }
    const float Before = Controller->GetCurrentReplayCurrentTimeInSeconds();
    // A seek has no effect on a recording. Three steps add 3/30 = 0.1 s, neither jumping to 100
    // nor running at the rate of 4 left by the loop, which would add 0.4 s.
    Controller->SetCurrentReplayTimeToSeconds(100.0f);
    Step(3);
    EXPECT_TRUE(Recorder->IsRecording());
    EXPECT_NEAR(Controller->GetCurrentReplayCurrentTimeInSeconds(), Before + 0.1f, 1e-4f);
}

// The match recorded, then played back through DemoPlay: the viewer's controller is the spectator controller,
// and its play rate, seek and pause steer the playback.
TEST_F(KestovarReplayTest, APlayedReplayIsSteeredThroughTheSpectatorController)
{
    UseRealReplays();
    ASSERT_TRUE(StartMatch()) << ToUtf8(LastError);
    GameInstance->StartRecordingReplay(TEXT("Match"), TEXT("Match"));
    Step(60);
    // Recording is stopped before playback, leaving a replay of 60/30 = 2 s.
    GameInstance->StopRecordingReplay();

    ASSERT_TRUE(CallDemoPlay(GameInstance, TEXT("Match")));
    // Fetched only after DemoPlay, as the viewer's controller belongs to the playback world. The
    // cast gives null if the controller is of another class, so this also checks the class named
    // in StartMatch.
    AReplaySpectatorControllerBase* const Controller =
        Cast<AReplaySpectatorControllerBase>(GameInstance->GetFirstLocalPlayerController(GetWorld()));
    ASSERT_NE(Controller, nullptr);
    EXPECT_EQ(GetWorld()->GetNetMode(), NM_Client);
    ASSERT_NE(GetWorld()->GetGameState(), nullptr);
    const float Total = Controller->GetCurrentReplayTotalTimeInSeconds();
    EXPECT_NEAR(Total, 2.0f, 1e-4f);
    EXPECT_EQ(Controller->GetCurrentReplayURL(), TEXT("Match"));
    EXPECT_EQ(Controller->GetCurrentReplayPath(), Root + TEXT("Saved/Demos/Match.kvreplay"));

    // Frozen at rate 0 and below; the seek targets go to the driver, which keeps them within the replay.
    struct FSeekCase
    {
        const char* Name;
        float Rate;
        float Target;
        float Landed;
    };
    // The order matters: the last case leaves the replay at 1.25 s, from which the later times are
    // counted.
    const FSeekCase Cases[] = {
        {"past the end at rate 0", 0.0f, 1000.0f, Total},
        {"below zero at a negative rate", -1.0f, -5.0f, 0.0f},
        {"inside", 0.0f, 1.25f, 1.25f},
    };
    for (const FSeekCase& Case : Cases)
    {
        // The rate is set before the seek so that the five steps cannot carry the time past the
        // landing point; at rate 1 they would add about 0.17 s.
        Controller->SetCurrentReplayPlayRate(Case.Rate);
        EXPECT_EQ(Settings()->DemoPlayTimeDilation, Case.Rate) << Case.Name;
        Controller->SetCurrentReplayTimeToSeconds(Case.Target);
        Step(5);
        EXPECT_FLOAT_EQ(Controller->GetCurrentReplayCurrentTimeInSeconds(), Case.Landed) << Case.Name;
    }

    Controller->SetCurrentReplayPlayRate(2.0f);
    Step(3);
    // Three steps at rate 2 add 0.2 s to 1.25.
    EXPECT_NEAR(Controller->GetCurrentReplayCurrentTimeInSeconds(), 1.45f, 1e-4f);

    // Paused, the replay stands; the controller goes on ticking.
    EXPECT_TRUE(Controller->SetCurrentReplayPausedState(true));
    EXPECT_TRUE(GetWorld()->IsPaused());
    // Unpaused, these ten steps at rate 2 would add about 0.67 s.
    Step(10);
    EXPECT_NEAR(Controller->GetCurrentReplayCurrentTimeInSeconds(), 1.45f, 1e-4f);
    EXPECT_FALSE(Controller->SetCurrentReplayPausedState(false));
    Step(3);
    // The rate of 2 survives the pause: three more steps add 0.2 s to 1.45.
    EXPECT_NEAR(Controller->GetCurrentReplayCurrentTimeInSeconds(), 1.65f, 1e-4f);
}

} // namespace

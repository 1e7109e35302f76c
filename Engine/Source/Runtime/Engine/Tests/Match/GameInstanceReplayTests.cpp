/*
 * Checks how a game instance turns its recording and playback calls into calls on the replay
 * handler. Tests build an instance, usually with a bare world as its current one, call
 * StartRecordingReplay or PlayReplay, and then read what the handler noted in Recordings and
 * Playbacks. The handler's fields also steer a test: bPlaying makes the world count as playing a
 * replay, and bAcceptPlayback sets the handler's answer. The handler and the command line are
 * shared state, so they have to be set before the call under test.
 */
#include "MatchTestFixture.h"

#include "Engine/LocalPlayer.h"
#include "Logging/LogCapture.h"
#include "Misc/CommandLine.h"

namespace
{

using KvMatchTest::ToUtf8;

// The game instance's replay entry points: the argument handling they do before the replay handler takes over.
class GameInstanceReplayTest : public FMatchTest
{
protected:
    // An instance whose world runs no map file, under the given map name.
    UWorld* MakeInstanceWithWorld(const FString& MapName, bool bWithLocalPlayer = true)
    {
        // The one flag picks both: false gives a dedicated server, which has no local player, so
        // PlayReplay has nobody to show the replay to.
        MakeInstance(bWithLocalPlayer ? NM_Standalone : NM_DedicatedServer);
        UWorld* const World = UWorld::CreateWorld(GameInstance->GetNetMode(), MapName);
        World->SetGameInstance(GameInstance, &GameInstance->GetTimerManager());
        // The link is needed in both directions: the world learns its instance above, and here the
        // instance learns the world that its GetWorld() will return.
        GameInstance->GetWorldContext()->SetCurrentWorld(World);
        return World;
    }
};

struct FReplayNameCase
{
    const char* Name;
    const TCHAR* MapName;
    const TCHAR* ReplayName;
    const char* Expected;
};

class ReplayNameTest : public GameInstanceReplayTest, public testing::WithParamInterface<FReplayNameCase>
{
};

TEST_P(ReplayNameTest, EveryPercentMInAnyCaseBecomesTheMapName)
{
    const FReplayNameCase& Case = GetParam();
    UWorld* const World = MakeInstanceWithWorld(Case.MapName);
    // Passing the same text twice shows in one call that the placeholder is replaced in the
    // replay's name but left alone in the friendly name.
    GameInstance->StartRecordingReplay(Case.ReplayName, Case.ReplayName);
    ASSERT_EQ(ReplayHandler.Recordings.Num(), 1);
    EXPECT_EQ(ReplayHandler.Recordings[0].World, World);
    EXPECT_EQ(ToUtf8(ReplayHandler.Recordings[0].Name), Case.Expected);
    // The friendly name is passed as given.
    ASSERT_GE(ReplayHandler.Recordings[0].URLOptions.Num(), 1);
    EXPECT_EQ(ToUtf8(ReplayHandler.Recordings[0].URLOptions[0]),
              "DemoFriendlyName=" + ToUtf8(FString(Case.ReplayName)));
}

// "%%m" gives "%Arena": the first percent is followed by another percent and stays, then the pair
// "%m" is replaced. Inserted text is not searched again, so the map "a%mb" turns "%m-%m" into
// "a%mb-a%mb" and not into something longer.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayNameTest,
    testing::Values(FReplayNameCase{"MatchStartName", TEXT("Arena"), TEXT("%m_2024-03-05T21:07:09.045Z"),
                                    "Arena_2024-03-05T21:07:09.045Z"},
                    FReplayNameCase{"UpperCase", TEXT("Arena"), TEXT("%M"), "Arena"},
                    FReplayNameCase{"Several", TEXT("Arena"), TEXT("x%mY%Mz%m"), "xArenaYArenazArena"},
                    FReplayNameCase{"NoPlaceholder", TEXT("Arena"), TEXT("Final"), "Final"},
                    FReplayNameCase{"LonePercent", TEXT("Arena"), TEXT("100%"), "100%"},
                    FReplayNameCase{"DoublePercent", TEXT("Arena"), TEXT("%%m"), "%Arena"},
                    FReplayNameCase{"OtherLetter", TEXT("Arena"), TEXT("%d_%n"), "%d_%n"},
                    FReplayNameCase{"MapNameHoldsThePlaceholder", TEXT("a%mb"), TEXT("%m-%m"), "a%mb-a%mb"},
                    FReplayNameCase{"Empty", TEXT("Arena"), TEXT(""), ""}),
    [](const testing::TestParamInfo<FReplayNameCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GameInstanceReplayTest, TheFriendlyNameComesBeforeTheAdditionalOptions)
{
    MakeInstanceWithWorld(TEXT("Arena"));
    GameInstance->StartRecordingReplay(TEXT("%m_x"), TEXT("%m_x friendly"),
                                       {TEXT("ReplayStreamerOverride=File"), TEXT("Extra")});
    ASSERT_EQ(ReplayHandler.Recordings.Num(), 1);
    const TArray<FString>& Options = ReplayHandler.Recordings[0].URLOptions;
    ASSERT_EQ(Options.Num(), 3);
    EXPECT_EQ(ToUtf8(Options[0]), "DemoFriendlyName=%m_x friendly");
    EXPECT_EQ(ToUtf8(Options[1]), "ReplayStreamerOverride=File");
    EXPECT_EQ(ToUtf8(Options[2]), "Extra");
    EXPECT_EQ(ToUtf8(ReplayHandler.Recordings[0].Name), "Arena_x");
}

TEST_F(GameInstanceReplayTest, RecordingDeclinesWhereItMayNotStart)
{
    // Without a world.
    MakeInstance();
    GameInstance->StartRecordingReplay(TEXT("a"), TEXT("a"));
    EXPECT_EQ(ReplayHandler.Recordings.Num(), 0);
    // Takes the instance without a world out of the root set, which would keep it from garbage
    // collection, and clears the fixture's pointer before the next instance is made.
    GameInstance->RemoveFromRoot();
    GameInstance = nullptr;

    // Replays switched off on the command line, in any case.
    MakeInstanceWithWorld(TEXT("Arena"));
    // The switch has to match as a whole word: "-NoReplays" blocks recording "b", while
    // "-noreplaysx" below is a different switch, so "c" is recorded and the count becomes 1.
    FCommandLine::Set(TEXT("Arena -NoReplays -log"));
    GameInstance->StartRecordingReplay(TEXT("b"), TEXT("b"));
    EXPECT_EQ(ReplayHandler.Recordings.Num(), 0);
    FCommandLine::Set(TEXT("Arena -noreplaysx"));
    GameInstance->StartRecordingReplay(TEXT("c"), TEXT("c"));
    EXPECT_EQ(ReplayHandler.Recordings.Num(), 1);
    // The command line belongs to the whole process, so it is put back before the next check. The
    // checks above are EXPECTs, which do not leave the test on failure.
    FCommandLine::Set(*SavedCommandLine);

    // While the world plays a replay.
    ReplayHandler.bPlaying = true;
    // The count stays at the 1 left by "c".
    GameInstance->StartRecordingReplay(TEXT("d"), TEXT("d"));
    EXPECT_EQ(ReplayHandler.Recordings.Num(), 1);
}

TEST_F(GameInstanceReplayTest, WithoutARecorderNothingIsRecordedAndTheLogSaysSo)
{
    UGameInstance::SetReplayHandler(nullptr);
    MakeInstanceWithWorld(TEXT("Arena"));
    FLogCapture Capture;
    GameInstance->StartRecordingReplay(TEXT("%m"), TEXT("%m"));
    // The message holds "Arena" although "%m" was passed, so the name is already resolved when the
    // absent handler is noticed.
    EXPECT_TRUE(Capture.Contains(TEXT("Replay Arena not recorded: no replay recorder is present")));
    EXPECT_FALSE(GameInstance->PlayReplay(TEXT("Arena")));
    EXPECT_TRUE(Capture.Contains(TEXT("no replay player is present")));
}

struct FPlayCase
{
    const char* Name;
    bool bWorld;
    bool bLocalPlayer;
    bool bHandlerAccepts;
    bool bExpected;
    // Tells two kinds of false apart: a handler that refuses was still called once, while an
    // absent world or player ends the attempt before the handler is reached.
    int32 ExpectedHandlerCalls;
};

class PlayReplayTest : public GameInstanceReplayTest, public testing::WithParamInterface<FPlayCase>
{
};

TEST_P(PlayReplayTest, PlaysOnlyWithAWorldAndAPlayer)
{
    const FPlayCase& Case = GetParam();
    if (Case.bWorld)
    {
        MakeInstanceWithWorld(TEXT("Arena"), Case.bLocalPlayer);
    }
    else
    {
        MakeInstance(Case.bLocalPlayer ? NM_Standalone : NM_DedicatedServer);
    }
    ReplayHandler.bAcceptPlayback = Case.bHandlerAccepts;
    EXPECT_EQ(GameInstance->PlayReplay(TEXT("Arena_2024"), nullptr, {TEXT("Opt")}), Case.bExpected);
    ASSERT_EQ(ReplayHandler.Playbacks.Num(), Case.ExpectedHandlerCalls);
    if (Case.ExpectedHandlerCalls > 0)
    {
        EXPECT_EQ(ReplayHandler.Playbacks[0].World, GameInstance->GetWorld());
        EXPECT_EQ(ToUtf8(ReplayHandler.Playbacks[0].Name), "Arena_2024");
        ASSERT_EQ(ReplayHandler.Playbacks[0].URLOptions.Num(), 1);
        EXPECT_EQ(ToUtf8(ReplayHandler.Playbacks[0].URLOptions[0]), "Opt");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayReplayTest,
                         testing::Values(FPlayCase{"Plays", true, true, true, true, 1},
                                         FPlayCase{"HandlerRefuses", true, true, false, false, 1},
                                         FPlayCase{"NoWorld", false, true, true, false, 0},
                                         FPlayCase{"NoPlayer", true, false, true, false, 0}),
                         [](const testing::TestParamInfo<FPlayCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GameInstanceReplayTest, PlayReplayUsesTheWorldOverride)
{
    MakeInstanceWithWorld(TEXT("Arena"));
    UWorld* const Other = UWorld::CreateWorld(NM_Standalone, FString(TEXT("Other")));
    EXPECT_TRUE(GameInstance->PlayReplay(TEXT("R"), Other));
    ASSERT_EQ(ReplayHandler.Playbacks.Num(), 1);
    EXPECT_EQ(ReplayHandler.Playbacks[0].World, Other);
    // This world never became the instance's current one, so the test that created it also
    // destroys it.
    Other->DestroyWorld();
}

} // namespace

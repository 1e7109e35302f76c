/*
 * Tests how a world's clocks, actor ticks and timers behave under pause, time dilation and a
 * borrowed timer manager. The tests step the fixture's world by frames of a chosen length and
 * compare tick counts, elapsed times and timer calls with values worked out by hand. Pausing goes
 * through the fixture, which names a player state as the pauser in the world settings. The last
 * test pins the order of work inside one frame through the log that the test actors write.
 */
#include "World/WorldFixture.h"
#include "WorldTestTypes.h"

#include "Engine/DemoNetDriver.h"
#include "Kismet/GameplayStatics.h"
#include "TimerManager.h"

namespace
{
class PauseAndTimeTest : public FWorldFixture
{
};

TEST_F(PauseAndTimeTest, PausedWorldTicksOnlyWhatTicksWhenPaused)
{
    ALifecycleActor* const Normal = TestWorld.Spawn<ALifecycleActor>();
    APauseTickingActor* const PauseTicker = TestWorld.Spawn<APauseTickingActor>();
    // The component has its own tick setting, apart from its actor's, so it must be allowed to
    // tick during pause separately.
    PauseTicker->Recorder->PrimaryComponentTick.bTickEvenWhenPaused = true;

    TestWorld.SetPaused(true);
    EXPECT_TRUE(World()->IsPaused());
    TestWorld.Step(3);
    EXPECT_EQ(Normal->TickCount, 0);
    EXPECT_EQ(Normal->Recorder->TickCount, 0);
    EXPECT_EQ(PauseTicker->TickCount, 3);
    EXPECT_EQ(PauseTicker->Recorder->TickCount, 3);

    TestWorld.SetPaused(false);
    TestWorld.Step(2);
    EXPECT_EQ(Normal->TickCount, 2);
    // 3 paused frames and 2 running ones.
    EXPECT_EQ(PauseTicker->TickCount, 5);
}

TEST_F(PauseAndTimeTest, GameTimeStopsWhilePausedAndRealTimeRunsOn)
{
    // Four frames of 0.25 make exactly 1 second, with no rounding in binary.
    TestWorld.Step(4, 0.25f);
    EXPECT_FLOAT_EQ(World()->GetTimeSeconds(), 1.0f);
    EXPECT_FLOAT_EQ(World()->GetRealTimeSeconds(), 1.0f);
    EXPECT_FLOAT_EQ(World()->GetDeltaSeconds(), 0.25f);
    EXPECT_FLOAT_EQ(UGameplayStatics::GetWorldDeltaSeconds(World()), 0.25f);

    TestWorld.SetPaused(true);
    TestWorld.Step(2, 0.5f);
    EXPECT_FLOAT_EQ(World()->GetTimeSeconds(), 1.0f);
    EXPECT_FLOAT_EQ(World()->GetRealTimeSeconds(), 2.0f);
    // The two paused frames add 2 * 0.5 = 1 second here as well, so this clock also runs on during
    // a pause.
    EXPECT_FLOAT_EQ(World()->GetUnpausedTimeSeconds(), 2.0f);
}

// One setting of the world's dilation and the frame time it must give for a step of 0.1 seconds.
struct FDilationCase
{
    const char* Name;
    float TimeDilation;
    float DemoPlayTimeDilation;
    bool bPlayingReplay;
    // The step times TimeDilation, but never below 0: 0.5 gives 0.05, while -2 gives 0 rather than
    // -0.2. With no replay playing, a replay rate of 3 leaves 0.1 as it is.
    float ExpectedDelta;
};

TEST_F(PauseAndTimeTest, FrameTimeFollowsTheTimeDilation)
{
    const FDilationCase Cases[] = {
        {"RealTime", 1.0f, 1.0f, false, 0.1f},
        {"SlowMotion", 0.5f, 1.0f, false, 0.05f},
        {"ReplayRateIgnoredWithoutReplay", 1.0f, 3.0f, false, 0.1f},
        {"NegativeDilationFreezes", -2.0f, 1.0f, false, 0.0f},
    };
    for (const FDilationCase& Case : Cases)
    {
        AWorldSettings* const Settings = World()->GetWorldSettings();
        // The cases share one world, so both rates are written each time and none carries over
        // from the case before.
        Settings->TimeDilation = Case.TimeDilation;
        Settings->DemoPlayTimeDilation = Case.DemoPlayTimeDilation;
        TestWorld.Step(1, 0.1f);
        EXPECT_FLOAT_EQ(World()->GetDeltaSeconds(), Case.ExpectedDelta) << Case.Name;
    }
}

TEST_F(PauseAndTimeTest, TimersWaitWhilePausedUnlessToldToRun)
{
    FTimerManager& Timers = World()->GetTimerManager();
    int32 Waiting = 0;
    int32 Running = 0;
    FTimerHandle WaitingHandle;
    FTimerHandle RunningHandle;
    Timers.SetTimer(
        WaitingHandle, [&Waiting]() { ++Waiting; }, 0.5f, true);
    Timers.SetTimer(
        RunningHandle, [&Running]() { ++Running; }, 0.5f, true);
    Timers.SetTimerTicksWhilePaused(RunningHandle, true);

    TestWorld.SetPaused(true);
    // One second of paused frames: the timer told to run fires at 0.5 and 1.0, the other does not
    // move and still has its whole 0.5 left.
    TestWorld.Step(4, 0.25f);
    EXPECT_EQ(Waiting, 0);
    EXPECT_EQ(Running, 2);
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(WaitingHandle), 0.5f);

    TestWorld.SetPaused(false);
    // Another half second, now unpaused, adds one call to each timer.
    TestWorld.Step(2, 0.25f);
    EXPECT_EQ(Waiting, 1);
    EXPECT_EQ(Running, 3);
}

TEST_F(PauseAndTimeTest, WorldUsesTheTimerManagerItsInstanceGives)
{
    FTimerManager InstanceTimers;
    World()->SetGameInstance(nullptr, &InstanceTimers);
    EXPECT_EQ(&World()->GetTimerManager(), &InstanceTimers);
    int32 Fired = 0;
    FTimerHandle Handle;
    World()->GetTimerManager().SetTimer(
        Handle, [&Fired]() { ++Fired; }, 0.1f, false);
    TestWorld.Step(1, 0.2f);
    EXPECT_EQ(Fired, 1) << "the world ticks the timer manager it uses";
    // The manager is a local and is gone before TearDown destroys the world, so the world must let
    // go of it here. Given null, it goes back to another manager.
    World()->SetGameInstance(nullptr, nullptr);
    EXPECT_NE(&World()->GetTimerManager(), &InstanceTimers);
}

TEST_F(PauseAndTimeTest, FrameOrderIsControllersThenActorsThenTimers)
{
    // Spawned before the controller, so the expected order cannot come from spawn order alone.
    ALifecycleActor* const Other = TestWorld.Spawn<ALifecycleActor>();
    ALifecycleActor* const Controller = TestWorld.Spawn<ALifecycleActor>();
    World()->AddController(Controller);
    FTimerHandle Handle;
    // Due after 0.01 seconds, well inside the single frame of 0.1 stepped below.
    World()->GetTimerManager().SetTimer(
        Handle, []() { WorldTestLog().Add(FString(TEXT("Timer"))); }, 0.01f, false);
    // Drops what spawning has already logged, leaving only the frame's own entries.
    WorldTestLog().Empty();
    TestWorld.Step(1, 0.1f);

    // Each actor's tick is followed by that of its component before the next actor has its turn.
    const TArray<FString> Expected = {
        Controller->GetName() + TEXT(":Tick"), Controller->Recorder->GetName() + TEXT(":TickComponent"),
        Other->GetName() + TEXT(":Tick"), Other->Recorder->GetName() + TEXT(":TickComponent"), FString(TEXT("Timer"))};
    EXPECT_EQ(FString::Join(WorldTestLog(), TEXT(",")).ToUtf8(), FString::Join(Expected, TEXT(",")).ToUtf8());
    EXPECT_EQ(World()->GetNumControllers(), 1);
    EXPECT_EQ(World()->GetNumPlayerControllers(), 0) << "not a player controller";

    Controller->Destroy();
    // Destroying the actor also takes it off the world's controller list.
    EXPECT_EQ(World()->GetNumControllers(), 0);
}
} // namespace

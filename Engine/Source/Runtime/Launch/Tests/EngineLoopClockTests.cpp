/*
 * Checks how FEngineLoop paces its frames, using a hand-moved clock so that no test really waits.
 * The fixture starts a dedicated server on an empty map and gives the loop the clock; Run then
 * moves time only through SleepUntil. The tests compare the frame count, the world's time and the
 * clock's reading.
 */
#include "GameInstanceFixture.h"

#include <limits>

namespace
{

using KvLaunchTest::ToUtf8;

// A clock that stands still until the loop sleeps, and can ask for the exit after some frames.
class FManualClock final : public IEngineClock
{
public:
    double NowSeconds() override { return Now; }
    void SleepUntil(double Seconds) override
    {
        ++Sleeps;
        // Time never goes back: a wake-up time already past leaves Now where it is, plus the
        // extra.
        Now = (Seconds > Now ? Seconds : Now) + ExtraSecondsPerSleep;
        if (ExitAfterSleeps > 0 && Sleeps >= ExitAfterSleeps)
        {
            // This is what ends a Run() without a run time, which would otherwise go on for good.
            FEngineLoop::RequestExit();
        }
    }

    double Now = 1000.0;
    // Time a frame takes beyond its sleep: a slow machine.
    double ExtraSecondsPerSleep = 0.0;
    int32 Sleeps = 0;
    int32 ExitAfterSleeps = 0;
};

class EngineLoopClockTest : public FGameInstanceFixture
{
protected:
    void SetUp() override
    {
        FGameInstanceFixture::SetUp();
        WriteMap(TEXT("Empty"), TEXT("[Map]\n"));
        FInstanceSettings Settings;
        Settings.NetMode = NM_DedicatedServer;
        Settings.MapURL = TEXT("Empty");
        Server = StartInstance(Settings);
        ASSERT_NE(Server, nullptr) << ToUtf8(LastError);
        Loop.SetClock(&Clock);
    }

    void TearDown() override
    {
        // The loop does not own the clock, and Clock is destroyed before the base fixture, so the
        // loop lets go of it first.
        Loop.SetClock(nullptr);
        FGameInstanceFixture::TearDown();
    }

    FManualClock Clock;
    FEngineInstance* Server = nullptr;
};

TEST_F(EngineLoopClockTest, RunsAtTheTickRateForTheRunTime)
{
    ASSERT_TRUE(Loop.SetTickRate(20.0f));
    EXPECT_EQ(Loop.Run(2.0), 40);
    // 40 frames but 39 steps of 0.05 seconds: the first frame has no time behind it yet.
    EXPECT_NEAR(Server->GetWorld()->GetTimeSeconds(), 1.95f, 1e-3f);
    EXPECT_NEAR(Clock.Now, 1002.0, 1e-6);
}

TEST_F(EngineLoopClockTest, AnExitRequestEndsTheRun)
{
    Clock.ExitAfterSleeps = 5;
    EXPECT_EQ(Loop.Run(), 5);
    EXPECT_TRUE(FEngineLoop::IsExitRequested());
    // A new start clears the request.
    Loop.Exit();
    // Exit has ended the instance, so Server must not be used from here on.
    ASSERT_TRUE(StartEngine());
    EXPECT_FALSE(FEngineLoop::IsExitRequested());
}

TEST_F(EngineLoopClockTest, ASlowMachineGetsLongerFramesNotMoreOfThem)
{
    ASSERT_TRUE(Loop.SetTickRate(10.0f));
    Clock.ExtraSecondsPerSleep = 0.5;
    // Every sleep ends half a second late; the frames after it are capped at a quarter second each.
    Clock.ExitAfterSleeps = 4;
    EXPECT_EQ(Loop.Run(), 4);
    // Each gap is at least 0.5 seconds, over the 0.25 cap, and the first of the four frames again
    // adds nothing.
    EXPECT_NEAR(Server->GetWorld()->GetTimeSeconds(), 3 * 0.25f, 1e-3f);
}

struct FTickRateCase
{
    const char* Name;
    float Rate;
    bool bAccepted;
};

class TickRateTest : public EngineLoopClockTest, public testing::WithParamInterface<FTickRateCase>
{
};

// Starting from 30 shows that a refused rate leaves the old one in place.
TEST_P(TickRateTest, OnlyRatesFromOneToAThousandAreTaken)
{
    ASSERT_TRUE(Loop.SetTickRate(30.0f));
    EXPECT_EQ(Loop.SetTickRate(GetParam().Rate), GetParam().bAccepted);
    EXPECT_EQ(Loop.GetTickRate(), GetParam().bAccepted ? GetParam().Rate : 30.0f);
}

// NaN has its own case because it compares false with both bounds. The names become part of the
// test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, TickRateTest,
                         testing::Values(FTickRateCase{"One", 1.0f, true}, FTickRateCase{"Sixty", 60.0f, true},
                                         FTickRateCase{"Thousand", 1000.0f, true}, FTickRateCase{"Zero", 0.0f, false},
                                         FTickRateCase{"Negative", -30.0f, false},
                                         FTickRateCase{"TooFast", 1001.0f, false},
                                         FTickRateCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), false},
                                         FTickRateCase{"Infinite", std::numeric_limits<float>::infinity(), false}),
                         [](const testing::TestParamInfo<FTickRateCase>& Info)
                         { return std::string(Info.param.Name); });

// Step takes its time from the caller and not from the clock: 90 steps of 1/30 make 3 seconds,
// with no empty first frame. A negative step must not turn the world's time back.
TEST_F(EngineLoopClockTest, FixedStepsGiveTheWorldExactlyTheirTime)
{
    Loop.Step(90, 1.0f / 30.0f);
    EXPECT_NEAR(Server->GetWorld()->GetTimeSeconds(), 3.0f, 1e-3f);
    Loop.Step(1, -1.0f);
    EXPECT_NEAR(Server->GetWorld()->GetTimeSeconds(), 3.0f, 1e-3f);
}

} // namespace

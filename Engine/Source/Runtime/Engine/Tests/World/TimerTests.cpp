/*
 * Tests the timer manager, first alone on a clock stepped by hand, then inside a world with timers
 * bound to actors. The first group covers when timers fire, and how handles behave when timers are
 * cleared, replaced, paused or run out. The second group steps world frames, which tick the
 * world's manager, and covers binding by method and by function name, destroyed targets and
 * unknown names. Handles matter throughout: clearing unsets the handle passed in, so tests keep a
 * copy when they want to ask about the old timer.
 */
#include "World/WorldFixture.h"
#include "WorldTestTypes.h"

#include "Logging/LogCapture.h"
#include "TimerManager.h"

namespace
{
// The timer manager on its own, on a clock the test steps.
class TimerTest : public testing::Test
{
protected:
    // Has the engine register its native classes, as there is no world fixture here.
    void SetUp() override { ProcessNewlyLoadedUObjects(); }

    // Many small ticks rather than one large one, so a timer is seen crossing its due time step by
    // step.
    void Advance(int32 Steps, float DeltaTime)
    {
        for (int32 Step = 0; Step < Steps; ++Step)
        {
            Timers.Tick(DeltaTime);
        }
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with no timers.
    FTimerManager Timers;
};

// One timer, the ticks it is given and the number of calls that must follow.
struct FFiringCase
{
    const char* Name;
    float Rate;
    bool bLoop;
    // Seconds until the first call. Below 0 means that Rate is used for the first call too, while
    // 0 fires on the next tick.
    float FirstDelay;
    int32 Steps;
    float DeltaTime;
    int32 ExpectedCalls;
};

TEST_F(TimerTest, FiresAfterItsDelayAndThenAtItsRate)
{
    // Worked examples: LoopEveryRate runs 20 * 0.1 = 2 seconds and fires at 0.5, 1, 1.5 and 2.
    // LoopWithFirstDelay fires at 0.2 and 1.2 within its 1.5 seconds. LoopFallenBehindCatchesUp
    // gets a single tick of 0.35 and makes the calls due at 0.1, 0.2 and 0.3 in that one tick.
    const FFiringCase Cases[] = {
        {"OnceBeforeDue", 1.0f, false, -1.0f, 9, 0.1f, 0},
        {"OnceWhenDue", 1.0f, false, -1.0f, 10, 0.1f, 1},
        {"OnceNeverAgain", 1.0f, false, -1.0f, 40, 0.1f, 1},
        {"LoopEveryRate", 0.5f, true, -1.0f, 20, 0.1f, 4},
        {"LoopWithFirstDelay", 1.0f, true, 0.2f, 15, 0.1f, 2},
        {"ZeroFirstDelayFiresOnNextTick", 1.0f, true, 0.0f, 1, 0.01f, 1},
        {"LoopFallenBehindCatchesUp", 0.1f, true, -1.0f, 1, 0.35f, 3},
    };
    for (const FFiringCase& Case : Cases)
    {
        // A manager of its own for each case, so timers of earlier cases cannot fire into this
        // one.
        FTimerManager Manager;
        int32 Calls = 0;
        FTimerHandle Handle;
        Manager.SetTimer(
            Handle, [&Calls]() { ++Calls; }, Case.Rate, Case.bLoop, Case.FirstDelay);
        EXPECT_TRUE(Handle.IsValid()) << Case.Name;
        for (int32 Step = 0; Step < Case.Steps; ++Step)
        {
            Manager.Tick(Case.DeltaTime);
        }
        EXPECT_EQ(Calls, Case.ExpectedCalls) << Case.Name;
    }
}

TEST_F(TimerTest, ClearingAlwaysLeavesTheHandleUnset)
{
    int32 Calls = 0;
    FTimerHandle Handle;
    Timers.SetTimer(
        Handle, [&Calls]() { ++Calls; }, 0.5f, true);
    // ClearTimer unsets the handle it is given, so the copy is what still names the old timer.
    FTimerHandle Copy = Handle;
    Timers.ClearTimer(Handle);
    EXPECT_FALSE(Handle.IsValid());
    EXPECT_FALSE(Timers.TimerExists(Copy));
    // One second, in which the loop would have fired twice had it survived.
    Advance(10, 0.1f);
    EXPECT_EQ(Calls, 0);

    // A stale handle and an unset one come back unset too.
    Timers.ClearTimer(Copy);
    // The timer was already gone, but the handle is unset all the same.
    EXPECT_FALSE(Copy.IsValid());
    FTimerHandle Never;
    Timers.ClearTimer(Never);
    EXPECT_FALSE(Never.IsValid());
}

TEST_F(TimerTest, RateOfZeroOrBelowClearsTheTimer)
{
    FTimerHandle Handle;
    Timers.SetTimer(
        Handle, []() {}, 1.0f, true);
    // Kept to show that the running timer itself is removed, not just its handle unset.
    const FTimerHandle Old = Handle;
    Timers.SetTimer(
        Handle, []() {}, 0.0f, true);
    EXPECT_FALSE(Handle.IsValid());
    EXPECT_FALSE(Timers.TimerExists(Old));
    // The handle is unset by now, so this shows that a negative rate adds no timer in the first
    // place.
    Timers.SetTimer(
        Handle, []() {}, -1.0f, false);
    EXPECT_EQ(Timers.GetNumTimers(), 0);
}

TEST_F(TimerTest, ActiveRemainingAndPause)
{
    FTimerHandle Handle;
    int32 Calls = 0;
    Timers.SetTimer(
        Handle, [&Calls]() { ++Calls; }, 1.0f, false);
    EXPECT_TRUE(Timers.IsTimerActive(Handle));
    Advance(3, 0.25f);
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), 0.25f);
    EXPECT_FLOAT_EQ(Timers.GetTimerElapsed(Handle), 0.75f);

    Timers.PauseTimer(Handle);
    EXPECT_FALSE(Timers.IsTimerActive(Handle));
    EXPECT_TRUE(Timers.IsTimerPaused(Handle));
    // 2.5 seconds pass while paused, far more than the 0.25 left, and none of it counts.
    Advance(10, 0.25f);
    EXPECT_EQ(Calls, 0);
    Timers.UnPauseTimer(Handle);
    // Exactly the 0.25 seconds that remained at the pause.
    Advance(1, 0.25f);
    EXPECT_EQ(Calls, 1);
    EXPECT_FALSE(Timers.IsTimerActive(Handle));
    // A one-shot timer is gone once it has fired, and -1 is the answer for a timer that no longer
    // exists.
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), -1.0f);
}

TEST_F(TimerTest, SettingTheSameHandleAgainReplacesItsTimer)
{
    int32 First = 0;
    int32 Second = 0;
    FTimerHandle Handle;
    Timers.SetTimer(
        Handle, [&First]() { ++First; }, 0.1f, true);
    Timers.SetTimer(
        Handle, [&Second]() { ++Second; }, 0.1f, true);
    Advance(3, 0.1f);
    EXPECT_EQ(First, 0);
    EXPECT_EQ(Second, 3);
    // The first timer was removed, not merely silenced.
    EXPECT_EQ(Timers.GetNumTimers(), 1);
}

TEST_F(TimerTest, CallbackMayClearItsOwnTimer)
{
    FTimerHandle Handle;
    int32 Calls = 0;
    Timers.SetTimer(
        Handle,
        [this, &Handle, &Calls]()
        {
            ++Calls;
            // The handle is captured by reference, so the callback clears the very handle the test
            // looks at afterwards.
            Timers.ClearTimer(Handle);
        },
        0.1f, true);
    // One tick of 1 second against a rate of 0.1 leaves many calls owed. Clearing the timer in the
    // first must drop the rest, so the manager has to look again after each call.
    Advance(1, 1.0f);
    EXPECT_EQ(Calls, 1) << "a cleared loop stops even when it had fallen behind";
    EXPECT_FALSE(Handle.IsValid());
}

TEST_F(TimerTest, TimersFireInTheOrderTheyFallDue)
{
    TArray<int32> Order;
    FTimerHandle Late;
    FTimerHandle Early;
    // Set first but due last, so the order seen below cannot be the order of setting.
    Timers.SetTimer(
        Late, [&Order]() { Order.Add(2); }, 0.3f, false);
    Timers.SetTimer(
        Early, [&Order]() { Order.Add(1); }, 0.1f, false);
    // Both timers fall due within this one tick, which leaves their order to the manager.
    Advance(1, 0.5f);
    ASSERT_EQ(Order.Num(), 2);
    EXPECT_EQ(Order[0], 1);
    EXPECT_EQ(Order[1], 2);
}

class TimerObjectTest : public FWorldFixture
{
};

TEST_F(TimerObjectTest, MethodAndFunctionNameTimersCallTheirObject)
{
    ATimerTargetActor* const Target = TestWorld.Spawn<ATimerTargetActor>();
    FTimerManager& Timers = World()->GetTimerManager();
    FTimerHandle Native;
    FTimerHandle ByName;
    Timers.SetTimer(Native, Target, &ATimerTargetActor::CountNative, 0.1f, true);
    // Bound by name and called through reflection, unlike the method pointer above.
    Timers.SetTimer(ByName, FTimerDelegate::CreateUFunction(Target, FName(TEXT("CountReflected"))), 0.1f, true);
    TestWorld.Step(3, 0.1f);
    EXPECT_EQ(Target->NativeCalls, 3);
    EXPECT_EQ(Target->ReflectedCalls, 3);

    // Works by the bound object, so one call removes timers of both kinds of binding.
    Timers.ClearAllTimersForObject(Target);
    EXPECT_FALSE(Timers.TimerExists(Native));
    EXPECT_FALSE(Timers.TimerExists(ByName));
}

TEST_F(TimerObjectTest, TimersOfADestroyedObjectNeverFire)
{
    ATimerTargetActor* const Target = TestWorld.Spawn<ATimerTargetActor>();
    FTimerManager& Timers = World()->GetTimerManager();
    FTimerHandle Native;
    FTimerHandle ByName;
    Timers.SetTimer(Native, Target, &ATimerTargetActor::CountNative, 0.1f, true);
    Timers.SetTimer(ByName, FTimerDelegate::CreateUFunction(Target, FName(TEXT("CountReflected"))), 0.1f, true);
    // Destroyed while both timers are still pending; the three steps below would otherwise bring
    // three calls each.
    Target->Destroy();
    TestWorld.Step(3, 0.1f);
    EXPECT_EQ(Target->NativeCalls, 0);
    EXPECT_EQ(Target->ReflectedCalls, 0);
    // The timers are gone from the manager too, not just skipped when due.
    EXPECT_FALSE(Timers.TimerExists(Native));
    EXPECT_FALSE(Timers.TimerExists(ByName));
}

TEST_F(TimerObjectTest, UnknownFunctionNameIsReportedWhenTheTimerFires)
{
    ATimerTargetActor* const Target = TestWorld.Spawn<ATimerTargetActor>();
    FTimerHandle Handle;
    World()->GetTimerManager().SetTimer(Handle, FTimerDelegate::CreateUFunction(Target, FName(TEXT("NoSuchFunction"))),
                                        0.1f, false);
    // Made after SetTimer has accepted the unknown name, so the message must come from the frame
    // in which the timer fires.
    FLogCapture Log;
    TestWorld.Step(1, 0.1f);
    EXPECT_TRUE(Log.Contains(TEXT("NoSuchFunction")));
}
} // namespace

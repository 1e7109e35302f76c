/*
 * Checks falling, jumping and landing of a simulated character against values worked out by hand.
 * Each test builds a scenario, sets parameters and geometry, spawns the character, advances time
 * and then compares the state with the closed-form result. The scenario also tracks the lowest and
 * highest Z, landings, wall hits and mode changes, so a test can judge the whole path and not just
 * its end. Unless a test sets GravityScale, the expected numbers rest on 1.6, a gravity of 1568.
 */
#include "Collision/CollisionTestHelpers.h"
#include "Movement/MoveScenario.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct FRateCase
{
    float GravityScale;
    float FramesPerSecond;
};

// Test names cannot hold a decimal point, so the scale is multiplied by ten: 1.6 at 30 frames
// becomes "Gravity16At30Hz".
std::string RateName(const ::testing::TestParamInfo<FRateCase>& Info)
{
    return "Gravity" + std::to_string(static_cast<int>(Info.param.GravityScale * 10.0f)) + "At" +
           std::to_string(static_cast<int>(Info.param.FramesPerSecond)) + "Hz";
}

class FFallingRateTest : public ::testing::TestWithParam<FRateCase>
{
protected:
    // The framework builds a new fixture for every test and parameter, so no geometry or state
    // carries over.
    FMoveScenario Scenario;
};

TEST_P(FFallingRateTest, FallsUnderScaledGravity)
{
    const FRateCase& Case = GetParam();
    Scenario.Params.GravityScale = Case.GravityScale;
    const FVector Start(0.0f, 0.0f, 20000.0f);
    Scenario.Spawn(Start);
    constexpr float Seconds = 1.5f;
    Scenario.Simulate(Seconds, Case.FramesPerSecond);

    // With a scale of 1.6, gravity is 1568, so 1.5 seconds give a drop of 0.5 * 1568 * 2.25 = 1764
    // and a speed of 2352. The frame rate is not part of the formula, so all rates must agree
    // within the tolerance.
    const float Gravity = 980.0f * Case.GravityScale;
    EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Falling);
    EXPECT_NEAR(Start.Z - Scenario.State.Location.Z, 0.5f * Gravity * Seconds * Seconds, 0.1f);
    EXPECT_NEAR(Scenario.State.Velocity.Z, -Gravity * Seconds, 0.05f);
    EXPECT_EQ(Scenario.State.Location.X, 0.0f);
    EXPECT_EQ(Scenario.State.Location.Y, 0.0f);
}

TEST_P(FFallingRateTest, LandsOnTheFloorAndStaysWithoutDrift)
{
    const FRateCase& Case = GetParam();
    Scenario.Params.GravityScale = Case.GravityScale;
    Scenario.AddFloor(0.0f);
    Scenario.Spawn(FVector(120.0f, -40.0f, 600.0f));
    // Even the full 600 units at the weaker gravity of 980 take about 1.1 seconds, so three
    // seconds leave time to land and settle.
    Scenario.Simulate(3.0f, Case.FramesPerSecond);

    EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Walking);
    EXPECT_EQ(Scenario.NumLandings, 1);
    EXPECT_NEAR(Scenario.State.Location.Z, Scenario.StandingZ(0.0f), 0.01f);
    // MinZ covers the whole run, so this also catches a character that dips into the floor and is
    // pushed back out.
    EXPECT_GE(Scenario.MinZ, Scenario.StandingZ(0.0f) - 0.01f);
    EXPECT_TRUE(Scenario.State.CurrentFloor.IsWalkableFloor());
    EXPECT_EQ(Scenario.State.Velocity, FVector::ZeroVector);

    const FVector Settled = Scenario.State.Location;
    // Clears the counters, so the checks below see only the ten seconds at rest. The location is
    // compared exactly because even a tiny drift per frame would count.
    Scenario.ResetTracking();
    Scenario.Simulate(10.0f, Case.FramesPerSecond);
    EXPECT_EQ(Scenario.State.Location, Settled);
    EXPECT_EQ(Scenario.NumLandings, 0);
    EXPECT_EQ(Scenario.NumModeChanges, 0);
}

INSTANTIATE_TEST_SUITE_P(GravityAndFrameRate, FFallingRateTest,
                         ::testing::Values(FRateCase{1.0f, 30.0f}, FRateCase{1.0f, 60.0f}, FRateCase{1.6f, 30.0f},
                                           FRateCase{1.6f, 60.0f}, FRateCase{1.6f, 144.0f}),
                         RateName);

TEST(FallingTest, ALongFrameFallsAsFarAsManyShortOnes)
{
    FMoveScenario Long;
    Long.Spawn(FVector(0.0f, 0.0f, 20000.0f));
    // Half a second at 1568 should drop 196 units. Moving the whole frame at its final speed of
    // 784 would give 392, so a single step passes only if the speed change within the frame is
    // taken into account.
    Long.Step(0.5f);
    FMoveScenario Short;
    Short.Spawn(FVector(0.0f, 0.0f, 20000.0f));
    Short.Simulate(0.5f, 60.0f);
    EXPECT_NEAR(Long.State.Location.Z, Short.State.Location.Z, 0.05f);
    EXPECT_NEAR(Long.State.Velocity.Z, Short.State.Velocity.Z, 0.05f);
}

TEST(FallingTest, SpeedIsHeldAtTheTerminalVelocity)
{
    FMoveScenario Scenario;
    // High enough that five seconds of falling cannot reach Z 0. Without a cap the speed would be
    // 1568 * 5 = 7840.
    Scenario.Spawn(FVector(0.0f, 0.0f, 1.0e6f));
    Scenario.Simulate(5.0f, 30.0f);
    EXPECT_NEAR(Scenario.State.Velocity.Z, -Scenario.Params.TerminalVelocity, 1e-2f);
}

TEST(FallingTest, AirControlSteersAFractionOfTheWalkingAcceleration)
{
    struct FCase
    {
        float AirControl;
        float ExpectedSpeedAfter;
    };
    // From a sideways speed above the boost threshold, a quarter second of full input adds a * 2000 * 0.25.
    const FCase Cases[] = {{0.0f, 100.0f}, {0.05f, 125.0f}, {0.85f, 525.0f}};
    for (const FCase& Case : Cases)
    {
        FMoveScenario Scenario;
        Scenario.Params.AirControl = Case.AirControl;
        Scenario.Spawn(FVector(0.0f, 0.0f, 20000.0f));
        Scenario.State.Velocity = FVector(100.0f, 0.0f, 0.0f);
        Scenario.Simulate(0.25f, 60.0f, FVector(1.0f, 0.0f, 0.0f));
        // At 0.85 the gain is 0.85 * 2000 * 0.25 = 425 on top of the initial 100. At 0 the speed
        // stays at 100, so falling does not brake sideways movement either.
        EXPECT_NEAR(Scenario.State.Velocity.X, Case.ExpectedSpeedAfter, 0.05f) << "air control " << Case.AirControl;
    }
}

TEST(FallingTest, ACharacterFallingAlongAWallSlidesDownItAndLands)
{
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    Scenario.AddWallFacingMinusX(200.0f);
    // The wall face is at X 200 and the centre must stay 55 away from it, so this leaves a gap of
    // 30. The initial speed closes it within a few frames, and the constant input keeps pressing
    // against the wall during the fall.
    Scenario.Spawn(FVector(200.0f - 55.0f - 30.0f, 0.0f, 800.0f));
    Scenario.State.Velocity = FVector(400.0f, 0.0f, 0.0f);
    Scenario.Simulate(2.0f, 60.0f, FVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Walking);
    EXPECT_NEAR(Scenario.State.Location.Z, Scenario.StandingZ(0.0f), 0.01f);
    EXPECT_LE(Scenario.State.Location.X, 200.0f - 55.0f);
    EXPECT_GT(Scenario.NumWallHits, 0);
    EXPECT_FALSE(Scenario.IsSunkIn());
}

TEST(FallingTest, AJumpIntoACeilingLosesItsUpwardSpeed)
{
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    // A ceiling 100 units above the head.
    Scenario.AddBox(FVector(0.0f, 0.0f, 2.0f * 96.0f + 100.0f + 50.0f), FVector(5000.0f, 5000.0f, 50.0f));
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    ASSERT_TRUE(ApplyJump(Scenario.State, Scenario.Params));
    // The head meets the ceiling after about 0.15 seconds. A free jump would still be rising at
    // 800 - 1568 * 0.3, about 330, so a negative speed here shows that the ceiling took the upward
    // speed away.
    Scenario.Simulate(0.3f, 60.0f);
    EXPECT_LE(Scenario.MaxZ, Scenario.StandingZ(0.0f) + 100.0f);
    EXPECT_GE(Scenario.MaxZ, Scenario.StandingZ(0.0f) + 99.0f);
    EXPECT_LT(Scenario.State.Velocity.Z, 0.0f);
    Scenario.Simulate(1.0f, 60.0f);
    EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Walking);
    EXPECT_EQ(Scenario.NumLandings, 1);
}

struct FJumpCase
{
    float VelocityZBefore;
    float ExpectedVelocityZ;
};

class FApplyJumpTest : public ::testing::TestWithParam<FJumpCase>
{
};

// The new vertical speed is the larger of 800 and the current one: -200 becomes 800, while 1000
// stays. ApplyJump works on the state alone, so no floor geometry is added, and it must clear the
// stored floor as well as change the mode.
TEST_P(FApplyJumpTest, KeepsTheFasterOfTheJumpAndTheCurrentRiseAndFalls)
{
    FMoveScenario Scenario;
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    Scenario.State.Velocity = FVector(100.0f, 0.0f, GetParam().VelocityZBefore);
    ASSERT_TRUE(ApplyJump(Scenario.State, Scenario.Params));
    EXPECT_EQ(Scenario.State.Velocity.Z, GetParam().ExpectedVelocityZ);
    EXPECT_EQ(Scenario.State.Velocity.X, 100.0f);
    EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Falling);
    EXPECT_FALSE(Scenario.State.CurrentFloor.bBlockingHit);
}

INSTANTIATE_TEST_SUITE_P(Jumps, FApplyJumpTest,
                         ::testing::Values(FJumpCase{0.0f, 800.0f}, FJumpCase{-200.0f, 800.0f},
                                           FJumpCase{1000.0f, 1000.0f}));

TEST(ApplyJumpTest, AJumpRisesToItsApexAndLandsOnce)
{
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    ASSERT_TRUE(ApplyJump(Scenario.State, Scenario.Params));
    const float Gravity = 980.0f * 1.6f;
    // The apex comes at 800 / 1568, about 0.51 seconds, so this stops just before it. The height
    // is then 204.0 against the exact 204.08, which the tolerance of 0.1 covers.
    Scenario.Simulate(0.5f, 60.0f);
    EXPECT_NEAR(Scenario.MaxZ - Scenario.StandingZ(0.0f), 800.0f * 800.0f / (2.0f * Gravity), 0.1f);
    Scenario.Simulate(1.0f, 60.0f);
    EXPECT_EQ(Scenario.NumLandings, 1);
    EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Walking);
    EXPECT_NEAR(Scenario.State.Location.Z, Scenario.StandingZ(0.0f), 0.01f);
}

// A vertical plane normal leaves no room to move up, so the jump must fail and the mode stay
// Walking. The normal of length 3 pointing down shows that neither sign nor length matters, and
// the tilted one shows that a partly vertical normal still allows a jump.
TEST(ApplyJumpTest, IsRefusedWhenHeldToAHorizontalPlane)
{
    struct FCase
    {
        FVector Normal;
        bool bExpectJump;
    };
    const FCase Cases[] = {{FVector(0.0f, 0.0f, 1.0f), false},
                           {FVector(0.0f, 0.0f, -3.0f), false},
                           {FVector(0.0f, 1.0f, 0.0f), true},
                           {FVector(0.0f, 0.6f, 0.8f), true}};
    for (const FCase& Case : Cases)
    {
        FMoveScenario Scenario;
        Scenario.Params.bConstrainToPlane = true;
        Scenario.Params.PlaneConstraintNormal = Case.Normal;
        Scenario.SpawnOnFloor(0.0f, 0.0f);
        EXPECT_EQ(ApplyJump(Scenario.State, Scenario.Params), Case.bExpectJump);
        EXPECT_EQ(Scenario.State.MovementMode,
                  Case.bExpectJump ? ECharacterMoveMode::Falling : ECharacterMoveMode::Walking);
    }
}

TEST(LandingTest, ReportsTheLandingHitAndTheModeChanges)
{
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    Scenario.Spawn(FVector(0.0f, 0.0f, 300.0f));
    // The checks in the loop run only on a landing, so this flag makes the test fail if none
    // happens. It also ends the loop at the first one; 120 frames are two seconds, while 300 units
    // take about 0.6.
    bool bLanded = false;
    for (int32 Frame = 0; Frame < 120 && !bLanded; ++Frame)
    {
        const FCharacterMoveEvents& Events = Scenario.Step(1.0f / 60.0f);
        if (Events.bLanded)
        {
            bLanded = true;
            EXPECT_TRUE(Events.LandedHit.IsValidBlockingHit());
            EXPECT_TRUE(VectorNear(Events.LandedHit.ImpactNormal, FVector(0.0f, 0.0f, 1.0f), 1e-5f));
            EXPECT_NEAR(Events.LandedHit.ImpactPoint.Z, 0.0f, 1e-3f);
            // ASSERT stops the test here, so the entry read below is known to exist.
            ASSERT_EQ(Events.NumModeChanges, 1);
            EXPECT_EQ(Events.ModeChanges[0].PreviousMode, ECharacterMoveMode::Falling);
            EXPECT_EQ(Events.ModeChanges[0].NewMode, ECharacterMoveMode::Walking);
            EXPECT_FALSE(Events.bHitWall);
        }
    }
    EXPECT_TRUE(bLanded);
}

} // namespace

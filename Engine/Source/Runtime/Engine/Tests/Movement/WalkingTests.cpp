/*
 * Walks the character over floors, walls, ramps, steps and ledges and compares where it ends with
 * positions worked out from the geometry. Each test sets up an FMoveScenario, places boxes, spawns
 * the character standing on a surface and simulates a fixed input. Expected positions combine the
 * capsule's radius of 55 and half-height of 96 with the skin, the gap kept to surfaces. The
 * scenario's counters and extremes cover all frames since the last spawn, so they reveal brief
 * errors that the final state hides.
 */
#include "Collision/CollisionTestHelpers.h"
#include "Movement/MoveScenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

constexpr float Skin = FMoveScenario::Skin;

// Name becomes the last part of the test's name, so it has to be unique within the suite and made
// of letters, digits or underscores.
struct FSpeedCase
{
    const char* Name;
    float MaxWalkSpeed;
    float MaxAcceleration;
    float FramesPerSecond;
};

class FWalkSpeedTest : public ::testing::TestWithParam<FSpeedCase>
{
};

TEST_P(FWalkSpeedTest, AcceleratesToTheTopSpeedAndNoFaster)
{
    const FSpeedCase& Case = GetParam();
    FMoveScenario Scenario;
    Scenario.Params.MaxWalkSpeed = Case.MaxWalkSpeed;
    Scenario.Params.MaxAcceleration = Case.MaxAcceleration;
    Scenario.AddFloor(0.0f);
    Scenario.SpawnOnFloor(0.0f, 0.0f);

    // Half-way to the time the acceleration alone needs, the character is still speeding up.
    const float RampSeconds = Case.MaxWalkSpeed / Case.MaxAcceleration;
    // With 725 and 2000 the ramp takes 0.3625 s, and half of it rounds to 11 frames at 60 Hz. That
    // gives about 367, well under the limit of 544. At 10 Hz it rounds up to two frames and 400,
    // which the limit of three quarters still allows.
    Scenario.Simulate(0.5f * RampSeconds, Case.FramesPerSecond, FVector(1.0f, 0.0f, 0.0f));
    EXPECT_LT(Scenario.State.Velocity.X, Case.MaxWalkSpeed * 0.75f);

    Scenario.Simulate(2.0f, Case.FramesPerSecond, FVector(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(Scenario.State.Velocity.X, Case.MaxWalkSpeed, 0.01f);
    // The highest speed of any frame is checked, because an overshoot that is corrected a frame
    // later would not show in the final velocity.
    EXPECT_LE(Scenario.MaxSpeed2D, Case.MaxWalkSpeed + 0.01f);
    EXPECT_EQ(Scenario.State.Velocity.Z, 0.0f);
    EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Walking);
    EXPECT_NEAR(Scenario.State.Location.Z, Scenario.StandingZ(0.0f), 0.01f);
    EXPECT_NEAR(Scenario.State.Location.Y, 0.0f, 1e-3f);
}

// The length of the input scales the top speed and not just the acceleration: -0.5 settles at
// -362.5 for a top speed of 725. Two seconds are enough to reach it.
TEST_P(FWalkSpeedTest, AHalfPushedStickWalksAtHalfTheTopSpeed)
{
    const FSpeedCase& Case = GetParam();
    FMoveScenario Scenario;
    Scenario.Params.MaxWalkSpeed = Case.MaxWalkSpeed;
    Scenario.Params.MaxAcceleration = Case.MaxAcceleration;
    Scenario.AddFloor(0.0f);
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    Scenario.Simulate(2.0f, Case.FramesPerSecond, FVector(0.0f, -0.5f, 0.0f));
    EXPECT_NEAR(Scenario.State.Velocity.Y, -0.5f * Case.MaxWalkSpeed, 0.01f);
}

TEST_P(FWalkSpeedTest, BrakesToAStopWithoutInput)
{
    const FSpeedCase& Case = GetParam();
    FMoveScenario Scenario;
    Scenario.Params.MaxWalkSpeed = Case.MaxWalkSpeed;
    Scenario.Params.MaxAcceleration = Case.MaxAcceleration;
    Scenario.AddFloor(0.0f);
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    Scenario.Simulate(2.0f, Case.FramesPerSecond, FVector(1.0f, 0.0f, 0.0f));
    const float StartX = Scenario.State.Location.X;
    Scenario.Simulate(1.0f, Case.FramesPerSecond);
    // Braking must end at exactly zero, not at a small remainder that keeps the character
    // creeping.
    EXPECT_EQ(Scenario.State.Velocity, FVector::ZeroVector);

    // Friction 8 doubled while braking, plus 2048 of deceleration: v' = -16 v - 2048, integrated exactly.
    const float V0 = Case.MaxWalkSpeed;
    // Dividing the deceleration by the friction gives 128, which turns the equation into plain
    // exponential decay of v + 128.
    const float Bias = 2048.0f / 16.0f;
    // The speed is zero once v + 128 has decayed to 128. From 725 that takes ln(853 / 128) / 16,
    // about 0.119 s, far less than the second simulated.
    const float StopSeconds = std::log((V0 + Bias) / Bias) / 16.0f;
    // The integral of the speed up to the stop. From 725 it is 45.3 - 15.2, about 30.1, so the
    // tolerance of a fifth is about 6 units.
    const float ExactDistance = (V0 + Bias) / 16.0f * (1.0f - std::exp(-16.0f * StopSeconds)) - Bias * StopSeconds;
    // Braking is integrated in steps of at most 1/33 s, which brakes a little harder than the exact solution.
    EXPECT_NEAR(Scenario.State.Location.X - StartX, ExactDistance, 0.2f * ExactDistance);
}

// Covers two sets of settings and frame times from 1/144 s to 1/10 s. At 10 Hz a frame is longer
// than the largest braking step, so braking has to be split up within it.
INSTANTIATE_TEST_SUITE_P(SettingsAndRates, FWalkSpeedTest,
                         ::testing::Values(FSpeedCase{"EngineAt30", 600.0f, 2048.0f, 30.0f},
                                           FSpeedCase{"EngineAt60", 600.0f, 2048.0f, 60.0f},
                                           FSpeedCase{"GameAt30", 725.0f, 2000.0f, 30.0f},
                                           FSpeedCase{"GameAt60", 725.0f, 2000.0f, 60.0f},
                                           FSpeedCase{"GameAt144", 725.0f, 2000.0f, 144.0f},
                                           FSpeedCase{"GameAt10", 725.0f, 2000.0f, 10.0f}),
                         [](const ::testing::TestParamInfo<FSpeedCase>& Info) { return std::string(Info.param.Name); });

// Runs the same second of walking and second of braking at three rates and takes 144 Hz as the
// reference.
TEST(WalkingTest, DistanceWalkedBarelyDependsOnTheFrameRate)
{
    float Distances[3] = {};
    float BrakingDistances[3] = {};
    const float Rates[3] = {20.0f, 60.0f, 144.0f};
    for (int32 Index = 0; Index < 3; ++Index)
    {
        FMoveScenario Scenario;
        Scenario.AddFloor(0.0f);
        Scenario.SpawnOnFloor(0.0f, 0.0f);
        Scenario.Simulate(1.0f, Rates[Index], FVector(1.0f, 0.0f, 0.0f));
        const float WalkedX = Scenario.State.Location.X;
        Scenario.Simulate(1.0f, Rates[Index]);
        // The total includes the braking distance, while the entry below holds the braking part
        // alone.
        Distances[Index] = Scenario.State.Location.X;
        BrakingDistances[Index] = Scenario.State.Location.X - WalkedX;
    }
    EXPECT_NEAR(Distances[0], Distances[2], 0.02f * Distances[2]);
    EXPECT_NEAR(Distances[1], Distances[2], 0.01f * Distances[2]);
    // Braking covers only some 30 units, so a difference of a few units is a large share of it.
    // That is why the tolerance is wider here than for the whole distance of around 600.
    EXPECT_NEAR(BrakingDistances[0], BrakingDistances[2], 0.15f * BrakingDistances[2]);
    EXPECT_NEAR(BrakingDistances[1], BrakingDistances[2], 0.15f * BrakingDistances[2]);
}

struct FWallCase
{
    const char* Name;
    float InputAngleDegrees;
    // The speed along the wall settles where the input's pull along it balances the friction that turns the
    // velocity towards the input: about a sin(t) / (f (1 - sin(t))), at most the top speed.
    float MinSlideSpeed;
    // Zero here, together with a minimum of zero, demands that there is no motion along the wall
    // at all.
    float MaxSlideSpeed;
};

class FWallSlideTest : public ::testing::TestWithParam<FWallCase>
{
};

TEST_P(FWallSlideTest, IsStoppedByTheWallAndSlidesAlongItAtAnAngle)
{
    const FWallCase& Case = GetParam();
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    Scenario.AddWallFacingMinusX(400.0f);
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    // The angle is measured from +X, straight into the wall, so 0 is head-on and 90 would run
    // parallel to it.
    const float Angle = FMath::DegreesToRadians(Case.InputAngleDegrees);
    const FVector Input(std::cos(Angle), std::sin(Angle), 0.0f);
    Scenario.Simulate(2.0f, 60.0f, Input);

    EXPECT_NEAR(Scenario.State.Location.X, 400.0f - 55.0f - Skin, 0.01f);
    EXPECT_NEAR(Scenario.State.Location.Z, Scenario.StandingZ(0.0f), 0.01f);
    EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Walking);
    EXPECT_GT(Scenario.NumWallHits, 0);
    EXPECT_NEAR(Scenario.State.Velocity.X, 0.0f, 0.01f);
    // Being turned along the wall must not add speed, not even for a single frame.
    EXPECT_LE(Scenario.MaxSpeed2D, 725.01f);
    EXPECT_GE(Scenario.State.Velocity.Y, Case.MinSlideSpeed);
    EXPECT_LE(Scenario.State.Velocity.Y, Case.MaxSlideSpeed);
    if (Case.MaxSlideSpeed == 0.0f)
    {
        // Pushing straight on must not make the character drift to either side, so it has to end
        // on the line it started from.
        EXPECT_NEAR(Scenario.State.Location.Y, 0.0f, 1e-3f);
    }
    EXPECT_FALSE(Scenario.IsSunkIn());
}

// The bands follow from the formula above with a = 2000 and f = 8. At 30 degrees it gives 1000 / 4
// = 250, and at 45 degrees 1414 / 2.34, about 604. At 70 degrees it gives far more than 725, so
// the top speed is the limit.
INSTANTIATE_TEST_SUITE_P(InputAngles, FWallSlideTest,
                         ::testing::Values(FWallCase{"StraightOn", 0.0f, 0.0f, 0.0f},
                                           FWallCase{"Thirty", 30.0f, 240.0f, 260.0f},
                                           FWallCase{"FortyFive", 45.0f, 560.0f, 620.0f},
                                           FWallCase{"Seventy", 70.0f, 650.0f, 725.01f}),
                         [](const ::testing::TestParamInfo<FWallCase>& Info) { return std::string(Info.param.Name); });

// The wall is about 45 away from the capsule's side, so the hit comes well within the 60 frames.
// The loop ends at the first one, whose event must name the box by the index AddBox returned and
// have a normal pointing back at the character.
TEST(WalkingTest, TheWallHitEventCarriesTheWall)
{
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    const int32 Wall = Scenario.AddWallFacingMinusX(100.0f);
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    bool bHit = false;
    for (int32 Frame = 0; Frame < 60 && !bHit; ++Frame)
    {
        const FCharacterMoveEvents& Events = Scenario.Step(1.0f / 60.0f, FVector(1.0f, 0.0f, 0.0f));
        if (Events.bHitWall)
        {
            bHit = true;
            EXPECT_EQ(Events.WallHit.ShapeKind, EHitShapeKind::Box);
            EXPECT_EQ(Events.WallHit.ShapeIndex, Wall);
            EXPECT_TRUE(VectorNear(Events.WallHit.ImpactNormal, FVector(-1.0f, 0.0f, 0.0f), 1e-5f));
        }
    }
    // Without this the test would pass if no hit were ever reported, since the checks above sit
    // inside the condition.
    EXPECT_TRUE(bHit);
}

TEST(WalkingTest, ACornerOfTwoWallsStopsTheCharacter)
{
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    Scenario.AddWallFacingMinusX(400.0f);
    // A wall whose face towards -Y is at y = 300.
    Scenario.AddBox(FVector(0.0f, 350.0f, 500.0f), FVector(5000.0f, 50.0f, 1000.0f));
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    // The input pushes into both walls equally, so sliding off one leads into the other and no
    // direction is left.
    Scenario.Simulate(2.0f, 60.0f, FVector(1.0f, 1.0f, 0.0f).GetSafeNormal());
    EXPECT_NEAR(Scenario.State.Location.X, 400.0f - 55.0f - Skin, 0.01f);
    EXPECT_NEAR(Scenario.State.Location.Y, 300.0f - 55.0f - Skin, 0.01f);
    EXPECT_NEAR(Scenario.State.Velocity.Size(), 0.0f, 0.01f);
    const FVector Cornered = Scenario.State.Location;
    // Another second of pushing must not shift the character, which rules out jitter between the
    // walls and a slow creep into them.
    Scenario.Simulate(1.0f, 60.0f, FVector(1.0f, 1.0f, 0.0f).GetSafeNormal());
    EXPECT_TRUE(VectorNear(Scenario.State.Location, Cornered, 1e-3f));
    EXPECT_FALSE(Scenario.IsSunkIn());
}

// In an acute corner, the slide along one wall points back into the other, so resolving one
// contact can cause the next.
TEST(WalkingTest, AnAcuteCornerIsNoTrap)
{
    // Two walls meeting at 60 degrees; walking into the corner and then away must work.
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    Scenario.AddWallFacingMinusX(400.0f);
    Scenario.AddBox(FVector(200.0f, 300.0f, 500.0f), FVector(400.0f, 50.0f, 1000.0f),
                    FQuat(FVector(0.0f, 0.0f, 1.0f), FMath::DegreesToRadians(-30.0f)));
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    Scenario.Simulate(2.0f, 60.0f, FVector(1.0f, 0.6f, 0.0f).GetSafeNormal());
    EXPECT_FALSE(Scenario.IsSunkIn());
    // The resting place is recorded and not predicted, as the test is about getting away from it.
    // A second of walking covers some 590, so the 300 asked for below leaves ample room.
    const FVector Cornered = Scenario.State.Location;
    Scenario.Simulate(1.0f, 60.0f, FVector(-1.0f, 0.0f, 0.0f));
    EXPECT_LT(Scenario.State.Location.X, Cornered.X - 300.0f);
    EXPECT_FALSE(Scenario.IsSunkIn());
}

// The scenario's walkable limit is 45 degrees, so 43 and 47 test it closely from both sides.
struct FSlopeCase
{
    const char* Name;
    float AngleDegrees;
    bool bExpectClimb;
};

class FSlopeTest : public ::testing::TestWithParam<FSlopeCase>
{
};

TEST_P(FSlopeTest, ClimbsOnlySlopesWithinTheWalkableAngle)
{
    const FSlopeCase& Case = GetParam();
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    Scenario.AddRamp(300.0f, Case.AngleDegrees, 1200.0f);
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    // Long enough to walk about 956, which on the climbable ramps is well up the slope but short
    // of the top. At 43 degrees the ramp ends near x = 1177.
    Scenario.Simulate(1.5f, 60.0f, FVector(1.0f, 0.0f, 0.0f));

    const float Angle = FMath::DegreesToRadians(Case.AngleDegrees);
    if (Case.bExpectClimb)
    {
        EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Walking);
        // On the ramp, standing a skin off its surface along its normal.
        const float X = Scenario.State.Location.X;
        EXPECT_GT(X, 600.0f);
        // Height of the ramp's surface under the capsule's centre. The lower hemisphere's centre
        // sits (Skin + 55) / cos above it, and the capsule's centre another 96 - 55 = 41 higher.
        // At 20 degrees, leaving the skin aside, that is 58.5 + 41 = 99.5, against 96 on flat
        // ground.
        const float SurfaceZ = (X - 300.0f) * std::tan(Angle);
        const float Expected = SurfaceZ + (Skin + 55.0f) / std::cos(Angle) - 55.0f + 96.0f;
        EXPECT_NEAR(Scenario.State.Location.Z, Expected, 0.05f);
        // The slope must not cost horizontal speed. If 725 were the speed along the surface, 43
        // degrees would leave only about 530 in X.
        EXPECT_GT(Scenario.State.Velocity.X, 700.0f);
    }
    else
    {
        // Uses the highest point of the whole run, so climbing a little and sliding back fails
        // too.
        EXPECT_LT(Scenario.MaxZ, Scenario.StandingZ(0.0f) + 1.0f);
        EXPECT_LT(Scenario.State.Location.X, 300.0f);
    }
    EXPECT_FALSE(Scenario.IsSunkIn());
}

INSTANTIATE_TEST_SUITE_P(Angles, FSlopeTest,
                         ::testing::Values(FSlopeCase{"Twenty", 20.0f, true}, FSlopeCase{"ThirtyFive", 35.0f, true},
                                           FSlopeCase{"FortyThree", 43.0f, true},
                                           FSlopeCase{"FortySeven", 47.0f, false}, FSlopeCase{"Sixty", 60.0f, false}),
                         [](const ::testing::TestParamInfo<FSlopeCase>& Info) { return std::string(Info.param.Name); });

TEST(WalkingTest, WalksDownASlopeKeepingToIt)
{
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    Scenario.AddRamp(300.0f, 30.0f, 1200.0f);
    const float Angle = FMath::DegreesToRadians(30.0f);
    const float StartX = 900.0f;
    // The same standing height as in the climbing test, for a point 600 beyond the foot. Spawning
    // there directly avoids having to walk up first.
    const float StartZ = (StartX - 300.0f) * std::tan(Angle) + (Skin + 55.0f) / std::cos(Angle) - 55.0f + 96.0f;
    Scenario.Spawn(FVector(StartX, 0.0f, StartZ), ECharacterMoveMode::Walking);
    // Half a second takes the character about 231 back along X, which at 30 degrees is a descent
    // of some 133. It remains on the ramp throughout.
    for (int32 Frame = 0; Frame < 30; ++Frame)
    {
        Scenario.Step(1.0f / 60.0f, FVector(-1.0f, 0.0f, 0.0f));
        ASSERT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Walking) << "frame " << Frame;
    }
    EXPECT_LT(Scenario.State.Location.Z, StartZ - 50.0f);
    // Catches a change to falling and back within one frame, which the check of the mode after
    // each step cannot see.
    EXPECT_EQ(Scenario.NumModeChanges, 0);
}

TEST(WalkingTest, StandsStillOnAWalkableSlope)
{
    for (const float FramesPerSecond : {30.0f, 60.0f})
    {
        FMoveScenario Scenario;
        Scenario.AddFloor(0.0f);
        Scenario.AddRamp(300.0f, 40.0f, 1200.0f);
        Scenario.SpawnOnFloor(0.0f, 0.0f);
        Scenario.Simulate(1.0f, FramesPerSecond, FVector(1.0f, 0.0f, 0.0f));
        // Lets the character brake to a stop before its resting place is recorded.
        Scenario.Simulate(1.0f, FramesPerSecond);
        // Makes sure it really stands on the ramp, since the rest of the test would prove nothing
        // on the flat floor.
        ASSERT_GT(Scenario.State.Location.Z, Scenario.StandingZ(0.0f) + 100.0f);
        const FVector Resting = Scenario.State.Location;
        Scenario.Simulate(10.0f, FramesPerSecond);
        // Compared exactly over ten seconds, so the smallest slide per frame would add up and
        // show. Both rates are tried because the gravity gained in a frame differs between them.
        EXPECT_EQ(Scenario.State.Location, Resting) << FramesPerSecond << " Hz";
        EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Walking);
    }
}

// The cases place the highest step that can be climbed somewhere between 40 and 50.
struct FStepCase
{
    const char* Name;
    float StepHeight;
    bool bExpectStepUp;
};

class FStepUpTest : public ::testing::TestWithParam<FStepCase>
{
};

TEST_P(FStepUpTest, StepsOntoLowStepsButNotHighOnes)
{
    const FStepCase& Case = GetParam();
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    // A step whose front face is at x = 300 and whose top is at StepHeight.
    Scenario.AddBox(FVector(1300.0f, 0.0f, 0.5f * Case.StepHeight), FVector(1000.0f, 1000.0f, 0.5f * Case.StepHeight));
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    Scenario.Simulate(1.5f, 60.0f, FVector(1.0f, 0.0f, 0.0f));

    if (Case.bExpectStepUp)
    {
        EXPECT_GT(Scenario.State.Location.X, 600.0f);
        EXPECT_TRUE(Scenario.IsStandingOn(Case.StepHeight));
    }
    else
    {
        // Held at the step's face, or at its top edge where that is below the hemisphere's centre.
        EXPECT_LT(Scenario.State.Location.X, 300.0f - 54.0f);
        // The lower hemisphere's centre is about 55 above the floor. A step of 80 meets the
        // capsule at its full radius, while one of 50 is touched at its edge, 5 lower, with the
        // centre about 54.8 away. The band from 54 to 56 holds both.
        EXPECT_GT(Scenario.State.Location.X, 300.0f - 56.0f);
        EXPECT_TRUE(Scenario.IsStandingOn(0.0f));
    }
    EXPECT_FALSE(Scenario.IsSunkIn());
}

INSTANTIATE_TEST_SUITE_P(Heights, FStepUpTest,
                         ::testing::Values(FStepCase{"Five", 5.0f, true}, FStepCase{"Twenty", 20.0f, true},
                                           FStepCase{"Forty", 40.0f, true}, FStepCase{"Fifty", 50.0f, false},
                                           FStepCase{"Eighty", 80.0f, false}),
                         [](const ::testing::TestParamInfo<FStepCase>& Info) { return std::string(Info.param.Name); });

TEST(WalkingTest, WalksDownStairsWithoutFalling)
{
    FMoveScenario Scenario;
    Scenario.AddFloor(-200.0f);
    // Five steps of 30 down along +X, each 100 deep.
    for (int32 Step = 0; Step < 5; ++Step)
    {
        // Step 0 is level with the start, and step 4, from x = 400 to 500, has its top at -120.
        // The floor at -200 lies lower still.
        const float Top = -30.0f * static_cast<float>(Step);
        Scenario.AddBox(FVector(100.0f * static_cast<float>(Step) + 50.0f, 0.0f, Top - 100.0f),
                        FVector(50.0f, 1000.0f, 100.0f));
    }
    Scenario.SpawnOnFloor(20.0f, 0.0f);
    // Fifty frames bring the character to about x = 493, which is still on the last step. Each
    // drop of 30 has to be followed down within the walking mode, without a frame of falling.
    for (int32 Frame = 0; Frame < 50; ++Frame)
    {
        Scenario.Step(1.0f / 60.0f, FVector(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Walking) << "frame " << Frame;
    }
    EXPECT_GT(Scenario.State.Location.X, 400.0f);
    // Passing x = 400 alone could also be done in mid-air, so the height must have come down to at
    // least the fourth step.
    EXPECT_LE(Scenario.State.Location.Z, Scenario.StandingZ(-90.0f) + 1e-3f);
    EXPECT_FALSE(Scenario.IsSunkIn());
}

TEST(WalkingTest, WalksOffALedgeFallsAndLandsBelow)
{
    FMoveScenario Scenario;
    // The upper floor ends at x = 300, exactly where the lower one begins 400 further down. Three
    // seconds cover the walk, a fall of about 0.7 s and the walk after it.
    Scenario.AddFloor(0.0f, -2000.0f, 300.0f);
    Scenario.AddFloor(-400.0f, 300.0f, 4000.0f);
    Scenario.SpawnOnFloor(0.0f, 0.0f);

    bool bStartedFalling = false;
    for (int32 Frame = 0; Frame < 180; ++Frame)
    {
        const FCharacterMoveEvents& Events = Scenario.Step(1.0f / 60.0f, FVector(1.0f, 0.0f, 0.0f));
        // NumModeChanges counts all changes, but the array holds a limited number, so the smaller
        // of the two bounds the loop.
        for (int32 Change = 0; Change < FMath::Min(Events.NumModeChanges, FCharacterMoveEvents::MaxRecordedModeChanges);
             ++Change)
        {
            if (Events.ModeChanges[Change].PreviousMode == ECharacterMoveMode::Walking &&
                Events.ModeChanges[Change].NewMode == ECharacterMoveMode::Falling)
            {
                bStartedFalling = true;
                // The edge is passed: the capsule's centre is beyond it or nearly so.
                EXPECT_GT(Scenario.State.Location.X, 300.0f - 55.0f);
            }
        }
    }
    EXPECT_TRUE(bStartedFalling);
    // Exactly one landing, so the character may not bounce or switch back to falling after
    // touching down.
    EXPECT_EQ(Scenario.NumLandings, 1);
    EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Walking);
    EXPECT_NEAR(Scenario.State.Location.Z, Scenario.StandingZ(-400.0f), 0.01f);
    EXPECT_FALSE(Scenario.IsSunkIn());
}

TEST(WalkingTest, WithoutAFloorAWalkingCharacterFalls)
{
    FMoveScenario Scenario;
    Scenario.Spawn(FVector(0.0f, 0.0f, 500.0f), ECharacterMoveMode::Walking);
    const FCharacterMoveEvents& Events = Scenario.Step(1.0f / 60.0f);
    EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Falling);
    // Stops the test before the first entry is read if nothing was recorded. The switch must also
    // happen in the very first step.
    ASSERT_EQ(Events.NumModeChanges, 1);
    EXPECT_EQ(Events.ModeChanges[0].NewMode, ECharacterMoveMode::Falling);
    // The whole frame is spent falling.
    EXPECT_LT(Scenario.State.Location.Z, 500.0f);
}

TEST(WalkingTest, OtherCharactersBlockButAreNoFloor)
{
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    // Placed at the height of a standing character, so the two capsules meet side to side and the
    // distance between their centres is two radii, 110.
    Scenario.AddOtherCharacter(FVector(400.0f, 0.0f, Scenario.StandingZ(0.0f)));
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    Scenario.Simulate(1.0f, 60.0f, FVector(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(Scenario.State.Location.X, 400.0f - 110.0f - Skin, 0.01f);
    EXPECT_NEAR(Scenario.State.Location.Z, Scenario.StandingZ(0.0f), 0.01f);

    // Dropped onto the other's head, the character slides off and lands on the floor.
    Scenario.Spawn(FVector(400.0f + 5.0f, 0.0f, 700.0f));
    // The spawn point is 5 off the other's axis, so the contact on the rounded head has a sideways
    // slope to slide down.
    Scenario.Simulate(3.0f, 60.0f);
    EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Walking);
    EXPECT_NEAR(Scenario.State.Location.Z, Scenario.StandingZ(0.0f), 0.01f);
    // At least two radii apart, on whichever side it came down, so the character stands beside the
    // other and not partly inside it.
    EXPECT_GE(FMath::Abs(Scenario.State.Location.X - 400.0f), 110.0f);
}

} // namespace

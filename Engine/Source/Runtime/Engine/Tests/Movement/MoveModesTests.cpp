/*
 * Runs a capsule character through the movement step in airborne, inert and deliberately awkward
 * situations and checks the state it ends in. A typical test builds an FMoveScenario, adds boxes
 * to its world, spawns the character, optionally edits State or Params, and then calls Step or
 * Simulate, which replace State with the result of SimulateMove. Edits to State must come after
 * Spawn, because Spawn resets it. Exact comparisons mark values the step must not touch at all,
 * and tolerances mark values it computes.
 */
#include "Collision/CollisionTestHelpers.h"
#include "Movement/MoveScenario.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// The 180 frames must leave location and velocity bit for bit as they were, so even a
// rounding-sized drift fails. The floor 1000 below gives the character something to fall towards
// if gravity did apply.
TEST(FlyingTest, IgnoresGravityAndHovers)
{
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    const FVector Start(0.0f, 0.0f, 1000.0f);
    Scenario.Spawn(Start, ECharacterMoveMode::Flying);
    Scenario.Simulate(3.0f, 60.0f);
    EXPECT_EQ(Scenario.State.Location, Start);
    EXPECT_EQ(Scenario.State.Velocity, FVector::ZeroVector);
    EXPECT_EQ(Scenario.State.MovementMode, ECharacterMoveMode::Flying);
}

// The input has a vertical part and unit length, so it asks for full speed along a 45 degree
// climb. Checking the speed and the direction separately catches a limit applied per axis, which
// would let the diagonal run faster.
TEST(FlyingTest, AcceleratesInThreeDimensionsUpToTheFlyingSpeedAndBrakes)
{
    FMoveScenario Scenario;
    Scenario.Spawn(FVector(0.0f, 0.0f, 1000.0f), ECharacterMoveMode::Flying);
    const FVector Input = FVector(1.0f, 0.0f, 1.0f).GetSafeNormal();
    Scenario.Simulate(2.0f, 60.0f, Input);
    EXPECT_LE(Scenario.State.Velocity.Size(), Scenario.Params.MaxFlySpeed + 0.01f);
    EXPECT_GT(Scenario.State.Velocity.Size(), 0.95f * Scenario.Params.MaxFlySpeed);
    EXPECT_TRUE(VectorNear(Scenario.State.Velocity.GetSafeNormal(), Input, 1e-3f));
    // Climbing 500 at 45 degrees takes about 707 of travel, so this shows that the velocity really
    // moved the character.
    EXPECT_GT(Scenario.State.Location.Z, 1500.0f);

    // Without braking deceleration only friction slows a flyer, and slowly.
    Scenario.Simulate(1.0f, 60.0f);
    // Two bounds pin the decay: a quarter of the top speed is gone after one second, and less than
    // a hundredth is left after twenty more.
    EXPECT_LT(Scenario.State.Velocity.Size(), 0.75f * Scenario.Params.MaxFlySpeed);
    Scenario.Simulate(20.0f, 60.0f);
    EXPECT_LT(Scenario.State.Velocity.Size(), 0.01f * Scenario.Params.MaxFlySpeed);
}

struct FGhostCase
{
    bool bCollisionEnabled;
    bool bExpectThrough;
};

class FGhostTest : public ::testing::TestWithParam<FGhostCase>
{
};

// The wall fills x from 300 to 400, and the character starts at x = 0 flying straight at it, well
// within the wall's height. The same run is made with the switch off and on, so the only
// difference is whether the wall counts.
TEST_P(FGhostTest, WithCollisionOffFliesThroughWalls)
{
    FMoveScenario Scenario;
    Scenario.AddWallFacingMinusX(300.0f);
    Scenario.Spawn(FVector(0.0f, 0.0f, 500.0f), ECharacterMoveMode::Flying);
    Scenario.State.bCollisionEnabled = GetParam().bCollisionEnabled;
    Scenario.Simulate(2.0f, 60.0f, FVector(1.0f, 0.0f, 0.0f));
    if (GetParam().bExpectThrough)
    {
        // The far face is at 400, so with a radius of 55 the whole capsule has left the wall once
        // its centre is past 455. No hit may be reported on the way either.
        EXPECT_GT(Scenario.State.Location.X, 400.0f + 55.0f);
        EXPECT_EQ(Scenario.NumWallHits, 0);
    }
    else
    {
        // The capsule comes to rest against the near face with the skin as a gap: 300 - 55 - Skin.
        EXPECT_NEAR(Scenario.State.Location.X, 300.0f - 55.0f - FMoveScenario::Skin, 0.01f);
        EXPECT_GT(Scenario.NumWallHits, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(CollisionSwitch, FGhostTest,
                         ::testing::Values(FGhostCase{false, true}, FGhostCase{true, false}));

// The capsule's radius of 55 exceeds the wall's thickness of 40, so at the start it sticks out of
// both faces. The nearer face decides the exit: a centre at x = 10 must leave at x = 0 and one at
// x = 30 at x = 40, even when the input points the other way.
TEST(GhostTest, AGhostTurnedBackInsideAWallGetsOut)
{
    struct FCase
    {
        float CenterX;
        float InputX;
        float ExpectedSide;
    };
    // A wall filling x in [0, 40]; the character stands inside it, nearer one face or the other. Walking out
    // through the near face just works; walking into the wall first pushes the character out of the near face.
    const FCase Cases[] = {{10.0f, -1.0f, -1.0f}, {30.0f, 1.0f, 1.0f}, {10.0f, 1.0f, -1.0f}, {30.0f, -1.0f, 1.0f}};
    for (const FCase& Case : Cases)
    {
        FMoveScenario Scenario;
        Scenario.AddFloor(0.0f);
        Scenario.AddBox(FVector(20.0f, 0.0f, 500.0f), FVector(20.0f, 1000.0f, 500.0f));
        Scenario.SpawnOnFloor(Case.CenterX, 0.0f);
        Scenario.Simulate(1.0f, 60.0f, FVector(Case.InputX, 0.0f, 0.0f));
        EXPECT_FALSE(Scenario.IsSunkIn()) << Case.CenterX << " " << Case.InputX;
        // How far the centre lies outside the expected face, negative while it is still inside or
        // on the wrong side. An exit on the left to x = -60 gives 60, and one on the right to x =
        // 100 also gives 100 - 40 = 60. At least the radius of 55 means the capsule is clear of
        // the wall.
        const float DistanceOut =
            Case.ExpectedSide < 0.0f ? -Scenario.State.Location.X : Scenario.State.Location.X - 40.0f;
        EXPECT_GE(DistanceOut, 55.0f) << Case.CenterX << " " << Case.InputX;
        EXPECT_TRUE(Scenario.IsStandingOn(0.0f));
    }
}

struct FImpulseCase
{
    FVector Impulse;
};

class FFallingImpulseTest : public ::testing::TestWithParam<FImpulseCase>
{
};

// X and Y are compared exactly, so a falling character without input may lose nothing sideways:
// 120 + 300 must be 420. Z also takes one frame of gravity, so an impulse without a vertical part
// leaves about 50 - 26.13 = 23.87.
TEST_P(FFallingImpulseTest, ChangesTheVelocityByExactlyTheImpulse)
{
    FMoveScenario Scenario;
    Scenario.Spawn(FVector(0.0f, 0.0f, 5000.0f));
    Scenario.State.Velocity = FVector(120.0f, -30.0f, 50.0f);
    const FVector Before = Scenario.State.Velocity;
    const FVector Impulse = GetParam().Impulse;
    AddPendingImpulse(Scenario.State, Impulse);
    const float DeltaSeconds = 1.0f / 60.0f;
    Scenario.Step(DeltaSeconds);
    EXPECT_EQ(Scenario.State.Velocity.X, Before.X + Impulse.X);
    EXPECT_EQ(Scenario.State.Velocity.Y, Before.Y + Impulse.Y);
    EXPECT_NEAR(Scenario.State.Velocity.Z, Before.Z + Impulse.Z + Scenario.Params.GetGravityZ() * DeltaSeconds, 1e-3f);
    // The step must use the impulse up, or it would be applied again in the next frame.
    EXPECT_EQ(Scenario.State.PendingImpulse, FVector::ZeroVector);
}

INSTANTIATE_TEST_SUITE_P(Impulses, FFallingImpulseTest,
                         ::testing::Values(FImpulseCase{FVector(300.0f, 0.0f, 0.0f)},
                                           FImpulseCase{FVector(0.0f, -250.0f, 100.0f)},
                                           FImpulseCase{FVector(10.0f, 20.0f, -30.0f)}));

// Two impulses given before the same step sum to (150, 25, 0), so a later one must not replace an
// earlier one.
TEST(ImpulseTest, ImpulsesAddUpUntilTheNextStep)
{
    FMoveScenario Scenario;
    Scenario.Spawn(FVector(0.0f, 0.0f, 5000.0f));
    AddPendingImpulse(Scenario.State, FVector(100.0f, 0.0f, 0.0f));
    AddPendingImpulse(Scenario.State, FVector(50.0f, 25.0f, 0.0f));
    // An impulse with a NaN in it has to be dropped whole. Added to the sum, it would turn the
    // pending X into NaN and the 150 expected below would be lost.
    AddPendingImpulse(Scenario.State, FVector(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
    Scenario.Step(1.0f / 60.0f);
    EXPECT_EQ(Scenario.State.Velocity.X, 150.0f);
    EXPECT_EQ(Scenario.State.Velocity.Y, 25.0f);
}

// What decides is the impulse left after one frame of gravity: 30 - 26.1 leaves about 3.9 upwards
// and starts a fall, while 20 - 26.1 is negative and the character keeps walking.
TEST(ImpulseTest, AnUpwardImpulseStrongerThanGravityLiftsAWalkerOffTheGround)
{
    struct FCase
    {
        float ImpulseZ;
        ECharacterMoveMode ExpectedMode;
    };
    // One frame of the game's gravity at 60 Hz is 1568 / 60, about 26.
    const FCase Cases[] = {{500.0f, ECharacterMoveMode::Falling},
                           {30.0f, ECharacterMoveMode::Falling},
                           {20.0f, ECharacterMoveMode::Walking},
                           {-500.0f, ECharacterMoveMode::Walking}};
    for (const FCase& Case : Cases)
    {
        FMoveScenario Scenario;
        Scenario.AddFloor(0.0f);
        Scenario.SpawnOnFloor(0.0f, 0.0f);
        AddPendingImpulse(Scenario.State, FVector(0.0f, 0.0f, Case.ImpulseZ));
        const FCharacterMoveEvents& Events = Scenario.Step(1.0f / 60.0f);
        EXPECT_EQ(Scenario.State.MovementMode, Case.ExpectedMode) << "impulse " << Case.ImpulseZ;
        if (Case.ExpectedMode == ECharacterMoveMode::Falling)
        {
            EXPECT_GT(Scenario.State.Location.Z, Scenario.StandingZ(0.0f));
            // Stops the test before ModeChanges[0] is read when nothing was recorded. More than
            // one change is accepted, as long as the first is to Falling.
            ASSERT_GE(Events.NumModeChanges, 1);
            EXPECT_EQ(Events.ModeChanges[0].NewMode, ECharacterMoveMode::Falling);
        }
        else
        {
            // An impulse too weak to lift the character, or one pointing down, must be discarded
            // rather than stored as vertical velocity.
            EXPECT_EQ(Scenario.State.Velocity.Z, 0.0f);
            EXPECT_NEAR(Scenario.State.Location.Z, Scenario.StandingZ(0.0f), 0.01f);
        }
    }
}

TEST(PlaneConstraintTest, KeepsMotionInThePlane)
{
    struct FCase
    {
        ECharacterMoveMode Mode;
        FVector Input;
    };
    const FCase Cases[] = {{ECharacterMoveMode::Walking, FVector(1.0f, 1.0f, 0.0f).GetSafeNormal()},
                           {ECharacterMoveMode::Falling, FVector(0.3f, -1.0f, 0.0f).GetSafeNormal()},
                           {ECharacterMoveMode::Flying, FVector(0.5f, 0.5f, 0.5f)}};
    for (const FCase& Case : Cases)
    {
        FMoveScenario Scenario;
        Scenario.Params.bConstrainToPlane = true;
        // The normal has length 2, so the constraint must not rely on a unit vector. The plane it
        // describes passes through the character's own position at Y = 25, not through the origin,
        // as the final check on Y shows.
        Scenario.Params.PlaneConstraintNormal = FVector(0.0f, 2.0f, 0.0f);
        Scenario.AddFloor(0.0f);
        Scenario.AddWallFacingMinusX(600.0f);
        if (Case.Mode == ECharacterMoveMode::Walking)
        {
            Scenario.SpawnOnFloor(0.0f, 25.0f);
        }
        else
        {
            Scenario.Spawn(FVector(0.0f, 25.0f, 800.0f), Case.Mode);
        }
        // Velocity, impulse and input each have a part along Y, and all three must be stripped.
        // The wall ahead adds a fourth source, since sliding along its face could also lead out of
        // the plane.
        Scenario.State.Velocity = FVector(0.0f, 300.0f, 0.0f);
        AddPendingImpulse(Scenario.State, FVector(50.0f, 400.0f, 0.0f));
        Scenario.Simulate(2.0f, 60.0f, Case.Input);
        EXPECT_EQ(Scenario.State.Location.Y, 25.0f);
        EXPECT_EQ(Scenario.State.Velocity.Y, 0.0f);
        // Motion within the plane must survive, so a character that simply stood still would fail
        // here.
        EXPECT_GT(Scenario.State.Location.X, 100.0f);
    }
}

TEST(ModeTest, NoneAndCustomModesDoNotMove)
{
    for (const ECharacterMoveMode Mode : {ECharacterMoveMode::None, ECharacterMoveMode::Custom})
    {
        FMoveScenario Scenario;
        const FVector Start(0.0f, 0.0f, 700.0f);
        Scenario.Spawn(Start);
        ChangeMoveMode(Scenario.State, Mode, 3);
        // Set after the mode change, because changing to None clears the velocity and would leave
        // nothing to show that the step ignores it.
        Scenario.State.Velocity = FVector(100.0f, 0.0f, 0.0f);
        Scenario.Simulate(1.0f, 30.0f, FVector(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(Scenario.State.Location, Start);
        EXPECT_EQ(Scenario.State.MovementMode, Mode);
        EXPECT_EQ(Scenario.State.CustomMovementMode, Mode == ECharacterMoveMode::Custom ? 3 : 0);
        // The counter adds up changes reported by Step, so the ChangeMoveMode call in the setup
        // does not count.
        EXPECT_EQ(Scenario.NumModeChanges, 0);
    }
}

// Calls ChangeMoveMode directly, without a world or a step. One state passes through all the
// changes, so order matters: walking drops the vertical velocity and the remembered floor, but X
// and Y stay and are still there for the change to None to clear.
TEST(ModeTest, ChangingModeAppliesTheModesRules)
{
    FCharacterMoveState State;
    State.Velocity = FVector(10.0f, 20.0f, 30.0f);
    State.CurrentFloor.bBlockingHit = true;
    ChangeMoveMode(State, ECharacterMoveMode::Walking);
    EXPECT_EQ(State.Velocity, FVector(10.0f, 20.0f, 0.0f));
    EXPECT_FALSE(State.CurrentFloor.bBlockingHit);
    ChangeMoveMode(State, ECharacterMoveMode::Custom, 7);
    EXPECT_EQ(State.CustomMovementMode, 7);
    ChangeMoveMode(State, ECharacterMoveMode::Flying, 7);
    EXPECT_EQ(State.CustomMovementMode, 0);
    AddPendingImpulse(State, FVector(1.0f, 0.0f, 0.0f));
    ChangeMoveMode(State, ECharacterMoveMode::None);
    EXPECT_EQ(State.Velocity, FVector::ZeroVector);
    EXPECT_EQ(State.PendingImpulse, FVector::ZeroVector);
}

TEST(WalkableAngleTest, AngleAndFloorZFollowEachOther)
{
    struct FCase
    {
        float Angle;
        float ExpectedAngle;
        float ExpectedZ;
    };
    // The floor's Z is the cosine of the angle, so 45 degrees gives 0.7071. Angles outside 0 to 90
    // are clamped before the conversion: 120 is stored as 90 with Z 0, and -5 as 0 with Z 1.
    const FCase Cases[] = {{45.0f, 45.0f, 0.70710678f},
                           {0.0f, 0.0f, 1.0f},
                           {90.0f, 90.0f, 0.0f},
                           {120.0f, 90.0f, 0.0f},
                           {-5.0f, 0.0f, 1.0f}};
    for (const FCase& Case : Cases)
    {
        FCharacterMoveParams Params;
        Params.SetWalkableFloorAngle(Case.Angle);
        EXPECT_NEAR(Params.GetWalkableFloorAngle(), Case.ExpectedAngle, 1e-4f);
        EXPECT_NEAR(Params.GetWalkableFloorZ(), Case.ExpectedZ, 1e-6f);
    }
    FCharacterMoveParams Defaults;
    EXPECT_NEAR(Defaults.GetWalkableFloorZ(), 0.71f, 1e-6f);
    Defaults.SetWalkableFloorZ(0.5f);
    EXPECT_NEAR(Defaults.GetWalkableFloorAngle(), 60.0f, 1e-3f);
    // A NaN angle is ignored, so the 60 degrees set through Z = 0.5 must still be there.
    Defaults.SetWalkableFloorAngle(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR(Defaults.GetWalkableFloorAngle(), 60.0f, 1e-3f);
}

TEST(BadInputTest, UnusableTimesChangeNothingAndNonFiniteValuesCountAsZero)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();
    FMoveScenario Scenario;
    Scenario.AddFloor(0.0f);
    Scenario.SpawnOnFloor(0.0f, 0.0f);
    Scenario.State.Velocity = FVector(100.0f, 0.0f, 0.0f);
    const FCharacterMoveState Before = Scenario.State;
    // Full input and a velocity of 100 would move the character in any valid step, so an unchanged
    // state shows that the step was refused.
    for (const float DeltaSeconds : {0.0f, -1.0f, NaN, Inf})
    {
        Scenario.Step(DeltaSeconds, FVector(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(Scenario.State.Location, Before.Location);
        EXPECT_EQ(Scenario.State.Velocity, Before.Velocity);
    }

    // Here the time is good and the values are bad. With velocity and input both read as zero, the
    // character stands where it was.
    Scenario.State.Velocity = FVector(NaN, 0.0f, 0.0f);
    Scenario.Step(1.0f / 60.0f, FVector(NaN, Inf, 0.0f));
    EXPECT_FALSE(Scenario.State.Location.ContainsNaN());
    EXPECT_EQ(Scenario.State.Velocity, FVector::ZeroVector);
    EXPECT_EQ(Scenario.State.Location, Before.Location);

    // An oversized input counts as full input.
    Scenario.Simulate(2.0f, 60.0f, FVector(1000.0f, 0.0f, 0.0f));
    EXPECT_NEAR(Scenario.State.Velocity.X, 725.0f, 0.01f);

    FCharacterMoveState Lost = Scenario.State;
    Lost.Location = FVector(NaN, 0.0f, 0.0f);
    // Calls SimulateMove directly so that the broken location does not end up in the scenario,
    // which is used again below. A location has no sensible substitute, so the state comes back as
    // it went in. NaN differs from itself, hence the check with ContainsNaN instead of equality.
    const FCharacterMoveState After = SimulateMove(Lost, FCharacterMoveInput(), Scenario.Params, Scenario.World, 0.1f);
    EXPECT_TRUE(After.Location.ContainsNaN());
    EXPECT_EQ(After.Velocity, Lost.Velocity);

    FCharacterMoveParams BadParams = Scenario.Params;
    BadParams.CapsuleRadius = NaN;
    // The character still has its walking speed from above, so a valid step of 0.1 s would have
    // moved it.
    const FCharacterMoveState Same =
        SimulateMove(Scenario.State, FCharacterMoveInput(), BadParams, Scenario.World, 0.1f);
    EXPECT_EQ(Same.Location, Scenario.State.Location);
}

// Each case is a single call to Step, with the height chosen so that nothing is hit. The drop must
// match g t² / 2: 49 after 0.25 s, 784 after 1 s and 70.56 after 0.3 s. With two iterations for
// 0.3 s the steps have to grow, as time left over would shorten the fall.
TEST(SubSteppingTest, ALongFrameIsSplitIntoStepsAndUsesAllItsTime)
{
    struct FCase
    {
        float DeltaSeconds;
        int32 MaxIterations;
    };
    const FCase Cases[] = {{0.25f, 8}, {1.0f, 8}, {0.3f, 2}};
    for (const FCase& Case : Cases)
    {
        FMoveScenario Scenario;
        Scenario.Params.MaxSimulationIterations = Case.MaxIterations;
        const FVector Start(0.0f, 0.0f, 50000.0f);
        Scenario.Spawn(Start);
        Scenario.Step(Case.DeltaSeconds);
        const float Gravity = 980.0f * 1.6f;
        EXPECT_NEAR(Start.Z - Scenario.State.Location.Z, 0.5f * Gravity * Case.DeltaSeconds * Case.DeltaSeconds, 0.05f)
            << Case.DeltaSeconds << " s";
    }
}

} // namespace

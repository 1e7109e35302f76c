/*
 * Drives the character through randomly cluttered worlds and checks properties that must hold
 * whatever happens, instead of exact positions. BuildClutter and RunRandomMoves draw from one
 * seeded generator, so a seed stands for a whole world and run and a failure can be repeated from
 * its number. The tests look for NaN and sinking, for identical results from identical runs, and
 * for a step that does not depend on the remembered floor.
 */
#include "Collision/CollisionTestHelpers.h"
#include "Movement/MoveScenario.h"

#include <gtest/gtest.h>

namespace
{

// A floor cluttered with random boxes (some rotated into ramps and wedges), another character, and a run of
// random inputs, jumps, impulses and frame times.
void BuildClutter(FMoveScenario& Scenario, FTestRandom& Random)
{
    Scenario.AddFloor(0.0f);
    // Closes the arena with four walls whose inner faces are at 1500 on each side. Each reaches
    // 1700 to either side of the middle, so they overlap at the corners and leave no gap to escape
    // through.
    for (const float Side : {-1.0f, 1.0f})
    {
        Scenario.AddBox(FVector(Side * 1600.0f, 0.0f, 500.0f), FVector(100.0f, 1700.0f, 600.0f));
        Scenario.AddBox(FVector(0.0f, Side * 1600.0f, 500.0f), FVector(1700.0f, 100.0f, 600.0f));
    }
    // Centres may lie as low as -80, so some boxes are partly or wholly buried and show up as low
    // steps or not at all.
    for (int32 Index = 0; Index < 18; ++Index)
    {
        const FVector Center(Random.Range(-1200.0f, 1200.0f), Random.Range(-1200.0f, 1200.0f),
                             Random.Range(-80.0f, 300.0f));
        const FVector HalfExtent(Random.Range(10.0f, 250.0f), Random.Range(10.0f, 250.0f), Random.Range(5.0f, 150.0f));
        FQuat Rotation = FQuat::Identity;
        if (Random.Chance(0.5f))
        {
            const FVector Axis = Random.Vector(-1.0f, 1.0f).GetSafeNormal();
            // A random vector too short to normalise comes back as zero, which is no rotation
            // axis, so such a box stays unrotated.
            if (!Axis.IsZero())
            {
                Rotation = FQuat(Axis, Random.Range(-1.2f, 1.2f));
            }
        }
        Scenario.AddBox(Center, HalfExtent, Rotation);
    }
    Scenario.AddOtherCharacter(FVector(Random.Range(-600.0f, 600.0f), Random.Range(-600.0f, 600.0f), 96.2f));
}

// State is the one after the last frame simulated, which is the frame with the NaN if the run was
// cut short.
struct FRunResult
{
    FCharacterMoveState State;
    int32 NumSunkFrames = 0;
    bool bSawNaN = false;
};

FRunResult RunRandomMoves(uint32_t Seed, int32 NumFrames)
{
    FTestRandom Random(Seed);
    FMoveScenario Scenario;
    BuildClutter(Scenario, Random);

    // Start clear of everything, above the floor.
    FCollisionQueryFilter Query(ECollisionQueryChannel::Pawn);
    FVector Start(0.0f, 0.0f, 800.0f);
    // Keeps the first random place where the full capsule overlaps nothing. The lowest centre
    // drawn, 150, leaves 54 between the capsule and the floor.
    for (int32 Attempt = 0; Attempt < 100; ++Attempt)
    {
        Start = FVector(Random.Range(-1000.0f, 1000.0f), Random.Range(-1000.0f, 1000.0f), Random.Range(150.0f, 900.0f));
        if (!Scenario.World.OverlapCapsule(Start, 55.0f, 96.0f, Query))
        {
            break;
        }
    }
    Scenario.Spawn(Start);

    FRunResult Result;
    FVector Input;
    for (int32 Frame = 0; Frame < NumFrames; ++Frame)
    {
        // The input is held until the next draw, about ten frames on average, so the character
        // gets far enough to run into things.
        if (Random.Chance(0.1f))
        {
            Input = FVector(Random.Range(-1.0f, 1.0f), Random.Range(-1.0f, 1.0f), 0.0f);
        }
        // The chance is drawn before the mode is looked at, so this line takes a number from the
        // generator in each frame, walking or not.
        if (Random.Chance(0.03f) && Scenario.State.MovementMode == ECharacterMoveMode::Walking)
        {
            ApplyJump(Scenario.State, Scenario.Params);
        }
        if (Random.Chance(0.01f))
        {
            AddPendingImpulse(Scenario.State, Random.Vector(-800.0f, 800.0f));
        }
        // About one frame in twenty is a hitch of 0.1 to 0.4 s, which tests long steps among the
        // clutter. The others correspond to rates between 20 and 144 Hz.
        const float DeltaSeconds =
            Random.Chance(0.05f) ? Random.Range(0.1f, 0.4f) : Random.Range(1.0f / 144.0f, 1.0f / 20.0f);
        Scenario.Step(DeltaSeconds, Input);
        // Ends the run here, because an overlap query at a NaN location would tell nothing.
        if (Scenario.State.Location.ContainsNaN() || Scenario.State.Velocity.ContainsNaN())
        {
            Result.bSawNaN = true;
            break;
        }
        Result.NumSunkFrames += Scenario.IsSunkIn() ? 1 : 0;
    }
    Result.State = Scenario.State;
    return Result;
}

TEST(MovementRobustnessTest, RandomMovesNeverGoNaNNorSinkIntoGeometry)
{
    for (uint32_t Seed = 1; Seed <= 12; ++Seed)
    {
        SCOPED_TRACE(testing::Message() << "seed " << Seed);
        const FRunResult Result = RunRandomMoves(Seed, 400);
        EXPECT_FALSE(Result.bSawNaN);
        EXPECT_EQ(Result.NumSunkFrames, 0);
        // The centre of a character on the floor is about 96 up, so a centre at or below zero
        // means it went through.
        EXPECT_GT(Result.State.Location.Z, 0.0f);
    }
}

TEST(MovementRobustnessTest, TheSameMovesGiveTheSameStateBitForBit)
{
    for (uint32_t Seed = 40; Seed < 43; ++Seed)
    {
        const FRunResult First = RunRandomMoves(Seed, 300);
        const FRunResult Second = RunRandomMoves(Seed, 300);
        // Both runs build their own world and generator, so exact equality shows that no state
        // carries over from one run to the next.
        EXPECT_EQ(First.State.Location, Second.State.Location) << "seed " << Seed;
        EXPECT_EQ(First.State.Velocity, Second.State.Velocity) << "seed " << Seed;
        EXPECT_EQ(First.State.MovementMode, Second.State.MovementMode) << "seed " << Seed;
    }
}

TEST(MovementRobustnessTest, TheStepDependsOnlyOnLocationVelocityAndMode)
{
    // A server that never saw the client's floor simulates the same move to the same result.
    FTestRandom Random(77);
    FMoveScenario Scenario;
    BuildClutter(Scenario, Random);
    Scenario.SpawnOnFloor(-1500.0f, -1500.0f);
    for (int32 Frame = 0; Frame < 200; ++Frame)
    {
        // Copied before Step replaces the state. The copy is taken afresh in each frame, so every
        // comparison covers one single step and differences cannot build up.
        FCharacterMoveState WithoutFloor = Scenario.State;
        WithoutFloor.CurrentFloor.Clear();
        FCharacterMoveInput Input;
        Input.InputVector = FVector(1.0f, 1.0f, 0.0f).GetSafeNormal();
        const FCharacterMoveState Server =
            SimulateMove(WithoutFloor, Input, Scenario.Params, Scenario.World, 1.0f / 60.0f);
        Scenario.Step(1.0f / 60.0f, Input.InputVector);
        ASSERT_EQ(Server.Location, Scenario.State.Location) << "frame " << Frame;
        ASSERT_EQ(Server.Velocity, Scenario.State.Velocity) << "frame " << Frame;
    }
}

} // namespace

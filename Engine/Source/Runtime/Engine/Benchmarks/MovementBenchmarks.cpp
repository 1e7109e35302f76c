// How long collision queries and the movement step take in a map-sized world of boxes.
#include "Collision/CollisionWorld.h"
#include "Movement/CharacterMovementStep.h"

#include "Math/Quat.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace
{

// Boxes scattered over a floor like the furniture of an arena: some rotated into ramps.
FCollisionWorld MakeArena(int32 NumBoxes)
{
    FCollisionWorld World;
    std::mt19937 Random(1234);
    // Dropping 8 of the 32 bits leaves 24, which a float holds exactly; dividing by 2^24 then
    // gives a fraction from 0 to just under 1.
    auto Range = [&Random](float Min, float Max)
    { return Min + (Max - Min) * static_cast<float>(Random() >> 8) * (1.0f / 16777216.0f); };

    FCollisionBox Floor;
    // Centre -50 plus half extent 50 puts the top of the floor at height 0.
    Floor.Center = FVector(0.0f, 0.0f, -50.0f);
    Floor.HalfExtent = FVector(4000.0f, 4000.0f, 50.0f);
    World.AddBox(Floor);
    for (int32 Index = 0; Index < NumBoxes; ++Index)
    {
        FCollisionBox Box;
        // The order in which these arguments are evaluated is unspecified, so the layout may
        // differ between compilers despite the fixed seed.
        Box.Center = FVector(Range(-3500.0f, 3500.0f), Range(-3500.0f, 3500.0f), Range(0.0f, 300.0f));
        Box.HalfExtent = FVector(Range(20.0f, 300.0f), Range(20.0f, 300.0f), Range(20.0f, 200.0f));
        if (Index % 3 == 0)
        {
            Box.Rotation = FQuat(FVector(0.0f, 1.0f, 0.0f), Range(-0.6f, 0.6f));
        }
        World.AddBox(Box);
    }
    return World;
}

void BM_SweepCapsule(benchmark::State& State)
{
    const FCollisionWorld World = MakeArena(static_cast<int32>(State.range(0)));
    const FCollisionQueryFilter Params(ECollisionQueryChannel::Pawn);
    float Angle = 0.0f;
    for (auto _ : State)
    {
        const FVector Start(0.0f, 0.0f, 400.0f);
        // The sweep drops 0.3 * 3000 = 900 units from height 400, so it reaches the floor if no
        // box stops it first.
        const FVector End = Start + FVector(FMath::Cos(Angle), FMath::Sin(Angle), -0.3f) * 3000.0f;
        FSweepHit Hit;
        benchmark::DoNotOptimize(World.SweepCapsule(Hit, Start, End, 55.0f, 96.0f, Params));
        Angle += 0.01f;
    }
}
BENCHMARK(BM_SweepCapsule)->Arg(16)->Arg(64)->Arg(256);

void BM_SimulateMoveRunning(benchmark::State& State)
{
    const FCollisionWorld World = MakeArena(static_cast<int32>(State.range(0)));
    FCharacterMoveParams Params;
    Params.MaxWalkSpeed = 725.0f;
    Params.CapsuleRadius = 55.0f;
    Params.CapsuleHalfHeight = 96.0f;
    FCharacterMoveState Move;
    // The half height of 96 plus a gap of 0.125 above the floor.
    Move.Location = FVector(0.0f, 0.0f, 96.125f);
    FCharacterMoveInput Input;
    float Angle = 0.0f;
    for (auto _ : State)
    {
        Input.InputVector = FVector(FMath::Cos(Angle), FMath::Sin(Angle), 0.0f);
        // Each result is the next step's start, so steps cannot be reordered or skipped.
        Move = SimulateMove(Move, Input, Params, World, 1.0f / 60.0f);
        Angle += 0.002f;
        // At full speed the slow turn traces a circle of about 6000 units radius, wider than the
        // floor, so the character can run off the edge and has to be put back.
        if (Move.Location.Z < -1000.0f)
        {
            Move.Location = FVector(0.0f, 0.0f, 500.0f);
        }
    }
}
BENCHMARK(BM_SimulateMoveRunning)->Arg(16)->Arg(64)->Arg(256);

} // namespace

BENCHMARK_MAIN();

// A small world and one character in it, stepped on a time the test supplies: the fixture of the movement
// tests.
#pragma once

#include "Collision/CollisionWorld.h"
#include "Movement/CharacterMovementStep.h"

#include "Math/Quat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

class FMoveScenario
{
public:
    static constexpr float Skin = FCollisionWorld::SkinDistance;
    static constexpr FCollisionOwnerId CharacterOwner = 1000;

    FMoveScenario() { UseGameSettings(); }

    // The game's character: its movement settings and its capsule of radius 55 and half-height 96.
    void UseGameSettings()
    {
        Params = FCharacterMoveParams();
        Params.JumpZVelocity = 800.0f;
        Params.AirControl = 0.85f;
        Params.GravityScale = 1.6f;
        Params.MaxAcceleration = 2000.0f;
        Params.SetWalkableFloorAngle(45.0f);
        Params.MaxWalkSpeed = 725.0f;
        Params.CapsuleRadius = 55.0f;
        Params.CapsuleHalfHeight = 96.0f;
        Params.OwnerId = CharacterOwner;
    }

    int32 AddBox(const FVector& Center, const FVector& HalfExtent, const FQuat& Rotation = FQuat::Identity)
    {
        FCollisionBox Box;
        Box.Center = Center;
        Box.HalfExtent = HalfExtent;
        Box.Rotation = Rotation;
        Box.OwnerId = static_cast<FCollisionOwnerId>(World.NumBoxes() + 1);
        return World.AddBox(Box);
    }

    // A slab whose top is at TopZ, spanning [MinX, MaxX] and 5000 to either side in Y.
    int32 AddFloor(float TopZ = 0.0f, float MinX = -5000.0f, float MaxX = 5000.0f)
    {
        return AddBox(FVector(0.5f * (MinX + MaxX), 0.0f, TopZ - 50.0f), FVector(0.5f * (MaxX - MinX), 5000.0f, 50.0f));
    }

    // A wall whose face towards -X is at FaceX.
    int32 AddWallFacingMinusX(float FaceX)
    {
        return AddBox(FVector(FaceX + 50.0f, 0.0f, 500.0f), FVector(50.0f, 5000.0f, 1000.0f));
    }

    // A ramp rising along +X at AngleDegrees from its foot at (FootX, 0, 0), Length long up its slope.
    int32 AddRamp(float FootX, float AngleDegrees, float Length)
    {
        const float Angle = FMath::DegreesToRadians(AngleDegrees);
        const FVector Normal(-std::sin(Angle), 0.0f, std::cos(Angle));
        const FVector TopMiddle(FootX + 0.5f * Length * std::cos(Angle), 0.0f, 0.5f * Length * std::sin(Angle));
        constexpr float HalfThickness = 20.0f;
        return AddBox(TopMiddle - Normal * HalfThickness, FVector(0.5f * Length, 1000.0f, HalfThickness),
                      FQuat(FVector(0.0f, 1.0f, 0.0f), -Angle));
    }

    // Another character's capsule, the game's size.
    int32 AddOtherCharacter(const FVector& Center)
    {
        FCollisionCapsule Capsule;
        Capsule.Center = Center;
        Capsule.Radius = Params.CapsuleRadius;
        Capsule.HalfHeight = Params.CapsuleHalfHeight;
        Capsule.OwnerId = CharacterOwner + 1;
        return World.AddCapsule(Capsule);
    }

    float StandingZ(float FloorTopZ) const { return FloorTopZ + Params.CapsuleHalfHeight + Skin; }

    // Standing on a floor leaves a gap of at least half the skin and at most the skin.
    ::testing::AssertionResult IsStandingOn(float FloorTopZ) const
    {
        const float Gap = State.Location.Z - Params.CapsuleHalfHeight - FloorTopZ;
        if (State.MovementMode == ECharacterMoveMode::Walking && Gap >= 0.5f * Skin - 1e-3f && Gap <= Skin + 1e-3f)
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "gap to the floor at " << FloorTopZ << " is " << Gap << " in mode "
                                             << static_cast<int>(State.MovementMode);
    }

    void Spawn(const FVector& Location, ECharacterMoveMode Mode = ECharacterMoveMode::Falling)
    {
        State = FCharacterMoveState();
        State.Location = Location;
        State.MovementMode = Mode;
        ResetTracking();
    }

    void SpawnOnFloor(float X, float Y, float FloorTopZ = 0.0f)
    {
        Spawn(FVector(X, Y, StandingZ(FloorTopZ)), ECharacterMoveMode::Walking);
    }

    const FCharacterMoveEvents& Step(float DeltaSeconds, const FVector& Input = FVector::ZeroVector)
    {
        FCharacterMoveInput MoveInput;
        MoveInput.InputVector = Input;
        State = SimulateMove(State, MoveInput, Params, World, DeltaSeconds, &LastEvents);
        NumLandings += LastEvents.bLanded ? 1 : 0;
        NumWallHits += LastEvents.bHitWall ? 1 : 0;
        NumModeChanges += LastEvents.NumModeChanges;
        MaxSpeed2D = FMath::Max(MaxSpeed2D, State.Velocity.Size2D());
        MaxZ = FMath::Max(MaxZ, State.Location.Z);
        MinZ = FMath::Min(MinZ, State.Location.Z);
        return LastEvents;
    }

    // Steps at a fixed rate; Seconds is rounded to whole frames.
    void Simulate(float Seconds, float FramesPerSecond, const FVector& Input = FVector::ZeroVector)
    {
        const int32 NumFrames = static_cast<int32>(std::lround(Seconds * FramesPerSecond));
        for (int32 Frame = 0; Frame < NumFrames; ++Frame)
        {
            Step(1.0f / FramesPerSecond, Input);
        }
    }

    void ResetTracking()
    {
        NumLandings = 0;
        NumWallHits = 0;
        NumModeChanges = 0;
        MaxSpeed2D = 0.0f;
        MaxZ = State.Location.Z;
        MinZ = State.Location.Z;
    }

    // Whether the capsule, shrunk by the skin, overlaps anything: sinking in by more than the skin.
    bool IsSunkIn() const
    {
        FCollisionQueryFilter Query(ECollisionQueryChannel::Pawn);
        Query.AddIgnoredOwner(CharacterOwner);
        return World.OverlapCapsule(State.Location, Params.CapsuleRadius - Skin, Params.CapsuleHalfHeight - Skin,
                                    Query);
    }

    FCollisionWorld World;
    FCharacterMoveParams Params;
    FCharacterMoveState State;
    FCharacterMoveEvents LastEvents;
    int32 NumLandings = 0;
    int32 NumWallHits = 0;
    int32 NumModeChanges = 0;
    float MaxSpeed2D = 0.0f;
    float MaxZ = 0.0f;
    float MinZ = 0.0f;
};

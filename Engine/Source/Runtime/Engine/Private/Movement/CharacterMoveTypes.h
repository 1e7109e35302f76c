// The records of one character movement step: the state it carries from move to move, the player's input,
// the tuning parameters and what happened during the step. Plain values, so a client's saved moves, the
// server's simulation of them and a game without network all feed the same step.
#pragma once

#include "Collision/CollisionTypes.h"
#include "CoreTypes.h"
#include "Math/Vector.h"

enum class ECharacterMoveMode : uint8
{
    // No simulation: the character stays where it is.
    None,
    Walking,
    Falling,
    Flying,
    // Left to the owner of the state; the step keeps location and velocity.
    Custom,
};

// The floor under a walking character, as the last downward probe found it.
struct FCharacterFloor
{
    bool bBlockingHit = false;
    bool bWalkableFloor = false;
    // The gap between the capsule's bottom and the floor.
    float FloorDist = 0.0f;
    FSweepHit HitResult;

    bool IsWalkableFloor() const { return bBlockingHit && bWalkableFloor; }
    void Clear() { *this = FCharacterFloor(); }
};

struct FCharacterMoveState
{
    // Centre of the capsule.
    FVector Location;
    FVector Velocity;
    ECharacterMoveMode MovementMode = ECharacterMoveMode::Walking;
    uint8 CustomMovementMode = 0;
    // What the last step stood on, for the caller. The step itself finds the floor afresh from the location,
    // so a state rebuilt from location, velocity and mode (as the server has it) simulates the same.
    FCharacterFloor CurrentFloor;
    // A change of velocity added at the start of the next step, whatever the character's mass.
    FVector PendingImpulse;
    // Off, the character moves through everything (and, walking, finds no floor).
    bool bCollisionEnabled = true;
};

struct FCharacterMoveInput
{
    // The direction to accelerate in, scaled by how far the stick or keys push: its size is capped at 1.
    FVector InputVector;
};

// The engine's movement settings, with the engine's defaults.
struct FCharacterMoveParams
{
    float MaxWalkSpeed = 600.0f;
    float MaxFlySpeed = 600.0f;
    float MaxAcceleration = 2048.0f;
    float BrakingDecelerationWalking = 2048.0f;
    float BrakingDecelerationFalling = 0.0f;
    float BrakingDecelerationFlying = 0.0f;
    float GroundFriction = 8.0f;
    float BrakingFrictionFactor = 2.0f;
    // Braking is integrated in steps no longer than this, so stopping distances barely depend on frame rate.
    float BrakingSubStepTime = 1.0f / 33.0f;
    float FallingLateralFriction = 0.0f;
    // Drag while flying: half the fluid friction of the default physics volume.
    float FlyingFluidFriction = 0.15f;
    float AirControl = 0.05f;
    float AirControlBoostMultiplier = 2.0f;
    float AirControlBoostVelocityThreshold = 25.0f;
    float GravityScale = 1.0f;
    // The world's gravity before GravityScale, in units per second squared (negative: downwards).
    float WorldGravityZ = -980.0f;
    float TerminalVelocity = 4000.0f;
    float JumpZVelocity = 420.0f;
    float MaxStepHeight = 45.0f;
    float CapsuleRadius = 34.0f;
    float CapsuleHalfHeight = 88.0f;
    bool bConstrainToPlane = false;
    FVector PlaneConstraintNormal;
    float MaxSimulationTimeStep = 0.05f;
    int32 MaxSimulationIterations = 8;
    // The moving character's own shapes in the collision world, which its sweeps pass through.
    FCollisionOwnerId OwnerId = 0;

    float GetGravityZ() const { return WorldGravityZ * GravityScale; }

    float GetWalkableFloorAngle() const { return WalkableFloorAngle; }
    float GetWalkableFloorZ() const { return WalkableFloorZ; }
    // The steepest walkable floor, in degrees from horizontal, clamped to [0, 90]; sets WalkableFloorZ to its
    // cosine.
    void SetWalkableFloorAngle(float InWalkableFloorAngle);
    // The smallest walkable floor normal Z, clamped to [0, 1]; sets the angle to match.
    void SetWalkableFloorZ(float InWalkableFloorZ);

private:
    float WalkableFloorAngle = 44.765f;
    float WalkableFloorZ = 0.71f;
};

struct FCharacterMoveModeChange
{
    ECharacterMoveMode PreviousMode = ECharacterMoveMode::None;
    uint8 PreviousCustomMode = 0;
    ECharacterMoveMode NewMode = ECharacterMoveMode::None;
    uint8 NewCustomMode = 0;
};

// What happened during one step, for the layer to raise as events.
struct FCharacterMoveEvents
{
    static constexpr int32 MaxRecordedModeChanges = 8;

    bool bLanded = false;
    FSweepHit LandedHit;
    // The first blocking hit of the step's moves, floors excepted.
    bool bHitWall = false;
    FSweepHit WallHit;
    // Every change counts; the first MaxRecordedModeChanges are kept in order.
    int32 NumModeChanges = 0;
    FCharacterMoveModeChange ModeChanges[MaxRecordedModeChanges];

    void Reset() { *this = FCharacterMoveEvents(); }
};

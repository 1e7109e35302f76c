// The working state of one movement step: the character being moved, its settings, the world it moves in and
// the events it raises. Lives for one call of SimulateMove; its parts are split by concern over the
// CharacterMover*.cpp files.
#pragma once

#include "Collision/CollisionWorld.h"
#include "CoreTypes.h"
#include "Movement/CharacterMoveTypes.h"

class FCharacterMover
{
public:
    // Floors nearer than this count as touched when deciding how to slide (the engine's minimum floor gap).
    static constexpr float MinFloorDist = 1.9f;
    // How far below the capsule, beyond the step height, a walking character still finds its floor.
    static constexpr float MaxFloorDist = 2.4f;
    // A floor contact this near the rim of the capsule is its side, not its bottom.
    static constexpr float SweepEdgeRejectDistance = 0.15f;
    // A floor gap wider than the skin by more than this is closed by moving down to it.
    static constexpr float FloorSnapTolerance = 0.05f;
    static constexpr float MinTickTime = 1e-6f;
    // Braking stops a character slower than this outright.
    static constexpr float BrakeToStopVelocity = 10.0f;

    FCharacterMover(FCharacterMoveState& InState, const FCharacterMoveParams& InParams, const FCollisionWorld& InWorld,
                    FCharacterMoveEvents& InEvents);

    void Simulate(const FVector& InputVector, float DeltaSeconds);

    // Shared with ChangeMoveMode: what a change of mode does to the state by itself.
    static void ApplyModeChange(FCharacterMoveState& State, ECharacterMoveMode NewMode, uint8 NewCustomMode);

private:
    // Each phase simulates TimeTick seconds in its mode and returns the part of it left unused, which the
    // next phase (usually in a new mode) takes over.
    float PhysWalking(float TimeTick);
    float PhysFalling(float TimeTick);
    float PhysFlying(float TimeTick);

    // Velocity.
    void CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration,
                      const FVector& InAcceleration, float MaxSpeed);
    void ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration);
    FVector NewFallVelocity(const FVector& InitialVelocity, float DeltaTime) const;
    FVector GetFallingLateralAcceleration() const;

    // Moving the capsule.
    bool MoveCapsule(const FVector& Delta, FSweepHit& OutHit);
    // As MoveCapsule, but a move blocked by a start in contact is freed by pushing the capsule out first.
    bool SafeMove(const FVector& Delta, FSweepHit& OutHit);
    bool ResolvePenetration(const FSweepHit& Hit);
    float SlideAlongSurface(const FVector& Delta, float Time, const FVector& InNormal, FSweepHit& Hit,
                            bool bHandleImpact);
    FVector ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal) const;
    FVector HandleSlopeBoosting(const FVector& SlideResult, const FVector& Delta, float Time,
                                const FVector& Normal) const;
    void TwoWallAdjust(FVector& InOutDelta, const FSweepHit& Hit, const FVector& OldHitNormal) const;
    void HandleImpact(const FSweepHit& Hit);

    // Floors and ground movement.
    void MoveAlongFloor(const FVector& InVelocity, float DeltaSeconds);
    FVector ComputeGroundMovementDelta(const FVector& Delta, const FSweepHit& RampHit) const;
    void FindFloor(const FVector& CapsuleLocation, FCharacterFloor& OutFloor) const;
    void AdjustFloorHeight();
    bool IsWalkable(const FSweepHit& Hit) const;
    bool IsWithinEdgeTolerance(const FVector& CapsuleLocation, const FVector& ImpactPoint, float TestRadius) const;
    bool CanStepUp(const FSweepHit& Hit) const;
    bool StepUp(const FVector& Delta, const FSweepHit& InHit);

    // Air.
    bool IsValidLandingSpot(const FVector& CapsuleLocation, const FSweepHit& Hit) const;
    void ProcessLanded(const FSweepHit& Hit);

    void SetMode(ECharacterMoveMode NewMode, uint8 NewCustomMode = 0);
    bool IsMovingOnGround() const { return State.MovementMode == ECharacterMoveMode::Walking; }
    bool IsFalling() const { return State.MovementMode == ECharacterMoveMode::Falling; }
    FVector ConstrainToPlane(const FVector& Vector) const;

    FCharacterMoveState& State;
    const FCharacterMoveParams& Params;
    const FCollisionWorld& World;
    FCharacterMoveEvents& Events;

    FCollisionQueryFilter MoveQuery;
    float Radius = 0.0f;
    float HalfHeight = 0.0f;
    float WalkableFloorZ = 0.0f;
    bool bConstrainToPlane = false;
    FVector PlaneNormal;
    // The input acceleration, before the mode's own limits (walking and falling drop its vertical part).
    FVector Acceleration;
    // How far the input pushes, 0 to 1: the share of the top speed the input asks for.
    float AnalogInputModifier = 0.0f;
    // Whether a move of the current phase was blocked, so its velocity must follow what really happened.
    bool bMoveBlocked = false;
};

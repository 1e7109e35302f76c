// The character movement step: one function from a state, an input and a time to the next state. The owning
// client's prediction, the server's simulation of that client's moves and a game without network all call it,
// so the same inputs give the same result on every machine.
#pragma once

#include "Collision/CollisionWorld.h"
#include "CoreTypes.h"
#include "Movement/CharacterMoveTypes.h"

// Simulates DeltaSeconds of movement: applies the pending impulse, then walks, falls or flies in sub-steps no
// longer than Params.MaxSimulationTimeStep (the last of Params.MaxSimulationIterations takes what is left).
// A non-positive or non-finite DeltaSeconds changes nothing; non-finite input, velocity or impulse counts as
// zero; a state with a non-finite location is returned unchanged. OutEvents, when given, is reset and filled.
FCharacterMoveState SimulateMove(const FCharacterMoveState& In, const FCharacterMoveInput& Input,
                                 const FCharacterMoveParams& Params, const FCollisionWorld& World, float DeltaSeconds,
                                 FCharacterMoveEvents* OutEvents = nullptr);

// The ground jump, made by the caller before the step: vertical speed at least JumpZVelocity and falling.
// Refused (false, nothing changed) when the movement is held to a horizontal plane.
bool ApplyJump(FCharacterMoveState& State, const FCharacterMoveParams& Params);

// Adds a change of velocity that the next step applies first. A walking character pushed upwards harder than
// gravity pulls in that step leaves the ground.
void AddPendingImpulse(FCharacterMoveState& State, const FVector& Impulse);

// Switches the movement mode as the engine does: walking drops vertical speed, None stops the character, and
// any mode but walking forgets the floor. The next walking step finds the floor again.
void ChangeMoveMode(FCharacterMoveState& State, ECharacterMoveMode NewMode, uint8 NewCustomMode = 0);

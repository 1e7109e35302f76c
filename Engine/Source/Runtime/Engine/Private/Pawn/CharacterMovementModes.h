// How the engine's movement modes map onto the modes the movement simulation runs: swimming moves as falling
// does and navmesh walking as walking, keeping their own names while the simulation agrees.
#pragma once

#include "GameFramework/CharacterMovementComponent.h"
#include "Movement/CharacterMoveTypes.h"

inline ECharacterMoveMode ToSimulationMode(EMovementMode Mode)
{
    switch (Mode)
    {
    case MOVE_Walking:
    case MOVE_NavWalking:
        return ECharacterMoveMode::Walking;
    case MOVE_Falling:
    case MOVE_Swimming:
        return ECharacterMoveMode::Falling;
    case MOVE_Flying:
        return ECharacterMoveMode::Flying;
    case MOVE_Custom:
        return ECharacterMoveMode::Custom;
    default:
        return ECharacterMoveMode::None;
    }
}

// The engine mode for what the simulation ended in; Current is kept when it already runs as that.
inline EMovementMode FromSimulationMode(ECharacterMoveMode Mode, EMovementMode Current)
{
    if (ToSimulationMode(Current) == Mode)
    {
        return Current;
    }
    switch (Mode)
    {
    case ECharacterMoveMode::Walking:
        return MOVE_Walking;
    case ECharacterMoveMode::Falling:
        return MOVE_Falling;
    case ECharacterMoveMode::Flying:
        return MOVE_Flying;
    case ECharacterMoveMode::Custom:
        return MOVE_Custom;
    default:
        return MOVE_None;
    }
}

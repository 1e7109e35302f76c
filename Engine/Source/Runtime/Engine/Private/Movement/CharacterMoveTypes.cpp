/*
 * Keeps the two forms of the walkable slope limit in step: setting the angle derives the normal's
 * Z by cosine, setting Z derives the angle, and non-finite input changes neither.
 */
#include "Movement/CharacterMoveTypes.h"

#include <cmath>

void FCharacterMoveParams::SetWalkableFloorAngle(float InWalkableFloorAngle)
{
    if (!std::isfinite(InWalkableFloorAngle))
    {
        return;
    }
    // 60 degrees gives Z 0.5; 120 is clamped to 90 first.
    WalkableFloorAngle = FMath::Clamp(InWalkableFloorAngle, 0.0f, 90.0f);
    WalkableFloorZ = std::cos(FMath::DegreesToRadians(WalkableFloorAngle));
}

void FCharacterMoveParams::SetWalkableFloorZ(float InWalkableFloorZ)
{
    if (!std::isfinite(InWalkableFloorZ))
    {
        return;
    }
    // The clamp also keeps acos within its domain.
    WalkableFloorZ = FMath::Clamp(InWalkableFloorZ, 0.0f, 1.0f);
    WalkableFloorAngle = FMath::RadiansToDegrees(std::acos(WalkableFloorZ));
}

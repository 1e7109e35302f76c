// A simulated proxy's movement: the character follows the server's replicated location and velocity, eased
// toward the latest state rather than jumping, and never simulates input of its own.
#pragma once

#include "CoreTypes.h"
#include "GameFramework/CharacterMovementComponent.h"

struct FSimulatedMovementSettings
{
    // How quickly the shown location closes on the target, per second (exponential easing).
    float InterpolationSpeed = 15.0f;
    // The replicated velocity carries the target forward for at most this long after the last update.
    float MaxExtrapolationTime = 0.25f;
    // Farther than this from the new state, the character is placed there at once: a teleport, not a move.
    float TeleportDistance = 256.0f;
};

class FSimulatedMovementSmoother
{
public:
    // The component must outlive this object.
    explicit FSimulatedMovementSmoother(UCharacterMovementComponent& InMovement,
                                        const FSimulatedMovementSettings& InSettings = FSimulatedMovementSettings());

    // The server's latest state. Non-finite values or an unknown mode are refused (false).
    bool OnReplicatedMovement(const FVector& Location, const FVector& Velocity, EMovementMode MovementMode);

    // Moves the character toward the target for DeltaSeconds.
    void Tick(float DeltaSeconds);

    // Where the character is heading now: the replicated location carried forward by the velocity.
    FVector GetTargetLocation() const;
    bool HasReplicatedState() const { return bHasState; }

private:
    UCharacterMovementComponent& Movement;
    FSimulatedMovementSettings Settings;
    FVector ReplicatedLocation;
    FVector ReplicatedVelocity;
    float TimeSinceUpdate = 0.0f;
    bool bHasState = false;
};

// The server's side of a remote player's character movement: the client's moves are simulated again with the
// client's own input, within the time the server has really let pass, and the client is told whether it
// ended where the server did.
#pragma once

#include "CoreTypes.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Net/Movement/NetMovementTypes.h"

struct FNetServerMovementSettings
{
    // A client ending farther than this from the server's result is corrected.
    float LocationTolerance = 3.0f;
    // No move simulates longer than this, whatever its time stamps say.
    float MaxMoveDeltaTime = 0.125f;
    // How far the time a client claims may run ahead of the server's own clock (network jitter).
    float MaxTimeAhead = 0.25f;
    // How much unused time a client may save up (after losses or a stall) and spend later in a burst.
    float MaxTimeBehind = 1.0f;
    // Input longer than 1 by more than this is not something a client produces.
    float InputTolerance = 0.01f;
};

class FNetServerMovement
{
public:
    // Both must outlive this object.
    FNetServerMovement(UCharacterMovementComponent& InMovement, INetMovementChannel& InChannel,
                       const FNetServerMovementSettings& InSettings = FNetServerMovementSettings());

    // The server's own clock: the time the client may spend on moves grows with it.
    void Tick(float DeltaSeconds);

    // Simulates the packet's new moves in order and answers with one acknowledgement or correction.
    void ServerMove(const FNetMovePacket& Packet);

    int32 GetNumRefusedMoves() const { return NumRefusedMoves; }
    int32 GetNumCorrectionsSent() const { return NumCorrectionsSent; }
    // Seconds of requested movement the server did not simulate because the client claimed too much.
    float GetTimeRefused() const { return TimeRefused; }
    float GetLastTimeStamp() const { return LastTimeStamp; }

private:
    bool IsWellFormed(const FNetCharacterMove& Move) const;

    UCharacterMovementComponent& Movement;
    INetMovementChannel& Channel;
    FNetServerMovementSettings Settings;
    float LastTimeStamp = 0.0f;
    bool bHasTimeStamp = false;
    // Server time available to the client's moves; spent by each simulated move.
    float TimeBudget = 0.0f;
    int32 NumRefusedMoves = 0;
    int32 NumCorrectionsSent = 0;
    float TimeRefused = 0.0f;
};

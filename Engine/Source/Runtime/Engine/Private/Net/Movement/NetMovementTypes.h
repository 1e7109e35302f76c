// The messages of networked character movement: the owning client's moves, the server's acknowledgement and
// its correction, the channel they travel over, and their wire form. Plain values, checked on arrival.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

class FNetByteReader;
class FNetByteWriter;

// One move of the owning client as the server receives it: enough to simulate it again with the same input.
struct FNetCharacterMove
{
    // The client's time stamp after the move; the server derives the move's duration from consecutive stamps.
    float TimeStamp = 0.0f;
    // The movement input, at most 1 long.
    FVector InputVector;
    FRotator ControlRotation;
    bool bPressedJump = false;
    // Where the client's own simulation ended, so the server can tell whether it agrees.
    FVector ClientLocation;
    EMovementMode ClientMovementMode = MOVE_Walking;
};

// The last few unacknowledged moves, oldest first, so that one lost packet loses no move.
struct FNetMovePacket
{
    static constexpr int32 MaxMoves = 8;
    TArray<FNetCharacterMove> Moves;
};

// The server's authoritative state after the move with TimeStamp, for a client whose prediction went wrong.
struct FNetMoveCorrection
{
    float TimeStamp = 0.0f;
    FVector Location;
    FVector Velocity;
    EMovementMode MovementMode = MOVE_Walking;
};

// Where movement messages go. The client sends its moves unreliably; the server answers with a cheap
// acknowledgement (unreliable) or a correction (reliable, in order).
class INetMovementChannel
{
public:
    virtual ~INetMovementChannel() = default;
    virtual void SendMoves(const FNetMovePacket& Packet) = 0;
    virtual void SendAck(float TimeStamp) = 0;
    virtual void SendCorrection(const FNetMoveCorrection& Correction) = 0;
};

namespace NetMovement
{
// How far TimeStamp is after Previous, allowing for the client's stamp having wrapped back by ResetInterval in
// between. Zero or negative: not newer.
float TimeStampDelta(float TimeStamp, float Previous, float ResetInterval);

bool IsFiniteVector(const FVector& Vector);

// The wire form. Reading fails (false, the reader's error latched) on truncated data, an unknown mode, more
// than FNetMovePacket::MaxMoves moves or non-finite numbers, so nothing malformed reaches the simulation.
void WriteMovePacket(FNetByteWriter& Writer, const FNetMovePacket& Packet);
bool ReadMovePacket(FNetByteReader& Reader, FNetMovePacket& OutPacket);
void WriteCorrection(FNetByteWriter& Writer, const FNetMoveCorrection& Correction);
bool ReadCorrection(FNetByteReader& Reader, FNetMoveCorrection& OutCorrection);
} // namespace NetMovement

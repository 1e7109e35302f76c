/*
 * Turns movement messages into bytes and back, and holds the stamp arithmetic and number checks
 * that other movement code shares. Nothing on the wire names a field, so each read function must
 * take the fields in exactly the order and width its write function puts them. The small read
 * helpers latch a bad value as an error in the reader and carry on; the message readers test that
 * error before they report success.
 */
#include "Net/Movement/NetMovementTypes.h"

#include "Net/NetByteStream.h"

namespace
{

void WriteVector(FNetByteWriter& Writer, const FVector& Vector)
{
    Writer.WriteFloat(static_cast<float>(Vector.X));
    Writer.WriteFloat(static_cast<float>(Vector.Y));
    Writer.WriteFloat(static_cast<float>(Vector.Z));
}

FVector ReadVector(FNetByteReader& Reader)
{
    // Read into locals first because C++ leaves the evaluation order of arguments open, and reads
    // inside the constructor call could swap the components.
    const float X = Reader.ReadFloat();
    const float Y = Reader.ReadFloat();
    const float Z = Reader.ReadFloat();
    const FVector Vector(X, Y, Z);
    if (!NetMovement::IsFiniteVector(Vector))
    {
        // The bad vector is still returned, so callers must test the reader's error before using
        // it.
        Reader.SetError();
    }
    return Vector;
}

float ReadFiniteFloat(FNetByteReader& Reader)
{
    const float Value = Reader.ReadFloat();
    if (!FMath::IsFinite(Value))
    {
        Reader.SetError();
        return 0.0f;
    }
    return Value;
}

EMovementMode ReadMode(FNetByteReader& Reader)
{
    const uint8 Mode = Reader.ReadUInt8();
    // Checked before the cast, so no value outside the enum's range gets past this point.
    if (Mode >= MOVE_MAX)
    {
        Reader.SetError();
        return MOVE_None;
    }
    return static_cast<EMovementMode>(Mode);
}

} // namespace

namespace NetMovement
{

float TimeStampDelta(float TimeStamp, float Previous, float ResetInterval)
{
    float Delta = TimeStamp - Previous;
    // With an interval of 240, a stamp of 0.1 after 239.9 gives -239.8, below -120, and becomes
    // 0.2. A late stamp of 5.0 after 5.2 stays at -0.2 and so counts as not newer.
    if (ResetInterval > 0.0f && Delta < -0.5f * ResetInterval)
    {
        Delta += ResetInterval;
    }
    return Delta;
}

bool IsFiniteVector(const FVector& Vector)
{
    return FMath::IsFinite(Vector.X) && FMath::IsFinite(Vector.Y) && FMath::IsFinite(Vector.Z);
}

void WriteMovePacket(FNetByteWriter& Writer, const FNetMovePacket& Packet)
{
    // The count travels as one byte and the reader refuses more than MaxMoves, so the caller must
    // keep the packet within that limit.
    Writer.WriteUInt8(static_cast<uint8>(Packet.Moves.Num()));
    for (const FNetCharacterMove& Move : Packet.Moves)
    {
        Writer.WriteFloat(Move.TimeStamp);
        WriteVector(Writer, Move.InputVector);
        Writer.WriteFloat(static_cast<float>(Move.ControlRotation.Pitch));
        Writer.WriteFloat(static_cast<float>(Move.ControlRotation.Yaw));
        Writer.WriteFloat(static_cast<float>(Move.ControlRotation.Roll));
        Writer.WriteBool(Move.bPressedJump);
        WriteVector(Writer, Move.ClientLocation);
        Writer.WriteUInt8(static_cast<uint8>(Move.ClientMovementMode));
    }
}

bool ReadMovePacket(FNetByteReader& Reader, FNetMovePacket& OutPacket)
{
    OutPacket.Moves.Reset();
    const int32 NumMoves = Reader.ReadUInt8();
    if (NumMoves > FNetMovePacket::MaxMoves)
    {
        Reader.SetError();
        return false;
    }
    // Stops at the first error rather than decoding the rest from bad data. A count of zero skips
    // the loop and succeeds with an empty packet.
    for (int32 Index = 0; Index < NumMoves && !Reader.IsError(); ++Index)
    {
        FNetCharacterMove Move;
        Move.TimeStamp = ReadFiniteFloat(Reader);
        Move.InputVector = ReadVector(Reader);
        Move.ControlRotation.Pitch = ReadFiniteFloat(Reader);
        Move.ControlRotation.Yaw = ReadFiniteFloat(Reader);
        Move.ControlRotation.Roll = ReadFiniteFloat(Reader);
        const uint8 Jump = Reader.ReadUInt8();
        // Read as a byte, not a bool, so that values other than 0 and 1 can be told apart and
        // refused.
        if (Jump > 1)
        {
            Reader.SetError();
        }
        Move.bPressedJump = Jump != 0;
        Move.ClientLocation = ReadVector(Reader);
        Move.ClientMovementMode = ReadMode(Reader);
        OutPacket.Moves.Add(Move);
    }
    if (Reader.IsError())
    {
        // Moves decoded before the failure are discarded too, so a caller never sees part of a
        // packet.
        OutPacket.Moves.Reset();
        return false;
    }
    return true;
}

void WriteCorrection(FNetByteWriter& Writer, const FNetMoveCorrection& Correction)
{
    Writer.WriteFloat(Correction.TimeStamp);
    WriteVector(Writer, Correction.Location);
    WriteVector(Writer, Correction.Velocity);
    Writer.WriteUInt8(static_cast<uint8>(Correction.MovementMode));
}

bool ReadCorrection(FNetByteReader& Reader, FNetMoveCorrection& OutCorrection)
{
    // Decoded into a local, so a failed read leaves the caller's correction untouched.
    FNetMoveCorrection Correction;
    Correction.TimeStamp = ReadFiniteFloat(Reader);
    Correction.Location = ReadVector(Reader);
    Correction.Velocity = ReadVector(Reader);
    Correction.MovementMode = ReadMode(Reader);
    if (Reader.IsError())
    {
        return false;
    }
    OutCorrection = Correction;
    return true;
}

} // namespace NetMovement

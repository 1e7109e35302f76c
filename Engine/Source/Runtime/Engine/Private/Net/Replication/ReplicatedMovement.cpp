/*
 * Movement passes through here in two stages: Make turns floating-point values into integers, and
 * Write and Read carry those integers through a byte stream. Write compares each part with a base,
 * records in one flags byte which parts differ, and sends only those. Read starts from the same
 * base and applies what arrived, so both ends must hold an identical baseline and handle the parts
 * in the same order. Comparing integers rather than floats means that changes too small to alter
 * the rounded form cost no bytes.
 */
#include "Net/Replication/ReplicatedMovement.h"

#include "Net/NetByteStream.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double LocationScale = 100.0;
constexpr double VelocityScale = 1.0;
constexpr double AngleScale = 65536.0 / 360.0;

constexpr uint8 FlagRelative = 1 << 0;
constexpr uint8 FlagLocation = 1 << 1;
constexpr uint8 FlagRotation = 1 << 4;
constexpr uint8 FlagVelocity = 1 << 5;

// Rounds to the nearest step, so 12.344 at a scale of 100 becomes 1234 and reads back as 12.34.
int32 QuantizeLinear(double Value, double Scale)
{
    if (!std::isfinite(Value))
    {
        return 0;
    }
    const double Scaled = std::round(Value * Scale);
    // The clamp comes before the cast because converting an out-of-range double to int32 is
    // undefined. The range is symmetric, so locations stop at 21474836.47 units either way.
    constexpr double Limit = static_cast<double>(std::numeric_limits<int32>::max());
    return static_cast<int32>(Scaled > Limit ? Limit : (Scaled < -Limit ? -Limit : Scaled));
}

uint16 QuantizeAngle(double Degrees)
{
    if (!std::isfinite(Degrees))
    {
        return 0;
    }
    // fmod keeps the sign, and the mask below wraps negative steps into the upper half: -90 gives
    // -16384, stored as 49152. An angle just under a full turn, such as 359.999, rounds to 65536
    // and wraps to 0.
    const double Turns = std::fmod(Degrees, 360.0);
    const int64 Steps = static_cast<int64>(std::llround(Turns * AngleScale));
    return static_cast<uint16>(Steps & 0xFFFF);
}

double AngleFromSteps(uint16 Steps)
{
    // 32768 is the half turn, which reads as 180 rather than -180.
    const int32 Signed = Steps > 32768 ? static_cast<int32>(Steps) - 65536 : static_cast<int32>(Steps);
    // Undoes the wrap of QuantizeAngle: 49152 becomes -16384 steps, which is -90 degrees.
    return static_cast<double>(Signed) / AngleScale;
}

// Differences are taken modulo 2^32 so every pair of values has one; the receiver adds them back the same way.
int32 Difference(int32 Value, int32 Base)
{
    // The subtraction is unsigned because signed overflow is undefined. From base -1 to 2147483647
    // the difference wraps to -2147483648, and AddDifference wraps it back to 2147483647.
    return static_cast<int32>(static_cast<uint32>(Value) - static_cast<uint32>(Base));
}

int32 AddDifference(int32 Base, int32 Delta)
{
    return static_cast<int32>(static_cast<uint32>(Base) + static_cast<uint32>(Delta));
}
} // namespace

FQuantizedMovement FQuantizedMovement::Make(const FVector& InLocation, const FRotator& InRotation,
                                            const FVector& InVelocity)
{
    FQuantizedMovement State;
    const double Location[3] = {InLocation.X, InLocation.Y, InLocation.Z};
    // The order pitch, yaw, roll is relied on by GetRotation, which passes the three back in the
    // same order.
    const double Angles[3] = {InRotation.Pitch, InRotation.Yaw, InRotation.Roll};
    const double Velocity[3] = {InVelocity.X, InVelocity.Y, InVelocity.Z};
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        State.Location[Axis] = QuantizeLinear(Location[Axis], LocationScale);
        State.Rotation[Axis] = QuantizeAngle(Angles[Axis]);
        State.Velocity[Axis] = QuantizeLinear(Velocity[Axis], VelocityScale);
    }
    return State;
}

FVector FQuantizedMovement::GetLocation() const
{
    return FVector(Location[0] / LocationScale, Location[1] / LocationScale, Location[2] / LocationScale);
}

FRotator FQuantizedMovement::GetRotation() const
{
    return FRotator(AngleFromSteps(Rotation[0]), AngleFromSteps(Rotation[1]), AngleFromSteps(Rotation[2]));
}

FVector FQuantizedMovement::GetVelocity() const
{
    return FVector(Velocity[0] / VelocityScale, Velocity[1] / VelocityScale, Velocity[2] / VelocityScale);
}

bool FQuantizedMovement::operator==(const FQuantizedMovement& Other) const
{
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (Location[Axis] != Other.Location[Axis] || Rotation[Axis] != Other.Rotation[Axis] ||
            Velocity[Axis] != Other.Velocity[Axis])
        {
            return false;
        }
    }
    return true;
}

namespace ReplicatedMovement
{
void Write(FNetByteWriter& Writer, const FQuantizedMovement& State, const FQuantizedMovement* Baseline)
{
    const FQuantizedMovement Zero;
    // Without a baseline the differences are taken from an all-zero state, so they are the values
    // themselves.
    const FQuantizedMovement& Base = Baseline ? *Baseline : Zero;
    uint8 Flags = Baseline ? FlagRelative : 0;
    bool bRotation = false;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (State.Location[Axis] != Base.Location[Axis])
        {
            // Shifting by the axis gives 2, 4 and 8 for location, and 32, 64 and 128 for velocity
            // below. With the relative and rotation bits, that fills the byte.
            Flags |= static_cast<uint8>(FlagLocation << Axis);
        }
        if (State.Velocity[Axis] != Base.Velocity[Axis])
        {
            Flags |= static_cast<uint8>(FlagVelocity << Axis);
        }
        bRotation |= State.Rotation[Axis] != Base.Rotation[Axis];
    }
    if (bRotation)
    {
        Flags |= FlagRotation;
    }
    Writer.WriteUInt8(Flags);
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (Flags & (FlagLocation << Axis))
        {
            Writer.WriteVarInt32(Difference(State.Location[Axis], Base.Location[Axis]));
        }
    }
    if (bRotation)
    {
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            // Angles go out whole, not as differences, and all three are sent when one of them
            // changed.
            Writer.WriteUInt16(State.Rotation[Axis]);
        }
    }
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (Flags & (FlagVelocity << Axis))
        {
            Writer.WriteVarInt32(Difference(State.Velocity[Axis], Base.Velocity[Axis]));
        }
    }
}

bool Read(FNetByteReader& Reader, const FQuantizedMovement* Baseline, FQuantizedMovement& OutState, bool& bOutRelative)
{
    const uint8 Flags = Reader.ReadUInt8();
    bOutRelative = (Flags & FlagRelative) != 0;
    const FQuantizedMovement Zero;
    // A relative state without a baseline still decodes, and can still return true, so a caller
    // has to check bOutRelative before using the result.
    const FQuantizedMovement& Base = bOutRelative && Baseline ? *Baseline : Zero;
    // Parts without a flag keep these base values, so the copy has to come before the loops that
    // overwrite the others.
    OutState = Base;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (Flags & (FlagLocation << Axis))
        {
            OutState.Location[Axis] = AddDifference(Base.Location[Axis], Reader.ReadVarInt32());
        }
    }
    if (Flags & FlagRotation)
    {
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            OutState.Rotation[Axis] = Reader.ReadUInt16();
        }
    }
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (Flags & (FlagVelocity << Axis))
        {
            OutState.Velocity[Axis] = AddDifference(Base.Velocity[Axis], Reader.ReadVarInt32());
        }
    }
    // The error is tested once, after all the reads, so OutState has already been written when
    // this returns false and should then be discarded.
    return !Reader.IsError();
}
} // namespace ReplicatedMovement

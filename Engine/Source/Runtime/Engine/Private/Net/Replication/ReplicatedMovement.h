// The compact network form of an actor's movement for the machines that only watch it: location in hundredths
// of a unit, rotation as 16-bit angles, velocity in whole units per second, each written as the difference
// from a state the receiver already holds (or from zero), with only the parts that differ.
#pragma once

#include "HAL/Platform.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

class FNetByteReader;
class FNetByteWriter;

struct FQuantizedMovement
{
    int32 Location[3] = {0, 0, 0};
    uint16 Rotation[3] = {0, 0, 0};
    int32 Velocity[3] = {0, 0, 0};

    // Non-finite parts read as zero; parts beyond the range of the form are clamped to it.
    static FQuantizedMovement Make(const FVector& InLocation, const FRotator& InRotation, const FVector& InVelocity);

    FVector GetLocation() const;
    // Each angle in (-180, 180].
    FRotator GetRotation() const;
    FVector GetVelocity() const;

    bool operator==(const FQuantizedMovement& Other) const;
    bool operator!=(const FQuantizedMovement& Other) const { return !(*this == Other); }
};

namespace ReplicatedMovement
{
// One state: a flags byte (bit 0: relative to the receiver's baseline; bits 1-3: location X, Y, Z present;
// bit 4: rotation present; bits 5-7: velocity X, Y, Z present), then the present location parts as zig-zag
// varint differences, the rotation as three u16 angles (pitch, yaw, roll), the present velocity parts as
// zig-zag varint differences. Absent parts equal the base (the baseline, or zero).
void Write(FNetByteWriter& Writer, const FQuantizedMovement& State, const FQuantizedMovement* Baseline);

// Reads one state. bOutRelative tells whether it needs the baseline; when it does and Baseline is null the
// bytes are still consumed and OutState is left as read against zero. False when the bytes are malformed
// (the reader's error flag is then set).
bool Read(FNetByteReader& Reader, const FQuantizedMovement* Baseline, FQuantizedMovement& OutState, bool& bOutRelative);
} // namespace ReplicatedMovement

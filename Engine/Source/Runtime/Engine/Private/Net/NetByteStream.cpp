/*
 * Turns integers, floats, varints, byte arrays and strings into little-endian bytes and back.
 * Reads claim their bytes through Take, which moves the cursor and latches bError, so the typed
 * readers only assemble values from the pointer it returns. Appends pass through Reserve, which
 * checks the capacity before the buffer changes. The length-prefixed readers test a length against
 * the caller's cap and the bytes left before they allocate, and their writers check prefix and
 * body together, so a length is not left without its body.
 */
#include "Net/NetByteStream.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Enough for one datagram; writers with larger caps grow on demand.
constexpr int32 NetReserveBytes = 1500;
} // namespace

// A null pointer or a negative size becomes an empty buffer, so a read of one byte or more fails
// instead of touching memory.
FNetByteReader::FNetByteReader(const uint8* InData, int32 InSize)
    : Data(InData), Size(InData != nullptr && InSize > 0 ? InSize : 0)
{
}

// Claims the next Count bytes and moves the cursor past them; a failure leaves the cursor where it
// was. Comparing Count with Size - Position, instead of adding Position + Count, cannot overflow.
// With Size 10 and Position 8, a Count of 2 returns Data + 8 and a Count of 3 fails.
const uint8* FNetByteReader::Take(int32 Count)
{
    if (bError || Count < 0 || Count > Size - Position)
    {
        bError = true;
        return nullptr;
    }
    const uint8* Result = Data + Position;
    Position += Count;
    return Result;
}

uint8 FNetByteReader::ReadUInt8()
{
    const uint8* Bytes = Take(1);
    return Bytes ? Bytes[0] : 0;
}

uint16 FNetByteReader::ReadUInt16()
{
    const uint8* Bytes = Take(2);
    return Bytes ? static_cast<uint16>(Bytes[0] | (Bytes[1] << 8)) : 0;
}

uint32 FNetByteReader::ReadUInt32()
{
    const uint8* Bytes = Take(4);
    if (!Bytes)
    {
        return 0;
    }
    // Each byte is widened to uint32 before its shift, since a byte promoted to int and shifted by
    // 24 could reach the sign bit.
    return static_cast<uint32>(Bytes[0]) | (static_cast<uint32>(Bytes[1]) << 8) |
           (static_cast<uint32>(Bytes[2]) << 16) | (static_cast<uint32>(Bytes[3]) << 24);
}

uint64 FNetByteReader::ReadUInt64()
{
    const uint8* Bytes = Take(8);
    if (!Bytes)
    {
        return 0;
    }
    uint64 Value = 0;
    // Starts at the most significant byte, so that the shifts leave byte 0 lowest.
    for (int32 Index = 7; Index >= 0; --Index)
    {
        Value = (Value << 8) | Bytes[Index];
    }
    return Value;
}

float FNetByteReader::ReadFloat()
{
    const uint32 Bits = ReadUInt32();
    float Value;
    // memcpy moves the bits without breaking the aliasing rules. The value itself is not checked:
    // a NaN or an infinity reaches the caller.
    std::memcpy(&Value, &Bits, sizeof(Value));
    return bError ? 0.0f : Value;
}

double FNetByteReader::ReadDouble()
{
    const uint64 Bits = ReadUInt64();
    double Value;
    std::memcpy(&Value, &Bits, sizeof(Value));
    return bError ? 0.0 : Value;
}

bool FNetByteReader::ReadBool()
{
    const uint8 Value = ReadUInt8();
    // Only 0 and 1 are accepted; a byte of 2 latches the error.
    if (Value > 1)
    {
        bError = true;
    }
    return !bError && Value == 1;
}

// Collects seven bits a byte, lowest group first, until a byte has its top bit clear: 0xAC 0x02
// gives 44 + (2 << 7) = 300. Each break leads to the error at the end, and so does a tenth byte
// that still asks for more.
uint64 FNetByteReader::ReadVarUInt64()
{
    uint64 Value = 0;
    for (int32 Shift = 0; Shift < 64; Shift += 7)
    {
        const uint8 Byte = ReadUInt8();
        if (bError)
        {
            return 0;
        }
        const uint64 Bits = Byte & 0x7F;
        // The tenth byte may only hold the single top bit; anything more overflows.
        if (Shift == 63 && Bits > 1)
        {
            break;
        }
        Value |= Bits << Shift;
        if ((Byte & 0x80) == 0)
        {
            // A zero final byte after others is an overlong encoding.
            if (Byte == 0 && Shift > 0)
            {
                break;
            }
            return Value;
        }
    }
    bError = true;
    return 0;
}

// Reads the 64-bit form and then narrows it. Five bytes can carry 35 bits, so the value needs a
// check of its own.
uint32 FNetByteReader::ReadVarUInt32()
{
    const int32 Start = Position;
    const uint64 Value = ReadVarUInt64();
    if (bError || Value > 0xFFFFFFFFull || Position - Start > 5)
    {
        bError = true;
        return 0;
    }
    return static_cast<uint32>(Value);
}

// The low bit is the sign, and ~bit + 1 turns it into a mask of all ones or zero. Encoded 3 gives
// 1 ^ 0xFFFFFFFF = -2, and 4 gives 2. A failed read yields zero.
int32 FNetByteReader::ReadVarInt32()
{
    const uint32 Encoded = ReadVarUInt32();
    return static_cast<int32>((Encoded >> 1) ^ (~(Encoded & 1) + 1));
}

bool FNetByteReader::ReadBytes(uint8* Out, int32 Count)
{
    const uint8* Bytes = Take(Count);
    if (!Bytes)
    {
        return false;
    }
    if (Count > 0)
    {
        std::memcpy(Out, Bytes, static_cast<size_t>(Count));
    }
    return true;
}

const uint8* FNetByteReader::ReadView(int32 Count)
{
    return Take(Count);
}

bool FNetByteReader::Skip(int32 Count)
{
    return Take(Count) != nullptr;
}

bool FNetByteReader::ReadByteArray(TArray<uint8>& Out, int32 MaxBytes)
{
    Out.Reset();
    const uint32 Length = ReadVarUInt32();
    // A negative cap is raised to zero first, because the cast would turn it into a huge limit.
    // The test against the bytes left stops a short packet from claiming a large allocation.
    if (bError || Length > static_cast<uint32>(std::max(MaxBytes, 0)) || Length > static_cast<uint32>(Size - Position))
    {
        bError = true;
        return false;
    }
    const uint8* Bytes = Take(static_cast<int32>(Length));
    Out.Append(Bytes, static_cast<int32>(Length));
    return true;
}

bool FNetByteReader::ReadStringUtf8(FString& Out, int32 MaxBytes)
{
    Out.Empty();
    const uint32 Length = ReadVarUInt32();
    // The cap counts encoded bytes, not characters.
    if (bError || Length > static_cast<uint32>(std::max(MaxBytes, 0)) || Length > static_cast<uint32>(Size - Position))
    {
        bError = true;
        return false;
    }
    const uint8* Bytes = Take(static_cast<int32>(Length));
    std::u16string Decoded;
    // The network never gets the benefit of the doubt: malformed UTF-8 is refused rather than repaired.
    if (!FUtf8Conv::DecodeStrict(std::string_view(reinterpret_cast<const char*>(Bytes), Length), Decoded))
    {
        bError = true;
        return false;
    }
    Out = FString(std::move(Decoded));
    return true;
}

bool FNetByteReader::ReadStringUtf16(FString& Out, int32 MaxChars)
{
    Out.Empty();
    const uint32 Count = ReadVarUInt32();
    // Halving the bytes left avoids doubling a Count that is not yet known to be small: with 7
    // bytes left, 3 units pass and 4 fail.
    if (bError || Count > static_cast<uint32>(std::max(MaxChars, 0)) ||
        Count > static_cast<uint32>(Size - Position) / 2)
    {
        bError = true;
        return false;
    }
    const uint8* Bytes = Take(static_cast<int32>(Count * 2));
    std::u16string Text(Count, u'\0');
    for (uint32 Index = 0; Index < Count; ++Index)
    {
        // Code units are taken as they come; unlike the UTF-8 form, unpaired surrogates are not
        // refused here.
        Text[Index] = static_cast<char16_t>(Bytes[Index * 2] | (Bytes[Index * 2 + 1] << 8));
    }
    Out = FString(std::move(Text));
    return true;
}

FNetByteWriter::FNetByteWriter(int32 InCapacity) : Capacity(std::max(InCapacity, 0))
{
    Bytes.Reserve(std::min(Capacity, NetReserveBytes));
}

void FNetByteWriter::Reset()
{
    Bytes.Reset();
    bError = false;
}

// Only checks for room; the callers append. Once the error is latched it refuses even writes that
// would fit, so nothing is appended after a gap.
bool FNetByteWriter::Reserve(int32 Count)
{
    if (bError || Count < 0 || Count > Capacity - Bytes.Num())
    {
        bError = true;
        return false;
    }
    return true;
}

void FNetByteWriter::WriteUInt8(uint8 Value)
{
    if (Reserve(1))
    {
        Bytes.Add(Value);
    }
}

void FNetByteWriter::WriteUInt16(uint16 Value)
{
    // Encoded locally first, so that the value goes in whole or not at all.
    const uint8 Encoded[2] = {static_cast<uint8>(Value), static_cast<uint8>(Value >> 8)};
    WriteBytes(Encoded, 2);
}

void FNetByteWriter::WriteUInt32(uint32 Value)
{
    uint8 Encoded[4];
    for (int32 Index = 0; Index < 4; ++Index)
    {
        Encoded[Index] = static_cast<uint8>(Value >> (8 * Index));
    }
    WriteBytes(Encoded, 4);
}

void FNetByteWriter::WriteUInt64(uint64 Value)
{
    uint8 Encoded[8];
    for (int32 Index = 0; Index < 8; ++Index)
    {
        Encoded[Index] = static_cast<uint8>(Value >> (8 * Index));
    }
    WriteBytes(Encoded, 8);
}

void FNetByteWriter::WriteFloat(float Value)
{
    uint32 Bits;
    std::memcpy(&Bits, &Value, sizeof(Bits));
    WriteUInt32(Bits);
}

void FNetByteWriter::WriteDouble(double Value)
{
    uint64 Bits;
    std::memcpy(&Bits, &Value, sizeof(Bits));
    WriteUInt64(Bits);
}

// Emits the low seven bits first and sets the top bit on all bytes but the last, so 300 becomes
// 0xAC 0x02. The loop runs at least once, which gives zero its one byte, and 64 bits need at most
// the ten bytes of Encoded.
void FNetByteWriter::WriteVarUInt64(uint64 Value)
{
    uint8 Encoded[10];
    int32 Count = 0;
    do
    {
        uint8 Byte = static_cast<uint8>(Value & 0x7F);
        Value >>= 7;
        if (Value != 0)
        {
            Byte |= 0x80;
        }
        Encoded[Count++] = Byte;
    } while (Value != 0);
    WriteBytes(Encoded, Count);
}

void FNetByteWriter::WriteVarInt32(int32 Value)
{
    const uint32 Bits = static_cast<uint32>(Value);
    // Zig-zag keeps small values of either sign short: -2 is 0xFFFFFFFE, shifted 0xFFFFFFFC,
    // inverted 3; +2 becomes 4.
    WriteVarUInt32((Bits << 1) ^ (Value < 0 ? 0xFFFFFFFFu : 0u));
}

void FNetByteWriter::WriteBytes(const uint8* Source, int32 Count)
{
    if (Reserve(Count) && Count > 0)
    {
        Bytes.Append(Source, Count);
    }
}

void FNetByteWriter::WriteZeros(int32 Count)
{
    if (Reserve(Count) && Count > 0)
    {
        Bytes.AddZeroed(Count);
    }
}

void FNetByteWriter::WriteByteArray(const uint8* Source, int32 Count)
{
    // With 100 bytes left, 99 fit beside their one-byte length and 100 do not. The sum is 64-bit
    // so that a Count near the int32 maximum cannot wrap.
    if (Count < 0 || VarUIntSize(static_cast<uint64>(Count)) + static_cast<int64>(Count) > GetRemaining())
    {
        bError = true;
        return;
    }
    WriteVarUInt32(static_cast<uint32>(Count));
    WriteBytes(Source, Count);
}

void FNetByteWriter::WriteStringUtf8(const FString& Value)
{
    const std::string Encoded = FUtf8Conv::Encode(Value.View());
    WriteByteArray(reinterpret_cast<const uint8*>(Encoded.data()), static_cast<int32>(Encoded.size()));
}

void FNetByteWriter::WriteStringUtf16(const FString& Value)
{
    const int32 Count = Value.Len();
    // Two bytes a unit, so 60 units need 1 + 120 bytes. Once this passes, the loop below cannot
    // run out of room halfway.
    if (VarUIntSize(static_cast<uint64>(Count)) + static_cast<int64>(Count) * 2 > GetRemaining())
    {
        bError = true;
        return;
    }
    WriteVarUInt32(static_cast<uint32>(Count));
    for (TCHAR Char : Value.View())
    {
        WriteUInt16(static_cast<uint16>(Char));
    }
}

// Changes a byte in place and so needs no Reserve; an offset at or past the end latches the error
// instead of growing the buffer.
void FNetByteWriter::PatchUInt8(int32 Offset, uint8 Value)
{
    if (Offset < 0 || Offset >= Bytes.Num())
    {
        bError = true;
        return;
    }
    Bytes[Offset] = Value;
}

// One byte below 0x80 and one more for each further seven bits: 127 gives 1, 128 gives 2, 16384
// gives 3. It must agree with WriteVarUInt64, because size checks made before a write rely on it.
int32 FNetByteWriter::VarUIntSize(uint64 Value)
{
    int32 Count = 1;
    while (Value >= 0x80)
    {
        Value >>= 7;
        ++Count;
    }
    return Count;
}

// Runs the real encoder, so the count matches the write even where characters are replaced, at the
// cost of a full encoding per call.
int32 FNetByteWriter::Utf8Size(const FString& Value)
{
    return static_cast<int32>(FUtf8Conv::Encode(Value.View()).size());
}

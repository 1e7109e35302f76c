// Bounds-checked little-endian reading and writing of the network's byte formats. Every byte that arrives
// from a peer or a replay file is read through FNetByteReader.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

// Reads from a borrowed buffer. A read that would pass the end, or that meets malformed data, fails,
// returns zero (or false, or an empty result) and latches the error flag: every later read fails too, so
// a parser may check IsError() once at the end. Variable-length reads take a cap from the caller and never
// allocate beyond it.
class FNetByteReader
{
public:
    FNetByteReader(const uint8* InData, int32 InSize);
    explicit FNetByteReader(const TArray<uint8>& Bytes) : FNetByteReader(Bytes.GetData(), Bytes.Num()) {}

    bool IsError() const { return bError; }
    // Lets a parser reject values that are well formed but out of range, with the same latching.
    void SetError() { bError = true; }

    int32 GetPosition() const { return Position; }
    int32 GetSize() const { return Size; }
    int32 GetRemaining() const { return bError ? 0 : Size - Position; }
    bool AtEnd() const { return GetRemaining() == 0; }

    uint8 ReadUInt8();
    uint16 ReadUInt16();
    uint32 ReadUInt32();
    uint64 ReadUInt64();
    int8 ReadInt8() { return static_cast<int8>(ReadUInt8()); }
    int16 ReadInt16() { return static_cast<int16>(ReadUInt16()); }
    int32 ReadInt32() { return static_cast<int32>(ReadUInt32()); }
    int64 ReadInt64() { return static_cast<int64>(ReadUInt64()); }
    float ReadFloat();
    double ReadDouble();
    bool ReadBool();

    // LEB128, seven bits a byte. Encodings longer than needed for 32/64 bits, or whose value overflows, fail.
    uint32 ReadVarUInt32();
    uint64 ReadVarUInt64();
    // Zig-zag signed form.
    int32 ReadVarInt32();

    // Copies exactly Count bytes.
    bool ReadBytes(uint8* Out, int32 Count);
    // Hands out a view of the next Count bytes without copying; null on failure. Valid while the buffer is.
    const uint8* ReadView(int32 Count);
    bool Skip(int32 Count);

    // A varint length followed by that many bytes; a length above MaxBytes fails before allocating.
    bool ReadByteArray(TArray<uint8>& Out, int32 MaxBytes);
    // A varint byte length then UTF-8; malformed UTF-8 (overlong forms, surrogates, beyond U+10FFFF,
    // truncated sequences) fails.
    bool ReadStringUtf8(FString& Out, int32 MaxBytes);
    // A varint count of UTF-16 code units then two bytes each.
    bool ReadStringUtf16(FString& Out, int32 MaxChars);

private:
    const uint8* Take(int32 Count);

    const uint8* Data = nullptr;
    int32 Size = 0;
    int32 Position = 0;
    bool bError = false;
};

// Appends to its own buffer up to a fixed capacity. A write that does not fit writes nothing and latches
// the error flag, so a packet builder can never produce a datagram above its limit.
class FNetByteWriter
{
public:
    explicit FNetByteWriter(int32 InCapacity);

    bool IsError() const { return bError; }
    int32 Num() const { return Bytes.Num(); }
    int32 GetCapacity() const { return Capacity; }
    int32 GetRemaining() const { return Capacity - Bytes.Num(); }
    const uint8* GetData() const { return Bytes.GetData(); }
    const TArray<uint8>& GetBytes() const { return Bytes; }
    TArray<uint8> TakeBytes() { return std::move(Bytes); }
    void Reset();

    void WriteUInt8(uint8 Value);
    void WriteUInt16(uint16 Value);
    void WriteUInt32(uint32 Value);
    void WriteUInt64(uint64 Value);
    void WriteInt32(int32 Value) { WriteUInt32(static_cast<uint32>(Value)); }
    void WriteInt64(int64 Value) { WriteUInt64(static_cast<uint64>(Value)); }
    void WriteFloat(float Value);
    void WriteDouble(double Value);
    void WriteBool(bool bValue) { WriteUInt8(bValue ? 1 : 0); }
    void WriteVarUInt32(uint32 Value) { WriteVarUInt64(Value); }
    void WriteVarUInt64(uint64 Value);
    void WriteVarInt32(int32 Value);
    void WriteBytes(const uint8* Source, int32 Count);
    void WriteZeros(int32 Count);
    void WriteByteArray(const uint8* Source, int32 Count);
    // Unpaired surrogates are written as '?', so the result always reads back as valid UTF-8.
    void WriteStringUtf8(const FString& Value);
    void WriteStringUtf16(const FString& Value);

    // Overwrites bytes already written, for fields known only after the body (a count, a length).
    void PatchUInt8(int32 Offset, uint8 Value);

    static int32 VarUIntSize(uint64 Value);
    // The bytes WriteStringUtf8 would write for the text itself, without the length.
    static int32 Utf8Size(const FString& Value);

private:
    bool Reserve(int32 Count);

    TArray<uint8> Bytes;
    int32 Capacity = 0;
    bool bError = false;
};

/*
 * Holds the shared rules of the replay file's chunks: which kinds exist, which times are valid,
 * how the header is laid out and how a checksum is made. The header is four length-prefixed UTF-16
 * strings followed by two 8-byte times, and the size, write and read functions must agree on that
 * order. Reading applies the same limits as ValidateReplayHeader, and calls it for the values that
 * decoding alone cannot judge.
 */
#include "Demo/ReplayFormat.h"

#include "Net/NetByteStream.h"

#include <array>
#include <cmath>

namespace
{
// Each entry is the CRC-32 of one byte value after eight shifts, lowest bit first. For 128, seven
// shifts leave 1, and the eighth drops that bit and yields 0xEDB88320.
constexpr std::array<uint32, 256> MakeCrcTable()
{
    std::array<uint32, 256> Table{};
    for (uint32 Index = 0; Index < 256; ++Index)
    {
        uint32 Value = Index;
        for (int32 Bit = 0; Bit < 8; ++Bit)
        {
            Value = (Value & 1u) ? (Value >> 1) ^ 0xEDB88320u : Value >> 1;
        }
        Table[Index] = Value;
    }
    return Table;
}

constexpr std::array<uint32, 256> CrcTable = MakeCrcTable();

// The prefix counts UTF-16 units rather than bytes, so three characters take the prefix for 3 plus
// 6 bytes.
int32 Utf16FieldBytes(const FString& Text)
{
    return FNetByteWriter::VarUIntSize(static_cast<uint64>(Text.Len())) + Text.Len() * 2;
}
} // namespace

// Takes a raw number so it can be tested before it is cast to the enum. The range test relies on
// Header being the lowest kind and Trailer the highest, with no gaps between.
bool IsKnownReplayChunkKind(uint32 Kind)
{
    return Kind >= static_cast<uint32>(EReplayChunkKind::Header) &&
           Kind <= static_cast<uint32>(EReplayChunkKind::Trailer);
}

const TCHAR* LexToString(EReplayChunkKind Kind)
{
    switch (Kind)
    {
    case EReplayChunkKind::Header:
        return TEXT("header");
    case EReplayChunkKind::Frame:
        return TEXT("frame");
    case EReplayChunkKind::Checkpoint:
        return TEXT("checkpoint");
    case EReplayChunkKind::CheckpointIndex:
        return TEXT("checkpoint index");
    case EReplayChunkKind::Trailer:
        return TEXT("trailer");
    }
    // Reached only by a value outside the named kinds, such as one cast from a number.
    return TEXT("unknown");
}

bool IsValidReplayTime(double TimeSeconds)
{
    // Infinity would pass the comparison alone, so finiteness is tested too.
    return std::isfinite(TimeSeconds) && TimeSeconds >= 0.0;
}

// Stops at the first broken rule and leaves OutReason untouched when all hold. An interval of 0
// passes here.
bool ValidateReplayHeader(const FReplayHeader& Header, FString& OutReason)
{
    struct FTextField
    {
        const FString& Text;
        int32 MaxChars;
        const TCHAR* Name;
    };
    const FTextField Fields[] = {
        {Header.ReplayName, ReplayMaxNameChars, TEXT("replay name")},
        {Header.FriendlyName, ReplayMaxNameChars, TEXT("friendly name")},
        {Header.MapName, ReplayMaxNameChars, TEXT("map name")},
        {Header.Url, ReplayMaxUrlChars, TEXT("URL")},
    };
    for (const FTextField& Field : Fields)
    {
        if (Field.Text.Len() > Field.MaxChars)
        {
            OutReason = FString::Printf(TEXT("the %s is longer than %d characters"), Field.Name, Field.MaxChars);
            return false;
        }
    }
    if (Header.CreationTime.GetTicks() < 0)
    {
        OutReason = TEXT("the creation time is before the year 1");
        return false;
    }
    if (!IsValidReplayTime(Header.CheckpointIntervalSeconds))
    {
        OutReason = TEXT("the checkpoint interval is not a finite, non-negative number of seconds");
        return false;
    }
    return true;
}

// The two eights are the creation ticks and the checkpoint interval. A field added to
// WriteReplayHeaderPayload has to be counted here as well.
int32 ReplayHeaderPayloadBytes(const FReplayHeader& Header)
{
    return Utf16FieldBytes(Header.ReplayName) + Utf16FieldBytes(Header.FriendlyName) + Utf16FieldBytes(Header.MapName) +
           Utf16FieldBytes(Header.Url) + 8 + 8;
}

void WriteReplayHeaderPayload(FNetByteWriter& Writer, const FReplayHeader& Header)
{
    Writer.WriteStringUtf16(Header.ReplayName);
    Writer.WriteStringUtf16(Header.FriendlyName);
    Writer.WriteStringUtf16(Header.MapName);
    Writer.WriteStringUtf16(Header.Url);
    Writer.WriteInt64(Header.CreationTime.GetTicks());
    Writer.WriteDouble(Header.CheckpointIntervalSeconds);
}

// Decodes straight into OutHeader, so after a failure it may be partly filled and must not be
// used.
bool ReadReplayHeaderPayload(FNetByteReader& Reader, FReplayHeader& OutHeader, FString& OutReason)
{
    struct FTextField
    {
        FString* Target;
        int32 MaxChars;
        const TCHAR* Name;
    };
    const FTextField Fields[] = {
        {&OutHeader.ReplayName, ReplayMaxNameChars, TEXT("replay name")},
        {&OutHeader.FriendlyName, ReplayMaxNameChars, TEXT("friendly name")},
        {&OutHeader.MapName, ReplayMaxNameChars, TEXT("map name")},
        {&OutHeader.Url, ReplayMaxUrlChars, TEXT("URL")},
    };
    for (const FTextField& Field : Fields)
    {
        if (!Reader.ReadStringUtf16(*Field.Target, Field.MaxChars))
        {
            OutReason = FString::Printf(TEXT("the header's %s is cut short or longer than %d characters"), Field.Name,
                                        Field.MaxChars);
            return false;
        }
    }
    const int64 Ticks = Reader.ReadInt64();
    const double Interval = Reader.ReadDouble();
    if (Reader.IsError())
    {
        OutReason = TEXT("the header ends before its times");
        return false;
    }
    // Leftover bytes mean the payload does not have this layout, even though every field could be
    // read.
    if (!Reader.AtEnd())
    {
        OutReason = TEXT("the header has bytes after its last field");
        return false;
    }
    OutHeader.CreationTime = FDateTime(Ticks);
    OutHeader.CheckpointIntervalSeconds = Interval;
    // The string lengths were already bounded above; this catches negative ticks and an interval
    // that is negative, infinite or not a number.
    FString Problem;
    if (!ValidateReplayHeader(OutHeader, Problem))
    {
        OutReason = TEXT("in the header, ") + Problem;
        return false;
    }
    return true;
}

// Data may be fed in pieces: pass 0 as Previous for the first and each result on to the next,
// which gives the same value as one call over the whole. The opening inversion undoes the closing
// one of the call before, so an empty piece returns Previous unchanged.
uint32 ReplayCrc32(const uint8* Data, int64 Num, uint32 Previous)
{
    uint32 Crc = ~Previous;
    for (int64 Index = 0; Index < Num; ++Index)
    {
        Crc = CrcTable[(Crc ^ Data[Index]) & 0xFFu] ^ (Crc >> 8);
    }
    return ~Crc;
}

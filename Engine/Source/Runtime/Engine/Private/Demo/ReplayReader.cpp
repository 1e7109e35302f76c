/*
 * Loads a whole replay into memory, checks it in one pass and then serves playback straight from
 * those bytes. Open reads the file and passes it to FromBytes, which runs Validate before a caller
 * gets a reader. That pass collects the checkpoint times and offsets, the counts and the byte
 * range holding the frames and checkpoints. Later reads walk the chunk headers in that range again
 * without repeating the checksums. Playback position is a single byte offset, Cursor, moved by
 * ReadNextFrame and the two seek methods and left alone by the const lookups.
 */
#include "Demo/ReplayReader.h"

#include "Demo/DemoLog.h"
#include "HAL/PlatformFileManager.h"
#include "Net/NetByteStream.h"

#include <algorithm>
#include <cstring>

namespace
{
// The twelve bytes in front of a payload, in file order.
struct FChunkHeader
{
    uint32 Kind = 0;
    uint32 PayloadBytes = 0;
    uint32 Crc = 0;
};

// Does not report a short read itself. Callers either make sure twelve bytes are there first or
// test the reader's error state afterwards.
FChunkHeader ReadChunkHeader(FNetByteReader& Reader)
{
    FChunkHeader Result;
    Result.Kind = Reader.ReadUInt32();
    Result.PayloadBytes = Reader.ReadUInt32();
    Result.Crc = Reader.ReadUInt32();
    return Result;
}

// The checksum covers the kind and length as well as the payload, so a damaged length is caught too.
bool ChecksumMatches(const uint8* ChunkStart, const FChunkHeader& Chunk)
{
    // These eight bytes are the kind and length. The stored checksum in the next four is skipped,
    // since it cannot cover itself.
    const uint32 Crc = ReplayCrc32(ChunkStart, 8);
    // Reads as many bytes as the header claims, so the caller must already have checked
    // PayloadBytes against the bytes available.
    return ReplayCrc32(ChunkStart + ReplayChunkHeaderBytes, Chunk.PayloadBytes, Crc) == Chunk.Crc;
}

const TCHAR* KindName(uint32 Kind)
{
    return LexToString(static_cast<EReplayChunkKind>(Kind));
}
} // namespace

TUniquePtr<FReplayReader> FReplayReader::Open(const FString& FilePath, FString& OutError)
{
    TUniquePtr<IFileHandle> Handle(FPlatformFileManager::Get().GetPlatformFile().OpenRead(*FilePath));
    if (!Handle)
    {
        OutError = FString::Printf(TEXT("Cannot open the replay file '%s'"), *FilePath);
        return nullptr;
    }
    const int64 Size = Handle->Size();
    if (Size < 0)
    {
        OutError = FString::Printf(TEXT("Cannot read the replay file '%s'"), *FilePath);
        return nullptr;
    }
    // Tested before the allocation. The limit also keeps the size within int32, which the cast
    // below and all later offsets depend on.
    if (Size > ReplayMaxFileBytes)
    {
        OutError = FString::Printf(TEXT("'%s' is %lld bytes, larger than the replay size limit of %lld bytes"),
                                   *FilePath, Size, ReplayMaxFileBytes);
        return nullptr;
    }
    TArray<uint8> Bytes;
    Bytes.AddUninitialized(static_cast<int32>(Size));
    // An empty file skips the read and is then refused by Validate, because it has no magic bytes.
    if (Size > 0 && !Handle->Read(Bytes.GetData(), Size))
    {
        OutError = FString::Printf(TEXT("Cannot read the replay file '%s'"), *FilePath);
        return nullptr;
    }
    Handle.Reset();
    return FromBytes(std::move(Bytes), FilePath, OutError);
}

// Takes the array by value so that Open can move its buffer in without a copy. The size limit is
// tested again because callers can also come here directly.
TUniquePtr<FReplayReader> FReplayReader::FromBytes(TArray<uint8> Bytes, const FString& SourceName, FString& OutError)
{
    if (Bytes.Num() > ReplayMaxFileBytes)
    {
        OutError = FString::Printf(TEXT("'%s' is %d bytes, larger than the replay size limit of %lld bytes"),
                                   *SourceName, Bytes.Num(), ReplayMaxFileBytes);
        return nullptr;
    }
    // The constructor is private, so MakeUnique could not call it. If validation fails, the partly
    // filled reader is destroyed here and no caller sees it.
    TUniquePtr<FReplayReader> Reader(new FReplayReader());
    Reader->FilePath = SourceName;
    Reader->Bytes = std::move(Bytes);
    if (!Reader->Validate(OutError))
    {
        return nullptr;
    }
    return Reader;
}

FString FReplayReader::Damaged(int64 Offset, const FString& Reason) const
{
    return FString::Printf(TEXT("'%s' is damaged at byte %lld: %s"), *FilePath, Offset, *Reason);
}

// Walks the chunks once from front to back. The accepted order is one header, then frames and
// checkpoints with times that never go down, then at most one index, then the trailer. An
// unfinished file may stop anywhere after its header. The members filled in on the way are
// meaningful only when this returns true.
bool FReplayReader::Validate(FString& OutError)
{
    const int32 Size = Bytes.Num();
    FNetByteReader Preamble(Bytes);
    uint8 Magic[sizeof(ReplayFileMagic)] = {};
    if (!Preamble.ReadBytes(Magic, static_cast<int32>(sizeof(Magic))) ||
        std::memcmp(Magic, ReplayFileMagic, sizeof(Magic)) != 0)
    {
        OutError = FString::Printf(TEXT("'%s' is not a replay file"), *FilePath);
        return false;
    }
    const uint32 Version = Preamble.ReadUInt32();
    // A file of 8 to 11 bytes can pass the magic test and still end here, so the version is not
    // compared until the read is known to have succeeded.
    if (Preamble.IsError())
    {
        OutError = Damaged(Preamble.GetPosition(), TEXT("the file ends inside its format version"));
        return false;
    }
    if (Version != ReplayFormatVersion)
    {
        OutError = FString::Printf(TEXT("'%s': replay format version %u is not supported (expected %u)"), *FilePath,
                                   Version, ReplayFormatVersion);
        return false;
    }

    // A finished file ends in a trailer of fixed size, so it is recognised from the end, and then every chunk
    // must be whole. Without one the recording was interrupted, and a last chunk cut short is forgiven.
    bFinished = false;
    // The smallest size tested is 48 bytes: 12 of preamble and 36 of trailer chunk. Anything
    // shorter counts as unfinished.
    if (Size >= ReplayPreambleBytes + ReplayTrailerChunkBytes)
    {
        const uint8* TailStart = Bytes.GetData() + Size - ReplayTrailerChunkBytes;
        FNetByteReader Tail(TailStart, ReplayTrailerChunkBytes);
        const FChunkHeader Last = ReadChunkHeader(Tail);
        // The order of these tests matters: the length must be known to be 24 before the checksum
        // is computed, or a wrong length could carry the read past the end of the buffer.
        bFinished = Last.Kind == static_cast<uint32>(EReplayChunkKind::Trailer) &&
                    Last.PayloadBytes == static_cast<uint32>(ReplayTrailerPayloadBytes) &&
                    ChecksumMatches(TailStart, Last);
    }

    int32 Position = ReplayPreambleBytes;
    bool bHaveHeader = false;
    bool bHaveIndex = false;
    bool bHaveTrailer = false;
    bool bHaveTimed = false;
    // For both offsets, -1 means that no such place has been found.
    int32 IndexOffset = -1;
    int32 CutOffset = -1;
    // Shared by frames and checkpoints, so their times are ordered against each other too. It ends
    // up as the total time of an unfinished recording.
    double LastTime = 0.0;
    auto Fail = [&](int64 Offset, const FString& Reason)
    {
        OutError = Damaged(Offset, Reason);
        return false;
    };

    while (Position < Size)
    {
        const int32 Remaining = Size - Position;
        if (Remaining < ReplayChunkHeaderBytes)
        {
            // A cut is tolerated only in an unfinished file whose header has been read. Without
            // the header there is nothing to describe the recording.
            if (bFinished || !bHaveHeader)
            {
                return Fail(Position, TEXT("the file ends inside a chunk header"));
            }
            CutOffset = Position;
            break;
        }
        const uint8* ChunkStart = Bytes.GetData() + Position;
        FNetByteReader ChunkReader(ChunkStart, Remaining);
        const FChunkHeader Chunk = ReadChunkHeader(ChunkReader);
        // Comes before the messages that use KindName, so those are given a known kind.
        if (!IsKnownReplayChunkKind(Chunk.Kind))
        {
            return Fail(Position, FString::Printf(TEXT("unknown chunk kind %u"), Chunk.Kind));
        }
        if (Chunk.PayloadBytes > static_cast<uint32>(ReplayMaxChunkBytes))
        {
            return Fail(Position, FString::Printf(TEXT("a %s chunk of %u bytes exceeds the limit of %d bytes"),
                                                  KindName(Chunk.Kind), Chunk.PayloadBytes, ReplayMaxChunkBytes));
        }
        // Checked before the end of the file is, so that damage to a trailer's length cannot pass for a recording
        // cut short.
        if (Chunk.Kind == static_cast<uint32>(EReplayChunkKind::Trailer) &&
            Chunk.PayloadBytes != static_cast<uint32>(ReplayTrailerPayloadBytes))
        {
            return Fail(Position, FString::Printf(TEXT("a trailer chunk of %u bytes (a trailer has %d)"),
                                                  Chunk.PayloadBytes, ReplayTrailerPayloadBytes));
        }
        // Compares against the space left instead of adding the length to Position, so a huge
        // length cannot overflow. The subtraction cannot go negative, because at least twelve
        // bytes remain. For example, with 30 bytes left, a payload of 18 fits and one of 19 is a
        // cut.
        if (Chunk.PayloadBytes > static_cast<uint32>(Remaining - ReplayChunkHeaderBytes))
        {
            if (bFinished || !bHaveHeader)
            {
                return Fail(Position, FString::Printf(TEXT("a %s chunk of %u bytes runs past the end of the file"),
                                                      KindName(Chunk.Kind), Chunk.PayloadBytes));
            }
            CutOffset = Position;
            break;
        }
        const int32 PayloadBytes = static_cast<int32>(Chunk.PayloadBytes);
        const uint8* Payload = ChunkReader.ReadView(PayloadBytes);
        // Must follow the length tests above, because the checksum reads the full claimed payload.
        // A complete chunk with a bad checksum is refused even in an unfinished file; only a chunk
        // that is cut short is forgiven.
        if (ChunkReader.IsError() || !ChecksumMatches(ChunkStart, Chunk))
        {
            return Fail(Position, FString::Printf(TEXT("the %s chunk's checksum does not match its contents"),
                                                  KindName(Chunk.Kind)));
        }
        FNetByteReader PayloadReader(Payload, PayloadBytes);
        const EReplayChunkKind Kind = static_cast<EReplayChunkKind>(Chunk.Kind);
        if (Kind != EReplayChunkKind::Header && !bHaveHeader)
        {
            return Fail(Position, TEXT("the file does not begin with a header chunk"));
        }
        switch (Kind)
        {
        case EReplayChunkKind::Header:
        {
            if (bHaveHeader)
            {
                return Fail(Position, TEXT("a second header chunk"));
            }
            FString Reason;
            if (!ReadReplayHeaderPayload(PayloadReader, Header, Reason))
            {
                return Fail(Position, Reason);
            }
            bHaveHeader = true;
            break;
        }
        case EReplayChunkKind::Frame:
        case EReplayChunkKind::Checkpoint:
        {
            // The index is compared with the checkpoints found so far, so one arriving later would
            // be missing from it. The rule also keeps the index outside the range from TimedStart
            // to TimedEnd.
            if (bHaveIndex)
            {
                return Fail(Position,
                            FString::Printf(TEXT("a %s chunk after the checkpoint index"), KindName(Chunk.Kind)));
            }
            const double Time = PayloadReader.ReadDouble();
            if (PayloadReader.IsError())
            {
                return Fail(Position,
                            FString::Printf(TEXT("a %s chunk too short to hold its time"), KindName(Chunk.Kind)));
            }
            if (!IsValidReplayTime(Time))
            {
                return Fail(Position, FString::Printf(TEXT("a %s time that is not a finite, non-negative number"),
                                                      KindName(Chunk.Kind)));
            }
            // Equal times are accepted, so a frame at 10 seconds may follow a checkpoint at 10
            // seconds. FindCheckpointAtOrBefore needs this order for its binary search.
            if (Time < LastTime)
            {
                return Fail(Position, FString::Printf(TEXT("a %s at %f seconds follows one at %f seconds"),
                                                      KindName(Chunk.Kind), Time, LastTime));
            }
            if (Kind == EReplayChunkKind::Checkpoint)
            {
                if (CheckpointTimes.Num() >= ReplayMaxCheckpoints)
                {
                    return Fail(Position, FString::Printf(TEXT("more than %d checkpoints"), ReplayMaxCheckpoints));
                }
                // The two arrays run in parallel: one index gives a checkpoint's time and the
                // offset of its chunk.
                CheckpointTimes.Add(Time);
                CheckpointOffsets.Add(Position);
            }
            else
            {
                ++FrameCount;
            }
            // The first frame or checkpoint fixes the start of the range, and each later one moves
            // its end. Since a second header is refused and the index and trailer come afterwards,
            // the range holds nothing but frames and checkpoints, back to back.
            if (!bHaveTimed)
            {
                TimedStart = Position;
                bHaveTimed = true;
            }
            TimedEnd = Position + ReplayChunkHeaderBytes + PayloadBytes;
            LastTime = Time;
            break;
        }
        case EReplayChunkKind::CheckpointIndex:
        {
            if (bHaveIndex)
            {
                return Fail(Position, TEXT("a second checkpoint index"));
            }
            const uint32 Count = PayloadReader.ReadUInt32();
            // Computed in 64 bits so that a large count cannot wrap around to a plausible length.
            // Three entries need 4 + 3 * 16 = 52 bytes, and anything longer or shorter is refused.
            if (PayloadReader.IsError() ||
                static_cast<int64>(PayloadBytes) != 4 + static_cast<int64>(Count) * ReplayIndexEntryBytes)
            {
                return Fail(Position, TEXT("a checkpoint index whose length does not match its entry count"));
            }
            // When the counts differ, the loop does not run at all. Otherwise it stops at the
            // first entry whose time or offset is not exactly what the scan found.
            bool bMatches = Count == static_cast<uint32>(CheckpointTimes.Num());
            for (int32 Entry = 0; bMatches && Entry < CheckpointTimes.Num(); ++Entry)
            {
                const double Time = PayloadReader.ReadDouble();
                const uint64 Offset = PayloadReader.ReadUInt64();
                bMatches = Time == CheckpointTimes[Entry] && Offset == static_cast<uint64>(CheckpointOffsets[Entry]);
            }
            if (!bMatches || PayloadReader.IsError())
            {
                return Fail(Position, TEXT("the checkpoint index does not match the checkpoints in the file"));
            }
            bHaveIndex = true;
            IndexOffset = Position;
            break;
        }
        case EReplayChunkKind::Trailer:
        {
            // The one place a trailer may stand is the last 36 bytes, which the test at the top
            // has already recognised. Anywhere else it would mean that chunks follow the end of
            // the recording.
            if (!bFinished || Position != Size - ReplayTrailerChunkBytes)
            {
                return Fail(Position, TEXT("a trailer chunk before the end of the file"));
            }
            if (!bHaveIndex)
            {
                return Fail(Position, TEXT("a trailer without a checkpoint index before it"));
            }
            const double Total = PayloadReader.ReadDouble();
            const uint32 Frames = PayloadReader.ReadUInt32();
            const uint32 Checkpoints = PayloadReader.ReadUInt32();
            const uint64 IndexAt = PayloadReader.ReadUInt64();
            if (PayloadReader.IsError() || !PayloadReader.AtEnd())
            {
                return Fail(Position, TEXT("a trailer of the wrong size"));
            }
            // The total may be later than the last frame or checkpoint, but not earlier.
            if (!IsValidReplayTime(Total) || Total < LastTime)
            {
                return Fail(Position, FString::Printf(TEXT("the trailer's total time %f is below the last frame's "
                                                           "time %f"),
                                                      Total, LastTime));
            }
            if (Frames != static_cast<uint32>(FrameCount) || Checkpoints != static_cast<uint32>(CheckpointTimes.Num()))
            {
                return Fail(Position, FString::Printf(TEXT("the trailer counts %u frames and %u checkpoints, but the "
                                                           "file holds %d and %d"),
                                                      Frames, Checkpoints, FrameCount, CheckpointTimes.Num()));
            }
            // IndexOffset is not negative here, because a trailer without an index was refused
            // above, so the cast keeps its value.
            if (IndexAt != static_cast<uint64>(IndexOffset))
            {
                return Fail(Position, FString::Printf(TEXT("the trailer places the checkpoint index at byte %llu, "
                                                           "but it is at byte %d"),
                                                      IndexAt, IndexOffset));
            }
            TotalTimeSeconds = Total;
            bHaveTrailer = true;
            break;
        }
        }
        // Cannot pass Size, because the payload was found to fit. A chunk at byte 12 with 100
        // bytes of payload puts the next one at 124.
        Position += ReplayChunkHeaderBytes + PayloadBytes;
    }

    if (!bHaveHeader)
    {
        return Fail(Position, TEXT("the file ends before its header chunk"));
    }
    // The test at the top looks at the last 36 bytes without knowing where chunks begin. If those
    // bytes belong to another chunk's payload, the walk reaches the end without meeting a trailer.
    if (bFinished && !bHaveTrailer)
    {
        return Fail(Position, TEXT("the trailer is missing"));
    }
    if (!bHaveTimed)
    {
        // With no frames or checkpoints the range is made empty, so the first ReadNextFrame
        // returns false. It is placed at the index if there is one, else at the cut, else at the
        // end of the file.
        TimedStart = TimedEnd = IndexOffset >= 0 ? IndexOffset : (CutOffset >= 0 ? CutOffset : Position);
    }
    if (!bFinished)
    {
        // Stays 0 when the recording stopped before its first frame or checkpoint.
        TotalTimeSeconds = LastTime;
        if (CutOffset >= 0)
        {
            UE_LOG(LogDemo, Warning,
                   TEXT("'%s' ends inside a chunk at byte %d: the recording did not finish; playing what comes "
                        "before it"),
                   *FilePath, CutOffset);
        }
        else
        {
            UE_LOG(LogDemo, Log,
                   TEXT("'%s' has no trailer: the recording did not finish; its checkpoints were found "
                        "by scanning"),
                   *FilePath);
        }
    }
    Cursor = TimedStart;
    return true;
}

// Checks bounds and kind but not the checksum, which Validate has already compared. On false,
// OutChunk is left as it was.
bool FReplayReader::ViewChunk(int32 Offset, FChunkView& OutChunk) const
{
    if (Offset < ReplayPreambleBytes || Offset >= Bytes.Num())
    {
        return false;
    }
    FNetByteReader Reader(Bytes.GetData() + Offset, Bytes.Num() - Offset);
    const FChunkHeader Chunk = ReadChunkHeader(Reader);
    if (Reader.IsError() || !IsKnownReplayChunkKind(Chunk.Kind) ||
        Chunk.PayloadBytes > static_cast<uint32>(Reader.GetRemaining()))
    {
        return false;
    }
    OutChunk.Kind = static_cast<EReplayChunkKind>(Chunk.Kind);
    OutChunk.Offset = Offset;
    OutChunk.PayloadOffset = Offset + ReplayChunkHeaderBytes;
    OutChunk.PayloadBytes = static_cast<int32>(Chunk.PayloadBytes);
    return true;
}

// Meant for frame and checkpoint chunks, whose payloads Validate found long enough to hold a time.
double FReplayReader::ReadTime(const FChunkView& Chunk) const
{
    FNetByteReader Reader(Bytes.GetData() + Chunk.PayloadOffset, Chunk.PayloadBytes);
    return Reader.ReadDouble();
}

// Steps from chunk to chunk with a local position, so looking ahead does not move the cursor. On
// false, OutChunk may still describe a checkpoint that was passed over.
bool FReplayReader::FindNextFrame(FChunkView& OutChunk) const
{
    for (int32 Position = Cursor; Position < TimedEnd;)
    {
        if (!ViewChunk(Position, OutChunk))
        {
            return false;
        }
        if (OutChunk.Kind == EReplayChunkKind::Frame)
        {
            return true;
        }
        Position = OutChunk.End();
    }
    return false;
}

bool FReplayReader::ReadNextFrame(FReplayFrame& OutFrame)
{
    FChunkView Chunk;
    if (!FindNextFrame(Chunk))
    {
        // Checkpoints after the last frame would otherwise be walked again on every further call.
        Cursor = TimedEnd;
        return false;
    }
    FNetByteReader Reader(Bytes.GetData() + Chunk.PayloadOffset, Chunk.PayloadBytes);
    OutFrame.TimeSeconds = Reader.ReadDouble();
    // Append adds to what is there, so a frame object reused by the caller must be emptied first.
    OutFrame.Data.Reset();
    // What is left after the 8-byte time: a payload of 108 bytes gives 100 bytes of data, and one
    // of 8 gives an empty frame that still counts as read.
    const int32 DataBytes = Reader.GetRemaining();
    OutFrame.Data.Append(Reader.ReadView(DataBytes), DataBytes);
    Cursor = Chunk.End();
    return true;
}

// Leaves the cursor in place, so a caller seeking to a time can stop before consuming the first
// frame beyond it.
bool FReplayReader::PeekNextFrameTime(double& OutTimeSeconds) const
{
    FChunkView Chunk;
    if (!FindNextFrame(Chunk))
    {
        return false;
    }
    OutTimeSeconds = ReadTime(Chunk);
    return true;
}

int32 FReplayReader::FindCheckpointAtOrBefore(double TimeSeconds) const
{
    // Written as a negated comparison so that NaN is refused along with negative times. In the
    // search below, NaN would select the last checkpoint.
    if (!(TimeSeconds >= 0.0))
    {
        return INDEX_NONE;
    }
    const double* Begin = CheckpointTimes.GetData();
    const double* End = Begin + CheckpointTimes.Num();
    // Finds the first checkpoint later than the time; the one before it is the answer. With
    // checkpoints at 5, 10, 10 and 20, a time of 10 gives After at index 3 and a result of 2, the
    // later of the two equal ones. A time of 4 gives After == Begin, as does an empty list, so the
    // result is INDEX_NONE.
    const double* After = std::upper_bound(Begin, End, TimeSeconds);
    return After == Begin ? INDEX_NONE : static_cast<int32>(After - Begin) - 1;
}

// Does not move the cursor; SeekToCheckpoint does that separately. OutData is emptied even when
// the call fails.
bool FReplayReader::ReadCheckpoint(int32 Index, TArray<uint8>& OutData) const
{
    OutData.Reset();
    FChunkView Chunk;
    if (!CheckpointOffsets.IsValidIndex(Index) || !ViewChunk(CheckpointOffsets[Index], Chunk))
    {
        return false;
    }
    FNetByteReader Reader(Bytes.GetData() + Chunk.PayloadOffset, Chunk.PayloadBytes);
    // The payload begins with the checkpoint's time, which is not part of the state handed out.
    if (!Reader.Skip(ReplayTimeBytes))
    {
        return false;
    }
    const int32 DataBytes = Reader.GetRemaining();
    OutData.Append(Reader.ReadView(DataBytes), DataBytes);
    return true;
}

// A bad index leaves the cursor where it was.
bool FReplayReader::SeekToCheckpoint(int32 Index)
{
    FChunkView Chunk;
    if (!CheckpointOffsets.IsValidIndex(Index) || !ViewChunk(CheckpointOffsets[Index], Chunk))
    {
        return false;
    }
    // The position in the file decides, not the time: a frame written before the checkpoint is not
    // replayed even if both have the same time.
    Cursor = Chunk.End();
    return true;
}

void FReplayReader::SeekToStart()
{
    Cursor = TimedStart;
}

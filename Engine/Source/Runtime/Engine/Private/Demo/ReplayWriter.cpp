/*
 * Builds a replay file front to back through one file handle: preamble, header chunk, frame and
 * checkpoint chunks, then the checkpoint index and trailer. Create is the way in. Later frames and
 * checkpoints go through CanWrite, which refuses without touching the file, then WriteChunk, which
 * frames and checksums them, then WriteRaw, which advances Offset. Offset, the checkpoint arrays
 * and LastTimeSeconds are the state that Finish turns into the closing chunks. A failed write ends
 * the recording, while a full one can still be finished.
 */
#include "Demo/ReplayWriter.h"

#include "Demo/DemoLog.h"
#include "HAL/PlatformFileManager.h"
#include "Net/NetByteStream.h"

#include <algorithm>

namespace
{
IPlatformFile& PlatformFile()
{
    return FPlatformFileManager::Get().GetPlatformFile();
}
} // namespace

TUniquePtr<FReplayWriter> FReplayWriter::Create(const FString& FilePath, const FReplayHeader& Header, FString& OutError,
                                                int64 MaxFileBytes)
{
    FString Reason;
    if (!ValidateReplayHeader(Header, Reason))
    {
        OutError = FString::Printf(TEXT("Cannot record '%s': %s"), *FilePath, *Reason);
        return nullptr;
    }
    TUniquePtr<IFileHandle> Handle(PlatformFile().OpenWrite(*FilePath));
    if (!Handle)
    {
        OutError = FString::Printf(TEXT("Cannot open '%s' for writing: its folder is missing, another recording "
                                        "holds it, or access is denied"),
                                   *FilePath);
        return nullptr;
    }
    TUniquePtr<FReplayWriter> Writer(
        new FReplayWriter(FilePath, Header, std::move(Handle), std::min(MaxFileBytes, ReplayMaxFileBytes)));

    FNetByteWriter Preamble(ReplayPreambleBytes);
    Preamble.WriteBytes(ReplayFileMagic, static_cast<int32>(sizeof(ReplayFileMagic)));
    Preamble.WriteUInt32(ReplayFormatVersion);
    FNetByteWriter Payload(ReplayHeaderPayloadBytes(Header));
    WriteReplayHeaderPayload(Payload, Header);
    check(!Preamble.IsError() && !Payload.IsError());

    // These writes go through the writer so that Offset counts the preamble and header too;
    // checkpoint offsets are measured from the start of the file.
    if (!Writer->WriteRaw(Preamble.GetData(), Preamble.Num()) ||
        !Writer->WriteChunk(EReplayChunkKind::Header, nullptr, Payload.GetData(), Payload.Num()) ||
        !Writer->Handle->Flush())
    {
        OutError = FString::Printf(TEXT("Cannot write the header of '%s'"), *FilePath);
        // A file without even its header is no replay; leave nothing behind that a listing would show.
        Writer->Handle.Reset();
        // The handle is closed first because Windows may refuse to delete an open file; without a
        // handle the destructor does not try to finish this recording either.
        PlatformFile().DeleteFile(*FilePath);
        return nullptr;
    }
    return Writer;
}

FReplayWriter::FReplayWriter(const FString& InFilePath, const FReplayHeader& InHeader, TUniquePtr<IFileHandle> InHandle,
                             int64 InMaxFileBytes)
    : FilePath(InFilePath), Header(InHeader), Handle(std::move(InHandle)), MaxFileBytes(InMaxFileBytes)
{
}

FReplayWriter::~FReplayWriter()
{
    // bFull is not tested here, so a recording that only ran out of room still gets its index and
    // trailer.
    if (!bFinished && !bWriteFailed && Handle)
    {
        if (!Finish(LastTimeSeconds))
        {
            UE_LOG(LogDemo, Error, TEXT("%s"), *Error);
        }
    }
}

bool FReplayWriter::WriteFrame(double TimeSeconds, const uint8* Data, int32 Num)
{
    if (!CanWrite(TimeSeconds, Data, Num, false) || !WriteChunk(EReplayChunkKind::Frame, &TimeSeconds, Data, Num))
    {
        return false;
    }
    // Moved on only after the chunk is written, so a refused frame does not raise the lowest time
    // the next one may have.
    LastTimeSeconds = TimeSeconds;
    ++FrameCount;
    return true;
}

bool FReplayWriter::WriteCheckpoint(double TimeSeconds, const uint8* Data, int32 Num)
{
    // Taken before the write, because the index must point at the start of the checkpoint's chunk
    // and WriteChunk moves Offset past it.
    const int64 ChunkOffset = Offset;
    if (!CanWrite(TimeSeconds, Data, Num, true) || !WriteChunk(EReplayChunkKind::Checkpoint, &TimeSeconds, Data, Num))
    {
        return false;
    }
    LastTimeSeconds = TimeSeconds;
    // The two arrays grow together; Finish pairs them by position.
    CheckpointTimes.Add(TimeSeconds);
    CheckpointOffsets.Add(ChunkOffset);
    if (!Handle->Flush())
    {
        return Fail(FString::Printf(TEXT("Cannot write to '%s'"), *FilePath));
    }
    return true;
}

bool FReplayWriter::Finish(double TotalTimeSeconds)
{
    if (bFinished)
    {
        Error = FString::Printf(TEXT("The recording '%s' has already finished"), *FilePath);
        return false;
    }
    if (bWriteFailed)
    {
        return false;
    }
    // With the last write at 12.5 seconds, a total of 10 or NaN becomes 12.5, while 13 is kept.
    const double Total =
        IsValidReplayTime(TotalTimeSeconds) && TotalTimeSeconds >= LastTimeSeconds ? TotalTimeSeconds : LastTimeSeconds;

    const int32 Count = CheckpointOffsets.Num();
    FNetByteWriter Index(4 + Count * ReplayIndexEntryBytes);
    Index.WriteUInt32(static_cast<uint32>(Count));
    for (int32 Entry = 0; Entry < Count; ++Entry)
    {
        Index.WriteDouble(CheckpointTimes[Entry]);
        Index.WriteUInt64(static_cast<uint64>(CheckpointOffsets[Entry]));
    }
    // The index chunk is written next, so it will start exactly here; the trailer stores this
    // position.
    const int64 IndexOffset = Offset;

    FNetByteWriter Trailer(ReplayTrailerPayloadBytes);
    Trailer.WriteDouble(Total);
    Trailer.WriteUInt32(static_cast<uint32>(FrameCount));
    Trailer.WriteUInt32(static_cast<uint32>(Count));
    Trailer.WriteUInt64(static_cast<uint64>(IndexOffset));
    check(!Index.IsError() && !Trailer.IsError());

    if (!WriteChunk(EReplayChunkKind::CheckpointIndex, nullptr, Index.GetData(), Index.Num()) ||
        !WriteChunk(EReplayChunkKind::Trailer, nullptr, Trailer.GetData(), Trailer.Num()) || !Handle->Flush())
    {
        Handle.Reset();
        // WriteChunk has already recorded its own reason and Fail keeps the first one, so this
        // text is seen only when the flush is what failed.
        return Fail(FString::Printf(TEXT("Cannot finish '%s': writing the trailer failed"), *FilePath));
    }
    Handle.Reset();
    bFinished = true;
    return true;
}

bool FReplayWriter::CanWrite(double TimeSeconds, const uint8* Data, int32 Num, bool bCheckpoint)
{
    const TCHAR* What = bCheckpoint ? TEXT("checkpoint") : TEXT("frame");
    if (bFinished)
    {
        Error = FString::Printf(TEXT("The recording '%s' has finished; no %s can be added"), *FilePath, What);
        return false;
    }
    // Error is left alone, so it goes on naming what stopped the recording.
    if (bWriteFailed || bFull)
    {
        return false;
    }
    if (!IsValidReplayTime(TimeSeconds))
    {
        Error = FString::Printf(TEXT("A %s time must be a finite, non-negative number of seconds"), What);
        return false;
    }
    // Equal times pass, so a checkpoint may share the time of the frame before it.
    if (TimeSeconds < LastTimeSeconds)
    {
        Error = FString::Printf(TEXT("A %s at %f seconds would come before the last one written, at %f seconds"), What,
                                TimeSeconds, LastTimeSeconds);
        return false;
    }
    if (Num < 0 || (Num > 0 && !Data))
    {
        Error = FString::Printf(TEXT("A %s needs its bytes"), What);
        return false;
    }
    // The time's bytes are taken off the limit instead of being added to Num, which could overflow
    // for a Num near the int32 maximum.
    if (Num > ReplayMaxChunkBytes - ReplayTimeBytes)
    {
        Error = FString::Printf(TEXT("A %s of %d bytes exceeds the limit of %d bytes"), What, Num,
                                ReplayMaxChunkBytes - ReplayTimeBytes);
        return false;
    }
    if (bCheckpoint && CheckpointOffsets.Num() >= ReplayMaxCheckpoints)
    {
        Error = FString::Printf(TEXT("The recording '%s' already holds the most checkpoints a replay may have (%d)"),
                                *FilePath, ReplayMaxCheckpoints);
        return false;
    }
    // Counts the offered chunk plus the index and trailer Finish would then write; a checkpoint
    // also adds one index entry of its own. Landing exactly on the limit is allowed.
    const int64 After = Offset + ReplayChunkHeaderBytes + ReplayTimeBytes + Num +
                        ClosingBytes(CheckpointOffsets.Num() + (bCheckpoint ? 1 : 0));
    if (After > MaxFileBytes)
    {
        bFull = true;
        Error = FString::Printf(TEXT("The recording '%s' has reached its size limit of %lld bytes; it stops here"),
                                *FilePath, MaxFileBytes);
        UE_LOG(LogDemo, Warning, TEXT("%s"), *Error);
        return false;
    }
    return true;
}

// Must match what Finish writes: an index chunk with a 4-byte count and its entries, then the
// trailer chunk. If the index or trailer grows without this sum, a full recording may end above
// its limit.
int64 FReplayWriter::ClosingBytes(int32 CheckpointCount) const
{
    return ReplayChunkHeaderBytes + 4 + static_cast<int64>(CheckpointCount) * ReplayIndexEntryBytes +
           ReplayTrailerChunkBytes;
}

// A chunk is laid out as kind, payload length, checksum, optional time, data. The checksum covers
// everything but itself and stands before the payload, so it is worked out before anything is
// written.
bool FReplayWriter::WriteChunk(EReplayChunkKind Kind, const double* TimeSeconds, const uint8* Data, int32 Num)
{
    const int32 PayloadBytes = (TimeSeconds ? ReplayTimeBytes : 0) + Num;
    FNetByteWriter Prefix(8);
    Prefix.WriteUInt32(static_cast<uint32>(Kind));
    Prefix.WriteUInt32(static_cast<uint32>(PayloadBytes));
    FNetByteWriter Time(ReplayTimeBytes);
    if (TimeSeconds)
    {
        Time.WriteDouble(*TimeSeconds);
    }
    uint32 Crc = ReplayCrc32(Prefix.GetData(), Prefix.Num());
    // The running value is passed on, so one checksum covers prefix, time and data without copying
    // them into one buffer.
    Crc = ReplayCrc32(Time.GetData(), Time.Num(), Crc);
    Crc = ReplayCrc32(Data, Num, Crc);
    FNetByteWriter CrcBytes(4);
    CrcBytes.WriteUInt32(Crc);

    if (!WriteRaw(Prefix.GetData(), Prefix.Num()) || !WriteRaw(CrcBytes.GetData(), CrcBytes.Num()) ||
        !WriteRaw(Time.GetData(), Time.Num()) || !WriteRaw(Data, Num))
    {
        return Fail(FString::Printf(TEXT("Cannot write to '%s'; the recording stops here"), *FilePath));
    }
    return true;
}

// Offset moves only after a successful write. Zero bytes count as success, which the empty time of
// an index or trailer chunk relies on. The caller has to report a failure.
bool FReplayWriter::WriteRaw(const uint8* Data, int64 Num)
{
    if (bWriteFailed || !Handle)
    {
        return false;
    }
    if (Num == 0)
    {
        return true;
    }
    if (!Handle->Write(Data, Num))
    {
        return false;
    }
    Offset += Num;
    return true;
}

// Keeps and logs only the first reason, and returns false so that callers can return its result
// directly.
bool FReplayWriter::Fail(const FString& Reason)
{
    if (!bWriteFailed)
    {
        bWriteFailed = true;
        Error = Reason;
        UE_LOG(LogDemo, Error, TEXT("%s"), *Error);
    }
    return false;
}

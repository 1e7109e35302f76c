// Plays back one replay file: validates all of it when opened, then hands out frames in order and the
// checkpoints that seeking starts from.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Demo/ReplayFormat.h"
#include "HAL/Platform.h"
#include "Templates/UniquePtr.h"

struct FReplayFrame
{
    double TimeSeconds = 0.0;
    // The replication stream's bytes of this frame, opaque here.
    TArray<uint8> Data;
};

class FReplayReader
{
public:
    // Reads the whole file (up to the replay size limit) and checks every chunk before returning. A file that
    // is not a replay, of another format version, or damaged anywhere is refused with an error naming the file
    // and the byte offset. A recording that did not finish (no trailer) is accepted with its index rebuilt by
    // the scan; when a crash cut its last chunk short, everything before that chunk plays.
    static TUniquePtr<FReplayReader> Open(const FString& FilePath, FString& OutError);
    // The same checks on bytes already in memory; SourceName stands for the file in messages.
    static TUniquePtr<FReplayReader> FromBytes(TArray<uint8> Bytes, const FString& SourceName, FString& OutError);

    const FString& GetFilePath() const { return FilePath; }
    const FReplayHeader& GetHeader() const { return Header; }
    // True when the recording ended with its trailer; false for one a crash interrupted.
    bool IsFinished() const { return bFinished; }
    // A finished recording's total as its recorder gave it; otherwise the time of its last frame or checkpoint.
    double GetTotalTimeSeconds() const { return TotalTimeSeconds; }
    int32 GetFrameCount() const { return FrameCount; }
    // The checkpoint times, in file order (never decreasing).
    const TArray<double>& GetCheckpoints() const { return CheckpointTimes; }

    // The last checkpoint at or before the time, or INDEX_NONE when the time comes before the first one (play
    // from the start then). To seek: load that checkpoint's bytes, SeekToCheckpoint, then read frames up to the
    // target time.
    int32 FindCheckpointAtOrBefore(double TimeSeconds) const;
    bool ReadCheckpoint(int32 Index, TArray<uint8>& OutData) const;
    // Moves the frame cursor to just after the checkpoint: the next frame read is the first one it does not
    // already contain.
    bool SeekToCheckpoint(int32 Index);
    void SeekToStart();

    // False at the end of the recording.
    bool ReadNextFrame(FReplayFrame& OutFrame);
    bool PeekNextFrameTime(double& OutTimeSeconds) const;

private:
    struct FChunkView
    {
        EReplayChunkKind Kind = EReplayChunkKind::Header;
        int32 Offset = 0;
        int32 PayloadOffset = 0;
        int32 PayloadBytes = 0;
        int32 End() const { return PayloadOffset + PayloadBytes; }
    };

    FReplayReader() = default;

    bool Validate(FString& OutError);
    FString Damaged(int64 Offset, const FString& Reason) const;
    // Reads the chunk header at Offset for a scan already known to be sound.
    bool ViewChunk(int32 Offset, FChunkView& OutChunk) const;
    double ReadTime(const FChunkView& Chunk) const;
    // The next frame at or after the cursor, skipping checkpoints.
    bool FindNextFrame(FChunkView& OutChunk) const;

    FString FilePath;
    TArray<uint8> Bytes;
    FReplayHeader Header;
    bool bFinished = false;
    double TotalTimeSeconds = 0.0;
    int32 FrameCount = 0;
    TArray<double> CheckpointTimes;
    TArray<int32> CheckpointOffsets;
    // The first frame or checkpoint chunk, and the end of the last one.
    int32 TimedStart = 0;
    int32 TimedEnd = 0;
    int32 Cursor = 0;
};

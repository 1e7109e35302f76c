// Appends one recording to a replay file as the match runs: the header first, then frames and checkpoints in
// time order, and the checkpoint index and trailer when it finishes.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Demo/ReplayFormat.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/Platform.h"
#include "Templates/UniquePtr.h"

class FReplayWriter
{
public:
    // Creates (or truncates) the file and writes the header; null, with the reason, when the header is out of
    // range or the file cannot be opened. The file's folder must exist. A recording may be held below the
    // format's size limit, never above it.
    static TUniquePtr<FReplayWriter> Create(const FString& FilePath, const FReplayHeader& Header, FString& OutError,
                                            int64 MaxFileBytes = ReplayMaxFileBytes);

    // An unfinished recording is finished at the time of its last frame or checkpoint, so an orderly shutdown
    // never leaves a file without its trailer.
    ~FReplayWriter();
    FReplayWriter(const FReplayWriter&) = delete;
    FReplayWriter& operator=(const FReplayWriter&) = delete;

    // Times are seconds from the start of the recording and never decrease across frames and checkpoints. A
    // write with a bad time or a payload over the chunk limit is refused and writes nothing; the recording goes
    // on. A failed file write, or reaching the file size limit, stops the recording for good: every later call
    // fails, and what was written before stays a readable replay.
    bool WriteFrame(double TimeSeconds, const uint8* Data, int32 Num);
    bool WriteFrame(double TimeSeconds, const TArray<uint8>& Data)
    {
        return WriteFrame(TimeSeconds, Data.GetData(), Data.Num());
    }
    // Flushes to the operating system afterwards, so a crash loses at most the frames since the last checkpoint.
    bool WriteCheckpoint(double TimeSeconds, const uint8* Data, int32 Num);
    bool WriteCheckpoint(double TimeSeconds, const TArray<uint8>& Data)
    {
        return WriteCheckpoint(TimeSeconds, Data.GetData(), Data.Num());
    }

    // Writes the index and trailer and closes the file. A total below the last written time (or not a finite
    // number) is raised to that time, since the recording cannot be shorter than its content.
    bool Finish(double TotalTimeSeconds);

    bool IsFinished() const { return bFinished; }
    // True once a write to the file failed or the size limit was reached.
    bool HasStopped() const { return bWriteFailed || bFull; }
    const FString& GetError() const { return Error; }
    const FString& GetFilePath() const { return FilePath; }
    const FReplayHeader& GetHeader() const { return Header; }
    double GetLastTimeSeconds() const { return LastTimeSeconds; }
    int32 GetFrameCount() const { return FrameCount; }
    int32 GetCheckpointCount() const { return CheckpointOffsets.Num(); }
    // Bytes written so far, buffered ones included.
    int64 GetFileSize() const { return Offset; }

private:
    FReplayWriter(const FString& InFilePath, const FReplayHeader& InHeader, TUniquePtr<IFileHandle> InHandle,
                  int64 InMaxFileBytes);

    bool CanWrite(double TimeSeconds, const uint8* Data, int32 Num, bool bCheckpoint);
    // Writes one chunk whose payload is the optional time followed by the data.
    bool WriteChunk(EReplayChunkKind Kind, const double* TimeSeconds, const uint8* Data, int32 Num);
    bool WriteRaw(const uint8* Data, int64 Num);
    bool Fail(const FString& Reason);
    // What the index and trailer will take, so the size limit always leaves room to finish.
    int64 ClosingBytes(int32 CheckpointCount) const;

    FString FilePath;
    FReplayHeader Header;
    TUniquePtr<IFileHandle> Handle;
    FString Error;
    int64 Offset = 0;
    int64 MaxFileBytes = ReplayMaxFileBytes;
    double LastTimeSeconds = 0.0;
    int32 FrameCount = 0;
    TArray<double> CheckpointTimes;
    TArray<int64> CheckpointOffsets;
    bool bFinished = false;
    bool bWriteFailed = false;
    // The size limit keeps room for the index and trailer, so a full recording can still finish.
    bool bFull = false;
};

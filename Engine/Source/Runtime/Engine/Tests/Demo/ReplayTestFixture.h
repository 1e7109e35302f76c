// Shared fixture of the replay tests: a private Saved folder per test, a store inside it, and a sample
// recording whose every frame and checkpoint can be checked on the way back.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Demo/ReplayReader.h"
#include "Demo/ReplayStore.h"
#include "Demo/ReplayWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KvReplayTest
{
std::string ToUtf8(const FString& Text);
std::vector<uint8> ReadFileBytes(const FString& Path);
void WriteFileBytes(const FString& Path, const std::vector<uint8>& Bytes);
TArray<uint8> ToArray(const std::vector<uint8>& Bytes);

// Frame I of the sample lies at I / 8 seconds and holds I % 7 bytes of value I; a checkpoint follows every
// eighth frame (so one a second) and holds the index of the frame it follows.
struct FSampleRecording
{
    int32 FrameCount = 40;
    int32 FramesPerCheckpoint = 8;
    double TotalTimeSeconds = 6.0;

    static double FrameTime(int32 Index) { return Index / 8.0; }
    static TArray<uint8> FrameData(int32 Index);
    static TArray<uint8> CheckpointData(int32 FrameIndex);
    TArray<double> CheckpointTimes() const;

    // Writes the frames and checkpoints; Finish is left to the caller.
    void WriteTo(FReplayWriter& Writer) const;
};

FReplayHeader MakeHeader(const FString& Name = TEXT("Arena_2024-03-05T21:07:09.045Z"));

// Frames read from the current cursor to the end.
TArray<FReplayFrame> ReadAllFrames(FReplayReader& Reader);
} // namespace KvReplayTest

class FReplayTestBase : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Records the sample under the name and returns the file's path; with bFinish false the writer is left to
    // its destructor.
    FString RecordSample(const FString& Name, const KvReplayTest::FSampleRecording& Sample, bool bFinish = true);

    FString Root;
    FString SavedDir;
    TUniquePtr<FReplayStore> Store;
};

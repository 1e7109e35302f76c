/*
 * Implements the helpers the replay tests share: file access that bypasses the engine's file
 * layer, the sample recording and the fixture. Sample frames and checkpoints are computed from
 * their index alone, so a test can rebuild the expected bytes without keeping what was written.
 * SetUp gives each test a temporary directory and points the Saved folder into it before making
 * the store; TearDown undoes this in reverse.
 */
#include "ReplayTestFixture.h"

#include "Containers/StringConv.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace KvReplayTest
{
std::string ToUtf8(const FString& Text)
{
    return FUtf8Conv::Encode(Text.GetStdString());
}

// A file that cannot be opened yields an empty vector, the same as an empty file.
std::vector<uint8> ReadFileBytes(const FString& Path)
{
    std::ifstream In(ToUtf8(Path), std::ios::binary);
    return std::vector<uint8>(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const FString& Path, const std::vector<uint8>& Bytes)
{
    std::ofstream Out(ToUtf8(Path), std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

TArray<uint8> ToArray(const std::vector<uint8>& Bytes)
{
    return TArray<uint8>(Bytes.data(), static_cast<int32>(Bytes.size()));
}

// Sizes run from 0 to 6 bytes, so frames 0, 7 and 14 are empty and cover the zero-length case;
// frame 9 holds two bytes of value 9.
TArray<uint8> FSampleRecording::FrameData(int32 Index)
{
    TArray<uint8> Data;
    for (int32 Byte = 0; Byte < Index % 7; ++Byte)
    {
        Data.Add(static_cast<uint8>(Index));
    }
    return Data;
}

// The index is stored low byte first after the 'S': frame 24 gives 'S', 24, 0.
TArray<uint8> FSampleRecording::CheckpointData(int32 FrameIndex)
{
    return {static_cast<uint8>('S'), static_cast<uint8>(FrameIndex), static_cast<uint8>(FrameIndex >> 8)};
}

// Uses the same condition as WriteTo; the two have to change together. FramesPerCheckpoint must
// not be zero once there are frames.
TArray<double> FSampleRecording::CheckpointTimes() const
{
    TArray<double> Times;
    for (int32 Index = 0; Index < FrameCount; ++Index)
    {
        if (Index % FramesPerCheckpoint == 0)
        {
            Times.Add(FrameTime(Index));
        }
    }
    return Times;
}

void FSampleRecording::WriteTo(FReplayWriter& Writer) const
{
    for (int32 Index = 0; Index < FrameCount; ++Index)
    {
        // The frame goes before its checkpoint, so playback from a checkpoint resumes with the
        // next frame. A failed assertion ends only this function, and the caller carries on.
        ASSERT_TRUE(Writer.WriteFrame(FrameTime(Index), FrameData(Index))) << ToUtf8(Writer.GetError());
        if (Index % FramesPerCheckpoint == 0)
        {
            ASSERT_TRUE(Writer.WriteCheckpoint(FrameTime(Index), CheckpointData(Index))) << ToUtf8(Writer.GetError());
        }
    }
}

FReplayHeader MakeHeader(const FString& Name)
{
    FReplayHeader Header;
    Header.ReplayName = Name;
    Header.FriendlyName = TEXT("%m_2024-03-05T21:07:09.045Z");
    Header.MapName = TEXT("Arena");
    Header.Url = TEXT("Arena?DemoFriendlyName=%m_2024-03-05T21:07:09.045Z");
    Header.CreationTime = FDateTime(2024, 3, 5, 21, 7, 9, 45);
    // Matches the default sample, whose eight frames per checkpoint span one second.
    Header.CheckpointIntervalSeconds = 1.0;
    return Header;
}

TArray<FReplayFrame> ReadAllFrames(FReplayReader& Reader)
{
    TArray<FReplayFrame> Frames;
    FReplayFrame Frame;
    while (Reader.ReadNextFrame(Frame))
    {
        Frames.Add(Frame);
    }
    return Frames;
}
} // namespace KvReplayTest

void FReplayTestBase::SetUp()
{
    std::string Template = std::filesystem::temp_directory_path().string() + "/kv-replay-XXXXXX";
    // mkdtemp replaces the six X characters in place and creates the directory, so it needs a
    // writable buffer.
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    Root = FString::FromUtf8(Template + "/");
    SavedDir = Root + TEXT("Saved/");
    FPaths::SetSavedDirOverride(SavedDir);
    Store = MakeUnique<FReplayStore>();
}

void FReplayTestBase::TearDown()
{
    Store.Reset();
    FPaths::SetSavedDirOverride(FString());
    // Removes all that the test made, since Saved and any other folders lie below Root.
    FPlatformFileManager::Get().GetPlatformFile().DeleteDirectoryRecursively(*Root);
}

FString FReplayTestBase::RecordSample(const FString& Name, const KvReplayTest::FSampleRecording& Sample, bool bFinish)
{
    FString Error;
    TUniquePtr<FReplayWriter> Writer = Store->StartRecording(Name, KvReplayTest::MakeHeader(Name), Error);
    EXPECT_TRUE(Writer) << KvReplayTest::ToUtf8(Error);
    // An assertion cannot be used in a function that returns a value, so failure is noted above
    // and reported by an empty path.
    if (!Writer)
    {
        return FString();
    }
    Sample.WriteTo(*Writer);
    if (bFinish)
    {
        EXPECT_TRUE(Writer->Finish(Sample.TotalTimeSeconds)) << KvReplayTest::ToUtf8(Writer->GetError());
    }
    // The path is copied out before the writer is destroyed; without bFinish, it is that
    // destruction which completes the file.
    return Writer->GetFilePath();
}

/*
 * Tests what the replay writer puts in a file and what the reader gets back, mostly through the
 * store. A typical test records the sample, opens it by name and compares times, bytes,
 * checkpoints and totals with values computed afresh from the frame index. Others cut a finished
 * file short, feed the writer bad frames and headers, or check how the store lists, replaces,
 * locks and deletes replays. Recording has to come before opening, and a file gets its index and
 * trailer only when the writer finishes.
 */
#include "ReplayTestFixture.h"

#include "Demo/ReplayFormat.h"
#include "Logging/LogCapture.h"
#include "Misc/Paths.h"

#include <cmath>
#include <filesystem>
#include <limits>

using namespace KvReplayTest;

namespace
{
class ReplayRecording : public FReplayTestBase
{
protected:
    // Returns null after noting a test failure, so callers assert on the result before they use
    // it.
    TUniquePtr<FReplayReader> Open(const FString& Name)
    {
        FString Error;
        TUniquePtr<FReplayReader> Reader = Store->OpenForPlayback(Name, Error);
        EXPECT_TRUE(Reader) << ToUtf8(Error);
        return Reader;
    }

    // Every frame from the given index on, as the sample wrote them.
    static void ExpectFramesFrom(const TArray<FReplayFrame>& Frames, int32 FirstIndex, int32 EndIndex)
    {
        // A failed assertion leaves only this helper, not the calling test; it keeps the loop from
        // indexing past the end of Frames. EndIndex is exclusive.
        ASSERT_EQ(Frames.Num(), EndIndex - FirstIndex);
        for (int32 Index = FirstIndex; Index < EndIndex; ++Index)
        {
            const FReplayFrame& Frame = Frames[Index - FirstIndex];
            // Exact comparison is sound here because eighths of a second have an exact binary
            // form.
            EXPECT_EQ(Frame.TimeSeconds, FSampleRecording::FrameTime(Index)) << Index;
            EXPECT_EQ(Frame.Data, FSampleRecording::FrameData(Index)) << Index;
        }
    }

    // By default 40 frames, the last at 39 / 8 = 4.875 s, with checkpoints after frames 0, 8, 16,
    // 24 and 32. The total of 6 s lies past the last frame, so a test can tell a given total from
    // a derived one.
    FSampleRecording Sample;
};

TEST(ReplayCrc32, MatchesTheStandardCheckValueWholeOrInPieces)
{
    const uint8 Text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(ReplayCrc32(Text, 9), 0xCBF43926u);
    // The third argument carries on from an earlier result: "1234" is summed first, then "56789"
    // on top of it, and the value must equal that of all nine digits at once.
    EXPECT_EQ(ReplayCrc32(Text + 4, 5, ReplayCrc32(Text, 4)), 0xCBF43926u);
    // A null pointer is allowed as long as the length is zero.
    EXPECT_EQ(ReplayCrc32(nullptr, 0), 0u);
}

TEST_F(ReplayRecording, RoundTripsFramesCheckpointsHeaderAndTotals)
{
    const FString Name = TEXT("Arena_2024-03-05T21:07:09.045Z");
    const FString Path = RecordSample(Name, Sample);
    EXPECT_EQ(Path, SavedDir + TEXT("Demos/Arena_2024-03-05T21%003A07%003A09.045Z.kvreplay"));
    EXPECT_EQ(Store->ListReplays(), TArray<FString>({Name}));

    TUniquePtr<FReplayReader> Reader = Open(Name);
    ASSERT_TRUE(Reader);
    const FReplayHeader Expected = MakeHeader(Name);
    EXPECT_EQ(Reader->GetFilePath(), Path);
    EXPECT_EQ(Reader->GetHeader().ReplayName, Expected.ReplayName);
    EXPECT_EQ(Reader->GetHeader().FriendlyName, Expected.FriendlyName);
    EXPECT_EQ(Reader->GetHeader().MapName, Expected.MapName);
    EXPECT_EQ(Reader->GetHeader().Url, Expected.Url);
    EXPECT_EQ(Reader->GetHeader().CreationTime, Expected.CreationTime);
    EXPECT_EQ(Reader->GetHeader().CheckpointIntervalSeconds, 1.0);

    EXPECT_TRUE(Reader->IsFinished());
    EXPECT_EQ(Reader->GetTotalTimeSeconds(), Sample.TotalTimeSeconds);
    EXPECT_EQ(Reader->GetFrameCount(), Sample.FrameCount);
    EXPECT_EQ(Reader->GetCheckpoints(), Sample.CheckpointTimes());
    // Checkpoint number times FramesPerCheckpoint gives the frame it follows, so checkpoint 3 must
    // hold the state of frame 24.
    for (int32 Index = 0; Index < Reader->GetCheckpoints().Num(); ++Index)
    {
        TArray<uint8> State;
        ASSERT_TRUE(Reader->ReadCheckpoint(Index, State));
        EXPECT_EQ(State, FSampleRecording::CheckpointData(Index * Sample.FramesPerCheckpoint));
    }
    // Reading checkpoints must not move the frame cursor, since this read expects to begin at
    // frame 0.
    ExpectFramesFrom(ReadAllFrames(*Reader), 0, Sample.FrameCount);

    FReplayFrame Frame;
    EXPECT_FALSE(Reader->ReadNextFrame(Frame));
    Reader->SeekToStart();
    // Starts at a value no frame has, so the 0.0 below must come from the reader.
    double Next = -1.0;
    ASSERT_TRUE(Reader->PeekNextFrameTime(Next));
    EXPECT_EQ(Next, 0.0);
}

TEST_F(ReplayRecording, SeeksByTheLastCheckpointAtOrBeforeATime)
{
    RecordSample(TEXT("Seek"), Sample);
    TUniquePtr<FReplayReader> Reader = Open(TEXT("Seek"));
    ASSERT_TRUE(Reader);

    struct FCase
    {
        double TargetSeconds;
        int32 Checkpoint;
    };
    // The checkpoints lie at 0, 1, 2, 3 and 4 s. A time equal to a checkpoint selects it, a time
    // past the end or infinite selects the last, and a negative time or NaN selects none.
    const FCase Cases[] = {
        {0.0, 0},
        {0.99, 0},
        {1.0, 1},
        {3.55, 3},
        {4.875, 4},
        {1000.0, 4},
        {-1.0, INDEX_NONE},
        {std::numeric_limits<double>::quiet_NaN(), INDEX_NONE},
        {std::numeric_limits<double>::infinity(), 4},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.TargetSeconds);
        EXPECT_EQ(Reader->FindCheckpointAtOrBefore(Case.TargetSeconds), Case.Checkpoint);
    }

    // Load the checkpoint at 3 s, then fast-forward: the first frame after it is the one after frame 24.
    const int32 Checkpoint = Reader->FindCheckpointAtOrBefore(3.55);
    TArray<uint8> State;
    ASSERT_TRUE(Reader->ReadCheckpoint(Checkpoint, State));
    EXPECT_EQ(State, FSampleRecording::CheckpointData(24));
    ASSERT_TRUE(Reader->SeekToCheckpoint(Checkpoint));
    TArray<FReplayFrame> Played;
    double Next = 0.0;
    // The time is peeked before the read so that the first frame past the target stays unread.
    // Frames 25 to 28 lie at 3.125 to 3.5 s and are played; frame 29 at 3.625 s ends the loop.
    while (Reader->PeekNextFrameTime(Next) && Next <= 3.55)
    {
        FReplayFrame Frame;
        ASSERT_TRUE(Reader->ReadNextFrame(Frame));
        Played.Add(Frame);
    }
    ExpectFramesFrom(Played, 25, 29);

    // Seeking backwards works the same way.
    ASSERT_TRUE(Reader->SeekToCheckpoint(1));
    FReplayFrame Frame;
    ASSERT_TRUE(Reader->ReadNextFrame(Frame));
    // Checkpoint 1 follows frame 8, so playback resumes with frame 9 at 1.125 s.
    EXPECT_EQ(Frame.TimeSeconds, FSampleRecording::FrameTime(9));

    // Valid indices run from 0 to 4, which makes 5 the first one past the end. State still holds
    // the bytes of checkpoint 3 here, so finding it empty shows that a failed read clears it.
    for (const int32 Bad : {-1, 5, 1000})
    {
        EXPECT_FALSE(Reader->SeekToCheckpoint(Bad));
        EXPECT_FALSE(Reader->ReadCheckpoint(Bad, State));
        EXPECT_TRUE(State.IsEmpty());
    }
}

// The writer goes out of scope without a call to Finish, and its destructor completes the file.
// Nobody supplied a total, so it is the time of the last frame, 4.875 s, and not the sample's 6 s.
TEST_F(ReplayRecording, AnOrderlyShutdownFinishesAtTheLastTime)
{
    const FString Path = RecordSample(TEXT("Shutdown"), Sample, false);
    TUniquePtr<FReplayReader> Reader = Open(TEXT("Shutdown"));
    ASSERT_TRUE(Reader);
    EXPECT_TRUE(Reader->IsFinished());
    EXPECT_EQ(Reader->GetTotalTimeSeconds(), FSampleRecording::FrameTime(Sample.FrameCount - 1));
    EXPECT_EQ(Reader->GetFrameCount(), Sample.FrameCount);
}

// What a crash leaves: the file as far as the last write reached, without the index and trailer, possibly
// with its last chunk cut short.
TEST_F(ReplayRecording, AnInterruptedRecordingStillPlaysWithItsIndexRebuilt)
{
    FString Error;
    TUniquePtr<FReplayWriter> Writer = Store->StartRecording(TEXT("Crash"), MakeHeader(TEXT("Crash")), Error);
    ASSERT_TRUE(Writer);
    Sample.WriteTo(*Writer);
    // Taken before Finish appends the index and trailer, so it marks the end of the last frame.
    // Frame 39 gets no checkpoint, which makes it the last chunk up to this point.
    const int64 EndOfFrames = Writer->GetFileSize();
    // Must match the payload size in FrameData: frame 39 holds 39 % 7 = 4 bytes, after the chunk
    // header and the time.
    const int64 LastFrameSize = ReplayChunkHeaderBytes + ReplayTimeBytes + (Sample.FrameCount - 1) % 7;
    ASSERT_TRUE(Writer->Finish(Sample.TotalTimeSeconds));
    const std::vector<uint8> Whole = ReadFileBytes(Writer->GetFilePath());

    struct FCase
    {
        const char* What;
        int64 KeepBytes;
        int32 FramesLeft;
        bool bWarns;
    };
    // A cut between two chunks looks like a recording that merely stopped and gives no warning; a
    // cut inside a chunk gives one. The last two cases leave one byte of frame 39's data and the
    // first 7 bytes of its chunk, so 39 whole frames remain.
    const FCase Cases[] = {
        {"no trailer", EndOfFrames, Sample.FrameCount, false},
        {"index but no trailer", static_cast<int64>(Whole.size()) - ReplayTrailerChunkBytes, Sample.FrameCount, false},
        {"trailer cut short", static_cast<int64>(Whole.size()) - 5, Sample.FrameCount, true},
        {"last frame cut short", EndOfFrames - 3, Sample.FrameCount - 1, true},
        {"last frame's header cut short", EndOfFrames - LastFrameSize + 7, Sample.FrameCount - 1, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        WriteFileBytes(Writer->GetFilePath(), std::vector<uint8>(Whole.begin(), Whole.begin() + Case.KeepBytes));
        // Created anew in each pass, before the file is opened, so that it counts the warnings of
        // this case alone.
        FLogCapture Log;
        TUniquePtr<FReplayReader> Reader = Open(TEXT("Crash"));
        ASSERT_TRUE(Reader);
        EXPECT_FALSE(Reader->IsFinished());
        EXPECT_EQ(Reader->GetFrameCount(), Case.FramesLeft);
        // Without a trailer the total comes from the last whole frame: 4.875 s with 40 frames,
        // 4.75 s with 39.
        EXPECT_EQ(Reader->GetTotalTimeSeconds(), FSampleRecording::FrameTime(Case.FramesLeft - 1));
        EXPECT_EQ(Reader->GetCheckpoints(), Sample.CheckpointTimes());
        EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Warning), Case.bWarns ? 1 : 0);
        ExpectFramesFrom(ReadAllFrames(*Reader), 0, Case.FramesLeft);
        // Seeks through the rebuilt index. Checkpoint 4 follows frame 32, so the frames after it
        // begin at 33.
        ASSERT_TRUE(Reader->SeekToCheckpoint(4));
        ExpectFramesFrom(ReadAllFrames(*Reader), 33, Case.FramesLeft);
    }
}

TEST_F(ReplayRecording, EdgeRecordingsRoundTrip)
{
    struct FCase
    {
        const char* What;
        FSampleRecording Recording;
        double ExpectedTotal;
    };
    // A total is never allowed to fall below the last frame's time. Nine frames end at 8 / 8 = 1
    // s, so both 0.25 and NaN become 1.0, while the 3.0 of the last case stays, as its frames end
    // at 2.375 s.
    const FCase Cases[] = {
        {"nothing recorded", FSampleRecording{0, 1, 0.0}, 0.0},
        {"nothing recorded, total given", FSampleRecording{0, 1, 12.5}, 12.5},
        {"one frame", FSampleRecording{1, 100, 0.5}, 0.5},
        {"total below the last frame is raised", FSampleRecording{9, 4, 0.25}, 1.0},
        {"total not a number is raised", FSampleRecording{9, 4, std::numeric_limits<double>::quiet_NaN()}, 1.0},
        {"a checkpoint after every frame", FSampleRecording{20, 1, 3.0}, 3.0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        // The description doubles as the replay name, so each case gets a file of its own.
        const FString Name = FString::FromUtf8(Case.What);
        RecordSample(Name, Case.Recording);
        TUniquePtr<FReplayReader> Reader = Open(Name);
        ASSERT_TRUE(Reader);
        EXPECT_TRUE(Reader->IsFinished());
        EXPECT_EQ(Reader->GetTotalTimeSeconds(), Case.ExpectedTotal);
        EXPECT_EQ(Reader->GetCheckpoints(), Case.Recording.CheckpointTimes());
        ExpectFramesFrom(ReadAllFrames(*Reader), 0, Case.Recording.FrameCount);
        double Next = 0.0;
        EXPECT_FALSE(Reader->PeekNextFrameTime(Next));
    }
}

TEST_F(ReplayRecording, TheWriterRefusesBadInputAndKeepsRecording)
{
    FString Error;
    TUniquePtr<FReplayWriter> Writer = Store->StartRecording(TEXT("Refusals"), MakeHeader(TEXT("x")), Error);
    ASSERT_TRUE(Writer);
    // Sets the lower bound for later times: after it, 1.5 s is too early.
    ASSERT_TRUE(Writer->WriteFrame(2.0, FSampleRecording::FrameData(3)));

    const TArray<uint8> Small = {1, 2, 3};
    struct FCase
    {
        const char* What;
        double TimeSeconds;
        const uint8* Data;
        int32 Num;
        const TCHAR* ErrorPart;
    };
    // A time of -1 is also earlier than the last one, yet it must be reported as out of range, so
    // that check comes first. NaN needs it as well, since it compares as neither before nor after
    // any time. The last case claims ReplayMaxChunkBytes bytes where Small holds three, so it has
    // to be refused by its count before the data is read.
    const FCase Cases[] = {
        {"earlier time", 1.5, Small.GetData(), 3, TEXT("before the last one")},
        {"negative time", -1.0, Small.GetData(), 3, TEXT("finite, non-negative")},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), Small.GetData(), 3, TEXT("finite")},
        {"infinite", std::numeric_limits<double>::infinity(), Small.GetData(), 3, TEXT("finite")},
        {"negative size", 3.0, Small.GetData(), -1, TEXT("needs its bytes")},
        {"missing bytes", 3.0, nullptr, 3, TEXT("needs its bytes")},
        {"over the chunk limit", 3.0, Small.GetData(), ReplayMaxChunkBytes, TEXT("exceeds the limit")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        const int64 SizeBefore = Writer->GetFileSize();
        EXPECT_FALSE(Writer->WriteFrame(Case.TimeSeconds, Case.Data, Case.Num));
        EXPECT_TRUE(Writer->GetError().Contains(Case.ErrorPart, ESearchCase::CaseSensitive))
            << ToUtf8(Writer->GetError());
        EXPECT_FALSE(Writer->WriteCheckpoint(Case.TimeSeconds, Case.Data, Case.Num));
        // Neither refused call may leave even part of a chunk behind, or the frames written
        // afterwards could not be found.
        EXPECT_EQ(Writer->GetFileSize(), SizeBefore);
        // Bad arguments cost only the one call; the recording goes on.
        EXPECT_FALSE(Writer->HasStopped());
    }
    // An equal time is fine: several frames may share one.
    ASSERT_TRUE(Writer->WriteFrame(2.0, Small));
    ASSERT_TRUE(Writer->WriteCheckpoint(2.0, Small));
    ASSERT_TRUE(Writer->Finish(2.5));
    EXPECT_FALSE(Writer->WriteFrame(3.0, Small));
    EXPECT_TRUE(Writer->GetError().Contains(TEXT("has finished"), ESearchCase::CaseSensitive));
    // Finishing is possible only once, and the total of 2.5 s from the first call stands.
    EXPECT_FALSE(Writer->Finish(3.0));

    TUniquePtr<FReplayReader> Reader = Open(TEXT("Refusals"));
    ASSERT_TRUE(Reader);
    // The first frame and the one that shares its time; refused frames are not counted.
    EXPECT_EQ(Reader->GetFrameCount(), 2);
    EXPECT_EQ(Reader->GetTotalTimeSeconds(), 2.5);
    // The store names the replay, whatever the header handed to it said.
    EXPECT_EQ(Reader->GetHeader().ReplayName, FString(TEXT("Refusals")));
}

TEST_F(ReplayRecording, TheWriterRefusesHeadersOutOfRange)
{
    struct FCase
    {
        const char* What;
        // Damages one field of a header that is otherwise valid, so the expected error can only
        // come from that field.
        void (*Spoil)(FReplayHeader&);
        const TCHAR* ErrorPart;
    };
    // Each text is one character over its limit, 1025 for 1024 and 4097 for 4096.
    const FCase Cases[] = {
        {"friendly name", [](FReplayHeader& H) { H.FriendlyName = FString::ChrN(1025, TEXT('f')); },
         TEXT("friendly name is longer than 1024")},
        {"map name", [](FReplayHeader& H) { H.MapName = FString::ChrN(1025, TEXT('m')); },
         TEXT("map name is longer than 1024")},
        {"URL", [](FReplayHeader& H) { H.Url = FString::ChrN(4097, TEXT('u')); }, TEXT("URL is longer than 4096")},
        {"interval", [](FReplayHeader& H) { H.CheckpointIntervalSeconds = -2.0; }, TEXT("checkpoint interval")},
        {"time", [](FReplayHeader& H) { H.CreationTime = FDateTime(-1); }, TEXT("creation time")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        FReplayHeader Header = MakeHeader();
        Case.Spoil(Header);
        FString Error;
        EXPECT_FALSE(Store->StartRecording(TEXT("Spoilt"), Header, Error));
        EXPECT_TRUE(Error.Contains(Case.ErrorPart, ESearchCase::CaseSensitive)) << ToUtf8(Error);
        // The header is checked before any file is left under the name.
        EXPECT_FALSE(Store->Exists(TEXT("Spoilt")));
    }
}

TEST_F(ReplayRecording, StoreOperations)
{
    EXPECT_EQ(Store->GetFolder(), SavedDir + TEXT("Demos/"));
    EXPECT_TRUE(Store->ListReplays().IsEmpty());
    // Asking for the list must not create the folder as a side effect.
    EXPECT_FALSE(std::filesystem::exists(ToUtf8(Store->GetFolder())));

    FString Error;
    EXPECT_FALSE(Store->OpenForPlayback(TEXT("Missing"), Error));
    EXPECT_TRUE(Error.Contains(TEXT("no replay named 'Missing'"), ESearchCase::CaseSensitive)) << ToUtf8(Error);

    // Recorded in reverse order to show that the list is sorted by name and not by age.
    RecordSample(TEXT("B"), FSampleRecording{3, 2, 1.0});
    RecordSample(TEXT("A"), FSampleRecording{5, 2, 1.0});
    EXPECT_EQ(Store->ListReplays(), TArray<FString>({TEXT("A"), TEXT("B")}));

    // Recording again under a name replaces the replay.
    RecordSample(TEXT("B"), FSampleRecording{7, 2, 2.0});
    TUniquePtr<FReplayReader> Reader = Store->OpenForPlayback(TEXT("B"), Error);
    ASSERT_TRUE(Reader);
    EXPECT_EQ(Reader->GetFrameCount(), 7);

    // Two recorders can never write one file at once.
    TUniquePtr<FReplayWriter> First = Store->StartRecording(TEXT("Busy"), MakeHeader(), Error);
    ASSERT_TRUE(First);
    // First still holds the file open for writing, so the second attempt has to fail.
    EXPECT_FALSE(Store->StartRecording(TEXT("Busy"), MakeHeader(), Error));
    EXPECT_TRUE(Error.Contains(TEXT("Cannot open"), ESearchCase::CaseSensitive)) << ToUtf8(Error);
    // Destroying the writer completes the file, so "Busy" appears in the list below although it
    // holds no frames.
    First.Reset();

    EXPECT_TRUE(Store->Delete(TEXT("A")));
    EXPECT_FALSE(Store->Delete(TEXT("A")));
    EXPECT_FALSE(Store->Exists(TEXT("A")));
    EXPECT_EQ(Store->ListReplays(), TArray<FString>({TEXT("B"), TEXT("Busy")}));

    // Given without a final slash; the store adds it.
    const FReplayStore Elsewhere(Root + TEXT("Other"));
    EXPECT_EQ(Elsewhere.GetFolder(), Root + TEXT("Other/"));
    EXPECT_TRUE(Elsewhere.ListReplays().IsEmpty());
}
} // namespace

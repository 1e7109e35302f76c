/*
 * Checks that a replay reader refuses damaged or foreign bytes with a useful message and small
 * allocations, and that whatever it accepts still plays. A table of handmade files, built chunk by
 * chunk, pairs one specific fault with the expected error text and, where it applies, the byte
 * offset the error must name. Two further tests go through the replay store, so files on disk and
 * the size limit are covered as well. The last two tests mutate a real recording, or generate
 * noise, from a fixed random seed, and compare accepted input with the original frames or with
 * general playback rules.
 */
#include "ReplayTestFixture.h"
#include "Support/AllocationProbe.h"

#include "Demo/ReplayFormat.h"
#include "Logging/LogCapture.h"
#include "Net/NetByteStream.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace KvReplayTest;

namespace
{
// Far below any cap: the inputs here are a few kilobytes, so nothing should ever need more.
constexpr std::size_t SmallInputAllocationLimit = 64 * 1024;

// Stands in for a file path when bytes are parsed from memory. The tests look for it in quotes in
// the error text, so changing it means changing those literals too.
const FString SourceName = TEXT("sample.kvreplay");

// Assembles replay bytes chunk by chunk with correct checksums, so a test can reach the checks behind them.
class FReplayBytesBuilder
{
public:
    // Starts the file with the magic and the version, which together make the 12-byte preamble.
    // Passing another version, as in B(2), gives a file that is wrong only in that field.
    explicit FReplayBytesBuilder(uint32 Version = ReplayFormatVersion)
        : Bytes(ReplayFileMagic, ReplayFileMagic + sizeof(ReplayFileMagic))
    {
        // Runs in the constructor body because the magic must already be in Bytes; the version
        // follows it directly.
        AppendUInt32(Version);
    }

    // Returns the chunk's offset.
    int32 Chunk(uint32 Kind, const std::vector<uint8>& Payload, std::optional<uint32> LengthOverride = {})
    {
        // Taken before anything is appended, so it is the position of the chunk's kind field.
        // Errors name this position, and the checkpoint index and trailer store it.
        const int32 Offset = static_cast<int32>(Bytes.size());
        AppendUInt32(Kind);
        // An override changes only the stored length, not the payload written. That is how a case
        // claims 100000 bytes while supplying 8.
        AppendUInt32(LengthOverride ? *LengthOverride : static_cast<uint32>(Payload.size()));
        // The inner call covers the 8 bytes of kind and length just written, and its result seeds
        // the outer call over the payload. A false length is therefore still covered by a matching
        // checksum, and the reader has to catch it by its length rules. This must run before the
        // checksum itself is appended.
        const uint32 Crc =
            ReplayCrc32(Payload.data(), static_cast<int64>(Payload.size()), ReplayCrc32(&Bytes[Offset], 8));
        AppendUInt32(Crc);
        Bytes.insert(Bytes.end(), Payload.begin(), Payload.end());
        return Offset;
    }
    int32 Chunk(EReplayChunkKind Kind, const std::vector<uint8>& Payload)
    {
        // This overload takes no length override, so cases that lie about the length cast the kind
        // to uint32 and call the other one.
        return Chunk(static_cast<uint32>(Kind), Payload);
    }

    int32 Header(const FReplayHeader& Value = MakeHeader())
    {
        FNetByteWriter Writer(1 << 16);
        WriteReplayHeaderPayload(Writer, Value);
        return Chunk(EReplayChunkKind::Header, Take(Writer));
    }
    // Builds a frame or checkpoint payload: an 8-byte time followed by the raw data. With no data
    // the payload is just the time, which is enough for the cases about ordering.
    int32 Timed(EReplayChunkKind Kind, double TimeSeconds, std::vector<uint8> Data = {})
    {
        FNetByteWriter Writer(1 << 16);
        Writer.WriteDouble(TimeSeconds);
        std::vector<uint8> Payload = Take(Writer);
        Payload.insert(Payload.end(), Data.begin(), Data.end());
        return Chunk(Kind, Payload);
    }
    int32 Index(const std::vector<std::pair<double, uint64>>& Entries, std::optional<uint32> Count = {})
    {
        FNetByteWriter Writer(1 << 16);
        // The count can disagree with the entries that follow. Index({}, 1000000000u) writes a
        // 4-byte payload that promises a billion entries of 16 bytes each.
        Writer.WriteUInt32(Count ? *Count : static_cast<uint32>(Entries.size()));
        for (const auto& [Time, Offset] : Entries)
        {
            Writer.WriteDouble(Time);
            Writer.WriteUInt64(Offset);
        }
        return Chunk(EReplayChunkKind::CheckpointIndex, Take(Writer));
    }
    // The values are written as given, without comparing them to the chunks already added, so each
    // caller chooses which one is false. The fields take 8 + 4 + 4 + 8 = 24 bytes.
    int32 Trailer(double Total, uint32 Frames, uint32 Checkpoints, uint64 IndexOffset)
    {
        FNetByteWriter Writer(ReplayTrailerPayloadBytes);
        Writer.WriteDouble(Total);
        Writer.WriteUInt32(Frames);
        Writer.WriteUInt32(Checkpoints);
        Writer.WriteUInt64(IndexOffset);
        return Chunk(EReplayChunkKind::Trailer, Take(Writer));
    }

    void AppendUInt32(uint32 Value)
    {
        // Writes the lowest byte first whatever the host's byte order: 0x7FFFFFFF becomes FF FF FF
        // 7F.
        for (int32 Shift = 0; Shift < 32; Shift += 8)
        {
            Bytes.push_back(static_cast<uint8>(Value >> Shift));
        }
    }

    // Copies the written bytes out, so the result does not depend on the writer's lifetime.
    static std::vector<uint8> Take(const FNetByteWriter& Writer)
    {
        return std::vector<uint8>(Writer.GetData(), Writer.GetData() + Writer.Num());
    }

    // Public so that a case can cut, flip or insert bytes after the checksums have been computed.
    std::vector<uint8> Bytes;
};

// Gives every whole chunk its correct checksum again, so random damage reaches the checks behind it.
void FixChecksums(std::vector<uint8>& Bytes)
{
    // Starts after the preamble without looking at it, so a damaged magic or version stays
    // damaged.
    size_t Position = ReplayPreambleBytes;
    while (Position + ReplayChunkHeaderBytes <= Bytes.size())
    {
        // The length comes from the possibly damaged bytes. If an edit changed it, the walk
        // follows the new value and may land in the middle of what used to be another chunk.
        uint32 Length = 0;
        std::memcpy(&Length, &Bytes[Position + 4], 4);
        // The loop condition guarantees room for the chunk header, so the subtraction cannot wrap
        // below zero. Adding Length to the position instead would let a huge length take part in
        // the sum. From a chunk that does not fit there is no next position to go to, so the walk
        // ends and the rest keeps its old checksums.
        if (Length > Bytes.size() - Position - ReplayChunkHeaderBytes)
        {
            return;
        }
        const uint32 Crc =
            ReplayCrc32(&Bytes[Position + ReplayChunkHeaderBytes], Length, ReplayCrc32(&Bytes[Position], 8));
        std::memcpy(&Bytes[Position + 8], &Crc, 4);
        Position += ReplayChunkHeaderBytes + Length;
    }
}

// Whatever a reader accepted must play without surprises.
void ExpectPlayable(FReplayReader& Reader)
{
    // Expects a reader that has not been played yet, because the number of frames read is compared
    // with the total count.
    TArray<FReplayFrame> Frames = ReadAllFrames(Reader);
    EXPECT_EQ(Frames.Num(), Reader.GetFrameCount());
    // Starting from zero makes the first comparison also reject a negative time. Equal times are
    // allowed, since several frames may share one.
    double Previous = 0.0;
    for (const FReplayFrame& Frame : Frames)
    {
        EXPECT_TRUE(std::isfinite(Frame.TimeSeconds));
        EXPECT_GE(Frame.TimeSeconds, Previous);
        EXPECT_LE(Frame.TimeSeconds, Reader.GetTotalTimeSeconds());
        Previous = Frame.TimeSeconds;
    }
    for (int32 Index = 0; Index < Reader.GetCheckpoints().Num(); ++Index)
    {
        TArray<uint8> State;
        EXPECT_TRUE(Reader.ReadCheckpoint(Index, State));
        EXPECT_TRUE(Reader.SeekToCheckpoint(Index));
        // Playing on from a checkpoint may yield every frame or fewer, but not more than the file
        // holds. Reading to the end each time also proves that the next seek works from a finished
        // position.
        EXPECT_LE(ReadAllFrames(Reader).Num(), Reader.GetFrameCount());
    }
}

// One row of the damage table: a label for the failure trace, a function that builds the bytes,
// and a fragment the error must contain.
struct FDamageCase
{
    const char* What;
    // Sets OutOffset to the byte the error must name, or leaves it alone when the refusal concerns
    // the file as a whole, such as a wrong magic or version.
    std::function<std::vector<uint8>(int32& OutOffset)> Make;
    const TCHAR* ErrorPart;
};

// Apart from the deliberate fault, the rows keep checksums and neighbouring chunks valid, so that
// the intended rule is the one that refuses the file. When adding a row, check that no earlier
// rule trips first, and match the offset to the chunk the reader blames.
std::vector<FDamageCase> DamageCases()
{
    using B = FReplayBytesBuilder;
    return {
        {"empty", [](int32&) { return std::vector<uint8>(); }, TEXT("is not a replay file")},
        {"short magic", [](int32&) { return std::vector<uint8>{'K', 'V', 'R', 'E', 'P', 'L', 'A'}; },
         TEXT("is not a replay file")},
        {"text",
         [](int32&)
         {
             const std::string Text = "[/Script/Engine.Engine]\nbSmoothFrameRate=True\n";
             return std::vector<uint8>(Text.begin(), Text.end());
         },
         TEXT("is not a replay file")},
        {"magic only",
         [](int32& Offset)
         {
             // The magic takes bytes 0 to 7, so the absent version would begin at byte 8.
             Offset = 8;
             return std::vector<uint8>(ReplayFileMagic, ReplayFileMagic + 8);
         },
         TEXT("the file ends inside its format version")},
        {"version 2", [](int32&) { return B(2).Bytes; }, TEXT("replay format version 2 is not supported (expected 1)")},
        {"version 0", [](int32&) { return B(0).Bytes; }, TEXT("replay format version 0 is not supported (expected 1)")},
        {"preamble only",
         [](int32& Offset)
         {
             // Eight bytes of magic and four of version put the expected header chunk at byte 12.
             Offset = 12;
             return B().Bytes;
         },
         TEXT("the file ends before its header chunk")},
        {"header cut short",
         [](int32& Offset)
         {
             B Builder;
             Offset = Builder.Header();
             // The stored length now promises one byte more than the file has. With the header
             // itself incomplete there is nothing to play, so this is refused rather than treated
             // as a lost tail.
             Builder.Bytes.resize(Builder.Bytes.size() - 1);
             return Builder.Bytes;
         },
         TEXT("runs past the end of the file")},
        {"frame first",
         [](int32& Offset)
         {
             B Builder;
             Offset = Builder.Timed(EReplayChunkKind::Frame, 0.0);
             return Builder.Bytes;
         },
         TEXT("does not begin with a header chunk")},
        {"header name of a billion characters",
         [](int32& Offset)
         {
             B Builder;
             FNetByteWriter Writer(64);
             // Only the length prefix is written, with no characters after it. A reader that
             // reserved space on the strength of this number would break the allocation limit
             // checked by the test.
             Writer.WriteVarUInt32(1000000000);
             Offset = Builder.Chunk(EReplayChunkKind::Header, B::Take(Writer));
             return Builder.Bytes;
         },
         TEXT("replay name is cut short or longer than 1024 characters")},
        {"header with a byte too many",
         [](int32& Offset)
         {
             B Builder;
             FNetByteWriter Writer(1 << 16);
             WriteReplayHeaderPayload(Writer, MakeHeader());
             std::vector<uint8> Payload = B::Take(Writer);
             // Added before the chunk is built, so length and checksum include the extra byte.
             // Only the parsing of the header's fields can notice it.
             Payload.push_back(0);
             Offset = Builder.Chunk(EReplayChunkKind::Header, Payload);
             return Builder.Bytes;
         },
         TEXT("bytes after its last field")},
        {"header with a negative interval",
         [](int32& Offset)
         {
             B Builder;
             FReplayHeader Header = MakeHeader();
             Header.CheckpointIntervalSeconds = -1.0;
             Offset = Builder.Header(Header);
             return Builder.Bytes;
         },
         TEXT("in the header, the checkpoint interval")},
        {"second header",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             Offset = Builder.Header();
             return Builder.Bytes;
         },
         TEXT("a second header chunk")},
        {"unknown kind",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             Offset = Builder.Chunk(99, {1, 2, 3});
             return Builder.Bytes;
         },
         TEXT("unknown chunk kind 99")},
        {"kind zero",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             Offset = Builder.Chunk(0, {});
             return Builder.Bytes;
         },
         TEXT("unknown chunk kind 0")},
        {"chunk over the limit",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             // The payload is empty, so this chunk also runs past the end of the file. The
             // expected text shows that the size limit must be tested before the remaining bytes
             // are.
             Offset = Builder.Chunk(static_cast<uint32>(EReplayChunkKind::Frame), {}, 0x7FFFFFFFu);
             return Builder.Bytes;
         },
         TEXT("a frame chunk of 2147483647 bytes exceeds the limit of 16777216 bytes")},
        {"checksum",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             Offset = Builder.Timed(EReplayChunkKind::Frame, 0.5, {1, 2, 3});
             // Flips one bit of the payload after its checksum was stored. The length is
             // unchanged, so the chunk still fits and only the checksum differs.
             Builder.Bytes.back() ^= 0x10;
             return Builder.Bytes;
         },
         TEXT("the frame chunk's checksum does not match its contents")},
        {"time runs backwards",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             Builder.Timed(EReplayChunkKind::Frame, 2.0);
             // A frame at 2.0 followed by a checkpoint at 1.0 shows that time order holds across
             // both kinds, not within each kind separately.
             Offset = Builder.Timed(EReplayChunkKind::Checkpoint, 1.0);
             return Builder.Bytes;
         },
         TEXT("a checkpoint at 1.000000 seconds follows one at 2.000000 seconds")},
        {"time not a number",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             // Comparisons with NaN are false, so a test for going backwards would not catch it;
             // finiteness needs its own check.
             Offset = Builder.Timed(EReplayChunkKind::Frame, std::numeric_limits<double>::quiet_NaN());
             return Builder.Bytes;
         },
         TEXT("a frame time that is not a finite, non-negative number")},
        {"frame without its time",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             // Three bytes cannot hold the 8-byte time that a frame payload begins with.
             Offset = Builder.Chunk(EReplayChunkKind::Frame, {1, 2, 3});
             return Builder.Bytes;
         },
         TEXT("a frame chunk too short to hold its time")},
        {"frame after the index",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             Builder.Index({});
             Offset = Builder.Timed(EReplayChunkKind::Frame, 0.0);
             return Builder.Bytes;
         },
         TEXT("a frame chunk after the checkpoint index")},
        {"index of a billion entries",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             // A billion entries would need 16,000,000,000 bytes, which does not fit in 32 bits,
             // while the payload holds only the count. The mismatch has to be found before space
             // is reserved for the entries.
             Offset = Builder.Index({}, 1000000000u);
             return Builder.Bytes;
         },
         TEXT("a checkpoint index whose length does not match its entry count")},
        {"index pointing elsewhere",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             const int32 Checkpoint = Builder.Timed(EReplayChunkKind::Checkpoint, 1.0);
             // The time is right and the offset is one byte off; the next case does the reverse,
             // so both halves of an entry are shown to be compared.
             Offset = Builder.Index({{1.0, static_cast<uint64>(Checkpoint + 1)}});
             return Builder.Bytes;
         },
         TEXT("the checkpoint index does not match the checkpoints in the file")},
        {"index with another time",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             const int32 Checkpoint = Builder.Timed(EReplayChunkKind::Checkpoint, 1.0);
             Offset = Builder.Index({{1.5, static_cast<uint64>(Checkpoint)}});
             return Builder.Bytes;
         },
         TEXT("the checkpoint index does not match the checkpoints in the file")},
        {"second index",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             Builder.Index({});
             Offset = Builder.Index({});
             return Builder.Bytes;
         },
         TEXT("a second checkpoint index")},
        {"trailer miscounting frames",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             Builder.Timed(EReplayChunkKind::Frame, 1.0);
             const int32 Index = Builder.Index({});
             // Total time, checkpoint count and index offset are all true here, leaving the frame
             // count of 2 against 1 as the only contradiction.
             Offset = Builder.Trailer(1.0, 2, 0, static_cast<uint64>(Index));
             return Builder.Bytes;
         },
         TEXT("the trailer counts 2 frames and 0 checkpoints, but the file holds 1 and 0")},
        {"trailer misplacing the index",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             const int32 Index = Builder.Index({});
             // Twelve bytes further on is the index's payload rather than the start of its chunk,
             // which is the position the trailer has to give.
             Offset = Builder.Trailer(1.0, 0, 0, static_cast<uint64>(Index + 12));
             return Builder.Bytes;
         },
         TEXT("places the checkpoint index at byte")},
        {"trailer total below the last frame",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             Builder.Timed(EReplayChunkKind::Frame, 3.0);
             const int32 Index = Builder.Index({});
             Offset = Builder.Trailer(2.0, 1, 0, static_cast<uint64>(Index));
             return Builder.Bytes;
         },
         TEXT("the trailer's total time 2.000000 is below")},
        {"trailer without an index",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             Offset = Builder.Trailer(0.0, 0, 0, 0);
             return Builder.Bytes;
         },
         TEXT("a trailer without a checkpoint index")},
        {"trailer before the end",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             const int32 Index = Builder.Index({});
             // The blame falls on the trailer, not on the frame added after it, so the offset is
             // taken here. The case with two trailers likewise expects the first one's position.
             Offset = Builder.Trailer(0.0, 0, 0, static_cast<uint64>(Index));
             Builder.Timed(EReplayChunkKind::Frame, 0.0);
             return Builder.Bytes;
         },
         TEXT("a trailer chunk before the end of the file")},
        {"two trailers",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             const int32 Index = Builder.Index({});
             Offset = Builder.Trailer(0.0, 0, 0, static_cast<uint64>(Index));
             Builder.Trailer(0.0, 0, 0, static_cast<uint64>(Index));
             return Builder.Bytes;
         },
         TEXT("a trailer chunk before the end of the file")},
        {"trailer of the wrong size",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             Builder.Index({});
             // One byte over the fixed size of 24. The size is refused before the zeroed fields
             // matter.
             Offset = Builder.Chunk(EReplayChunkKind::Trailer, std::vector<uint8>(25, 0));
             return Builder.Bytes;
         },
         TEXT("a trailer chunk of 25 bytes (a trailer has 24)")},
        {"finished file whose chunk runs past the end",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             // The index and trailer added below make this look like a finished file, so the
             // overlong chunk may not be passed off as the torn tail of an interrupted recording.
             Offset = Builder.Chunk(static_cast<uint32>(EReplayChunkKind::Frame), std::vector<uint8>(8, 0), 100000u);
             const int32 Index = Builder.Index({});
             Builder.Trailer(0.0, 1, 0, static_cast<uint64>(Index));
             return Builder.Bytes;
         },
         TEXT("a frame chunk of 100000 bytes runs past the end of the file")},
        {"finished file with stray bytes before its trailer",
         [](int32& Offset)
         {
             B Builder;
             Builder.Header();
             const int32 Index = Builder.Index({});
             // No Chunk call returns the position of the stray bytes, so it is noted before they
             // go in. The first four zeros are then read as a chunk kind, hence the expected kind
             // 0.
             Offset = static_cast<int32>(Builder.Bytes.size());
             Builder.Bytes.insert(Builder.Bytes.end(), 5, 0);
             Builder.Trailer(0.0, 0, 0, static_cast<uint64>(Index));
             return Builder.Bytes;
         },
         TEXT("unknown chunk kind 0")},
    };
}

class ReplayDamage : public FReplayTestBase
{
};

TEST_F(ReplayDamage, EachKindOfDamageIsRefusedWithWhereAndWhy)
{
    for (const FDamageCase& Case : DamageCases())
    {
        SCOPED_TRACE(Case.What);
        // Stays at -1 unless the case sets it, which switches off the position check at the end of
        // the loop.
        int32 Offset = -1;
        const std::vector<uint8> Bytes = Case.Make(Offset);
        FString Error;
        // Created after the case has built its input, and anew for each case, so the figure below
        // belongs to parsing this one input.
        FAllocationProbe Probe;
        TUniquePtr<FReplayReader> Reader = FReplayReader::FromBytes(ToArray(Bytes), SourceName, Error);
        EXPECT_LT(Probe.GetLargestBytes(), SmallInputAllocationLimit);
        EXPECT_FALSE(Reader);
        EXPECT_TRUE(Error.Contains(TEXT("'sample.kvreplay'"), ESearchCase::CaseSensitive)) << ToUtf8(Error);
        EXPECT_TRUE(Error.Contains(Case.ErrorPart, ESearchCase::CaseSensitive)) << ToUtf8(Error);
        if (Offset >= 0)
        {
            const FString Where = FString::Printf(TEXT("is damaged at byte %d: "), Offset);
            EXPECT_TRUE(Error.Contains(*Where, ESearchCase::CaseSensitive)) << ToUtf8(Error);
        }
    }
}

TEST_F(ReplayDamage, RefusesFilesThroughTheStoreByName)
{
    // Puts an intact recording in the store first, so the bad file is refused in a store that also
    // holds a good one.
    RecordSample(TEXT("Good"), FSampleRecording{});
    struct FCase
    {
        const char* What;
        std::vector<uint8> Bytes;
        const TCHAR* ErrorPart;
    };
    const FCase Cases[] = {
        {"another program's file", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}, TEXT("is not a replay file")},
        {"a later format", FReplayBytesBuilder(7).Bytes, TEXT("replay format version 7 is not supported (expected 1)")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        WriteFileBytes(Store->GetReplayFilePath(TEXT("Bad")), Case.Bytes);
        FString Error;
        EXPECT_FALSE(Store->OpenForPlayback(TEXT("Bad"), Error));
        // Through the store the message must begin with the full path in quotes, so a player can
        // tell which file was refused.
        EXPECT_TRUE(Error.StartsWith(FString::Printf(TEXT("'%s'"), *Store->GetReplayFilePath(TEXT("Bad"))),
                                     ESearchCase::CaseSensitive))
            << ToUtf8(Error);
        EXPECT_TRUE(Error.Contains(Case.ErrorPart, ESearchCase::CaseSensitive)) << ToUtf8(Error);
    }
}

TEST_F(ReplayDamage, RefusesAFileOverTheSizeLimitWithoutReadingIt)
{
    const FString Path = Store->GetFolder() + TEXT("Huge.kvreplay");
    // Nothing has been recorded in this test, so the folder may not exist yet when the file is
    // written directly.
    std::filesystem::create_directories(ToUtf8(Store->GetFolder()));
    WriteFileBytes(Path, FReplayBytesBuilder().Bytes);
    // Grows the file to one byte past the limit. It keeps a valid preamble, so neither the magic
    // nor the version can be the reason for the refusal.
    std::filesystem::resize_file(ToUtf8(Path), static_cast<std::uintmax_t>(ReplayMaxFileBytes) + 1);
    FString Error;
    FAllocationProbe Probe;
    EXPECT_FALSE(Store->OpenForPlayback(TEXT("Huge"), Error));
    // Loading the file whole would take a buffer of over 256 MB, so staying below 64 KB shows that
    // its size was checked before its contents were read.
    EXPECT_LT(Probe.GetLargestBytes(), SmallInputAllocationLimit);
    EXPECT_TRUE(
        Error.Contains(TEXT("larger than the replay size limit of 268435456 bytes"), ESearchCase::CaseSensitive))
        << ToUtf8(Error);
}

// Thousands of damaged variants of real recordings. A finished file is refused on any damage at all; an
// interrupted one may also lose its tail, but what it still plays is exactly what was recorded.
class ReplayRobustness : public FReplayTestBase
{
protected:
    void SetUp() override
    {
        FReplayTestBase::SetUp();
        FString Error;
        TUniquePtr<FReplayWriter> Writer = Store->StartRecording(TEXT("Sample"), MakeHeader(TEXT("Sample")), Error);
        ASSERT_TRUE(Writer);
        Sample.WriteTo(*Writer);
        // Has to be read before Finish, which adds to the file. The bytes up to here are what an
        // interrupted recording would have left behind.
        const int64 EndOfFrames = Writer->GetFileSize();
        ASSERT_TRUE(Writer->Finish(Sample.TotalTimeSeconds));
        Finished = ReadFileBytes(Writer->GetFilePath());
        Unfinished.assign(Finished.begin(), Finished.begin() + EndOfFrames);
        Expected = FReplayReader::FromBytes(ToArray(Finished), SourceName, Error);
        ASSERT_TRUE(Expected) << ToUtf8(Error);
        // Read once and kept, because the comparisons below need the original frames for every
        // accepted variant.
        ExpectedFrames = ReadAllFrames(*Expected);
    }

    // Accepted damage may only have cost the end of the recording.
    void ExpectPrefixOfTheRecording(FReplayReader& Reader)
    {
        // Holds even for variants of the finished file: one that passes must have lost its ending,
        // so it may not claim to be complete.
        EXPECT_FALSE(Reader.IsFinished());
        EXPECT_EQ(Reader.GetHeader().ReplayName, Expected->GetHeader().ReplayName);
        const TArray<FReplayFrame> Frames = ReadAllFrames(Reader);
        // Fatal on purpose, since the loop uses the same index into ExpectedFrames. The checkpoint
        // count below is asserted for the same reason.
        ASSERT_LE(Frames.Num(), ExpectedFrames.Num());
        EXPECT_EQ(Frames.Num(), Reader.GetFrameCount());
        for (int32 Index = 0; Index < Frames.Num(); ++Index)
        {
            ASSERT_EQ(Frames[Index].TimeSeconds, ExpectedFrames[Index].TimeSeconds);
            ASSERT_EQ(Frames[Index].Data, ExpectedFrames[Index].Data);
        }
        ASSERT_LE(Reader.GetCheckpoints().Num(), Expected->GetCheckpoints().Num());
        for (int32 Index = 0; Index < Reader.GetCheckpoints().Num(); ++Index)
        {
            EXPECT_EQ(Reader.GetCheckpoints()[Index], Expected->GetCheckpoints()[Index]);
        }
    }

    FSampleRecording Sample;
    std::vector<uint8> Finished;
    std::vector<uint8> Unfinished;
    TUniquePtr<FReplayReader> Expected;
    TArray<FReplayFrame> ExpectedFrames;
    // The fixed seed makes a failing iteration repeatable. The fixture is built anew for each
    // test, so each one starts the same sequence, and adding or removing a draw changes all later
    // inputs in that test.
    std::mt19937 Random{20240305u};
};

TEST_F(ReplayRobustness, DamagedRecordingsAreRefusedOrPlayOnlyWhatWasRecorded)
{
    enum class EDamage
    {
        Truncate,
        FlipBit,
        Overwrite,
        Insert,
    };
    FLogCapture QuietLog;
    FAllocationProbe Probe;
    int32 Accepted = 0;
    for (int32 Iteration = 0; Iteration < 4000; ++Iteration)
    {
        const bool bFromFinished = Iteration % 2 == 0;
        // Pairs every kind of damage with both sources: iterations 0 and 1 truncate the finished
        // and the unfinished bytes, 2 and 3 flip a bit in them, and 8 and 9 truncate again. Over
        // 4000 iterations each combination gets 500 tries.
        const EDamage Damage = static_cast<EDamage>((Iteration / 2) % 4);
        std::vector<uint8> Bytes = bFromFinished ? Finished : Unfinished;
        // Always less than the size, so a truncation removes at least one byte and an insertion
        // lands before an existing one.
        const size_t At = Random() % Bytes.size();
        switch (Damage)
        {
        case EDamage::Truncate:
            Bytes.resize(At);
            break;
        case EDamage::FlipBit:
            Bytes[At] ^= static_cast<uint8>(1u << (Random() % 8));
            break;
        case EDamage::Overwrite:
            for (size_t Offset = At; Offset < std::min(Bytes.size(), At + 1 + Random() % 16); ++Offset)
            {
                Bytes[Offset] = static_cast<uint8>(Random());
            }
            break;
        case EDamage::Insert:
            Bytes.insert(Bytes.begin() + static_cast<std::ptrdiff_t>(At), static_cast<uint8>(Random()));
            break;
        }
        // Overwriting can happen to put back the same values. Undamaged finished bytes would be
        // accepted as finished and fail the prefix check, so such an iteration is skipped.
        if (Bytes == (bFromFinished ? Finished : Unfinished))
        {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "iteration " << Iteration << ", damage " << static_cast<int>(Damage)
                                        << " at " << At);
        FString Error;
        TUniquePtr<FReplayReader> Reader = FReplayReader::FromBytes(ToArray(Bytes), SourceName, Error);
        if (!Reader)
        {
            EXPECT_TRUE(Error.StartsWith(TEXT("'sample.kvreplay'"), ESearchCase::CaseSensitive)) << ToUtf8(Error);
            continue;
        }
        ++Accepted;
        // A single flipped bit in a finished recording is always seen.
        EXPECT_FALSE(bFromFinished && Damage == EDamage::FlipBit) << "accepted a flipped bit";
        ExpectPrefixOfTheRecording(*Reader);
    }
    // Cutting at a chunk boundary is a recording that stopped there, so some truncations must play.
    EXPECT_GT(Accepted, 0);
    // Reading a frame allocates, so a probe that saw nothing would be watching nothing.
    EXPECT_GT(Probe.GetLargestBytes(), 0u);
    // One probe spans all iterations, and the figure is the largest single allocation rather than
    // a sum, so the number of iterations does not push it over the limit.
    EXPECT_LT(Probe.GetLargestBytes(), SmallInputAllocationLimit);
}

TEST_F(ReplayRobustness, RandomInputNeverCrashesAndWhatPassesPlays)
{
    FLogCapture QuietLog;
    FAllocationProbe Probe;
    for (int32 Iteration = 0; Iteration < 3000; ++Iteration)
    {
        std::vector<uint8> Bytes;
        switch (Iteration % 3)
        {
        case 0:
            // Noise from the first byte.
            Bytes.resize(Random() % 512);
            for (uint8& Byte : Bytes)
            {
                Byte = static_cast<uint8>(Random());
            }
            break;
        case 1:
            // A valid preamble and noise after it, with checksums made right so the chunk rules are reached.
            Bytes = FReplayBytesBuilder().Bytes;
            for (size_t Count = Random() % 512; Count > 0; --Count)
            {
                // A quarter of the draws come from 0 to 5. That gives each of those values a
                // chance of about 4.5 percent instead of 0.4, so small kinds and lengths, which
                // need several zero bytes, turn up far more often than in plain noise.
                Bytes.push_back(static_cast<uint8>(Random() % 4 == 0 ? Random() % 6 : Random()));
            }
            FixChecksums(Bytes);
            break;
        default:
            // A real recording with a few bytes changed and every checksum repaired.
            Bytes = Iteration % 2 ? Finished : Unfinished;
            for (int32 Edit = 0; Edit < 1 + static_cast<int32>(Random() % 3); ++Edit)
            {
                Bytes[Random() % Bytes.size()] = static_cast<uint8>(Random());
            }
            FixChecksums(Bytes);
            break;
        }
        SCOPED_TRACE(testing::Message() << "iteration " << Iteration);
        FString Error;
        TUniquePtr<FReplayReader> Reader = FReplayReader::FromBytes(ToArray(Bytes), SourceName, Error);
        if (Reader)
        {
            // Repaired checksums let altered contents through, so the result cannot be held to the
            // original recording, only to the general rules of playback.
            ExpectPlayable(*Reader);
        }
        else
        {
            // Random input can break any rule first, so only the presence of a message is
            // required, not its wording.
            EXPECT_FALSE(Error.IsEmpty());
        }
    }
    EXPECT_LT(Probe.GetLargestBytes(), SmallInputAllocationLimit);
}
} // namespace

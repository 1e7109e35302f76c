// Feeds arbitrary bytes to the replay reader as a file, and plays whatever it accepts, splitting each frame and
// checkpoint into its messages. The first input byte
// chooses whether every whole chunk gets its correct checksum first, so the fuzzer also reaches the checks that
// lie behind the checksum.
#include "Demo/DemoFrame.h"
#include "Demo/DemoLog.h"
#include "Demo/ReplayFormat.h"
#include "Demo/ReplayReader.h"
#include "Logging/LogMacros.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
void FixChecksums(TArray<uint8>& Bytes)
{
    int64 Position = ReplayPreambleBytes;
    while (Position + ReplayChunkHeaderBytes <= Bytes.Num())
    {
        uint32 Length = 0;
        std::memcpy(&Length, Bytes.GetData() + Position + 4, 4);
        if (Length > static_cast<uint64>(Bytes.Num() - Position - ReplayChunkHeaderBytes))
        {
            return;
        }
        const uint32 Crc = ReplayCrc32(Bytes.GetData() + Position + ReplayChunkHeaderBytes, Length,
                                       ReplayCrc32(Bytes.GetData() + Position, 8));
        std::memcpy(Bytes.GetData() + Position + 8, &Crc, 4);
        Position += ReplayChunkHeaderBytes + Length;
    }
}
void ReadMessages(const TArray<uint8>& Payload)
{
    TArray<TArray<uint8>> Messages;
    FString Error;
    DemoFrame::SplitMessages(Payload, Messages, Error);
    for (const TArray<uint8>& Message : Messages)
    {
        DemoFrame::FMessageSummary Summary;
        DemoFrame::Summarize(Message, Summary, Error);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    UE_SET_LOG_VERBOSITY(LogDemo, Error);
    if (Size == 0 || Size > 1024 * 1024)
    {
        return 0;
    }
    TArray<uint8> Bytes(Data + 1, static_cast<int32>(Size - 1));
    if (Data[0] & 1)
    {
        FixChecksums(Bytes);
    }
    FString Error;
    TUniquePtr<FReplayReader> Reader = FReplayReader::FromBytes(std::move(Bytes), TEXT("fuzz.kvreplay"), Error);
    if (!Reader)
    {
        return 0;
    }
    FReplayFrame Frame;
    while (Reader->ReadNextFrame(Frame))
    {
        ReadMessages(Frame.Data);
    }
    TArray<uint8> State;
    for (int32 Index = 0; Index < Reader->GetCheckpoints().Num(); ++Index)
    {
        if (Reader->ReadCheckpoint(Index, State))
        {
            ReadMessages(State);
        }
        Reader->SeekToCheckpoint(Index);
        double Next = 0.0;
        Reader->PeekNextFrameTime(Next);
    }
    Reader->FindCheckpointAtOrBefore(Reader->GetTotalTimeSeconds() / 2.0);
    return 0;
}

/*
 * Sets up a recorded server match for the replay tests and turns recorded frames into flat lists
 * of message summaries. ReadAllMessages passes each frame through SummarizeAll, and CountMessages
 * filters the result. SetUp, CreateMatch and OpenReplay have to run in that order.
 */
#include "DemoMatchFixture.h"

#include "NetDriverTestTypes.h"
#include "ReplayTestFixture.h"

namespace KvDemoTest
{
TArray<DemoFrame::FMessageSummary> SummarizeAll(const TArray<uint8>& Payload)
{
    TArray<DemoFrame::FMessageSummary> Summaries;
    TArray<TArray<uint8>> Messages;
    FString Error;
    // A failed check marks the test but does not stop it, so the caller still gets a list.
    EXPECT_TRUE(DemoFrame::SplitMessages(Payload, Messages, Error)) << KvReplayTest::ToUtf8(Error);
    for (const TArray<uint8>& Message : Messages)
    {
        DemoFrame::FMessageSummary Summary;
        EXPECT_TRUE(DemoFrame::Summarize(Message, Summary, Error)) << KvReplayTest::ToUtf8(Error);
        Summaries.Add(Summary);
    }
    return Summaries;
}

TArray<FRecordedMessage> ReadAllMessages(FReplayReader& Reader)
{
    TArray<FRecordedMessage> Recorded;
    for (const FReplayFrame& Frame : KvReplayTest::ReadAllFrames(Reader))
    {
        for (const DemoFrame::FMessageSummary& Summary : SummarizeAll(Frame.Data))
        {
            // Messages have no time of their own and take their frame's.
            Recorded.Add(FRecordedMessage{Frame.TimeSeconds, Summary});
        }
    }
    return Recorded;
}

int32 CountMessages(const TArray<FRecordedMessage>& Messages, uint8 Kind, uint32 NetId)
{
    int32 Count = 0;
    for (const FRecordedMessage& Message : Messages)
    {
        // A movement batch counts for every actor it moves.
        if (Message.Summary.Kind == Kind &&
            (NetId == 0 || Message.Summary.NetId == NetId || Message.Summary.MovedNetIds.Contains(NetId)))
        {
            // A batch moving ids 3 and 5 adds one for either id, and only one when NetId is 0.
            ++Count;
        }
    }
    return Count;
}
} // namespace KvDemoTest

void FDemoMatchTest::SetUp()
{
    SavedCheckpointInterval = GetDefault<UDemoNetDriver>()->CheckpointIntervalSeconds;
    // Set on the class defaults, which new drivers start from, so it must precede the recording.
    GetMutableDefault<UDemoNetDriver>()->CheckpointIntervalSeconds = 1.0f;
}

void FDemoMatchTest::TearDown()
{
    Store.Reset();
    Harness.Reset();
    // The defaults outlive the test, so later tests would inherit the short interval.
    GetMutableDefault<UDemoNetDriver>()->CheckpointIntervalSeconds = SavedCheckpointInterval;
}

void FDemoMatchTest::CreateMatch(int32 NumClients, ENetMode ServerNetMode)
{
    FNetTestHarnessSettings Settings;
    Settings.ServerNetMode = ServerNetMode;
    Harness = MakeUnique<FNetTestHarness>(Settings);
    // On failure this leaves only CreateMatch, with Store still unset.
    ASSERT_TRUE(Harness->Create(FString(TEXT("Arena")), NumClients)) << KvReplayTest::ToUtf8(Harness->LastError);
    // The harness's own Saved folder, where the recorder's store is too.
    Store = MakeUnique<FReplayStore>();
}

ANetTestActor* FDemoMatchTest::SpawnServerActor()
{
    return ServerWorld()->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FVector::ZeroVector,
                                                    FRotator::ZeroRotator);
}

TUniquePtr<FReplayReader> FDemoMatchTest::OpenReplay(const FString& Name)
{
    FString Error;
    TUniquePtr<FReplayReader> Reader = Store->OpenForPlayback(Name, Error);
    // The reader may be null here, so callers check it before use.
    EXPECT_TRUE(Reader) << KvReplayTest::ToUtf8(Error);
    return Reader;
}

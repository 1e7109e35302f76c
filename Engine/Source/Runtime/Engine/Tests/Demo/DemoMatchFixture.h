// A server with clients on the networking test harness whose world the replay recorder records, with the
// replay store of the harness's Saved folder and readers that list what each recorded message is about.
#pragma once

#include "CoreMinimal.h"
#include "Demo/DemoFrame.h"
#include "Demo/ReplayReader.h"
#include "Demo/ReplayStore.h"
#include "Engine/DemoNetDriver.h"
#include "Net/NetTestHarness.h"
#include "Templates/UniquePtr.h"

#include <gtest/gtest.h>

class ANetTestActor;

namespace KvDemoTest
{
// One recorded message, split out of a frame or checkpoint.
struct FRecordedMessage
{
    double TimeSeconds = 0.0;
    DemoFrame::FMessageSummary Summary;
};

// Every message of the frames from the reader's cursor on; a malformed frame fails the test.
TArray<FRecordedMessage> ReadAllMessages(FReplayReader& Reader);
TArray<DemoFrame::FMessageSummary> SummarizeAll(const TArray<uint8>& Payload);
// The messages of a kind about one network id (any id when NetId is 0).
int32 CountMessages(const TArray<FRecordedMessage>& Messages, uint8 Kind, uint32 NetId = 0);
} // namespace KvDemoTest

class FDemoMatchTest : public ::testing::Test
{
protected:
    static constexpr float DeltaSeconds = FNetTestHarness::DefaultDeltaSeconds;

    void SetUp() override;
    void TearDown() override;

    // The harness with the server world (dedicated unless given) on "Arena" and the clients.
    void CreateMatch(int32 NumClients, ENetMode ServerNetMode = NM_DedicatedServer);

    UGameInstance* ServerInstance() { return Harness->Server().GameInstance; }
    UWorld* ServerWorld() { return Harness->Server().GetWorld(); }
    UDemoNetDriver* Recorder() { return ServerWorld() ? ServerWorld()->GetDemoNetDriver() : nullptr; }
    ANetTestActor* SpawnServerActor();
    TUniquePtr<FReplayReader> OpenReplay(const FString& Name);

    TUniquePtr<FNetTestHarness> Harness;
    TUniquePtr<FReplayStore> Store;
    float SavedCheckpointInterval = 0.0f;
};

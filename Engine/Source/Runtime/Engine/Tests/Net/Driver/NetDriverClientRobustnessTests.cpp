// What a hostile or broken server can send a client: every malformed message closes the connection with a
// reason and leaves the client's world intact.

#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "Net/LoopbackNetwork.h"
#include "Net/NetByteStream.h"
#include "Net/NetServerEndpoint.h"
#include "Net/Replication/ReplicatedMovement.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
// Plays the server's side of the protocol by hand against a real client driver over a loopback
// network, so that a test can send it arbitrary bytes. SetUp accepts the connection, receives the
// client's first message and answers with Welcome, after which the client's world holds the
// driver. Tests then send raw messages through ServerLink, advance both ends with Step or
// StepUntil, and check whether the connection is open or where an actor stands. Some messages must
// be ignored; the parameterised cases must close the connection.
class NetDriverClientRobustnessTest : public testing::Test
{
public:
    // Public and static because the case list at the end takes its address from outside the class,
    // to send a second welcome after the one from SetUp.
    static TArray<uint8> Welcome()
    {
        FNetByteWriter Writer(256);
        Writer.WriteUInt8(2);
        Writer.WriteStringUtf8(FString(TEXT("ClientYard")));
        Writer.WriteStringUtf8(FString(TEXT("/Script/Engine.GameModeBase")));
        return Writer.TakeBytes();
    }

protected:
    // Driver and ClientWorld are both set before the first ASSERT, because googletest runs
    // TearDown even after a fatal failure here.
    void SetUp() override
    {
        ProcessNewlyLoadedUObjects();
        ServerTransport = Network.CreateEndpoint(FNetAddress::IPv4Loopback(7777));
        ClientTransport = Network.CreateEndpoint(FNetAddress::IPv4Loopback(0));
        Server.OnConnectionAccepted = [this](FNetConnectionLink& Link) { ServerLink = &Link; };
        Server.Listen(*ServerTransport);
        ClientWorld = UWorld::CreateWorld(NM_Client, FString(TEXT("ClientYard")));
        Driver = NewObject<UNetDriver>(GetTransientPackage());
        Driver->AddToRoot();
        Driver->ClientMapLoader = [this](const FString&, const FString&, FString&) { return ClientWorld; };
        FString Error;
        ASSERT_TRUE(Driver->InitConnect(*ClientTransport, ServerTransport->GetLocalAddress(), FString(), Error));
        ASSERT_TRUE(StepUntil([this] { return ServerLink && ServerLink->GetDeliveredCount() > 0; }));
        FNetReceivedMessage Hello;
        ASSERT_TRUE(ServerLink->ReceiveMessage(Hello));
        Send(Welcome());
        ASSERT_TRUE(StepUntil([this] { return ClientWorld->GetNetDriver() == Driver; }));
    }

    // The order matters: the driver shuts down while its transport and world still exist, leaves
    // the root set so that CollectGarbage can take it, and is detached from the world before that
    // is destroyed.
    void TearDown() override
    {
        Driver->Shutdown(FString(TEXT("test over")));
        Driver->RemoveFromRoot();
        ClientWorld->NetDriver = nullptr;
        ClientWorld->DestroyWorld();
        CollectGarbage();
    }

    void Send(const TArray<uint8>& Message) { ServerLink->SendReliable(Message); }

    void Step()
    {
        Network.AdvanceTime(1.0 / 30.0);
        Time += 1.0 / 30.0;
        Server.Tick(Time);
        // Until the welcome is handled the world doesn't hold the driver, so the driver is ticked
        // directly. Afterwards the world's tick takes over.
        ClientWorld->GetNetDriver() == Driver ? ClientWorld->Tick(LEVELTICK_All, 1.0f / 30.0f)
                                              : (Driver->TickDispatch(1.0f / 30.0f), Driver->TickFlush(0.0f));
    }

    // Tests the predicate before each step, so a condition that already holds costs no frame, and
    // once more at the end, so it should have no side effects. The default 200 frames are about
    // 6.7 simulated seconds.
    template <class TPredicate>
    bool StepUntil(TPredicate Predicate, int32 MaxFrames = 200)
    {
        for (int32 Frame = 0; Frame < MaxFrames && !Predicate(); ++Frame)
        {
            Step();
        }
        return Predicate();
    }

    // Members are destroyed in reverse order, so the server goes before the transport it listens
    // on, and both transports before the network that created them.
    FLoopbackNetwork Network;
    TUniquePtr<FLoopbackEndpoint> ServerTransport;
    TUniquePtr<FLoopbackEndpoint> ClientTransport;
    FNetServerEndpoint Server;
    FNetConnectionLink* ServerLink = nullptr;
    UWorld* ClientWorld = nullptr;
    UNetDriver* Driver = nullptr;
    double Time = 0.0;
};

// Has the same fields in the same order as SpawnWatched, but names World, a class that isn't an
// actor. It is turned down for its class, not its form.
TArray<uint8> SpawnOfNonActorClass()
{
    FNetByteWriter Writer(256);
    Writer.WriteUInt8(3);
    Writer.WriteVarUInt32(5);
    Writer.WriteUInt8(2);
    Writer.WriteStringUtf8(FString(TEXT("/Script/Engine")));
    Writer.WriteVarUInt32(1);
    Writer.WriteStringUtf8(FString(TEXT("World")));
    Writer.WriteStringUtf8(FString(TEXT("Fake")));
    for (int32 Index = 0; Index < 6; ++Index)
    {
        Writer.WriteDouble(0.0);
    }
    Writer.WriteUInt8(1);
    Writer.WriteUInt8(0);
    return Writer.TakeBytes();
}

TArray<uint8> SpawnAtInfinity()
{
    FNetByteWriter Writer(256);
    Writer.WriteUInt8(3);
    Writer.WriteVarUInt32(6);
    Writer.WriteUInt8(0);
    Writer.WriteStringUtf8(FString(TEXT("Fake")));
    Writer.WriteDouble(std::numeric_limits<double>::infinity());
    return Writer.TakeBytes();
}

TEST_F(NetDriverClientRobustnessTest, MessagesAboutThingsThatDoNotExistHereAreIgnored)
{
    // Nothing with id 9 was ever spawned, but these messages are complete, unlike the malformed
    // cases: {4, 9, 0, 0, 0} goes on where {4, 9} stops, and {11, 9, 2} differs from the rejected
    // {11, 9, 3} in its last byte alone.
    const TArray<uint8> Messages[] = {SpawnOfNonActorClass(), TArray<uint8>{4, 9, 0, 0, 0}, TArray<uint8>{5, 9},
                                      TArray<uint8>{9, 1, 0, 1, 0, 1, 0, 18, 0}, TArray<uint8>{11, 9, 2}};
    for (const TArray<uint8>& Message : Messages)
    {
        Send(Message);
    }
    // An ignored message gives no event to wait for, so a fixed ten frames let the driver read
    // them.
    for (int32 Frame = 0; Frame < 10; ++Frame)
    {
        Step();
    }
    EXPECT_TRUE(Driver->ServerConnection->IsOpen());
}

// A blocking volume: an actor with a root component that moves only when told to.
TArray<uint8> SpawnWatched(uint32 NetId)
{
    FNetByteWriter Writer(256);
    Writer.WriteUInt8(3);
    Writer.WriteVarUInt32(NetId);
    Writer.WriteUInt8(2);
    Writer.WriteStringUtf8(FString(TEXT("/Script/Engine")));
    Writer.WriteVarUInt32(1);
    Writer.WriteStringUtf8(FString(TEXT("BlockingVolume")));
    Writer.WriteStringUtf8(FString(TEXT("Watched")));
    for (int32 Index = 0; Index < 6; ++Index)
    {
        Writer.WriteDouble(0.0);
    }
    Writer.WriteUInt8(1);
    Writer.WriteUInt8(0);
    return Writer.TakeBytes();
}

// One batch with one state for the actor, whole or against the receiver's state as of Baseline's batch.
TArray<uint8> MovementBatch(uint16 Sequence, uint32 NetId, const FVector& Location, bool bRelative = false,
                            uint16 Baseline = 0)
{
    FNetByteWriter Writer(256);
    Writer.WriteUInt8(9);
    Writer.WriteUInt16(Sequence);
    // A whole state names its own batch as baseline, so batch 10 writes 10 twice. A relative one
    // names an earlier batch: 11 against 3 writes 11, then 3.
    Writer.WriteUInt16(bRelative ? Baseline : Sequence);
    Writer.WriteUInt16(1);
    Writer.WriteVarInt32(static_cast<int32>(NetId));
    // The reference a relative state is written against. Its content doesn't matter to the test,
    // which names a baseline that the receiver never got.
    const FQuantizedMovement Zero;
    ReplicatedMovement::Write(Writer, FQuantizedMovement::Make(Location, FRotator::ZeroRotator, FVector::ZeroVector),
                              bRelative ? &Zero : nullptr);
    return Writer.TakeBytes();
}

TEST_F(NetDriverClientRobustnessTest, AnOlderOrUndecodableMovementStateNeverMovesAWatchedActor)
{
    constexpr uint32 NetId = 12;
    Send(SpawnWatched(NetId));
    ASSERT_TRUE(StepUntil([this] { return Driver->GetObjectFromNetId(NetId) != nullptr; }));
    AActor* const Watched = Cast<AActor>(Driver->GetObjectFromNetId(NetId));
    ASSERT_NE(Watched, nullptr);
    ServerLink->SendUnreliable(MovementBatch(10, NetId, FVector(100.0, 0.0, 0.0)));
    ASSERT_TRUE(StepUntil([&] { return Watched->GetActorLocation().Equals(FVector(100.0, 0.0, 0.0), 0.01); }));

    struct FCase
    {
        const char* Name;
        TArray<uint8> Batch;
    };
    // Sequence order wraps around: 10 - 20 as uint16 is 65526, a larger number that still lies 20
    // steps before 10. Sequence 11 is newer than 10 but builds on batch 3, which was never sent.
    const FCase Stale[] = {
        {"an older batch", MovementBatch(9, NetId, FVector(-500.0, 0.0, 0.0))},
        {"a batch from before the sequence wrapped",
         MovementBatch(static_cast<uint16>(10 - 20), NetId, FVector(-500.0, 0.0, 0.0))},
        {"a state against a baseline never received", MovementBatch(11, NetId, FVector(-500.0, 0.0, 0.0), true, 3)},
    };
    for (const FCase& Case : Stale)
    {
        ServerLink->SendUnreliable(Case.Batch);
        for (int32 Frame = 0; Frame < 5; ++Frame)
        {
            Step();
            EXPECT_TRUE(Watched->GetActorLocation().Equals(FVector(100.0, 0.0, 0.0), 0.01))
                << Case.Name << " " << Watched->GetActorLocation().ToString().ToUtf8();
        }
    }
    // A newer whole state must still move the actor, which shows that it stood still because the
    // batches were dropped, not because movement had stopped working.
    ServerLink->SendUnreliable(MovementBatch(12, NetId, FVector(120.0, 0.0, 0.0)));
    EXPECT_TRUE(StepUntil([&] { return Watched->GetActorLocation().Equals(FVector(120.0, 0.0, 0.0), 0.01); }));
    EXPECT_TRUE(Driver->ServerConnection->IsOpen());
}

// Make is a plain function pointer, so free functions, the static Welcome and lambdas without
// captures all fit. Name becomes the test's suffix, so googletest needs it unique and limited to
// letters, digits and underscores.
struct FMalformedCase
{
    const char* Name;
    TArray<uint8> (*Make)();
};

class NetDriverMalformedServerMessageTest : public NetDriverClientRobustnessTest,
                                            public testing::WithParamInterface<FMalformedCase>
{
};

// The close must come within 30 frames, one simulated second, and the world must still hold its
// driver afterwards.
TEST_P(NetDriverMalformedServerMessageTest, ClosesTheConnectionWithAReason)
{
    Send(GetParam().Make());
    EXPECT_TRUE(StepUntil([this] { return !Driver->ServerConnection->IsOpen(); }, 30));
    EXPECT_FALSE(Driver->ServerConnection->CloseReason.IsEmpty());
    EXPECT_EQ(ClientWorld->GetNetDriver(), Driver);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetDriverMalformedServerMessageTest,
                         testing::Values(FMalformedCase{"NonFiniteLocation", &SpawnAtInfinity},
                                         FMalformedCase{"SecondWelcome", &NetDriverClientRobustnessTest::Welcome},
                                         FMalformedCase{"TruncatedState",
                                                        [] {
                                                            return TArray<uint8>{4, 9};
                                                        }},
                                         FMalformedCase{"HelloFromTheServer",
                                                        [] {
                                                            return TArray<uint8>{1, 0};
                                                        }},
                                         FMalformedCase{"ServerCallFromTheServer",
                                                        []
                                                        {
                                                            FNetByteWriter Writer(64);
                                                            Writer.WriteUInt8(6);
                                                            Writer.WriteUInt8(7);
                                                            return Writer.TakeBytes();
                                                        }},
                                         FMalformedCase{"TruncatedRole",
                                                        [] {
                                                            return TArray<uint8>{11, 9};
                                                        }},
                                         FMalformedCase{"RoleOfAuthority",
                                                        [] {
                                                            // Id 9 is unknown here too, yet this must close the
                                                            // connection while {11, 9, 2} is ignored: a bad role
                                                            // counts even when the actor doesn't exist.
                                                            return TArray<uint8>{11, 9, 3};
                                                        }},
                                         FMalformedCase{"RoleWithTrailingBytes",
                                                        [] {
                                                            return TArray<uint8>{11, 9, 1, 0};
                                                        }},
                                         FMalformedCase{"UnknownKind", [] { return TArray<uint8>{99}; }},
                                         FMalformedCase{"Empty", [] { return TArray<uint8>(); }}),
                         [](const testing::TestParamInfo<FMalformedCase>& Info)
                         { return std::string(Info.param.Name); });
} // namespace

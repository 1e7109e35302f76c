/*
 * Sends random, mutated and oversized datagrams into a running server with two connected clients,
 * then checks that the client which was left alone still works. SetUp connects both and records
 * genuine packets as samples, RandomBytes and Mutate produce the input, and Deliver chooses which
 * endpoint sends it and to whom. Each test ends with ExpectBystanderUnharmed, which gives the
 * verdict. All random choices come from one generator, so adding or removing a draw changes
 * everything that follows it.
 */
#include "NetScenario.h"

#include "Logging/LogCapture.h"
#include "Net/NetHandshake.h"
#include "Net/NetPacket.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
// Hostile datagrams of every sort, a bounded number of each. Whatever arrives, the endpoints must not crash
// or leak, and may close only the connection a datagram came on.
class NetRobustness : public testing::Test
{
protected:
    void SetUp() override
    {
        // The victim has to be added first: Deliver and the oversize test reach its transport as
        // client 0.
        Victim = &Scenario.AddClient();
        Bystander = &Scenario.AddClient();
        ASSERT_TRUE(Scenario.ConnectAll());
        Stranger = Scenario.Network.CreateEndpoint(FNetAddress::IPv4(10, 9, 9, 9, 999));

        // Real traffic to mutate: a few reliable messages, some of them fragmented, and the handshake.
        for (int32 Index = 0; Index < 20; ++Index)
        {
            TArray<uint8> Data;
            // Sizes run from 0 to 2850 bytes, so the samples cover empty messages as well as long
            // ones. The unreliable copy sent back is capped at 500.
            Data.AddZeroed(Index * 150);
            Victim->GetLink()->SendReliable(Data);
            Scenario.ServerLinkOf(*Victim)->SendUnreliable(Data.GetData(), std::min(Data.Num(), 500));
            Scenario.Step();
        }
        Samples = Scenario.ServerTransport.Sent;
        FNetHandshakeMessage Request;
        Request.Kind = ENetMessageKind::ConnectionRequest;
        const TArray<uint8> RequestBytes = EncodeHandshake(Request);
        // The request and the response have to stay the last two samples, because the flood test
        // picks from the end of the list to get handshake messages only.
        Samples.emplace_back(RequestBytes.GetData(), RequestBytes.GetData() + RequestBytes.Num());
        Request.Kind = ENetMessageKind::ChallengeResponse;
        const TArray<uint8> ResponseBytes = EncodeHandshake(Request);
        Samples.emplace_back(ResponseBytes.GetData(), ResponseBytes.GetData() + ResponseBytes.Num());
        ASSERT_GT(Samples.size(), 20u);
    }

    void TearDown() override { Stranger.Reset(); }

    std::vector<uint8> RandomBytes(int32 Size)
    {
        std::vector<uint8> Bytes(static_cast<size_t>(Size));
        for (uint8& Byte : Bytes)
        {
            Byte = static_cast<uint8>(Random());
        }
        return Bytes;
    }

    // Bytes is taken by value, so the stored sample is not changed. One to four edits follow, each
    // flipping a bit, overwriting a byte, cutting the tail or inserting a byte.
    std::vector<uint8> Mutate(std::vector<uint8> Bytes)
    {
        const int32 Edits = 1 + static_cast<int32>(Random() % 4);
        // A cut at position 0 empties the vector. The loop then has to stop, since the next
        // position would be taken modulo zero.
        for (int32 Edit = 0; Edit < Edits && !Bytes.empty(); ++Edit)
        {
            const size_t At = Random() % Bytes.size();
            switch (Random() % 4)
            {
            case 0:
                Bytes[At] ^= static_cast<uint8>(1u << (Random() % 8));
                break;
            case 1:
                Bytes[At] = static_cast<uint8>(Random());
                break;
            case 2:
                Bytes.resize(At);
                break;
            default:
                Bytes.insert(Bytes.begin() + static_cast<std::ptrdiff_t>(At), static_cast<uint8>(Random()));
                break;
            }
        }
        return Bytes;
    }

    // Sends from the stranger, the victim's own address, or the server to the victim.
    void Deliver(const std::vector<uint8>& Bytes)
    {
        // Cuts can leave nothing and inserts can push a full packet over the limit. Both are
        // skipped here, and OversizedInputIsRefusedAtEveryDoor covers sizes above the limit.
        if (Bytes.empty() || Bytes.size() > static_cast<size_t>(NetMaxDatagramBytes))
        {
            return;
        }
        const FNetAddress Server = Scenario.ServerSocket->GetLocalAddress();
        const int32 Size = static_cast<int32>(Bytes.size());
        switch (Random() % 3)
        {
        case 0:
            Stranger->Send(Server, Bytes.data(), Size);
            break;
        case 1:
            Scenario.GetClient(0).Transport->Send(Server, Bytes.data(), Size);
            break;
        default:
            Scenario.ServerSocket->Send(Scenario.AddressOf(*Victim), Bytes.data(), Size);
            break;
        }
    }

    void ExpectBystanderUnharmed()
    {
        FNetConnectionLink* ToBystander = Scenario.ServerLinkOf(*Bystander);
        ASSERT_NE(ToBystander, nullptr);
        const TArray<uint8> Probe{1, 2, 3};
        ASSERT_TRUE(Bystander->GetLink()->SendReliable(Probe));
        Scenario.Simulate(0.2);
        FNetReceivedMessage Message;
        bool bFound = false;
        // Reads the whole queue and looks for the probe anywhere in it, so other messages ahead of
        // it do no harm.
        while (ToBystander->ReceiveMessage(Message))
        {
            bFound = bFound || Message.Data == Probe;
        }
        EXPECT_TRUE(bFound);
        EXPECT_EQ(Bystander->GetState(), ENetConnectionState::Connected);
        // This is an upper bound because input sent from the victim's own address may rightly
        // close the victim's connection. No input may add a third.
        EXPECT_LE(Scenario.Server.GetConnectionCount(), 2);
        for (const ENetCloseCause Cause : Scenario.ClosedCauses)
        {
            EXPECT_NE(Cause, ENetCloseCause::TimedOut);
        }
    }

    FNetScenario Scenario;
    FNetClientEndpoint* Victim = nullptr;
    FNetClientEndpoint* Bystander = nullptr;
    TUniquePtr<FLoopbackEndpoint> Stranger;
    std::vector<std::vector<uint8>> Samples;
    // The seed is fixed and each test gets a new fixture, so every run repeats the same sequence
    // and a failure can be reproduced.
    std::mt19937 Random{12345};
};

TEST_F(NetRobustness, RandomDatagramsOfEverySize)
{
    FLogCapture Quiet;
    for (int32 Iteration = 0; Iteration < 3000; ++Iteration)
    {
        std::vector<uint8> Bytes = RandomBytes(1 + static_cast<int32>(Random() % NetMaxDatagramBytes));
        // Half of them get our magic and version, so they reach the parsers behind the header check.
        if (Iteration % 2 == 0 && Bytes.size() >= 4)
        {
            Bytes[0] = NetProtocolMagic0;
            Bytes[1] = NetProtocolMagic1;
            Bytes[2] = NetProtocolVersion;
            // Kinds 1 and 2 are the ones a header may carry, so these datagrams pass the header
            // check and their random body reaches the code behind it.
            Bytes[3] = static_cast<uint8>(1 + Random() % 2);
        }
        Deliver(Bytes);
        if (Iteration % 20 == 0)
        {
            Scenario.Step();
        }
    }
    // The last step in the loop comes at iteration 2980, so this one handles the datagrams sent
    // after it.
    Scenario.Step();
    ExpectBystanderUnharmed();
}

TEST_F(NetRobustness, TruncatedAndMutatedRealPackets)
{
    FLogCapture Quiet;
    for (int32 Iteration = 0; Iteration < 4000; ++Iteration)
    {
        const std::vector<uint8>& Sample = Samples[Random() % Samples.size()];
        if (Iteration % 4 == 0)
        {
            // The length runs from 0 to the full size, hence the + 1. An uncut packet is a useful
            // case too, since it arrives as a replay.
            Deliver(std::vector<uint8>(Sample.begin(),
                                       Sample.begin() + static_cast<std::ptrdiff_t>(Random() % (Sample.size() + 1))));
        }
        else
        {
            Deliver(Mutate(Sample));
        }
        if (Iteration % 20 == 0)
        {
            Scenario.Step();
        }
    }
    Scenario.Step();
    ExpectBystanderUnharmed();
}

TEST_F(NetRobustness, OversizedInputIsRefusedAtEveryDoor)
{
    // The header is made valid below so that size is the only reason left to refuse the data.
    std::vector<uint8> Huge = RandomBytes(4 * NetMaxDatagramBytes);
    Huge[0] = NetProtocolMagic0;
    Huge[1] = NetProtocolMagic1;
    Huge[2] = NetProtocolVersion;
    Huge[3] = static_cast<uint8>(ENetPacketKind::Connected);
    const FNetAddress Server = Scenario.ServerSocket->GetLocalAddress();
    for (int32 Size : {NetMaxDatagramBytes + 1, 2 * NetMaxDatagramBytes, 4 * NetMaxDatagramBytes})
    {
        EXPECT_FALSE(Scenario.GetClient(0).Transport->Send(Server, Huge.data(), Size));
    }
    // Handed straight to a link, past any transport, it is ignored rather than read.
    FNetConnectionLink* Link = Scenario.ServerLinkOf(*Victim);
    ASSERT_NE(Link, nullptr);
    // An unchanged count shows that the link dropped the data before treating it as a packet, and
    // the link must stay open as well.
    const uint64 Before = Link->GetStats().PacketsReceived;
    Link->ProcessPacket(Huge.data(), static_cast<int32>(Huge.size()), Scenario.Now());
    EXPECT_EQ(Link->GetStats().PacketsReceived, Before);
    EXPECT_TRUE(Link->IsOpen());
    ExpectBystanderUnharmed();
}

TEST_F(NetRobustness, NothingIsAllocatedForAFloodOfStrangers)
{
    FLogCapture Quiet;
    std::vector<TUniquePtr<FLoopbackEndpoint>> Strangers;
    for (int32 Index = 0; Index < 50; ++Index)
    {
        Strangers.push_back(Scenario.Network.CreateEndpoint(FNetAddress::IPv4(10, 1, 0, static_cast<uint8>(Index), 1)));
    }
    const FNetAddress Server = Scenario.ServerSocket->GetLocalAddress();
    for (int32 Iteration = 0; Iteration < 2000; ++Iteration)
    {
        // Picks one of the last two samples, the handshake request or the response, which are the
        // messages a sender without a connection would use.
        const std::vector<uint8> Bytes = Mutate(Samples[Samples.size() - 1 - Random() % 2]);
        if (!Bytes.empty() && Bytes.size() <= static_cast<size_t>(NetMaxDatagramBytes))
        {
            Strangers[Random() % Strangers.size()]->Send(Server, Bytes.data(), static_cast<int32>(Bytes.size()));
        }
        if (Iteration % 50 == 0)
        {
            Scenario.Step();
        }
    }
    Scenario.Step();
    // Exact here, unlike the upper bound in ExpectBystanderUnharmed: nothing is sent from a
    // client's address, so both connections must survive and no stranger may gain one.
    EXPECT_EQ(Scenario.Server.GetConnectionCount(), 2);
    EXPECT_EQ(Scenario.ServerTransport.OversizedHandshakeReplies, 0);
    Strangers.clear();
    ExpectBystanderUnharmed();
}
} // namespace

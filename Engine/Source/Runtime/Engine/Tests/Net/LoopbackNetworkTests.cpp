/*
 * Checks an in-memory datagram network that runs on a simulated clock instead of real sockets. The
 * fixture binds endpoints A and B to one network; a test sends from A, advances the clock and
 * reads what has become due at B. The cases cover latency, loss, duplication, reordering, size and
 * address limits, and the binding of ports. Nothing waits on real time, and the random impairments
 * are drawn from a seed, so results can be repeated exactly.
 */
#include "Net/LoopbackNetwork.h"
#include "Net/NetProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class LoopbackNetworkTest : public testing::Test
{
protected:
    void Bind(const FLoopbackSettings& Settings = FLoopbackSettings(), uint64 Seed = 1)
    {
        // The old endpoints go before the network that made them is replaced, so neither outlives
        // it. TearDown keeps the same order.
        A.Reset();
        B.Reset();
        Network = MakeUnique<FLoopbackNetwork>(Seed, Settings);
        A = Network->CreateEndpoint(FNetAddress::IPv4Loopback(1000));
        B = Network->CreateEndpoint(FNetAddress::IPv4Loopback(2000));
    }

    void TearDown() override
    {
        A.Reset();
        B.Reset();
    }

    // Sends Count one-byte datagrams from A to B numbered 0..Count-1, then lets a second pass.
    std::vector<uint8> SendAndCollect(int32 Count)
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            // The payload is the datagram's number, which lets the receiver spot gaps, repeats and
            // swaps. One byte holds 0 to 255, so a Count above 256 would make numbers repeat.
            const uint8 Byte = static_cast<uint8>(Index);
            EXPECT_TRUE(A->Send(B->GetLocalAddress(), &Byte, 1));
        }
        // One second is well past the longest delay set by the jitter case, 0.01 + 0.2 seconds, so
        // a datagram still missing afterwards counts as lost, not late.
        Network->AdvanceTime(1.0);
        std::vector<uint8> Received;
        uint8 Buffer[NetMaxDatagramBytes];
        FNetAddress From;
        while (B->Receive(From, Buffer, sizeof(Buffer)) > 0)
        {
            EXPECT_EQ(From, A->GetLocalAddress());
            Received.push_back(Buffer[0]);
        }
        return Received;
    }

    TUniquePtr<FLoopbackNetwork> Network;
    TUniquePtr<FLoopbackEndpoint> A;
    TUniquePtr<FLoopbackEndpoint> B;
};

TEST_F(LoopbackNetworkTest, DeliversOnlyOnceTheClockPassesTheLatency)
{
    FLoopbackSettings Settings;
    Settings.LatencySeconds = 0.1;
    Bind(Settings);
    const uint8 Payload[3] = {1, 2, 3};
    ASSERT_TRUE(A->Send(B->GetLocalAddress(), Payload, 3));

    uint8 Buffer[NetMaxDatagramBytes];
    FNetAddress From;
    Network->AdvanceTime(0.05);
    EXPECT_EQ(B->Receive(From, Buffer, sizeof(Buffer)), 0);
    // The two advances add up to the latency of 0.1 seconds. After the first 0.05 nothing is due;
    // reaching 0.1 is already enough for delivery.
    Network->AdvanceTime(0.05);
    ASSERT_EQ(B->Receive(From, Buffer, sizeof(Buffer)), 3);
    EXPECT_EQ(Buffer[2], 3);
    EXPECT_EQ(From, A->GetLocalAddress());
    // A datagram is handed out once, so the queue is empty again after the successful read.
    EXPECT_EQ(B->Receive(From, Buffer, sizeof(Buffer)), 0);
}

TEST_F(LoopbackNetworkTest, PerfectNetworkKeepsOrderAndLosesNothing)
{
    Bind();
    const std::vector<uint8> Received = SendAndCollect(200);
    ASSERT_EQ(Received.size(), 200u);
    for (size_t Index = 0; Index < Received.size(); ++Index)
    {
        EXPECT_EQ(Received[Index], static_cast<uint8>(Index));
    }
}

TEST_F(LoopbackNetworkTest, ImpairmentsFollowTheSettingsAndTheSeed)
{
    struct FCase
    {
        const char* Name;
        FLoopbackSettings Settings;
        bool bExpectLoss;
        bool bExpectDuplicates;
        bool bExpectReordering;
    };
    FCase Cases[] = {
        {"loss", {}, true, false, false},
        {"duplication", {}, false, true, false},
        {"jitter", {}, false, false, true},
        {"reordering", {}, false, false, true},
    };
    // Each case turns on one kind of impairment, so an effect that shows up in the wrong row
    // points to a setting that leaks into another.
    Cases[0].Settings.LossFraction = 0.3;
    Cases[1].Settings.DuplicateFraction = 0.3;
    Cases[2].Settings.LatencySeconds = 0.01;
    Cases[2].Settings.JitterSeconds = 0.2;
    Cases[3].Settings.ReorderFraction = 0.3;

    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Bind(Case.Settings, 42);
        const std::vector<uint8> First = SendAndCollect(200);
        // Binding again builds a new network and restarts its random sequence at 42. Without this
        // the second run would continue the first sequence and could differ.
        Bind(Case.Settings, 42);
        EXPECT_EQ(SendAndCollect(200), First) << "same seed, same outcome";

        // Counts arrivals per number. If 0, 2, 1, 1 arrived, Seen[1] would be 2, a duplicate, and
        // the step from 2 to 1 would mark reordering. Equal neighbours do not, because the
        // comparison is strict. A count of 0 is a loss.
        std::vector<int32> Seen(200, 0);
        bool bReordered = false;
        for (size_t Index = 0; Index < First.size(); ++Index)
        {
            ++Seen[First[Index]];
            bReordered = bReordered || (Index > 0 && First[Index] < First[Index - 1]);
        }
        const bool bLost = std::count(Seen.begin(), Seen.end(), 0) > 0;
        const bool bDuplicated = std::count_if(Seen.begin(), Seen.end(), [](int32 N) { return N > 1; }) > 0;
        EXPECT_EQ(bLost, Case.bExpectLoss);
        EXPECT_EQ(bDuplicated, Case.bExpectDuplicates);
        EXPECT_EQ(bReordered, Case.bExpectReordering);
    }
}

TEST_F(LoopbackNetworkTest, RefusesWhatNoTransportMaySend)
{
    Bind();
    // One byte over the limit. The expected error text names 1201 bytes, so the limit is 1200, and
    // a datagram of exactly that size must still go out.
    std::vector<uint8> Big(NetMaxDatagramBytes + 1, 0);
    EXPECT_FALSE(A->Send(B->GetLocalAddress(), Big.data(), static_cast<int32>(Big.size())));
    EXPECT_TRUE(A->GetLastError().Contains(TEXT("1201 bytes")));
    EXPECT_TRUE(A->Send(B->GetLocalAddress(), Big.data(), NetMaxDatagramBytes));
    EXPECT_FALSE(A->Send(B->GetLocalAddress(), Big.data(), 0));
    // A is bound to an IPv4 address, so an IPv6 destination is refused when sending instead of
    // being lost on the way.
    EXPECT_FALSE(A->Send(FNetAddress::IPv6Loopback(2000), Big.data(), 1));
    EXPECT_TRUE(A->GetLastError().Contains(TEXT("family")));
    // Unbound destinations swallow datagrams, as UDP does.
    EXPECT_TRUE(A->Send(FNetAddress::IPv4Loopback(3000), Big.data(), 1));
}

TEST_F(LoopbackNetworkTest, DatagramsLargerThanTheBufferAreDiscardedWhole)
{
    Bind();
    const uint8 Payload[8] = {};
    ASSERT_TRUE(A->Send(B->GetLocalAddress(), Payload, 8));
    ASSERT_TRUE(A->Send(B->GetLocalAddress(), Payload, 2));
    // Four bytes cannot hold the first datagram of 8. A single Receive must skip it and return the
    // second one of 2 bytes, with no truncated remains in between.
    uint8 Buffer[4];
    FNetAddress From;
    EXPECT_EQ(B->Receive(From, Buffer, sizeof(Buffer)), 2);
}

TEST_F(LoopbackNetworkTest, BindingChecksTheAddress)
{
    Bind();
    FString Error;
    // Port 1000 is held by A since Bind. The default address in the check after it must be refused
    // as well.
    EXPECT_FALSE(Network->CreateEndpoint(FNetAddress::IPv4Loopback(1000), &Error));
    EXPECT_TRUE(Error.Contains(TEXT("already in use")));
    EXPECT_FALSE(Network->CreateEndpoint(FNetAddress(), &Error));

    // Port 0 asks the network to pick a free port. Both endpoints stay alive during the
    // comparison, so the two picks have to differ.
    TUniquePtr<FLoopbackEndpoint> Picked = Network->CreateEndpoint(FNetAddress::IPv4Loopback(0));
    ASSERT_TRUE(Picked);
    EXPECT_NE(Picked->GetLocalAddress().Port, 0);
    TUniquePtr<FLoopbackEndpoint> Another = Network->CreateEndpoint(FNetAddress::IPv4Loopback(0));
    ASSERT_TRUE(Another);
    EXPECT_NE(Another->GetLocalAddress(), Picked->GetLocalAddress());

    // A destroyed endpoint frees its address.
    const FNetAddress Freed = Picked->GetLocalAddress();
    Picked.Reset();
    EXPECT_TRUE(Network->CreateEndpoint(Freed));
}
} // namespace

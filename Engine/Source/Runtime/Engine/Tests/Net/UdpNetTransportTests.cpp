/*
 * Tests the UDP transport on real loopback sockets, first alone and then beneath a client and a
 * server endpoint. Sockets are opened on port 0, so the system picks free ports and the tests
 * depend on no fixed number. As the kernel delivers in its own time, every wait is a bounded loop
 * that yields between tries. The connection test feeds the endpoints a clock of its own, so their
 * idea of time does not depend on the machine's speed.
 */
#include "Net/NetClientEndpoint.h"
#include "Net/NetServerEndpoint.h"
#include "Net/UdpNetTransport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Reports a failed open with the transport's error but still returns the null pointer, so callers
// must assert on the result before using it.
TUniquePtr<FUdpNetTransport> OpenOrFail(const FNetAddress& Address)
{
    FString Error;
    TUniquePtr<FUdpNetTransport> Transport = FUdpNetTransport::Open(Address, Error);
    EXPECT_TRUE(Transport) << Error.ToUtf8();
    return Transport;
}

// Real sockets deliver on their own schedule; poll a bounded number of times, yielding, never sleeping.
int32 ReceiveSoon(INetTransport& Transport, FNetAddress& From, uint8* Buffer, int32 Capacity)
{
    // Any result not above zero counts as nothing yet. After the last attempt the function returns
    // 0, which fails the caller's size check instead of hanging the test.
    for (int32 Attempt = 0; Attempt < 100000; ++Attempt)
    {
        const int32 Size = Transport.Receive(From, Buffer, Capacity);
        if (Size > 0)
        {
            return Size;
        }
        std::this_thread::yield();
    }
    return 0;
}

TEST(UdpNetTransport, PortZeroPicksAPortAndDatagramsFlow)
{
    TUniquePtr<FUdpNetTransport> A = OpenOrFail(FNetAddress::IPv4Loopback(0));
    TUniquePtr<FUdpNetTransport> B = OpenOrFail(FNetAddress::IPv4Loopback(0));
    ASSERT_TRUE(A && B);
    EXPECT_NE(A->GetLocalAddress().Port, 0);
    EXPECT_NE(A->GetLocalAddress(), B->GetLocalAddress());

    // A datagram of exactly the largest allowed size. Its bytes count up and wrap, so byte 255 is
    // 255 and byte 256 is 0 again, and shifted or damaged content shows in the comparison.
    std::vector<uint8> Payload(NetMaxDatagramBytes);
    for (size_t Index = 0; Index < Payload.size(); ++Index)
    {
        Payload[Index] = static_cast<uint8>(Index);
    }
    ASSERT_TRUE(A->Send(B->GetLocalAddress(), Payload.data(), NetMaxDatagramBytes)) << A->GetLastError().ToUtf8();
    uint8 Buffer[NetMaxDatagramBytes];
    FNetAddress From;
    ASSERT_EQ(ReceiveSoon(*B, From, Buffer, sizeof(Buffer)), NetMaxDatagramBytes);
    EXPECT_EQ(From, A->GetLocalAddress());
    EXPECT_EQ(std::vector<uint8>(Buffer, Buffer + NetMaxDatagramBytes), Payload);
    // The queue must be empty now: the payload came as one datagram, with nothing left over.
    // Receive reports that with 0 and does not block.
    EXPECT_EQ(B->Receive(From, Buffer, sizeof(Buffer)), 0);
}

TEST(UdpNetTransport, ErrorsAreReportedClearly)
{
    TUniquePtr<FUdpNetTransport> A = OpenOrFail(FNetAddress::IPv4Loopback(0));
    ASSERT_TRUE(A);

    FString Error;
    // A still holds this port, so a second bind to the same address has to fail.
    EXPECT_FALSE(FUdpNetTransport::Open(A->GetLocalAddress(), Error));
    EXPECT_TRUE(Error.Contains(TEXT("cannot bind UDP socket to 127.0.0.1:"))) << Error.ToUtf8();
    // An address this machine does not have (a documentation range).
    EXPECT_FALSE(FUdpNetTransport::Open(FNetAddress::IPv4(192, 0, 2, 1, 0), Error));
    EXPECT_TRUE(Error.Contains(TEXT("192.0.2.1:0"))) << Error.ToUtf8();
    // A default-constructed address is refused too.
    EXPECT_FALSE(FUdpNetTransport::Open(FNetAddress(), Error));

    // One byte over the limit, 1201 against 1200, is refused by Send itself.
    std::vector<uint8> Big(NetMaxDatagramBytes + 1);
    EXPECT_FALSE(A->Send(A->GetLocalAddress(), Big.data(), static_cast<int32>(Big.size())));
    EXPECT_TRUE(A->GetLastError().Contains(TEXT("limit 1200"))) << A->GetLastError().ToUtf8();
    // A is an IPv4 socket and the target an IPv6 address. The size is 1, so only the family can be
    // the cause of the error.
    EXPECT_FALSE(A->Send(FNetAddress::IPv6Loopback(9), Big.data(), 1));
    EXPECT_TRUE(A->GetLastError().Contains(TEXT("family"))) << A->GetLastError().ToUtf8();
}

TEST(UdpNetTransport, IPv6LoopbackWhereAvailable)
{
    FString Error;
    // Opened directly and not through OpenOrFail, because a machine without IPv6 should skip this
    // test, not fail it. Once this open has worked, a failure of the second one counts.
    TUniquePtr<FUdpNetTransport> A = FUdpNetTransport::Open(FNetAddress::IPv6Loopback(0), Error);
    if (!A)
    {
        GTEST_SKIP() << "no IPv6 loopback here: " << Error.ToUtf8();
    }
    TUniquePtr<FUdpNetTransport> B = OpenOrFail(FNetAddress::IPv6Loopback(0));
    ASSERT_TRUE(B);
    const uint8 Payload[4] = {1, 2, 3, 4};
    ASSERT_TRUE(A->Send(B->GetLocalAddress(), Payload, 4)) << A->GetLastError().ToUtf8();
    uint8 Buffer[NetMaxDatagramBytes];
    FNetAddress From;
    ASSERT_EQ(ReceiveSoon(*B, From, Buffer, sizeof(Buffer)), 4);
    EXPECT_EQ(From, A->GetLocalAddress());
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // and leaves the port open.
    EXPECT_EQ(From.ToUtf8().rfind("[::1]:", 0), 0u);
}

TEST(UdpNetTransport, ConnectionRunsOverRealSockets)
{
    TUniquePtr<FUdpNetTransport> ServerSocket = OpenOrFail(FNetAddress::IPv4Loopback(0));
    TUniquePtr<FUdpNetTransport> ClientSocket = OpenOrFail(FNetAddress::IPv4Loopback(0));
    ASSERT_TRUE(ServerSocket && ClientSocket);
    // The endpoints are given references to the sockets. Declared after them, they are destroyed
    // before them.
    FNetServerEndpoint Server;
    Server.Listen(*ServerSocket);
    FNetClientEndpoint Client(*ClientSocket);

    // The clock is ours; the sockets are real. Each round yields, so bounded rounds cover the kernel's hops.
    double Now = 0.0;
    auto Round = [&]
    {
        // Each round is one millisecond on the test's clock, so 4000 rounds allow four seconds to
        // connect, however long they really take.
        Now += 0.001;
        Server.Tick(Now);
        Client.Tick(Now);
        std::this_thread::yield();
    };
    ASSERT_TRUE(Client.Connect(ServerSocket->GetLocalAddress(), Now));
    for (int32 Step = 0; Step < 4000 && Client.GetState() != ENetConnectionState::Connected; ++Step)
    {
        Round();
    }
    ASSERT_EQ(Client.GetState(), ENetConnectionState::Connected);
    ASSERT_EQ(Server.GetConnectionCount(), 1);
    FNetConnectionLink* ServerLink = Server.GetConnections()[0];

    TArray<uint8> Big;
    Big.AddZeroed(5000);
    // The message is more than four times the 1200 byte datagram limit. Only its last byte is not
    // zero, so a lost tail shows in the comparison.
    Big[4999] = 9;
    ASSERT_TRUE(Client.GetLink()->SendReliable(Big));
    ASSERT_TRUE(ServerLink->SendReliable(TArray<uint8>{7}));
    FNetReceivedMessage AtServer;
    FNetReceivedMessage AtClient;
    bool bServerGot = false;
    bool bClientGot = false;
    for (int32 Step = 0; Step < 8000 && !(bServerGot && bClientGot); ++Step)
    {
        Round();
        // The flag is tested first, so once a message has come ReceiveMessage is not called again
        // and cannot overwrite it.
        bServerGot = bServerGot || ServerLink->ReceiveMessage(AtServer);
        bClientGot = bClientGot || Client.GetLink()->ReceiveMessage(AtClient);
    }
    ASSERT_TRUE(bServerGot && bClientGot);
    EXPECT_EQ(AtServer.Data, Big);
    EXPECT_EQ(AtClient.Data, TArray<uint8>{7});

    Client.Disconnect(FString(TEXT("done")));
    // Both sides keep ticking after the disconnect, until the server has dropped its connection
    // too.
    for (int32 Step = 0; Step < 4000 && Server.GetConnectionCount() > 0; ++Step)
    {
        Round();
    }
    EXPECT_EQ(Server.GetConnectionCount(), 0);
}
} // namespace

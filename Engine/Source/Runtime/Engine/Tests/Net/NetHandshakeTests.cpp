/*
 * Drives the connection handshake from both sides. Some tests run real client endpoints through
 * the scenario, while others build request and response datagrams by hand and send them from a raw
 * loopback endpoint. For the raw tests, RequestCookie sends a request and hands back the cookie
 * from the challenge, Respond returns a cookie to the server, and TakeReplies with Decode turns
 * the answers into messages. The helpers step the scenario after sending but leave replies to
 * Respond queued, so a test has to drain them before it asks for another cookie.
 */
#include "NetScenario.h"

#include "Logging/LogCapture.h"
#include "Net/NetHandshake.h"
#include "Net/NetLog.h"
#include "Net/NetPacket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A scenario plus a raw endpoint that speaks the handshake by hand, as an attacker or a foreign client would.
class NetHandshakeTest : public testing::Test
{
protected:
    NetHandshakeTest() : Scenario(FLoopbackSettings(), MakeServerSettings())
    {
        Raw = Scenario.Network.CreateEndpoint(FNetAddress::IPv4(10, 0, 0, 9, 5000));
    }

    // Raw goes while Scenario, which holds the network that created it, is still alive. Member
    // order gives the same result, since Raw is declared after Scenario and is destroyed before
    // it.
    ~NetHandshakeTest() override { Raw.Reset(); }

    static FNetServerSettings MakeServerSettings()
    {
        FNetServerSettings Settings;
        // CookiesExpireAfterTwoWindows hard-codes this ten-second window in its clock arithmetic
        // and its delays, so the two have to change together.
        Settings.CookieWindowSeconds = 10.0;
        return Settings;
    }

    FNetAddress ServerAddress() const { return Scenario.ServerSocket->GetLocalAddress(); }

    void SendRaw(const TArray<uint8>& Datagram) { SendRaw(Datagram.GetData(), Datagram.Num()); }
    void SendRaw(const uint8* Data, int32 Size)
    {
        // A failed ASSERT returns from this helper only, so the calling test runs on. The bytes
        // are then left out of the total, which keeps RawBytesSent to what the endpoint accepted.
        ASSERT_TRUE(Raw->Send(ServerAddress(), Data, Size));
        RawBytesSent += Size;
    }

    // Everything the server sent back to the raw endpoint since the last call.
    std::vector<std::vector<uint8>> TakeReplies()
    {
        std::vector<std::vector<uint8>> Replies;
        uint8 Buffer[NetMaxDatagramBytes];
        FNetAddress From;
        int32 Size;
        while ((Size = Raw->Receive(From, Buffer, sizeof(Buffer))) > 0)
        {
            // Counted before the filter below, so the total covers every datagram drained here,
            // including those that are not returned.
            RawBytesReceived += Size;
            // Once the raw endpoint has a connection, its keep-alives are not handshake replies.
            if (Size >= NetPacketHeaderBytes && Buffer[3] == static_cast<uint8>(ENetPacketKind::Handshake))
            {
                // Byte 3 is the packet kind, behind two magic bytes and the version. The size is
                // tested first because Buffer is reused, and a short datagram would otherwise be
                // judged by bytes left from an earlier one.
                Replies.emplace_back(Buffer, Buffer + Size);
            }
        }
        return Replies;
    }

    static bool Decode(const std::vector<uint8>& Datagram, FNetHandshakeMessage& Out)
    {
        // The header is read first and leaves the reader at the message body, where
        // DecodeHandshake carries on. The full datagram size is passed along as well as the
        // reader.
        FNetByteReader Reader(Datagram.data(), static_cast<int32>(Datagram.size()));
        FNetPacketHeader Header;
        return ReadPacketHeader(Reader, Header) == ENetHeaderResult::Ok && Header.Kind == ENetPacketKind::Handshake &&
               DecodeHandshake(Reader, static_cast<int32>(Datagram.size()), Out);
    }

    // Sends a request with the salt and returns the challenge's cookie.
    FNetChallengeCookie RequestCookie(uint64 Salt)
    {
        FNetHandshakeMessage Request;
        Request.Kind = ENetMessageKind::ConnectionRequest;
        Request.ClientSalt = Salt;
        SendRaw(EncodeHandshake(Request));
        Scenario.Step();
        const auto Replies = TakeReplies();
        FNetHandshakeMessage Challenge;
        // Exactly one reply is expected, so anything still queued from an earlier step would fail
        // here. Callers drain with TakeReplies before they come back for another cookie.
        EXPECT_EQ(Replies.size(), 1u);
        if (Replies.size() != 1 || !Decode(Replies[0], Challenge))
        {
            ADD_FAILURE() << "no challenge";
            // This function returns a value, so it cannot use a fatal ASSERT. It records the
            // failure and returns a default cookie, and the test goes on with that.
            return FNetChallengeCookie();
        }
        EXPECT_EQ(Challenge.Kind, ENetMessageKind::Challenge);
        EXPECT_EQ(Challenge.ClientSalt, Salt);
        return Challenge.Cookie;
    }

    void Respond(uint64 Salt, const FNetChallengeCookie& Cookie)
    {
        FNetHandshakeMessage Response;
        Response.Kind = ENetMessageKind::ChallengeResponse;
        Response.ClientSalt = Salt;
        Response.Cookie = Cookie;
        // The server's answer, if there is one, stays queued for the caller to collect with
        // TakeReplies.
        SendRaw(EncodeHandshake(Response));
        Scenario.Step();
    }

    FNetScenario Scenario;
    TUniquePtr<FLoopbackEndpoint> Raw;
    int64 RawBytesSent = 0;
    int64 RawBytesReceived = 0;
};

TEST_F(NetHandshakeTest, ClientConnectsThroughChallengeAndAcceptance)
{
    FNetClientEndpoint& Client = Scenario.AddClient();
    EXPECT_EQ(Client.GetState(), ENetConnectionState::Idle);
    ASSERT_TRUE(Client.Connect(ServerAddress(), Scenario.Now()));
    EXPECT_EQ(Client.GetState(), ENetConnectionState::Connecting);
    // A second Connect is turned down while the first attempt is still running.
    EXPECT_FALSE(Client.Connect(ServerAddress(), Scenario.Now()));

    ASSERT_TRUE(Scenario.ConnectAll(1.0));
    EXPECT_EQ(Scenario.Server.GetConnectionCount(), 1);
    EXPECT_EQ(Scenario.AcceptedCount, 1);
    FNetConnectionLink* ServerLink = Scenario.ServerLinkOf(Client);
    ASSERT_NE(ServerLink, nullptr);
    ASSERT_NE(Client.GetLink(), nullptr);
    EXPECT_EQ(Client.GetLink()->GetId(), ServerLink->GetId());
    EXPECT_EQ(Client.GetLink()->GetRemoteAddress(), ServerAddress());
    EXPECT_EQ(Scenario.ServerTransport.OversizedHandshakeReplies, 0);
    // The challenge and the acceptance make two. The check is a lower bound because a resent
    // request or response can earn a further reply.
    EXPECT_GE(Scenario.ServerTransport.HandshakeRepliesSent, 2);

    // Opaque login traffic is the layer above's business; the link just carries it both ways.
    const TArray<uint8> Login{'h', 'i'};
    ASSERT_TRUE(Client.GetLink()->SendReliable(Login));
    Scenario.Simulate(0.1);
    FNetReceivedMessage Message;
    ASSERT_TRUE(ServerLink->ReceiveMessage(Message));
    EXPECT_EQ(Message.Data, Login);
    EXPECT_TRUE(Message.bReliable);
}

TEST_F(NetHandshakeTest, HandshakeSurvivesHeavyLoss)
{
    // A connection takes four datagrams: request, challenge, response and acceptance. If each is
    // lost independently half the time, a single pass succeeds about once in sixteen (0.5 to the
    // fourth power), so connecting within five seconds depends on resending.
    FLoopbackSettings Lossy;
    Lossy.LossFraction = 0.5;
    Lossy.LatencySeconds = 0.05;
    Scenario.Network.SetSettings(Lossy);
    Scenario.AddClient();
    Scenario.AddClient();
    EXPECT_TRUE(Scenario.ConnectAll(5.0));
    EXPECT_EQ(Scenario.Server.GetConnectionCount(), 2);
    // Resent responses must not be announced as new connections, so two clients give exactly two
    // acceptances however many datagrams were repeated.
    EXPECT_EQ(Scenario.AcceptedCount, 2);
}

TEST_F(NetHandshakeTest, ChallengeHoldsNoStateAndRepliesNeverOutgrowRequests)
{
    // Fifty different salts from one address mean fifty separate attempts, none of which is
    // answered with a cookie. Each must earn a challenge and leave no connection behind.
    for (uint64 Salt = 1; Salt <= 50; ++Salt)
    {
        RequestCookie(Salt);
    }
    EXPECT_EQ(Scenario.Server.GetConnectionCount(), 0);
    EXPECT_EQ(Scenario.Server.GetStats().ChallengesSent, 50u);
    // The totals cover all fifty exchanges, so the server must not send back more than it was sent
    // to an address that has not yet proved it can receive.
    EXPECT_LE(RawBytesReceived, RawBytesSent);
    EXPECT_EQ(Scenario.ServerTransport.OversizedHandshakeReplies, 0);
}

TEST_F(NetHandshakeTest, RequestsShorterThanThePaddedSizeGetNoReply)
{
    FNetHandshakeMessage Request;
    Request.Kind = ENetMessageKind::ConnectionRequest;
    const TArray<uint8> Full = EncodeHandshake(Request);
    ASSERT_EQ(Full.Num(), NetConnectionRequestBytes);
    // These are a bare header, a header with nine bytes of body, and a request one byte short of
    // its padded size.
    for (int32 Size : {NetPacketHeaderBytes, NetPacketHeaderBytes + 9, NetConnectionRequestBytes - 1})
    {
        SendRaw(Full.GetData(), Size);
    }
    // One byte too many is refused as well, so the request size is exact and not just a minimum.
    // With the three short ones this makes the four malformed datagrams counted below.
    std::vector<uint8> Longer(Full.GetData(), Full.GetData() + Full.Num());
    Longer.push_back(0);
    SendRaw(Longer.data(), static_cast<int32>(Longer.size()));
    Scenario.Step();
    EXPECT_TRUE(TakeReplies().empty());
    EXPECT_EQ(Scenario.Server.GetStats().MalformedDatagrams, 4u);
}

TEST_F(NetHandshakeTest, OnlyAGenuineFreshCookieFromTheSameAddressAndAttemptConnects)
{
    struct FCase
    {
        const char* Name;
        // Turns the genuine cookie and salt into what the attacker sends.
        void (*Tamper)(FNetChallengeCookie& Cookie, uint64& Salt);
        bool bExpired;
    };
    // Each case changes one thing and leaves the rest genuine, so a rejection points at that part.
    // The salt case turns 77 into 76, which the cookie was not issued for. The epoch cases have to
    // count as forged and not as expired, which shows that an epoch cannot be edited without
    // spoiling the cookie.
    const FCase Cases[] = {
        {"flipped tag bit", [](FNetChallengeCookie& Cookie, uint64&) { Cookie.Tag[7] ^= 0x10; }, false},
        {"zero tag",
         [](FNetChallengeCookie& Cookie, uint64&) { std::fill(std::begin(Cookie.Tag), std::end(Cookie.Tag), 0); },
         false},
        {"other salt", [](FNetChallengeCookie&, uint64& Salt) { Salt ^= 1; }, false},
        {"later epoch", [](FNetChallengeCookie& Cookie, uint64&) { ++Cookie.Epoch; }, false},
        {"earlier epoch", [](FNetChallengeCookie& Cookie, uint64&) { --Cookie.Epoch; }, false},
    };
    uint64 ForgedBefore = 0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Set afresh in each round, because Tamper may change it through the reference.
        uint64 Salt = 77;
        FNetChallengeCookie Cookie = RequestCookie(Salt);
        Case.Tamper(Cookie, Salt);
        Respond(Salt, Cookie);
        EXPECT_TRUE(TakeReplies().empty());
        EXPECT_EQ(Scenario.Server.GetConnectionCount(), 0);
        EXPECT_EQ(Scenario.Server.GetStats().ForgedCookies, ForgedBefore + 1);
        // The counter is cumulative. Taking its actual value as the next baseline keeps one
        // failing case from failing the ones after it.
        ForgedBefore = Scenario.Server.GetStats().ForgedCookies;
    }

    // A cookie issued to one address is worthless from another.
    const FNetChallengeCookie Stolen = RequestCookie(5);
    // Only the last octet differs from the raw endpoint's address and the port is the same, so the
    // IP address alone has to be enough to reject the cookie.
    TUniquePtr<FLoopbackEndpoint> Thief = Scenario.Network.CreateEndpoint(FNetAddress::IPv4(10, 0, 0, 10, 5000));
    FNetHandshakeMessage Response;
    Response.Kind = ENetMessageKind::ChallengeResponse;
    Response.ClientSalt = 5;
    Response.Cookie = Stolen;
    const TArray<uint8> Datagram = EncodeHandshake(Response);
    ASSERT_TRUE(Thief->Send(ServerAddress(), Datagram.GetData(), Datagram.Num()));
    Scenario.Step();
    EXPECT_EQ(Scenario.Server.GetConnectionCount(), 0);
    EXPECT_EQ(Scenario.Server.GetStats().ForgedCookies, ForgedBefore + 1);
    Thief.Reset();

    // The genuine article does connect.
    Respond(5, Stolen);
    // The same salt and cookie now work from the address they were issued to. The rejection above
    // was therefore about the sender, and it did not use up the cookie.
    EXPECT_EQ(Scenario.Server.GetConnectionCount(), 1);
    const auto Replies = TakeReplies();
    ASSERT_EQ(Replies.size(), 1u);
    FNetHandshakeMessage Accepted;
    ASSERT_TRUE(Decode(Replies[0], Accepted));
    EXPECT_EQ(Accepted.Kind, ENetMessageKind::Accepted);
    EXPECT_EQ(Scenario.ServerTransport.OversizedHandshakeReplies, 0);
}

TEST_F(NetHandshakeTest, CookiesExpireAfterTwoWindows)
{
    struct FCase
    {
        double DelaySeconds;
        bool bAccepted;
    };
    // Issued at the start of a window, a cookie lasts that window and the next.
    const FCase Cases[] = {{0.0, true}, {9.0, true}, {19.0, true}, {20.5, false}, {45.0, false}};
    uint64 Salt = 1000;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.DelaySeconds);
        // Line the clock up with the start of a cookie window.
        const double Phase = std::fmod(Scenario.Now(), 10.0);
        // With the clock at 13.2 the phase is 3.2, so time moves on by 6.801 to 20.001. The extra
        // millisecond lands just inside the new window, where rounding cannot put it on the wrong
        // side of the boundary.
        Scenario.Network.AdvanceTime(Phase > 0.0 ? 10.0 - Phase + 0.001 : 0.001);
        const uint64 Expired = Scenario.Server.GetStats().ExpiredCookies;
        const uint64 Accepted = Scenario.Server.GetStats().ConnectionsAccepted;
        // A new salt makes each case an attempt of its own. With a repeated one, a response could
        // match the connection accepted in an earlier case and not count as a new acceptance.
        ++Salt;
        const FNetChallengeCookie Cookie = RequestCookie(Salt);
        Scenario.Network.AdvanceTime(Case.DelaySeconds);
        Respond(Salt, Cookie);
        // The replies are thrown away so that the next RequestCookie finds only its own challenge.
        TakeReplies();
        EXPECT_EQ(Scenario.Server.GetStats().ConnectionsAccepted, Accepted + (Case.bAccepted ? 1 : 0));
        EXPECT_EQ(Scenario.Server.GetStats().ExpiredCookies, Expired + (Case.bAccepted ? 0 : 1));
    }
}

TEST_F(NetHandshakeTest, RepeatedResponseResendsAcceptanceAndNewSaltReplacesTheConnection)
{
    const FNetChallengeCookie Cookie = RequestCookie(9);
    Respond(9, Cookie);
    // This stands for a client that never saw the acceptance and answers again. The matching
    // connection id below shows that the server found the existing connection and did not open
    // another.
    Respond(9, Cookie);
    auto Replies = TakeReplies();
    ASSERT_EQ(Replies.size(), 2u);
    FNetHandshakeMessage First, Second;
    ASSERT_TRUE(Decode(Replies[0], First));
    ASSERT_TRUE(Decode(Replies[1], Second));
    EXPECT_EQ(First.Kind, ENetMessageKind::Accepted);
    EXPECT_EQ(Second.ConnectionId, First.ConnectionId);
    EXPECT_EQ(Scenario.Server.GetConnectionCount(), 1);

    // The program restarted on the same port: a new attempt takes over.
    const FNetChallengeCookie Fresh = RequestCookie(10);
    Respond(10, Fresh);
    Replies = TakeReplies();
    ASSERT_EQ(Replies.size(), 1u);
    FNetHandshakeMessage Third;
    ASSERT_TRUE(Decode(Replies[0], Third));
    EXPECT_NE(Third.ConnectionId, First.ConnectionId);
    EXPECT_EQ(Scenario.Server.GetConnectionCount(), 1);
    // One close in all: the repeated response closed nothing, and the new salt closed the old
    // connection as Replaced.
    ASSERT_EQ(Scenario.ClosedCauses.size(), 1u);
    EXPECT_EQ(Scenario.ClosedCauses[0], ENetCloseCause::Replaced);
}

TEST_F(NetHandshakeTest, FullServerRefusesWithItsReason)
{
    FNetServerSettings Settings;
    Settings.MaxConnections = 1;
    // The limit is a server setting given at construction, so this test needs a scenario of its
    // own and leaves the fixture's unused.
    FNetScenario Small(FLoopbackSettings(), Settings);
    FNetClientEndpoint& First = Small.AddClient();
    ASSERT_TRUE(Small.ConnectAll());
    FNetClientEndpoint& Second = Small.AddClient();
    EXPECT_FALSE(Small.ConnectAll());
    EXPECT_EQ(First.GetState(), ENetConnectionState::Connected);
    EXPECT_EQ(Second.GetState(), ENetConnectionState::Closed);
    EXPECT_EQ(Second.GetCloseCause(), ENetCloseCause::Refused);
    EXPECT_EQ(Second.GetCloseReason(), FString(TEXT("refused by server: server is full")));
    EXPECT_EQ(Small.Server.GetConnectionCount(), 1);
    EXPECT_EQ(Small.ServerTransport.OversizedHandshakeReplies, 0);
}

TEST_F(NetHandshakeTest, OtherProtocolVersionIsRefusedWithinTheRequestsSize)
{
    FNetHandshakeMessage Request;
    Request.Kind = ENetMessageKind::ConnectionRequest;
    Request.ClientSalt = 4242;
    TArray<uint8> Datagram = EncodeHandshake(Request);
    // Byte 2 of the header is the version. Everything else stays valid, so the version is the only
    // ground for refusal.
    Datagram[2] = NetProtocolVersion + 1;
    SendRaw(Datagram);
    Scenario.Step();
    const auto Replies = TakeReplies();
    ASSERT_EQ(Replies.size(), 1u);
    EXPECT_LE(static_cast<int32>(Replies[0].size()), Datagram.Num());
    FNetHandshakeMessage Refusal;
    // Decode accepts only headers with this build's version, so the refusal has to arrive in the
    // server's own version and not in the one the request claimed.
    ASSERT_TRUE(Decode(Replies[0], Refusal));
    EXPECT_EQ(Refusal.Kind, ENetMessageKind::Refused);
    // To echo the salt, the server must read it from a request whose version it does not speak.
    EXPECT_EQ(Refusal.ClientSalt, 4242u);
    EXPECT_TRUE(Refusal.Reason.Contains(TEXT("protocol version mismatch")));
    EXPECT_EQ(Scenario.Server.GetConnectionCount(), 0);
}

TEST_F(NetHandshakeTest, ClientGivesUpWhenNobodyAnswers)
{
    FNetClientSettings Settings;
    Settings.ConnectTimeoutSeconds = 2.0;
    FNetClientEndpoint& Client = Scenario.AddClient(Settings);
    FLogCapture Capture;
    ASSERT_TRUE(Client.Connect(FNetAddress::IPv4(127, 0, 0, 1, 9), Scenario.Now()));
    // The timeout is 2.0 seconds, so the attempt must still be alive at 1.9 and be over after
    // another 0.2, at 2.1.
    Scenario.Simulate(1.9);
    EXPECT_EQ(Client.GetState(), ENetConnectionState::Connecting);
    Scenario.Simulate(0.2);
    EXPECT_EQ(Client.GetState(), ENetConnectionState::Closed);
    EXPECT_EQ(Client.GetCloseCause(), ENetCloseCause::ConnectTimedOut);
    EXPECT_TRUE(Capture.Contains(TEXT("connection attempt to 127.0.0.1:9 timed out")));
    // Closed attempts may start again.
    EXPECT_TRUE(Client.Connect(ServerAddress(), Scenario.Now()));
}

TEST_F(NetHandshakeTest, RejectedCookiesAreCountedWithoutFloodingTheLog)
{
    FLogCapture Capture;
    // Verbose lets quieter messages through as well, so the single report counted below is not
    // just the effect of filtering. The level is put back after the loop because it would outlast
    // this test.
    UE_SET_LOG_VERBOSITY(LogNet, Verbose);
    FNetChallengeCookie Garbage;
    for (int32 Index = 0; Index < 200; ++Index)
    {
        // Indices up to 199 fit in a byte, so each cookie carries a different tag and none is a
        // plain repeat.
        Garbage.Tag[0] = static_cast<uint8>(Index);
        Respond(static_cast<uint64>(Index), Garbage);
    }
    UE_SET_LOG_VERBOSITY(LogNet, Log);
    EXPECT_EQ(Scenario.Server.GetStats().ForgedCookies, 200u);
    EXPECT_EQ(Scenario.Server.GetConnectionCount(), 0);
    EXPECT_TRUE(TakeReplies().empty());
    // 200 steps of 1/60 s is a little over three seconds: one report, not two hundred.
    EXPECT_EQ(Capture.CountContaining(TEXT("forged or expired cookies")), 1);
}
} // namespace

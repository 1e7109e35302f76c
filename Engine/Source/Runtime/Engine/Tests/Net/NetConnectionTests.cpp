/*
 * Runs real client and server links over a simulated network and checks what the connection layer
 * promises: reliable messages arrive once and in order, unreliable ones are never repeated or
 * late, and a peer that breaks a rule or a limit loses only its own connection. FNetScenario holds
 * the server, the clients and the loopback network, and time moves only through its Step, Simulate
 * and ConnectAll. A test connects first, then sends, steps and drains the links, since a message
 * arrives only after the scenario has advanced. Closing a connection makes ServerLinkOf return
 * null for that client, so links have to be looked up again or known to be open.
 */
#include "NetScenario.h"

#include "Logging/LogCapture.h"
#include "Net/NetByteStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
// A message that carries its own index and a size-dependent body, so corruption and reordering both show.
TArray<uint8> NumberedMessage(uint32 Index, int32 Size)
{
    TArray<uint8> Data;
    // Sizes below 4 grow to 4 so that the index fits; a request for 0 or 1 bytes therefore sends
    // four.
    Data.AddZeroed(std::max(Size, 4));
    for (int32 Byte = 0; Byte < 4; ++Byte)
    {
        // Low byte first, to match ReadUInt32 in ReadNumbered.
        Data[Byte] = static_cast<uint8>(Index >> (8 * Byte));
    }
    for (int32 Byte = 4; Byte < Data.Num(); ++Byte)
    {
        // The value depends on both index and position: message 2 has 2 * 31 + 4 = 66 at byte 4,
        // message 3 has 97 there. Bytes that come from another message or have moved are therefore
        // noticed. The cast wraps the sum at 256.
        Data[Byte] = static_cast<uint8>(Index * 31 + static_cast<uint32>(Byte));
    }
    return Data;
}

// Recomputes the pattern of NumberedMessage from the index it finds. False means fewer than four
// bytes or a body byte that does not match. The length is not part of the pattern, so a cleanly
// shortened message still passes; callers that care compare Num as well.
bool ReadNumbered(const TArray<uint8>& Data, uint32& OutIndex)
{
    if (Data.Num() < 4)
    {
        return false;
    }
    FNetByteReader Reader(Data);
    OutIndex = Reader.ReadUInt32();
    for (int32 Byte = 4; Byte < Data.Num(); ++Byte)
    {
        if (Data[Byte] != static_cast<uint8>(OutIndex * 31 + static_cast<uint32>(Byte)))
        {
            return false;
        }
    }
    return true;
}

// Takes every delivered message from a link and returns those of one kind.
std::vector<TArray<uint8>> Drain(FNetConnectionLink* Link, bool bReliable)
{
    std::vector<TArray<uint8>> Messages;
    FNetReceivedMessage Message;
    // A null link, as ServerLinkOf gives for a closed connection, yields an empty list. Messages
    // of the other kind are taken off the link and dropped, so a test cannot drain the two kinds
    // one after the other.
    while (Link && Link->ReceiveMessage(Message))
    {
        if (Message.bReliable == bReliable)
        {
            Messages.push_back(std::move(Message.Data));
        }
    }
    return Messages;
}

struct FConditions
{
    // Used as the suffix of the test name, so it has to keep to characters gtest accepts there and
    // be unique in the suite.
    const char* Name;
    // Loss, Duplicate and Reorder are fractions, so 0.2 means one in five; the times are in
    // seconds.
    double Loss;
    double LatencySeconds;
    double JitterSeconds;
    double Duplicate;
    double Reorder;
};

FLoopbackSettings ToSettings(const FConditions& Conditions)
{
    FLoopbackSettings Settings;
    Settings.LossFraction = Conditions.Loss;
    Settings.LatencySeconds = Conditions.LatencySeconds;
    Settings.JitterSeconds = Conditions.JitterSeconds;
    Settings.DuplicateFraction = Conditions.Duplicate;
    Settings.ReorderFraction = Conditions.Reorder;
    return Settings;
}

class NetReliableDelivery : public testing::TestWithParam<FConditions>
{
};

TEST_P(NetReliableDelivery, EveryMessageArrivesExactlyOnceInOrderBothWays)
{
    FNetScenario Scenario(ToSettings(GetParam()), FNetServerSettings(), 7);
    FNetClientEndpoint& Client = Scenario.AddClient();
    ASSERT_TRUE(Scenario.ConnectAll(10.0));
    FNetConnectionLink* ClientLink = Client.GetLink();
    FNetConnectionLink* ServerLink = Scenario.ServerLinkOf(Client);
    ASSERT_NE(ServerLink, nullptr);

    constexpr uint32 MessageCount = 1200;
    // Mixes tiny messages with ones that need splitting. The server sends twice each size, so the
    // two directions do not carry the same load.
    const int32 Sizes[] = {0, 1, 100, 1000, 1024, 1025, 3000, 17};
    uint32 Sent = 0;
    std::vector<uint32> AtServer;
    std::vector<uint32> AtClient;
    // Five messages a step queue all 1200 within 240 steps; the rest of the 3600 is for resends.
    // The bound also ends the run if delivery stalls, and the count checks after the loop then
    // fail.
    for (int32 Step = 0; Step < 60 * 60 && (AtServer.size() < MessageCount || AtClient.size() < MessageCount); ++Step)
    {
        for (int32 Burst = 0; Burst < 5 && Sent < MessageCount; ++Burst, ++Sent)
        {
            const int32 Size = Sizes[Sent % std::size(Sizes)];
            ASSERT_TRUE(ClientLink->SendReliable(NumberedMessage(Sent, Size)));
            ASSERT_TRUE(ServerLink->SendReliable(NumberedMessage(Sent, Size * 2)));
        }
        Scenario.Step();
        for (const TArray<uint8>& Data : Drain(ServerLink, true))
        {
            uint32 Index = 0;
            ASSERT_TRUE(ReadNumbered(Data, Index));
            AtServer.push_back(Index);
        }
        for (const TArray<uint8>& Data : Drain(ClientLink, true))
        {
            uint32 Index = 0;
            ASSERT_TRUE(ReadNumbered(Data, Index));
            AtClient.push_back(Index);
        }
        // Checked each step so that a link that closes early reports its reason here, not as a
        // puzzling shortfall in the counts.
        ASSERT_TRUE(ClientLink->IsOpen()) << ClientLink->GetCloseReason().ToUtf8();
        ASSERT_TRUE(ServerLink->IsOpen()) << ServerLink->GetCloseReason().ToUtf8();
    }
    // The loop stops at 1200 or more, so an exact count also catches extra deliveries in the last
    // step.
    ASSERT_EQ(AtServer.size(), MessageCount);
    ASSERT_EQ(AtClient.size(), MessageCount);
    // With the count right, a value equal to its position rules out gaps, repeats and swaps
    // together.
    for (uint32 Index = 0; Index < MessageCount; ++Index)
    {
        ASSERT_EQ(AtServer[Index], Index);
        ASSERT_EQ(AtClient[Index], Index);
    }

    // Everything acknowledged in the end, and the statistics saw the weather.
    Scenario.Simulate(2.0);
    EXPECT_EQ(ClientLink->GetStats().BacklogMessages, 0);
    EXPECT_EQ(ServerLink->GetStats().BacklogBytes, 0);
    EXPECT_EQ(ServerLink->GetStats().ReliableMessagesDelivered, MessageCount);
    // The clean run has neither loss nor duplicates, so these counters are checked only where the
    // settings should move them.
    if (GetParam().Loss > 0.0)
    {
        EXPECT_GT(ClientLink->GetStats().ReliableResends, 0u);
        EXPECT_GT(ClientLink->GetStats().PacketsLost, 0u);
    }
    if (GetParam().Duplicate > 0.0)
    {
        // The repeats must show up in the packet count although no message was delivered twice.
        EXPECT_GT(ServerLink->GetStats().DuplicatePacketsReceived, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Conditions, NetReliableDelivery,
                         testing::Values(FConditions{"Clean", 0.0, 0.0, 0.0, 0.0, 0.0},
                                         FConditions{"Lossy", 0.2, 0.03, 0.02, 0.1, 0.1},
                                         FConditions{"Harsh", 0.3, 0.1, 0.05, 0.2, 0.2}),
                         [](const testing::TestParamInfo<FConditions>& Info) { return Info.param.Name; });

TEST(NetUnreliableDelivery, MayDropButNeverRepeatsOrGoesBack)
{
    FNetScenario Scenario(ToSettings({"Lossy", 0.2, 0.03, 0.03, 0.2, 0.2}));
    FNetClientEndpoint& Client = Scenario.AddClient();
    ASSERT_TRUE(Scenario.ConnectAll());
    FNetConnectionLink* ServerLink = Scenario.ServerLinkOf(Client);

    std::vector<uint32> Received;
    constexpr uint32 MessageCount = 600;
    for (uint32 Index = 0; Index < MessageCount; ++Index)
    {
        ASSERT_TRUE(Client.GetLink()->SendUnreliable(NumberedMessage(Index, 40)));
        Scenario.Step();
        for (const TArray<uint8>& Data : Drain(ServerLink, false))
        {
            uint32 Number = 0;
            ASSERT_TRUE(ReadNumbered(Data, Number));
            Received.push_back(Number);
        }
    }
    for (size_t Index = 1; Index < Received.size(); ++Index)
    {
        // Strictly greater, so a repeat fails as well as a step backwards; gaps are allowed.
        ASSERT_GT(Received[Index], Received[Index - 1]);
    }
    // Most get through: only loss and late arrivals cost messages.
    EXPECT_GT(Received.size(), MessageCount / 2);
    // If nothing at all were lost, the simulated loss would not have taken effect and the test
    // would prove little.
    EXPECT_LT(Received.size(), MessageCount);
    // Comparing with one less than the number received means sent must be at least received.
    EXPECT_GT(Client.GetLink()->GetStats().UnreliableMessagesSent, Received.size() - 1);
}

TEST(NetUnreliableDelivery, RefusesWhatDoesNotFitInOnePacket)
{
    FNetScenario Scenario;
    FNetClientEndpoint& Client = Scenario.AddClient();
    ASSERT_TRUE(Scenario.ConnectAll());
    // Exactly at the limit, while the next one is a single byte over it, so the test pins the
    // boundary itself.
    const TArray<uint8> Fits = NumberedMessage(1, NetMaxUnreliableMessageBytes);
    const TArray<uint8> TooBig = NumberedMessage(2, NetMaxUnreliableMessageBytes + 1);
    EXPECT_TRUE(Client.GetLink()->SendUnreliable(Fits));
    EXPECT_FALSE(Client.GetLink()->SendUnreliable(TooBig));
    Scenario.Step();
    Scenario.Step();
    const auto Messages = Drain(Scenario.ServerLinkOf(Client), false);
    // One arrival shows that the refused message was not sent in a cut-down form.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], Fits);
}

TEST(NetFragmentation, LargeMessagesReassembleUnderLoss)
{
    FNetScenario Scenario(ToSettings({"Lossy", 0.2, 0.03, 0.02, 0.1, 0.1}), FNetServerSettings(), 3);
    FNetClientEndpoint& Client = Scenario.AddClient();
    ASSERT_TRUE(Scenario.ConnectAll(10.0));
    FNetConnectionLink* ServerLink = Scenario.ServerLinkOf(Client);

    // The boundaries of splitting: one byte more than a fragment, exactly two full fragments, and
    // the largest message allowed. The 5-byte message comes last to check that a small one waits
    // behind large ones still being put together.
    const int32 Sizes[] = {NetFragmentBytes + 1, 2 * NetFragmentBytes, 10000, NetMaxReliableMessageBytes, 5};
    for (uint32 Index = 0; Index < std::size(Sizes); ++Index)
    {
        ASSERT_TRUE(Client.GetLink()->SendReliable(NumberedMessage(Index, Sizes[Index])));
    }
    // Refused by the return value alone; the link stays open and the five messages queued before
    // it still have to arrive.
    EXPECT_FALSE(Client.GetLink()->SendReliable(NumberedMessage(99, NetMaxReliableMessageBytes + 1)));
    EXPECT_TRUE(Client.GetLink()->IsOpen());

    std::vector<TArray<uint8>> Received;
    for (int32 Step = 0; Step < 600 && Received.size() < std::size(Sizes); ++Step)
    {
        Scenario.Step();
        // Drain returns a fresh vector that lives as long as the loop, so its messages can be
        // moved out.
        for (TArray<uint8>& Data : Drain(ServerLink, true))
        {
            Received.push_back(std::move(Data));
        }
    }
    ASSERT_EQ(Received.size(), std::size(Sizes));
    for (uint32 Index = 0; Index < std::size(Sizes); ++Index)
    {
        uint32 Number = 0;
        // Checked separately because ReadNumbered would accept a message cut short at the end.
        EXPECT_EQ(Received[Index].Num(), Sizes[Index]);
        EXPECT_TRUE(ReadNumbered(Received[Index], Number));
        EXPECT_EQ(Number, Index);
    }
}

// Encodes a fragment of message Id by hand.
std::vector<uint8> Fragment(uint16 Id, uint8 Index, uint8 Count, uint32 Total, uint32 Length)
{
    // Writes the fields in the order the receiver reads them: kind, id, index, count, total, then
    // a varint length and the body. Nothing is checked here, so the fields can be made to
    // contradict each other.
    FNetByteWriter Writer(4096);
    Writer.WriteUInt8(static_cast<uint8>(ENetMessageKind::ReliableFragment));
    Writer.WriteUInt16(Id);
    Writer.WriteUInt8(Index);
    Writer.WriteUInt8(Count);
    Writer.WriteUInt32(Total);
    Writer.WriteVarUInt32(Length);
    // The length above is written as given, but the body stops at 1100 zeros, which keeps a huge
    // claim within the writer's 4096 bytes.
    Writer.WriteZeros(static_cast<int32>(std::min<uint32>(Length, 1100)));
    return std::vector<uint8>(Writer.GetData(), Writer.GetData() + Writer.Num());
}

// The same for a reliable message sent in one piece, which has no index, count or total.
std::vector<uint8> Whole(uint16 Id, uint32 Length)
{
    FNetByteWriter Writer(4096);
    Writer.WriteUInt8(static_cast<uint8>(ENetMessageKind::Reliable));
    Writer.WriteUInt16(Id);
    Writer.WriteVarUInt32(Length);
    Writer.WriteZeros(static_cast<int32>(std::min<uint32>(Length, 1100)));
    return std::vector<uint8>(Writer.GetData(), Writer.GetData() + Writer.Num());
}

TEST(NetFragmentation, ForgedOrInconsistentPartsCloseOnlyTheirConnection)
{
    const int32 F = NetFragmentBytes;
    // The total must need exactly Count fragments, with all but the last full. For three fragments
    // that means 2F + 1 to 3F, so 2F is refused; for two, 2F + 1 is too much, and a total of F +
    // 10 needs a last part of 10, not 11. In the two rows where parts disagree, each part is sound
    // by itself and only contradicts the one before. In the waiting row, message 1 is held back
    // because message 0 has not come, and then a fragment claims the same id.
    const struct
    {
        const char* Name;
        std::vector<std::vector<uint8>> Packets;
    } Cases[] = {
        {"single fragment", {Fragment(0, 0, 1, 10, 10)}},
        {"too many fragments", {Fragment(0, 0, NetMaxFragmentCount + 1, F * 65, F)}},
        {"index past count", {Fragment(0, 3, 3, F * 3, F)}},
        {"total beyond its fragments", {Fragment(0, 0, 2, F * 2 + 1, F)}},
        {"total within fewer fragments", {Fragment(0, 0, 3, F * 2, F)}},
        {"short middle fragment", {Fragment(0, 0, 3, F * 3, F - 1)}},
        {"wrong last fragment", {Fragment(0, 1, 2, F + 10, 11)}},
        {"parts disagree on count", {Fragment(0, 0, 2, F + 10, F), Fragment(0, 1, 3, F * 2 + 10, F)}},
        {"parts disagree on size", {Fragment(0, 0, 2, F + 10, F), Fragment(0, 1, 2, F + 11, 11)}},
        {"fragment of a waiting whole message", {Whole(1, 10), Fragment(1, 0, 2, F + 10, F)}},
        {"unfragmented oversized message", {Whole(0, static_cast<uint32>(F) + 1)}},
        {"id outside the window", {Whole(NetReliableWindow + 5, 3)}},
        {"length past the end", {Whole(0, 50), std::vector<uint8>{}}},
        {"unknown message kind", {std::vector<uint8>{0xEE}}},
        {"handshake kind inside a connection", {std::vector<uint8>{static_cast<uint8>(ENetMessageKind::Accepted)}}},
        {"no message at all", {std::vector<uint8>{}}},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FNetScenario Scenario;
        FNetClientEndpoint& Victim = Scenario.AddClient();
        // Connected to the same server throughout, to show that the damage stays with the other
        // connection.
        FNetClientEndpoint& Bystander = Scenario.AddClient();
        ASSERT_TRUE(Scenario.ConnectAll());
        // Created after the handshakes, so it holds only what the forged packets cause.
        FLogCapture Capture;
        uint16 Sequence = 30000;
        for (const std::vector<uint8>& Body : Case.Packets)
        {
            std::vector<uint8> Packet = MakeConnectedPacket(Sequence++, Body);
            // Whole(0, 50) is 54 bytes: one of kind, two of id, one of length and 50 of body.
            // Cutting ten leaves a claimed length of 50 with 40 bytes behind it. The size test
            // spares the empty second packet.
            if (Body.size() > 50 && std::string_view(Case.Name) == "length past the end")
            {
                Packet.resize(Packet.size() - 10);
            }
            // Goes straight through the first client's transport, past its link. The sending
            // checks are skipped, yet the packet comes from the address the server knows as the
            // victim's.
            ASSERT_TRUE(Scenario.GetClient(0).Transport->Send(Scenario.ServerSocket->GetLocalAddress(), Packet.data(),
                                                              static_cast<int32>(Packet.size())));
        }
        Scenario.Step();
        Scenario.Step();
        EXPECT_EQ(Scenario.ServerLinkOf(Victim), nullptr);
        ASSERT_EQ(Scenario.ClosedCauses.size(), 1u);
        EXPECT_EQ(Scenario.ClosedCauses[0], ENetCloseCause::ProtocolError);
        const FString Line =
            FString(TEXT("Closing connection to ")) + Scenario.AddressOf(Victim).ToString() + TEXT(": protocol error");
        EXPECT_TRUE(Capture.Contains(*Line));
        // The peer is told why.
        EXPECT_EQ(Victim.GetState(), ENetConnectionState::Closed);
        // The protocol error is the server's own finding. The victim is merely told that the other
        // side hung up.
        EXPECT_EQ(Victim.GetCloseCause(), ENetCloseCause::PeerDisconnected);

        ASSERT_NE(Scenario.ServerLinkOf(Bystander), nullptr);
        // A 2000-byte message both ways round the edge of a single write shows that the second
        // connection still carries real traffic after the first has gone.
        ASSERT_TRUE(Bystander.GetLink()->SendReliable(NumberedMessage(1, 2000)));
        Scenario.Simulate(0.2);
        EXPECT_EQ(Drain(Scenario.ServerLinkOf(Bystander), true).size(), 1u);
    }
}

// A misbehaving first client and a well-behaved second one; each limit must close the first alone.
TEST(NetConnectionLimits, ExceedingALimitClosesOnlyThatConnectionWithALogLine)
{
    struct FCase
    {
        const char* Name;
        // Changes the server's settings only; the clients are added without them. The server is
        // thus the side that reaches the limit and closes.
        std::function<void(FNetConnectionSettings&)> Configure;
        // Run every step; Offender and Bystander are the clients, ToOffender the server's link to the first.
        std::function<void(FNetScenario&, FNetConnectionLink* ToOffender, FNetConnectionLink* ToBystander)> Misbehave;
        // False stops the offender's ticks after connecting: it no longer acknowledges or sends
        // anything, which makes the server's backlog grow or its idle timer run out. Such a client
        // cannot hear that it was closed either, so the checks on its side are skipped.
        bool bOffenderTicks;
        ENetCloseCause Cause;
        // Some of these texts repeat the number set in Configure, so the two have to be changed
        // together.
        const TCHAR* LogText;
    };
    const FCase Cases[] = {
        {"reliable backlog", [](FNetConnectionSettings& S) { S.MaxReliableBacklogMessages = 50; },
         [](FNetScenario&, FNetConnectionLink* ToOffender, FNetConnectionLink* ToBystander)
         {
             // Both clients are sent the same message each step. The bystander acknowledges and
             // its backlog drains, while the silent offender's grows past 50.
             if (ToOffender)
             {
                 ToOffender->SendReliable(NumberedMessage(0, 100));
             }
             ToBystander->SendReliable(NumberedMessage(0, 100));
         },
         false, ENetCloseCause::ReliableBacklog, TEXT("reliable backlog exceeded")},
        {"reliable backlog bytes", [](FNetConnectionSettings& S) { S.MaxReliableBacklogBytes = 20000; },
         [](FNetScenario&, FNetConnectionLink* ToOffender, FNetConnectionLink* ToBystander)
         {
             // At 1000 bytes a step, 21 messages without acknowledgement pass the limit of 20000.
             if (ToOffender)
             {
                 ToOffender->SendReliable(NumberedMessage(0, 1000));
             }
             ToBystander->SendReliable(NumberedMessage(0, 1000));
         },
         false, ENetCloseCause::ReliableBacklog, TEXT("reliable backlog exceeded")},
        {"incoming packet rate", [](FNetConnectionSettings& S) { S.MaxIncomingPacketsPerSecond = 100; },
         [](FNetScenario& Scenario, FNetConnectionLink*, FNetConnectionLink*)
         {
             FNetConnectionLink* Offender = Scenario.GetClient(0).Endpoint->GetLink();
             // Ten messages a step against the bystander's one. IsOpen is tested each time round
             // because the link can close between sends.
             for (int32 Index = 0; Offender && Offender->IsOpen() && Index < 10; ++Index)
             {
                 Offender->SendUnreliable(NumberedMessage(0, 1000));
             }
             Scenario.GetClient(1).Endpoint->GetLink()->SendUnreliable(NumberedMessage(0, 10));
         },
         true, ENetCloseCause::IncomingRate, TEXT("incoming rate limit exceeded: more than 100 packets")},
        {"incoming byte rate", [](FNetConnectionSettings& S) { S.MaxIncomingBytesPerSecond = 50000; },
         [](FNetScenario& Scenario, FNetConnectionLink*, FNetConnectionLink*)
         {
             FNetConnectionLink* Offender = Scenario.GetClient(0).Endpoint->GetLink();
             // Three messages are 3000 bytes a step, so 17 steps of payload alone make 51000 bytes
             // and pass the limit of 50000.
             for (int32 Index = 0; Offender && Offender->IsOpen() && Index < 3; ++Index)
             {
                 Offender->SendUnreliable(NumberedMessage(0, 1000));
             }
             Scenario.GetClient(1).Endpoint->GetLink()->SendUnreliable(NumberedMessage(0, 100));
         },
         true, ENetCloseCause::IncomingRate, TEXT("incoming rate limit exceeded: more than 50000 bytes per second")},
        {"idle timeout", [](FNetConnectionSettings& S) { S.TimeoutSeconds = 2.0; },
         [](FNetScenario&, FNetConnectionLink*, FNetConnectionLink*) {}, false, ENetCloseCause::TimedOut,
         TEXT("timed out: nothing received for")},
        {"undrained deliveries", [](FNetConnectionSettings& S) { S.MaxDeliveredBacklogBytes = 20000; },
         [](FNetScenario& Scenario, FNetConnectionLink*, FNetConnectionLink* ToBystander)
         {
             // Both clients send the same; the difference is that the server's link to the
             // bystander is drained below and the offender's is not, so 21 untaken messages pass
             // 20000 bytes.
             FNetConnectionLink* Offender = Scenario.GetClient(0).Endpoint->GetLink();
             if (Offender && Offender->IsOpen())
             {
                 Offender->SendReliable(NumberedMessage(0, 1000));
             }
             Scenario.GetClient(1).Endpoint->GetLink()->SendReliable(NumberedMessage(0, 1000));
             Drain(ToBystander, true);
         },
         true, ENetCloseCause::DeliveredBacklog, TEXT("more than 20000 bytes of delivered messages were not taken")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FNetServerSettings Settings;
        Case.Configure(Settings.Connection);
        FNetScenario Scenario(FLoopbackSettings(), Settings);
        FNetClientEndpoint& Offender = Scenario.AddClient();
        FNetClientEndpoint& Bystander = Scenario.AddClient();
        ASSERT_TRUE(Scenario.ConnectAll());
        // Set only after ConnectAll, since the client has to tick to complete its handshake.
        Scenario.GetClient(0).bTicking = Case.bOffenderTicks;
        // Looked up once and kept, so that the comparison after the loop can show the bystander
        // still has the very same link.
        FNetConnectionLink* ToBystander = Scenario.ServerLinkOf(Bystander);

        FLogCapture Capture;
        // Stops at the first closing, which lets the checks below tie it to the offender. A limit
        // that never trips ends the loop at 240 steps and fails the count.
        for (int32 Step = 0; Step < 240 && Scenario.ClosedCount == 0; ++Step)
        {
            Case.Misbehave(Scenario, Scenario.ServerLinkOf(Offender), ToBystander);
            Scenario.Step();
            // Takes what the server sent, so the bystander does not itself build up untaken
            // messages.
            Drain(Bystander.GetLink(), true);
        }
        ASSERT_EQ(Scenario.ClosedCount, 1);
        EXPECT_EQ(Scenario.ClosedCauses[0], Case.Cause);
        EXPECT_EQ(Scenario.ServerLinkOf(Offender), nullptr);
        const FString Line = FString(TEXT("Closing connection to ")) + Scenario.AddressOf(Offender).ToString() +
                             TEXT(": ") + Case.LogText;
        EXPECT_TRUE(Capture.Contains(*Line)) << Line.ToUtf8();
        // Counts lines by address without the reason, so a second closing line with another cause
        // would show too.
        EXPECT_EQ(Capture.CountContaining(
                      *(FString(TEXT("Closing connection to ")) + Scenario.AddressOf(Offender).ToString())),
                  1);
        EXPECT_FALSE(
            Capture.Contains(*(FString(TEXT("Closing connection to ")) + Scenario.AddressOf(Bystander).ToString())));
        if (Case.bOffenderTicks)
        {
            EXPECT_EQ(Offender.GetCloseCause(), ENetCloseCause::PeerDisconnected);
            EXPECT_TRUE(Offender.GetCloseReason().Contains(Case.LogText));
        }

        // The bystander carries on.
        ASSERT_EQ(Scenario.ServerLinkOf(Bystander), ToBystander);
        ASSERT_TRUE(ToBystander->IsOpen());
        // Empties both kinds of message left over from the steps above, which Drain would do as
        // well but while building a list.
        for (FNetReceivedMessage Stale; ToBystander->ReceiveMessage(Stale);)
        {
        }
        // The misbehaving steps use index 0 throughout, so index 5 cannot be mistaken for one of
        // theirs. The probe is searched for, not expected alone, because earlier messages may
        // still arrive with it.
        const TArray<uint8> Probe = NumberedMessage(5, 10);
        ASSERT_TRUE(Bystander.GetLink()->SendReliable(Probe));
        Scenario.Simulate(0.2);
        const std::vector<TArray<uint8>> Arrived = Drain(ToBystander, true);
        EXPECT_NE(std::find(Arrived.begin(), Arrived.end(), Probe), Arrived.end());
        EXPECT_EQ(Bystander.GetState(), ENetConnectionState::Connected);
    }
}

TEST(NetConnectionLimits, KeepAlivesHoldAnIdleConnectionOpen)
{
    FNetServerSettings Settings;
    // Both sides time out after 3 seconds and the run lasts 30, so a single direction without
    // keep-alives would close the connection long before the end.
    Settings.Connection.TimeoutSeconds = 3.0;
    FNetClientSettings ClientSettings;
    ClientSettings.Connection.TimeoutSeconds = 3.0;
    FNetScenario Scenario(FLoopbackSettings(), Settings);
    FNetClientEndpoint& Client = Scenario.AddClient(ClientSettings);
    ASSERT_TRUE(Scenario.ConnectAll());
    Scenario.Simulate(30.0);
    EXPECT_EQ(Client.GetState(), ENetConnectionState::Connected);
    EXPECT_EQ(Scenario.Server.GetConnectionCount(), 1);
    // About one keep-alive a second each way, not one a frame.
    EXPECT_LT(Client.GetLink()->GetStats().PacketsSent, 40u);
}

TEST(NetDisconnect, OrderlyCloseEndsBothSidesAtOnce)
{
    // Runs the same exchange from either end; the side that calls close sees Local and the other
    // sees PeerDisconnected.
    for (const bool bClientCloses : {true, false})
    {
        SCOPED_TRACE(bClientCloses ? "client closes" : "server closes");
        FNetScenario Scenario;
        FNetClientEndpoint& Client = Scenario.AddClient();
        FNetClientEndpoint& Other = Scenario.AddClient();
        ASSERT_TRUE(Scenario.ConnectAll());
        FLogCapture Capture;
        if (bClientCloses)
        {
            Client.Disconnect(FString(TEXT("bye")));
            // Read before the next step: closing takes effect locally at once, without waiting for
            // the peer.
            EXPECT_EQ(Client.GetCloseCause(), ENetCloseCause::Local);
        }
        else
        {
            Scenario.ServerLinkOf(Client)->Close(FString(TEXT("bye")));
        }
        Scenario.Step();
        EXPECT_EQ(Client.GetState(), ENetConnectionState::Closed);
        EXPECT_EQ(Scenario.ServerLinkOf(Client), nullptr);
        ASSERT_EQ(Scenario.ClosedCauses.size(), 1u);
        // These causes are recorded for the server's side, which is why they are the reverse of
        // the client's.
        EXPECT_EQ(Scenario.ClosedCauses[0], bClientCloses ? ENetCloseCause::PeerDisconnected : ENetCloseCause::Local);
        if (!bClientCloses)
        {
            EXPECT_EQ(Client.GetCloseCause(), ENetCloseCause::PeerDisconnected);
            EXPECT_EQ(Client.GetCloseReason(), FString(TEXT("closed by peer: bye")));
        }
        EXPECT_TRUE(Capture.Contains(TEXT("closed by peer: bye")));
        EXPECT_EQ(Other.GetState(), ENetConnectionState::Connected);
        EXPECT_EQ(Scenario.Server.GetConnectionCount(), 1);

        // Sending on a closed link is refused, and nothing more goes out.
        EXPECT_FALSE(Client.GetLink()->SendReliable(NumberedMessage(0, 4)));
        Scenario.Simulate(1.0);
        // Still one after another second: the closing is neither reported twice nor followed by a
        // timeout.
        EXPECT_EQ(Scenario.ClosedCount, 1);
    }
}

TEST(NetDisconnect, ShutdownTellsEveryClient)
{
    FNetScenario Scenario;
    for (int32 Index = 0; Index < 3; ++Index)
    {
        Scenario.AddClient();
    }
    ASSERT_TRUE(Scenario.ConnectAll());
    Scenario.Server.Shutdown(FString(TEXT("server shutting down")));
    // Checked before the step below, since shutdown drops the connections at once; the clients
    // learn of it only when the network moves again.
    EXPECT_EQ(Scenario.Server.GetConnectionCount(), 0);
    EXPECT_EQ(Scenario.ClosedCount, 3);
    Scenario.Step();
    for (int32 Index = 0; Index < 3; ++Index)
    {
        EXPECT_EQ(Scenario.GetClient(Index).Endpoint->GetCloseReason(),
                  FString(TEXT("closed by peer: server shutting down")));
    }
}

TEST(NetConnectionStats, RoundTripFollowsTheLatency)
{
    const double Latencies[] = {0.0, 0.05, 0.2};
    for (double Latency : Latencies)
    {
        SCOPED_TRACE(Latency);
        FLoopbackSettings Settings;
        Settings.LatencySeconds = Latency;
        FNetScenario Scenario(Settings);
        FNetClientEndpoint& Client = Scenario.AddClient();
        ASSERT_TRUE(Scenario.ConnectAll());
        // A reliable message each step gives a steady supply of acknowledgements to measure by.
        for (int32 Step = 0; Step < 300; ++Step)
        {
            Client.GetLink()->SendReliable(NumberedMessage(static_cast<uint32>(Step), 50));
            Scenario.Step();
        }
        const FNetConnectionStats& Stats = Client.GetLink()->GetStats();
        EXPECT_TRUE(Stats.bHasRttSample);
        // Two one-way latencies plus up to two frames of waiting for a tick on each side.
        EXPECT_GE(Stats.RttSeconds, 2.0 * Latency);
        // For a latency of 0.05 the round trip must lie between 0.1 and 0.1 plus three steps.
        EXPECT_LE(Stats.RttSeconds, 2.0 * Latency + 3.0 * FNetScenario::StepSeconds);
        // The network drops nothing here, so a loss or resend could only come from giving up too
        // early, which the latency of 0.2 puts to the test.
        EXPECT_EQ(Stats.PacketsLost, 0u);
        EXPECT_EQ(Stats.ReliableResends, 0u);
        // 300 messages of 50 bytes are 15000 bytes of payload; headers must bring the total above
        // that.
        EXPECT_GT(Stats.BytesSent, 300u * 50u);
        // Only what is still on the wire is missing at the other end.
        const uint64 Received = Scenario.ServerLinkOf(Client)->GetStats().BytesReceived;
        EXPECT_LE(Received, Stats.BytesSent);
        // At least nine tenths must have arrived. Multiplying before dividing keeps the integer
        // result from rounding down too far.
        EXPECT_GE(Received, Stats.BytesSent * 9 / 10);
    }
}
} // namespace

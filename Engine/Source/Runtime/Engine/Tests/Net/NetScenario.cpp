/*
 * Runs a net server and its clients in lockstep on the loopback network's clock, which Step
 * advances. The server's datagrams pass through a recording wrapper that counts handshake replies
 * and compares each with the last datagram received from the same address. Clients are added
 * first, then connected, then stepped, while callbacks set in the constructor tally accepted and
 * closed connections.
 */
#include "NetScenario.h"

#include "Net/NetByteStream.h"
#include "Net/NetPacket.h"

bool FRecordingTransport::Send(const FNetAddress& To, const uint8* Data, int32 Size)
{
    // The size test must come first: the kind byte at Data[3] can be read only from a datagram
    // that holds a full header.
    if (Size >= NetPacketHeaderBytes && Data[3] == static_cast<uint8>(ENetPacketKind::Handshake))
    {
        ++HandshakeRepliesSent;
        const auto Found = LastReceivedSize.find(To);
        // A reply to an address nothing was received from also counts as oversized. Equal size
        // does not: after 40 bytes received, a reply of 40 passes and one of 41 counts.
        if (Found == LastReceivedSize.end() || Size > Found->second)
        {
            ++OversizedHandshakeReplies;
        }
    }
    Sent.emplace_back(Data, Data + Size);
    return Inner.Send(To, Data, Size);
}

int32 FRecordingTransport::Receive(FNetAddress& OutFrom, uint8* Buffer, int32 Capacity)
{
    const int32 Size = Inner.Receive(OutFrom, Buffer, Capacity);
    if (Size > 0)
    {
        LastReceivedSize[OutFrom] = Size;
    }
    return Size;
}

namespace
{
TUniquePtr<FLoopbackEndpoint> BindServer(FLoopbackNetwork& Network)
{
    return Network.CreateEndpoint(FNetAddress::IPv4Loopback(7777));
}
} // namespace

FNetScenario::FNetScenario(const FLoopbackSettings& NetworkSettings, const FNetServerSettings& ServerSettings,
                           uint64 Seed)
    : Network(Seed, NetworkSettings), ServerSocket(BindServer(Network)), ServerTransport(*ServerSocket),
      Server(ServerSettings)
{
    // The server listens on the recorder, not on the bare socket; otherwise the handshake counters
    // and Sent would stay empty.
    Server.Listen(ServerTransport);
    Server.OnConnectionAccepted = [this](FNetConnectionLink&) { ++AcceptedCount; };
    Server.OnConnectionClosed = [this](FNetConnectionLink& Link)
    {
        ++ClosedCount;
        ClosedCauses.push_back(Link.GetCloseCause());
    };
}

FNetScenario::~FNetScenario() = default;

FNetClientEndpoint& FNetScenario::AddClient(const FNetClientSettings& Settings)
{
    auto Client = std::make_unique<FClient>();
    Client->Transport = Network.CreateEndpoint(FNetAddress::IPv4Loopback(0));
    Client->Endpoint = MakeUnique<FNetClientEndpoint>(*Client->Transport, Settings);
    // Each FClient lives on the heap, so the endpoint reference returned here survives later
    // growth of the vector.
    Clients.push_back(std::move(Client));
    return *Clients.back()->Endpoint;
}

bool FNetScenario::ConnectAll(double MaxSeconds)
{
    for (const auto& Client : Clients)
    {
        if (Client->Endpoint->GetState() == ENetConnectionState::Idle)
        {
            Client->Endpoint->Connect(ServerSocket->GetLocalAddress(), Now());
        }
    }
    const double Deadline = Now() + MaxSeconds;
    while (Now() < Deadline)
    {
        Step();
        bool bAll = true;
        for (const auto& Client : Clients)
        {
            bAll = bAll && Client->Endpoint->GetState() == ENetConnectionState::Connected;
        }
        // With no clients bAll stays true, so the call succeeds after one step.
        if (bAll)
        {
            return true;
        }
    }
    return false;
}

void FNetScenario::Step(double Seconds)
{
    Network.AdvanceTime(Seconds);
    const double Time = Now();
    // Every dispatch runs before any flush, so what the server sends in its flush can reach a
    // client's dispatch in the next step at the earliest.
    Server.TickDispatch(Time);
    for (const auto& Client : Clients)
    {
        if (Client->bTicking)
        {
            Client->Endpoint->TickDispatch(Time);
        }
    }
    Server.TickFlush(Time);
    for (const auto& Client : Clients)
    {
        if (Client->bTicking)
        {
            Client->Endpoint->TickFlush(Time);
        }
    }
}

void FNetScenario::Simulate(double Seconds, double Dt)
{
    // Rounds to the nearest whole step: 1 second at 1/60 gives 60.5, cut to 60, and a quotient
    // that lands just under 60 still does not lose a step.
    const int32 Steps = static_cast<int32>(Seconds / Dt + 0.5);
    for (int32 Index = 0; Index < Steps; ++Index)
    {
        Step(Dt);
    }
}

FNetAddress FNetScenario::AddressOf(const FNetClientEndpoint& Client) const
{
    for (const auto& Entry : Clients)
    {
        if (Entry->Endpoint.Get() == &Client)
        {
            return Entry->Transport->GetLocalAddress();
        }
    }
    return FNetAddress();
}

FNetConnectionLink* FNetScenario::ServerLinkOf(const FNetClientEndpoint& Client) const
{
    return Server.FindConnection(AddressOf(Client));
}

std::vector<uint8> MakeConnectedPacket(uint16 Sequence, const std::vector<uint8>& Body)
{
    FNetByteWriter Writer(4096);
    FNetPacketHeader Header;
    Header.Kind = ENetPacketKind::Connected;
    Header.Sequence = Sequence;
    WritePacketHeader(Writer, Header);
    Writer.WriteBytes(Body.data(), static_cast<int32>(Body.size()));
    return std::vector<uint8>(Writer.GetData(), Writer.GetData() + Writer.Num());
}

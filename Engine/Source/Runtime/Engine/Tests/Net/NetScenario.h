// A loopback network with one server endpoint and any number of clients, all stepped on the test's clock.
#pragma once

#include "Net/LoopbackNetwork.h"
#include "Net/NetClientEndpoint.h"
#include "Net/NetServerEndpoint.h"

#include <memory>
#include <unordered_map>
#include <vector>

// Wraps a transport and remembers, per peer, the size of the last datagram received from it, so a test can
// check that no handshake reply outgrows the datagram that drew it.
class FRecordingTransport final : public INetTransport
{
public:
    explicit FRecordingTransport(INetTransport& InInner) : Inner(InInner) {}

    bool Send(const FNetAddress& To, const uint8* Data, int32 Size) override;
    int32 Receive(FNetAddress& OutFrom, uint8* Buffer, int32 Capacity) override;
    FNetAddress GetLocalAddress() const override { return Inner.GetLocalAddress(); }

    int32 HandshakeRepliesSent = 0;
    int32 OversizedHandshakeReplies = 0;
    std::vector<std::vector<uint8>> Sent;

private:
    INetTransport& Inner;
    std::unordered_map<FNetAddress, int32> LastReceivedSize;
};

class FNetScenario
{
public:
    static constexpr double StepSeconds = 1.0 / 60.0;

    explicit FNetScenario(const FLoopbackSettings& NetworkSettings = FLoopbackSettings(),
                          const FNetServerSettings& ServerSettings = FNetServerSettings(), uint64 Seed = 1);
    ~FNetScenario();

    struct FClient
    {
        TUniquePtr<FLoopbackEndpoint> Transport;
        TUniquePtr<FNetClientEndpoint> Endpoint;
        // Stepped only while true; a client that stops ticking goes silent, as a hung program would.
        bool bTicking = true;
    };

    FNetClientEndpoint& AddClient(const FNetClientSettings& Settings = FNetClientSettings());
    FClient& GetClient(int32 Index) { return *Clients[static_cast<size_t>(Index)]; }

    // Starts every idle client's attempt and steps until all are connected or MaxSeconds have passed.
    bool ConnectAll(double MaxSeconds = 5.0);

    void Step(double Seconds = StepSeconds);
    void Simulate(double Seconds, double Dt = StepSeconds);

    FNetConnectionLink* ServerLinkOf(const FNetClientEndpoint& Client) const;
    FNetAddress AddressOf(const FNetClientEndpoint& Client) const;

    double Now() const { return Network.GetTime(); }

    FLoopbackNetwork Network;
    TUniquePtr<FLoopbackEndpoint> ServerSocket;
    FRecordingTransport ServerTransport;
    FNetServerEndpoint Server;
    std::vector<std::unique_ptr<FClient>> Clients;
    int32 AcceptedCount = 0;
    int32 ClosedCount = 0;
    std::vector<ENetCloseCause> ClosedCauses;
};

// Builds a Connected datagram by hand, for feeding the endpoints what no honest peer would send.
std::vector<uint8> MakeConnectedPacket(uint16 Sequence, const std::vector<uint8>& Body);

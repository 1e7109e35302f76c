// An in-process datagram network for tests: endpoints on one simulated wire whose loss, delay, jitter,
// duplication and reordering are settings, on a clock and a random source the test owns.
#pragma once

#include "Containers/Array.h"
#include "Net/NetTransport.h"
#include "Templates/UniquePtr.h"

#include <random>
#include <unordered_map>
#include <vector>

struct FLoopbackSettings
{
    // Fractions in [0, 1] of datagrams dropped, sent twice and held back by ReorderDelaySeconds.
    double LossFraction = 0.0;
    double DuplicateFraction = 0.0;
    double ReorderFraction = 0.0;
    double ReorderDelaySeconds = 0.05;
    // One-way delay, plus a uniform extra in [0, JitterSeconds) per datagram.
    double LatencySeconds = 0.0;
    double JitterSeconds = 0.0;
};

struct FLoopbackStats
{
    uint64 Sent = 0;
    uint64 Dropped = 0;
    uint64 Duplicated = 0;
    uint64 Delivered = 0;
};

class FLoopbackEndpoint;

// Endpoints must be destroyed before their network. Nothing here sleeps: a datagram becomes receivable
// once AdvanceTime has moved the clock past its delivery time.
class FLoopbackNetwork
{
public:
    explicit FLoopbackNetwork(uint64 Seed = 1, const FLoopbackSettings& InSettings = FLoopbackSettings());
    ~FLoopbackNetwork();
    FLoopbackNetwork(const FLoopbackNetwork&) = delete;
    FLoopbackNetwork& operator=(const FLoopbackNetwork&) = delete;

    // Binds an endpoint to Address; port 0 picks a free one. Null, with OutError set, when the address is
    // unset or already bound.
    TUniquePtr<FLoopbackEndpoint> CreateEndpoint(const FNetAddress& Address, FString* OutError = nullptr);

    void SetSettings(const FLoopbackSettings& InSettings) { Settings = InSettings; }
    const FLoopbackSettings& GetSettings() const { return Settings; }

    void AdvanceTime(double Seconds);
    double GetTime() const { return Now; }
    const FLoopbackStats& GetStats() const { return Stats; }

private:
    friend class FLoopbackEndpoint;

    struct FInFlight
    {
        double DeliverTime = 0.0;
        // Keeps delivery deterministic among datagrams due at the same moment.
        uint64 Order = 0;
        FNetAddress From;
        TArray<uint8> Bytes;
    };

    void Route(const FNetAddress& From, const FNetAddress& To, const uint8* Data, int32 Size);
    void Unbind(const FNetAddress& Address);
    double NextUnit();

    FLoopbackSettings Settings;
    std::mt19937_64 Random;
    double Now = 0.0;
    uint64 NextOrder = 0;
    uint16 NextFreePort = 40000;
    FLoopbackStats Stats;
    std::unordered_map<FNetAddress, FLoopbackEndpoint*> Endpoints;
};

class FLoopbackEndpoint final : public INetTransport
{
public:
    ~FLoopbackEndpoint() override;

    bool Send(const FNetAddress& To, const uint8* Data, int32 Size) override;
    int32 Receive(FNetAddress& OutFrom, uint8* Buffer, int32 Capacity) override;
    FNetAddress GetLocalAddress() const override { return LocalAddress; }

    // Datagrams sent to this endpoint that have not been received yet, due or not.
    int32 GetPendingCount() const { return static_cast<int32>(Inbox.size()); }

private:
    friend class FLoopbackNetwork;
    FLoopbackEndpoint(FLoopbackNetwork& InNetwork, const FNetAddress& InAddress);

    FLoopbackNetwork& Network;
    FNetAddress LocalAddress;
    // A min-heap on (DeliverTime, Order).
    std::vector<FLoopbackNetwork::FInFlight> Inbox;
};

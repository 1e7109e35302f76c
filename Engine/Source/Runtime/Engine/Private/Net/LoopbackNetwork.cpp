/*
 * Simulates a datagram network inside one process, on a clock that moves only through AdvanceTime.
 * Send passes a datagram to the network's Route, which draws its fate from the seeded random
 * source and pushes zero, one or two copies onto the inbox heap of the destination endpoint.
 * Receive takes out the earliest copy that is due by the network's clock. The network holds raw
 * pointers to its endpoints, and each endpoint unbinds itself when destroyed.
 */
#include "Net/LoopbackNetwork.h"

#include "Misc/AssertionMacros.h"
#include "Net/NetProtocol.h"

#include <algorithm>
#include <cstring>

namespace
{
// The standard heap functions keep the greatest element in front, so ordering by "later" puts the
// earliest datagram there. With equal times, order 3 comes out before order 5.
struct FLaterFirst
{
    template <typename T>
    bool operator()(const T& A, const T& B) const
    {
        return A.DeliverTime != B.DeliverTime ? A.DeliverTime > B.DeliverTime : A.Order > B.Order;
    }
};
} // namespace

FLoopbackNetwork::FLoopbackNetwork(uint64 Seed, const FLoopbackSettings& InSettings)
    : Settings(InSettings), Random(Seed)
{
}

FLoopbackNetwork::~FLoopbackNetwork()
{
    // Endpoints that outlive the network would point at freed memory; fail loudly instead.
    check(Endpoints.empty());
}

TUniquePtr<FLoopbackEndpoint> FLoopbackNetwork::CreateEndpoint(const FNetAddress& Address, FString* OutError)
{
    auto Refuse = [OutError](const FString& Error)
    {
        if (OutError)
        {
            *OutError = Error;
        }
        return TUniquePtr<FLoopbackEndpoint>();
    };
    if (!Address.IsValid())
    {
        return Refuse(FString(TEXT("cannot bind a loopback endpoint to an unset address")));
    }
    FNetAddress Bound = Address;
    if (Bound.Port == 0)
    {
        // Free ports are tried from 1024 to 65535 and around again, so 65536 attempts cover the
        // range more than once. If all are taken, Bound is left on a used port and the check below
        // refuses it.
        for (int32 Attempt = 0; Attempt < 65536; ++Attempt)
        {
            Bound.Port = NextFreePort;
            NextFreePort = NextFreePort == 65535 ? 1024 : static_cast<uint16>(NextFreePort + 1);
            if (!Endpoints.contains(Bound))
            {
                break;
            }
        }
    }
    if (Endpoints.contains(Bound))
    {
        return Refuse(FString(TEXT("address already in use: ")) + Bound.ToString());
    }
    // The endpoint's constructor is private to it and its friend, this class, so the object is
    // made with new here rather than through MakeUnique.
    TUniquePtr<FLoopbackEndpoint> Endpoint(new FLoopbackEndpoint(*this, Bound));
    Endpoints[Bound] = Endpoint.Get();
    return Endpoint;
}

void FLoopbackNetwork::AdvanceTime(double Seconds)
{
    // Zero, negative and NaN steps are ignored, so the clock never runs backwards.
    if (Seconds > 0.0)
    {
        Now += Seconds;
    }
}

double FLoopbackNetwork::NextUnit()
{
    // 53 random bits give every double in [0, 1) the same spacing, independent of the library's distributions.
    return static_cast<double>(Random() >> 11) * (1.0 / 9007199254740992.0);
}

void FLoopbackNetwork::Route(const FNetAddress& From, const FNetAddress& To, const uint8* Data, int32 Size)
{
    ++Stats.Sent;
    // Draw every random number whatever the outcome, so changing one setting does not reshuffle the others.
    const bool bLost = NextUnit() < Settings.LossFraction;
    const bool bDuplicate = NextUnit() < Settings.DuplicateFraction;
    const int32 Copies = bDuplicate ? 2 : 1;
    double Delays[2];
    // Both delays are drawn even for a single copy, so every call takes six random numbers. With
    // latency 0.05, jitter 0.02 and a draw of 0.5 the delay is 0.06 s; being held back by 0.05
    // makes it 0.11 s, and datagrams sent shortly after can overtake it.
    for (double& Delay : Delays)
    {
        const bool bReorder = NextUnit() < Settings.ReorderFraction;
        Delay = Settings.LatencySeconds + Settings.JitterSeconds * NextUnit() +
                (bReorder ? Settings.ReorderDelaySeconds : 0.0);
    }
    if (bLost)
    {
        ++Stats.Dropped;
        return;
    }
    // The destination is looked up at sending time: an endpoint bound later does not get the
    // datagram, even if it would still have been under way.
    const auto Found = Endpoints.find(To);
    if (Found == Endpoints.end())
    {
        ++Stats.Dropped;
        return;
    }
    if (bDuplicate)
    {
        ++Stats.Duplicated;
    }
    for (int32 Copy = 0; Copy < Copies; ++Copy)
    {
        FInFlight Datagram;
        Datagram.DeliverTime = Now + std::max(Delays[Copy], 0.0);
        Datagram.Order = NextOrder++;
        Datagram.From = From;
        Datagram.Bytes = TArray<uint8>(Data, Size);
        std::vector<FInFlight>& Inbox = Found->second->Inbox;
        Inbox.push_back(std::move(Datagram));
        std::push_heap(Inbox.begin(), Inbox.end(), FLaterFirst());
    }
}

void FLoopbackNetwork::Unbind(const FNetAddress& Address)
{
    Endpoints.erase(Address);
}

FLoopbackEndpoint::FLoopbackEndpoint(FLoopbackNetwork& InNetwork, const FNetAddress& InAddress)
    : Network(InNetwork), LocalAddress(InAddress)
{
}

FLoopbackEndpoint::~FLoopbackEndpoint()
{
    Network.Unbind(LocalAddress);
}

bool FLoopbackEndpoint::Send(const FNetAddress& To, const uint8* Data, int32 Size)
{
    if (!CheckOutgoing(LocalAddress, To, Data, Size))
    {
        return false;
    }
    Network.Route(LocalAddress, To, Data, Size);
    return true;
}

int32 FLoopbackEndpoint::Receive(FNetAddress& OutFrom, uint8* Buffer, int32 Capacity)
{
    while (!Inbox.empty() && Inbox.front().DeliverTime <= Network.GetTime())
    {
        std::pop_heap(Inbox.begin(), Inbox.end(), FLaterFirst());
        FLoopbackNetwork::FInFlight Datagram = std::move(Inbox.back());
        Inbox.pop_back();
        const int32 Size = Datagram.Bytes.Num();
        // The datagram has already left the heap, so one that does not fit is lost, and the loop
        // goes on to the next one due.
        if (Buffer == nullptr || Size > Capacity)
        {
            continue;
        }
        ++Network.Stats.Delivered;
        std::memcpy(Buffer, Datagram.Bytes.GetData(), static_cast<size_t>(Size));
        OutFrom = Datagram.From;
        return Size;
    }
    return 0;
}

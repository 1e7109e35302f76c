// Datagrams over a non-blocking UDP socket, IPv4 or IPv6, for the programs.
#pragma once

#include "Net/NetTransport.h"
#include "Templates/UniquePtr.h"

class FUdpNetTransport final : public INetTransport
{
public:
    // Binds to Address (port 0 lets the system pick). Null, with OutError naming the address and the
    // system's reason, when the socket cannot be made or bound.
    static TUniquePtr<FUdpNetTransport> Open(const FNetAddress& Address, FString& OutError);

    ~FUdpNetTransport() override;
    FUdpNetTransport(const FUdpNetTransport&) = delete;
    FUdpNetTransport& operator=(const FUdpNetTransport&) = delete;

    bool Send(const FNetAddress& To, const uint8* Data, int32 Size) override;
    int32 Receive(FNetAddress& OutFrom, uint8* Buffer, int32 Capacity) override;
    FNetAddress GetLocalAddress() const override { return LocalAddress; }

private:
    FUdpNetTransport(int InSocket, const FNetAddress& InLocalAddress);

    int Socket = -1;
    FNetAddress LocalAddress;
};

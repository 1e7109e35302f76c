// The datagram layer every connection sits on: real sockets in the programs, an in-process network in tests.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Net/NetAddress.h"
#include "Net/NetProtocol.h"

class INetTransport
{
public:
    virtual ~INetTransport() = default;

    // Sends one datagram of at most NetMaxDatagramBytes. Returns false, with GetLastError() saying why, for
    // an oversized or empty datagram, an address of the wrong family or a send the system refused. A true
    // return promises nothing about delivery.
    virtual bool Send(const FNetAddress& To, const uint8* Data, int32 Size) = 0;

    // Takes the next waiting datagram into Buffer and returns its size, or 0 when none waits. A datagram
    // larger than Capacity is discarded whole rather than handed out cut short.
    virtual int32 Receive(FNetAddress& OutFrom, uint8* Buffer, int32 Capacity) = 0;

    // The bound address, with the port the system picked when bound to port 0.
    virtual FNetAddress GetLocalAddress() const = 0;

    const FString& GetLastError() const { return LastError; }

protected:
    // The checks every implementation makes before it sends: false, with the reason as the last error, for an
    // empty or oversized datagram or one to an address of another family than LocalAddress.
    bool CheckOutgoing(const FNetAddress& LocalAddress, const FNetAddress& To, const uint8* Data, int32 Size)
    {
        if (Data == nullptr || Size <= 0)
        {
            return Fail(FString(TEXT("refused to send an empty datagram")));
        }
        if (Size > NetMaxDatagramBytes)
        {
            return Fail(
                FString::Printf(TEXT("refused to send a datagram of %d bytes (limit %d)"), Size, NetMaxDatagramBytes));
        }
        if (To.Family != LocalAddress.Family)
        {
            return Fail(FString(TEXT("cannot send from ")) + LocalAddress.ToString() + TEXT(" to ") + To.ToString() +
                        TEXT(": address family differs"));
        }
        return true;
    }

    bool Fail(const FString& Error)
    {
        LastError = Error;
        return false;
    }

    FString LastError;
};

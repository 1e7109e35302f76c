// The datagram layer every connection sits on: real sockets in the programs, an in-process network in tests.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Net/NetAddress.h"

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
    bool Fail(const FString& Error)
    {
        LastError = Error;
        return false;
    }

    FString LastError;
};

/*
 * Sends and receives datagrams through one bound, non-blocking socket, converting between
 * FNetAddress and the system's address structures at each call. Open does everything that can
 * fail, and an object exists only once its socket is bound; from then on the object owns the
 * descriptor and closes it when destroyed. Receive passes each datagram through a scratch buffer
 * and hands over only those that fit, skipping the rest.
 */
#include "Net/UdpNetTransport.h"

#include "Net/NetProtocol.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Any family other than IPv4 is written as IPv6, so the address must be known to be set before
// this is called. Ports are converted to network order, while the address bytes are copied as they
// stand.
socklen_t ToSockAddr(const FNetAddress& Address, sockaddr_storage& Out)
{
    // Clearing the whole structure also zeroes fields not set below, such as the IPv6 flow label
    // and scope.
    std::memset(&Out, 0, sizeof(Out));
    if (Address.Family == ENetAddressFamily::IPv4)
    {
        sockaddr_in* V4 = reinterpret_cast<sockaddr_in*>(&Out);
        V4->sin_family = AF_INET;
        V4->sin_port = htons(Address.Port);
        std::memcpy(&V4->sin_addr, Address.Bytes, 4);
        return sizeof(sockaddr_in);
    }
    sockaddr_in6* V6 = reinterpret_cast<sockaddr_in6*>(&Out);
    V6->sin6_family = AF_INET6;
    V6->sin6_port = htons(Address.Port);
    std::memcpy(&V6->sin6_addr, Address.Bytes, 16);
    return sizeof(sockaddr_in6);
}

// Resets Out before looking at the family, so on false the previous contents are gone.
bool FromSockAddr(const sockaddr_storage& In, FNetAddress& Out)
{
    Out = FNetAddress();
    if (In.ss_family == AF_INET)
    {
        const sockaddr_in* V4 = reinterpret_cast<const sockaddr_in*>(&In);
        Out.Family = ENetAddressFamily::IPv4;
        std::memcpy(Out.Bytes, &V4->sin_addr, 4);
        Out.Port = ntohs(V4->sin_port);
        return true;
    }
    if (In.ss_family == AF_INET6)
    {
        const sockaddr_in6* V6 = reinterpret_cast<const sockaddr_in6*>(&In);
        Out.Family = ENetAddressFamily::IPv6;
        std::memcpy(Out.Bytes, &V6->sin6_addr, 16);
        Out.Port = ntohs(V6->sin6_port);
        return true;
    }
    return false;
}

// Takes the error as a parameter because errno may be changed by any library call made in between.
FString SystemError(const char* What, const FNetAddress& Address, int Error)
{
    return FString(What) + TEXT(" ") + Address.ToString() + TEXT(": ") + FString(std::strerror(Error));
}
} // namespace

TUniquePtr<FUdpNetTransport> FUdpNetTransport::Open(const FNetAddress& Address, FString& OutError)
{
    if (!Address.IsValid())
    {
        OutError = FString(TEXT("cannot bind a UDP socket to an unset address"));
        return TUniquePtr<FUdpNetTransport>();
    }
    const int Domain = Address.Family == ENetAddressFamily::IPv6 ? AF_INET6 : AF_INET;
    // SOCK_CLOEXEC keeps the descriptor from leaking into programs started with exec.
    const int Socket = ::socket(Domain, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Socket < 0)
    {
        OutError = SystemError("cannot create a UDP socket for", Address, errno);
        return TUniquePtr<FUdpNetTransport>();
    }
    if (Domain == AF_INET6)
    {
        // Keep the families apart: an IPv6 socket answers IPv6 only, whatever the system default.
        const int On = 1;
        ::setsockopt(Socket, IPPROTO_IPV6, IPV6_V6ONLY, &On, sizeof(On));
    }
    sockaddr_storage Storage;
    const socklen_t Length = ToSockAddr(Address, Storage);
    if (::bind(Socket, reinterpret_cast<const sockaddr*>(&Storage), Length) != 0)
    {
        // Saved first, since building the message or closing the socket could overwrite errno.
        const int Error = errno;
        OutError = SystemError("cannot bind UDP socket to", Address, Error);
        ::close(Socket);
        return TUniquePtr<FUdpNetTransport>();
    }
    sockaddr_storage Bound;
    socklen_t BoundLength = sizeof(Bound);
    // When port 0 was asked for, getsockname supplies the port the system chose. If that call
    // fails, the requested address is kept.
    FNetAddress LocalAddress = Address;
    if (::getsockname(Socket, reinterpret_cast<sockaddr*>(&Bound), &BoundLength) == 0)
    {
        FromSockAddr(Bound, LocalAddress);
    }
    // The constructor is private, so the object is made with new here. It takes over the
    // descriptor, which must not be closed here afterwards.
    return TUniquePtr<FUdpNetTransport>(new FUdpNetTransport(Socket, LocalAddress));
}

FUdpNetTransport::FUdpNetTransport(int InSocket, const FNetAddress& InLocalAddress)
    : Socket(InSocket), LocalAddress(InLocalAddress)
{
}

FUdpNetTransport::~FUdpNetTransport()
{
    if (Socket >= 0)
    {
        ::close(Socket);
    }
}

bool FUdpNetTransport::Send(const FNetAddress& To, const uint8* Data, int32 Size)
{
    if (!CheckOutgoing(LocalAddress, To, Data, Size))
    {
        return false;
    }
    sockaddr_storage Storage;
    const socklen_t Length = ToSockAddr(To, Storage);
    const ssize_t Sent = ::sendto(Socket, Data, static_cast<size_t>(Size), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&Storage), Length);
    if (Sent != static_cast<ssize_t>(Size))
    {
        // errno has meaning only when sendto returns a negative value, so a short count is
        // reported as EMSGSIZE. A full send buffer also ends up here as a failure, because the
        // socket does not block.
        const int Error = Sent < 0 ? errno : EMSGSIZE;
        return Fail(SystemError("cannot send to", To, Error));
    }
    return true;
}

// Returns the size of one datagram, or 0 when nothing is waiting, when an error ends the call, or
// when all 64 attempts went to skipped datagrams and errors.
int32 FUdpNetTransport::Receive(FNetAddress& OutFrom, uint8* Buffer, int32 Capacity)
{
    // Bounded, so a flood of undersized-buffer datagrams cannot keep one call spinning.
    for (int32 Attempt = 0; Attempt < 64; ++Attempt)
    {
        uint8 Scratch[NetMaxDatagramBytes + 1];
        sockaddr_storage From;
        socklen_t FromLength = sizeof(From);
        // One byte beyond the limit tells an oversized datagram from one that fits exactly.
        const ssize_t Received = ::recvfrom(Socket, Scratch, sizeof(Scratch), MSG_DONTWAIT | MSG_TRUNC,
                                            reinterpret_cast<sockaddr*>(&From), &FromLength);
        if (Received < 0)
        {
            const int Error = errno;
            // An empty queue and an interrupted call are ordinary outcomes and return 0 without
            // recording a failure.
            if (Error != EAGAIN && Error != EWOULDBLOCK && Error != EINTR)
            {
                // Errors reported for earlier sends (an unreachable port) surface here; they are not fatal.
                Fail(SystemError("receive on", LocalAddress, Error));
                if (Error == ECONNREFUSED || Error == EHOSTUNREACH || Error == ENETUNREACH)
                {
                    // Tries again because good datagrams may be queued behind the reported error.
                    continue;
                }
            }
            return 0;
        }
        // With MSG_TRUNC, Linux returns the datagram's full length even when it exceeds the
        // buffer, so these size tests also keep the copy below within Scratch. Empty datagrams are
        // dropped because 0 already means that nothing arrived. A skipped datagram has been taken
        // off the queue and is lost.
        if (Received == 0 || Received > NetMaxDatagramBytes || Received > Capacity || Buffer == nullptr ||
            !FromSockAddr(From, OutFrom))
        {
            continue;
        }
        std::memcpy(Buffer, Scratch, static_cast<size_t>(Received));
        return static_cast<int32>(Received);
    }
    return 0;
}

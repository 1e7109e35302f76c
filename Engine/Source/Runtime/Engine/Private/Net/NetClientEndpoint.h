// The connecting side of the connection protocol: runs the handshake with one server, then carries the
// link, all on the caller's clock.
#pragma once

#include "Net/NetChallengeCookie.h"
#include "Net/NetConnectionLink.h"
#include "Net/NetTransport.h"
#include "Templates/UniquePtr.h"

struct FNetClientSettings
{
    // Requests and challenge responses are repeated at this interval until answered.
    double HandshakeIntervalSeconds = 0.25;
    double ConnectTimeoutSeconds = 5.0;
    FNetConnectionSettings Connection;
};

class FNetClientEndpoint
{
public:
    // The transport is borrowed and must outlive the endpoint.
    explicit FNetClientEndpoint(INetTransport& InTransport,
                                const FNetClientSettings& InSettings = FNetClientSettings());
    ~FNetClientEndpoint();
    FNetClientEndpoint(const FNetClientEndpoint&) = delete;
    FNetClientEndpoint& operator=(const FNetClientEndpoint&) = delete;

    // Starts an attempt; false while one is under way or connected. The first request goes out at the
    // next flush.
    bool Connect(const FNetAddress& InServerAddress, double Now);

    void TickDispatch(double Now);
    void TickFlush(double Now);
    void Tick(double Now)
    {
        TickDispatch(Now);
        TickFlush(Now);
    }

    // Ends the attempt or the connection; a connected server is told.
    void Disconnect(const FString& Reason);

    ENetConnectionState GetState() const { return State; }
    ENetCloseCause GetCloseCause() const { return CloseCause; }
    // For a refusal, the server's own reason follows "refused by server: ".
    const FString& GetCloseReason() const { return CloseReason; }
    const FNetAddress& GetServerAddress() const { return ServerAddress; }
    // Present once connected, and kept after the connection closes (its last messages can still be taken)
    // until the next Connect.
    FNetConnectionLink* GetLink() const { return Link.Get(); }

private:
    void HandleDatagram(const uint8* Data, int32 Size, double Now);
    void SendHandshake(double Now);
    void Finish(ENetCloseCause Cause, const FString& Reason);
    void SyncWithLink();

    INetTransport& Transport;
    FNetClientSettings Settings;
    ENetConnectionState State = ENetConnectionState::Idle;
    ENetCloseCause CloseCause = ENetCloseCause::None;
    FString CloseReason;
    FNetAddress ServerAddress;
    uint64 ClientSalt = 0;
    FNetChallengeCookie Cookie;
    double AttemptStartTime = 0.0;
    double LastHandshakeSendTime = 0.0;
    bool bHandshakeSent = false;
    // The first echo of the cookie until acceptance measures the round trip (too long when that echo was
    // lost, which only delays the first resends).
    double FirstResponseSendTime = 0.0;
    bool bResponseSent = false;
    TUniquePtr<FNetConnectionLink> Link;
};

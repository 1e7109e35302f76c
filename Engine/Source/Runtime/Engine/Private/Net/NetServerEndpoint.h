// The listening side of the connection protocol: answers handshakes without keeping state for unproven
// addresses, owns one link per accepted client and drives them all from the caller's clock.
#pragma once

#include "Containers/Array.h"
#include "Net/NetByteStream.h"
#include "Net/NetChallengeCookie.h"
#include "Net/NetConnectionLink.h"
#include "Net/NetTransport.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"

#include <unordered_map>

struct FNetServerSettings
{
    int32 MaxConnections = 64;
    double CookieWindowSeconds = 10.0;
    // Shared by every unproven address: the replies a flood of requests can draw are bounded in total.
    double MaxHandshakeRepliesPerSecond = 2000.0;
    int32 MaxDatagramsPerTick = 4096;
    FNetConnectionSettings Connection;
};

struct FNetServerStats
{
    uint64 ChallengesSent = 0;
    uint64 ConnectionsAccepted = 0;
    uint64 Refusals = 0;
    uint64 ForgedCookies = 0;
    uint64 ExpiredCookies = 0;
    // Datagrams with our magic that could not be read, or arrived where they make no sense.
    uint64 MalformedDatagrams = 0;
    // Connected packets from an address with no connection.
    uint64 UnknownPeerPackets = 0;
    uint64 ThrottledReplies = 0;
};

class FNetServerEndpoint
{
public:
    explicit FNetServerEndpoint(const FNetServerSettings& InSettings = FNetServerSettings());
    ~FNetServerEndpoint();
    FNetServerEndpoint(const FNetServerEndpoint&) = delete;
    FNetServerEndpoint& operator=(const FNetServerEndpoint&) = delete;

    // The transport is borrowed and must outlive the endpoint.
    void Listen(INetTransport& InTransport) { Transport = &InTransport; }
    bool IsListening() const { return Transport != nullptr; }

    // Dispatch reads every waiting datagram and hands it to its connection; Flush applies timeouts and
    // sends. Both remove closed connections, calling OnConnectionClosed first.
    void TickDispatch(double Now);
    void TickFlush(double Now);
    void Tick(double Now)
    {
        TickDispatch(Now);
        TickFlush(Now);
    }

    // Closes every connection in order, telling each peer.
    void Shutdown(const FString& Reason);

    // Called when a client proves its address and gets a connection, and when a connection has closed;
    // the link is destroyed right after OnConnectionClosed returns, so no pointer to it may be kept.
    TFunction<void(FNetConnectionLink&)> OnConnectionAccepted;
    TFunction<void(FNetConnectionLink&)> OnConnectionClosed;

    int32 GetConnectionCount() const { return static_cast<int32>(Connections.size()); }
    FNetConnectionLink* FindConnection(const FNetAddress& Address) const;
    TArray<FNetConnectionLink*> GetConnections() const;
    const FNetServerStats& GetStats() const { return Stats; }
    const FNetServerSettings& GetSettings() const { return Settings; }

private:
    void HandleDatagram(const FNetAddress& From, const uint8* Data, int32 Size, double Now);
    void HandleHandshake(const FNetAddress& From, FNetByteReader& Reader, int32 Size, double Now);
    void RefuseVersion(const FNetAddress& From, const uint8* Data, int32 Size, double Now);
    bool TakeReplyToken(double Now);
    void NoteRejectedCookie(const FNetAddress& From, double Now);
    void SendReply(const FNetAddress& To, const TArray<uint8>& Datagram);
    void ReapClosed();

    FNetServerSettings Settings;
    INetTransport* Transport = nullptr;
    FNetChallengeCookies Cookies;
    struct FConnection
    {
        TUniquePtr<FNetConnectionLink> Link;
        // The attempt the connection was made for; a response with another salt is a new attempt.
        uint64 ClientSalt = 0;
    };

    std::unordered_map<FNetAddress, FConnection> Connections;
    uint32 NextConnectionId = 1;
    FNetServerStats Stats;

    double ReplyTokens = 0.0;
    double ReplyRefillTime = 0.0;
    double LastCookieReportTime = -1.0e9;
    uint64 CookiesRejectedSinceReport = 0;
};

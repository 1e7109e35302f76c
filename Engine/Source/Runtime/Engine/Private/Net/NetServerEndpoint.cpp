/*
 * Runs the server side of the protocol on the caller's clock. Each received datagram is sorted by
 * its header: connected packets go to the link for their address, handshakes go through challenge
 * and cookie check before a link is made. Closed links stay in the map until ReapClosed takes them
 * out and reports them, which happens at the end of each tick phase, on shutdown and when a client
 * is replaced. Listen must have supplied a transport before datagrams can be handled; without one,
 * TickDispatch does nothing.
 */
#include "Net/NetServerEndpoint.h"

#include "Net/NetHandshake.h"
#include "Net/NetLog.h"
#include "Net/NetPacket.h"

#include <algorithm>
#include <vector>

namespace
{
// Rejected cookies are reported at most this often, so a flood cannot flood the log.
constexpr double CookieReportIntervalSeconds = 5.0;
} // namespace

// The reply bucket starts full, so a new server can answer a whole second's worth of handshakes at
// once.
FNetServerEndpoint::FNetServerEndpoint(const FNetServerSettings& InSettings)
    : Settings(InSettings), Cookies(InSettings.CookieWindowSeconds),
      ReplyTokens(InSettings.MaxHandshakeRepliesPerSecond)
{
}

FNetServerEndpoint::~FNetServerEndpoint() = default;

FNetConnectionLink* FNetServerEndpoint::FindConnection(const FNetAddress& Address) const
{
    const auto Found = Connections.find(Address);
    return Found != Connections.end() ? Found->second.Link.Get() : nullptr;
}

// The map has no useful order, so links are sorted by id to make ticking and shutdown run in a
// repeatable order.
TArray<FNetConnectionLink*> FNetServerEndpoint::GetConnections() const
{
    TArray<FNetConnectionLink*> Result;
    for (const auto& Entry : Connections)
    {
        Result.Add(Entry.second.Link.Get());
    }
    std::sort(Result.begin(), Result.end(),
              [](const FNetConnectionLink* A, const FNetConnectionLink* B) { return A->GetId() < B->GetId(); });
    return Result;
}

void FNetServerEndpoint::TickDispatch(double Now)
{
    if (Transport == nullptr)
    {
        return;
    }
    uint8 Buffer[NetMaxDatagramBytes];
    // The cap keeps a flood from holding the tick forever; whatever is still waiting is left for a
    // later call.
    for (int32 Count = 0; Count < Settings.MaxDatagramsPerTick; ++Count)
    {
        FNetAddress From;
        const int32 Size = Transport->Receive(From, Buffer, NetMaxDatagramBytes);
        if (Size <= 0)
        {
            break;
        }
        HandleDatagram(From, Buffer, Size, Now);
    }
    ReapClosed();
}

void FNetServerEndpoint::TickFlush(double Now)
{
    // The loop walks a separate list and closed links are reaped only after it, so closing a link
    // during its tick does not disturb the iteration.
    for (FNetConnectionLink* Link : GetConnections())
    {
        Link->Tick(Now);
    }
    ReapClosed();
}

void FNetServerEndpoint::Shutdown(const FString& Reason)
{
    for (FNetConnectionLink* Link : GetConnections())
    {
        Link->Close(Reason);
    }
    ReapClosed();
}

void FNetServerEndpoint::HandleDatagram(const FNetAddress& From, const uint8* Data, int32 Size, double Now)
{
    FNetByteReader Reader(Data, Size);
    FNetPacketHeader Header;
    switch (ReadPacketHeader(Reader, Header))
    {
    case ENetHeaderResult::NotOurs:
        return;
    case ENetHeaderResult::VersionMismatch:
        // Gets the raw bytes instead of Reader, which has already moved past the header.
        RefuseVersion(From, Data, Size, Now);
        return;
    case ENetHeaderResult::Malformed:
        ++Stats.MalformedDatagrams;
        return;
    case ENetHeaderResult::Ok:
        break;
    }
    if (Header.Kind == ENetPacketKind::Connected)
    {
        if (FNetConnectionLink* Link = FindConnection(From))
        {
            // The link is given the datagram from its first byte, header included.
            Link->ProcessPacket(Data, Size, Now);
        }
        else
        {
            ++Stats.UnknownPeerPackets;
        }
        return;
    }
    // Reader now stands just behind the header, where DecodeHandshake expects it.
    HandleHandshake(From, Reader, Size, Now);
}

void FNetServerEndpoint::HandleHandshake(const FNetAddress& From, FNetByteReader& Reader, int32 Size, double Now)
{
    FNetHandshakeMessage Message;
    if (!DecodeHandshake(Reader, Size, Message))
    {
        ++Stats.MalformedDatagrams;
        return;
    }
    if (Message.Kind == ENetMessageKind::ConnectionRequest)
    {
        // Stateless: the challenge is computed from the request alone and nothing is remembered.
        if (!TakeReplyToken(Now))
        {
            return;
        }
        FNetHandshakeMessage Challenge;
        Challenge.Kind = ENetMessageKind::Challenge;
        Challenge.ClientSalt = Message.ClientSalt;
        Challenge.Cookie = Cookies.Issue(From, Message.ClientSalt, Now);
        SendReply(From, EncodeHandshake(Challenge));
        ++Stats.ChallengesSent;
        return;
    }
    // Challenge, Accepted and Refused travel from server to client only, so receiving one here
    // counts as malformed even though it decoded well.
    if (Message.Kind != ENetMessageKind::ChallengeResponse)
    {
        ++Stats.MalformedDatagrams;
        return;
    }

    // The cookie is checked against the sender's address and the salt in this response, the same
    // inputs it was issued for, so no record of the earlier request is needed.
    switch (Cookies.Check(From, Message.ClientSalt, Message.Cookie, Now))
    {
    case ENetCookieCheck::Forged:
        ++Stats.ForgedCookies;
        NoteRejectedCookie(From, Now);
        return;
    case ENetCookieCheck::Expired:
        ++Stats.ExpiredCookies;
        NoteRejectedCookie(From, Now);
        return;
    case ENetCookieCheck::Valid:
        break;
    }

    // The address is proven from here on.
    FNetHandshakeMessage Reply;
    Reply.ClientSalt = Message.ClientSalt;
    const auto Existing = Connections.find(From);
    // Only an open link with the same salt is a repeat of the same attempt. A closed link still
    // waiting to be reaped, or another salt, falls through to replacement.
    if (Existing != Connections.end() && Existing->second.Link->IsOpen() &&
        Existing->second.ClientSalt == Message.ClientSalt)
    {
        // Our Accepted was lost; say it again.
        Reply.Kind = ENetMessageKind::Accepted;
        Reply.ConnectionId = Existing->second.Link->GetId();
        SendReply(From, EncodeHandshake(Reply));
        return;
    }
    if (Existing != Connections.end())
    {
        // A new attempt from the same address (a restarted client): the old connection gives way.
        Existing->second.Link->CloseWith(ENetCloseCause::Replaced,
                                         FString(TEXT("replaced by a new connection from the same address")), false);
        // Reaping before the capacity check lets the old link's slot be reused: with 64 of 64
        // taken, the count drops to 63 and the client gets back in. It also reports the old link
        // closed before the new one is announced. Existing must not be used after this, as its
        // entry may be erased.
        ReapClosed();
    }
    if (GetConnectionCount() >= Settings.MaxConnections)
    {
        Reply.Kind = ENetMessageKind::Refused;
        Reply.Reason = FString(TEXT("server is full"));
        SendReply(From, EncodeHandshake(Reply));
        ++Stats.Refusals;
        UE_LOG(LogNet, Log, TEXT("Refused connection from %s: server is full"), *From.ToString());
        return;
    }
    const uint32 ConnectionId = NextConnectionId++;
    TUniquePtr<FNetConnectionLink> Link =
        MakeUnique<FNetConnectionLink>(*Transport, From, ConnectionId, Settings.Connection, Now);
    // Taken before the move below, which empties Link; the object itself stays where it is on the
    // heap, so the reference remains good.
    FNetConnectionLink& Accepted = *Link;
    Connections[From] = FConnection{std::move(Link), Message.ClientSalt};
    Reply.Kind = ENetMessageKind::Accepted;
    Reply.ConnectionId = ConnectionId;
    SendReply(From, EncodeHandshake(Reply));
    ++Stats.ConnectionsAccepted;
    UE_LOG(LogNet, Log, TEXT("Accepted connection %u from %s"), ConnectionId, *From.ToString());
    // Runs last, when the link is in the map and Accepted has been handed to the transport, so the
    // callback can look the link up or send on it.
    if (OnConnectionAccepted)
    {
        OnConnectionAccepted(Accepted);
    }
}

void FNetServerEndpoint::RefuseVersion(const FNetAddress& From, const uint8* Data, int32 Size, double Now)
{
    // Only a request-sized datagram gets an answer, so the refusal is never larger than what drew it.
    if (Size != NetConnectionRequestBytes || !TakeReplyToken(Now))
    {
        return;
    }
    // Every version lays out the request's salt in the same place, right after the header and kind.
    FNetByteReader Reader(Data, Size);
    // Skips 12 header bytes and the kind byte, leaving the reader at the salt, which the client
    // needs to match the refusal to its attempt.
    Reader.Skip(NetPacketHeaderBytes + 1);
    FNetHandshakeMessage Reply;
    Reply.Kind = ENetMessageKind::Refused;
    Reply.ClientSalt = Reader.ReadUInt64();
    Reply.Reason = FString::Printf(TEXT("protocol version mismatch: the server speaks version %d"),
                                   static_cast<int32>(NetProtocolVersion));
    SendReply(From, EncodeHandshake(Reply));
    ++Stats.Refusals;
}

// A token bucket shared by challenges and version refusals. The rate is both the refill per second
// and the capacity: at 2000, a gap of 0.01 seconds adds 20 tokens, and a long quiet spell never
// saves up more than 2000. Replies to a valid cookie do not pass through here.
bool FNetServerEndpoint::TakeReplyToken(double Now)
{
    const double Rate = Settings.MaxHandshakeRepliesPerSecond;
    ReplyTokens = std::min(Rate, ReplyTokens + std::max(0.0, Now - ReplyRefillTime) * Rate);
    // Never moves backwards, so a clock that steps back and forth cannot earn the same interval
    // twice.
    ReplyRefillTime = std::max(ReplyRefillTime, Now);
    if (ReplyTokens < 1.0)
    {
        ++Stats.ThrottledReplies;
        return false;
    }
    ReplyTokens -= 1.0;
    return true;
}

void FNetServerEndpoint::NoteRejectedCookie(const FNetAddress& From, double Now)
{
    ++CookiesRejectedSinceReport;
    // The last report time starts far in the past, so the first rejection is reported at once.
    // Later ones are only counted until five seconds have passed, and the next rejection after
    // that reports the total, itself included.
    if (Now - LastCookieReportTime >= CookieReportIntervalSeconds)
    {
        UE_LOG(LogNet, Verbose,
               TEXT("Dropped %llu challenge responses with forged or expired cookies since the last report "
                    "(latest from %s)"),
               static_cast<unsigned long long>(CookiesRejectedSinceReport), *From.ToString());
        CookiesRejectedSinceReport = 0;
        LastCookieReportTime = Now;
    }
}

void FNetServerEndpoint::SendReply(const FNetAddress& To, const TArray<uint8>& Datagram)
{
    // A failed send is logged and not retried; callers go on as if it had worked, and a client
    // that repeats its message gets a new reply.
    if (!Transport->Send(To, Datagram.GetData(), Datagram.Num()))
    {
        UE_LOG(LogNet, Verbose, TEXT("Handshake reply to %s failed: %s"), *To.ToString(), *Transport->GetLastError());
    }
}

void FNetServerEndpoint::ReapClosed()
{
    // Links are moved out of the map before any callback runs, so a callback that asks the
    // endpoint for its connections no longer sees them and cannot upset the map iteration. This
    // list keeps them alive until all callbacks have returned.
    std::vector<TUniquePtr<FNetConnectionLink>> Closed;
    for (auto It = Connections.begin(); It != Connections.end();)
    {
        if (It->second.Link->GetState() == ENetConnectionState::Closed)
        {
            Closed.push_back(std::move(It->second.Link));
            It = Connections.erase(It);
        }
        else
        {
            ++It;
        }
    }
    // Gives the callbacks a repeatable order, oldest id first, instead of the map's own.
    std::sort(Closed.begin(), Closed.end(), [](const auto& A, const auto& B) { return A->GetId() < B->GetId(); });
    for (TUniquePtr<FNetConnectionLink>& Link : Closed)
    {
        if (OnConnectionClosed)
        {
            OnConnectionClosed(*Link);
        }
    }
}

/*
 * Takes one connection attempt from Connecting through Challenged to Connected, then hands the
 * traffic to an FNetConnectionLink. TickDispatch drains the transport and HandleDatagram advances
 * the state; TickFlush repeats the handshake message that fits the state, or ticks the link. An
 * attempt that fails or is cancelled ends in Finish. A link closes by itself, and SyncWithLink
 * then copies its cause and reason to the endpoint.
 */
#include "Net/NetClientEndpoint.h"

#include "Net/NetHandshake.h"
#include "Net/NetLog.h"
#include "Net/NetPacket.h"

#include <sodium.h>

FNetClientEndpoint::FNetClientEndpoint(INetTransport& InTransport, const FNetClientSettings& InSettings)
    : Transport(InTransport), Settings(InSettings)
{
}

FNetClientEndpoint::~FNetClientEndpoint() = default;

bool FNetClientEndpoint::Connect(const FNetAddress& InServerAddress, double Now)
{
    // A closed endpoint can be used again; one with an attempt or a live connection must be
    // disconnected first.
    if (State != ENetConnectionState::Idle && State != ENetConnectionState::Closed)
    {
        return false;
    }
    if (!InServerAddress.IsValid())
    {
        Finish(ENetCloseCause::ConnectTimedOut, FString(TEXT("cannot connect to an unset address")));
        return false;
    }
    // A fresh salt per attempt: replies to an older attempt are recognised and ignored.
    verify(sodium_init() >= 0);
    randombytes_buf(&ClientSalt, sizeof(ClientSalt));
    ServerAddress = InServerAddress;
    State = ENetConnectionState::Connecting;
    CloseCause = ENetCloseCause::None;
    CloseReason.Empty();
    Cookie = FNetChallengeCookie();
    AttemptStartTime = Now;
    // Makes the next TickFlush send at once, without waiting for the resend interval.
    bHandshakeSent = false;
    bResponseSent = false;
    Link.Reset();
    UE_LOG(LogNet, Log, TEXT("Connecting to %s"), *ServerAddress.ToString());
    return true;
}

void FNetClientEndpoint::TickDispatch(double Now)
{
    uint8 Buffer[NetMaxDatagramBytes];
    // Bounded like the server, so a flood cannot hold the game thread.
    for (int32 Count = 0; Count < 4096; ++Count)
    {
        FNetAddress From;
        const int32 Size = Transport.Receive(From, Buffer, NetMaxDatagramBytes);
        if (Size <= 0)
        {
            break;
        }
        // Nobody but the server has anything to say to a client.
        if (From == ServerAddress && State != ENetConnectionState::Idle && State != ENetConnectionState::Closed)
        {
            HandleDatagram(Buffer, Size, Now);
        }
    }
    // A packet just handled may have closed the link, so the endpoint's state is brought into line
    // before the caller looks at it.
    SyncWithLink();
}

// Connected packets go to the link whole, since ProcessPacket reads the header again and charges
// the full size. Other packets are decoded as handshake messages and count only when they carry
// this attempt's salt.
void FNetClientEndpoint::HandleDatagram(const uint8* Data, int32 Size, double Now)
{
    FNetByteReader Reader(Data, Size);
    FNetPacketHeader Header;
    if (ReadPacketHeader(Reader, Header) != ENetHeaderResult::Ok)
    {
        return;
    }
    if (Header.Kind == ENetPacketKind::Connected)
    {
        if (State == ENetConnectionState::Connected && Link)
        {
            Link->ProcessPacket(Data, Size, Now);
        }
        return;
    }
    FNetHandshakeMessage Message;
    if (!DecodeHandshake(Reader, Size, Message) || Message.ClientSalt != ClientSalt)
    {
        return;
    }
    switch (Message.Kind)
    {
    case ENetMessageKind::Challenge:
        if (State == ENetConnectionState::Connecting || State == ENetConnectionState::Challenged)
        {
            // Only the first challenge is answered at once. A repeated one just replaces the
            // cookie, which the next timed resend carries, so duplicates do not multiply the
            // traffic.
            const bool bFirst = State == ENetConnectionState::Connecting;
            Cookie = Message.Cookie;
            State = ENetConnectionState::Challenged;
            if (bFirst)
            {
                SendHandshake(Now);
            }
        }
        break;
    case ENetMessageKind::Accepted:
        // A repeated acceptance finds the state already Connected and so cannot replace the live
        // link.
        if (State == ENetConnectionState::Challenged)
        {
            Link = MakeUnique<FNetConnectionLink>(Transport, ServerAddress, Message.ConnectionId, Settings.Connection,
                                                  Now);
            // Gives the link a measured round trip to start from, so its first resend timeout does
            // not wait for an ack.
            Link->SeedRoundTrip(Now - FirstResponseSendTime);
            State = ENetConnectionState::Connected;
            UE_LOG(LogNet, Log, TEXT("Connected to %s as connection %u"), *ServerAddress.ToString(),
                   Message.ConnectionId);
        }
        break;
    case ENetMessageKind::Refused:
        // Ignored once connected, so a late refusal cannot end a working link.
        if (State == ENetConnectionState::Connecting || State == ENetConnectionState::Challenged)
        {
            Finish(ENetCloseCause::Refused, FString(TEXT("refused by server: ")) + Message.Reason);
        }
        break;
    default:
        break;
    }
}

void FNetClientEndpoint::TickFlush(double Now)
{
    if (State == ENetConnectionState::Connecting || State == ENetConnectionState::Challenged)
    {
        // The limit covers the whole attempt, because a challenge does not move AttemptStartTime.
        // It is tested before the resend, so an expired attempt sends nothing more.
        if (Now - AttemptStartTime > Settings.ConnectTimeoutSeconds)
        {
            Finish(ENetCloseCause::ConnectTimedOut,
                   FString::Printf(TEXT("connection attempt to %s timed out after %.1f seconds"),
                                   *ServerAddress.ToString(), Now - AttemptStartTime));
            return;
        }
        if (!bHandshakeSent || Now - LastHandshakeSendTime >= Settings.HandshakeIntervalSeconds)
        {
            SendHandshake(Now);
        }
        return;
    }
    if (State == ENetConnectionState::Connected && Link)
    {
        Link->Tick(Now);
        SyncWithLink();
    }
}

// The state alone picks the message: a request while Connecting, the echoed cookie once
// Challenged. The send time is recorded even when the transport fails, so a failing transport is
// tried again at the interval and not on every flush.
void FNetClientEndpoint::SendHandshake(double Now)
{
    FNetHandshakeMessage Message;
    Message.Kind = State == ENetConnectionState::Challenged ? ENetMessageKind::ChallengeResponse
                                                            : ENetMessageKind::ConnectionRequest;
    Message.ClientSalt = ClientSalt;
    Message.Cookie = Cookie;
    if (Message.Kind == ENetMessageKind::ChallengeResponse && !bResponseSent)
    {
        bResponseSent = true;
        FirstResponseSendTime = Now;
    }
    const TArray<uint8> Datagram = EncodeHandshake(Message);
    if (!Transport.Send(ServerAddress, Datagram.GetData(), Datagram.Num()))
    {
        UE_LOG(LogNet, Verbose, TEXT("Handshake to %s failed: %s"), *ServerAddress.ToString(),
               *Transport.GetLastError());
    }
    bHandshakeSent = true;
    LastHandshakeSendTime = Now;
}

// With a link, the link tells the server and records the cause. During the handshake nothing is
// sent and the attempt just ends here. In the Idle and Closed states the call does nothing.
void FNetClientEndpoint::Disconnect(const FString& Reason)
{
    if (State == ENetConnectionState::Connected && Link)
    {
        Link->Close(Reason);
        SyncWithLink();
        return;
    }
    if (State == ENetConnectionState::Connecting || State == ENetConnectionState::Challenged)
    {
        Finish(ENetCloseCause::Local, Reason);
    }
}

void FNetClientEndpoint::Finish(ENetCloseCause Cause, const FString& Reason)
{
    State = ENetConnectionState::Closed;
    CloseCause = Cause;
    CloseReason = Reason;
    if (Cause == ENetCloseCause::Local)
    {
        UE_LOG(LogNet, Log, TEXT("Connection attempt to %s ended: %s"), *ServerAddress.ToString(), *Reason);
    }
    else
    {
        UE_LOG(LogNet, Warning, TEXT("Connection attempt to %s ended: %s"), *ServerAddress.ToString(), *Reason);
    }
}

// The link can close while it handles a packet, in its Tick, or when a caller holding GetLink
// overfills its backlog; in that last case the endpoint learns of it at the next sync. The
// Connected test makes the copy happen once per connection.
void FNetClientEndpoint::SyncWithLink()
{
    if (State == ENetConnectionState::Connected && Link && Link->GetState() == ENetConnectionState::Closed)
    {
        State = ENetConnectionState::Closed;
        CloseCause = Link->GetCloseCause();
        CloseReason = Link->GetCloseReason();
    }
}

// One end of an established connection: reliable ordered and unreliable messages over the transport,
// acknowledgement, resending, fragmentation and the per-connection limits. The endpoints own links and
// feed them datagrams; the layer above sends and takes messages through them.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Net/NetAddress.h"
#include "Net/NetByteStream.h"
#include "Net/NetProtocol.h"
#include "Net/NetTransport.h"

#include <deque>
#include <vector>

enum class ENetConnectionState : uint8
{
    // A client endpoint before Connect.
    Idle,
    // Sending connection requests, waiting for a challenge.
    Connecting,
    // Echoing the challenge cookie, waiting to be accepted.
    Challenged,
    Connected,
    Closed,
};

const TCHAR* LexToString(ENetConnectionState State);

// Why a connection or a connection attempt ended.
enum class ENetCloseCause : uint8
{
    None,
    // Closed by this side's own request.
    Local,
    // The peer sent an orderly disconnect.
    PeerDisconnected,
    TimedOut,
    ConnectTimedOut,
    Refused,
    ReliableBacklog,
    IncomingRate,
    DeliveredBacklog,
    ProtocolError,
    // A new connection from the same address took this one's place.
    Replaced,
};

const TCHAR* LexToString(ENetCloseCause Cause);

struct FNetConnectionStats
{
    // Smoothed round trip from send to acknowledgement; starts at a guess until the first sample.
    double RttSeconds = 0.1;
    bool bHasRttSample = false;
    uint64 PacketsSent = 0;
    uint64 PacketsReceived = 0;
    uint64 BytesSent = 0;
    uint64 BytesReceived = 0;
    // Sent packets not acknowledged by the time 32 newer ones were.
    uint64 PacketsLost = 0;
    uint64 DuplicatePacketsReceived = 0;
    // Reliable messages or fragments sent again after their resend timeout.
    uint64 ReliableResends = 0;
    uint64 ReliableMessagesSent = 0;
    uint64 ReliableMessagesDelivered = 0;
    uint64 UnreliableMessagesSent = 0;
    uint64 UnreliableMessagesDelivered = 0;
    // Unreliable messages that did not fit in a flush, or arrived in a packet older than one already seen.
    uint64 UnreliableMessagesDropped = 0;
    int32 BacklogMessages = 0;
    int32 BacklogBytes = 0;
};

struct FNetReceivedMessage
{
    TArray<uint8> Data;
    bool bReliable = false;
};

class FNetConnectionLink
{
public:
    FNetConnectionLink(INetTransport& InTransport, const FNetAddress& InRemoteAddress, uint32 InId,
                       const FNetConnectionSettings& InSettings, double Now);
    FNetConnectionLink(const FNetConnectionLink&) = delete;
    FNetConnectionLink& operator=(const FNetConnectionLink&) = delete;

    // Queues a message for ordered, exactly-once delivery; messages above NetFragmentBytes travel in
    // fragments. False, sending nothing, when the link is closed or the message exceeds
    // NetMaxReliableMessageBytes; when the backlog would pass its bound the link closes instead.
    bool SendReliable(const uint8* Data, int32 Size);
    bool SendReliable(const TArray<uint8>& Data) { return SendReliable(Data.GetData(), Data.Num()); }

    // Queued for the next flush and sent once. False when closed, larger than NetMaxUnreliableMessageBytes
    // or when the unreliable queue is full.
    bool SendUnreliable(const uint8* Data, int32 Size);
    bool SendUnreliable(const TArray<uint8>& Data) { return SendUnreliable(Data.GetData(), Data.Num()); }

    // Takes the next delivered message: reliable ones in send order, unreliable ones in the order of the
    // packets that carried them. Messages delivered before the link closed can still be taken.
    bool ReceiveMessage(FNetReceivedMessage& OutMessage);
    int32 GetDeliveredCount() const { return static_cast<int32>(Delivered.size()); }

    // Sends an orderly disconnect a few times and closes at once; the peer closes when one arrives.
    void Close(const FString& Reason) { CloseWith(ENetCloseCause::Local, Reason, true); }

    ENetConnectionState GetState() const { return State; }
    bool IsOpen() const { return State == ENetConnectionState::Connected; }
    ENetCloseCause GetCloseCause() const { return CloseCause; }
    const FString& GetCloseReason() const { return CloseReason; }
    const FNetAddress& GetRemoteAddress() const { return RemoteAddress; }
    uint32 GetId() const { return Id; }
    const FNetConnectionStats& GetStats() const { return Stats; }
    double GetResendTimeoutSeconds() const;

    // Endpoint side. ProcessPacket takes a whole Connected datagram from this link's peer; a malformed one
    // closes the link with a protocol error. Tick applies the idle timeout, then flushes.
    void ProcessPacket(const uint8* Data, int32 Size, double Now);
    void Tick(double Now);
    void Flush(double Now);

    // Starts the round-trip estimate from a measurement taken before the link existed (the handshake),
    // so the first resends wait long enough on a slow path.
    void SeedRoundTrip(double Seconds);

    // Closes for a cause found outside the link (a replaced connection); bNotifyPeer sends the orderly
    // disconnect first.
    void CloseWith(ENetCloseCause Cause, const FString& Reason, bool bNotifyPeer);

private:
    struct FUnitRef
    {
        uint16 MessageId = 0;
        uint8 FragmentIndex = 0;
    };

    struct FSentPacket
    {
        uint16 Sequence = 0;
        bool bInUse = false;
        bool bAcked = false;
        double SendTime = 0.0;
        std::vector<FUnitRef> Units;
    };

    struct FOutgoingReliable
    {
        uint16 Id = 0;
        // Emptied once every part is acknowledged; Size stays.
        TArray<uint8> Data;
        int32 Size = 0;
        bool bEverSent = false;
        int32 FragmentCount = 1;
        int32 AckedCount = 0;
        uint64 AckedMask = 0;
        // Negative until first sent.
        std::vector<double> LastSendTime;
    };

    struct FIncomingReliable
    {
        bool bInUse = false;
        uint16 Id = 0;
        TArray<uint8> Data;
        // Zero for a message that came whole.
        int32 FragmentCount = 0;
        int32 ReceivedCount = 0;
        uint64 ReceivedMask = 0;
    };

    struct FParsedMessage
    {
        ENetMessageKind Kind = ENetMessageKind::KeepAlive;
        uint16 Id = 0;
        uint8 FragmentIndex = 0;
        uint8 FragmentCount = 0;
        uint32 TotalSize = 0;
        const uint8* Data = nullptr;
        int32 Size = 0;
        FString Reason;
    };

    bool ParseMessages(FNetByteReader& Reader, std::vector<FParsedMessage>& OutMessages, FString& OutError);
    bool AcceptPacketSequence(uint16 Sequence, bool& bOutNewest);
    void ProcessAcks(uint16 Ack, uint32 AckBits, double Now);
    void AckUnit(const FUnitRef& Unit);
    bool ApplyReliable(const FParsedMessage& Message, FString& OutError);
    void DeliverInOrder();
    bool PushDelivered(TArray<uint8>&& Data, bool bReliable);

    bool ConsumeTokens(int32 Size, double Now);

    FNetByteWriter& BeginPacket(FNetByteWriter& Writer);
    void EndPacket(FNetByteWriter& Writer, std::vector<FUnitRef>& Units, double Now);
    void SendDisconnect(const FString& Reason);

    INetTransport& Transport;
    FNetAddress RemoteAddress;
    uint32 Id = 0;
    FNetConnectionSettings Settings;

    ENetConnectionState State = ENetConnectionState::Connected;
    ENetCloseCause CloseCause = ENetCloseCause::None;
    FString CloseReason;
    FNetConnectionStats Stats;

    double LastReceiveTime = 0.0;
    double LastSendTime = 0.0;
    double TokenRefillTime = 0.0;
    double PacketTokens = 0.0;
    double ByteTokens = 0.0;

    // Our packets. Sequence 0 is never the first one sent, so a peer that has received nothing yet (and
    // acknowledges 0 with no bits) acknowledges nothing.
    uint16 NextSequence = 1;
    uint16 LossScanSequence = 1;
    std::vector<FSentPacket> SentPackets;

    // The peer's packets.
    bool bReceivedAny = false;
    uint16 RemoteSequence = 0;
    uint32 ReceivedBits = 0;
    bool bAckPending = false;

    uint16 NextReliableId = 0;
    std::deque<FOutgoingReliable> SendQueue;
    std::vector<TArray<uint8>> UnreliableQueue;

    uint16 NextReceiveId = 0;
    std::vector<FIncomingReliable> ReceiveWindow;
    int64 ReceiveBufferedBytes = 0;

    std::deque<FNetReceivedMessage> Delivered;
    int64 DeliveredBytes = 0;
};

/*
 * Carries reliable ordered messages and unreliable ones over datagrams that may be lost, repeated
 * or reordered. Sending only queues; Tick calls Flush, which packs the queues into packets and
 * notes in SentPackets which reliable units each one held. ProcessPacket charges the rate limits,
 * parses, checks the sequence, settles acks against SentPackets and passes reliable messages
 * through ReceiveWindow to Delivered, where ReceiveMessage takes them. Acks settle message
 * fragments, not packets: lost data travels again in a new packet. Failures on any path end in
 * CloseWith.
 */
#include "Net/NetConnectionLink.h"

#include "Net/NetLog.h"
#include "Net/NetPacket.h"

#include <algorithm>
#include <cstring>

namespace
{
// Power of two above NetReliableWindow so sequence-indexed slots never alias within the ack horizon.
constexpr int32 SentPacketRing = 1024;

int32 VarSize(int32 Value)
{
    return FNetByteWriter::VarUIntSize(static_cast<uint64>(Value));
}

// Kind byte, 16-bit id, varint length, body: 100 bytes need 1 + 2 + 1 + 100 = 104. Flush asks for
// room by this figure, so it must match what Flush writes.
int32 WholeUnitBytes(int32 Size)
{
    return 1 + 2 + VarSize(Size) + Size;
}

// Adds the fragment index, the fragment count and the 32-bit total size to the whole form.
int32 FragmentUnitBytes(int32 Size)
{
    return 1 + 2 + 1 + 1 + 4 + VarSize(Size) + Size;
}

// There is no id, because unreliable messages are not tracked or resent.
int32 UnreliableUnitBytes(int32 Size)
{
    return 1 + VarSize(Size) + Size;
}

// Rounds up, and gives 1 for an empty message so that it too has a unit to send and acknowledge.
// If fragments held 1000 bytes, 2500 bytes would make three.
int32 FragmentCountFor(int32 Size)
{
    return Size > NetFragmentBytes ? (Size + NetFragmentBytes - 1) / NetFragmentBytes : 1;
}

// All fragments are full but the last, which takes the rest: at 1000 bytes a fragment, 2500 bytes
// in three leave 500. ParseMessages computes the same figure for what arrives, so both ends must
// agree on it.
int32 FragmentSizeAt(int32 TotalSize, int32 Count, int32 Index)
{
    return Index < Count - 1 ? NetFragmentBytes : TotalSize - (Count - 1) * NetFragmentBytes;
}

// Delivered messages cost a little beyond their bytes, so a flood of empty ones is bounded too.
constexpr int64 DeliveredOverheadBytes = 16;
} // namespace

// There is no default case, which lets a compiler warn about an unhandled enumerator; a value
// outside the enum falls through to Unknown.
const TCHAR* LexToString(ENetConnectionState State)
{
    switch (State)
    {
    case ENetConnectionState::Idle:
        return TEXT("Idle");
    case ENetConnectionState::Connecting:
        return TEXT("Connecting");
    case ENetConnectionState::Challenged:
        return TEXT("Challenged");
    case ENetConnectionState::Connected:
        return TEXT("Connected");
    case ENetConnectionState::Closed:
        return TEXT("Closed");
    }
    return TEXT("Unknown");
}

const TCHAR* LexToString(ENetCloseCause Cause)
{
    switch (Cause)
    {
    case ENetCloseCause::None:
        return TEXT("None");
    case ENetCloseCause::Local:
        return TEXT("Local");
    case ENetCloseCause::PeerDisconnected:
        return TEXT("PeerDisconnected");
    case ENetCloseCause::TimedOut:
        return TEXT("TimedOut");
    case ENetCloseCause::ConnectTimedOut:
        return TEXT("ConnectTimedOut");
    case ENetCloseCause::Refused:
        return TEXT("Refused");
    case ENetCloseCause::ReliableBacklog:
        return TEXT("ReliableBacklog");
    case ENetCloseCause::IncomingRate:
        return TEXT("IncomingRate");
    case ENetCloseCause::DeliveredBacklog:
        return TEXT("DeliveredBacklog");
    case ENetCloseCause::ProtocolError:
        return TEXT("ProtocolError");
    case ENetCloseCause::Replaced:
        return TEXT("Replaced");
    }
    return TEXT("Unknown");
}

// Timeout and keep-alive are measured from creation. The token buckets start full, so one second's
// allowance may arrive at once.
FNetConnectionLink::FNetConnectionLink(INetTransport& InTransport, const FNetAddress& InRemoteAddress, uint32 InId,
                                       const FNetConnectionSettings& InSettings, double Now)
    : Transport(InTransport), RemoteAddress(InRemoteAddress), Id(InId), Settings(InSettings), LastReceiveTime(Now),
      LastSendTime(Now), TokenRefillTime(Now), PacketTokens(InSettings.MaxIncomingPacketsPerSecond),
      ByteTokens(InSettings.MaxIncomingBytesPerSecond)
{
    // Both are rings of fixed size, the first indexed by packet sequence and the second by message
    // id.
    SentPackets.resize(SentPacketRing);
    ReceiveWindow.resize(NetReliableWindow);
}

// Scales the round trip and adds a margin: with a factor of 1.5 and a margin of 0.05, a round trip
// of 0.1 gives 0.2. The upper bound is raised to the minimum if the settings cross, because
// std::clamp is undefined when low exceeds high.
double FNetConnectionLink::GetResendTimeoutSeconds() const
{
    const double Timeout = Stats.RttSeconds * Settings.ResendRttFactor + Settings.ResendMarginSeconds;
    return std::clamp(Timeout, Settings.MinResendSeconds,
                      std::max(Settings.MinResendSeconds, Settings.MaxResendSeconds));
}

// Ignored once there is a sample, so it cannot overwrite a measured estimate; ProcessAcks blends
// in the later ones.
void FNetConnectionLink::SeedRoundTrip(double Seconds)
{
    if (!Stats.bHasRttSample && Seconds >= 0.0)
    {
        Stats.RttSeconds = Seconds;
        Stats.bHasRttSample = true;
    }
}

// Queues the message; nothing goes out until Flush. False can mean two things: after bad arguments
// the link goes on as before, but an exceeded backlog closes it, since leaving out one reliable
// message would break the ordered stream.
bool FNetConnectionLink::SendReliable(const uint8* Data, int32 Size)
{
    if (State != ENetConnectionState::Connected || Size < 0 || (Size > 0 && Data == nullptr) ||
        Size > NetMaxReliableMessageBytes)
    {
        return false;
    }
    // The totals include the new message, so the limits still hold once it is added.
    const int64 Messages = static_cast<int64>(Stats.BacklogMessages) + 1;
    const int64 Bytes = static_cast<int64>(Stats.BacklogBytes) + Size;
    if (Messages > Settings.MaxReliableBacklogMessages || Bytes > Settings.MaxReliableBacklogBytes)
    {
        CloseWith(ENetCloseCause::ReliableBacklog,
                  FString::Printf(TEXT("reliable backlog exceeded: %lld messages of %lld bytes waiting "
                                       "(limits %d messages, %d bytes)"),
                                  static_cast<long long>(Messages), static_cast<long long>(Bytes),
                                  Settings.MaxReliableBacklogMessages, Settings.MaxReliableBacklogBytes),
                  true);
        return false;
    }
    FOutgoingReliable& Message = SendQueue.emplace_back();
    // Ids follow the queue order without gaps, which lets AckUnit find a message by its distance
    // from the front.
    Message.Id = NextReliableId++;
    Message.Data = TArray<uint8>(Data, Size);
    Message.Size = Size;
    Message.FragmentCount = FragmentCountFor(Size);
    // -1 marks a fragment not sent yet; Flush applies the resend timeout only to times of zero or
    // more.
    Message.LastSendTime.assign(static_cast<size_t>(Message.FragmentCount), -1.0);
    ++Stats.BacklogMessages;
    Stats.BacklogBytes += Size;
    ++Stats.ReliableMessagesSent;
    return true;
}

bool FNetConnectionLink::SendUnreliable(const uint8* Data, int32 Size)
{
    if (State != ENetConnectionState::Connected || Size < 0 || (Size > 0 && Data == nullptr) ||
        Size > NetMaxUnreliableMessageBytes)
    {
        return false;
    }
    // A full queue refuses the new message and the link stays open. Flush empties this queue every
    // time it runs on a connected link.
    if (static_cast<int32>(UnreliableQueue.size()) >= Settings.MaxQueuedUnreliableMessages)
    {
        ++Stats.UnreliableMessagesDropped;
        return false;
    }
    UnreliableQueue.emplace_back(Data, Size);
    return true;
}

// Does not look at the state, so messages delivered before a close can still be taken.
bool FNetConnectionLink::ReceiveMessage(FNetReceivedMessage& OutMessage)
{
    if (Delivered.empty())
    {
        return false;
    }
    OutMessage = std::move(Delivered.front());
    Delivered.pop_front();
    // Must give back just what PushDelivered charged. The size comes from OutMessage because the
    // queue entry is already gone.
    DeliveredBytes -= OutMessage.Data.Num() + DeliveredOverheadBytes;
    return true;
}

// Two token buckets, for packets and for bytes, refill with time up to one second's allowance. At
// 100 packets a second, 0.05 seconds add 5 tokens. A packet that finds too few tokens closes the
// link; it is not just dropped.
bool FNetConnectionLink::ConsumeTokens(int32 Size, double Now)
{
    // A clock that steps back adds nothing, and the refill time keeps its later value, so no
    // interval is credited twice.
    const double Elapsed = std::max(0.0, Now - TokenRefillTime);
    TokenRefillTime = std::max(TokenRefillTime, Now);
    PacketTokens =
        std::min(Settings.MaxIncomingPacketsPerSecond, PacketTokens + Elapsed * Settings.MaxIncomingPacketsPerSecond);
    ByteTokens =
        std::min(Settings.MaxIncomingBytesPerSecond, ByteTokens + Elapsed * Settings.MaxIncomingBytesPerSecond);
    if (PacketTokens < 1.0)
    {
        CloseWith(ENetCloseCause::IncomingRate,
                  FString::Printf(TEXT("incoming rate limit exceeded: more than %.0f packets per second"),
                                  Settings.MaxIncomingPacketsPerSecond),
                  true);
        return false;
    }
    if (ByteTokens < Size)
    {
        CloseWith(ENetCloseCause::IncomingRate,
                  FString::Printf(TEXT("incoming rate limit exceeded: more than %.0f bytes per second"),
                                  Settings.MaxIncomingBytesPerSecond),
                  true);
        return false;
    }
    PacketTokens -= 1.0;
    ByteTokens -= Size;
    return true;
}

void FNetConnectionLink::ProcessPacket(const uint8* Data, int32 Size, double Now)
{
    if (State != ENetConnectionState::Connected || Data == nullptr || Size <= 0 || Size > NetMaxDatagramBytes)
    {
        return;
    }
    // Charged before parsing, so malformed and duplicate packets use up the allowance too.
    if (!ConsumeTokens(Size, Now))
    {
        return;
    }
    FNetByteReader Reader(Data, Size);
    FNetPacketHeader Header;
    // A bad header is dropped quietly; only errors in the messages after it close the link.
    if (ReadPacketHeader(Reader, Header) != ENetHeaderResult::Ok || Header.Kind != ENetPacketKind::Connected)
    {
        return;
    }

    // Parse everything before acting on anything, so a malformed packet changes no state but the close.
    std::vector<FParsedMessage> Messages;
    FString Error;
    // The parsed messages hold views into Data, so they are good only for the length of this call.
    if (!ParseMessages(Reader, Messages, Error))
    {
        CloseWith(ENetCloseCause::ProtocolError, FString(TEXT("protocol error: ")) + Error, true);
        return;
    }

    bool bNewest = false;
    // A duplicate stops here, before its acks and messages are applied, and does not refresh
    // LastReceiveTime.
    if (!AcceptPacketSequence(Header.Sequence, bNewest))
    {
        ++Stats.DuplicatePacketsReceived;
        return;
    }
    ++Stats.PacketsReceived;
    Stats.BytesReceived += static_cast<uint64>(Size);
    LastReceiveTime = std::max(LastReceiveTime, Now);

    ProcessAcks(Header.Ack, Header.AckBits, Now);

    for (FParsedMessage& Message : Messages)
    {
        switch (Message.Kind)
        {
        case ENetMessageKind::Reliable:
        case ENetMessageKind::ReliableFragment:
            // An ack is owed even for a message delivered long ago, because the peer resends it
            // until it sees one.
            bAckPending = true;
            if (!ApplyReliable(Message, Error))
            {
                CloseWith(ENetCloseCause::ProtocolError, FString(TEXT("protocol error: ")) + Error, true);
                return;
            }
            // One arrival can complete the oldest message and release later ones that were waiting
            // behind it.
            DeliverInOrder();
            break;
        case ENetMessageKind::Unreliable:
            bAckPending = true;
            // Only from the newest packet so far: unreliable messages never arrive older than one already
            // delivered, and never twice.
            if (bNewest)
            {
                if (!PushDelivered(TArray<uint8>(Message.Data, Message.Size), false))
                {
                    return;
                }
                ++Stats.UnreliableMessagesDelivered;
            }
            else
            {
                ++Stats.UnreliableMessagesDropped;
            }
            break;
        case ENetMessageKind::Disconnect:
            CloseWith(ENetCloseCause::PeerDisconnected, FString(TEXT("closed by peer: ")) + Message.Reason, false);
            return;
        // A KeepAlive ends up here; its header has already done its work. It leaves bAckPending
        // alone, or two idle links would answer each other's acks without end.
        default:
            break;
        }
        // DeliverInOrder returns nothing, so a close caused by a full delivered backlog is noticed
        // here.
        if (State != ENetConnectionState::Connected)
        {
            return;
        }
    }
}

// Splits the packet body into messages and stops at the first error. A body without messages is an
// error as well: an idle sender still writes a KeepAlive.
bool FNetConnectionLink::ParseMessages(FNetByteReader& Reader, std::vector<FParsedMessage>& OutMessages,
                                       FString& OutError)
{
    while (Reader.GetRemaining() > 0)
    {
        FParsedMessage Message;
        const uint8 Kind = Reader.ReadUInt8();
        Message.Kind = static_cast<ENetMessageKind>(Kind);
        switch (Message.Kind)
        {
        case ENetMessageKind::Reliable:
        {
            Message.Id = Reader.ReadUInt16();
            const uint32 Length = Reader.ReadVarUInt32();
            // A failed length read is not reported here. ReadView then fails too, and the check
            // after the switch reports the truncation.
            if (!Reader.IsError() && Length > static_cast<uint32>(NetFragmentBytes))
            {
                OutError = FString::Printf(TEXT("reliable message of %u bytes should have been fragmented"), Length);
                return false;
            }
            Message.Size = static_cast<int32>(Length);
            Message.Data = Reader.ReadView(Message.Size);
            break;
        }
        case ENetMessageKind::ReliableFragment:
        {
            Message.Id = Reader.ReadUInt16();
            Message.FragmentIndex = Reader.ReadUInt8();
            Message.FragmentCount = Reader.ReadUInt8();
            Message.TotalSize = Reader.ReadUInt32();
            const uint32 Length = Reader.ReadVarUInt32();
            if (Reader.IsError())
            {
                // Leaves only the switch, so that the check after it reports the truncation; the
                // zeros of a failed read would otherwise be reported as a bad fragment range.
                break;
            }
            const int32 Count = Message.FragmentCount;
            if (Count < 2 || Count > NetMaxFragmentCount || Message.FragmentIndex >= Count)
            {
                OutError =
                    FString::Printf(TEXT("fragment %d of %d of message %u is out of range"),
                                    static_cast<int32>(Message.FragmentIndex), Count, static_cast<uint32>(Message.Id));
                return false;
            }
            const int64 Total = Message.TotalSize;
            // The total must need exactly Count fragments: at 1000 bytes each, a Count of 3 allows
            // 2001 to 3000. ApplyReliable sizes its buffer by this total, so the rule keeps the
            // fragment offsets inside it.
            if (Total <= static_cast<int64>(Count - 1) * NetFragmentBytes ||
                Total > static_cast<int64>(Count) * NetFragmentBytes || Total > NetMaxReliableMessageBytes)
            {
                OutError = FString::Printf(TEXT("message %u claims %u bytes in %d fragments"),
                                           static_cast<uint32>(Message.Id), Message.TotalSize, Count);
                return false;
            }
            const int32 Expected = FragmentSizeAt(static_cast<int32>(Total), Count, Message.FragmentIndex);
            // A fragment's length follows from its position, so any other value is refused.
            // ApplyReliable copies Size bytes to the fragment's offset without testing again.
            if (Length != static_cast<uint32>(Expected))
            {
                OutError = FString::Printf(TEXT("fragment %d of message %u has %u bytes, expected %d"),
                                           static_cast<int32>(Message.FragmentIndex), static_cast<uint32>(Message.Id),
                                           Length, Expected);
                return false;
            }
            Message.Size = Expected;
            Message.Data = Reader.ReadView(Message.Size);
            break;
        }
        case ENetMessageKind::Unreliable:
        {
            const uint32 Length = Reader.ReadVarUInt32();
            if (!Reader.IsError() && Length > static_cast<uint32>(NetMaxUnreliableMessageBytes))
            {
                OutError = FString::Printf(TEXT("unreliable message of %u bytes exceeds %d"), Length,
                                           NetMaxUnreliableMessageBytes);
                return false;
            }
            Message.Size = static_cast<int32>(Length);
            Message.Data = Reader.ReadView(Message.Size);
            break;
        }
        case ENetMessageKind::KeepAlive:
            break;
        case ENetMessageKind::Disconnect:
            // The result can be ignored because a failed read latches the error that is tested
            // after the switch.
            Reader.ReadStringUtf8(Message.Reason, NetMaxReasonBytes);
            break;
        default:
            OutError =
                FString::Printf(TEXT("unexpected message kind %u in a connected packet"), static_cast<uint32>(Kind));
            return false;
        }
        if (Reader.IsError())
        {
            OutError = FString::Printf(TEXT("message of kind %u is truncated or malformed"), static_cast<uint32>(Kind));
            return false;
        }
        OutMessages.push_back(std::move(Message));
    }
    if (OutMessages.empty())
    {
        OutError = FString(TEXT("packet carries no message"));
        return false;
    }
    return true;
}

// Decides whether a packet is new and records it in the state that BeginPacket sends back as acks.
// RemoteSequence is the newest sequence seen, and bit n of ReceivedBits stands for RemoteSequence
// - 1 - n.
bool FNetConnectionLink::AcceptPacketSequence(uint16 Sequence, bool& bOutNewest)
{
    bOutNewest = false;
    if (!bReceivedAny)
    {
        bReceivedAny = true;
        RemoteSequence = Sequence;
        ReceivedBits = 0;
        bOutNewest = true;
        return true;
    }
    const int32 Ahead = SequenceDifference(Sequence, RemoteSequence);
    if (Ahead > 0)
    {
        // The former newest packet moves into the bits at Ahead - 1. After 10, a 13 shifts by 3
        // and sets bit 2, which stands for 13 - 1 - 2 = 10. The shift is done in 64 bits because
        // Ahead can be 32 or more, which is undefined for a uint32.
        uint64 Bits = Ahead >= 64 ? 0 : static_cast<uint64>(ReceivedBits) << Ahead;
        if (Ahead <= 32)
        {
            Bits |= 1ull << (Ahead - 1);
        }
        ReceivedBits = static_cast<uint32>(Bits);
        RemoteSequence = Sequence;
        bOutNewest = true;
        return true;
    }
    if (Ahead == 0)
    {
        return false;
    }
    // Older than the ack field reaches: it cannot be told from a duplicate, so it is dropped.
    const int32 Bit = -Ahead - 1;
    // With 13 the newest, an 11 gives Ahead -2 and bit 1; it is accepted once, and refused later
    // because its bit is set.
    if (Bit >= 32 || (ReceivedBits & (1u << Bit)) != 0)
    {
        return false;
    }
    ReceivedBits |= 1u << Bit;
    return true;
}

// Settles the packets that the peer's header names: Ack itself and up to 32 before it. Their units
// go to AckUnit, and packets that have fallen behind the reach of the field are counted as lost.
void FNetConnectionLink::ProcessAcks(uint16 Ack, uint32 AckBits, double Now)
{
    const uint16 LastSent = static_cast<uint16>(NextSequence - 1);
    const int32 Behind = SequenceDifference(LastSent, Ack);
    // An ack of something never sent, or too old to find, is ignored rather than trusted.
    if (Behind < 0 || Behind >= SentPacketRing)
    {
        return;
    }
    // Bit -1 stands for Ack itself, so that it shares the loop. With Ack 50, bit 3 names 50 - 1 -
    // 3 = 46.
    for (int32 Bit = -1; Bit < 32; ++Bit)
    {
        if (Bit >= 0 && (AckBits & (1u << Bit)) == 0)
        {
            continue;
        }
        const uint16 Sequence = static_cast<uint16>(Ack - 1 - Bit);
        FSentPacket& Packet = SentPackets[Sequence % SentPacketRing];
        // The same ack comes in many headers and the slot may hold another sequence by now, so a
        // packet is settled only once and only under its own number.
        if (!Packet.bInUse || Packet.Sequence != Sequence || Packet.bAcked)
        {
            continue;
        }
        Packet.bAcked = true;
        // Only the packet named by Ack is timed; one found in the bits may have been received well
        // before this header was sent. Resends go out under a new sequence, so it is clear which
        // send a sample belongs to.
        if (Bit == -1)
        {
            const double Sample = std::max(0.0, Now - Packet.SendTime);
            if (!Stats.bHasRttSample)
            {
                Stats.RttSeconds = Sample;
                Stats.bHasRttSample = true;
            }
            else
            {
                // Moves an eighth of the way to the sample: from 0.100, a sample of 0.180 gives
                // 0.110.
                Stats.RttSeconds += 0.125 * (Sample - Stats.RttSeconds);
            }
        }
        for (const FUnitRef& Unit : Packet.Units)
        {
            AckUnit(Unit);
        }
        Packet.Units.clear();
    }
    // Messages may complete in any order but leave only from the front, which keeps the queued ids
    // consecutive for AckUnit.
    while (!SendQueue.empty() && SendQueue.front().AckedCount == SendQueue.front().FragmentCount)
    {
        SendQueue.pop_front();
    }

    // Sequences older than the ack field can no longer be acknowledged: settle them as lost.
    const uint16 Horizon = static_cast<uint16>(Ack - 32);
    // This only counts losses and drops the notes on them. Flush resends by each fragment's own
    // send time, so clearing the units loses no data.
    while (SequenceLessThan(LossScanSequence, Horizon) && SequenceLessThan(LossScanSequence, NextSequence))
    {
        FSentPacket& Packet = SentPackets[LossScanSequence % SentPacketRing];
        if (Packet.bInUse && Packet.Sequence == LossScanSequence && !Packet.bAcked)
        {
            ++Stats.PacketsLost;
            Packet.Units.clear();
        }
        ++LossScanSequence;
    }
}

// Marks one fragment as received by the peer. Queued ids are consecutive, so with 7 at the front
// message 9 is at index 2. A message that already left the queue falls outside the range and is
// ignored, as happens when two copies of it are both acknowledged.
void FNetConnectionLink::AckUnit(const FUnitRef& Unit)
{
    if (SendQueue.empty())
    {
        return;
    }
    const int32 Index = SequenceDifference(Unit.MessageId, SendQueue.front().Id);
    if (Index < 0 || Index >= static_cast<int32>(SendQueue.size()))
    {
        return;
    }
    FOutgoingReliable& Message = SendQueue[static_cast<size_t>(Index)];
    if (Message.Id != Unit.MessageId || Unit.FragmentIndex >= Message.FragmentCount)
    {
        return;
    }
    const uint64 Bit = 1ull << Unit.FragmentIndex;
    // A fragment may have travelled in several packets. Only its first ack counts, or AckedCount
    // could reach FragmentCount with a fragment still missing.
    if ((Message.AckedMask & Bit) == 0)
    {
        Message.AckedMask |= Bit;
        ++Message.AckedCount;
        if (Message.AckedCount == Message.FragmentCount)
        {
            // Acknowledged messages behind an older unacknowledged one leave the backlog now; only their
            // place in the queue remains until the front catches up.
            Stats.BacklogBytes -= Message.Data.Num();
            --Stats.BacklogMessages;
            Message.Data.Empty();
        }
    }
}

// Stores a whole message or one fragment in the slot for its id and leaves delivery to
// DeliverInOrder. False means that the peer broke a rule and the caller must close the link; a
// repeat returns true and changes nothing.
bool FNetConnectionLink::ApplyReliable(const FParsedMessage& Message, FString& OutError)
{
    const int32 Ahead = SequenceDifference(Message.Id, NextReceiveId);
    if (Ahead < 0)
    {
        // Delivered already; the sender has not seen our ack yet.
        return true;
    }
    // Flush sends only the first NetReliableWindow messages of its queue, so a peer that runs the
    // same code stays inside. The limit also keeps two waiting ids from sharing a slot.
    if (Ahead >= NetReliableWindow)
    {
        OutError = FString::Printf(TEXT("reliable message %u is outside the receive window starting at %u"),
                                   static_cast<uint32>(Message.Id), static_cast<uint32>(NextReceiveId));
        return false;
    }
    const bool bFragment = Message.Kind == ENetMessageKind::ReliableFragment;
    FIncomingReliable& Slot = ReceiveWindow[Message.Id % NetReliableWindow];
    if (!Slot.bInUse)
    {
        const int64 Needed = bFragment ? static_cast<int64>(Message.TotalSize) : Message.Size;
        // The full size is charged when the first part arrives, because the buffer is allocated
        // whole; later fragments add nothing.
        if (ReceiveBufferedBytes + Needed > NetMaxReliableInFlightBytes)
        {
            OutError = FString::Printf(TEXT("reliable messages waiting for delivery exceed %d bytes"),
                                       NetMaxReliableInFlightBytes);
            return false;
        }
        Slot.bInUse = true;
        Slot.Id = Message.Id;
        Slot.ReceivedCount = 0;
        Slot.ReceivedMask = 0;
        Slot.Data.Reset();
        if (bFragment)
        {
            Slot.FragmentCount = Message.FragmentCount;
            Slot.Data.AddZeroed(static_cast<int32>(Message.TotalSize));
        }
        else
        {
            // Zero marks a message that came whole. It cannot be confused with a fragmented one,
            // which has at least two parts.
            Slot.FragmentCount = 0;
            Slot.Data.Append(Message.Data, Message.Size);
        }
        ReceiveBufferedBytes += Needed;
    }
    if (!bFragment)
    {
        if (Slot.FragmentCount != 0)
        {
            OutError =
                FString::Printf(TEXT("whole message %u conflicts with its fragments"), static_cast<uint32>(Message.Id));
            return false;
        }
        return true;
    }
    // The first fragment fixed the count and the size, and a later one that differs could be
    // copied past the end of the buffer. A fragment of a message that came whole also fails here,
    // because its slot has a count of zero.
    if (Slot.FragmentCount != Message.FragmentCount || Slot.Data.Num() != static_cast<int32>(Message.TotalSize))
    {
        OutError = FString::Printf(TEXT("fragment of message %u disagrees with the message's earlier parts"),
                                   static_cast<uint32>(Message.Id));
        return false;
    }
    const uint64 Bit = 1ull << Message.FragmentIndex;
    // Without the mask a resent fragment would be counted twice, and a message with a hole in it
    // could pass as complete.
    if ((Slot.ReceivedMask & Bit) == 0)
    {
        std::memcpy(Slot.Data.GetData() + static_cast<int64>(Message.FragmentIndex) * NetFragmentBytes, Message.Data,
                    static_cast<size_t>(Message.Size));
        Slot.ReceivedMask |= Bit;
        ++Slot.ReceivedCount;
    }
    return true;
}

// Hands over complete messages from NextReceiveId on and stops at the first gap. If 5 is missing
// while 6 and 7 are complete, nothing moves; once 5 is complete, all three go out.
void FNetConnectionLink::DeliverInOrder()
{
    while (State == ENetConnectionState::Connected)
    {
        FIncomingReliable& Slot = ReceiveWindow[NextReceiveId % NetReliableWindow];
        if (!Slot.bInUse || Slot.Id != NextReceiveId ||
            (Slot.FragmentCount != 0 && Slot.ReceivedCount != Slot.FragmentCount))
        {
            return;
        }
        // Gives back what ApplyReliable charged, and must come before the move takes the bytes out
        // of the slot.
        ReceiveBufferedBytes -= Slot.Data.Num();
        TArray<uint8> Data = std::move(Slot.Data);
        // The slot is finished with before PushDelivered runs, since that call may close the link
        // and clear ReceiveWindow, which would leave this reference dangling.
        Slot = FIncomingReliable();
        ++NextReceiveId;
        if (!PushDelivered(std::move(Data), true))
        {
            return;
        }
        ++Stats.ReliableMessagesDelivered;
    }
}

// Charges the bytes plus the overhead: 100 bytes count as 116 and an empty message as 16. A caller
// that does not take its messages in time loses the link, whichever kind the message was.
bool FNetConnectionLink::PushDelivered(TArray<uint8>&& Data, bool bReliable)
{
    const int64 Cost = Data.Num() + DeliveredOverheadBytes;
    if (DeliveredBytes + Cost > Settings.MaxDeliveredBacklogBytes)
    {
        CloseWith(ENetCloseCause::DeliveredBacklog,
                  FString::Printf(TEXT("more than %d bytes of delivered messages were not taken"),
                                  Settings.MaxDeliveredBacklogBytes),
                  true);
        return false;
    }
    FNetReceivedMessage& Message = Delivered.emplace_back();
    Message.Data = std::move(Data);
    Message.bReliable = bReliable;
    DeliveredBytes += Cost;
    return true;
}

void FNetConnectionLink::Tick(double Now)
{
    if (State != ENetConnectionState::Connected)
    {
        return;
    }
    // Only accepted packets move LastReceiveTime, so a peer that sends nothing but duplicates or
    // unreadable headers times out as well.
    if (Now - LastReceiveTime > Settings.TimeoutSeconds)
    {
        CloseWith(ENetCloseCause::TimedOut,
                  FString::Printf(TEXT("timed out: nothing received for %.1f seconds"), Now - LastReceiveTime), true);
        return;
    }
    Flush(Now);
}

// Starts a packet under NextSequence without using the number up; EndPacket does that. The header
// repeats the current ack state, so the next packet makes up for a lost ack.
FNetByteWriter& FNetConnectionLink::BeginPacket(FNetByteWriter& Writer)
{
    Writer.Reset();
    FNetPacketHeader Header;
    Header.Kind = ENetPacketKind::Connected;
    Header.Sequence = NextSequence;
    Header.Ack = bReceivedAny ? RemoteSequence : 0;
    Header.AckBits = bReceivedAny ? ReceivedBits : 0;
    WritePacketHeader(Writer, Header);
    return Writer;
}

// Records the packet under its sequence, sends it and moves on to the next number. A failed send
// is treated like a loss on the way: the record stays, and its units go out again after the resend
// timeout.
void FNetConnectionLink::EndPacket(FNetByteWriter& Writer, std::vector<FUnitRef>& Units, double Now)
{
    FSentPacket& Packet = SentPackets[NextSequence % SentPacketRing];
    // The last test leaves out packets that the scan in ProcessAcks has already passed, so a loss
    // is not counted twice.
    if (Packet.bInUse && !Packet.bAcked && !SequenceLessThan(Packet.Sequence, LossScanSequence))
    {
        // Pushed out of the ring before its fate was known.
        ++Stats.PacketsLost;
    }
    Packet.Sequence = NextSequence;
    Packet.bInUse = true;
    Packet.bAcked = false;
    Packet.SendTime = Now;
    // The slot takes the units, and the caller gets the slot's old vector back, cleared for the
    // next packet.
    Packet.Units.swap(Units);
    Units.clear();

    if (!Transport.Send(RemoteAddress, Writer.GetData(), Writer.Num()))
    {
        UE_LOG(LogNet, Verbose, TEXT("Send to %s failed: %s"), *RemoteAddress.ToString(), *Transport.GetLastError());
    }
    ++Stats.PacketsSent;
    Stats.BytesSent += static_cast<uint64>(Writer.Num());
    ++NextSequence;
    LastSendTime = Now;
    // The header just sent carried the latest acks, so none is owed now.
    bAckPending = false;
}

// Fills packets with due reliable fragments first, then unreliable messages, and sends a KeepAlive
// only if there was nothing else. When the packet limit is reached, reliable data waits for a
// later flush while unreliable messages are dropped.
void FNetConnectionLink::Flush(double Now)
{
    if (State != ENetConnectionState::Connected)
    {
        return;
    }
    FNetByteWriter Writer(NetMaxDatagramBytes);
    std::vector<FUnitRef> Units;
    int32 PacketsLeft = std::max(1, Settings.MaxPacketsPerFlush);
    const uint64 PacketsBefore = Stats.PacketsSent;
    bool bOpen = false;

    // Ends the open packet when Needed bytes do not fit; false once the flush may send no more packets.
    auto MakeRoom = [&](int32 Needed)
    {
        // The limit falls when a packet is ended, so with a limit of 1 a full first packet leaves
        // no room for a second.
        if (bOpen && Writer.GetRemaining() < Needed)
        {
            EndPacket(Writer, Units, Now);
            bOpen = false;
            --PacketsLeft;
        }
        if (!bOpen && PacketsLeft > 0)
        {
            BeginPacket(Writer);
            bOpen = true;
        }
        return bOpen;
    };

    const double ResendTimeout = GetResendTimeoutSeconds();
    // Keeps to the ids that the receiver's window takes, counted from the oldest message not fully
    // acknowledged.
    const size_t InWindow = std::min(SendQueue.size(), static_cast<size_t>(NetReliableWindow));
    bool bRoom = true;
    int64 SpanBytes = 0;
    for (size_t Index = 0; Index < InWindow && bRoom; ++Index)
    {
        FOutgoingReliable& Message = SendQueue[Index];
        // Acknowledged messages still in the queue count too, since the receiver may be holding
        // them behind a missing one. Size is used because AckUnit has emptied their Data.
        SpanBytes += Message.Size;
        if (!Message.bEverSent && Index > 0 && SpanBytes > NetMaxReliableInFlightBytes)
        {
            // The receiver could not buffer it if an older message stayed missing; wait for acks.
            break;
        }
        Message.bEverSent = true;
        for (int32 Fragment = 0; Fragment < Message.FragmentCount; ++Fragment)
        {
            const double LastSent = Message.LastSendTime[static_cast<size_t>(Fragment)];
            // Skips fragments that have arrived or were sent less than a timeout ago: with a
            // timeout of 0.2, one sent at 10.0 is due again at 10.2.
            if ((Message.AckedMask & (1ull << Fragment)) != 0 || (LastSent >= 0.0 && Now - LastSent < ResendTimeout))
            {
                continue;
            }
            const bool bWhole = Message.FragmentCount == 1;
            const int32 Size = bWhole ? Message.Size : FragmentSizeAt(Message.Size, Message.FragmentCount, Fragment);
            if (!MakeRoom(bWhole ? WholeUnitBytes(Size) : FragmentUnitBytes(Size)))
            {
                bRoom = false;
                break;
            }
            // Data is emptied once a message is fully acknowledged, but the mask test above has
            // then skipped all of its fragments.
            const uint8* Bytes = Message.Data.GetData() + static_cast<int64>(Fragment) * NetFragmentBytes;
            if (bWhole)
            {
                Writer.WriteUInt8(static_cast<uint8>(ENetMessageKind::Reliable));
                Writer.WriteUInt16(Message.Id);
            }
            else
            {
                Writer.WriteUInt8(static_cast<uint8>(ENetMessageKind::ReliableFragment));
                Writer.WriteUInt16(Message.Id);
                Writer.WriteUInt8(static_cast<uint8>(Fragment));
                Writer.WriteUInt8(static_cast<uint8>(Message.FragmentCount));
                Writer.WriteUInt32(static_cast<uint32>(Message.Size));
            }
            Writer.WriteByteArray(Bytes, Size);
            // Must come after MakeRoom, which may end the previous packet and hand over the units
            // gathered for it.
            Units.push_back(FUnitRef{Message.Id, static_cast<uint8>(Fragment)});
            if (LastSent >= 0.0)
            {
                ++Stats.ReliableResends;
            }
            Message.LastSendTime[static_cast<size_t>(Fragment)] = Now;
        }
    }

    for (const TArray<uint8>& Message : UnreliableQueue)
    {
        if (!MakeRoom(UnreliableUnitBytes(Message.Num())))
        {
            // Once the packets are used up, the rest are counted as dropped and not kept: a later
            // flush would send them out of date.
            ++Stats.UnreliableMessagesDropped;
            continue;
        }
        Writer.WriteUInt8(static_cast<uint8>(ENetMessageKind::Unreliable));
        Writer.WriteByteArray(Message.GetData(), Message.Num());
        ++Stats.UnreliableMessagesSent;
    }
    UnreliableQueue.clear();

    // Any packet carries the acks, so a separate one is needed only when this flush has sent and
    // opened none.
    if (!bOpen && Stats.PacketsSent == PacketsBefore &&
        (bAckPending || Now - LastSendTime >= Settings.KeepAliveIntervalSeconds))
    {
        BeginPacket(Writer);
        Writer.WriteUInt8(static_cast<uint8>(ENetMessageKind::KeepAlive));
        bOpen = true;
    }
    if (bOpen)
    {
        EndPacket(Writer, Units, Now);
    }
}

// Sends several copies, because after the close nothing is left to resend a lost one. Each copy is
// a packet with its own sequence.
void FNetConnectionLink::SendDisconnect(const FString& Reason)
{
    const FString Clamped = ClampReasonText(Reason);
    FNetByteWriter Writer(NetMaxDatagramBytes);
    std::vector<FUnitRef> NoUnits;
    for (int32 Copy = 0; Copy < std::max(1, Settings.DisconnectRepeatCount); ++Copy)
    {
        BeginPacket(Writer);
        Writer.WriteUInt8(static_cast<uint8>(ENetMessageKind::Disconnect));
        Writer.WriteStringUtf8(Clamped);
        // There is no current time here, so LastSendTime is passed back in and stays as it was.
        EndPacket(Writer, NoUnits, LastSendTime);
    }
}

// The first cause stands; later calls return at once. The peer is told before the state changes
// and the queues are cleared. Delivered is left alone for ReceiveMessage.
void FNetConnectionLink::CloseWith(ENetCloseCause Cause, const FString& Reason, bool bNotifyPeer)
{
    if (State == ENetConnectionState::Closed)
    {
        return;
    }
    if (bNotifyPeer)
    {
        SendDisconnect(Reason);
    }
    State = ENetConnectionState::Closed;
    CloseCause = Cause;
    CloseReason = Reason;
    SendQueue.clear();
    UnreliableQueue.clear();
    // This removes the slots themselves, not just their contents. Code that indexes the window
    // must not run afterwards, which is why the receive path returns as soon as the state is no
    // longer Connected.
    ReceiveWindow.clear();
    ReceiveBufferedBytes = 0;
    Stats.BacklogMessages = 0;
    Stats.BacklogBytes = 0;
    if (Cause == ENetCloseCause::Local || Cause == ENetCloseCause::PeerDisconnected)
    {
        UE_LOG(LogNet, Log, TEXT("Closing connection to %s: %s"), *RemoteAddress.ToString(), *Reason);
    }
    else
    {
        UE_LOG(LogNet, Warning, TEXT("Closing connection to %s: %s"), *RemoteAddress.ToString(), *Reason);
    }
}

/*
 * Turns handshake messages into whole datagrams and back. Encoding and decoding share one field
 * order: packet header, kind, client salt, then fields that depend on the kind. Decoding starts
 * after the header, so the caller must have read that from the same reader first.
 */
#include "Net/NetHandshake.h"

#include "Net/NetPacket.h"

namespace
{
bool IsPadded(ENetMessageKind Kind)
{
    return Kind == ENetMessageKind::ConnectionRequest || Kind == ENetMessageKind::ChallengeResponse;
}
} // namespace

TArray<uint8> EncodeHandshake(const FNetHandshakeMessage& Message)
{
    FNetByteWriter Writer(NetMaxDatagramBytes);
    FNetPacketHeader Header;
    Header.Kind = ENetPacketKind::Handshake;
    WritePacketHeader(Writer, Header);
    Writer.WriteUInt8(static_cast<uint8>(Message.Kind));
    Writer.WriteUInt64(Message.ClientSalt);
    switch (Message.Kind)
    {
    case ENetMessageKind::Challenge:
    case ENetMessageKind::ChallengeResponse:
        Writer.WriteUInt32(Message.Cookie.Epoch);
        Writer.WriteBytes(Message.Cookie.Tag, NetCookieTagBytes);
        break;
    case ENetMessageKind::Accepted:
        Writer.WriteUInt32(Message.ConnectionId);
        break;
    case ENetMessageKind::Refused:
        Writer.WriteStringUtf8(ClampReasonText(Message.Reason));
        break;
    default:
        break;
    }
    if (IsPadded(Message.Kind))
    {
        // Fills up to the fixed 256 bytes. A request has used 12 + 1 + 8 = 21 by now and gets 235
        // zeros; a challenge response has used 57 and gets 199.
        Writer.WriteZeros(NetConnectionRequestBytes - Writer.Num());
    }
    return Writer.TakeBytes();
}

bool DecodeHandshake(FNetByteReader& Reader, int32 DatagramSize, FNetHandshakeMessage& OutMessage)
{
    OutMessage = FNetHandshakeMessage();
    const uint8 Kind = Reader.ReadUInt8();
    OutMessage.Kind = static_cast<ENetMessageKind>(Kind);
    OutMessage.ClientSalt = Reader.ReadUInt64();
    switch (OutMessage.Kind)
    {
    case ENetMessageKind::ConnectionRequest:
        break;
    case ENetMessageKind::Challenge:
    case ENetMessageKind::ChallengeResponse:
        OutMessage.Cookie.Epoch = Reader.ReadUInt32();
        Reader.ReadBytes(OutMessage.Cookie.Tag, NetCookieTagBytes);
        break;
    case ENetMessageKind::Accepted:
        OutMessage.ConnectionId = Reader.ReadUInt32();
        break;
    case ENetMessageKind::Refused:
        Reader.ReadStringUtf8(OutMessage.Reason, NetMaxReasonBytes);
        break;
    default:
        return false;
    }
    // One check covers all reads above, so no field may be trusted before it.
    if (Reader.IsError())
    {
        return false;
    }
    // The padding is left unread, so these kinds are judged by datagram size instead of by
    // reaching the end.
    if (IsPadded(OutMessage.Kind))
    {
        // Anything shorter would let a forged request draw a reply larger than itself.
        return DatagramSize == NetConnectionRequestBytes;
    }
    return Reader.AtEnd();
}

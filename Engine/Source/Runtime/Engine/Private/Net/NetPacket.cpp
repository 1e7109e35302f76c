/*
 * Writes and checks the fixed packet header, and trims reason texts to their wire limit. Writer
 * and reader must keep the same field order, adding up to NetPacketHeaderBytes.
 */
#include "Net/NetPacket.h"

void WritePacketHeader(FNetByteWriter& Writer, const FNetPacketHeader& Header)
{
    Writer.WriteUInt8(NetProtocolMagic0);
    Writer.WriteUInt8(NetProtocolMagic1);
    Writer.WriteUInt8(NetProtocolVersion);
    Writer.WriteUInt8(static_cast<uint8>(Header.Kind));
    Writer.WriteUInt16(Header.Sequence);
    Writer.WriteUInt16(Header.Ack);
    Writer.WriteUInt32(Header.AckBits);
}

ENetHeaderResult ReadPacketHeader(FNetByteReader& Reader, FNetPacketHeader& OutHeader)
{
    OutHeader = FNetPacketHeader();
    if (Reader.GetRemaining() < NetPacketHeaderBytes)
    {
        return ENetHeaderResult::NotOurs;
    }
    const uint8 Magic0 = Reader.ReadUInt8();
    const uint8 Magic1 = Reader.ReadUInt8();
    if (Magic0 != NetProtocolMagic0 || Magic1 != NetProtocolMagic1)
    {
        return ENetHeaderResult::NotOurs;
    }
    const uint8 Version = Reader.ReadUInt8();
    const uint8 Kind = Reader.ReadUInt8();
    OutHeader.Sequence = Reader.ReadUInt16();
    OutHeader.Ack = Reader.ReadUInt16();
    OutHeader.AckBits = Reader.ReadUInt32();
    // Version is judged before kind, since another version may number its kinds differently. The
    // sequence fields are already filled in at this point, but Kind still holds its default.
    if (Version != NetProtocolVersion)
    {
        return ENetHeaderResult::VersionMismatch;
    }
    if (Kind != static_cast<uint8>(ENetPacketKind::Handshake) && Kind != static_cast<uint8>(ENetPacketKind::Connected))
    {
        return ENetHeaderResult::Malformed;
    }
    OutHeader.Kind = static_cast<ENetPacketKind>(Kind);
    return Reader.IsError() ? ENetHeaderResult::NotOurs : ENetHeaderResult::Ok;
}

FString ClampReasonText(const FString& Reason)
{
    // A character needs at least one byte, so this first cut loses nothing that could fit. 200
    // two-byte characters still take 400 bytes, and the loop then drops 100 of them.
    FString Text = Reason.Left(NetMaxReasonBytes);
    while (FNetByteWriter::Utf8Size(Text) > NetMaxReasonBytes)
    {
        Text = Text.LeftChop(1);
    }
    return Text;
}

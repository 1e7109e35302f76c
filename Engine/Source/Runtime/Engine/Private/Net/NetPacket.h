// The header every datagram of the protocol starts with, and sequence-number arithmetic that survives
// 16-bit wrap-around.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Net/NetByteStream.h"
#include "Net/NetProtocol.h"

struct FNetPacketHeader
{
    ENetPacketKind Kind = ENetPacketKind::Handshake;
    uint16 Sequence = 0;
    // The newest sequence received from the peer; bit N of AckBits stands for Ack - 1 - N.
    uint16 Ack = 0;
    uint32 AckBits = 0;
};

enum class ENetHeaderResult : uint8
{
    Ok,
    // Too short, or not our magic: stray traffic, dropped without a word.
    NotOurs,
    // Our magic with another protocol version.
    VersionMismatch,
    // Our magic and version with an unknown packet kind.
    Malformed,
};

void WritePacketHeader(FNetByteWriter& Writer, const FNetPacketHeader& Header);
ENetHeaderResult ReadPacketHeader(FNetByteReader& Reader, FNetPacketHeader& OutHeader);

// Cuts a close or refusal reason to what fits on the wire (NetMaxReasonBytes of UTF-8).
FString ClampReasonText(const FString& Reason);

// True when A comes after B, taking the shorter way round the 16-bit circle; exactly half a circle apart,
// the numerically larger one counts as later, so the relation stays antisymmetric.
constexpr bool SequenceGreaterThan(uint16 A, uint16 B)
{
    return (A > B && A - B <= 32768) || (A < B && B - A > 32768);
}

constexpr bool SequenceLessThan(uint16 A, uint16 B)
{
    return SequenceGreaterThan(B, A);
}

// How far A is ahead of B (negative when behind), in (-32768, 32768].
constexpr int32 SequenceDifference(uint16 A, uint16 B)
{
    const int32 Raw = static_cast<int32>(static_cast<uint16>(A - B));
    return Raw > 32768 ? Raw - 65536 : Raw;
}

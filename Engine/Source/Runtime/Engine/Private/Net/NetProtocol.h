// The wire constants of the connection protocol: packet and message kinds, limits and default timings.
// Docs/NetworkProtocol.md mirrors every number here; change both together and bump NetProtocolVersion.
#pragma once

#include "HAL/Platform.h"

// Every datagram begins with these two bytes ('K', 'V'), so stray traffic is rejected before anything else.
inline constexpr uint8 NetProtocolMagic0 = 0x4B;
inline constexpr uint8 NetProtocolMagic1 = 0x56;
inline constexpr uint8 NetProtocolVersion = 3;

// No transport ever carries a larger datagram: it stays below common path MTUs after IP and UDP headers.
inline constexpr int32 NetMaxDatagramBytes = 1200;

// Magic (2), version (1), packet kind (1), sequence (2), ack (2), ack bits (4).
inline constexpr int32 NetPacketHeaderBytes = 12;
inline constexpr int32 NetMaxPacketPayloadBytes = NetMaxDatagramBytes - NetPacketHeaderBytes;

// Reliable messages above this size travel as fragments of exactly this size (the last one shorter);
// unreliable messages may not exceed it.
inline constexpr int32 NetFragmentBytes = 1024;
inline constexpr int32 NetMaxFragmentCount = 64;
inline constexpr int32 NetMaxReliableMessageBytes = NetFragmentBytes * NetMaxFragmentCount;
inline constexpr int32 NetMaxUnreliableMessageBytes = NetFragmentBytes;

// Reliable message ids in flight never span more than this many ids, so a 16-bit id is unambiguous.
inline constexpr int32 NetReliableWindow = 1024;
// Nor more than this many bytes, from the oldest unacknowledged message to the newest sent: the receiver
// buffers at most that much while it waits for a missing message, and treats more as a protocol error.
inline constexpr int32 NetMaxReliableInFlightBytes = 1024 * 1024;

// Handshake sizes. The connection request is padded to a fixed size so that no reply to an address that
// has not proven itself can be larger than what that address sent.
inline constexpr int32 NetConnectionRequestBytes = 256;
inline constexpr int32 NetCookieTagBytes = 32;
inline constexpr int32 NetMaxReasonBytes = 200;

// The first byte after the header: how the rest of the datagram is read.
enum class ENetPacketKind : uint8
{
    // Before a connection exists: exactly one handshake message; sequence and acks are zero.
    Handshake = 1,
    // Within a connection: sequence and acks are live, followed by one or more messages.
    Connected = 2,
};

// Every message kind, with its number on the wire. Numbers are assigned once and never reused.
enum class ENetMessageKind : uint8
{
    ConnectionRequest = 1,
    Challenge = 2,
    ChallengeResponse = 3,
    Accepted = 4,
    Refused = 5,
    Reliable = 6,
    ReliableFragment = 7,
    Unreliable = 8,
    KeepAlive = 9,
    Disconnect = 10,
};

// Tunables of one connection. The defaults suit the game; tests shrink them to reach the limits quickly.
struct FNetConnectionSettings
{
    // Closed when nothing arrives for this long; a keep-alive goes out when nothing was sent for the interval.
    double TimeoutSeconds = 10.0;
    double KeepAliveIntervalSeconds = 1.0;

    // Reliable messages queued or unacknowledged. Exceeding either bound closes the connection: a peer that
    // stops acknowledging must not make us hold unbounded memory.
    int32 MaxReliableBacklogMessages = 8192;
    int32 MaxReliableBacklogBytes = 1024 * 1024;

    // Incoming token buckets, each holding one second's worth.
    double MaxIncomingPacketsPerSecond = 1000.0;
    double MaxIncomingBytesPerSecond = 1024.0 * 1024.0;

    // Resend timeout = clamp(RTT * factor + margin, min, max).
    double ResendRttFactor = 1.5;
    double ResendMarginSeconds = 0.01;
    double MinResendSeconds = 0.03;
    double MaxResendSeconds = 1.0;

    // Upper bound on datagrams one flush may send, so a large backlog drains over several ticks.
    int32 MaxPacketsPerFlush = 64;

    // Unreliable messages waiting for the next flush; beyond this, new ones are refused.
    int32 MaxQueuedUnreliableMessages = 256;

    // Delivered messages the layer above has not taken yet, in bytes.
    int32 MaxDeliveredBacklogBytes = 2 * 1024 * 1024;

    // An orderly disconnect is sent this many times, since it is never resent.
    int32 DisconnectRepeatCount = 3;
};

// The connectionless messages of the handshake, encoded into and decoded from whole datagrams.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Net/NetByteStream.h"
#include "Net/NetChallengeCookie.h"
#include "Net/NetProtocol.h"

struct FNetHandshakeMessage
{
    ENetMessageKind Kind = ENetMessageKind::ConnectionRequest;
    // Chosen by the client per attempt; every reply carries it back, so a client ignores replies meant for
    // an earlier attempt and the cookie is bound to this attempt.
    uint64 ClientSalt = 0;
    FNetChallengeCookie Cookie;
    uint32 ConnectionId = 0;
    FString Reason;
};

// The whole datagram: header and message. Requests and challenge responses are padded to
// NetConnectionRequestBytes; replies are never larger.
TArray<uint8> EncodeHandshake(const FNetHandshakeMessage& Message);

// Reads a handshake datagram whose header has already been read as Handshake. False for anything
// malformed: a wrong size, an unknown kind, a bad reason text or trailing bytes after a reply.
bool DecodeHandshake(FNetByteReader& Reader, int32 DatagramSize, FNetHandshakeMessage& OutMessage);

// An IPv4 or IPv6 address with a port: where datagrams go and where they came from.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

#include <cstring>
#include <functional>
#include <string>

enum class ENetAddressFamily : uint8
{
    None = 0,
    IPv4 = 4,
    IPv6 = 6,
};

struct FNetAddress
{
    ENetAddressFamily Family = ENetAddressFamily::None;
    // Network byte order; an IPv4 address uses the first four bytes, the rest stay zero.
    uint8 Bytes[16] = {};
    uint16 Port = 0;

    static FNetAddress IPv4(uint8 A, uint8 B, uint8 C, uint8 D, uint16 InPort);
    static FNetAddress IPv4Loopback(uint16 InPort) { return IPv4(127, 0, 0, 1, InPort); }
    static FNetAddress IPv6Loopback(uint16 InPort);
    static FNetAddress IPv6(const uint8 (&InBytes)[16], uint16 InPort);

    // Accepts "a.b.c.d:port" and "[v6]:port" with a decimal port of 0 to 65535; anything else (host names,
    // scope ids, spaces, a missing or oversized port) fails and leaves Out unset.
    static bool Parse(const FString& Text, FNetAddress& Out);
    static bool Parse(const char* Text, FNetAddress& Out);

    // The same forms Parse accepts; an unset address prints as "(none)".
    FString ToString() const;
    std::string ToUtf8() const;

    bool IsValid() const { return Family != ENetAddressFamily::None; }
    int32 GetAddressByteCount() const { return Family == ENetAddressFamily::IPv6 ? 16 : 4; }

    friend bool operator==(const FNetAddress& A, const FNetAddress& B)
    {
        return A.Family == B.Family && A.Port == B.Port && std::memcmp(A.Bytes, B.Bytes, sizeof(A.Bytes)) == 0;
    }
    friend bool operator!=(const FNetAddress& A, const FNetAddress& B) { return !(A == B); }
};

uint32 GetTypeHash(const FNetAddress& Address);

template <>
struct std::hash<FNetAddress>
{
    size_t operator()(const FNetAddress& Address) const { return GetTypeHash(Address); }
};

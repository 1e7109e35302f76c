#include "Net/NetAddress.h"

#include "Templates/TypeHash.h"

#include <arpa/inet.h>
#include <string>

namespace
{
// Longer than any valid form; bounds the work done on hostile text.
constexpr size_t MaxAddressTextLength = 64;

bool ParsePort(std::string_view Text, uint16& OutPort)
{
    // Five digits reach at most 99999, so the sum below cannot overflow before the range check.
    if (Text.empty() || Text.size() > 5)
    {
        return false;
    }
    uint32 Value = 0;
    for (char Char : Text)
    {
        if (Char < '0' || Char > '9')
        {
            return false;
        }
        Value = Value * 10 + static_cast<uint32>(Char - '0');
    }
    if (Value > 65535)
    {
        return false;
    }
    OutPort = static_cast<uint16>(Value);
    return true;
}
} // namespace

FNetAddress FNetAddress::IPv4(uint8 A, uint8 B, uint8 C, uint8 D, uint16 InPort)
{
    FNetAddress Address;
    Address.Family = ENetAddressFamily::IPv4;
    Address.Bytes[0] = A;
    Address.Bytes[1] = B;
    Address.Bytes[2] = C;
    Address.Bytes[3] = D;
    Address.Port = InPort;
    return Address;
}

FNetAddress FNetAddress::IPv6(const uint8 (&InBytes)[16], uint16 InPort)
{
    FNetAddress Address;
    Address.Family = ENetAddressFamily::IPv6;
    std::memcpy(Address.Bytes, InBytes, sizeof(Address.Bytes));
    Address.Port = InPort;
    return Address;
}

FNetAddress FNetAddress::IPv6Loopback(uint16 InPort)
{
    // Bytes are in network order, so the loopback address ::1 has its single set bit in the last
    // byte.
    uint8 Loopback[16] = {};
    Loopback[15] = 1;
    return IPv6(Loopback, InPort);
}

bool FNetAddress::Parse(const char* Text, FNetAddress& Out)
{
    Out = FNetAddress();
    if (Text == nullptr)
    {
        return false;
    }
    // Scanning one character past the limit is enough to tell an overlong text from one of exactly
    // the limit, without walking the rest of it.
    const std::string_view Whole(Text, strnlen(Text, MaxAddressTextLength + 1));
    if (Whole.size() > MaxAddressTextLength)
    {
        return false;
    }

    FNetAddress Result;
    std::string Host;
    std::string_view PortText;
    if (!Whole.empty() && Whole.front() == '[')
    {
        const size_t Close = Whole.find(']');
        // A port is required: "[::1]" alone is refused. In "[::1]:7777" Close is 4, so the host is
        // the three characters from 1 and the port text starts at 6.
        if (Close == std::string_view::npos || Close + 1 >= Whole.size() || Whole[Close + 1] != ':')
        {
            return false;
        }
        Host = std::string(Whole.substr(1, Close - 1));
        PortText = Whole.substr(Close + 2);
        Result.Family = ENetAddressFamily::IPv6;
        // inet_pton would accept an embedded IPv4 tail, which is fine, but never a scope id.
        if (Host.find('%') != std::string::npos || inet_pton(AF_INET6, Host.c_str(), Result.Bytes) != 1)
        {
            return false;
        }
    }
    else
    {
        const size_t Colon = Whole.find(':');
        // Exactly one colon is allowed, which also refuses an IPv6 address without brackets, where
        // host and port could not be told apart.
        if (Colon == std::string_view::npos || Whole.find(':', Colon + 1) != std::string_view::npos)
        {
            return false;
        }
        Host = std::string(Whole.substr(0, Colon));
        PortText = Whole.substr(Colon + 1);
        Result.Family = ENetAddressFamily::IPv4;
        if (inet_pton(AF_INET, Host.c_str(), Result.Bytes) != 1)
        {
            return false;
        }
    }
    if (!ParsePort(PortText, Result.Port))
    {
        return false;
    }
    // Assigned only once host and port have both passed, so the caller never gets a half-filled
    // address.
    Out = Result;
    return true;
}

bool FNetAddress::Parse(const FString& Text, FNetAddress& Out)
{
    Out = FNetAddress();
    // Checked before the copy, so an overlong string is turned away without being converted.
    if (static_cast<size_t>(Text.Len()) > MaxAddressTextLength)
    {
        return false;
    }
    std::string Ascii;
    for (TCHAR Char : Text.View())
    {
        // Embedded NULs and anything outside ASCII can never be part of an address.
        if (Char == 0 || Char > 0x7F)
        {
            return false;
        }
        Ascii.push_back(static_cast<char>(Char));
    }
    return Parse(Ascii.c_str(), Out);
}

std::string FNetAddress::ToUtf8() const
{
    char Buffer[INET6_ADDRSTRLEN] = {};
    // The brackets around IPv6 match what Parse expects, so the text can be parsed back. "(none)"
    // has no colon, and Parse refuses it.
    switch (Family)
    {
    case ENetAddressFamily::IPv4:
        inet_ntop(AF_INET, Bytes, Buffer, sizeof(Buffer));
        return std::string(Buffer) + ":" + std::to_string(Port);
    case ENetAddressFamily::IPv6:
        inet_ntop(AF_INET6, Bytes, Buffer, sizeof(Buffer));
        return "[" + std::string(Buffer) + "]:" + std::to_string(Port);
    default:
        return "(none)";
    }
}

FString FNetAddress::ToString() const
{
    return FString(ToUtf8().c_str());
}

uint32 GetTypeHash(const FNetAddress& Address)
{
    uint32 Hash = static_cast<uint32>(Address.Family) * 0x10001u + Address.Port;
    // All sixteen bytes are hashed for IPv4 too, so equal addresses must also agree in the twelve
    // bytes that IPv4 leaves unused.
    for (int32 Index = 0; Index < 16; Index += 4)
    {
        uint32 Word;
        // Copied rather than cast, since the byte array need not be aligned for a uint32. The word
        // depends on the machine's byte order, so the hash should not be sent or stored for
        // another machine.
        std::memcpy(&Word, Address.Bytes + Index, sizeof(Word));
        Hash = HashCombine(Hash, Word);
    }
    return Hash;
}

/*
 * Issues and checks handshake cookies, which are keyed hashes over the client's address, its salt
 * and a coarse time. Issue and Check both go through ComputeTag, so a tag can be computed again
 * from what the client sends back.
 */
#include "Net/NetChallengeCookie.h"

#include "Misc/AssertionMacros.h"
#include "Net/NetByteStream.h"

#include <algorithm>
#include <cmath>
#include <sodium.h>

static_assert(crypto_auth_BYTES == NetCookieTagBytes);
static_assert(crypto_auth_KEYBYTES == sizeof(uint8[32]));

FNetChallengeCookies::FNetChallengeCookies(double InWindowSeconds)
    : WindowSeconds(InWindowSeconds > 0.0 ? InWindowSeconds : 10.0)
{
    // Without a working random source every server would share a guessable secret; refuse to run instead.
    verify(sodium_init() >= 0);
    randombytes_buf(Secret, sizeof(Secret));
}

FNetChallengeCookies::~FNetChallengeCookies()
{
    sodium_memzero(Secret, sizeof(Secret));
}

// Numbers the window that holds Now: with ten-second windows, 25.0 gives 2. The clamp avoids
// casting a double that is too large for uint32, which is undefined.
uint32 FNetChallengeCookies::EpochAt(double Now) const
{
    const double Windows = std::floor(std::max(Now, 0.0) / WindowSeconds);
    return Windows >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32>(Windows);
}

void FNetChallengeCookies::ComputeTag(const FNetAddress& Address, uint64 ClientSalt, uint32 Epoch,
                                      uint8 (&OutTag)[NetCookieTagBytes]) const
{
    // The input is 1 + 16 + 2 + 8 + 4 = 31 bytes. All fields have a fixed width, so different
    // inputs cannot run together into the same bytes.
    FNetByteWriter Input(64);
    Input.WriteUInt8(static_cast<uint8>(Address.Family));
    Input.WriteBytes(Address.Bytes, sizeof(Address.Bytes));
    Input.WriteUInt16(Address.Port);
    Input.WriteUInt64(ClientSalt);
    Input.WriteUInt32(Epoch);
    crypto_auth(OutTag, Input.GetData(), static_cast<unsigned long long>(Input.Num()), Secret);
}

FNetChallengeCookie FNetChallengeCookies::Issue(const FNetAddress& Address, uint64 ClientSalt, double Now) const
{
    FNetChallengeCookie Cookie;
    Cookie.Epoch = EpochAt(Now);
    ComputeTag(Address, ClientSalt, Cookie.Epoch, Cookie.Tag);
    return Cookie;
}

ENetCookieCheck FNetChallengeCookies::Check(const FNetAddress& Address, uint64 ClientSalt,
                                            const FNetChallengeCookie& Cookie, double Now) const
{
    uint8 Expected[NetCookieTagBytes];
    // Uses the epoch the cookie claims, so an altered epoch already fails the tag comparison,
    // before its age is judged.
    ComputeTag(Address, ClientSalt, Cookie.Epoch, Expected);
    if (sodium_memcmp(Expected, Cookie.Tag, NetCookieTagBytes) != 0)
    {
        return ENetCookieCheck::Forged;
    }
    const uint32 Current = EpochAt(Now);
    // A cookie from epoch 2 passes in 2 and 3 and expires in 4. The first test keeps the unsigned
    // subtraction from wrapping.
    if (Cookie.Epoch > Current || Current - Cookie.Epoch > 1)
    {
        return ENetCookieCheck::Expired;
    }
    return ENetCookieCheck::Valid;
}

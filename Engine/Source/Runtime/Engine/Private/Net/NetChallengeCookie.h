// Challenge cookies of the handshake: a keyed hash that lets the server recognise its own challenge when a
// client echoes it, without keeping anything for the address in between.
#pragma once

#include "HAL/Platform.h"
#include "Net/NetAddress.h"
#include "Net/NetProtocol.h"

struct FNetChallengeCookie
{
    // The coarse time the cookie was issued in, counted in windows since the server's clock started.
    uint32 Epoch = 0;
    uint8 Tag[NetCookieTagBytes] = {};
};

enum class ENetCookieCheck : uint8
{
    Valid,
    // Ours, but from before the previous window.
    Expired,
    // Not made with our secret for this address and salt.
    Forged,
};

class FNetChallengeCookies
{
public:
    // A cookie is accepted in the window it was issued in and the next, so it lives between one and two
    // windows. The secret is fresh random bytes for every server.
    explicit FNetChallengeCookies(double InWindowSeconds = 10.0);
    ~FNetChallengeCookies();
    FNetChallengeCookies(const FNetChallengeCookies&) = delete;
    FNetChallengeCookies& operator=(const FNetChallengeCookies&) = delete;

    FNetChallengeCookie Issue(const FNetAddress& Address, uint64 ClientSalt, double Now) const;
    ENetCookieCheck Check(const FNetAddress& Address, uint64 ClientSalt, const FNetChallengeCookie& Cookie,
                          double Now) const;

private:
    uint32 EpochAt(double Now) const;
    void ComputeTag(const FNetAddress& Address, uint64 ClientSalt, uint32 Epoch,
                    uint8 (&OutTag)[NetCookieTagBytes]) const;

    double WindowSeconds = 10.0;
    uint8 Secret[32] = {};
};

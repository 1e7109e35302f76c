// Hash functions for the keys of hashed containers; other types add a GetTypeHash overload beside them.
#pragma once

#include "HAL/Platform.h"

#include <bit>
#include <concepts>
#include <type_traits>

constexpr uint32 HashCombine(uint32 A, uint32 C)
{
    // Bob Jenkins' mix: cheap, and every input bit reaches every output bit.
    uint32 B = 0x9e3779b9u;
    A += B;
    A -= B;
    A -= C;
    A ^= (C >> 13);
    B -= C;
    B -= A;
    B ^= (A << 8);
    C -= A;
    C -= B;
    C ^= (B >> 13);
    A -= B;
    A -= C;
    A ^= (C >> 12);
    B -= C;
    B -= A;
    B ^= (A << 16);
    C -= A;
    C -= B;
    C ^= (B >> 5);
    A -= B;
    A -= C;
    A ^= (C >> 3);
    B -= C;
    B -= A;
    B ^= (A << 10);
    C -= A;
    C -= B;
    C ^= (B >> 15);
    return C;
}

template <typename T>
requires std::is_integral_v<T>
constexpr uint32 GetTypeHash(T Value)
{
    if constexpr (sizeof(T) <= 4)
    {
        return static_cast<uint32>(Value);
    }
    else
    {
        const uint64 Wide = static_cast<uint64>(Value);
        return static_cast<uint32>(Wide) + static_cast<uint32>(Wide >> 32) * 23u;
    }
}

template <typename T>
requires std::is_enum_v<T>
constexpr uint32 GetTypeHash(T Value)
{
    return GetTypeHash(static_cast<std::underlying_type_t<T>>(Value));
}

template <typename T>
uint32 GetTypeHash(T* Pointer)
{
    // Objects are at least 8-byte aligned, so the low bits carry nothing.
    const UPTRINT Address = reinterpret_cast<UPTRINT>(Pointer) >> 4;
    return GetTypeHash(static_cast<uint64>(Address));
}

inline uint32 GetTypeHash(float Value)
{
    // +0 and -0 compare equal, so they must hash equal.
    return Value == 0.0f ? 0u : std::bit_cast<uint32>(Value);
}

inline uint32 GetTypeHash(double Value)
{
    return Value == 0.0 ? 0u : GetTypeHash(std::bit_cast<uint64>(Value));
}

// Hashes through GetTypeHash found by argument-dependent lookup, for use as a standard hasher.
template <typename T>
struct TDefaultHasher
{
    std::size_t operator()(const T& Value) const { return static_cast<std::size_t>(GetTypeHash(Value)); }
};

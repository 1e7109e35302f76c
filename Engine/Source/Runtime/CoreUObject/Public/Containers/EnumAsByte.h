// An enumeration stored in one byte, as older engine code declares enum members (TEnumAsByte<ENetRole>).
#pragma once

#include "CoreTypes.h"

#include <type_traits>

// Narrows an enum value to a single uint8 on the way in and casts it back to TEnum on the way out,
// so only values 0 to 255 survive the round trip.
template <class TEnum>
class TEnumAsByte
{
public:
    using EnumType = TEnum;

    constexpr TEnumAsByte() = default;
    constexpr TEnumAsByte(TEnum InValue) : Value(static_cast<uint8>(InValue)) {}
    // Keeps the low eight bits: 257 is stored as 1.
    explicit constexpr TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
    explicit constexpr TEnumAsByte(uint8 InValue) : Value(InValue) {}

    constexpr TEnumAsByte& operator=(TEnum InValue)
    {
        Value = static_cast<uint8>(InValue);
        return *this;
    }

    constexpr operator TEnum() const { return static_cast<TEnum>(Value); }
    constexpr TEnum GetValue() const { return static_cast<TEnum>(Value); }
    constexpr uint8 GetIntValue() const { return Value; }

    friend constexpr bool operator==(TEnumAsByte A, TEnumAsByte B) { return A.Value == B.Value; }
    // B is narrowed as well, so an enumerator of 256 equals a stored 0.
    friend constexpr bool operator==(TEnumAsByte A, TEnum B) { return A.Value == static_cast<uint8>(B); }

private:
    uint8 Value = 0;
};

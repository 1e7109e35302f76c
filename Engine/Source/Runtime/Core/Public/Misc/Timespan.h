// A signed length of time in 100-nanosecond ticks. Constructors take fields as they are: no range checks, no
// normalisation, so 90 seconds or a negative minute simply enter the sum.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Templates/TypeHash.h"

#include <compare>

namespace ETimespan
{
// Keeps a duration as one signed 64-bit tick count and derives days, hours and fractions from it
// on request. Constructors that take separate fields sum them in Compose with integer arithmetic,
// while the factories taking a double and the scaling operators share FromUnits. Comparison and
// hashing use the same count, so 90 seconds and one minute 30 seconds are the same value.
inline constexpr int64 NanosecondsPerTick = 100;
inline constexpr int64 TicksPerMicrosecond = 10;
inline constexpr int64 TicksPerMillisecond = 10000;
inline constexpr int64 TicksPerSecond = 10000000;
inline constexpr int64 TicksPerMinute = 600000000;
inline constexpr int64 TicksPerHour = 36000000000;
inline constexpr int64 TicksPerDay = 864000000000;
inline constexpr int64 TicksPerWeek = 6048000000000;
inline constexpr int64 MaxTicks = 9223372036854775807;
// Written as a subtraction because 9223372036854775808 does not fit int64, so the minimum cannot
// be spelled as a negated literal.
inline constexpr int64 MinTicks = -9223372036854775807 - 1;
} // namespace ETimespan

class FTimespan
{
public:
    constexpr FTimespan() = default;
    // Explicit, so that a bare integer is not silently taken as a number of ticks.
    constexpr explicit FTimespan(int64 InTicks) : Ticks(InTicks) {}
    // With three arguments the first is hours, with four it is days: (1, 2, 3) is 1 h 2 min 3 s,
    // but (1, 2, 3, 4) is 1 day 2 h 3 min 4 s.
    constexpr FTimespan(int32 Hours, int32 Minutes, int32 Seconds) : Ticks(Compose(0, Hours, Minutes, Seconds, 0)) {}
    constexpr FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds)
        : Ticks(Compose(Days, Hours, Minutes, Seconds, 0))
    {
    }
    // The fraction is in nanoseconds and is truncated to whole ticks.
    constexpr FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
        : Ticks(Compose(Days, Hours, Minutes, Seconds, FractionNano))
    {
    }

    constexpr int64 GetTicks() const { return Ticks; }

    // Component getters truncate toward zero, so every component of a negative span is zero or negative.
    constexpr int32 GetDays() const { return static_cast<int32>(Ticks / ETimespan::TicksPerDay); }
    // The modulo drops what the next larger component already reports: 25 hours give 1 here and 1
    // from GetDays. Minus 90 minutes give -1 here and -30 from GetMinutes.
    constexpr int32 GetHours() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
    constexpr int32 GetMinutes() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
    constexpr int32 GetSeconds() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
    // The fraction getters each give the whole part below one second in their own unit, not
    // successive groups of digits: 12345678 ticks give 234 milliseconds, 234567 microseconds and
    // 234567800 nanoseconds.
    constexpr int32 GetFractionMilli() const
    {
        return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond);
    }
    constexpr int32 GetFractionMicro() const
    {
        return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMicrosecond);
    }
    constexpr int32 GetFractionNano() const
    {
        // The remainder must be taken before multiplying: at most 9999999 ticks are left, so the
        // product stays within 999999900 and fits int32.
        return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) * ETimespan::NanosecondsPerTick);
    }
    constexpr int32 GetFractionTicks() const { return static_cast<int32>(Ticks % ETimespan::TicksPerSecond); }

    // The total getters express the whole span in one unit: 90 minutes give 1.5 from
    // GetTotalHours, where GetHours gives 1. A double holds integers exactly only up to 2^53,
    // about 28 years of ticks, so longer spans may be rounded.
    constexpr double GetTotalDays() const { return static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
    constexpr double GetTotalHours() const { return static_cast<double>(Ticks) / ETimespan::TicksPerHour; }
    constexpr double GetTotalMinutes() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMinute; }
    constexpr double GetTotalSeconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerSecond; }
    constexpr double GetTotalMilliseconds() const
    {
        return static_cast<double>(Ticks) / ETimespan::TicksPerMillisecond;
    }
    constexpr double GetTotalMicroseconds() const
    {
        return static_cast<double>(Ticks) / ETimespan::TicksPerMicrosecond;
    }

    constexpr FTimespan GetDuration() const { return FTimespan(Ticks >= 0 ? Ticks : -Ticks); }
    constexpr bool IsZero() const { return Ticks == 0; }

    // "[-][d.]hh:mm:ss.fff", with the days only when there are any.
    FString ToString() const;

    // Rounded to the nearest tick; values beyond the range saturate and not-a-number gives zero.
    static FTimespan FromDays(double Days) { return FromUnits(Days, ETimespan::TicksPerDay); }
    static FTimespan FromHours(double Hours) { return FromUnits(Hours, ETimespan::TicksPerHour); }
    static FTimespan FromMinutes(double Minutes) { return FromUnits(Minutes, ETimespan::TicksPerMinute); }
    static FTimespan FromSeconds(double Seconds) { return FromUnits(Seconds, ETimespan::TicksPerSecond); }
    static FTimespan FromMilliseconds(double Milliseconds)
    {
        return FromUnits(Milliseconds, ETimespan::TicksPerMillisecond);
    }
    static FTimespan FromMicroseconds(double Microseconds)
    {
        return FromUnits(Microseconds, ETimespan::TicksPerMicrosecond);
    }

    static constexpr FTimespan Zero() { return FTimespan(0); }
    static constexpr FTimespan MaxValue() { return FTimespan(ETimespan::MaxTicks); }
    static constexpr FTimespan MinValue() { return FTimespan(ETimespan::MinTicks); }

    // Exact tick arithmetic, without the rounding of the double-based scaling; the result must fit
    // int64.
    constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
    constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
    constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
    // The product is already in ticks, hence the unit of 1; FromUnits is used for its rounding and
    // range handling. Because the count passes through a double, even scaling by 1.0 can change a
    // span beyond 2^53 ticks.
    FTimespan operator*(double Scalar) const { return FromUnits(static_cast<double>(Ticks) * Scalar, 1); }
    FTimespan operator/(double Scalar) const { return FromUnits(static_cast<double>(Ticks) / Scalar, 1); }
    // The result takes the sign of the left operand: -7 ticks % 3 ticks is -1 tick. Other must not
    // be zero.
    constexpr FTimespan operator%(const FTimespan& Other) const { return FTimespan(Ticks % Other.Ticks); }
    FTimespan& operator+=(const FTimespan& Other)
    {
        Ticks += Other.Ticks;
        return *this;
    }
    FTimespan& operator-=(const FTimespan& Other)
    {
        Ticks -= Other.Ticks;
        return *this;
    }
    FTimespan& operator*=(double Scalar) { return *this = *this * Scalar; }
    FTimespan& operator/=(double Scalar) { return *this = *this / Scalar; }

    friend constexpr bool operator==(const FTimespan& A, const FTimespan& B) = default;
    // Ticks is the only member compared, so negative spans sort before zero and shorter positive
    // ones before longer.
    friend constexpr auto operator<=>(const FTimespan& A, const FTimespan& B) = default;

private:
    // The reflection of the core structures reads these members by offset.
    friend struct Z_Construct_UScriptStruct_FTimespan_Statics;

    int64 Ticks = 0;

    // Wraps instead of overflowing on absurd inputs; no pair of int32 minutes and seconds comes near that.
    static constexpr int64 Compose(int64 Days, int64 Hours, int64 Minutes, int64 Seconds, int64 FractionNano)
    {
        // Unsigned arithmetic has defined wrap-around, and negative fields still subtract
        // correctly modulo 2^64: -1 minute and 90 seconds add up to 30 seconds.
        const uint64 TotalSeconds =
            ((static_cast<uint64>(Days) * 24 + static_cast<uint64>(Hours)) * 60 + static_cast<uint64>(Minutes)) * 60 +
            static_cast<uint64>(Seconds);
        // The fraction is divided while still signed, so -250 ns becomes -2 ticks; converting it
        // to unsigned first would divide a huge number instead.
        return static_cast<int64>(TotalSeconds * static_cast<uint64>(ETimespan::TicksPerSecond) +
                                  static_cast<uint64>(FractionNano / ETimespan::NanosecondsPerTick));
    }

    // TicksPerUnit says how many ticks one unit of Value is worth: 1.5 seconds at 10000000 ticks
    // each make 15000000 ticks.
    static FTimespan FromUnits(double Value, int64 TicksPerUnit);
};

inline FTimespan operator*(double Scalar, const FTimespan& Span)
{
    return Span * Scalar;
}

inline uint32 GetTypeHash(const FTimespan& Span)
{
    return GetTypeHash(Span.GetTicks());
}

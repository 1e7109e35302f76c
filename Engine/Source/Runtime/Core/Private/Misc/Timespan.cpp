#include "Misc/Timespan.h"

#include <cmath>

FTimespan FTimespan::FromUnits(double Value, int64 TicksPerUnit)
{
    const double Scaled = std::floor(Value * static_cast<double>(TicksPerUnit) + 0.5);
    if (std::isnan(Scaled))
    {
        return FTimespan(0);
    }
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double Limit = 9223372036854775808.0;
    if (Scaled >= Limit)
    {
        return MaxValue();
    }
    if (Scaled < -Limit)
    {
        return MinValue();
    }
    return FTimespan(static_cast<int64>(Scaled));
}

FString FTimespan::ToString() const
{
    // Work on the magnitude in unsigned form so the smallest span does not overflow on negation.
    const bool bNegative = Ticks < 0;
    const uint64 Magnitude = bNegative ? 0 - static_cast<uint64>(Ticks) : static_cast<uint64>(Ticks);
    const uint64 Days = Magnitude / ETimespan::TicksPerDay;
    const uint64 Hours = (Magnitude / ETimespan::TicksPerHour) % 24;
    const uint64 Minutes = (Magnitude / ETimespan::TicksPerMinute) % 60;
    const uint64 Seconds = (Magnitude / ETimespan::TicksPerSecond) % 60;
    const uint64 Milliseconds = (Magnitude % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond;
    FString Result = bNegative ? FString(TEXT("-")) : FString();
    if (Days > 0)
    {
        Result += FString::Printf(TEXT("%llu."), Days);
    }
    Result += FString::Printf(TEXT("%02llu:%02llu:%02llu.%03llu"), Hours, Minutes, Seconds, Milliseconds);
    return Result;
}

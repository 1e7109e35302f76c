// A calendar date and time of day in 100-nanosecond ticks since 0001-01-01 00:00 (proleptic Gregorian), with
// no time zone of its own: Now() is local time, UtcNow() universal time.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Misc/Optional.h"
#include "Misc/Timespan.h"
#include "Templates/TypeHash.h"

#include <compare>

namespace EDayOfWeek
{
enum Type
{
    Monday = 0,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
    Sunday,
};
} // namespace EDayOfWeek

class FDateTime
{
public:
    // Ticks of 1970-01-01 00:00, the Unix epoch.
    static constexpr int64 UnixEpochTicks = 621355968000000000;

    constexpr FDateTime() = default;
    constexpr explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
    // Fields outside their ranges are not checked here (see Validate); they shift the result arithmetically.
    FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0,
              int32 Millisecond = 0);

    constexpr int64 GetTicks() const { return Ticks; }
    FDateTime GetDate() const;
    void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
    int32 GetYear() const;
    int32 GetMonth() const;
    int32 GetDay() const;
    int32 GetHour() const;
    int32 GetHour12() const;
    int32 GetMinute() const;
    int32 GetSecond() const;
    int32 GetMillisecond() const;
    int32 GetDayOfYear() const;
    EDayOfWeek::Type GetDayOfWeek() const;
    FTimespan GetTimeOfDay() const;
    bool IsAfternoon() const { return GetHour() >= 12; }

    // "YYYY-MM-DDTHH:MM:SS.mmmZ". The time is written as it is held; the "Z" is added even for local time.
    FString ToIso8601() const;
    // "YYYY.MM.DD-HH.MM.SS".
    FString ToString() const;
    // strftime-like: %Y %y %m %d %e %H %h %I %l %M %S %s (milliseconds) %p %P %a %A %b %B %j %w %%.
    FString ToString(const TCHAR* Format) const;

    // Whole seconds since 1970-01-01 00:00, truncated toward zero.
    int64 ToUnixTimestamp() const { return (Ticks - UnixEpochTicks) / ETimespan::TicksPerSecond; }
    static FDateTime FromUnixTimestamp(int64 UnixTime)
    {
        return FDateTime(UnixEpochTicks + UnixTime * ETimespan::TicksPerSecond);
    }

    // The machine's local wall-clock time, to the millisecond, unless a test has fixed it.
    static FDateTime Now();
    static FDateTime UtcNow();
    static FDateTime Today() { return Now().GetDate(); }
    // While set, Now() returns the given value; an unset optional restores the real clock.
    static void SetNowOverrideForTests(const TOptional<FDateTime>& Override);

    static bool IsLeapYear(int32 Year);
    // 0 for a month outside 1..12.
    static int32 DaysInMonth(int32 Year, int32 Month);
    static int32 DaysInYear(int32 Year) { return IsLeapYear(Year) ? 366 : 365; }
    static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);
    // Reads "YYYY-MM-DD", optionally followed by "THH:MM[:SS[.fff]]" and "Z" or an offset such as "+02:00" (which
    // is applied, giving UTC). Returns false and leaves OutDateTime alone on anything else.
    static bool ParseIso8601(const TCHAR* Text, FDateTime& OutDateTime);

    static constexpr FDateTime MinValue() { return FDateTime(0); }
    static constexpr FDateTime MaxValue() { return FDateTime(3652059 * ETimespan::TicksPerDay - 1); }

    constexpr FDateTime operator+(const FTimespan& Span) const { return FDateTime(Ticks + Span.GetTicks()); }
    constexpr FDateTime operator-(const FTimespan& Span) const { return FDateTime(Ticks - Span.GetTicks()); }
    constexpr FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
    FDateTime& operator+=(const FTimespan& Span)
    {
        Ticks += Span.GetTicks();
        return *this;
    }
    FDateTime& operator-=(const FTimespan& Span)
    {
        Ticks -= Span.GetTicks();
        return *this;
    }

    friend constexpr bool operator==(const FDateTime& A, const FDateTime& B) = default;
    friend constexpr auto operator<=>(const FDateTime& A, const FDateTime& B) = default;

private:
    // The reflection of the core structures reads these members by offset.
    friend struct Z_Construct_UScriptStruct_FDateTime_Statics;

    int64 Ticks = 0;
};

inline uint32 GetTypeHash(const FDateTime& DateTime)
{
    return GetTypeHash(DateTime.GetTicks());
}

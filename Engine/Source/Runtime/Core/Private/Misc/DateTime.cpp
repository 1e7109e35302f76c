#include "Misc/DateTime.h"

#include "Misc/Char.h"

#include <chrono>
#include <ctime>

namespace
{
TOptional<FDateTime>& NowOverride()
{
    static TOptional<FDateTime> Override;
    return Override;
}

int64 FloorDiv(int64 A, int64 B)
{
    const int64 Quotient = A / B;
    return (A % B != 0 && ((A < 0) != (B < 0))) ? Quotient - 1 : Quotient;
}

int64 FloorMod(int64 A, int64 B)
{
    return A - FloorDiv(A, B) * B;
}

// Days from 0001-01-01 to the given proleptic Gregorian date, by Howard Hinnant's civil calendar algorithm
// shifted to year 1. Works for any month by carrying whole years.
int64 DaysFromCivil(int64 Year, int64 Month, int64 Day)
{
    Year += FloorDiv(Month - 1, 12);
    Month = FloorMod(Month - 1, 12) + 1;
    Year -= Month <= 2 ? 1 : 0;
    const int64 Era = FloorDiv(Year, 400);
    const int64 YearOfEra = Year - Era * 400;
    const int64 DayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
    const int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
    // 719162 is the count of days from 0001-01-01 to 1970-01-01; the algorithm counts from 1970.
    const int64 DaysSince1970 = Era * 146097 + DayOfEra - 719468;
    return DaysSince1970 + 719162;
}

void CivilFromDays(int64 DaysSinceYearOne, int32& OutYear, int32& OutMonth, int32& OutDay)
{
    const int64 Z = DaysSinceYearOne - 719162 + 719468;
    const int64 Era = FloorDiv(Z, 146097);
    const int64 DayOfEra = Z - Era * 146097;
    const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
    const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
    const int64 MonthIndex = (5 * DayOfYear + 2) / 153;
    const int64 Day = DayOfYear - (153 * MonthIndex + 2) / 5 + 1;
    const int64 Month = MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9;
    const int64 Year = YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0);
    OutYear = static_cast<int32>(Year);
    OutMonth = static_cast<int32>(Month);
    OutDay = static_cast<int32>(Day);
}

const TCHAR* const DayNames[] = {TEXT("Monday"), TEXT("Tuesday"),  TEXT("Wednesday"), TEXT("Thursday"),
                                 TEXT("Friday"), TEXT("Saturday"), TEXT("Sunday")};
const TCHAR* const MonthNames[] = {TEXT("January"),   TEXT("February"), TEXT("March"),    TEXT("April"),
                                   TEXT("May"),       TEXT("June"),     TEXT("July"),     TEXT("August"),
                                   TEXT("September"), TEXT("October"),  TEXT("November"), TEXT("December")};

FDateTime FromClock(bool bLocal)
{
    using namespace std::chrono;
    const system_clock::time_point Point = system_clock::now();
    const int64 MillisecondsSinceEpoch = duration_cast<milliseconds>(Point.time_since_epoch()).count();
    const std::time_t Seconds = static_cast<std::time_t>(FloorDiv(MillisecondsSinceEpoch, 1000));
    const int32 Millisecond = static_cast<int32>(FloorMod(MillisecondsSinceEpoch, 1000));
    std::tm Parts{};
    if (bLocal)
    {
        localtime_r(&Seconds, &Parts);
    }
    else
    {
        gmtime_r(&Seconds, &Parts);
    }
    return FDateTime(Parts.tm_year + 1900, Parts.tm_mon + 1, Parts.tm_mday, Parts.tm_hour, Parts.tm_min, Parts.tm_sec,
                     Millisecond);
}

bool ReadDigits(const TCHAR*& Cursor, int32 Count, int32& OutValue)
{
    OutValue = 0;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        if (!FChar::IsDigit(*Cursor))
        {
            return false;
        }
        OutValue = OutValue * 10 + (*Cursor - u'0');
        ++Cursor;
    }
    return true;
}
} // namespace

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
    const int64 Days = DaysFromCivil(Year, Month, Day);
    const uint64 Total = static_cast<uint64>(Days) * ETimespan::TicksPerDay +
                         static_cast<uint64>(static_cast<int64>(Hour)) * ETimespan::TicksPerHour +
                         static_cast<uint64>(static_cast<int64>(Minute)) * ETimespan::TicksPerMinute +
                         static_cast<uint64>(static_cast<int64>(Second)) * ETimespan::TicksPerSecond +
                         static_cast<uint64>(static_cast<int64>(Millisecond)) * ETimespan::TicksPerMillisecond;
    Ticks = static_cast<int64>(Total);
}

FDateTime FDateTime::GetDate() const
{
    return FDateTime(FloorDiv(Ticks, ETimespan::TicksPerDay) * ETimespan::TicksPerDay);
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
    CivilFromDays(FloorDiv(Ticks, ETimespan::TicksPerDay), OutYear, OutMonth, OutDay);
}

int32 FDateTime::GetYear() const
{
    int32 Year = 0, Month = 0, Day = 0;
    GetDate(Year, Month, Day);
    return Year;
}

int32 FDateTime::GetMonth() const
{
    int32 Year = 0, Month = 0, Day = 0;
    GetDate(Year, Month, Day);
    return Month;
}

int32 FDateTime::GetDay() const
{
    int32 Year = 0, Month = 0, Day = 0;
    GetDate(Year, Month, Day);
    return Day;
}

FTimespan FDateTime::GetTimeOfDay() const
{
    return FTimespan(FloorMod(Ticks, ETimespan::TicksPerDay));
}

int32 FDateTime::GetHour() const
{
    return static_cast<int32>(FloorMod(Ticks, ETimespan::TicksPerDay) / ETimespan::TicksPerHour);
}

int32 FDateTime::GetHour12() const
{
    const int32 Hour = GetHour() % 12;
    return Hour == 0 ? 12 : Hour;
}

int32 FDateTime::GetMinute() const
{
    return static_cast<int32>(FloorMod(Ticks, ETimespan::TicksPerHour) / ETimespan::TicksPerMinute);
}

int32 FDateTime::GetSecond() const
{
    return static_cast<int32>(FloorMod(Ticks, ETimespan::TicksPerMinute) / ETimespan::TicksPerSecond);
}

int32 FDateTime::GetMillisecond() const
{
    return static_cast<int32>(FloorMod(Ticks, ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond);
}

int32 FDateTime::GetDayOfYear() const
{
    int32 Year = 0, Month = 0, Day = 0;
    GetDate(Year, Month, Day);
    return static_cast<int32>(DaysFromCivil(Year, Month, Day) - DaysFromCivil(Year, 1, 1)) + 1;
}

EDayOfWeek::Type FDateTime::GetDayOfWeek() const
{
    // 0001-01-01 was a Monday.
    return static_cast<EDayOfWeek::Type>(FloorMod(FloorDiv(Ticks, ETimespan::TicksPerDay), 7));
}

FString FDateTime::ToIso8601() const
{
    return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ"));
}

FString FDateTime::ToString() const
{
    return ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
}

FString FDateTime::ToString(const TCHAR* Format) const
{
    FString Result;
    if (Format == nullptr)
    {
        return Result;
    }
    int32 Year = 0, Month = 0, Day = 0;
    GetDate(Year, Month, Day);
    for (const TCHAR* Cursor = Format; *Cursor != 0; ++Cursor)
    {
        if (*Cursor != u'%' || Cursor[1] == 0)
        {
            Result.AppendChar(*Cursor);
            continue;
        }
        ++Cursor;
        switch (*Cursor)
        {
        case u'Y':
            Result += FString::Printf(TEXT("%04d"), Year);
            break;
        case u'y':
            Result += FString::Printf(TEXT("%02d"), ((Year % 100) + 100) % 100);
            break;
        case u'm':
            Result += FString::Printf(TEXT("%02d"), Month);
            break;
        case u'd':
            Result += FString::Printf(TEXT("%02d"), Day);
            break;
        case u'e':
            Result += FString::Printf(TEXT("%d"), Day);
            break;
        case u'H':
            Result += FString::Printf(TEXT("%02d"), GetHour());
            break;
        case u'h':
        case u'I':
            Result += FString::Printf(TEXT("%02d"), GetHour12());
            break;
        case u'l':
            Result += FString::Printf(TEXT("%d"), GetHour12());
            break;
        case u'M':
            Result += FString::Printf(TEXT("%02d"), GetMinute());
            break;
        case u'S':
            Result += FString::Printf(TEXT("%02d"), GetSecond());
            break;
        case u's':
            Result += FString::Printf(TEXT("%03d"), GetMillisecond());
            break;
        case u'p':
            Result += IsAfternoon() ? TEXT("PM") : TEXT("AM");
            break;
        case u'P':
            Result += IsAfternoon() ? TEXT("pm") : TEXT("am");
            break;
        case u'a':
            Result += FString(DayNames[GetDayOfWeek()]).Left(3);
            break;
        case u'A':
            Result += DayNames[GetDayOfWeek()];
            break;
        case u'b':
            Result += FString(MonthNames[(Month - 1) % 12]).Left(3);
            break;
        case u'B':
            Result += MonthNames[(Month - 1) % 12];
            break;
        case u'j':
            Result += FString::Printf(TEXT("%03d"), GetDayOfYear());
            break;
        case u'w':
            Result += FString::Printf(TEXT("%d"), (static_cast<int32>(GetDayOfWeek()) + 1) % 7);
            break;
        default:
            // Unknown conversions, "%%" included, print the character itself.
            Result.AppendChar(*Cursor);
            break;
        }
    }
    return Result;
}

FDateTime FDateTime::Now()
{
    if (NowOverride().IsSet())
    {
        return NowOverride().GetValue();
    }
    return FromClock(true);
}

FDateTime FDateTime::UtcNow()
{
    return FromClock(false);
}

void FDateTime::SetNowOverrideForTests(const TOptional<FDateTime>& Override)
{
    NowOverride() = Override;
}

bool FDateTime::IsLeapYear(int32 Year)
{
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
    static constexpr int32 Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12)
    {
        return 0;
    }
    return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) &&
           Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0 &&
           Millisecond <= 999;
}

bool FDateTime::ParseIso8601(const TCHAR* Text, FDateTime& OutDateTime)
{
    if (Text == nullptr)
    {
        return false;
    }
    const TCHAR* Cursor = Text;
    int32 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
    if (!ReadDigits(Cursor, 4, Year) || *Cursor++ != u'-' || !ReadDigits(Cursor, 2, Month) || *Cursor++ != u'-' ||
        !ReadDigits(Cursor, 2, Day))
    {
        return false;
    }
    int32 OffsetMinutes = 0;
    if (*Cursor == u'T')
    {
        ++Cursor;
        if (!ReadDigits(Cursor, 2, Hour) || *Cursor++ != u':' || !ReadDigits(Cursor, 2, Minute))
        {
            return false;
        }
        if (*Cursor == u':')
        {
            ++Cursor;
            if (!ReadDigits(Cursor, 2, Second))
            {
                return false;
            }
            if (*Cursor == u'.')
            {
                ++Cursor;
                // Take up to three digits as milliseconds and ignore finer ones.
                int32 Digits = 0;
                while (FChar::IsDigit(*Cursor))
                {
                    if (Digits < 3)
                    {
                        Millisecond = Millisecond * 10 + (*Cursor - u'0');
                    }
                    ++Digits;
                    ++Cursor;
                }
                if (Digits == 0)
                {
                    return false;
                }
                for (int32 Pad = Digits; Pad < 3; ++Pad)
                {
                    Millisecond *= 10;
                }
            }
        }
        if (*Cursor == u'Z')
        {
            ++Cursor;
        }
        else if (*Cursor == u'+' || *Cursor == u'-')
        {
            const int32 Sign = *Cursor == u'-' ? -1 : 1;
            ++Cursor;
            int32 OffsetHours = 0, OffsetMins = 0;
            if (!ReadDigits(Cursor, 2, OffsetHours) || *Cursor++ != u':' || !ReadDigits(Cursor, 2, OffsetMins) ||
                OffsetHours > 23 || OffsetMins > 59)
            {
                return false;
            }
            OffsetMinutes = Sign * (OffsetHours * 60 + OffsetMins);
        }
    }
    if (*Cursor != 0 || !Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
    {
        return false;
    }
    OutDateTime = FDateTime(Year, Month, Day, Hour, Minute, Second, Millisecond) - FTimespan(0, 0, OffsetMinutes, 0);
    return true;
}

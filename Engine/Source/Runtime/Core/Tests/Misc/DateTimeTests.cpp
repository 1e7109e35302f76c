/*
 * Checks dates and time spans that are both held as counts of 100-nanosecond ticks. Dates are
 * built from calendar fields, turned into ticks, Unix time or text, and read back, with extra
 * weight on leap years and on moments before 1970. Spans are checked for how their fields add up,
 * split, round and saturate. The date tests share a fixture because the current time can be
 * overridden through a static setter, a state that would otherwise outlast the test that set it.
 */
#include "Misc/DateTime.h"
#include "Misc/Timespan.h"

#include <gtest/gtest.h>

namespace
{
// Restores the real clock however a test ends.
class DateTimeTest : public testing::Test
{
protected:
    // An empty optional removes the override. GoogleTest calls TearDown even after a failed
    // ASSERT, so a later test does not read a fixed clock.
    void TearDown() override { FDateTime::SetNowOverrideForTests(TOptional<FDateTime>()); }
};

TEST_F(DateTimeTest, EpochAndZeroTick)
{
    // This is 719162 days of 86400 seconds, at 10000000 ticks a second, counted from 1 January of
    // year 1.
    EXPECT_EQ(FDateTime(1970, 1, 1).GetTicks(), 621355968000000000);
    EXPECT_EQ(FDateTime(1970, 1, 1).GetTicks(), FDateTime::UnixEpochTicks);
    EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
    // A default date is tick zero, the first of January of year 1, so its Unix time is the same
    // span of seconds with a minus sign.
    EXPECT_EQ(FDateTime().ToUnixTimestamp(), -62135596800);
    EXPECT_EQ(FDateTime().ToIso8601(), TEXT("0001-01-01T00:00:00.000Z"));
}

TEST_F(DateTimeTest, Iso8601KeepsLocalTimeAndEndsInZ)
{
    const FDateTime Start(2024, 3, 5, 21, 7, 9, 45);
    const FString Text = Start.ToIso8601();
    EXPECT_EQ(Text, TEXT("2024-03-05T21:07:09.045Z"));
    // 10 characters of date, the T, 8 of time, a point, 3 padded digits of milliseconds and the Z
    // make 24.
    EXPECT_EQ(Text.Len(), 24);
}

// DayOfYear counts from 1, so the first of January is 1 and not 0.
struct FCalendarCase
{
    int32 Year, Month, Day, Hour, Minute, Second, Millisecond;
    int32 DayOfYear;
    EDayOfWeek::Type DayOfWeek;
};

TEST_F(DateTimeTest, CalendarFieldsRoundTrip)
{
    // The rows straddle the leap-year rules. 1 March is day 60 in 1900, which is divisible by 100
    // but not by 400, and day 61 in 2020. 29 February exists in 1600 and 2000, and the last day of
    // 2024 is 366.
    const FCalendarCase Cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1, EDayOfWeek::Monday},
        {1600, 2, 29, 12, 0, 0, 0, 60, EDayOfWeek::Tuesday},
        {1900, 3, 1, 0, 0, 0, 0, 60, EDayOfWeek::Thursday},
        {1969, 12, 31, 23, 59, 59, 999, 365, EDayOfWeek::Wednesday},
        {1970, 1, 1, 0, 0, 0, 0, 1, EDayOfWeek::Thursday},
        {2000, 2, 29, 6, 30, 15, 500, 60, EDayOfWeek::Tuesday},
        {2020, 3, 1, 12, 0, 0, 0, 61, EDayOfWeek::Sunday},
        {2024, 3, 5, 21, 7, 9, 45, 65, EDayOfWeek::Tuesday},
        {2024, 12, 31, 23, 59, 59, 999, 366, EDayOfWeek::Tuesday},
        {9999, 12, 31, 23, 59, 59, 999, 365, EDayOfWeek::Friday},
    };
    for (const FCalendarCase& Case : Cases)
    {
        const FDateTime Date(Case.Year, Case.Month, Case.Day, Case.Hour, Case.Minute, Case.Second, Case.Millisecond);
        SCOPED_TRACE(Date.ToIso8601().ToUtf8());
        EXPECT_EQ(Date.GetYear(), Case.Year);
        EXPECT_EQ(Date.GetMonth(), Case.Month);
        EXPECT_EQ(Date.GetDay(), Case.Day);
        EXPECT_EQ(Date.GetHour(), Case.Hour);
        EXPECT_EQ(Date.GetMinute(), Case.Minute);
        EXPECT_EQ(Date.GetSecond(), Case.Second);
        EXPECT_EQ(Date.GetMillisecond(), Case.Millisecond);
        EXPECT_EQ(Date.GetDayOfYear(), Case.DayOfYear);
        EXPECT_EQ(Date.GetDayOfWeek(), Case.DayOfWeek);
        // GetDate without arguments drops the time of day and leaves midnight.
        EXPECT_EQ(Date.GetDate(), FDateTime(Case.Year, Case.Month, Case.Day));
    }
}

TEST_F(DateTimeTest, EveryDayOfFourCenturiesRoundTrips)
{
    // One full Gregorian cycle, so every leap-year rule is crossed.
    int64 Ticks = FDateTime(1800, 1, 1).GetTicks();
    // The expected date is counted forward day by day and does not come from the tick conversion,
    // so an error there cannot cancel itself out. It does lean on DaysInMonth for the month
    // lengths.
    int32 ExpectedYear = 1800;
    int32 ExpectedMonth = 1;
    int32 ExpectedDay = 1;
    // 400 years of 365 days plus 97 leap days make 146097.
    for (int32 DayIndex = 0; DayIndex < 146097; ++DayIndex)
    {
        int32 Year = 0, Month = 0, Day = 0;
        FDateTime(Ticks).GetDate(Year, Month, Day);
        // ASSERT ends the test at the first wrong day. With EXPECT, one slip could be reported
        // again for each later day.
        ASSERT_EQ(Year, ExpectedYear);
        ASSERT_EQ(Month, ExpectedMonth);
        ASSERT_EQ(Day, ExpectedDay);
        ASSERT_EQ(FDateTime(Year, Month, Day).GetTicks(), Ticks);
        Ticks += ETimespan::TicksPerDay;
        // The counter carries like a clock: past the last day the month moves on, and past
        // December the year does.
        if (++ExpectedDay > FDateTime::DaysInMonth(ExpectedYear, ExpectedMonth))
        {
            ExpectedDay = 1;
            if (++ExpectedMonth > 12)
            {
                ExpectedMonth = 1;
                ++ExpectedYear;
            }
        }
    }
    // After the whole cycle the counter stands on 1 January 2200, which confirms the number of
    // days in the loop.
    EXPECT_EQ(ExpectedYear, 2200);
}

TEST_F(DateTimeTest, UnixTimestampsTruncateTowardZero)
{
    EXPECT_EQ(FDateTime(2020, 3, 1, 12, 0, 0).ToUnixTimestamp(), 1583064000);
    EXPECT_EQ(FDateTime::FromUnixTimestamp(1583064000), FDateTime(2020, 3, 1, 12, 0, 0));
    // Half a second before the epoch is -0.5 seconds, which truncates to 0 where rounding down
    // would give -1. In the same way -1.5 gives -1, so moments just before and just after the
    // epoch share the timestamp 0.
    const FDateTime HalfSecondBefore = FDateTime(1970, 1, 1) - FTimespan::FromMilliseconds(500);
    EXPECT_EQ(HalfSecondBefore.ToUnixTimestamp(), 0);
    const FDateTime OneAndAHalfBefore = FDateTime(1970, 1, 1) - FTimespan::FromMilliseconds(1500);
    EXPECT_EQ(OneAndAHalfBefore.ToUnixTimestamp(), -1);
    EXPECT_EQ(FDateTime::FromUnixTimestamp(-1).ToIso8601(), TEXT("1969-12-31T23:59:59.000Z"));
}

TEST_F(DateTimeTest, NowCanBeFixedAndReleased)
{
    const FDateTime Fixed(2024, 3, 5, 21, 7, 9, 45);
    FDateTime::SetNowOverrideForTests(Fixed);
    EXPECT_EQ(FDateTime::Now(), Fixed);
    EXPECT_EQ(FDateTime::Now().ToIso8601(), TEXT("2024-03-05T21:07:09.045Z"));
    // Today follows the override as well, with the time of day removed.
    EXPECT_EQ(FDateTime::Today(), FDateTime(2024, 3, 5));
    FDateTime::SetNowOverrideForTests(TOptional<FDateTime>());
    // With the override gone the real clock answers, so the checks can ask for no more than a
    // lower bound on the year. They rely on the machine's clock being set to 2024 or later.
    EXPECT_GE(FDateTime::Now().GetYear(), 2024);
    EXPECT_EQ(FDateTime::Now().GetTicks() % ETimespan::TicksPerMillisecond, 0) << "the clock reads to the millisecond";
    EXPECT_GE(FDateTime::UtcNow().GetYear(), 2024);
}

TEST_F(DateTimeTest, ArithmeticWithSpans)
{
    // 2024 is a leap year, so two hours after 23:00 on 28 February is 01:00 on the 29th and not on
    // 1 March.
    const FDateTime Start(2024, 2, 28, 23, 0, 0);
    const FDateTime Later = Start + FTimespan(2, 0, 0);
    EXPECT_EQ(Later, FDateTime(2024, 2, 29, 1, 0, 0));
    EXPECT_EQ(Later - Start, FTimespan(2, 0, 0));
    EXPECT_LT(Start, Later);
    FDateTime Moving = Start;
    // Four arguments are days, hours, minutes and seconds, while three start at hours. One day
    // less 23 hours leaves one hour.
    Moving += FTimespan(1, 0, 0, 0);
    Moving -= FTimespan(0, 23, 0, 0);
    EXPECT_EQ(Moving, Start + FTimespan(1, 0, 0));
}

TEST_F(DateTimeTest, FormattedText)
{
    const FDateTime Date(2024, 3, 5, 21, 7, 9, 45);
    EXPECT_EQ(Date.ToString(), TEXT("2024.03.05-21.07.09"));
    EXPECT_EQ(Date.ToString(TEXT("%a %d %b %Y %I:%M %p, day %j, 100%%")),
              TEXT("Tue 05 Mar 2024 09:07 PM, day 065, 100%"));
}

TEST_F(DateTimeTest, ValidateAndDaysInMonth)
{
    EXPECT_TRUE(FDateTime::Validate(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_FALSE(FDateTime::Validate(2023, 2, 29, 0, 0, 0, 0));
    EXPECT_FALSE(FDateTime::Validate(2024, 13, 1, 0, 0, 0, 0));
    EXPECT_FALSE(FDateTime::Validate(2024, 1, 1, 24, 0, 0, 0));
    // 2100 is divisible by 100 but not by 400, so its February has 28 days, while 2000 passes both
    // tests and has 29.
    EXPECT_EQ(FDateTime::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(FDateTime::DaysInMonth(2000, 2), 29);
    // Month 0 does not exist and gives 0 days.
    EXPECT_EQ(FDateTime::DaysInMonth(2000, 0), 0);
}

// Expected is compared for valid rows; for the others the output has to stay as it was.
struct FParseCase
{
    const TCHAR* Text;
    bool bValid;
    FDateTime Expected;
};

TEST_F(DateTimeTest, ParseIso8601Table)
{
    // An offset is removed to reach UTC, so 21:07 at +02:00 becomes 19:07. The digits after the
    // point are a fraction, so .5 means 500 milliseconds. The whole text has to match: a trailing
    // space, a one-digit month, a year alone or a point without digits makes it fail.
    const FParseCase Cases[] = {
        {TEXT("2024-03-05T21:07:09.045Z"), true, FDateTime(2024, 3, 5, 21, 7, 9, 45)},
        {TEXT("2024-03-05"), true, FDateTime(2024, 3, 5)},
        {TEXT("2024-03-05T21:07"), true, FDateTime(2024, 3, 5, 21, 7)},
        {TEXT("2024-03-05T21:07:09.5"), true, FDateTime(2024, 3, 5, 21, 7, 9, 500)},
        {TEXT("2024-03-05T21:07:09+02:00"), true, FDateTime(2024, 3, 5, 19, 7, 9)},
        {TEXT("2024-03-05T21:07:09.045Z "), false, FDateTime()},
        {TEXT("2024-02-30"), false, FDateTime()},
        {TEXT("2024-3-05"), false, FDateTime()},
        {TEXT("2024-03-05T25:00"), false, FDateTime()},
        {TEXT("2024"), false, FDateTime()},
        {TEXT(""), false, FDateTime()},
        {TEXT("2024-03-05T21:07:09."), false, FDateTime()},
    };
    for (const FParseCase& Case : Cases)
    {
        // 123 ticks is a marker that no row expects, so a failed parse that writes to its output
        // shows up.
        FDateTime Parsed(123);
        EXPECT_EQ(FDateTime::ParseIso8601(Case.Text, Parsed), Case.bValid) << FString(Case.Text).ToUtf8();
        EXPECT_EQ(Parsed, Case.bValid ? Case.Expected : FDateTime(123)) << FString(Case.Text).ToUtf8();
    }
    FDateTime Untouched;
    EXPECT_FALSE(FDateTime::ParseIso8601(nullptr, Untouched));
}

// ExpectedTicks is in units of 100 nanoseconds, 10000000 to a second.
struct FSpanCase
{
    const char* Name;
    FTimespan Span;
    int64 ExpectedTicks;
};

TEST(Timespan, ConstructorsSumFieldsWithoutNormalising)
{
    // The five arguments are days, hours, minutes, seconds and nanoseconds. They are simply added,
    // so 1 minute and 90 seconds is 150 seconds, and -1 minute and 30 seconds is -30 seconds. 999
    // nanoseconds is cut to 9 ticks. The rows with the largest and smallest int32 values need the
    // sum done in 64 bits.
    const FSpanCase Cases[] = {
        {"OneMinuteNinetySeconds", FTimespan(0, 0, 1, 90, 0), 1500000000},
        {"ZeroMinutesMinusThirty", FTimespan(0, 0, 0, -30, 0), -300000000},
        {"MinusOneMinutePlusThirty", FTimespan(0, 0, -1, 30, 0), -300000000},
        {"HoursMinutesSeconds", FTimespan(1, 2, 3), 37230000000},
        {"DaysForm", FTimespan(1, 0, 0, 0), ETimespan::TicksPerDay},
        {"FractionIsTruncatedToTicks", FTimespan(0, 0, 0, 1, 999), 10000009},
        {"SeventyMinutes", FTimespan(0, 0, 70, 0, 0), 42000000000},
        {"LargestMinutes", FTimespan(0, 0, 2147483647, 2147483647, 0), (2147483647LL * 60 + 2147483647LL) * 10000000},
        {"SmallestMinutes", FTimespan(0, 0, -2147483647 - 1, -2147483647 - 1, 0),
         (-2147483648LL * 60 - 2147483648LL) * 10000000},
        {"Ticks", FTimespan(12345), 12345},
        {"Default", FTimespan(), 0},
    };
    for (const FSpanCase& Case : Cases)
    {
        EXPECT_EQ(Case.Span.GetTicks(), Case.ExpectedTicks) << Case.Name;
    }
}

TEST(Timespan, TotalsAndComponents)
{
    // 5000000 nanoseconds is 5 milliseconds, which is what GetFractionMilli returns.
    const FTimespan Span(1, 2, 3, 4, 5000000);
    EXPECT_EQ(Span.GetDays(), 1);
    EXPECT_EQ(Span.GetHours(), 2);
    EXPECT_EQ(Span.GetMinutes(), 3);
    EXPECT_EQ(Span.GetSeconds(), 4);
    EXPECT_EQ(Span.GetFractionMilli(), 5);
    EXPECT_DOUBLE_EQ(FTimespan(0, 0, 1, 15, 250000000).GetTotalSeconds(), 75.25);
    EXPECT_DOUBLE_EQ(FTimespan(0, 0, 1, 15, 250000000).GetTotalMilliseconds(), 75250.0);
    // -90 seconds splits into -1 minute and -30 seconds: both parts truncate toward zero and carry
    // the sign, so they still add up to the whole.
    const FTimespan Negative(0, 0, 0, -90, 0);
    EXPECT_EQ(Negative.GetMinutes(), -1);
    EXPECT_EQ(Negative.GetSeconds(), -30);
    EXPECT_EQ(Negative.GetDuration(), FTimespan(0, 0, 1, 30, 0));
}

TEST(Timespan, FromUnitsRoundsAndSaturates)
{
    EXPECT_EQ(FTimespan::FromSeconds(1.5).GetTicks(), 15000000);
    // 0.00005 milliseconds is 50 nanoseconds, half of one tick.
    EXPECT_EQ(FTimespan::FromMilliseconds(0.00005).GetTicks(), 1) << "half a tick rounds up";
    EXPECT_EQ(FTimespan::FromMinutes(-1.0), FTimespan(0, 0, -1, 0, 0));
    // 1e300 days is far more than 64-bit ticks can hold, so the result stops at the limit on that
    // side. NaN has no side and gives zero.
    EXPECT_EQ(FTimespan::FromDays(1e300), FTimespan::MaxValue());
    EXPECT_EQ(FTimespan::FromDays(-1e300), FTimespan::MinValue());
    EXPECT_EQ(FTimespan::FromSeconds(std::numeric_limits<double>::quiet_NaN()), FTimespan::Zero());
}

TEST(Timespan, ArithmeticAndText)
{
    FTimespan Span = FTimespan(0, 0, 1, 0, 0) + FTimespan(0, 0, 0, 30, 0) - FTimespan(0, 0, 0, 10, 0);
    EXPECT_EQ(Span.GetTotalSeconds(), 80.0);
    // 60 + 30 - 10 is 80 seconds, and doubled it is 160, or 2 minutes 40.
    Span *= 2.0;
    EXPECT_EQ(Span, FTimespan(0, 0, 2, 40, 0));
    EXPECT_EQ(-Span, FTimespan(0, 0, -2, -40, 0));
    EXPECT_LT(-Span, Span);
    EXPECT_EQ(FTimespan(0, 1, 2, 3, 4000000).ToString(), TEXT("01:02:03.004"));
    // A day count is put in front with a point; the span above, with no days, starts at the hours.
    EXPECT_EQ(FTimespan(2, 1, 2, 3).ToString(), TEXT("2.01:02:03.000"));
    // One minus sign stands before the whole text, although the seconds themselves are negative.
    EXPECT_EQ(FTimespan(0, 0, 0, -30, 0).ToString(), TEXT("-00:00:30.000"));
    // The lowest int64 has no positive counterpart, so printing a sign and then the magnitude is
    // delicate at this end. The check asks for some text and not for its exact form.
    EXPECT_FALSE(FTimespan::MinValue().ToString().IsEmpty());
}
} // namespace

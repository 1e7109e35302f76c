// The bytes of every record kind, the shared header's arithmetic, text encoding, and names that try to
// break the record structure.
#include "TelemetryTestFixture.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// Ticks are 100-nanosecond units counted from the start of year 1, so this is 62135596800 seconds
// times 10,000,000: the tick count at midnight on 1 January 1970.
constexpr int64 UnixEpochTicks = 621355968000000000LL;

} // namespace

// Prints one event to a log of its own and hands back the raw bytes, so a test can compare a whole
// line at once. EventType is deduced from both the operation and the event, so a mismatched pair
// does not compile.
class FTelemetryRecordTest : public FTelemetryTestFixture
{
public:
    // The file a single print produces on a freshly opened log.
    template <typename EventType>
    std::string PrintAlone(void (UTelemetryLog::*Print)(const EventType&), const EventType& Event)
    {
        UTelemetryLog* Log = MakeLog("record.log");
        // An EXPECT rather than an ASSERT, because the ASSERT macros return without a value and
        // cannot be used in a function that returns a string.
        EXPECT_TRUE(Log->IsOpen());
        (Log->*Print)(Event);
        // The log must be released before the read, so that the comparison sees the finished
        // output and not a file still open for writing.
        Log->ReleaseResources();
        // A missing file becomes text that no record matches, so the caller's comparison fails
        // with a readable message.
        return ReadSaved("record.log").value_or("<no file>");
    }

    // A record whose only variable part is its header.
    std::string PrintHeaderOnly(const FTelemetryRoundEndEvent& Event)
    {
        return PrintAlone(&UTelemetryLog::PrintRoundEndEvent, Event);
    }
};

TEST_F(FTelemetryRecordTest, WorkedExampleKillLineIsExact)
{
    // The whole line is spelled out here, header and CR LF ending included, so this check does not
    // lean on the Record helper that builds the expected text elsewhere.
    EXPECT_EQ(PrintAlone(&UTelemetryLog::PrintKillEvent, MakeExampleKillEvent()),
              "1583064000;75250;224750;kill;Red1;Blue2;Rifle;Grenade;X=100.000 Y=-250.500 Z=90.000;"
              "X=350.250 Y=10.000 Z=90.000;38;\r\n");
}

struct FRecordCase
{
    const char* Name;
    // Takes the running test as an argument because the table exists apart from any test object,
    // while PrintAlone is a fixture member that needs one.
    std::function<std::string(FTelemetryRecordTest&)> Print;
    // Holds what follows the header, from the kind word to the last semicolon; the comparing test
    // adds the header.
    std::string ExpectedBody;
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const FRecordCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// WithParamInterface is mixed in instead of using TestWithParam, since the fixture already brings
// the googletest Test base and a second copy would be ambiguous.
class FTelemetryRecordKindTest : public FTelemetryRecordTest, public ::testing::WithParamInterface<FRecordCase>
{
public:
    std::string Print() { return GetParam().Print(*this); }
};

// Type is set to a kind other than the record's own: the operation called decides the record alone.
template <typename EventType>
EventType WithForeignType(FTelemetryEventType Type)
{
    // The header comes first and Type is overwritten afterwards; in the other order the helper's
    // own value could replace the foreign kind.
    EventType Event = WithExampleHeader<EventType>();
    Event.Type = Type;
    return Event;
}

// The table is built on the first call and the same vector is returned from then on. Each row
// fills one event, prints it through the matching operation and states the expected body.
const std::vector<FRecordCase>& RecordCases()
{
    static const std::vector<FRecordCase> Cases = {
        {"Kill",
         [](FTelemetryRecordTest& Test)
         {
             FTelemetryKillEvent Event = MakeExampleKillEvent();
             // The example event arrives already filled, so its Type is changed by hand instead of
             // through WithForeignType.
             Event.Type = FTelemetryEventType::TET_RoundEnd;
             return Test.PrintAlone(&UTelemetryLog::PrintKillEvent, Event);
         },
         "kill;Red1;Blue2;Rifle;Grenade;X=100.000 Y=-250.500 Z=90.000;X=350.250 Y=10.000 Z=90.000;38;"},
        {"Damage",
         [](FTelemetryRecordTest& Test)
         {
             auto Event = WithForeignType<FTelemetryDamageEvent>(FTelemetryEventType::TET_Kill);
             Event.DamagingPlayer = TEXT("Red1");
             Event.DamagedPlayer = TEXT("Blue2");
             Event.Weapon = TEXT("Rifle");
             // Damage is written with six decimals, giving 12.500000, while positions get three
             // and health gets none.
             Event.DamageDealt = 12.5f;
             Event.DamagingPlayerPosition = FVector(1.5f, -2.25f, 0.f);
             Event.DamagedPlayerPosition = FVector(-1000.f, 0.125f, 4096.5f);
             // The two health values sit on either side of a half: 87.4 is written as 87 and 62.6
             // as 63. Cutting off the fraction would give 62 for the second, so the pair proves
             // rounding to the nearest whole number.
             Event.DamagingPlayerHealth = 87.4f;
             Event.DamagedPlayerHealth = 62.6f;
             return Test.PrintAlone(&UTelemetryLog::PrintDamageEvent, Event);
         },
         "damage;Red1;Blue2;Rifle;12.500000;X=1.500 Y=-2.250 Z=0.000;X=-1000.000 Y=0.125 Z=4096.500;87;63;"},
        {"ChangeLoadout",
         [](FTelemetryRecordTest& Test)
         {
             // All six texts differ, so two fields written in swapped order would show up in the
             // comparison.
             auto Event = WithForeignType<FTelemetryChangeLoadoutEvent>(FTelemetryEventType::TET_Damage);
             Event.Player = TEXT("Red1");
             Event.NewName = TEXT("Crimson");
             Event.OldWeapon = TEXT("Rifle");
             Event.NewWeapon = TEXT("Shotgun");
             Event.OldEquipment = TEXT("Grenade");
             Event.NewEquipment = TEXT("Flashbang");
             return Test.PrintAlone(&UTelemetryLog::PrintChangeLoadoutEvent, Event);
         },
         "change-loadout;Red1;Crimson;Rifle;Shotgun;Grenade;Flashbang;"},
        {"PlayerConnect",
         [](FTelemetryRecordTest& Test)
         {
             auto Event = WithForeignType<FTelemetryPlayerConnectEvent>(FTelemetryEventType::TET_PlayerDisconnect);
             Event.Player = TEXT("Red1");
             Event.ConnectionCount = 3;
             return Test.PrintAlone(&UTelemetryLog::PrintPlayerConnectEvent, Event);
         },
         "player-connect;Red1;3;"},
        {"PlayerDisconnect",
         [](FTelemetryRecordTest& Test)
         {
             auto Event = WithForeignType<FTelemetryPlayerDisconnectEvent>(FTelemetryEventType::TET_PlayerConnect);
             Event.Player = TEXT("Blue2");
             // A negative count is written as it stands, with no clamping to zero.
             Event.ConnectionCount = -2;
             return Test.PrintAlone(&UTelemetryLog::PrintPlayerDisconnectEvent, Event);
         },
         "player-disconnect;Blue2;-2;"},
        {"PlayerSpawnWritesPositionLast",
         [](FTelemetryRecordTest& Test)
         {
             auto Event = WithForeignType<FTelemetryPlayerSpawnEvent>(FTelemetryEventType::TET_Poll);
             Event.Player = TEXT("Red1");
             // The event declares the position straight after the player, but the record puts it
             // after the weapon and equipment. Readers of the log must follow the written order,
             // not the member order.
             Event.PlayerPosition = FVector(10.f, 20.f, 30.f);
             Event.Weapon = TEXT("Rifle");
             Event.Equipment = TEXT("Grenade");
             return Test.PrintAlone(&UTelemetryLog::PrintPlayerSpawnEvent, Event);
         },
         "spawn;Red1;Rifle;Grenade;X=10.000 Y=20.000 Z=30.000;"},
        {"PollIsATick",
         [](FTelemetryRecordTest& Test)
         {
             // The kind word for a poll event is tick, which cannot be derived from the type's
             // name.
             auto Event = WithForeignType<FTelemetryPollEvent>(FTelemetryEventType::TET_RoundBegin);
             Event.Player = TEXT("Blue2");
             Event.PlayerPosition = FVector(1.f, 2.f, 3.f);
             Event.PlayerVelocity = FVector(-600.f, 0.f, 420.75f);
             return Test.PrintAlone(&UTelemetryLog::PrintPollEvent, Event);
         },
         "tick;Blue2;X=1.000 Y=2.000 Z=3.000;X=-600.000 Y=0.000 Z=420.750;"},
        {"RoundBegin",
         [](FTelemetryRecordTest& Test)
         {
             auto Event = WithForeignType<FTelemetryRoundBeginEvent>(FTelemetryEventType::TET_RoundEnd);
             Event.MapName = TEXT("Arena");
             return Test.PrintAlone(&UTelemetryLog::PrintRoundBeginEvent, Event);
         },
         "round-begin;Arena;"},
        {"RoundEndWithEmptyMapName",
         [](FTelemetryRecordTest& Test)
         {
             // MapName stays empty, and the field still gets its separator: round-end;; has one
             // semicolon for the kind and one for the empty name. The number of fields therefore
             // never depends on the content.
             auto Event = WithForeignType<FTelemetryRoundEndEvent>(FTelemetryEventType::TET_RoundBegin);
             return Test.PrintAlone(&UTelemetryLog::PrintRoundEndEvent, Event);
         },
         "round-end;;"},
    };
    return Cases;
}

TEST_P(FTelemetryRecordKindTest, WritesHeaderThenBodyOnOneLine)
{
    EXPECT_EQ(Print(), Record(ExampleHeader, GetParam().ExpectedBody));
}

// The generator turns each row's Name into part of the test name, so names must be unique and
// limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllKinds, FTelemetryRecordKindTest, ::testing::ValuesIn(RecordCases()),
                         [](const ::testing::TestParamInfo<FRecordCase>& Info)
                         { return std::string(Info.param.Name); });

TEST_F(FTelemetryRecordTest, RecordsFollowOneAnotherInCallOrder)
{
    // All three events carry the same header, so only the order of the calls can decide the order
    // of the lines.
    UTelemetryLog* Log = MakeLog("order.log");
    auto Begin = WithExampleHeader<FTelemetryRoundBeginEvent>();
    Begin.MapName = TEXT("Arena");
    auto End = WithExampleHeader<FTelemetryRoundEndEvent>();
    End.MapName = TEXT("Arena");
    Log->PrintRoundBeginEvent(Begin);
    Log->PrintKillEvent(MakeExampleKillEvent());
    Log->PrintRoundEndEvent(End);
    Log->ReleaseResources();
    EXPECT_EQ(ReadSaved("order.log"),
              Record(ExampleHeader, "round-begin;Arena;") +
                  Record(ExampleHeader, "kill;Red1;Blue2;Rifle;Grenade;X=100.000 Y=-250.500 Z=90.000;"
                                        "X=350.250 Y=10.000 Z=90.000;38;") +
                  Record(ExampleHeader, "round-end;Arena;"));
}

TEST_F(FTelemetryRecordTest, DefaultEventHeaderCountsFromYearOne)
{
    // A default event has zero ticks everywhere, so its timestamp lies 62135596800 seconds before
    // 1970 and both times are 0.
    EXPECT_EQ(PrintHeaderOnly(FTelemetryRoundEndEvent()), Record("-62135596800;0;0;", "round-end;;"));
}

struct FHeaderCase
{
    const char* Name;
    // All three inputs are in ticks: 10,000,000 make a second for the timestamp and 10,000 make a
    // millisecond for the two times.
    int64 TimestampTicks;
    int64 RoundTicks;
    int64 RemainingTicks;
    const char* ExpectedHeader;
};

void PrintTo(const FHeaderCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class FTelemetryHeaderTest : public FTelemetryRecordTest, public ::testing::WithParamInterface<FHeaderCase>
{
};

// The timestamp drops its fraction towards zero, while the two times are rounded to the nearest
// millisecond. So 1.5 seconds before 1970 prints -1, but 6000 ticks, or 0.6 ms, print 1.
TEST_P(FTelemetryHeaderTest, PrintsSecondsSince1970AndMilliseconds)
{
    FTelemetryRoundEndEvent Event;
    Event.Timestamp = FDateTime(GetParam().TimestampTicks);
    Event.RoundTime = FTimespan(GetParam().RoundTicks);
    Event.RemainingTime = FTimespan(GetParam().RemainingTicks);
    EXPECT_EQ(PrintHeaderOnly(Event), Record(GetParam().ExpectedHeader, "round-end;;"));
}

// Two rows together rule out plain integer arithmetic. Dividing before subtracting the epoch would
// print -1 for half a second before 1970, where 0 is expected. Subtracting first in int64 would
// overflow for the smallest tick count, whose correct answer is -984472800485. Small negative
// times keep their sign even when they round to zero: -4000 ticks are -0.4 ms and print as -0.
INSTANTIATE_TEST_SUITE_P(
    EdgeValues, FTelemetryHeaderTest,
    ::testing::Values(FHeaderCase{"UnixEpoch", UnixEpochTicks, 0, 0, "0;0;0;"},
                      FHeaderCase{"HalfSecondBefore1970TruncatesToZero", UnixEpochTicks - 5000000, 0, 0, "0;0;0;"},
                      FHeaderCase{"OneAndAHalfSecondsBefore1970", UnixEpochTicks - 15000000, 0, 0, "-1;0;0;"},
                      FHeaderCase{"OneAndAHalfSecondsAfter1970", UnixEpochTicks + 15000000, 0, 0, "1;0;0;"},
                      FHeaderCase{"WorkedExample", UnixEpochTicks + 15830640000000000LL, 752500000, 2247500000LL,
                                  "1583064000;75250;224750;"},
                      FHeaderCase{"LargestTickCount", std::numeric_limits<int64>::max(), 0, 0, "860201606885;0;0;"},
                      FHeaderCase{"SmallestTickCount", std::numeric_limits<int64>::min(), 0, 0, "-984472800485;0;0;"},
                      FHeaderCase{"NegativeTimesKeepTheirSign", UnixEpochTicks, -10000, -123450000, "0;-1;-12345;"},
                      FHeaderCase{"BetweenMinusHalfAndZeroIsMinusZero", UnixEpochTicks, -4000, -1, "0;-0;-0;"},
                      FHeaderCase{"FractionsRoundToNearestMillisecond", UnixEpochTicks, 6000, 4000, "0;1;0;"}),
    [](const ::testing::TestParamInfo<FHeaderCase>& Info) { return std::string(Info.param.Name); });

struct FTextCase
{
    const char* Name;
    // Held as UTF-16 units, so a row can contain half of a surrogate pair, which has no valid
    // UTF-8 form.
    FString Text;
    std::string ExpectedField;
};

void PrintTo(const FTextCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class FTelemetryTextTest : public FTelemetryRecordTest, public ::testing::WithParamInterface<FTextCase>
{
};

TEST_P(FTelemetryTextTest, NamesAreWrittenAsUtf8)
{
    auto Event = WithExampleHeader<FTelemetryPlayerConnectEvent>();
    Event.Player = GetParam().Text;
    Event.ConnectionCount = 1;
    EXPECT_EQ(PrintAlone(&UTelemetryLog::PrintPlayerConnectEvent, Event),
              Record(ExampleHeader, "player-connect;" + GetParam().ExpectedField + ";1;"));
}

// The rows sit on the edges between encoded lengths: 7F takes one byte, 7FF two, 800 three, and
// the pair D83D DE00 joins into U+1F600 with four. A lone surrogate, FFFE or FFFF becomes a single
// question mark and its neighbours survive. Literals such as A, D83D, B are split in two because B
// is a hex digit and would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Encodings, FTelemetryTextTest,
    ::testing::Values(FTextCase{"Ascii", FString(TEXT("Red1")), "Red1"},
                      FTextCase{"LastOneByteForm", FString(u"\x007F"), "\x7F"},
                      FTextCase{"TwoBytes", FString(u"J\x00F6rg"), "J\xC3\xB6rg"},
                      FTextCase{"LastTwoByteForm", FString(u"\x07FF"), "\xDF\xBF"},
                      FTextCase{"FirstThreeByteForm", FString(u"\x0800"), "\xE0\xA0\x80"},
                      FTextCase{"ThreeBytes", FString(u"\x20AC!"), "\xE2\x82\xAC!"},
                      FTextCase{"ReplacementCharacterIsValid", FString(u"\xFFFD"), "\xEF\xBF\xBD"},
                      FTextCase{"SurrogatePairIsFourBytes", FString(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80"},
                      FTextCase{"UnpairedHighSurrogate",
                                FString(u"A\xD83D"
                                        u"B"),
                                "A?B"},
                      FTextCase{"UnpairedLowSurrogate",
                                FString(u"A\xDE00"
                                        u"B"),
                                "A?B"},
                      FTextCase{"HighSurrogateAtEnd", FString(u"A\xD83D"), "A?"},
                      FTextCase{"NonCharacterFFFE", FString(u"\xFFFE"), "?"},
                      FTextCase{"NonCharacterFFFF", FString(u"\xFFFF"), "?"}, FTextCase{"Empty", FString(), ""}),
    [](const ::testing::TestParamInfo<FTextCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FTelemetryRecordTest, SeparatorsInNamesCannotForgeFieldsOrRecords)
{
    FTelemetryKillEvent Forged = MakeExampleKillEvent();
    // Written raw, this name would add three separators and start a second line with C as its
    // first field.
    Forged.KillingPlayer = TEXT("A;B\r\nC;D");
    const std::string Written = PrintAlone(&UTelemetryLog::PrintKillEvent, Forged);
    const std::string Normal = Record(ExampleHeader, "kill;Red1;Blue2;Rifle;Grenade;X=100.000 Y=-250.500 Z=90.000;"
                                                     "X=350.250 Y=10.000 Z=90.000;38;");

    // A normal kill line has eleven semicolons, three in the header and eight in the body, and a
    // hostile name must not change that.
    EXPECT_EQ(std::count(Written.begin(), Written.end(), ';'), std::count(Normal.begin(), Normal.end(), ';'));
    EXPECT_EQ(std::count(Written.begin(), Written.end(), '\n'), 1);
    EXPECT_EQ(std::count(Written.begin(), Written.end(), '\r'), 1);
    // Replacement is one for one, so the CR LF pair becomes two question marks and the name keeps
    // its length.
    EXPECT_EQ(Written, Record(ExampleHeader, "kill;A?B??C?D;Blue2;Rifle;Grenade;X=100.000 Y=-250.500 Z=90.000;"
                                             "X=350.250 Y=10.000 Z=90.000;38;"));
}

TEST_F(FTelemetryRecordTest, EveryTextFieldIsGuarded)
{
    // The six texts try a forbidden character alone, at the end, at the start and in a run, so a
    // guard that looks at just one position or one occurrence fails.
    auto Event = WithExampleHeader<FTelemetryChangeLoadoutEvent>();
    Event.Player = TEXT(";");
    Event.NewName = TEXT("\r");
    Event.OldWeapon = TEXT("\n");
    Event.NewWeapon = TEXT("a;");
    Event.OldEquipment = TEXT(";b");
    Event.NewEquipment = TEXT("\r\n;");
    EXPECT_EQ(PrintAlone(&UTelemetryLog::PrintChangeLoadoutEvent, Event),
              Record(ExampleHeader, "change-loadout;?;?;?;a?;?b;???;"));
}

TEST_F(FTelemetryRecordTest, FormatDirectivesInNamesPrintAsText)
{
    auto Event = WithExampleHeader<FTelemetryRoundBeginEvent>();
    // If the name were ever used as a format string, %s and %d would read arguments that do not
    // exist and %n would write to memory. The percent sign itself is not replaced.
    Event.MapName = TEXT("%s%n%d");
    EXPECT_EQ(PrintAlone(&UTelemetryLog::PrintRoundBeginEvent, Event), Record(ExampleHeader, "round-begin;%s%n%d;"));
}

TEST_F(FTelemetryRecordTest, LongNamesAreWrittenWhole)
{
    // At 100,000 characters, the name would be cut short by a line buffer of ordinary fixed size.
    const std::string Long(100000, 'x');
    auto Event = WithExampleHeader<FTelemetryRoundBeginEvent>();
    Event.MapName = FString(Long.c_str());
    EXPECT_EQ(PrintAlone(&UTelemetryLog::PrintRoundBeginEvent, Event),
              Record(ExampleHeader, "round-begin;" + Long + ";"));
}

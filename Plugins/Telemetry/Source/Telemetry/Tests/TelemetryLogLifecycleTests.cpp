// Opening, closing and destroying the log in every order content may call them.
#include "TelemetryTestFixture.h"

#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <filesystem>
#include <vector>

namespace
{
// The actions a lifecycle row can string together; FTelemetryLifecycleTest::Run carries out each
// one.
enum class EStep
{
    Init,
    PrintOne,
    PrintTwo,
    Release,
    RenameToOther,
    CreateLogsFolder,
};

// What one file below the Saved directory must look like after a row. An empty string means the
// file exists with no bytes, which differs from an absent value.
struct FFileExpectation
{
    std::string RelativePath;
    // Absent when the file must not exist.
    std::optional<std::string> Contents;
};

// One table row: the starting Filename, the steps in order, and the results. bOpenAtEnd describes
// the log right after the last step, before the test closes it.
struct FLifecycleCase
{
    const char* Name;
    const char* Filename;
    std::vector<EStep> Steps;
    bool bOpenAtEnd;
    std::vector<FFileExpectation> Files;
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const FLifecycleCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// Only the map name varies, so the records for "one" and "two" can be told apart in a file while
// their headers stay equal.
FTelemetryRoundBeginEvent Numbered(const TCHAR* MapName)
{
    FTelemetryRoundBeginEvent Event = WithExampleHeader<FTelemetryRoundBeginEvent>();
    Event.MapName = MapName;
    return Event;
}

// The full expected text of the two prints. Rows join them in writing order, so One + Two also
// proves that the second print appended.
const std::string One = Record(ExampleHeader, "round-begin;one;");
const std::string Two = Record(ExampleHeader, "round-begin;two;");
} // namespace

class FTelemetryLifecycleTest : public FTelemetryTestFixture, public ::testing::WithParamInterface<FLifecycleCase>
{
protected:
    void Run(UTelemetryLog& Log, EStep Step)
    {
        switch (Step)
        {
        case EStep::Init:
            Log.InitResources();
            break;
        case EStep::PrintOne:
            Log.PrintRoundBeginEvent(Numbered(TEXT("one")));
            break;
        case EStep::PrintTwo:
            Log.PrintRoundBeginEvent(Numbered(TEXT("two")));
            break;
        case EStep::Release:
            Log.ReleaseResources();
            break;
        case EStep::RenameToOther:
            // Changes only the property. An open log goes on writing to its old file until it is
            // released and initialised again.
            Log.Filename = TEXT("other.log");
            break;
        case EStep::CreateLogsFolder:
            std::filesystem::create_directory(SavedDir / "Logs");
            break;
        }
    }
};

TEST_P(FTelemetryLifecycleTest, EndsInExpectedStateAndFiles)
{
    const FLifecycleCase& Case = GetParam();
    // Passing false leaves the log unopened, so the row's own Init steps decide when the file is
    // created.
    UTelemetryLog* Log = MakeLog(Case.Filename, false);
    EXPECT_FALSE(Log->IsOpen()) << "a new log starts closed";
    for (const EStep Step : Case.Steps)
    {
        Run(*Log, Step);
    }
    // Has to come before the release below, which would make every log report closed.
    EXPECT_EQ(Log->IsOpen(), Case.bOpenAtEnd);
    // Records reach the file at the latest when it closes.
    Log->ReleaseResources();
    for (const FFileExpectation& File : Case.Files)
    {
        // Both sides are optional values, so a file that should be absent matches only if
        // ReadSaved finds none.
        EXPECT_EQ(ReadSaved(File.RelativePath), File.Contents) << File.RelativePath;
    }
}

// Rows pair an order of calls with its outcome. For example, Init, print one, rename, Init, print
// two leaves both records in a.log, because the second Init returns early while a handle is held.
// With a Release before that Init, the new name is read and "two" goes to other.log. The row with
// an empty Filename lists no files; the placement test below checks the folder instead. The row
// names become test names, so they must be unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Orders, FTelemetryLifecycleTest,
    ::testing::Values(
        FLifecycleCase{"OpenAndCloseWithoutPrintsLeavesAnEmptyFile",
                       "a.log",
                       {EStep::Init, EStep::Release},
                       false,
                       {{"a.log", ""}}},
        FLifecycleCase{"InitWhileOpenNeitherTruncatesNorRereadsFilename",
                       "a.log",
                       {EStep::Init, EStep::PrintOne, EStep::RenameToOther, EStep::Init, EStep::PrintTwo},
                       true,
                       {{"a.log", One + Two}, {"other.log", std::nullopt}}},
        FLifecycleCase{"ReleaseTwiceIsHarmless",
                       "a.log",
                       {EStep::Init, EStep::PrintOne, EStep::Release, EStep::Release},
                       false,
                       {{"a.log", One}}},
        FLifecycleCase{"ReleaseBeforeInitIsHarmless", "a.log", {EStep::Release}, false, {{"a.log", std::nullopt}}},
        FLifecycleCase{"PrintBeforeInitWritesNothing", "a.log", {EStep::PrintOne}, false, {{"a.log", std::nullopt}}},
        FLifecycleCase{"PrintAfterReleaseWritesNothing",
                       "a.log",
                       {EStep::Init, EStep::PrintOne, EStep::Release, EStep::PrintTwo},
                       false,
                       {{"a.log", One}}},
        FLifecycleCase{"InitAfterReleaseTruncates",
                       "a.log",
                       {EStep::Init, EStep::PrintOne, EStep::Release, EStep::Init, EStep::PrintTwo},
                       true,
                       {{"a.log", Two}}},
        FLifecycleCase{
            "InitAfterReleaseReadsTheNewFilename",
            "a.log",
            {EStep::Init, EStep::PrintOne, EStep::Release, EStep::RenameToOther, EStep::Init, EStep::PrintTwo},
            true,
            {{"a.log", One}, {"other.log", Two}}},
        FLifecycleCase{"MissingFolderLeavesTheLogClosed",
                       "Logs/a.log",
                       {EStep::Init, EStep::PrintOne},
                       false,
                       {{"Logs/a.log", std::nullopt}}},
        FLifecycleCase{"LaterInitRetriesAfterAFailedOpen",
                       "Logs/a.log",
                       {EStep::Init, EStep::PrintOne, EStep::CreateLogsFolder, EStep::Init, EStep::PrintTwo},
                       true,
                       {{"Logs/a.log", Two}}},
        FLifecycleCase{"EmptyFilenameFails", "", {EStep::Init, EStep::PrintOne}, false, {}}),
    [](const ::testing::TestParamInfo<FLifecycleCase>& Info) { return std::string(Info.param.Name); });

using FTelemetryLogPlacementTest = FTelemetryTestFixture;

// Checking the outermost folder is enough, since "Deeper" could not exist without it.
TEST_F(FTelemetryLogPlacementTest, FailedOpenCreatesNoFolder)
{
    UTelemetryLog* Log = MakeLog("Nested/Deeper/a.log");
    EXPECT_FALSE(Log->IsOpen());
    EXPECT_FALSE(SavedEntryExists("Nested"));
}

// With an empty Filename the path to open is the Saved directory itself, which cannot be opened as
// a file. The print must then do nothing, and the directory must survive with no entries.
TEST_F(FTelemetryLogPlacementTest, EmptyFilenameLeavesTheSavedFolderAlone)
{
    UTelemetryLog* Log = MakeLog("");
    Log->PrintRoundBeginEvent(Numbered(TEXT("one")));
    Log->ReleaseResources();
    EXPECT_TRUE(std::filesystem::is_directory(SavedDir));
    EXPECT_TRUE(std::filesystem::is_empty(SavedDir));
}

TEST_F(FTelemetryLogPlacementTest, FolderPartLandsBelowSaved)
{
    // Both levels are made here because InitResources creates no folders.
    std::filesystem::create_directories(SavedDir / "Telemetry" / "Match1");
    UTelemetryLog* Log = MakeLog("Telemetry/Match1/log.txt");
    Log->PrintRoundBeginEvent(Numbered(TEXT("one")));
    Log->ReleaseResources();
    EXPECT_EQ(ReadSaved("Telemetry/Match1/log.txt"), One);
}

// Both logs are open at once and their prints are interleaved, so a handle shared between objects
// would mix or lose records.
TEST_F(FTelemetryLogPlacementTest, TwoLogsWriteTheirOwnFiles)
{
    UTelemetryLog* First = MakeLog("first.log");
    UTelemetryLog* Second = MakeLog("second.log");
    First->PrintRoundBeginEvent(Numbered(TEXT("one")));
    Second->PrintRoundBeginEvent(Numbered(TEXT("two")));
    First->ReleaseResources();
    Second->ReleaseResources();
    EXPECT_EQ(ReadSaved("first.log"), One);
    EXPECT_EQ(ReadSaved("second.log"), Two);
}

using FTelemetryLogDestructionTest = FTelemetryTestFixture;

TEST_F(FTelemetryLogDestructionTest, CollectingAnUnreferencedOpenLogClosesItsFile)
{
    UTelemetryLog* Log = MakeLog("collected.log");
    Log->PrintRoundBeginEvent(Numbered(TEXT("one")));
    // The collector does not look at local pointers, so clearing this one is not what frees the
    // log; it prevents use of a dangling pointer afterwards.
    Log = nullptr;
    // RF_NoFlags keeps no object for its flags alone, so the unreferenced log is collected, and
    // its BeginDestroy closes the file.
    CollectGarbage(RF_NoFlags);
    EXPECT_EQ(ReadSaved("collected.log"), One);
}

TEST_F(FTelemetryLogDestructionTest, ARootedLogStaysOpenThroughCollection)
{
    UTelemetryLog* Log = MakeLog("rooted.log");
    Log->AddToRoot();
    CollectGarbage(RF_NoFlags);
    EXPECT_TRUE(Log->IsOpen());
    // Printing after the collection shows that the handle still works, beyond IsOpen merely
    // reporting true.
    Log->PrintRoundBeginEvent(Numbered(TEXT("one")));
    // Ends the protection, so the next collection takes the log. Log must not be used after that.
    Log->RemoveFromRoot();
    CollectGarbage(RF_NoFlags);
    EXPECT_EQ(ReadSaved("rooted.log"), One);
}

TEST_F(FTelemetryLogDestructionTest, BeginDestroyClosesAnOpenFile)
{
    UTelemetryLog* Log = MakeLog("destroyed.log");
    Log->PrintRoundBeginEvent(Numbered(TEXT("one")));
    // Runs BeginDestroy directly without a collection, so the object's memory is still there for
    // the IsOpen check.
    Log->ConditionalBeginDestroy();
    EXPECT_FALSE(Log->IsOpen());
    EXPECT_EQ(ReadSaved("destroyed.log"), One);
}

TEST_F(FTelemetryLogDestructionTest, DestroyingAReleasedLogLeavesTheFileAlone)
{
    UTelemetryLog* Log = MakeLog("released.log");
    Log->PrintRoundBeginEvent(Numbered(TEXT("one")));
    Log->ReleaseResources();
    // With the file gone, a destructor path that opened or wrote it again would bring it back and
    // be noticed below.
    std::filesystem::remove(SavedDir / "released.log");
    Log = nullptr;
    CollectGarbage(RF_NoFlags);
    EXPECT_FALSE(SavedEntryExists("released.log"));
}

TEST_F(FTelemetryLogDestructionTest, ShutdownOfTheObjectSystemClosesOpenLogs)
{
    // In a child process, because the object system cannot be brought back afterwards; _Exit skips
    // every exit handler, so only the shutdown can have completed the file.
    EXPECT_EXIT(
        {
            UTelemetryLog* Log = MakeLog("shutdown.log");
            Log->PrintRoundBeginEvent(Numbered(TEXT("one")));
            ShutdownObjectSystem();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // The parent reads what the child left behind. The log was created only inside the child, so
    // nothing in the parent could have written this record.
    EXPECT_EQ(ReadSaved("shutdown.log"), One);
}

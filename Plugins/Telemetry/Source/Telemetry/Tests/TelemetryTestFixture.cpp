/*
 * Gives each test its own Saved directory. SetUp makes an empty one in the temporary folder and
 * points the engine's saved-directory override at it; TearDown collects garbage, clears the
 * override and deletes the directory. MakeLog and the readers belong between the two, since they
 * rely on that override and on SavedDir. The free functions build the sample kill event and the
 * expected text of a record.
 */
#include "TelemetryTestFixture.h"

#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

void FTelemetryTestFixture::SetUp()
{
    const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps parallel runs apart, the suite and test names keep tests within one run
    // apart.
    std::string Leaf = std::string("kv-telemetry-") + std::to_string(static_cast<long long>(getpid())) + "-" +
                       Info->test_suite_name() + "-" + Info->name();
    // Parameterised tests have '/' in their names, which would nest directories: "Suite/0" becomes
    // "Suite_0".
    for (char& Character : Leaf)
    {
        if (Character == '/')
        {
            Character = '_';
        }
    }
    SavedDir = std::filesystem::temp_directory_path() / Leaf;
    std::filesystem::remove_all(SavedDir);
    std::filesystem::create_directories(SavedDir);
    FPaths::SetSavedDirOverride(FString((SavedDir.string() + "/").c_str()));
}

void FTelemetryTestFixture::TearDown()
{
    // Reclaims the test's logs while its Saved directory still exists.
    CollectGarbage(RF_NoFlags);
    FPaths::SetSavedDirOverride(FString());
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code Ignored;
    std::filesystem::remove_all(SavedDir, Ignored);
}

UTelemetryLog* FTelemetryTestFixture::MakeLog(const char* Name, bool bOpen)
{
    UTelemetryLog* Log = NewObject<UTelemetryLog>();
    Log->Filename = FString(Name);
    if (bOpen)
    {
        Log->InitResources();
    }
    return Log;
}

std::optional<std::string> FTelemetryTestFixture::ReadSaved(const std::string& RelativePath) const
{
    const std::filesystem::path Path = SavedDir / RelativePath;
    if (!std::filesystem::is_regular_file(Path))
    {
        return std::nullopt;
    }
    // Binary mode keeps CR LF as written; an empty file gives an empty string, not nullopt.
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

bool FTelemetryTestFixture::SavedEntryExists(const std::string& RelativePath) const
{
    return std::filesystem::exists(SavedDir / RelativePath);
}

FTelemetryKillEvent MakeExampleKillEvent()
{
    FTelemetryKillEvent Event = WithExampleHeader<FTelemetryKillEvent>();
    Event.KillingPlayer = TEXT("Red1");
    Event.KilledPlayer = TEXT("Blue2");
    Event.Weapon = TEXT("Rifle");
    Event.Equipment = TEXT("Grenade");
    Event.KillingPlayerPosition = FVector(100.f, -250.5f, 90.f);
    Event.KilledPlayerPosition = FVector(350.25f, 10.f, 90.f);
    Event.KillingPlayerHealth = 37.6f;
    return Event;
}

std::string Record(const std::string& Header, const std::string& Body)
{
    return Header + Body + "\r\n";
}

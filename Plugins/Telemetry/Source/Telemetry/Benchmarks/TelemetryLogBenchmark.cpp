// Measures how fast the telemetry log writes kill records, against two plain C baselines that write the
// same bytes, and how many write system calls the log's buffered file costs.
#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"
#include "TelemetryLog.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
// Shared by the three write loops and by the rate calculations, so changing it keeps the figures
// consistent.
constexpr int64 RecordCount = 1000000;

// Same values as the kill record in the log format's worked example.
FTelemetryKillEvent MakeKillEvent()
{
    // These values must stay equal to KILL_VALUES below, or the byte comparison in main fails. The
    // tick counts are 100 ns units: 752500000 is 75.25 s and 2247500000 is 224.75 s.
    FTelemetryKillEvent Event;
    Event.Timestamp = FDateTime(2020, 3, 1, 12, 0, 0);
    Event.RoundTime = FTimespan(752500000LL);
    Event.RemainingTime = FTimespan(2247500000LL);
    Event.KillingPlayer = TEXT("Red1");
    Event.KilledPlayer = TEXT("Blue2");
    Event.Weapon = TEXT("Rifle");
    Event.Equipment = TEXT("Grenade");
    Event.KillingPlayerPosition = FVector(100.f, -250.5f, 90.f);
    Event.KilledPlayerPosition = FVector(350.25f, 10.f, 90.f);
    Event.KillingPlayerHealth = 37.6f;
    return Event;
}

// Write system calls this process has made so far, or -1 where the kernel does not say.
long long WriteSyscalls()
{
    // The kernel lists one "name: number" pair per line, so the key is compared with its colon. If
    // the file cannot be opened, the loop body never runs.
    std::ifstream Io("/proc/self/io");
    std::string Key;
    long long Value = 0;
    while (Io >> Key >> Value)
    {
        if (Key == "syscw:")
        {
            return Value;
        }
    }
    return -1;
}

std::string ReadAll(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

struct FRun
{
    double Seconds = 0.0;
    long long Syscalls = 0;
};

// Times one run of Body and counts its write calls. Body should open and close its own file, so
// that flushing the last buffered bytes is part of both figures.
template <typename FnType>
FRun Measure(FnType&& Body)
{
    // The counter is read outside the two clock readings, so parsing it adds nothing to the
    // measured time. Where it is unavailable both readings are -1 and the difference is 0.
    const long long SyscallsBefore = WriteSyscalls();
    const auto Start = std::chrono::steady_clock::now();
    Body();
    const auto End = std::chrono::steady_clock::now();
    FRun Run;
    Run.Seconds = std::chrono::duration<double>(End - Start).count();
    Run.Syscalls = WriteSyscalls() - SyscallsBefore;
    return Run;
}

// The worked example's header fields, as the log computes them.
constexpr long long ExampleSeconds = 1583064000LL;
// Same factor as the log's own tick conversion: 752500000 * 0.0001 prints as 75250, and the
// remaining time as 224750.
constexpr double ExampleRoundMs = 752500000.0 * 0.0001;
constexpr double ExampleRemainingMs = 2247500000.0 * 0.0001;

// Spells out in one format what the log writes in two pieces, header and then body. The vectors
// are expanded in place, giving for example "X=100.000 Y=-250.500 Z=90.000".
#define KILL_FORMAT "%lld;%.f;%.f;kill;%s;%s;%s;%s;X=%3.3f Y=%3.3f Z=%3.3f;X=%3.3f Y=%3.3f Z=%3.3f;%.f;\r\n"
// Fourteen arguments in the order of KILL_FORMAT; change both together. The health is widened from
// float as in the log, and "%.f" prints it as 38.
#define KILL_VALUES                                                                                                    \
    ExampleSeconds, ExampleRoundMs, ExampleRemainingMs, "Red1", "Blue2", "Rifle", "Grenade", 100.0, -250.5, 90.0,      \
        350.25, 10.0, 90.0, static_cast<double>(37.6f)

void PrintRate(const char* Name, const FRun& Run)
{
    std::printf("%-28s %12.0f records/s  (%.3f s)\n", Name, static_cast<double>(RecordCount) / Run.Seconds,
                Run.Seconds);
}
} // namespace

int main()
{
    // The process id keeps runs that overlap from sharing a folder.
    const std::string Folder = "/tmp/kv-telemetry-bench-" + std::to_string(static_cast<long long>(getpid()));
    IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
    // The log joins the Saved directory and Filename without adding a separator, so the slash has
    // to be here.
    const FString SavedDir = FString(Folder.c_str()) + TEXT("/");
    PlatformFile.CreateDirectoryTree(*SavedDir);
    FPaths::SetSavedDirOverride(SavedDir);
    // Registers the reflected classes, which NewObject needs before it can create the log.
    ProcessNewlyLoadedUObjects();

    const FTelemetryKillEvent Event = MakeKillEvent();
    UTelemetryLog* Log = NewObject<UTelemetryLog>();
    Log->Filename = TEXT("ours.log");

    const FRun Ours = Measure(
        [&]
        {
            Log->InitResources();
            for (int64 Index = 0; Index < RecordCount; ++Index)
            {
                Log->PrintKillEvent(Event);
            }
            Log->ReleaseResources();
        });

    const std::string FprintfPath = Folder + "/fprintf.log";
    const FRun Fprintf = Measure(
        [&]
        {
            FILE* File = std::fopen(FprintfPath.c_str(), "wb");
            for (int64 Index = 0; Index < RecordCount; ++Index)
            {
                std::fprintf(File, KILL_FORMAT, KILL_VALUES);
            }
            std::fclose(File);
        });

    const std::string SnprintfPath = Folder + "/snprintf.log";
    const FRun Snprintf = Measure(
        [&]
        {
            FILE* File = std::fopen(SnprintfPath.c_str(), "wb");
            // The example record takes 117 bytes. snprintf returns the untruncated length, which
            // fwrite then uses, so longer values would need a larger buffer.
            char Buffer[512];
            for (int64 Index = 0; Index < RecordCount; ++Index)
            {
                const int Length = std::snprintf(Buffer, sizeof(Buffer), KILL_FORMAT, KILL_VALUES);
                std::fwrite(Buffer, 1, static_cast<size_t>(Length), File);
            }
            std::fclose(File);
        });

    // All three files are closed by now, so each read sees the complete output.
    const std::string OursBytes = ReadAll(Folder + "/ours.log");
    const bool bSameBytes = OursBytes == ReadAll(FprintfPath) && OursBytes == ReadAll(SnprintfPath);

    std::printf("%lld kill records, %zu bytes each file, identical bytes: %s\n", static_cast<long long>(RecordCount),
                OursBytes.size(), bSameBytes ? "yes" : "NO");
    PrintRate("UTelemetryLog", Ours);
    PrintRate("fprintf (FILE*)", Fprintf);
    PrintRate("snprintf + fwrite", Snprintf);
    // Baseline time over the log's time: 1.5 s against 1.0 s prints 1.50x, so above 1 means the
    // log was faster.
    std::printf("ratio to fprintf: %.2fx, to snprintf + fwrite: %.2fx\n", Fprintf.Seconds / Ours.Seconds,
                Snprintf.Seconds / Ours.Seconds);
    std::printf("write system calls per 1,000 records: UTelemetryLog %.2f, fprintf %.2f\n",
                static_cast<double>(Ours.Syscalls) * 1000.0 / static_cast<double>(RecordCount),
                static_cast<double>(Fprintf.Syscalls) * 1000.0 / static_cast<double>(RecordCount));

    PlatformFile.DeleteDirectoryRecursively(*SavedDir);
    ShutdownObjectSystem();
    // The exit code reflects only whether the bytes matched, not how fast any writer was.
    return bSameBytes ? 0 : 1;
}

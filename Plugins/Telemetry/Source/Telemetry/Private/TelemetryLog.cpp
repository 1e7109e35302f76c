// Opening, closing and the record writers of the telemetry log.
#include "TelemetryLog.h"

#include "Containers/StringConv.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{
constexpr int64 UnixEpochTicks = 621355968000000000LL;
constexpr int64 TicksPerSecond = 10000000LL;
constexpr double MillisecondsPerTick = 0.0001;

// Formats one piece of a record (measured first, then into a buffer of exactly that size) and hands
// it to the file as a single write, without the terminating NUL.
void WriteFormatted(IFileHandle& File, const char* Format, ...) __attribute__((format(printf, 2, 3)));

void WriteFormatted(IFileHandle& File, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    va_list MeasureArgs;
    va_copy(MeasureArgs, Args);
    const int Length = std::vsnprintf(nullptr, 0, Format, MeasureArgs);
    va_end(MeasureArgs);
    // A formatting error reports a negative length; sizing a buffer from it would wrap around.
    if (Length < 0)
    {
        va_end(Args);
        return;
    }
    const TUniquePtr<char[]> Buffer(new char[static_cast<size_t>(Length) + 1]);
    const int Formatted = std::vsnprintf(Buffer.Get(), static_cast<size_t>(Length) + 1, Format, Args);
    va_end(Args);
    if (Formatted < 0)
    {
        return;
    }
    const int Count = Formatted < Length ? Formatted : Length;
    File.Write(reinterpret_cast<const uint8*>(Buffer.Get()), Count);
}

// One text field in UTF-8. Fields end at ';' and records at CRLF, so those bytes inside a name would
// let whoever chose the name forge fields or whole records; they are written as '?'.
class FTelemetryField
{
public:
    explicit FTelemetryField(const FString& Text)
    {
        const FTCHARToUTF8 Converted(*Text, Text.Len());
        Utf8.assign(Converted.Get(), static_cast<size_t>(Converted.Length()));
        for (char& Byte : Utf8)
        {
            if (Byte == ';' || Byte == '\r' || Byte == '\n')
            {
                Byte = '?';
            }
        }
    }

    explicit FTelemetryField(const FVector& Vector) : FTelemetryField(Vector.ToString()) {}

    const char* Get() const { return Utf8.c_str(); }

private:
    std::string Utf8;
};

// Whole seconds since 1970, truncated toward zero. The subtraction is widened because content can set
// any tick count, and the distance to 1970 of a count near either end of int64 does not fit in it.
long long SecondsSinceUnixEpoch(const FDateTime& Timestamp)
{
    const __int128 TicksSinceEpoch = static_cast<__int128>(Timestamp.GetTicks()) - UnixEpochTicks;
    return static_cast<long long>(TicksSinceEpoch / TicksPerSecond);
}

double ToMilliseconds(const FTimespan& Span)
{
    return static_cast<double>(Span.GetTicks()) * MillisecondsPerTick;
}
} // namespace

UTelemetryLog::UTelemetryLog() = default;

UTelemetryLog::~UTelemetryLog() = default;

void UTelemetryLog::InitResources()
{
    if (LogFileHandle)
    {
        return;
    }
    const FString Path = FPaths::ProjectSavedDir() + Filename;
    LogFileHandle.Reset(FPlatformFileManager::Get().GetPlatformFile().OpenWrite(*Path, false, false));
}

void UTelemetryLog::ReleaseResources()
{
    // Destroying the handle is what closes the file.
    LogFileHandle.Reset();
}

void UTelemetryLog::BeginDestroy()
{
    Super::BeginDestroy();
    ReleaseResources();
}

void UTelemetryLog::WriteEventHeader(const FTelemetryEvent& Event)
{
    WriteFormatted(*LogFileHandle, "%lld;%.f;%.f;", SecondsSinceUnixEpoch(Event.Timestamp),
                   ToMilliseconds(Event.RoundTime), ToMilliseconds(Event.RemainingTime));
}

void UTelemetryLog::PrintChangeLoadoutEvent(const FTelemetryChangeLoadoutEvent& Event)
{
    if (!LogFileHandle)
    {
        return;
    }
    WriteEventHeader(Event);
    WriteFormatted(*LogFileHandle, "change-loadout;%s;%s;%s;%s;%s;%s;\r\n", FTelemetryField(Event.Player).Get(),
                   FTelemetryField(Event.NewName).Get(), FTelemetryField(Event.OldWeapon).Get(),
                   FTelemetryField(Event.NewWeapon).Get(), FTelemetryField(Event.OldEquipment).Get(),
                   FTelemetryField(Event.NewEquipment).Get());
}

void UTelemetryLog::PrintDamageEvent(const FTelemetryDamageEvent& Event)
{
    if (!LogFileHandle)
    {
        return;
    }
    WriteEventHeader(Event);
    WriteFormatted(*LogFileHandle, "damage;%s;%s;%s;%f;%s;%s;%.f;%.f;\r\n", FTelemetryField(Event.DamagingPlayer).Get(),
                   FTelemetryField(Event.DamagedPlayer).Get(), FTelemetryField(Event.Weapon).Get(),
                   static_cast<double>(Event.DamageDealt), FTelemetryField(Event.DamagingPlayerPosition).Get(),
                   FTelemetryField(Event.DamagedPlayerPosition).Get(), static_cast<double>(Event.DamagingPlayerHealth),
                   static_cast<double>(Event.DamagedPlayerHealth));
}

void UTelemetryLog::PrintKillEvent(const FTelemetryKillEvent& Event)
{
    if (!LogFileHandle)
    {
        return;
    }
    WriteEventHeader(Event);
    WriteFormatted(*LogFileHandle, "kill;%s;%s;%s;%s;%s;%s;%.f;\r\n", FTelemetryField(Event.KillingPlayer).Get(),
                   FTelemetryField(Event.KilledPlayer).Get(), FTelemetryField(Event.Weapon).Get(),
                   FTelemetryField(Event.Equipment).Get(), FTelemetryField(Event.KillingPlayerPosition).Get(),
                   FTelemetryField(Event.KilledPlayerPosition).Get(), static_cast<double>(Event.KillingPlayerHealth));
}

void UTelemetryLog::PrintPlayerConnectEvent(const FTelemetryPlayerConnectEvent& Event)
{
    if (!LogFileHandle)
    {
        return;
    }
    WriteEventHeader(Event);
    WriteFormatted(*LogFileHandle, "player-connect;%s;%d;\r\n", FTelemetryField(Event.Player).Get(),
                   Event.ConnectionCount);
}

void UTelemetryLog::PrintPlayerDisconnectEvent(const FTelemetryPlayerDisconnectEvent& Event)
{
    if (!LogFileHandle)
    {
        return;
    }
    WriteEventHeader(Event);
    WriteFormatted(*LogFileHandle, "player-disconnect;%s;%d;\r\n", FTelemetryField(Event.Player).Get(),
                   Event.ConnectionCount);
}

void UTelemetryLog::PrintPlayerSpawnEvent(const FTelemetryPlayerSpawnEvent& Event)
{
    if (!LogFileHandle)
    {
        return;
    }
    WriteEventHeader(Event);
    // The position goes last here, unlike the record's member order; readers of the log expect it so.
    WriteFormatted(*LogFileHandle, "spawn;%s;%s;%s;%s;\r\n", FTelemetryField(Event.Player).Get(),
                   FTelemetryField(Event.Weapon).Get(), FTelemetryField(Event.Equipment).Get(),
                   FTelemetryField(Event.PlayerPosition).Get());
}

void UTelemetryLog::PrintPollEvent(const FTelemetryPollEvent& Event)
{
    if (!LogFileHandle)
    {
        return;
    }
    WriteEventHeader(Event);
    WriteFormatted(*LogFileHandle, "tick;%s;%s;%s;\r\n", FTelemetryField(Event.Player).Get(),
                   FTelemetryField(Event.PlayerPosition).Get(), FTelemetryField(Event.PlayerVelocity).Get());
}

void UTelemetryLog::PrintRoundBeginEvent(const FTelemetryRoundBeginEvent& Event)
{
    if (!LogFileHandle)
    {
        return;
    }
    WriteEventHeader(Event);
    WriteFormatted(*LogFileHandle, "round-begin;%s;\r\n", FTelemetryField(Event.MapName).Get());
}

void UTelemetryLog::PrintRoundEndEvent(const FTelemetryRoundEndEvent& Event)
{
    if (!LogFileHandle)
    {
        return;
    }
    WriteEventHeader(Event);
    WriteFormatted(*LogFileHandle, "round-end;%s;\r\n", FTelemetryField(Event.MapName).Get());
}

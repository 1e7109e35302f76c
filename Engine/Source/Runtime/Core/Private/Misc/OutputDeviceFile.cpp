#include "Misc/OutputDeviceFile.h"

#include "Containers/StringConv.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace
{
// "[2024.05.01-13.45.12:345]", in UTC so lines from a server and its clients line up.
std::string TimeStamp()
{
    const auto Now = std::chrono::system_clock::now();
    const std::time_t Seconds = std::chrono::system_clock::to_time_t(Now);
    const auto Milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(Now.time_since_epoch()).count() % 1000;
    std::tm Parts{};
    gmtime_r(&Seconds, &Parts);
    char Buffer[64];
    std::snprintf(Buffer, sizeof(Buffer), "[%04d.%02d.%02d-%02d.%02d.%02d:%03d]", Parts.tm_year + 1900,
                  Parts.tm_mon + 1, Parts.tm_mday, Parts.tm_hour, Parts.tm_min, Parts.tm_sec,
                  static_cast<int>(Milliseconds));
    return Buffer;
}

FString BackupName(const FString& Filename)
{
    const FString Extension = FPaths::GetExtension(Filename, true);
    return FPaths::GetBaseFilename(Filename, false) + TEXT("-backup") + Extension;
}
} // namespace

FOutputDeviceFile::FOutputDeviceFile(const TCHAR* InFilename)
{
    FString Name(InFilename ? InFilename : TEXT("Kestovar.log"));
    FPaths::NormalizeFilename(Name);
    Filename = FPaths::IsRelative(Name) ? FPaths::ProjectLogDir() + Name : Name;
}

FOutputDeviceFile::~FOutputDeviceFile()
{
    TearDown();
}

bool FOutputDeviceFile::Open()
{
    if (Handle)
    {
        return true;
    }
    if (bOpenFailed)
    {
        return false;
    }
    IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
    const FString Directory = FPaths::GetPath(Filename);
    if (!Directory.IsEmpty())
    {
        PlatformFile.CreateDirectoryTree(*Directory);
    }
    if (!bEverOpened && PlatformFile.FileExists(*Filename))
    {
        const FString Backup = BackupName(Filename);
        PlatformFile.DeleteFile(*Backup);
        PlatformFile.MoveFile(*Backup, *Filename);
    }
    Handle.Reset(PlatformFile.OpenWrite(*Filename, bEverOpened, true));
    if (!Handle)
    {
        // The log cannot report its own failure through itself.
        bOpenFailed = true;
        std::fprintf(stderr, "Log file %s cannot be opened; file logging is off\n", TCHAR_TO_UTF8(*Filename));
        return false;
    }
    bEverOpened = true;
    return true;
}

void FOutputDeviceFile::Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category)
{
    if (!Open())
    {
        return;
    }
    const FString Line = FormatLogLine(Verbosity, Category, Text ? Text : TEXT(""));
    std::string Bytes = TimeStamp();
    Bytes += FUtf8Conv::Encode(Line.GetStdString());
    Bytes.push_back('\n');
    Handle->Write(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int64>(Bytes.size()));
    const ELogVerbosity::Type Level = static_cast<ELogVerbosity::Type>(Verbosity & ELogVerbosity::VerbosityMask);
    if (Level <= ELogVerbosity::Warning)
    {
        Handle->Flush();
    }
}

void FOutputDeviceFile::Flush()
{
    if (Handle)
    {
        Handle->Flush();
    }
}

void FOutputDeviceFile::TearDown()
{
    Handle.Reset();
}

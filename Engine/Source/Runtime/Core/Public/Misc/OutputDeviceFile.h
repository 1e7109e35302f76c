// An output device that writes every log line to a file, by default in the project's log folder.
#pragma once

#include "Containers/UnrealString.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "Misc/OutputDevice.h"
#include "Templates/UniquePtr.h"

class FOutputDeviceFile final : public FOutputDevice
{
public:
    // A relative name ("Kestovar.log") lands in FPaths::ProjectLogDir(), resolved now; an absolute
    // path is used as given. The file opens with the first line: its folder is created, and the log
    // of the previous run is kept beside it as "<Name>-backup.<ext>". The device does not register
    // itself with GLog.
    explicit FOutputDeviceFile(const TCHAR* InFilename = TEXT("Kestovar.log"));
    ~FOutputDeviceFile() override;
    FOutputDeviceFile(const FOutputDeviceFile&) = delete;
    FOutputDeviceFile& operator=(const FOutputDeviceFile&) = delete;

    // Lines of warning or higher are flushed at once so they survive a crash; the rest reach the
    // file as its buffer fills, on Flush, and when the device closes.
    void Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category) override;
    void Flush() override;
    // Closes the file; a line that still arrives reopens it and appends.
    void TearDown() override;

    const FString& GetFilename() const { return Filename; }
    // False until the first line, and after the file failed to open (reported once on standard error).
    bool IsOpened() const { return Handle.IsValid(); }

private:
    bool Open();

    FString Filename;
    TUniquePtr<IFileHandle> Handle;
    bool bOpenFailed = false;
    bool bEverOpened = false;
};

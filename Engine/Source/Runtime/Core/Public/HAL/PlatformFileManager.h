// Owns the active platform file layer that every file operation of the engine goes through.
#pragma once

#include "GenericPlatform/GenericPlatformFile.h"

class FPlatformFileManager
{
public:
    static FPlatformFileManager& Get();

    // The active layer: the operating system's, unless a replacement was set.
    IPlatformFile& GetPlatformFile();
    // The replacement (a test double or a wrapper) is not owned and must outlive its use; a wrapper
    // that forwards reaches the operating system's layer through GetNativePlatformFile.
    void SetPlatformFile(IPlatformFile& NewTopmostPlatformFile);
    void RestoreNativePlatformFile();
    IPlatformFile& GetNativePlatformFile();

private:
    FPlatformFileManager();

    IPlatformFile* TopmostPlatformFile;
};

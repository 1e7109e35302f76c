#include "HAL/PlatformFileManager.h"

#include "HAL/PosixPlatformFile.h"

namespace
{
FPosixPlatformFile& NativePlatformFile()
{
    static FPosixPlatformFile Instance;
    return Instance;
}
} // namespace

FPlatformFileManager::FPlatformFileManager() : TopmostPlatformFile(&NativePlatformFile()) {}

FPlatformFileManager& FPlatformFileManager::Get()
{
    static FPlatformFileManager Instance;
    return Instance;
}

IPlatformFile& FPlatformFileManager::GetPlatformFile()
{
    return *TopmostPlatformFile;
}

void FPlatformFileManager::SetPlatformFile(IPlatformFile& NewTopmostPlatformFile)
{
    TopmostPlatformFile = &NewTopmostPlatformFile;
}

void FPlatformFileManager::RestoreNativePlatformFile()
{
    TopmostPlatformFile = &NativePlatformFile();
}

IPlatformFile& FPlatformFileManager::GetNativePlatformFile()
{
    return NativePlatformFile();
}

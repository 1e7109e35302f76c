// The platform file layer over POSIX system calls, with buffered file handles.
#pragma once

#include "GenericPlatform/GenericPlatformFile.h"

#include <string>

class FPosixPlatformFile final : public IPlatformFile
{
public:
    // Large enough that a log of short records costs few system calls; larger writes bypass it.
    static constexpr int64 WriteBufferSize = 64 * 1024;

    const TCHAR* GetName() const override { return TEXT("PosixFile"); }

    bool FileExists(const TCHAR* Filename) override;
    int64 FileSize(const TCHAR* Filename) override;
    bool DeleteFile(const TCHAR* Filename) override;
    bool IsReadOnly(const TCHAR* Filename) override;
    bool MoveFile(const TCHAR* To, const TCHAR* From) override;
    bool CopyFile(const TCHAR* To, const TCHAR* From) override;
    IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite = false) override;
    IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend = false, bool bAllowRead = false) override;
    bool DirectoryExists(const TCHAR* Directory) override;
    bool CreateDirectory(const TCHAR* Directory) override;
    bool DeleteDirectory(const TCHAR* Directory) override;
    bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override;
    bool DeleteDirectoryRecursively(const TCHAR* Directory) override;
};

// The platform file layer's interfaces: an open file (IFileHandle) and the file system operations
// (IPlatformFile) that every platform implements.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

// An open file. The caller that opened it owns it; destroying it writes out what is still buffered
// and closes the file.
class IFileHandle
{
public:
    virtual ~IFileHandle() = default;

    // Position in bytes, counting data still held in a write buffer.
    virtual int64 Tell() = 0;
    virtual bool Seek(int64 NewPosition) = 0;
    // NewPositionRelativeToEnd is zero or negative.
    virtual bool SeekFromEnd(int64 NewPositionRelativeToEnd = 0) = 0;
    // Reads exactly BytesToRead bytes or fails; a short file is a failure.
    virtual bool Read(uint8* Destination, int64 BytesToRead) = 0;
    // Buffered: a true result means the bytes are accepted, not yet on disk. Once a write to the
    // operating system fails, this and every later write return false.
    virtual bool Write(const uint8* Source, int64 BytesToWrite) = 0;
    virtual bool Flush(const bool bFullFlush = false) = 0;
    virtual int64 Size() = 0;
};

// Receives each entry of a directory listing; returning false stops the iteration.
class FDirectoryVisitor
{
public:
    virtual ~FDirectoryVisitor() = default;
    virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) = 0;
};

// File system operations on paths in engine text. No operation creates a folder unless its name
// says so.
class IPlatformFile
{
public:
    virtual ~IPlatformFile() = default;

    virtual const TCHAR* GetName() const = 0;

    virtual bool FileExists(const TCHAR* Filename) = 0;
    // -1 when the file does not exist or is a directory.
    virtual int64 FileSize(const TCHAR* Filename) = 0;
    virtual bool DeleteFile(const TCHAR* Filename) = 0;
    virtual bool IsReadOnly(const TCHAR* Filename) = 0;
    // Destination first, as everywhere in the engine.
    virtual bool MoveFile(const TCHAR* To, const TCHAR* From) = 0;
    virtual bool CopyFile(const TCHAR* To, const TCHAR* From) = 0;

    virtual IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite = false) = 0;
    // Creates the file, or truncates it to zero length unless bAppend. Returns null when the path
    // names a directory, a folder on the path is missing, another writer holds the file or access
    // is denied; never creates a folder.
    virtual IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend = false, bool bAllowRead = false) = 0;

    virtual bool DirectoryExists(const TCHAR* Directory) = 0;
    // True when the directory exists afterwards, including when it existed before.
    virtual bool CreateDirectory(const TCHAR* Directory) = 0;
    virtual bool DeleteDirectory(const TCHAR* Directory) = 0;
    // Visits the entries of one directory with their full paths, "." and ".." left out.
    virtual bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) = 0;

    // Creates every missing folder of the path.
    virtual bool CreateDirectoryTree(const TCHAR* Directory);
    virtual bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor);
    // Removes the directory and everything below it; symbolic links are removed, not followed,
    // which only the platform itself can tell apart.
    virtual bool DeleteDirectoryRecursively(const TCHAR* Directory) = 0;
    // Full paths of the files (not directories) directly in Directory; FileExtension, when given,
    // filters by the ending, with or without its dot (".ini" or "ini").
    virtual void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension = nullptr);
};

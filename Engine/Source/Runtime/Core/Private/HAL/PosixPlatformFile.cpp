#include "HAL/PosixPlatformFile.h"

#include "Containers/StringConv.h"
#include "Misc/Utf8Conversion.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using UE::Core::Private::ToUtf8Strict;
using UE::Core::Private::ToView;

namespace
{
bool ToNativePath(const TCHAR* Path, std::string& Out)
{
    return Path && *Path && ToUtf8Strict(ToView(Path), Out);
}

bool WriteAll(int Fd, const uint8* Data, int64 Count)
{
    while (Count > 0)
    {
        const ssize_t Written = ::write(Fd, Data, static_cast<size_t>(Count));
        if (Written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        Data += Written;
        Count -= Written;
    }
    return true;
}

// Opening a FIFO without a peer would block the game thread, so every open is non-blocking and
// the flag is dropped once the descriptor exists.
int OpenNonBlocking(const std::string& Path, int Flags)
{
    const int Fd = ::open(Path.c_str(), Flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (Fd >= 0)
    {
        const int Current = ::fcntl(Fd, F_GETFL);
        if (Current >= 0)
        {
            ::fcntl(Fd, F_SETFL, Current & ~O_NONBLOCK);
        }
    }
    return Fd;
}

class FPosixFileHandle final : public IFileHandle
{
public:
    FPosixFileHandle(int InFd, bool bInWritable, int64 InPosition)
        : Fd(InFd), bWritable(bInWritable), FilePosition(InPosition)
    {
    }

    ~FPosixFileHandle() override
    {
        FlushBuffer();
        ::close(Fd);
    }

    int64 Tell() override { return FilePosition + BufferUsed; }

    bool Seek(int64 NewPosition) override
    {
        if (NewPosition < 0 || !FlushBuffer())
        {
            return false;
        }
        const off_t Result = ::lseek(Fd, static_cast<off_t>(NewPosition), SEEK_SET);
        if (Result < 0)
        {
            return false;
        }
        FilePosition = Result;
        return true;
    }

    bool SeekFromEnd(int64 NewPositionRelativeToEnd) override
    {
        if (NewPositionRelativeToEnd > 0 || !FlushBuffer())
        {
            return false;
        }
        const off_t Result = ::lseek(Fd, static_cast<off_t>(NewPositionRelativeToEnd), SEEK_END);
        if (Result < 0)
        {
            return false;
        }
        FilePosition = Result;
        return true;
    }

    bool Read(uint8* Destination, int64 BytesToRead) override
    {
        if (BytesToRead < 0 || (!Destination && BytesToRead > 0) || !FlushBuffer())
        {
            return false;
        }
        while (BytesToRead > 0)
        {
            const ssize_t Count = ::read(Fd, Destination, static_cast<size_t>(BytesToRead));
            if (Count < 0)
            {
                if (errno == EINTR)
                {
                    continue;
                }
                return false;
            }
            if (Count == 0)
            {
                return false;
            }
            Destination += Count;
            BytesToRead -= Count;
            FilePosition += Count;
        }
        return true;
    }

    bool Write(const uint8* Source, int64 BytesToWrite) override
    {
        if (!bWritable || bWriteFailed || BytesToWrite < 0 || (!Source && BytesToWrite > 0))
        {
            return false;
        }
        if (BytesToWrite == 0)
        {
            return true;
        }
        if (BufferUsed + BytesToWrite > FPosixPlatformFile::WriteBufferSize && !FlushBuffer())
        {
            return false;
        }
        if (BytesToWrite >= FPosixPlatformFile::WriteBufferSize)
        {
            if (!WriteAll(Fd, Source, BytesToWrite))
            {
                bWriteFailed = true;
                return false;
            }
            FilePosition += BytesToWrite;
            return true;
        }
        if (!Buffer)
        {
            Buffer = std::make_unique<uint8[]>(FPosixPlatformFile::WriteBufferSize);
        }
        std::memcpy(Buffer.get() + BufferUsed, Source, static_cast<size_t>(BytesToWrite));
        BufferUsed += BytesToWrite;
        return true;
    }

    bool Flush(const bool bFullFlush) override
    {
        if (!FlushBuffer())
        {
            return false;
        }
        if (bFullFlush && bWritable && ::fsync(Fd) != 0 && errno != EINVAL)
        {
            return false;
        }
        return !bWriteFailed;
    }

    int64 Size() override
    {
        struct stat Info;
        if (::fstat(Fd, &Info) != 0)
        {
            return -1;
        }
        const int64 OnDisk = static_cast<int64>(Info.st_size);
        return OnDisk > Tell() ? OnDisk : Tell();
    }

private:
    bool FlushBuffer()
    {
        if (BufferUsed == 0)
        {
            return !bWriteFailed;
        }
        const int64 Count = BufferUsed;
        BufferUsed = 0;
        if (!WriteAll(Fd, Buffer.get(), Count))
        {
            bWriteFailed = true;
            return false;
        }
        FilePosition += Count;
        return true;
    }

    int Fd;
    bool bWritable;
    bool bWriteFailed = false;
    int64 FilePosition;
    std::unique_ptr<uint8[]> Buffer;
    int64 BufferUsed = 0;
};

bool StatPath(const TCHAR* Path, struct stat& Info)
{
    std::string Native;
    return ToNativePath(Path, Native) && ::stat(Native.c_str(), &Info) == 0;
}

bool CopyContents(int From, int To)
{
    std::unique_ptr<uint8[]> Chunk = std::make_unique<uint8[]>(FPosixPlatformFile::WriteBufferSize);
    for (;;)
    {
        const ssize_t Count = ::read(From, Chunk.get(), FPosixPlatformFile::WriteBufferSize);
        if (Count < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        if (Count == 0)
        {
            return true;
        }
        if (!WriteAll(To, Chunk.get(), Count))
        {
            return false;
        }
    }
}

bool DeleteTree(const std::string& Path)
{
    struct stat Info;
    if (::lstat(Path.c_str(), &Info) != 0)
    {
        return errno == ENOENT;
    }
    if (!S_ISDIR(Info.st_mode))
    {
        return ::unlink(Path.c_str()) == 0;
    }
    DIR* Dir = ::opendir(Path.c_str());
    if (!Dir)
    {
        return false;
    }
    bool bResult = true;
    while (const dirent* Entry = ::readdir(Dir))
    {
        if (std::strcmp(Entry->d_name, ".") == 0 || std::strcmp(Entry->d_name, "..") == 0)
        {
            continue;
        }
        bResult = DeleteTree(Path + "/" + Entry->d_name) && bResult;
    }
    ::closedir(Dir);
    return ::rmdir(Path.c_str()) == 0 && bResult;
}
} // namespace

bool FPosixPlatformFile::FileExists(const TCHAR* Filename)
{
    struct stat Info;
    return StatPath(Filename, Info) && !S_ISDIR(Info.st_mode);
}

int64 FPosixPlatformFile::FileSize(const TCHAR* Filename)
{
    struct stat Info;
    if (!StatPath(Filename, Info) || S_ISDIR(Info.st_mode))
    {
        return -1;
    }
    return static_cast<int64>(Info.st_size);
}

bool FPosixPlatformFile::DeleteFile(const TCHAR* Filename)
{
    std::string Native;
    struct stat Info;
    if (!ToNativePath(Filename, Native) || ::lstat(Native.c_str(), &Info) != 0 || S_ISDIR(Info.st_mode))
    {
        return false;
    }
    return ::unlink(Native.c_str()) == 0;
}

bool FPosixPlatformFile::IsReadOnly(const TCHAR* Filename)
{
    std::string Native;
    if (!ToNativePath(Filename, Native) || ::access(Native.c_str(), F_OK) != 0)
    {
        return false;
    }
    return ::access(Native.c_str(), W_OK) != 0;
}

bool FPosixPlatformFile::MoveFile(const TCHAR* To, const TCHAR* From)
{
    std::string NativeTo;
    std::string NativeFrom;
    if (!ToNativePath(To, NativeTo) || !ToNativePath(From, NativeFrom))
    {
        return false;
    }
    if (::rename(NativeFrom.c_str(), NativeTo.c_str()) == 0)
    {
        return true;
    }
    // A rename cannot cross file systems; a copy and delete can.
    if (errno != EXDEV || !CopyFile(To, From))
    {
        return false;
    }
    return ::unlink(NativeFrom.c_str()) == 0;
}

bool FPosixPlatformFile::CopyFile(const TCHAR* To, const TCHAR* From)
{
    std::string NativeTo;
    std::string NativeFrom;
    if (!ToNativePath(To, NativeTo) || !ToNativePath(From, NativeFrom))
    {
        return false;
    }
    const int Source = OpenNonBlocking(NativeFrom, O_RDONLY);
    if (Source < 0)
    {
        return false;
    }
    struct stat Info;
    if (::fstat(Source, &Info) != 0 || !S_ISREG(Info.st_mode))
    {
        ::close(Source);
        return false;
    }
    const int Destination = OpenNonBlocking(NativeTo, O_WRONLY | O_CREAT | O_TRUNC);
    if (Destination < 0)
    {
        ::close(Source);
        return false;
    }
    const bool bCopied = CopyContents(Source, Destination);
    ::close(Source);
    return ::close(Destination) == 0 && bCopied;
}

IFileHandle* FPosixPlatformFile::OpenRead(const TCHAR* Filename, bool /*bAllowWrite*/)
{
    std::string Native;
    if (!ToNativePath(Filename, Native))
    {
        return nullptr;
    }
    const int Fd = OpenNonBlocking(Native, O_RDONLY);
    if (Fd < 0)
    {
        return nullptr;
    }
    struct stat Info;
    if (::fstat(Fd, &Info) != 0 || S_ISDIR(Info.st_mode))
    {
        ::close(Fd);
        return nullptr;
    }
    return new FPosixFileHandle(Fd, false, 0);
}

IFileHandle* FPosixPlatformFile::OpenWrite(const TCHAR* Filename, bool bAppend, bool bAllowRead)
{
    std::string Native;
    if (!ToNativePath(Filename, Native))
    {
        return nullptr;
    }
    // Truncation waits until the lock is ours, so a file another writer holds is left intact.
    const int Fd = OpenNonBlocking(Native, (bAllowRead ? O_RDWR : O_WRONLY) | O_CREAT);
    if (Fd < 0)
    {
        return nullptr;
    }
    // Devices such as /dev/null are shared by every program, so only regular files are locked.
    struct stat Info;
    if (::fstat(Fd, &Info) != 0 || S_ISDIR(Info.st_mode) ||
        (S_ISREG(Info.st_mode) && ::flock(Fd, LOCK_EX | LOCK_NB) != 0))
    {
        ::close(Fd);
        return nullptr;
    }
    int64 Position = 0;
    if (S_ISREG(Info.st_mode))
    {
        if (bAppend)
        {
            const off_t End = ::lseek(Fd, 0, SEEK_END);
            Position = End < 0 ? 0 : static_cast<int64>(End);
        }
        else if (::ftruncate(Fd, 0) != 0)
        {
            ::close(Fd);
            return nullptr;
        }
    }
    return new FPosixFileHandle(Fd, true, Position);
}

bool FPosixPlatformFile::DirectoryExists(const TCHAR* Directory)
{
    struct stat Info;
    return StatPath(Directory, Info) && S_ISDIR(Info.st_mode);
}

bool FPosixPlatformFile::CreateDirectory(const TCHAR* Directory)
{
    std::string Native;
    if (!ToNativePath(Directory, Native))
    {
        return false;
    }
    if (::mkdir(Native.c_str(), 0777) == 0)
    {
        return true;
    }
    return errno == EEXIST && DirectoryExists(Directory);
}

bool FPosixPlatformFile::DeleteDirectory(const TCHAR* Directory)
{
    std::string Native;
    return ToNativePath(Directory, Native) && ::rmdir(Native.c_str()) == 0;
}

bool FPosixPlatformFile::IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor)
{
    std::string Native;
    if (!ToNativePath(Directory, Native))
    {
        return false;
    }
    DIR* Dir = ::opendir(Native.c_str());
    if (!Dir)
    {
        return false;
    }
    std::u16string Prefix(ToView(Directory));
    if (Prefix.back() != u'/')
    {
        Prefix.push_back(u'/');
    }
    if (Native.back() != '/')
    {
        Native.push_back('/');
    }
    bool bContinue = true;
    while (bContinue)
    {
        const dirent* Entry = ::readdir(Dir);
        if (!Entry)
        {
            break;
        }
        if (std::strcmp(Entry->d_name, ".") == 0 || std::strcmp(Entry->d_name, "..") == 0)
        {
            continue;
        }
        bool bIsDirectory = Entry->d_type == DT_DIR;
        if (Entry->d_type == DT_UNKNOWN || Entry->d_type == DT_LNK)
        {
            struct stat Info;
            bIsDirectory = ::stat((Native + Entry->d_name).c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
        }
        const std::u16string Full = Prefix + FUtf8Conv::Decode(Entry->d_name);
        bContinue = Visitor.Visit(Full.c_str(), bIsDirectory);
    }
    ::closedir(Dir);
    return bContinue;
}

bool FPosixPlatformFile::DeleteDirectoryRecursively(const TCHAR* Directory)
{
    std::string Native;
    if (!ToNativePath(Directory, Native))
    {
        return false;
    }
    while (Native.size() > 1 && Native.back() == '/')
    {
        Native.pop_back();
    }
    struct stat Info;
    if (::lstat(Native.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode))
    {
        return false;
    }
    return DeleteTree(Native);
}

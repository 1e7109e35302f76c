#include "Misc/Paths.h"

#include "Containers/StringConv.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Misc/Utf8Conversion.h"

#include <cstdlib>
#include <limits.h>
#include <string>
#include <unistd.h>
#include <vector>

using UE::Core::Private::ToView;

namespace
{
constexpr const char16_t* ProjectFileName = u"Kestovar.uproject";

struct FPathOverrides
{
    std::u16string ProjectDir;
    std::u16string SavedDir;
};

FPathOverrides& Overrides()
{
    static FPathOverrides Instance;
    return Instance;
}

std::u16string ToStd(const FString& Text)
{
    return std::u16string(ToView(*Text));
}

FString ToFString(const std::u16string& Text)
{
    return FString(Text.c_str());
}

void ReplaceBackslashes(std::u16string& Path)
{
    for (char16_t& Character : Path)
    {
        if (Character == u'\\')
        {
            Character = u'/';
        }
    }
}

std::u16string CurrentDirectory()
{
    std::vector<char> Buffer(PATH_MAX + 1);
    for (int32 Attempt = 0; Attempt < 4; ++Attempt)
    {
        if (::getcwd(Buffer.data(), Buffer.size()))
        {
            return FUtf8Conv::Decode(Buffer.data());
        }
        Buffer.resize(Buffer.size() * 4);
    }
    return u"/";
}

std::u16string ExecutableDirectory()
{
    std::vector<char> Buffer(PATH_MAX + 1);
    const ssize_t Length = ::readlink("/proc/self/exe", Buffer.data(), Buffer.size() - 1);
    if (Length <= 0)
    {
        return std::u16string();
    }
    std::u16string Path = FUtf8Conv::Decode(std::string_view(Buffer.data(), static_cast<size_t>(Length)));
    const size_t Slash = Path.rfind(u'/');
    return Slash == std::u16string::npos ? std::u16string() : Path.substr(0, Slash + 1);
}

// Folds "." and "folder/.." away. Leading ".." of a relative path cannot be folded; above the root
// of an absolute path they stay at the root, as the operating system treats them.
bool Collapse(std::u16string& Path, bool bClampAtRoot)
{
    const bool bAbsolute = !Path.empty() && Path.front() == u'/';
    const bool bTrailingSlash = Path.size() > 1 && Path.back() == u'/';
    std::vector<std::u16string> Parts;
    size_t Start = 0;
    while (Start <= Path.size())
    {
        size_t End = Path.find(u'/', Start);
        if (End == std::u16string::npos)
        {
            End = Path.size();
        }
        const std::u16string Part = Path.substr(Start, End - Start);
        if (Part == u"..")
        {
            if (!Parts.empty() && Parts.back() != u"..")
            {
                Parts.pop_back();
            }
            else if (bAbsolute)
            {
                if (!bClampAtRoot)
                {
                    return false;
                }
            }
            else
            {
                return false;
            }
        }
        else if (!Part.empty() && Part != u".")
        {
            Parts.push_back(Part);
        }
        Start = End + 1;
    }
    std::u16string Result = bAbsolute ? u"/" : u"";
    for (size_t Index = 0; Index < Parts.size(); ++Index)
    {
        if (Index > 0)
        {
            Result.push_back(u'/');
        }
        Result += Parts[Index];
    }
    if (bTrailingSlash && !Parts.empty())
    {
        Result.push_back(u'/');
    }
    Path = Result;
    return true;
}

std::u16string MakeFull(std::u16string Path, const std::u16string& Base)
{
    ReplaceBackslashes(Path);
    if (Path.empty() || Path.front() != u'/')
    {
        std::u16string Prefix = Base;
        ReplaceBackslashes(Prefix);
        if (Prefix.empty() || Prefix.back() != u'/')
        {
            Prefix.push_back(u'/');
        }
        Path = Prefix + Path;
    }
    Collapse(Path, true);
    return Path;
}

std::u16string AsDirectory(std::u16string Path)
{
    Path = MakeFull(std::move(Path), CurrentDirectory());
    if (Path.empty() || Path.back() != u'/')
    {
        Path.push_back(u'/');
    }
    return Path;
}

std::u16string Environment(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value ? FUtf8Conv::Decode(Value) : std::u16string();
}

std::u16string CommandLineDirectory(const TCHAR* Match)
{
    FString Value;
    if (FParse::Value(FCommandLine::Get(), Match, Value, false))
    {
        return ToStd(Value);
    }
    return std::u16string();
}

bool HasProjectFile(const std::u16string& Directory)
{
    const std::u16string Candidate = Directory + ProjectFileName;
    return FPlatformFileManager::Get().GetPlatformFile().FileExists(Candidate.c_str());
}

std::u16string SearchUpward(std::u16string Directory)
{
    while (!Directory.empty())
    {
        if (HasProjectFile(Directory))
        {
            return Directory;
        }
        if (Directory == u"/")
        {
            break;
        }
        Directory.pop_back();
        const size_t Slash = Directory.rfind(u'/');
        if (Slash == std::u16string::npos)
        {
            break;
        }
        Directory.resize(Slash + 1);
    }
    return std::u16string();
}

// The search touches the file system, so its answer is kept for as long as the current directory
// stays the same.
std::u16string SearchedProjectDir()
{
    static std::u16string CachedFor;
    static std::u16string Cached;
    const std::u16string Current = AsDirectory(CurrentDirectory());
    if (Current != CachedFor || Cached.empty())
    {
        std::u16string Found = SearchUpward(Current);
        if (Found.empty())
        {
            const std::u16string Executable = ExecutableDirectory();
            Found = Executable.empty() ? std::u16string() : SearchUpward(AsDirectory(Executable));
        }
        Cached = Found.empty() ? Current : Found;
        CachedFor = Current;
    }
    return Cached;
}

size_t LastSlash(const std::u16string& Path)
{
    return Path.find_last_of(u"/\\");
}
} // namespace

FString FPaths::ProjectDir()
{
    const FPathOverrides& Current = Overrides();
    if (!Current.ProjectDir.empty())
    {
        return ToFString(AsDirectory(Current.ProjectDir));
    }
    std::u16string Directory = CommandLineDirectory(TEXT("projectdir="));
    if (Directory.empty())
    {
        Directory = Environment("KESTOVAR_PROJECT_DIR");
    }
    if (!Directory.empty())
    {
        return ToFString(AsDirectory(Directory));
    }
    return ToFString(SearchedProjectDir());
}

FString FPaths::ProjectConfigDir()
{
    return ProjectDir() + TEXT("Config/");
}

FString FPaths::ProjectContentDir()
{
    return ProjectDir() + TEXT("Content/");
}

FString FPaths::ProjectSavedDir()
{
    std::u16string Directory = Overrides().SavedDir;
    if (Directory.empty())
    {
        Directory = CommandLineDirectory(TEXT("saveddir="));
    }
    if (Directory.empty())
    {
        Directory = Environment("KESTOVAR_SAVED_DIR");
    }
    if (!Directory.empty())
    {
        return ToFString(AsDirectory(Directory));
    }
    return ProjectDir() + TEXT("Saved/");
}

FString FPaths::ProjectLogDir()
{
    return ProjectSavedDir() + TEXT("Logs/");
}

FString FPaths::GeneratedConfigDir()
{
    return ProjectSavedDir() + TEXT("Config/");
}

FString FPaths::GetProjectFilePath()
{
    return ProjectDir() + ProjectFileName;
}

void FPaths::SetProjectDirOverride(const FString& Directory)
{
    Overrides().ProjectDir = ToStd(Directory);
}

void FPaths::SetSavedDirOverride(const FString& Directory)
{
    Overrides().SavedDir = ToStd(Directory);
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
    const std::u16string Path = ToStd(InPath);
    const size_t Slash = LastSlash(Path);
    return Slash == std::u16string::npos ? InPath : ToFString(Path.substr(Slash + 1));
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
    std::u16string Path = ToStd(bRemovePath ? GetCleanFilename(InPath) : InPath);
    const size_t Dot = Path.rfind(u'.');
    const size_t Slash = LastSlash(Path);
    if (Dot != std::u16string::npos && (Slash == std::u16string::npos || Dot > Slash))
    {
        Path.resize(Dot);
    }
    return ToFString(Path);
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
    const std::u16string Name = ToStd(GetCleanFilename(InPath));
    const size_t Dot = Name.rfind(u'.');
    if (Dot == std::u16string::npos)
    {
        return FString();
    }
    return ToFString(Name.substr(bIncludeDot ? Dot : Dot + 1));
}

FString FPaths::GetPath(const FString& InPath)
{
    const std::u16string Path = ToStd(InPath);
    const size_t Slash = LastSlash(Path);
    return Slash == std::u16string::npos ? FString() : ToFString(Path.substr(0, Slash));
}

bool FPaths::FileExists(const FString& InPath)
{
    return FPlatformFileManager::Get().GetPlatformFile().FileExists(*InPath);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
    return FPlatformFileManager::Get().GetPlatformFile().DirectoryExists(*InPath);
}

bool FPaths::IsRelative(const FString& InPath)
{
    const std::u16string_view Path = ToView(*InPath);
    return Path.empty() || (Path.front() != u'/' && Path.front() != u'\\');
}

void FPaths::NormalizeFilename(FString& InPath)
{
    std::u16string Path = ToStd(InPath);
    ReplaceBackslashes(Path);
    InPath = ToFString(Path);
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
    std::u16string Path = ToStd(InPath);
    ReplaceBackslashes(Path);
    while (Path.size() > 1 && Path.back() == u'/')
    {
        Path.pop_back();
    }
    InPath = ToFString(Path);
}

bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
    std::u16string Path = ToStd(InPath);
    ReplaceBackslashes(Path);
    if (!Collapse(Path, false))
    {
        return false;
    }
    InPath = ToFString(Path);
    return true;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
    return ToFString(MakeFull(ToStd(InPath), CurrentDirectory()));
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
    return ToFString(MakeFull(ToStd(InPath), MakeFull(ToStd(BasePath), CurrentDirectory())));
}

FString FPaths::CombineInternal(const TCHAR* const* Parts, int32 Count)
{
    std::u16string Result;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        std::u16string_view Part = ToView(Parts[Index]);
        if (Part.empty())
        {
            continue;
        }
        if (!Result.empty())
        {
            const bool bEndsWithSlash = Result.back() == u'/' || Result.back() == u'\\';
            const bool bStartsWithSlash = Part.front() == u'/' || Part.front() == u'\\';
            if (bEndsWithSlash && bStartsWithSlash)
            {
                Part.remove_prefix(1);
            }
            else if (!bEndsWithSlash && !bStartsWithSlash)
            {
                Result.push_back(u'/');
            }
        }
        Result += Part;
    }
    return ToFString(Result);
}

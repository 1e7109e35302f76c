/*
 * Builds whole-tree directory work on IPlatformFile's own DirectoryExists, CreateDirectory and
 * IterateDirectory. Recursion and file collection each hand a local visitor class to
 * IterateDirectory, and its Visit descends further or filters and stores the entries.
 */
#include "GenericPlatform/GenericPlatformFile.h"

#include "Misc/Utf8Conversion.h"

#include <string>

using UE::Core::Private::ToView;

namespace
{
// Symbolic links can make a directory its own descendant; no real tree is this deep.
constexpr int32 MaxRecursionDepth = 64;

// The wrapper holds the caller's visitor, not another wrapper, so calls do not pile up with depth.
// A directory is reported before its contents, and a false from Visitor is passed back to
// IterateDirectory at each level.
bool VisitRecursively(IPlatformFile& PlatformFile, const TCHAR* Directory, FDirectoryVisitor& Visitor, int32 Depth)
{
    class FRecursiveVisitor final : public FDirectoryVisitor
    {
    public:
        FRecursiveVisitor(IPlatformFile& InPlatformFile, FDirectoryVisitor& InInner, int32 InDepth)
            : PlatformFile(InPlatformFile), Inner(InInner), Depth(InDepth)
        {
        }

        bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
        {
            if (!Inner.Visit(FilenameOrDirectory, bIsDirectory))
            {
                return false;
            }
            // At the limit a directory is still reported, just not entered.
            if (bIsDirectory && Depth < MaxRecursionDepth)
            {
                return VisitRecursively(PlatformFile, FilenameOrDirectory, Inner, Depth + 1);
            }
            return true;
        }

    private:
        IPlatformFile& PlatformFile;
        FDirectoryVisitor& Inner;
        int32 Depth;
    };

    FRecursiveVisitor Recursive(PlatformFile, Visitor, Depth);
    return PlatformFile.IterateDirectory(Directory, Recursive);
}
} // namespace

// For "/a/b/c" the loop makes "/a" and "/a/b" where they are missing, and the last call makes the
// full path. Ancestors already created stay if a later step fails.
bool IPlatformFile::CreateDirectoryTree(const TCHAR* Directory)
{
    std::u16string Path(ToView(Directory));
    for (char16_t& Character : Path)
    {
        if (Character == u'\\')
        {
            Character = u'/';
        }
    }
    // The size test keeps a lone "/" from being stripped to nothing.
    while (Path.size() > 1 && Path.back() == u'/')
    {
        Path.pop_back();
    }
    if (Path.empty())
    {
        return false;
    }
    if (DirectoryExists(Path.c_str()))
    {
        return true;
    }
    // Create each missing ancestor in turn, outermost first.
    for (size_t Slash = Path.find(u'/', 1); Slash != std::u16string::npos; Slash = Path.find(u'/', Slash + 1))
    {
        const std::u16string Prefix = Path.substr(0, Slash);
        if (!DirectoryExists(Prefix.c_str()) && !CreateDirectory(Prefix.c_str()))
        {
            return false;
        }
    }
    return CreateDirectory(Path.c_str());
}

bool IPlatformFile::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor)
{
    return VisitRecursively(*this, Directory, Visitor, 0);
}

// Adds to FoundFiles without clearing it, and does not enter subdirectories.
void IPlatformFile::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
    class FFileCollector final : public FDirectoryVisitor
    {
    public:
        FFileCollector(TArray<FString>& InFound, std::u16string InEnding) : Found(InFound), Ending(std::move(InEnding))
        {
        }

        bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
        {
            const std::u16string_view Name(FilenameOrDirectory);
            if (!bIsDirectory && Name.size() >= Ending.size() &&
                Name.compare(Name.size() - Ending.size(), Ending.size(), Ending) == 0)
            {
                Found.Add(FString(FilenameOrDirectory));
            }
            return true;
        }

    private:
        TArray<FString>& Found;
        std::u16string Ending;
    };

    // "txt" becomes ".txt", so a file called "notxt" does not match. An empty extension matches
    // every file.
    std::u16string Ending(ToView(FileExtension));
    if (!Ending.empty() && Ending.front() != u'.')
    {
        Ending.insert(Ending.begin(), u'.');
    }
    FFileCollector Collector(FoundFiles, std::move(Ending));
    IterateDirectory(Directory, Collector);
}

/*
 * Keeps replays as files in one folder and lets callers refer to them by name. ResolvePath turns a
 * name into a path through FReplayFileName, and recording, playback, lookup and deletion all go
 * through it, so a name it rejects never reaches the file system. The store holds no list of
 * replays; it asks the platform file layer afresh on each call.
 */
#include "Demo/ReplayStore.h"

#include "Demo/ReplayFileName.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"

namespace
{
IPlatformFile& PlatformFile()
{
    return FPlatformFileManager::Get().GetPlatformFile();
}
} // namespace

FReplayStore::FReplayStore() : FReplayStore(FPaths::ProjectSavedDir() + TEXT("Demos/")) {}

FReplayStore::FReplayStore(const FString& InFolder) : Folder(FPaths::ConvertRelativePathToFull(InFolder))
{
    if (!Folder.EndsWith(TEXT("/"), ESearchCase::CaseSensitive))
    {
        // ResolvePath joins folder and file name directly, so the separator must already be there.
        Folder += TEXT('/');
    }
}

bool FReplayStore::ResolvePath(const FString& Name, FString& OutPath, FString& OutError) const
{
    FString FileName;
    if (!FReplayFileName::FromReplayName(Name, FileName, OutError))
    {
        return false;
    }
    OutPath = Folder + FileName;
    return true;
}

// An empty string means that the name was rejected. The reason is dropped, so callers that need it
// use ResolvePath.
FString FReplayStore::GetReplayFilePath(const FString& Name) const
{
    FString Path;
    FString Error;
    return ResolvePath(Name, Path, Error) ? Path : FString();
}

TArray<FString> FReplayStore::ListReplays() const
{
    TArray<FString> Names;
    if (!PlatformFile().DirectoryExists(*Folder))
    {
        return Names;
    }
    TArray<FString> Files;
    PlatformFile().FindFiles(Files, *Folder, FReplayFileName::Extension);
    for (const FString& File : Files)
    {
        FString Name;
        // Files whose names do not convert back to a replay name are left out.
        if (FReplayFileName::ToReplayName(FPaths::GetCleanFilename(File), Name))
        {
            Names.Add(std::move(Name));
        }
    }
    Names.Sort();
    return Names;
}

bool FReplayStore::Exists(const FString& Name) const
{
    const FString Path = GetReplayFilePath(Name);
    return !Path.IsEmpty() && PlatformFile().FileExists(*Path);
}

bool FReplayStore::Delete(const FString& Name)
{
    const FString Path = GetReplayFilePath(Name);
    // A missing file returns false, the same as a rejected name or a failed deletion.
    return !Path.IsEmpty() && PlatformFile().FileExists(*Path) && PlatformFile().DeleteFile(*Path);
}

TUniquePtr<FReplayWriter> FReplayStore::StartRecording(const FString& Name, const FReplayHeader& Header,
                                                       FString& OutError)
{
    FString Path;
    if (!ResolvePath(Name, Path, OutError))
    {
        return nullptr;
    }
    if (!PlatformFile().CreateDirectoryTree(*Folder))
    {
        OutError = FString::Printf(TEXT("Cannot create the replay folder '%s'"), *Folder);
        return nullptr;
    }
    // Works on a copy so that the stored name is the one the file is kept under, whatever the
    // caller's header said.
    FReplayHeader Named = Header;
    Named.ReplayName = Name;
    return FReplayWriter::Create(Path, Named, OutError);
}

TUniquePtr<FReplayReader> FReplayStore::OpenForPlayback(const FString& Name, FString& OutError) const
{
    FString Path;
    if (!ResolvePath(Name, Path, OutError))
    {
        return nullptr;
    }
    // Tested first so that the error can give the replay's name instead of a file that would not
    // open.
    if (!PlatformFile().FileExists(*Path))
    {
        OutError = FString::Printf(TEXT("There is no replay named '%s' in '%s'"), *Name, *Folder);
        return nullptr;
    }
    return FReplayReader::Open(Path, OutError);
}

// Keeps recorded replays as files in one folder, found again by their names: the storage that recording and
// playback both go through.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Demo/ReplayReader.h"
#include "Demo/ReplayWriter.h"
#include "HAL/Platform.h"
#include "Templates/UniquePtr.h"

class FReplayStore
{
public:
    // The project's Saved folder + "Demos/", as it is when the store is made.
    FReplayStore();
    explicit FReplayStore(const FString& InFolder);

    // A full path, always ending with a slash.
    const FString& GetFolder() const { return Folder; }

    // The names of the replays in the folder, sorted; files whose names the store did not make are left out.
    TArray<FString> ListReplays() const;
    bool Exists(const FString& Name) const;
    bool Delete(const FString& Name);
    // The full path of the file that holds (or would hold) the replay; empty when the name cannot be stored.
    FString GetReplayFilePath(const FString& Name) const;

    // Records under the name exactly as given, which also goes into the header's replay name; an earlier replay
    // of the same name is replaced. Creates the folder when it is missing.
    TUniquePtr<FReplayWriter> StartRecording(const FString& Name, const FReplayHeader& Header, FString& OutError);
    TUniquePtr<FReplayReader> OpenForPlayback(const FString& Name, FString& OutError) const;

private:
    bool ResolvePath(const FString& Name, FString& OutPath, FString& OutError) const;

    FString Folder;
};

// The project's well-known folders and the path text helpers. Every directory the helpers return is
// a full path ending in "/".
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

class FPaths
{
public:
    // The folder that holds Kestovar.uproject, Config/ and Content/. In order of precedence: the
    // test override, "-projectdir=" on the command line, KESTOVAR_PROJECT_DIR in the environment,
    // the nearest folder with Kestovar.uproject above the current directory and then above the
    // executable, else the current directory.
    static FString ProjectDir();
    static FString ProjectConfigDir();
    static FString ProjectContentDir();
    // ProjectDir() + "Saved/" unless overridden: the test override, then "-saveddir=" on the
    // command line, then KESTOVAR_SAVED_DIR in the environment.
    static FString ProjectSavedDir();
    static FString ProjectLogDir();
    // Where the configuration saved by the program lives: Saved/Config/.
    static FString GeneratedConfigDir();
    static FString GetProjectFilePath();

    // Overrides for tests; an empty text removes the override.
    static void SetProjectDirOverride(const FString& Directory);
    static void SetSavedDirOverride(const FString& Directory);

    static FString GetCleanFilename(const FString& InPath);
    static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
    // The text after the last dot of the file name, or empty.
    static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
    // Everything before the last slash, without it.
    static FString GetPath(const FString& InPath);

    static bool FileExists(const FString& InPath);
    static bool DirectoryExists(const FString& InPath);
    static bool IsRelative(const FString& InPath);

    // Backslashes become slashes.
    static void NormalizeFilename(FString& InPath);
    // As NormalizeFilename, and drops a trailing slash (except the root's).
    static void NormalizeDirectoryName(FString& InPath);
    // Removes "." parts and folds "folder/.." away; false (path unchanged) when ".." would leave the
    // start of the path.
    static bool CollapseRelativeDirectories(FString& InPath);
    // Against the current directory, or the given base; normalised and collapsed.
    static FString ConvertRelativePathToFull(const FString& InPath);
    static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);

    // Joins the parts with exactly one slash between them; empty parts are skipped.
    template <typename... PathTypes>
    static FString Combine(const PathTypes&... InPaths)
    {
        const TCHAR* Parts[] = {ToText(InPaths)...};
        return CombineInternal(Parts, static_cast<int32>(sizeof...(PathTypes)));
    }

private:
    static const TCHAR* ToText(const FString& Text) { return *Text; }
    static const TCHAR* ToText(const TCHAR* Text) { return Text; }
    static FString CombineInternal(const TCHAR* const* Parts, int32 Count);
};

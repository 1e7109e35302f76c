// The mapping between replay names and the file names that hold them: every name maps to exactly one plain file
// name inside the store's folder, and back.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

struct FReplayFileName
{
    static constexpr const TCHAR* Extension = TEXT(".kvreplay");
    // Most file systems refuse longer file names; counted in bytes, which for an escaped name equal characters.
    static constexpr int32 MaxFileNameBytes = 255;

    // ASCII letters, digits, "-", "_" and "." stay as they are; every other UTF-16 unit, "%" included, becomes
    // "%" and four upper-case hex digits. So no name can hold a separator, and "." or ".." become ordinary
    // file names once the extension is added. An empty name, or one whose file name would exceed the limit, is
    // refused with the reason.
    static bool FromReplayName(const FString& ReplayName, FString& OutFileName, FString& OutError);

    // The inverse, for file names found in the folder. Only the exact form FromReplayName writes is accepted
    // (upper-case digits, no escape of a character that needs none), so two files can never list as one name.
    static bool ToReplayName(const FString& FileName, FString& OutReplayName);

    static bool IsPlainCharacter(TCHAR Char);
};

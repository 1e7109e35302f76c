// Whole-file reads and writes through the platform file layer.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

struct FFileHelper
{
    enum class EEncodingOptions
    {
        // UTF-8 without a byte-order mark: plain ASCII text stays byte for byte what it was.
        AutoDetect,
        ForceUTF8,
        ForceUTF8WithoutBOM,
        // UTF-16 little-endian with its byte-order mark.
        ForceUnicode,
    };

    // Files over 2 GiB are refused rather than truncated.
    static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename);
    // Reads UTF-8 (with or without its byte-order mark) or UTF-16 with a byte-order mark; bytes that
    // are no valid UTF-8 become U+FFFD.
    static bool LoadFileToString(FString& Result, const TCHAR* Filename);
    // One entry per line, without line ends; "\r\n", "\n" and "\r" all end a line.
    static bool LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename);
    static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

    // Both create the file's folder when it is missing, and report a failed write.
    static bool SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename);
    static bool SaveStringToFile(const FString& String, const TCHAR* Filename,
                                 EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect);
};

// The program's command line, kept as one engine text that FParse reads options from.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

struct FCommandLine
{
    // The text stays valid until the next Set or Append.
    static const TCHAR* Get();
    static bool Set(const TCHAR* NewCommandLine);
    // Adds the text as given; callers start it with a blank to keep options apart.
    static void Append(const TCHAR* AppendString);

    // Joins the program's arguments (UTF-8, without the program name) into one command line;
    // an argument with blanks is quoted so FParse reads it back whole ("-dir=/a b" becomes
    // -dir="/a b").
    static FString BuildFromArgV(const TCHAR* Prefix, int32 ArgC, const char* const* ArgV, const TCHAR* Suffix);
};

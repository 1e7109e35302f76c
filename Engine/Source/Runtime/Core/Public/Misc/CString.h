// C-string helpers over NUL-terminated engine text; the number parsers never depend on the C locale.
#pragma once

#include "HAL/Platform.h"
#include "Misc/Char.h"

struct FCString
{
    // A null pointer counts as the empty text in every function here.
    static int32 Strlen(const TCHAR* Str);
    static int32 Strcmp(const TCHAR* A, const TCHAR* B);
    static int32 Stricmp(const TCHAR* A, const TCHAR* B);
    static int32 Strncmp(const TCHAR* A, const TCHAR* B, int32 Count);
    static int32 Strnicmp(const TCHAR* A, const TCHAR* B, int32 Count);
    static const TCHAR* Strstr(const TCHAR* Str, const TCHAR* Find);
    static const TCHAR* Stristr(const TCHAR* Str, const TCHAR* Find);
    static const TCHAR* Strchr(const TCHAR* Str, TCHAR C);

    // Like the C functions: leading blanks, an optional sign, then digits; parsing stops at the first
    // character that does not fit. Out-of-range values saturate instead of overflowing.
    static int32 Atoi(const TCHAR* Str);
    static int64 Atoi64(const TCHAR* Str);
    static int64 Strtoi64(const TCHAR* Str, const TCHAR** End, int32 Base);
    static int32 Strtoi(const TCHAR* Str, const TCHAR** End, int32 Base);
    static uint64 Strtoui64(const TCHAR* Str, const TCHAR** End, int32 Base);
    static double Atod(const TCHAR* Str);
    static float Atof(const TCHAR* Str) { return static_cast<float>(Atod(Str)); }
    // Parses a floating-point number and reports where it stopped (Str itself when nothing was parsed).
    static double Strtod(const TCHAR* Str, const TCHAR** End);

    // True for "True", "Yes", "On" (any case) and non-zero numbers.
    static bool ToBool(const TCHAR* Str);
};

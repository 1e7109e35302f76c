// Reads options out of command lines, console input and URL-style option texts
// ("-saveddir=/tmp/x", "-noreplays", "Name Value").
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

struct FParse
{
    // Finds Match (for example "projectdir=") case-insensitively where it starts a word, outside
    // quotes, and reads what follows: a quoted text up to its closing quote, or else up to a blank
    // (and, with bShouldStopOnSeparator, a ',' or ')'). False when Match is absent or a quote is
    // left open; Value is then unchanged.
    static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);
    // The numeric forms accept only a whole number in range (or, for float and double, a finite
    // decimal number); anything else returns false and leaves Value unchanged.
    static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, int64& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Value);
    // "true", "yes", "on", "1" and "false", "no", "off", "0", in any case.
    static bool Value(const TCHAR* Stream, const TCHAR* Match, bool& Value);
    static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff) { return Value(Stream, Match, OnOff); }

    // True when the stream holds the switch "-Param" (or "/Param") as a word of its own.
    static bool Param(const TCHAR* Stream, const TCHAR* Param);

    // Reads the next blank-separated word and advances Str past it. A word that starts with a quote
    // is read up to the closing quote and given without the quotes; with bUseEscape a backslash makes
    // the quote or backslash after it plain text. False at the end of the text or on an open quote.
    static bool Token(const TCHAR*& Str, FString& Arg, bool bUseEscape = false);

    // When Stream starts (after blanks) with the word Match, moves Stream past it and the blanks
    // after it and returns true.
    static bool Command(const TCHAR** Stream, const TCHAR* Match);

    // Strict conversions of a whole text, shared by the console and the configuration.
    static bool Number(const TCHAR* Text, int32& Value);
    static bool Number(const TCHAR* Text, int64& Value);
    static bool Number(const TCHAR* Text, uint32& Value);
    static bool Number(const TCHAR* Text, float& Value);
    static bool Number(const TCHAR* Text, double& Value);
    static bool Boolean(const TCHAR* Text, bool& Value);
};

// Character classification and case mapping for engine text, independent of the C locale.
#pragma once

#include "HAL/Platform.h"

// Classifies single characters and maps their case by fixed ranges, without tables or state. The
// letter tests rest on the case mappings: a character is upper case if ToLower changes it and
// lower case if ToUpper does, so altering a mapped range also alters IsAlpha and IsAlnum.
template <typename CharType>
struct TChar
{
    // Case mapping covers ASCII and Latin-1, which is what names and identifiers use.
    static constexpr CharType ToLower(CharType C)
    {
        const uint32 U = static_cast<uint32>(C);
        // 0xD7 is the multiplication sign, which sits among the Latin-1 capitals but has no case.
        // One-byte types map ASCII only.
        if ((U >= 'A' && U <= 'Z') || (sizeof(CharType) > 1 && U >= 0xC0 && U <= 0xDE && U != 0xD7))
        {
            return static_cast<CharType>(U + 32);
        }
        return C;
    }

    static constexpr CharType ToUpper(CharType C)
    {
        const uint32 U = static_cast<uint32>(C);
        // 0xF7 is the division sign. 0xFF is left out because its capital lies outside Latin-1,
        // not 32 below it.
        if ((U >= 'a' && U <= 'z') || (sizeof(CharType) > 1 && U >= 0xE0 && U <= 0xFE && U != 0xF7))
        {
            return static_cast<CharType>(U - 32);
        }
        return C;
    }

    static constexpr bool IsUpper(CharType C) { return ToLower(C) != C; }
    static constexpr bool IsLower(CharType C) { return ToUpper(C) != C; }
    // Letters without a mapping here, such as 0xDF (sharp s), count as non-letters.
    static constexpr bool IsAlpha(CharType C) { return IsUpper(C) || IsLower(C); }
    static constexpr bool IsDigit(CharType C) { return C >= '0' && C <= '9'; }
    static constexpr bool IsAlnum(CharType C) { return IsAlpha(C) || IsDigit(C); }
    static constexpr bool IsHexDigit(CharType C)
    {
        return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
    }
    static constexpr bool IsWhitespace(CharType C)
    {
        return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f' ||
               (sizeof(CharType) > 1 && (static_cast<uint32>(C) == 0xA0 || static_cast<uint32>(C) == 0x3000));
    }
    static constexpr bool IsLinebreak(CharType C) { return C == '\n' || C == '\r' || C == '\v' || C == '\f'; }
    static constexpr bool IsPunct(CharType C)
    {
        return (C >= '!' && C <= '/') || (C >= ':' && C <= '@') || (C >= '[' && C <= '`') || (C >= '{' && C <= '~');
    }
    // The character is not checked: '7' gives 7 but 'A' gives 17, so test with IsDigit first; hex
    // letters need their own conversion.
    static constexpr int32 ConvertCharDigitToInt(CharType C) { return static_cast<int32>(C) - '0'; }
};

using FChar = TChar<TCHAR>;
using FCharAnsi = TChar<ANSICHAR>;

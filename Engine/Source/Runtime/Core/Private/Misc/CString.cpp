/*
 * Compares, searches and parses null-terminated UTF-16 text. OrEmpty lets the comparing and
 * parsing functions take null, while the searching ones answer null for null text. The integer
 * parsers share ParseMagnitude, which reads sign and digits into an unsigned value; each caller
 * then fits that value to its own range by saturating. Strtod goes through std::from_chars on an
 * ASCII copy instead.
 */
#include "Misc/CString.h"

#include <charconv>
#include <limits>
#include <string>

namespace
{
const TCHAR* OrEmpty(const TCHAR* Str)
{
    return Str != nullptr ? Str : u"";
}

const TCHAR* SkipWhitespace(const TCHAR* Str)
{
    while (*Str != 0 && FChar::IsWhitespace(*Str))
    {
        ++Str;
    }
    return Str;
}

int32 DigitValue(TCHAR C)
{
    if (C >= '0' && C <= '9')
    {
        return C - '0';
    }
    if (C >= 'a' && C <= 'z')
    {
        return C - 'a' + 10;
    }
    if (C >= 'A' && C <= 'Z')
    {
        return C - 'A' + 10;
    }
    // 99 lies above the largest base, 36, so the terminator and other non-digits end the digit
    // loop in ParseMagnitude through its one comparison.
    return 99;
}

// Shared by the integer parsers: reads sign and magnitude with saturation, as strtoull does.
const TCHAR* ParseMagnitude(const TCHAR* Str, int32 Base, bool& bOutNegative, uint64& OutMagnitude, bool& bOutOverflow,
                            bool& bOutAnyDigit)
{
    const TCHAR* Cursor = SkipWhitespace(OrEmpty(Str));
    bOutNegative = false;
    if (*Cursor == '+' || *Cursor == '-')
    {
        bOutNegative = *Cursor == '-';
        ++Cursor;
    }
    // The prefix counts only when a hex digit follows it. With base 0, "0x1F" is read as hex, but
    // "0xg" yields 0 and stops at the x. The tests run left to right, so no character past the
    // terminator is read.
    if ((Base == 0 || Base == 16) && Cursor[0] == '0' && (Cursor[1] == 'x' || Cursor[1] == 'X') &&
        DigitValue(Cursor[2]) < 16)
    {
        Cursor += 2;
        Base = 16;
    }
    else if (Base == 0)
    {
        Base = Cursor[0] == '0' ? 8 : 10;
    }
    // Runs after the prefix handling, so a base outside 2 to 36 that is not 0 is read as decimal.
    if (Base < 2 || Base > 36)
    {
        Base = 10;
    }

    OutMagnitude = 0;
    bOutOverflow = false;
    bOutAnyDigit = false;
    const uint64 Limit = std::numeric_limits<uint64>::max();
    for (;; ++Cursor)
    {
        const int32 Digit = DigitValue(*Cursor);
        if (Digit >= Base)
        {
            break;
        }
        bOutAnyDigit = true;
        // Tests before multiplying, since the product itself would wrap. In base 10,
        // 1844674407370955161 can still take a 5 but not a 6. After an overflow the loop keeps
        // consuming digits, so that the returned position lies behind the whole number; callers
        // must then ignore OutMagnitude.
        if (OutMagnitude > (Limit - static_cast<uint64>(Digit)) / static_cast<uint64>(Base))
        {
            bOutOverflow = true;
        }
        else
        {
            OutMagnitude = OutMagnitude * static_cast<uint64>(Base) + static_cast<uint64>(Digit);
        }
    }
    return Cursor;
}
} // namespace

int32 FCString::Strlen(const TCHAR* Str)
{
    return static_cast<int32>(std::char_traits<TCHAR>::length(OrEmpty(Str)));
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
    A = OrEmpty(A);
    B = OrEmpty(B);
    // Walks while the characters agree; equal text ends at the shared terminator. Otherwise the
    // first differing code unit decides, so the result is -1, 0 or 1 and not a difference.
    for (; *A == *B; ++A, ++B)
    {
        if (*A == 0)
        {
            return 0;
        }
    }
    return *A < *B ? -1 : 1;
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
    // The largest int32 serves as no limit in practice, so the comparison ends at a terminator or
    // a difference.
    return Strnicmp(A, B, std::numeric_limits<int32>::max());
}

int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, int32 Count)
{
    A = OrEmpty(A);
    B = OrEmpty(B);
    // A Count of zero or less compares nothing and returns 0, which means equal.
    for (int32 Index = 0; Index < Count; ++Index, ++A, ++B)
    {
        if (*A != *B)
        {
            return *A < *B ? -1 : 1;
        }
        if (*A == 0)
        {
            return 0;
        }
    }
    return 0;
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, int32 Count)
{
    A = OrEmpty(A);
    B = OrEmpty(B);
    for (int32 Index = 0; Index < Count; ++Index, ++A, ++B)
    {
        const TCHAR LowerA = FChar::ToLower(*A);
        const TCHAR LowerB = FChar::ToLower(*B);
        if (LowerA != LowerB)
        {
            return LowerA < LowerB ? -1 : 1;
        }
        if (LowerA == 0)
        {
            return 0;
        }
    }
    return 0;
}

const TCHAR* FCString::Strstr(const TCHAR* Str, const TCHAR* Find)
{
    if (Str == nullptr)
    {
        return nullptr;
    }
    const std::u16string_view Haystack(Str);
    const SIZE_T Position = Haystack.find(OrEmpty(Find));
    return Position == std::u16string_view::npos ? nullptr : Str + Position;
}

const TCHAR* FCString::Stristr(const TCHAR* Str, const TCHAR* Find)
{
    if (Str == nullptr)
    {
        return nullptr;
    }
    Find = OrEmpty(Find);
    const int32 FindLength = Strlen(Find);
    for (const TCHAR* Cursor = Str;; ++Cursor)
    {
        // Tested before the end check, so an empty Find matches at once, at Str itself. Strnicmp
        // stops at the first difference, so a Find longer than the remaining text does not read
        // past the terminator.
        if (Strnicmp(Cursor, Find, FindLength) == 0)
        {
            return Cursor;
        }
        if (*Cursor == 0)
        {
            return nullptr;
        }
    }
}

const TCHAR* FCString::Strchr(const TCHAR* Str, TCHAR C)
{
    if (Str == nullptr)
    {
        return nullptr;
    }
    for (;; ++Str)
    {
        // The match is tested before the terminator, so searching for 0 returns the end of the
        // text instead of null.
        if (*Str == C)
        {
            return Str;
        }
        if (*Str == 0)
        {
            return nullptr;
        }
    }
}

uint64 FCString::Strtoui64(const TCHAR* Str, const TCHAR** End, int32 Base)
{
    bool bNegative = false;
    bool bOverflow = false;
    bool bAnyDigit = false;
    uint64 Magnitude = 0;
    const TCHAR* Stop = ParseMagnitude(Str, Base, bNegative, Magnitude, bOverflow, bAnyDigit);
    // Without a digit, End goes back to the start of the text, before blanks and sign, so a caller
    // can tell "nothing read" from a parsed 0.
    if (End != nullptr)
    {
        *End = bAnyDigit ? Stop : OrEmpty(Str);
    }
    if (bOverflow)
    {
        return std::numeric_limits<uint64>::max();
    }
    // A minus sign wraps modulo 2^64, so "-1" gives 18446744073709551615. The overflow case above
    // ignores the sign.
    return bNegative ? 0 - Magnitude : Magnitude;
}

int64 FCString::Strtoi64(const TCHAR* Str, const TCHAR** End, int32 Base)
{
    bool bNegative = false;
    bool bOverflow = false;
    bool bAnyDigit = false;
    uint64 Magnitude = 0;
    const TCHAR* Stop = ParseMagnitude(Str, Base, bNegative, Magnitude, bOverflow, bAnyDigit);
    if (End != nullptr)
    {
        *End = bAnyDigit ? Stop : OrEmpty(Str);
    }
    const uint64 MaxPositive = static_cast<uint64>(std::numeric_limits<int64>::max());
    if (bNegative)
    {
        // The negative range reaches one further than the positive: 9223372036854775808 is allowed
        // with a minus sign and saturates without one.
        if (bOverflow || Magnitude > MaxPositive + 1)
        {
            return std::numeric_limits<int64>::min();
        }
        // That lowest value has its own case because its magnitude has no positive int64 to
        // negate.
        return Magnitude == MaxPositive + 1 ? std::numeric_limits<int64>::min() : -static_cast<int64>(Magnitude);
    }
    if (bOverflow || Magnitude > MaxPositive)
    {
        return std::numeric_limits<int64>::max();
    }
    return static_cast<int64>(Magnitude);
}

int32 FCString::Strtoi(const TCHAR* Str, const TCHAR** End, int32 Base)
{
    // Parses at 64 bits and then clamps, so "3000000000" gives 2147483647. End still points behind
    // all the digits.
    const int64 Value = Strtoi64(Str, End, Base);
    if (Value > std::numeric_limits<int32>::max())
    {
        return std::numeric_limits<int32>::max();
    }
    if (Value < std::numeric_limits<int32>::min())
    {
        return std::numeric_limits<int32>::min();
    }
    return static_cast<int32>(Value);
}

int32 FCString::Atoi(const TCHAR* Str)
{
    // With the base fixed at 10, prefixes mean nothing: "010" gives 10 and "0x10" gives 0.
    return Strtoi(Str, nullptr, 10);
}

int64 FCString::Atoi64(const TCHAR* Str)
{
    return Strtoi64(Str, nullptr, 10);
}

double FCString::Strtod(const TCHAR* Str, const TCHAR** End)
{
    const TCHAR* Start = SkipWhitespace(OrEmpty(Str));
    const TCHAR* Cursor = Start;
    bool bNegative = false;
    if (*Cursor == '+' || *Cursor == '-')
    {
        bNegative = *Cursor == '-';
        ++Cursor;
    }

    // from_chars wants plain ASCII without a sign, so copy the run of characters a number can contain.
    std::string Ascii;
    // Plus and minus are copied for the sake of exponents such as 1e-5, letters for the e and for
    // words such as inf. The run may take in more than the number; from_chars decides where that
    // ends.
    for (const TCHAR* Scan = Cursor; *Scan != 0 && *Scan < 0x80; ++Scan)
    {
        const TCHAR C = *Scan;
        if (!(FChar::IsAlnum(C) || C == '.' || C == '+' || C == '-'))
        {
            break;
        }
        Ascii.push_back(static_cast<char>(C));
        if (Ascii.size() > 4096)
        {
            break;
        }
    }

    double Value = 0.0;
    const std::from_chars_result Result =
        std::from_chars(Ascii.data(), Ascii.data() + Ascii.size(), Value, std::chars_format::general);
    if (Result.ptr == Ascii.data())
    {
        if (End != nullptr)
        {
            *End = OrEmpty(Str);
        }
        return 0.0;
    }
    if (Result.ec == std::errc::result_out_of_range)
    {
        // Like strtod: overflow gives infinity, underflow zero.
        bool bTiny = false;
        for (const char C : Ascii)
        {
            if (C == 'e' || C == 'E')
            {
                bTiny = Ascii.find('-', static_cast<SIZE_T>(&C - Ascii.data())) != std::string::npos;
                break;
            }
        }
        Value = bTiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    // Each copied character stands for one source character, so the offset carries over. For
    // "1.5e3abc" from_chars stops after 5 characters and End points at "abc".
    if (End != nullptr)
    {
        *End = Cursor + (Result.ptr - Ascii.data());
    }
    return bNegative ? -Value : Value;
}

double FCString::Atod(const TCHAR* Str)
{
    return Strtod(Str, nullptr);
}

bool FCString::ToBool(const TCHAR* Str)
{
    Str = OrEmpty(Str);
    // The words must match the whole text in any case. Anything else counts as a number, so "2" is
    // true and "0" or an unknown word is false.
    if (Stricmp(Str, u"True") == 0 || Stricmp(Str, u"Yes") == 0 || Stricmp(Str, u"On") == 0)
    {
        return true;
    }
    return Atoi(Str) != 0;
}

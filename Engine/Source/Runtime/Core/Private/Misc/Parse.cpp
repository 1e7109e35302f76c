#include "Misc/Parse.h"

#include "Misc/Utf8Conversion.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

using UE::Core::Private::ToView;

namespace
{
bool IsBlank(TCHAR Character)
{
    return Character == ' ' || Character == '\t' || Character == '\r' || Character == '\n' || Character == '\v' ||
           Character == '\f';
}

bool IsWordCharacter(TCHAR Character)
{
    return (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z') ||
           (Character >= '0' && Character <= '9') || Character == '_' || Character == '.';
}

TCHAR LowerAscii(TCHAR Character)
{
    return (Character >= 'A' && Character <= 'Z') ? static_cast<TCHAR>(Character + ('a' - 'A')) : Character;
}

bool EqualsIgnoreCase(std::u16string_view A, std::u16string_view B)
{
    if (A.size() != B.size())
    {
        return false;
    }
    for (size_t Index = 0; Index < A.size(); ++Index)
    {
        if (LowerAscii(A[Index]) != LowerAscii(B[Index]))
        {
            return false;
        }
    }
    return true;
}

std::u16string_view Trim(std::u16string_view Text)
{
    while (!Text.empty() && IsBlank(Text.front()))
    {
        Text.remove_prefix(1);
    }
    while (!Text.empty() && IsBlank(Text.back()))
    {
        Text.remove_suffix(1);
    }
    return Text;
}

// Position just past Match where it starts a word outside quotes, or npos.
size_t FindMatch(std::u16string_view Stream, std::u16string_view Match)
{
    if (Match.empty() || Stream.size() < Match.size())
    {
        return std::u16string_view::npos;
    }
    bool bInQuotes = false;
    for (size_t Index = 0; Index + Match.size() <= Stream.size(); ++Index)
    {
        if (Stream[Index] == '"')
        {
            bInQuotes = !bInQuotes;
            continue;
        }
        if (bInQuotes || (Index > 0 && IsWordCharacter(Stream[Index - 1])))
        {
            continue;
        }
        if (EqualsIgnoreCase(Stream.substr(Index, Match.size()), Match))
        {
            return Index + Match.size();
        }
    }
    return std::u16string_view::npos;
}

bool ReadValue(std::u16string_view Stream, std::u16string_view Match, bool bStopOnSeparator, std::u16string& Out)
{
    const size_t Start = FindMatch(Stream, Match);
    if (Start == std::u16string_view::npos)
    {
        return false;
    }
    std::u16string_view Rest = Stream.substr(Start);
    if (!Rest.empty() && Rest.front() == '"')
    {
        const size_t Close = Rest.find(u'"', 1);
        if (Close == std::u16string_view::npos)
        {
            return false;
        }
        Out.assign(Rest.substr(1, Close - 1));
        return true;
    }
    size_t End = 0;
    while (End < Rest.size() && !IsBlank(Rest[End]) && !(bStopOnSeparator && (Rest[End] == ',' || Rest[End] == ')')))
    {
        ++End;
    }
    Out.assign(Rest.substr(0, End));
    return true;
}

// Copies the text to ASCII for std::from_chars; any other character makes it no number.
bool ToAscii(std::u16string_view Text, std::string& Out)
{
    Out.clear();
    for (const TCHAR Character : Text)
    {
        if (Character >= 0x80)
        {
            return false;
        }
        Out.push_back(static_cast<char>(Character));
    }
    return true;
}

template <typename IntType>
bool ParseInteger(std::u16string_view Text, IntType& Value)
{
    std::string Ascii;
    if (!ToAscii(Trim(Text), Ascii) || Ascii.empty())
    {
        return false;
    }
    const char* First = Ascii.data();
    const char* Last = Ascii.data() + Ascii.size();
    if (*First == '+')
    {
        ++First;
        if (First == Last || *First == '-')
        {
            return false;
        }
    }
    IntType Parsed{};
    const auto [End, Error] = std::from_chars(First, Last, Parsed);
    if (Error != std::errc() || End != Last)
    {
        return false;
    }
    Value = Parsed;
    return true;
}

bool ParseReal(std::u16string_view Text, double& Value)
{
    std::string Ascii;
    if (!ToAscii(Trim(Text), Ascii) || Ascii.empty())
    {
        return false;
    }
    // Values written by hand in the engine's own style ("0.5f") carry a float suffix.
    if (Ascii.size() > 1 && (Ascii.back() == 'f' || Ascii.back() == 'F') &&
        (std::isdigit(static_cast<unsigned char>(Ascii[Ascii.size() - 2])) || Ascii[Ascii.size() - 2] == '.'))
    {
        Ascii.pop_back();
    }
    const char* First = Ascii.data();
    const char* Last = Ascii.data() + Ascii.size();
    if (*First == '+')
    {
        ++First;
        if (First == Last || *First == '-')
        {
            return false;
        }
    }
    double Parsed = 0.0;
    const auto [End, Error] = std::from_chars(First, Last, Parsed, std::chars_format::general);
    if (Error != std::errc() || End != Last || !std::isfinite(Parsed))
    {
        return false;
    }
    Value = Parsed;
    return true;
}
} // namespace

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
    std::u16string Found;
    if (!ReadValue(ToView(Stream), ToView(Match), bShouldStopOnSeparator, Found))
    {
        return false;
    }
    Value = FString(Found.c_str());
    return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
    std::u16string Found;
    return ReadValue(ToView(Stream), ToView(Match), true, Found) && ParseInteger(Found, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
    std::u16string Found;
    return ReadValue(ToView(Stream), ToView(Match), true, Found) && ParseInteger(Found, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int64& Value)
{
    std::u16string Found;
    return ReadValue(ToView(Stream), ToView(Match), true, Found) && ParseInteger(Found, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
    std::u16string Found;
    return ReadValue(ToView(Stream), ToView(Match), true, Found) && Number(Found.c_str(), Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Value)
{
    std::u16string Found;
    return ReadValue(ToView(Stream), ToView(Match), true, Found) && ParseReal(Found, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, bool& Value)
{
    std::u16string Found;
    return ReadValue(ToView(Stream), ToView(Match), true, Found) && Boolean(Found.c_str(), Value);
}

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
    const std::u16string_view Text = ToView(Stream);
    const std::u16string_view Wanted = ToView(Param);
    if (Wanted.empty())
    {
        return false;
    }
    size_t Index = 0;
    while (Index < Text.size())
    {
        while (Index < Text.size() && IsBlank(Text[Index]))
        {
            ++Index;
        }
        const size_t WordStart = Index;
        bool bInQuotes = false;
        while (Index < Text.size() && (bInQuotes || !IsBlank(Text[Index])))
        {
            if (Text[Index] == '"')
            {
                bInQuotes = !bInQuotes;
            }
            ++Index;
        }
        const std::u16string_view Word = Text.substr(WordStart, Index - WordStart);
        if (Word.size() > 1 && (Word.front() == '-' || Word.front() == '/') && EqualsIgnoreCase(Word.substr(1), Wanted))
        {
            return true;
        }
    }
    return false;
}

bool FParse::Token(const TCHAR*& Str, FString& Arg, bool bUseEscape)
{
    if (!Str)
    {
        return false;
    }
    const TCHAR* Cursor = Str;
    while (*Cursor && IsBlank(*Cursor))
    {
        ++Cursor;
    }
    if (!*Cursor)
    {
        Str = Cursor;
        return false;
    }
    std::u16string Word;
    if (*Cursor == '"')
    {
        ++Cursor;
        for (;;)
        {
            if (!*Cursor)
            {
                return false;
            }
            if (*Cursor == '"')
            {
                ++Cursor;
                break;
            }
            if (bUseEscape && *Cursor == '\\' && (Cursor[1] == '"' || Cursor[1] == '\\'))
            {
                ++Cursor;
            }
            Word.push_back(*Cursor++);
        }
    }
    else
    {
        bool bInQuotes = false;
        while (*Cursor && (bInQuotes || !IsBlank(*Cursor)))
        {
            if (*Cursor == '"')
            {
                bInQuotes = !bInQuotes;
            }
            Word.push_back(*Cursor++);
        }
        if (bInQuotes)
        {
            return false;
        }
    }
    Str = Cursor;
    Arg = FString(Word.c_str());
    return true;
}

bool FParse::Command(const TCHAR** Stream, const TCHAR* Match)
{
    if (!Stream || !*Stream)
    {
        return false;
    }
    const TCHAR* Cursor = *Stream;
    while (*Cursor && IsBlank(*Cursor))
    {
        ++Cursor;
    }
    const std::u16string_view Wanted = ToView(Match);
    const std::u16string_view Text = ToView(Cursor);
    if (Wanted.empty() || Text.size() < Wanted.size() || !EqualsIgnoreCase(Text.substr(0, Wanted.size()), Wanted))
    {
        return false;
    }
    if (Text.size() > Wanted.size() && IsWordCharacter(Text[Wanted.size()]))
    {
        return false;
    }
    Cursor += Wanted.size();
    while (*Cursor && IsBlank(*Cursor))
    {
        ++Cursor;
    }
    *Stream = Cursor;
    return true;
}

bool FParse::Number(const TCHAR* Text, int32& Value)
{
    return ParseInteger(ToView(Text), Value);
}

bool FParse::Number(const TCHAR* Text, int64& Value)
{
    return ParseInteger(ToView(Text), Value);
}

bool FParse::Number(const TCHAR* Text, uint32& Value)
{
    return ParseInteger(ToView(Text), Value);
}

bool FParse::Number(const TCHAR* Text, float& Value)
{
    double Parsed = 0.0;
    if (!ParseReal(ToView(Text), Parsed) || std::fabs(Parsed) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        return false;
    }
    Value = static_cast<float>(Parsed);
    return true;
}

bool FParse::Number(const TCHAR* Text, double& Value)
{
    return ParseReal(ToView(Text), Value);
}

bool FParse::Boolean(const TCHAR* Text, bool& Value)
{
    const std::u16string_view Word = Trim(ToView(Text));
    for (const char16_t* True : {u"true", u"yes", u"on", u"1"})
    {
        if (EqualsIgnoreCase(Word, True))
        {
            Value = true;
            return true;
        }
    }
    for (const char16_t* False : {u"false", u"no", u"off", u"0"})
    {
        if (EqualsIgnoreCase(Word, False))
        {
            Value = false;
            return true;
        }
    }
    return false;
}

/*
 * Implements FString's out-of-line members on a std::u16string called Data, so lengths and
 * positions count UTF-16 code units. Find, the prefix and suffix tests, Equals and ReplaceInline
 * all compare text through RegionEquals, which gives them one notion of case folding. OrEmpty lets
 * many functions read a null TCHAR pointer as empty text. Methods that return a changed copy, such
 * as Replace, ToLower and Reverse, copy the string and run the in-place version on the copy. A
 * failed search is reported as INDEX_NONE.
 */
#include "Containers/UnrealString.h"

#include "Containers/StringConv.h"
#include "Misc/Char.h"

#include <algorithm>
#include <ostream>

namespace
{
// Building a std::u16string or a view from a null pointer is undefined behaviour, so null becomes
// the empty literal, which lives as long as the program.
const TCHAR* OrEmpty(const TCHAR* Str)
{
    return Str != nullptr ? Str : u"";
}

// Folding works on one code unit at a time, so matching texts have the same length.
// RemoveFromStart, RemoveFromEnd and ReplaceInline depend on that when they skip or erase by the
// length of the search text.
bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
{
    return SearchCase == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
}

// A Sub that would run past the end is a plain mismatch, so callers may try offsets close to the
// end. An empty Sub matches at every Offset up to and including Text.size().
bool RegionEquals(std::u16string_view Text, SIZE_T Offset, std::u16string_view Sub, ESearchCase::Type SearchCase)
{
    if (Offset + Sub.size() > Text.size())
    {
        return false;
    }
    for (SIZE_T Index = 0; Index < Sub.size(); ++Index)
    {
        if (!CharsEqual(Text[Offset + Index], Sub[Index], SearchCase))
        {
            return false;
        }
    }
    return true;
}

// StartPosition depends on the direction: from the start it is the first index tried, from the end
// it is a limit that the match may not cross. Searching "abcabc" backwards for "abc" gives 3 with
// INDEX_NONE but 0 with StartPosition 5, because the match at 3 would end at 6. An empty Sub
// matches at the first index tried.
int32 FindIn(std::u16string_view Text, std::u16string_view Sub, ESearchCase::Type SearchCase,
             ESearchDir::Type SearchDir, int32 StartPosition)
{
    const int32 TextLen = static_cast<int32>(Text.size());
    const int32 SubLen = static_cast<int32>(Sub.size());
    if (SearchDir == ESearchDir::FromStart)
    {
        // Negative starts become 0. A start beyond the text becomes TextLen, where only an empty
        // Sub can still match.
        const int32 First = std::clamp(StartPosition == INDEX_NONE ? 0 : StartPosition, 0, TextLen);
        for (int32 Index = First; Index + SubLen <= TextLen; ++Index)
        {
            if (RegionEquals(Text, static_cast<SIZE_T>(Index), Sub, SearchCase))
            {
                return Index;
            }
        }
        return INDEX_NONE;
    }
    // Only INDEX_NONE stands for the whole text here; other negative values give a limit of 0.
    const int32 EndLimit =
        (StartPosition == INDEX_NONE || StartPosition > TextLen) ? TextLen : std::max(StartPosition, 0);
    // Index has to be signed: when Sub is longer than the limit it starts below zero and the loop
    // is skipped.
    for (int32 Index = EndLimit - SubLen; Index >= 0; --Index)
    {
        if (RegionEquals(Text, static_cast<SIZE_T>(Index), Sub, SearchCase))
        {
            return Index;
        }
    }
    return INDEX_NONE;
}
} // namespace

FString::FString(const TCHAR* Str) : Data(OrEmpty(Str)) {}

// Narrow text is decoded as UTF-8, so the resulting length can differ from the number of bytes
// passed in.
FString::FString(const ANSICHAR* Str) : Data(Str != nullptr ? FUtf8Conv::Decode(Str) : std::u16string()) {}

// Count is an upper bound. Copying ends at the first NUL, so a fixed-size buffer holding a shorter
// text yields just that text, and Str needs no terminator if Count units can be read.
FString::FString(int32 Count, const TCHAR* Str)
{
    if (Str != nullptr && Count > 0)
    {
        SIZE_T Length = 0;
        while (Length < static_cast<SIZE_T>(Count) && Str[Length] != 0)
        {
            ++Length;
        }
        Data.assign(Str, Length);
    }
}

FString& FString::operator=(const TCHAR* Str)
{
    // Str may point into this text, so build the new value before replacing the old one.
    std::u16string NewData(OrEmpty(Str));
    Data = std::move(NewData);
    return *this;
}

// A positive Slack asks for room for that many units after clearing; zero or less asks for the
// storage to be given back. Reset never asks to shrink, which suits a string that is about to be
// refilled.
void FString::Empty(int32 Slack)
{
    Data.clear();
    if (Slack <= 0)
    {
        Data.shrink_to_fit();
    }
    else
    {
        Data.reserve(static_cast<SIZE_T>(Slack));
    }
}

void FString::Reset(int32 NewReservedSize)
{
    Data.clear();
    Reserve(NewReservedSize);
}

void FString::Reserve(int32 CharacterCount)
{
    if (CharacterCount > 0)
    {
        Data.reserve(static_cast<SIZE_T>(CharacterCount));
    }
}

std::string FString::ToUtf8() const
{
    return FUtf8Conv::Encode(Data);
}

FString FString::FromUtf8(std::string_view Utf8)
{
    return FString(FUtf8Conv::Decode(Utf8));
}

// A null B equals an empty string, and case always matters here.
bool operator==(const FString& A, const TCHAR* B)
{
    return A.Data == std::u16string_view(OrEmpty(B));
}

// Orders by code unit value, not by the rules of a language; a null B sorts like empty text.
std::strong_ordering operator<=>(const FString& A, const TCHAR* B)
{
    return std::u16string_view(A.Data) <=> std::u16string_view(OrEmpty(B));
}

// Without the length check RegionEquals would also accept an Other that is only a prefix of this
// text.
bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
    return Len() == Other.Len() && RegionEquals(Data, 0, Other.Data, SearchCase);
}

// The first differing unit decides; if there is none, the shorter text sorts first, so "ab"
// against "abc" gives -1. "B" against "a" gives -1 when case matters but 1 with IgnoreCase, since
// "b" follows "a".
int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
    // Embedded NULs are part of the text, so compare lengths rather than stopping at a terminator.
    const SIZE_T Common = std::min(Data.size(), Other.Data.size());
    for (SIZE_T Index = 0; Index < Common; ++Index)
    {
        TCHAR A = Data[Index];
        TCHAR B = Other.Data[Index];
        if (SearchCase == ESearchCase::IgnoreCase)
        {
            A = FChar::ToLower(A);
            B = FChar::ToLower(B);
        }
        if (A != B)
        {
            return A < B ? -1 : 1;
        }
    }
    if (Data.size() == Other.Data.size())
    {
        return 0;
    }
    return Data.size() < Other.Data.size() ? -1 : 1;
}

FString& FString::Append(const FString& Str)
{
    Data.append(Str.Data);
    return *this;
}

FString& FString::Append(const TCHAR* Str)
{
    Data.append(OrEmpty(Str));
    return *this;
}

// Copies exactly Count units, NULs included, whereas the constructor that takes a count stops at
// the first NUL. Str must therefore have Count readable units.
FString& FString::Append(const TCHAR* Str, int32 Count)
{
    if (Str != nullptr && Count > 0)
    {
        Data.append(Str, static_cast<SIZE_T>(Count));
    }
    return *this;
}

FString& FString::AppendChar(TCHAR Char)
{
    Data.push_back(Char);
    return *this;
}

FString& FString::AppendInt(int32 Value)
{
    return Append(FromInt(Value));
}

FString operator+(const FString& A, const FString& B)
{
    FString Result;
    // With the full length reserved, neither append has to grow the buffer.
    Result.Data.reserve(A.Data.size() + B.Data.size());
    Result.Data.append(A.Data).append(B.Data);
    return Result;
}

// An expiring A is extended in place and moved out, so a chain of additions can keep growing one
// string instead of copying it at each step.
FString operator+(FString&& A, const FString& B)
{
    A.Data.append(B.Data);
    return std::move(A);
}

FString operator+(const FString& A, const TCHAR* B)
{
    FString Result(A);
    Result.Append(B);
    return Result;
}

FString operator+(FString&& A, const TCHAR* B)
{
    A.Append(B);
    return std::move(A);
}

FString operator+(const TCHAR* A, const FString& B)
{
    FString Result(A);
    Result.Append(B);
    return Result;
}

FString operator+(const FString& A, TCHAR B)
{
    FString Result(A);
    Result.AppendChar(B);
    return Result;
}

FString operator+(FString&& A, TCHAR B)
{
    A.AppendChar(B);
    return std::move(A);
}

// Counts are clamped in Left, Right and both Chop methods: a negative Count acts as 0 and one
// beyond the length as the whole length.
FString FString::Left(int32 Count) const
{
    return FString(Data.substr(0, static_cast<SIZE_T>(std::clamp(Count, 0, Len()))));
}

FString FString::LeftChop(int32 Count) const
{
    // Raising Count to 0 first also keeps the subtraction from overflowing for very negative
    // values. For "abcde" and 2, 5 - 2 leaves the three units "abc".
    return FString(Data.substr(0, static_cast<SIZE_T>(std::clamp(Len() - std::max(Count, 0), 0, Len()))));
}

FString FString::Right(int32 Count) const
{
    const int32 Kept = std::clamp(Count, 0, Len());
    // For "abcde" and 2 the copy starts at 5 - 2 = 3 and gives "de".
    return FString(Data.substr(static_cast<SIZE_T>(Len() - Kept)));
}

FString FString::RightChop(int32 Count) const
{
    return FString(Data.substr(static_cast<SIZE_T>(std::clamp(Count, 0, Len()))));
}

// For "abcdef", Mid(-2, 5) spans -2 to 3, which is clamped to 0 to 3 and gives "abc". A Start
// beyond the end gives empty text.
FString FString::Mid(int32 Start, int32 Count) const
{
    // A negative start eats into the count, as if the text were padded on the left.
    int64 First = Start;
    // Added in 64 bits, because Start plus a very large Count would not fit an int32.
    int64 Last = static_cast<int64>(Start) + std::max(Count, 0);
    First = std::clamp<int64>(First, 0, Len());
    // Last may not fall below First, or the length computed next would be negative: Mid(-5, 2)
    // ends at -3 and is raised to 0.
    Last = std::clamp<int64>(Last, First, Len());
    return FString(Data.substr(static_cast<SIZE_T>(First), static_cast<SIZE_T>(Last - First)));
}

// Null finds nothing, while an empty SubStr does match. StartsWith and EndsWith differ: they read
// null as empty text and return true.
int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir,
                    int32 StartPosition) const
{
    if (SubStr == nullptr)
    {
        return INDEX_NONE;
    }
    return FindIn(Data, SubStr, SearchCase, SearchDir, StartPosition);
}

int32 FString::Find(const FString& SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir,
                    int32 StartPosition) const
{
    return FindIn(Data, SubStr.Data, SearchCase, SearchDir, StartPosition);
}

// OutIndex is written on failure too, as INDEX_NONE. The search is case-sensitive, as in
// FindLastChar.
bool FString::FindChar(TCHAR Char, int32& OutIndex) const
{
    const SIZE_T Position = Data.find(Char);
    OutIndex = Position == std::u16string::npos ? INDEX_NONE : static_cast<int32>(Position);
    return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Char, int32& OutIndex) const
{
    const SIZE_T Position = Data.rfind(Char);
    OutIndex = Position == std::u16string::npos ? INDEX_NONE : static_cast<int32>(Position);
    return OutIndex != INDEX_NONE;
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
    return RegionEquals(Data, 0, OrEmpty(Prefix), SearchCase);
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type SearchCase) const
{
    return RegionEquals(Data, 0, Prefix.Data, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
    const std::u16string_view SuffixView(OrEmpty(Suffix));
    // The sizes are unsigned, so a Suffix longer than the text has to be ruled out before the
    // subtraction, which would wrap around.
    return SuffixView.size() <= Data.size() &&
           RegionEquals(Data, Data.size() - SuffixView.size(), SuffixView, SearchCase);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type SearchCase) const
{
    return Suffix.Data.size() <= Data.size() &&
           RegionEquals(Data, Data.size() - Suffix.Data.size(), Suffix.Data, SearchCase);
}

// An empty Prefix returns false although StartsWith accepts it, so true means that the text really
// became shorter. RemoveFromEnd keeps the same rule.
bool FString::RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase)
{
    if (Prefix.IsEmpty() || !StartsWith(Prefix, SearchCase))
    {
        return false;
    }
    Data.erase(0, Prefix.Data.size());
    return true;
}

bool FString::RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase)
{
    if (Suffix.IsEmpty() || !EndsWith(Suffix, SearchCase))
    {
        return false;
    }
    Data.erase(Data.size() - Suffix.Data.size());
    return true;
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
    FString Result(*this);
    Result.ReplaceInline(From, To, SearchCase);
    return Result;
}

// Makes one pass from left to right into a new string and never rescans what it wrote, so a To
// that contains From is no problem. Matches do not overlap: "aaa" with "aa" replaced by "b"
// becomes "ba" and returns 1.
int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
    // Copies, because From or To may point into this text.
    const std::u16string FromText(OrEmpty(From));
    const std::u16string ToText(OrEmpty(To));
    // An empty FromText would match without moving Index forward, and the loop would never end.
    if (FromText.empty() || Data.empty())
    {
        return 0;
    }
    std::u16string Result;
    int32 Replaced = 0;
    SIZE_T Index = 0;
    while (Index < Data.size())
    {
        if (RegionEquals(Data, Index, FromText, SearchCase))
        {
            Result.append(ToText);
            Index += FromText.size();
            ++Replaced;
        }
        else
        {
            Result.push_back(Data[Index]);
            ++Index;
        }
    }
    Data = std::move(Result);
    return Replaced;
}

void FString::ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase)
{
    for (TCHAR& Char : Data)
    {
        if (CharsEqual(Char, From, SearchCase))
        {
            Char = To;
        }
    }
}

// An Index equal to Len() is allowed and appends.
void FString::InsertAt(int32 Index, const FString& Str)
{
    if (Index < 0 || Index > Len())
    {
        KvArrayDetail::IndexOutOfBounds(Index, Len());
    }
    Data.insert(static_cast<SIZE_T>(Index), Str.Data);
}

void FString::InsertAt(int32 Index, TCHAR Char)
{
    InsertAt(Index, Chr(Char));
}

void FString::RemoveAt(int32 Index, int32 Count)
{
    // This comes before the range check, so removing nothing is accepted with any Index.
    if (Count <= 0)
    {
        return;
    }
    // Comparing with Len() - Index avoids the overflow that Index + Count could cause. An Index at
    // or past the end makes the difference zero or negative, so it is caught as well.
    if (Index < 0 || Count > Len() - Index)
    {
        KvArrayDetail::IndexOutOfBounds(Index, Len());
    }
    Data.erase(static_cast<SIZE_T>(Index), static_cast<SIZE_T>(Count));
}

FString FString::ToLower() const
{
    FString Result(*this);
    Result.ToLowerInline();
    return Result;
}

FString FString::ToUpper() const
{
    FString Result(*this);
    Result.ToUpperInline();
    return Result;
}

void FString::ToLowerInline()
{
    for (TCHAR& Char : Data)
    {
        Char = FChar::ToLower(Char);
    }
}

void FString::ToUpperInline()
{
    for (TCHAR& Char : Data)
    {
        Char = FChar::ToUpper(Char);
    }
}

FString FString::Reverse() const
{
    FString Result(*this);
    Result.ReverseString();
    return Result;
}

void FString::ReverseString()
{
    std::reverse(Data.begin(), Data.end());
}

FString FString::TrimStart() const
{
    SIZE_T First = 0;
    while (First < Data.size() && FChar::IsWhitespace(Data[First]))
    {
        ++First;
    }
    // First may equal the size when the text is all whitespace; substr allows that and returns
    // empty text.
    return FString(Data.substr(First));
}

FString FString::TrimEnd() const
{
    SIZE_T End = Data.size();
    while (End > 0 && FChar::IsWhitespace(Data[End - 1]))
    {
        --End;
    }
    return FString(Data.substr(0, End));
}

FString FString::TrimStartAndEnd() const
{
    return TrimStart().TrimEnd();
}

// Removes one pair of quotes at most. The size test keeps a lone quote character from counting as
// both the opening and the closing one.
FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
    const bool bQuoted = Data.size() >= 2 && Data.front() == u'"' && Data.back() == u'"';
    if (bQuotesRemoved != nullptr)
    {
        *bQuotesRemoved = bQuoted;
    }
    return bQuoted ? FString(Data.substr(1, Data.size() - 2)) : *this;
}

// ChCount is the total width wanted: a text of 3 units padded to 5 gets two spaces. Longer text is
// returned whole, never cut; RightPad does the same on the other side.
FString FString::LeftPad(int32 ChCount) const
{
    const int32 Pad = ChCount - Len();
    return Pad > 0 ? ChrN(Pad, u' ') + *this : *this;
}

FString FString::RightPad(int32 ChCount) const
{
    const int32 Pad = ChCount - Len();
    return Pad > 0 ? *this + ChrN(Pad, u' ') : *this;
}

// Splitting "a,,b" at "," gives "a", "" and "b"; bCullEmpty drops the middle one. A delimiter at
// the very end leaves a last empty piece, and empty text gives one empty piece, unless they are
// culled. The delimiter is matched case-sensitively.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty) const
{
    OutArray.Reset();
    const std::u16string_view DelimiterView(OrEmpty(Delimiter));
    // An empty delimiter would be found again and again at the same Start, so the text is returned
    // as a single piece.
    if (DelimiterView.empty())
    {
        if (!(bCullEmpty && Data.empty()))
        {
            OutArray.Add(*this);
        }
        return OutArray.Num();
    }
    SIZE_T Start = 0;
    while (true)
    {
        const SIZE_T Found = Data.find(DelimiterView, Start);
        const SIZE_T End = Found == std::u16string::npos ? Data.size() : Found;
        if (!bCullEmpty || End > Start)
        {
            OutArray.Add(FString(Data.substr(Start, End - Start)));
        }
        if (Found == std::u16string::npos)
        {
            break;
        }
        Start = Found + DelimiterView.size();
    }
    return OutArray.Num();
}

// Each whitespace character ends a piece by itself, so two spaces in a row produce an empty piece
// between them unless bCullEmpty is set.
int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelimiter, bool bCullEmpty) const
{
    OutArray.Reset();
    const std::u16string_view Extra(OrEmpty(ExtraDelimiter));
    std::u16string Piece;
    bool bPending = false;
    SIZE_T Index = 0;
    auto Flush = [&]()
    {
        if (!bCullEmpty || !Piece.empty())
        {
            OutArray.Add(FString(Piece));
        }
        Piece.clear();
        bPending = false;
    };
    while (Index < Data.size())
    {
        if (FChar::IsWhitespace(Data[Index]))
        {
            Flush();
            ++Index;
        }
        else if (!Extra.empty() && Data.compare(Index, Extra.size(), Extra) == 0)
        {
            Flush();
            Index += Extra.size();
        }
        else
        {
            Piece.push_back(Data[Index]);
            bPending = true;
            ++Index;
        }
    }
    // The loop flushes only at delimiters, so the text after the last one is still waiting here.
    // Without culling even an empty tail counts as a piece.
    if (bPending || !bCullEmpty)
    {
        Flush();
    }
    return OutArray.Num();
}

// LF, CR and CR LF each end a line. The loop also runs at Index == size, so the last line is added
// by the same code; "a" followed by LF gives "a" and an empty line unless empties are culled.
int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
    OutArray.Reset();
    SIZE_T Start = 0;
    SIZE_T Index = 0;
    while (Index <= Data.size())
    {
        const bool bAtEnd = Index == Data.size();
        if (bAtEnd || Data[Index] == u'\n' || Data[Index] == u'\r')
        {
            if (!bCullEmpty || Index > Start)
            {
                OutArray.Add(FString(Data.substr(Start, Index - Start)));
            }
            if (bAtEnd)
            {
                break;
            }
            // CR LF is one line break.
            if (Data[Index] == u'\r' && Index + 1 < Data.size() && Data[Index + 1] == u'\n')
            {
                ++Index;
            }
            Start = Index + 1;
        }
        ++Index;
    }
    return OutArray.Num();
}

// The separator goes into neither half. Splitting "a=b=c" at "=" gives "a" and "b=c" from the
// start, or "a=b" and "c" from the end. Without a match the outputs stay untouched, and either
// pointer may be null.
bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase,
                    ESearchDir::Type SearchDir) const
{
    const int32 Index = Find(InS, SearchCase, SearchDir);
    if (Index == INDEX_NONE)
    {
        return false;
    }
    // Compute both halves before writing, because an output may be this text.
    FString NewLeft = Left(Index);
    FString NewRight = Mid(Index + InS.Len());
    if (LeftS != nullptr)
    {
        *LeftS = std::move(NewLeft);
    }
    if (RightS != nullptr)
    {
        *RightS = std::move(NewRight);
    }
    return true;
}

// Takes one optional sign, digits and at most one point, with at least one digit somewhere. "-.5"
// and "5." pass; empty text, "+", "." and "1e5" do not.
bool FString::IsNumeric() const
{
    SIZE_T Index = 0;
    if (Index < Data.size() && (Data[Index] == u'-' || Data[Index] == u'+'))
    {
        ++Index;
    }
    bool bAnyDigit = false;
    bool bSeenPoint = false;
    for (; Index < Data.size(); ++Index)
    {
        const TCHAR Char = Data[Index];
        if (Char == u'.')
        {
            if (bSeenPoint)
            {
                return false;
            }
            bSeenPoint = true;
        }
        else if (FChar::IsDigit(Char))
        {
            bAnyDigit = true;
        }
        else
        {
            return false;
        }
    }
    return bAnyDigit;
}

FString FString::FromInt64(int64 Value)
{
    return Printf(TEXT("%lld"), Value);
}

FString FString::FromUInt64(uint64 Value)
{
    return Printf(TEXT("%llu"), Value);
}

// Drops trailing zeros but keeps at least MinFractionalDigits decimals. The value 2 is printed as
// "2.000000" and becomes "2" for 0 digits, "2.0" for 1 and "2.00000000" for 8.
FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
    FString Result = Printf(TEXT("%f"), Value);
    // A failed find turns into -1 here, so text without a point, as for infinity or NaN, is
    // returned unchanged.
    const int32 Point = static_cast<int32>(Result.Data.find(u'.'));
    if (Point < 0)
    {
        return Result;
    }
    // This is the shortest length allowed: in "2.500000" the point is at 1, so one decimal gives 1
    // + 1 + 1 = 3 and the result "2.5".
    const int32 MinEnd = MinFractionalDigits > 0 ? Point + 1 + MinFractionalDigits : Point;
    int32 End = Result.Len();
    while (End > MinEnd && Result.Data[static_cast<SIZE_T>(End - 1)] == u'0')
    {
        --End;
    }
    if (End == Point + 1)
    {
        // No decimals were asked for and none remain, so the point goes too.
        --End;
    }
    Result.Data.resize(static_cast<SIZE_T>(End));
    // "%f" gives six decimals; asking for more pads with zeros.
    while (Result.Len() < MinEnd)
    {
        Result.Data.push_back(u'0');
    }
    return Result;
}

FString FString::Chr(TCHAR Char)
{
    return FString(std::u16string(1, Char));
}

FString FString::ChrN(int32 Count, TCHAR Char)
{
    // A negative Count has to become 0 before the cast, which would otherwise turn it into a huge
    // size.
    return FString(std::u16string(static_cast<SIZE_T>(std::max(Count, 0)), Char));
}

// Case is not folded, so texts that are equal only under IgnoreCase can hash differently. The
// multiplication is meant to wrap at 32 bits.
uint32 GetTypeHash(const FString& Str)
{
    // FNV-1a over the code units.
    uint32 Hash = 2166136261u;
    for (const TCHAR Char : Str.View())
    {
        Hash ^= static_cast<uint32>(Char);
        Hash *= 16777619u;
    }
    return Hash;
}

// Stream is dereferenced without a check and must not be null.
void PrintTo(const FString& Str, std::ostream* Stream)
{
    *Stream << '"' << Str.ToUtf8() << '"';
}

// The engine's text type: UTF-16 in memory, value semantics, never a null character pointer.
#pragma once

#include "Containers/Array.h"
#include "HAL/Platform.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CString.h"
#include "Templates/TypeHash.h"

#include <array>
#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ESearchCase
{
enum Type
{
    CaseSensitive,
    IgnoreCase,
};
} // namespace ESearchCase

namespace ESearchDir
{
enum Type
{
    FromStart,
    FromEnd,
};
} // namespace ESearchDir

class FString;

// One argument of a formatted print, with the type it was passed as, so the format can be checked at run time.
struct FStringFormatArg
{
    enum class EKind : uint8
    {
        Signed,
        Unsigned,
        Float,
        WideText,
        Utf8Text,
        Pointer,
    };

    EKind Kind = EKind::Signed;
    // Size in bytes of the integer passed, for the C reinterpretation of %u on signed and %d on unsigned values.
    uint8 IntSize = 0;
    union
    {
        int64 Signed;
        uint64 Unsigned;
        double Float;
        const TCHAR* WideText;
        const ANSICHAR* Utf8Text;
        const void* Pointer;
    };

    FStringFormatArg() : Signed(0) {}
};

namespace KvPrintfDetail
{
template <typename T>
inline constexpr bool TAlwaysFalse = false;

template <typename T>
inline constexpr bool TIsFString = std::is_same_v<std::remove_cvref_t<T>, FString>;

template <typename ArgType>
FStringFormatArg MakeArg(const ArgType& Value)
{
    using T = std::decay_t<ArgType>;
    FStringFormatArg Arg;
    if constexpr (TIsFString<T>)
    {
        static_assert(TAlwaysFalse<T>, "An FString cannot be passed to a %s conversion: pass *Str instead.");
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        Arg.Kind = FStringFormatArg::EKind::Signed;
        Arg.IntSize = sizeof(int32);
        Arg.Signed = Value ? 1 : 0;
    }
    else if constexpr (std::is_enum_v<T>)
    {
        return MakeArg(static_cast<std::underlying_type_t<T>>(Value));
    }
    else if constexpr (std::is_integral_v<T> && sizeof(T) < sizeof(int32) && !std::is_same_v<T, ANSICHAR>)
    {
        // As in a C variadic call, integers narrower than int are promoted to int with their value kept, so
        // an unsigned byte of 255 prints 255 under %d.
        Arg.Kind = FStringFormatArg::EKind::Signed;
        Arg.IntSize = sizeof(int32);
        Arg.Signed = static_cast<int64>(Value);
    }
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
    {
        Arg.Kind = FStringFormatArg::EKind::Signed;
        Arg.IntSize = sizeof(T);
        Arg.Signed = static_cast<int64>(Value);
    }
    else if constexpr (std::is_integral_v<T>)
    {
        Arg.Kind = FStringFormatArg::EKind::Unsigned;
        Arg.IntSize = sizeof(T);
        Arg.Unsigned = static_cast<uint64>(Value);
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        Arg.Kind = FStringFormatArg::EKind::Float;
        Arg.Float = static_cast<double>(Value);
    }
    else if constexpr (std::is_same_v<T, const TCHAR*> || std::is_same_v<T, TCHAR*>)
    {
        Arg.Kind = FStringFormatArg::EKind::WideText;
        Arg.WideText = Value;
    }
    else if constexpr (std::is_same_v<T, const ANSICHAR*> || std::is_same_v<T, ANSICHAR*>)
    {
        Arg.Kind = FStringFormatArg::EKind::Utf8Text;
        Arg.Utf8Text = Value;
    }
    else if constexpr (std::is_same_v<T, std::nullptr_t>)
    {
        Arg.Kind = FStringFormatArg::EKind::Pointer;
        Arg.Pointer = nullptr;
    }
    else if constexpr (std::is_pointer_v<T> && !std::is_function_v<std::remove_pointer_t<T>>)
    {
        Arg.Kind = FStringFormatArg::EKind::Pointer;
        Arg.Pointer = static_cast<const void*>(Value);
    }
    else
    {
        static_assert(TAlwaysFalse<T>, "This type cannot be passed to a formatted print: pass a number, a "
                                       "character, a const TCHAR* (use *Str for FString and *Name.ToString() for "
                                       "FName) or a pointer.");
    }
    return Arg;
}
} // namespace KvPrintfDetail

class FString
{
public:
    using ElementType = TCHAR;

    FString() = default;
    FString(const FString&) = default;
    FString(FString&&) noexcept = default;
    FString& operator=(const FString&) = default;
    FString& operator=(FString&&) noexcept = default;

    // A null pointer gives the empty text.
    FString(const TCHAR* Str);
    // The bytes are read as UTF-8; malformed sequences become U+FFFD.
    FString(const ANSICHAR* Str);
    // Takes at most Count characters of Str, stopping early at a NUL.
    FString(int32 Count, const TCHAR* Str);
    explicit FString(std::u16string_view Str) : Data(Str) {}
    explicit FString(std::u16string&& Str) : Data(std::move(Str)) {}

    FString& operator=(const TCHAR* Str);

    // Never null: the empty text gives a pointer to a NUL.
    const TCHAR* operator*() const { return Data.c_str(); }

    TCHAR& operator[](int32 Index)
    {
        RangeCheck(Index);
        return Data[static_cast<SIZE_T>(Index)];
    }

    const TCHAR& operator[](int32 Index) const
    {
        RangeCheck(Index);
        return Data[static_cast<SIZE_T>(Index)];
    }

    int32 Len() const { return static_cast<int32>(Data.size()); }
    bool IsEmpty() const { return Data.empty(); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
    void Empty(int32 Slack = 0);
    void Reset(int32 NewReservedSize = 0);
    void Reserve(int32 CharacterCount);
    void Shrink() { Data.shrink_to_fit(); }

    std::u16string_view View() const { return Data; }
    const std::u16string& GetStdString() const { return Data; }
    // UTF-8 with the same rules as FTCHARToUTF8.
    std::string ToUtf8() const;
    static FString FromUtf8(std::string_view Utf8);

    // Equality and ordering compare code units exactly; use Equals or Compare to ignore case.
    friend bool operator==(const FString& A, const FString& B) { return A.Data == B.Data; }
    friend bool operator==(const FString& A, const TCHAR* B);
    friend std::strong_ordering operator<=>(const FString& A, const FString& B) { return A.Data <=> B.Data; }
    friend std::strong_ordering operator<=>(const FString& A, const TCHAR* B);

    bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
    int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

    FString& operator+=(const FString& Str) { return Append(Str); }
    FString& operator+=(const TCHAR* Str) { return Append(Str); }
    FString& operator+=(TCHAR Char) { return AppendChar(Char); }

    FString& Append(const FString& Str);
    FString& Append(const TCHAR* Str);
    FString& Append(const TCHAR* Str, int32 Count);
    FString& AppendChar(TCHAR Char);
    FString& AppendChars(const TCHAR* Str, int32 Count) { return Append(Str, Count); }
    FString& AppendInt(int32 Value);

    template <typename... ArgTypes>
    FString& Appendf(const TCHAR* Format, ArgTypes&&... Args);

    friend FString operator+(const FString& A, const FString& B);
    friend FString operator+(FString&& A, const FString& B);
    friend FString operator+(const FString& A, const TCHAR* B);
    friend FString operator+(FString&& A, const TCHAR* B);
    friend FString operator+(const TCHAR* A, const FString& B);
    friend FString operator+(const FString& A, TCHAR B);
    friend FString operator+(FString&& A, TCHAR B);

    // Counts are clamped to the text, so out-of-range arguments give a shorter (possibly empty) result.
    FString Left(int32 Count) const;
    FString LeftChop(int32 Count) const;
    FString Right(int32 Count) const;
    FString RightChop(int32 Count) const;
    FString Mid(int32 Start, int32 Count = std::numeric_limits<int32>::max()) const;
    void LeftInline(int32 Count) { *this = Left(Count); }
    void LeftChopInline(int32 Count) { *this = LeftChop(Count); }
    void RightInline(int32 Count) { *this = Right(Count); }
    void RightChopInline(int32 Count) { *this = RightChop(Count); }
    void MidInline(int32 Start, int32 Count = std::numeric_limits<int32>::max()) { *this = Mid(Start, Count); }

    // Searches ignore case unless told otherwise, as the engine's do. From the end, a match must end at or
    // before StartPosition.
    int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
               ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
    int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
               ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
    bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
                  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
    {
        return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
    }
    bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
                  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
    {
        return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
    }
    bool FindChar(TCHAR Char, int32& OutIndex) const;
    bool FindLastChar(TCHAR Char, int32& OutIndex) const;

    bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    bool RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
    bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

    // Replaces every non-overlapping occurrence, scanning left to right; an empty From replaces nothing.
    FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    // Returns how many occurrences were replaced.
    int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
    void ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

    void InsertAt(int32 Index, const FString& Str);
    void InsertAt(int32 Index, TCHAR Char);
    void RemoveAt(int32 Index, int32 Count = 1);

    FString ToLower() const;
    FString ToUpper() const;
    void ToLowerInline();
    void ToUpperInline();
    FString Reverse() const;
    void ReverseString();

    FString TrimStart() const;
    FString TrimEnd() const;
    FString TrimStartAndEnd() const;
    void TrimStartInline() { *this = TrimStart(); }
    void TrimEndInline() { *this = TrimEnd(); }
    void TrimStartAndEndInline() { *this = TrimStartAndEnd(); }
    // Removes one pair of surrounding double quotes, if present.
    FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;

    FString LeftPad(int32 ChCount) const;
    FString RightPad(int32 ChCount) const;

    // Splits at every Delimiter (matched case-sensitively) into OutArray, which is emptied first; returns the
    // number of pieces. An empty delimiter leaves the text whole.
    int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty = true) const;
    int32 ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelimiter = nullptr,
                           bool bCullEmpty = true) const;
    int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;

    // Splits at the first (or last) occurrence of InS. Returns false and leaves both outputs alone when there is
    // none; either output may be null.
    bool Split(const FString& InS, FString* LeftS, FString* RightS,
               ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
               ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

    // An optional sign, digits, and at most one decimal point with at least one digit somewhere.
    bool IsNumeric() const;
    bool ToBool() const { return FCString::ToBool(**this); }

    template <typename IntType>
    requires std::is_integral_v<IntType>
    static FString FromInt(IntType Value)
    {
        if constexpr (std::is_signed_v<IntType>)
        {
            return FromInt64(static_cast<int64>(Value));
        }
        else
        {
            return FromUInt64(static_cast<uint64>(Value));
        }
    }

    // Fixed notation with trailing zeros dropped, keeping at least MinFractionalDigits decimals.
    static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);

    static FString Chr(TCHAR Char);
    static FString ChrN(int32 Count, TCHAR Char);

    template <typename RangeType>
    static FString Join(const RangeType& Range, const TCHAR* Separator)
    {
        FString Result;
        bool bFirst = true;
        for (const auto& Element : Range)
        {
            if (!bFirst)
            {
                Result += Separator;
            }
            bFirst = false;
            Result += JoinElement(Element);
        }
        return Result;
    }

    // A C-style formatted print over TCHAR text, checked: each conversion must match the type passed, and a
    // mismatch, a missing argument or an unknown conversion prints "<bad format>" in its place. Numbers are
    // printed in the C locale.
    template <typename... ArgTypes>
    static FString Printf(const TCHAR* Format, ArgTypes&&... Args)
    {
        const std::array<FStringFormatArg, sizeof...(ArgTypes)> ArgArray = {KvPrintfDetail::MakeArg(Args)...};
        return PrintfImpl(Format, ArgArray.data(), static_cast<int32>(ArgArray.size()));
    }

    static FString PrintfImpl(const TCHAR* Format, const FStringFormatArg* Args, int32 NumArgs);

    SIZE_T GetAllocatedSize() const { return Data.capacity() * sizeof(TCHAR); }

private:
    std::u16string Data;

    void RangeCheck(int32 Index) const
    {
        if (Index < 0 || Index >= Len()) [[unlikely]]
        {
            KvArrayDetail::IndexOutOfBounds(Index, Len());
        }
    }

    static FString FromInt64(int64 Value);
    static FString FromUInt64(uint64 Value);

    static const FString& JoinElement(const FString& Element) { return Element; }
    static FString JoinElement(const TCHAR* Element) { return FString(Element); }
};

uint32 GetTypeHash(const FString& Str);

// Lets test frameworks print the text readably.
void PrintTo(const FString& Str, std::ostream* Stream);

template <>
struct std::hash<FString>
{
    std::size_t operator()(const FString& Str) const noexcept { return GetTypeHash(Str); }
};

template <typename... ArgTypes>
FString& FString::Appendf(const TCHAR* Format, ArgTypes&&... Args)
{
    return Append(Printf(Format, std::forward<ArgTypes>(Args)...));
}

template <typename... ArgTypes>
void FDebug::AssertFailedf(const char* Expr, const char* File, int32 Line, const TCHAR* Format, ArgTypes&&... Args)
{
    const FString Message = FString::Printf(Format, std::forward<ArgTypes>(Args)...);
    AssertFailed(Expr, File, Line, *Message);
}

// Engine-style helpers for printing values into text.
inline FString LexToString(const FString& Value)
{
    return Value;
}
inline FString LexToString(const TCHAR* Value)
{
    return FString(Value);
}
inline FString LexToString(bool Value)
{
    return Value ? FString(TEXT("true")) : FString(TEXT("false"));
}
template <typename T>
requires std::is_integral_v<T> FString LexToString(T Value)
{
    return FString::FromInt(Value);
}
inline FString LexToString(float Value)
{
    return FString::SanitizeFloat(Value);
}
inline FString LexToString(double Value)
{
    return FString::SanitizeFloat(Value);
}

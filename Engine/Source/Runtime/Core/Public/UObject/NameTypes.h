// The engine's interned name: a small index into a global table, compared without regard to case.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Templates/TypeHash.h"

#include <cstddef>
#include <functional>
#include <iosfwd>

// Well-known names with fixed indexes; only the none name is needed.
enum EName : uint32
{
    NAME_None = 0,
};

enum EFindName
{
    // Looks the text up and gives the none name when it is not in the table.
    FNAME_Find,
    // Adds the text to the table when it is new.
    FNAME_Add,
};

class FName
{
public:
    constexpr FName() = default;
    constexpr FName(EName) {}

    // Equal texts in any letter case give the same name; the spelling registered first is the one shown. A null
    // pointer, the empty text and "None" in any case give the none name.
    FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
    FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
    FName(const FString& Name, EFindName FindType = FNAME_Add);

    bool IsNone() const { return ComparisonIndex == 0; }
    // Every name, the none name included, is usable.
    bool IsValid() const { return true; }

    FString ToString() const;
    void ToString(FString& Out) const { Out = ToString(); }
    void AppendString(FString& Out) const;
    FString GetPlainNameString() const { return ToString(); }
    int32 GetNumber() const { return 0; }

    int32 GetComparisonIndex() const { return ComparisonIndex; }
    int32 GetDisplayIndex() const { return ComparisonIndex; }

    bool IsEqual(const FName& Other) const { return ComparisonIndex == Other.ComparisonIndex; }
    friend bool operator==(const FName& A, const FName& B) { return A.ComparisonIndex == B.ComparisonIndex; }
    // Compares against the text without adding it to the table.
    bool operator==(const TCHAR* Other) const;

    // Alphabetical, ignoring case; the order FName sorting uses.
    int32 Compare(const FName& Other) const;
    bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
    // Cheap but arbitrary order, for containers that only need some total order.
    bool FastLess(const FName& Other) const { return ComparisonIndex < Other.ComparisonIndex; }
    friend bool operator<(const FName& A, const FName& B) { return A.Compare(B) < 0; }
    friend bool operator>(const FName& A, const FName& B) { return B.Compare(A) < 0; }

    static int32 GetNumNames();

private:
    int32 ComparisonIndex = 0;

    void Init(std::u16string_view Text, EFindName FindType);
};

inline uint32 GetTypeHash(const FName& Name)
{
    return GetTypeHash(Name.GetComparisonIndex());
}

inline FString LexToString(const FName& Name)
{
    return Name.ToString();
}

void PrintTo(const FName& Name, std::ostream* Stream);

template <>
struct std::hash<FName>
{
    std::size_t operator()(const FName& Name) const noexcept
    {
        return static_cast<std::size_t>(Name.GetComparisonIndex());
    }
};

#include "UObject/NameTypes.h"

#include "Containers/StringConv.h"
#include "Misc/Char.h"

#include <deque>
#include <mutex>
#include <ostream>
#include <string>
#include <unordered_map>

namespace
{
// The table is reached through a function so that names made by static initialisers in any module find it
// constructed. Entries are never removed, so an index stays valid for the life of the process.
class FNameTable
{
public:
    static FNameTable& Get()
    {
        static FNameTable Table;
        return Table;
    }

    int32 FindOrAdd(std::u16string_view Text, EFindName FindType)
    {
        if (Text.empty())
        {
            return 0;
        }
        std::u16string Key = MakeKey(Text);
        std::lock_guard<std::mutex> Lock(Mutex);
        const auto Found = Lookup.find(Key);
        if (Found != Lookup.end())
        {
            return Found->second;
        }
        if (FindType == FNAME_Find)
        {
            return 0;
        }
        const int32 Index = static_cast<int32>(Entries.size());
        Entries.emplace_back(Text);
        Lookup.emplace(std::move(Key), Index);
        return Index;
    }

    FString GetText(int32 Index)
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        return FString(std::u16string_view(Entries[static_cast<SIZE_T>(Index)]));
    }

    int32 Num()
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        return static_cast<int32>(Entries.size());
    }

private:
    std::mutex Mutex;
    std::deque<std::u16string> Entries;
    std::unordered_map<std::u16string, int32> Lookup;

    FNameTable()
    {
        Entries.emplace_back(u"None");
        Lookup.emplace(MakeKey(u"None"), 0);
    }

    static std::u16string MakeKey(std::u16string_view Text)
    {
        std::u16string Key(Text);
        for (char16_t& Char : Key)
        {
            Char = FChar::ToLower(Char);
        }
        return Key;
    }
};
} // namespace

FName::FName(const TCHAR* Name, EFindName FindType)
{
    Init(Name != nullptr ? std::u16string_view(Name) : std::u16string_view(), FindType);
}

FName::FName(const ANSICHAR* Name, EFindName FindType)
{
    const std::u16string Wide = Name != nullptr ? FUtf8Conv::Decode(Name) : std::u16string();
    Init(Wide, FindType);
}

FName::FName(const FString& Name, EFindName FindType)
{
    Init(Name.View(), FindType);
}

void FName::Init(std::u16string_view Text, EFindName FindType)
{
    ComparisonIndex = FNameTable::Get().FindOrAdd(Text, FindType);
}

FString FName::ToString() const
{
    return FNameTable::Get().GetText(ComparisonIndex);
}

void FName::AppendString(FString& Out) const
{
    Out += ToString();
}

bool FName::operator==(const TCHAR* Other) const
{
    const FString Text = ToString();
    if (Other == nullptr || *Other == 0)
    {
        return IsNone();
    }
    return FCString::Stricmp(*Text, Other) == 0;
}

int32 FName::Compare(const FName& Other) const
{
    if (ComparisonIndex == Other.ComparisonIndex)
    {
        return 0;
    }
    return ToString().Compare(Other.ToString(), ESearchCase::IgnoreCase);
}

int32 FName::GetNumNames()
{
    return FNameTable::Get().Num();
}

void PrintTo(const FName& Name, std::ostream* Stream)
{
    *Stream << Name.ToString().ToUtf8();
}

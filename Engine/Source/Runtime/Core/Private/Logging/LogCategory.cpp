#include "Logging/LogCategory.h"

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Logging/LogVerbosity.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace
{
// Reached through a function so categories defined in any module's static initialisers can register.
struct FCategoryRegistry
{
    std::mutex Mutex;
    std::unordered_map<FName, FLogCategoryBase*> Categories;
    std::unordered_map<FName, ELogVerbosity::Type> Pending;

    static FCategoryRegistry& Get()
    {
        static FCategoryRegistry Registry;
        return Registry;
    }
};
} // namespace

FLogCategoryBase::FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type InDefaultVerbosity,
                                   ELogVerbosity::Type InCompileTimeVerbosity)
    : CategoryFName(CategoryName), Verbosity(InDefaultVerbosity), DefaultVerbosity(InDefaultVerbosity),
      CompileTimeVerbosity(InCompileTimeVerbosity)
{
    SetVerbosity(InDefaultVerbosity);
    FCategoryRegistry& Registry = FCategoryRegistry::Get();
    ELogVerbosity::Type Override = ELogVerbosity::NoLogging;
    bool bHasOverride = false;
    {
        std::lock_guard<std::mutex> Lock(Registry.Mutex);
        Registry.Categories[CategoryFName] = this;
        const auto Found = Registry.Pending.find(CategoryFName);
        if (Found != Registry.Pending.end())
        {
            Override = Found->second;
            bHasOverride = true;
        }
    }
    if (bHasOverride)
    {
        SetVerbosity(Override);
    }
}

FLogCategoryBase::~FLogCategoryBase()
{
    FCategoryRegistry& Registry = FCategoryRegistry::Get();
    std::lock_guard<std::mutex> Lock(Registry.Mutex);
    const auto Found = Registry.Categories.find(CategoryFName);
    if (Found != Registry.Categories.end() && Found->second == this)
    {
        Registry.Categories.erase(Found);
    }
}

void FLogCategoryBase::SetVerbosity(ELogVerbosity::Type NewVerbosity)
{
    const uint8 Level = std::min<uint8>(NewVerbosity & ELogVerbosity::VerbosityMask, ELogVerbosity::VeryVerbose);
    Verbosity = static_cast<ELogVerbosity::Type>(std::min<uint8>(Level, CompileTimeVerbosity));
}

void FLogSuppression::SetVerbosity(const FName& Category, ELogVerbosity::Type Verbosity)
{
    FCategoryRegistry& Registry = FCategoryRegistry::Get();
    FLogCategoryBase* Found = nullptr;
    {
        std::lock_guard<std::mutex> Lock(Registry.Mutex);
        Registry.Pending[Category] = Verbosity;
        const auto It = Registry.Categories.find(Category);
        Found = It != Registry.Categories.end() ? It->second : nullptr;
    }
    if (Found != nullptr)
    {
        Found->SetVerbosity(Verbosity);
    }
}

ELogVerbosity::Type FLogSuppression::GetVerbosity(const FName& Category)
{
    const FLogCategoryBase* Found = FindCategory(Category);
    return Found != nullptr ? Found->GetVerbosity() : ELogVerbosity::NoLogging;
}

FLogCategoryBase* FLogSuppression::FindCategory(const FName& Category)
{
    FCategoryRegistry& Registry = FCategoryRegistry::Get();
    std::lock_guard<std::mutex> Lock(Registry.Mutex);
    const auto It = Registry.Categories.find(Category);
    return It != Registry.Categories.end() ? It->second : nullptr;
}

bool FLogSuppression::ApplyCommands(const FString& Commands)
{
    TArray<FString> Entries;
    Commands.ParseIntoArray(Entries, TEXT(","), true);
    TArray<std::pair<FName, ELogVerbosity::Type>> Parsed;
    for (const FString& Entry : Entries)
    {
        TArray<FString> Words;
        Entry.ParseIntoArrayWS(Words);
        if (Words.Num() == 0)
        {
            continue;
        }
        if (Words.Num() != 2)
        {
            return false;
        }
        const ELogVerbosity::Type Verbosity = ParseLogVerbosityFromString(Words[1]);
        if (Verbosity == ELogVerbosity::NoLogging && !Words[1].Equals(TEXT("NoLogging"), ESearchCase::IgnoreCase) &&
            !Words[1].Equals(TEXT("Off"), ESearchCase::IgnoreCase))
        {
            return false;
        }
        Parsed.Add({FName(Words[0]), Verbosity});
    }
    for (const auto& [Category, Verbosity] : Parsed)
    {
        SetVerbosity(Category, Verbosity);
    }
    return true;
}

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
    switch (Verbosity & ELogVerbosity::VerbosityMask)
    {
    case ELogVerbosity::NoLogging:
        return TEXT("NoLogging");
    case ELogVerbosity::Fatal:
        return TEXT("Fatal");
    case ELogVerbosity::Error:
        return TEXT("Error");
    case ELogVerbosity::Warning:
        return TEXT("Warning");
    case ELogVerbosity::Display:
        return TEXT("Display");
    case ELogVerbosity::Log:
        return TEXT("Log");
    case ELogVerbosity::Verbose:
        return TEXT("Verbose");
    case ELogVerbosity::VeryVerbose:
        return TEXT("VeryVerbose");
    default:
        return TEXT("UnknownVerbosity");
    }
}

ELogVerbosity::Type ParseLogVerbosityFromString(const FString& Text)
{
    static constexpr ELogVerbosity::Type Levels[] = {
        ELogVerbosity::NoLogging, ELogVerbosity::Fatal, ELogVerbosity::Error,   ELogVerbosity::Warning,
        ELogVerbosity::Display,   ELogVerbosity::Log,   ELogVerbosity::Verbose, ELogVerbosity::VeryVerbose,
    };
    for (const ELogVerbosity::Type Level : Levels)
    {
        if (Text.Equals(ToString(Level), ESearchCase::IgnoreCase))
        {
            return Level;
        }
    }
    if (Text.Equals(TEXT("All"), ESearchCase::IgnoreCase))
    {
        return ELogVerbosity::All;
    }
    return ELogVerbosity::NoLogging;
}

// A named log category with a verbosity that can be changed at run time, by object or by name.
#pragma once

#include "HAL/Platform.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

class FLogCategoryBase
{
public:
    FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type InDefaultVerbosity,
                     ELogVerbosity::Type InCompileTimeVerbosity);
    ~FLogCategoryBase();
    FLogCategoryBase(const FLogCategoryBase&) = delete;
    FLogCategoryBase& operator=(const FLogCategoryBase&) = delete;

    const FName& GetCategoryName() const { return CategoryFName; }
    ELogVerbosity::Type GetVerbosity() const { return Verbosity; }
    ELogVerbosity::Type GetDefaultVerbosity() const { return DefaultVerbosity; }
    ELogVerbosity::Type GetCompileTimeVerbosity() const { return CompileTimeVerbosity; }

    // Never above the compile-time verbosity; fatal lines are never suppressed.
    void SetVerbosity(ELogVerbosity::Type NewVerbosity);
    void ResetVerbosity() { SetVerbosity(DefaultVerbosity); }

    bool IsSuppressed(ELogVerbosity::Type LineVerbosity) const
    {
        const uint8 Level = LineVerbosity & ELogVerbosity::VerbosityMask;
        return Level != ELogVerbosity::Fatal && Level > Verbosity;
    }

private:
    FName CategoryFName;
    ELogVerbosity::Type Verbosity;
    ELogVerbosity::Type DefaultVerbosity;
    ELogVerbosity::Type CompileTimeVerbosity;
};

template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
    static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;

    explicit FLogCategory(const TCHAR* CategoryName)
        : FLogCategoryBase(CategoryName, InDefaultVerbosity, InCompileTimeVerbosity)
    {
    }
};

// Changes categories by name, for command lines, configuration and tests. A setting made before the category
// exists is applied when it registers.
struct FLogSuppression
{
    static void SetVerbosity(const FName& Category, ELogVerbosity::Type Verbosity);
    // The category's current verbosity, or NoLogging for an unknown name.
    static ELogVerbosity::Type GetVerbosity(const FName& Category);
    static FLogCategoryBase* FindCategory(const FName& Category);
    // Applies "Category Verbosity, Category Verbosity" lists; returns false and changes nothing on a malformed
    // list.
    static bool ApplyCommands(const FString& Commands);
};

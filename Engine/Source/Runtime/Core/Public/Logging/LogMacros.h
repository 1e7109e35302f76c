// The UE_LOG family: type-checked formatted lines sent to every output device through GLog.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

#include <type_traits>
#include <utility>

// Formats log lines, passes them on, and supplies the macros that create categories and decide
// whether a line is logged. UE_LOG first drops, at compile time, lines above the category's
// compile-time verbosity, then tests the run-time verbosity, and only then calls Logf, which
// builds the text and hands it to Log. Fatal lines skip both tests and go through LogfFatal to
// LogFatal. The category macros give each category a struct type of its own, because the
// compile-time test reads its limit from that type and not from the object.
struct FMsg
{
    static void Log(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Text);
    // Logs the line as fatal, flushes every device and aborts the process.
    [[noreturn]] static void LogFatal(const FName& Category, const TCHAR* Text);

    // Does not look at the category's verbosity; that test sits in UE_LOG. A direct call therefore
    // formats its text and passes it to Log even for a suppressed category.
    template <typename... ArgTypes>
    static void Logf(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format, ArgTypes&&... Args)
    {
        // The pointer passed to Log points into this local string, so it is valid only until Logf
        // returns.
        const FString Text = FString::Printf(Format, std::forward<ArgTypes>(Args)...);
        Log(Category, Verbosity, *Text);
    }

    // Takes no verbosity, since the line is always fatal. The noreturn promise holds only because
    // LogFatal never returns.
    template <typename... ArgTypes>
    [[noreturn]] static void LogfFatal(const FName& Category, const TCHAR* Format, ArgTypes&&... Args)
    {
        const FString Text = FString::Printf(Format, std::forward<ArgTypes>(Args)...);
        LogFatal(Category, *Text);
    }
};

// For LogTemp this declares the type FLogCategoryLogTemp and an extern object LogTemp whose text
// name is "LogTemp". The object still needs one DEFINE_LOG_CATEGORY in a single source file.
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                              \
    extern struct FLogCategory##CategoryName                                                                           \
        : public ::FLogCategory<::ELogVerbosity::DefaultVerbosity, ::ELogVerbosity::CompileTimeVerbosity>              \
    {                                                                                                                  \
        FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                            \
    } CategoryName;

// Needs the matching DECLARE_LOG_CATEGORY_EXTERN in view, since the struct and both verbosities
// come from there.
#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

// Declares and defines in one step with internal linkage, so each source file that expands it gets
// a separate category object with its own run-time verbosity.
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                               \
    static struct FLogCategory##CategoryName                                                                           \
        : public ::FLogCategory<::ELogVerbosity::DefaultVerbosity, ::ELogVerbosity::CompileTimeVerbosity>              \
    {                                                                                                                  \
        FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                            \
    } CategoryName;

// A constant expression, as "if constexpr" in UE_LOG requires. With a compile-time verbosity of
// Warning (3), an Error line (2) is kept and a Log line (5) is dropped. The reference is stripped
// so that a category reached through a reference works too, but it must have its FLogCategory
// type, not FLogCategoryBase.
#define KV_LOG_COMPILED_IN(CategoryName, Verbosity)                                                                    \
    ((::ELogVerbosity::Verbosity & ::ELogVerbosity::VerbosityMask) <=                                                  \
     std::remove_cvref_t<decltype(CategoryName)>::CompileTimeVerbosity)

// A fatal line always logs and never returns; other lines cost one comparison when suppressed.
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                   \
    do                                                                                                                 \
    {                                                                                                                  \
        if constexpr (::ELogVerbosity::Verbosity == ::ELogVerbosity::Fatal)                                            \
        {                                                                                                              \
            ::FMsg::LogfFatal(CategoryName.GetCategoryName(), Format __VA_OPT__(, ) __VA_ARGS__);                      \
        }                                                                                                              \
        else if constexpr (KV_LOG_COMPILED_IN(CategoryName, Verbosity))                                                \
        {                                                                                                              \
            if (!CategoryName.IsSuppressed(::ELogVerbosity::Verbosity))                                                \
            {                                                                                                          \
                ::FMsg::Logf(CategoryName.GetCategoryName(), ::ELogVerbosity::Verbosity,                               \
                             Format __VA_OPT__(, ) __VA_ARGS__);                                                       \
            }                                                                                                          \
        }                                                                                                              \
    } while (0)

// The condition is evaluated even when the category is suppressed or the line is compiled out; the
// format arguments are evaluated only if the line is really logged.
#define UE_CLOG(Condition, CategoryName, Verbosity, Format, ...)                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        if (Condition)                                                                                                 \
        {                                                                                                              \
            UE_LOG(CategoryName, Verbosity, Format __VA_OPT__(, ) __VA_ARGS__);                                        \
        }                                                                                                              \
    } while (0)

// Lets a caller skip costly work that only feeds a log line. For LogTemp at its default Log (5),
// Verbose (6) is compiled in but suppressed, so this gives false.
#define UE_LOG_ACTIVE(CategoryName, Verbosity)                                                                         \
    (KV_LOG_COMPILED_IN(CategoryName, Verbosity) && !CategoryName.IsSuppressed(::ELogVerbosity::Verbosity))

#define UE_GET_LOG_VERBOSITY(CategoryName) CategoryName.GetVerbosity()
// Takes the bare name of a verbosity, such as Warning; a value held in a variable has to go
// through SetVerbosity directly.
#define UE_SET_LOG_VERBOSITY(CategoryName, Verbosity) CategoryName.SetVerbosity(::ELogVerbosity::Verbosity)

// Verbose and VeryVerbose lines are compiled in but stay hidden until the run-time verbosity is
// raised above Log.
DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All);

// Run-time checks of programming errors: a failed check logs what failed and where, then stops the process.
#pragma once

#include "HAL/Platform.h"

struct FDebug
{
    // Logs "Assertion failed: <Expr>" with the place and the optional message as a fatal line, then aborts.
    [[noreturn]] static void AssertFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Message);

    // Formats the message with FString::Printf; defined with FString, so checkf needs Containers/UnrealString.h.
    template <typename... ArgTypes>
    [[noreturn]] static void AssertFailedf(const char* Expr, const char* File, int32 Line, const TCHAR* Format,
                                           ArgTypes&&... Args);

    // Logs a failed ensure as an error and lets the caller carry on.
    static void EnsureFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Message);
};

#define check(expr)                                                                                                    \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(expr)) [[unlikely]]                                                                                      \
        {                                                                                                              \
            ::FDebug::AssertFailed(#expr, __FILE__, __LINE__, nullptr);                                                \
        }                                                                                                              \
    } while (0)

#define checkf(expr, format, ...)                                                                                      \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(expr)) [[unlikely]]                                                                                      \
        {                                                                                                              \
            ::FDebug::AssertFailedf(#expr, __FILE__, __LINE__, format __VA_OPT__(, ) __VA_ARGS__);                     \
        }                                                                                                              \
    } while (0)

// Unlike check, the expression is evaluated in every build, so it may have side effects.
#define verify(expr) check(expr)
#define verifyf(expr, format, ...) checkf(expr, format __VA_OPT__(, ) __VA_ARGS__)

#define checkNoEntry() ::FDebug::AssertFailed("Enclosing block should never be called", __FILE__, __LINE__, nullptr)

#if defined(NDEBUG)
#define checkSlow(expr)                                                                                                \
    do                                                                                                                 \
    {                                                                                                                  \
    } while (0)
#else
#define checkSlow(expr) check(expr)
#endif

// Evaluates to the expression's truth; a false one is logged as an error but does not stop the process.
#define ensure(expr) (static_cast<bool>(expr) || (::FDebug::EnsureFailed(#expr, __FILE__, __LINE__, nullptr), false))
#define ensureMsgf(expr, message)                                                                                      \
    (static_cast<bool>(expr) || (::FDebug::EnsureFailed(#expr, __FILE__, __LINE__, message), false))

/*
 * Turns failed checks into log messages. DescribeFailure builds the text that asserts and ensures
 * share; an assert then goes out through FMsg::LogFatal, an ensure through GLog at Error
 * verbosity. The array and map helpers word their own messages and use LogFatal too.
 */
#include "Misc/AssertionMacros.h"

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDeviceRedirector.h"

#include <cstdlib>

namespace
{
FString DescribeFailure(const TCHAR* Kind, const char* Expr, const char* File, int32 Line, const TCHAR* Message)
{
    FString Text = FString::Printf(TEXT("%s failed: %s [File:%s] [Line: %d]"), Kind, Expr, File, Line);
    // A null message and one that starts with the terminator both leave a single line; other
    // messages follow on a second line.
    if (Message != nullptr && *Message != 0)
    {
        Text += TEXT("\n");
        Text += Message;
    }
    return Text;
}
} // namespace

void FDebug::AssertFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Message)
{
    const FString Text = DescribeFailure(TEXT("Assertion"), Expr, File, Line, Message);
    FMsg::LogFatal(FName(TEXT("LogCore")), *Text);
}

void FDebug::EnsureFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Message)
{
    const FString Text = DescribeFailure(TEXT("Ensure condition"), Expr, File, Line, Message);
    GLog->Serialize(*Text, ELogVerbosity::Error, FName(TEXT("LogOutputDevice")));
}

namespace KvArrayDetail
{
// Index -1 into three elements reads "Array index out of bounds: -1 into an array of size 3".
void IndexOutOfBounds(int32 Index, int32 Num)
{
    const FString Text = FString::Printf(TEXT("Array index out of bounds: %d into an array of size %d"), Index, Num);
    FMsg::LogFatal(FName(TEXT("LogCore")), *Text);
}

// Requested is 64 bits wide because the size it reports does not fit an int32.
void SizeOverflow(int64 Requested)
{
    const FString Text = FString::Printf(TEXT("Array size %lld exceeds the largest int32"), Requested);
    FMsg::LogFatal(FName(TEXT("LogCore")), *Text);
}

void NegativeCount(int64 Count)
{
    const FString Text = FString::Printf(TEXT("Negative array element count %lld"), Count);
    FMsg::LogFatal(FName(TEXT("LogCore")), *Text);
}
} // namespace KvArrayDetail

namespace KvMapDetail
{
void MissingKey()
{
    FMsg::LogFatal(FName(TEXT("LogCore")), TEXT("Map key not found"));
}
} // namespace KvMapDetail

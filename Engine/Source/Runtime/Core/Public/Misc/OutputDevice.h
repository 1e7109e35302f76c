// A destination for log lines: the console, a file, a test's capture.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

#include <utility>

class FOutputDevice
{
public:
    FOutputDevice() = default;
    FOutputDevice(const FOutputDevice&) = default;
    FOutputDevice& operator=(const FOutputDevice&) = default;
    virtual ~FOutputDevice() = default;

    // Text is one log line without its line break; Category may be the none name for uncategorised output.
    virtual void Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category) = 0;
    virtual void Flush() {}
    // Called once before the device is dropped, so it can close what it holds.
    virtual void TearDown() {}
    virtual bool CanBeUsedOnAnyThread() const { return false; }

    void Log(const TCHAR* Text) { Serialize(Text, ELogVerbosity::Log, FName()); }
    void Log(const FString& Text) { Serialize(*Text, ELogVerbosity::Log, FName()); }
    void Log(ELogVerbosity::Type Verbosity, const FString& Text) { Serialize(*Text, Verbosity, FName()); }
    void Log(const FName& Category, ELogVerbosity::Type Verbosity, const FString& Text)
    {
        Serialize(*Text, Verbosity, Category);
    }

    template <typename... ArgTypes>
    void Logf(const TCHAR* Format, ArgTypes&&... Args)
    {
        Log(FString::Printf(Format, std::forward<ArgTypes>(Args)...));
    }

    template <typename... ArgTypes>
    void Logf(ELogVerbosity::Type Verbosity, const TCHAR* Format, ArgTypes&&... Args)
    {
        Log(Verbosity, FString::Printf(Format, std::forward<ArgTypes>(Args)...));
    }

    // "Category: Verbosity: Text"; the verbosity word is left out for Log, and the category for none.
    static FString FormatLogLine(ELogVerbosity::Type Verbosity, const FName& Category, const TCHAR* Text);
};

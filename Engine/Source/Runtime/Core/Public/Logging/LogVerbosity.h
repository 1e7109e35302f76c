// How important a log line is; a category shows the lines at or above its verbosity.
#pragma once

#include "HAL/Platform.h"

class FString;

namespace ELogVerbosity
{
enum Type : uint8
{
    NoLogging = 0,
    // Logged, then the process stops.
    Fatal,
    Error,
    Warning,
    Display,
    Log,
    Verbose,
    VeryVerbose,
    All = VeryVerbose,
    NumVerbosity,
    VerbosityMask = 0xf,
};
} // namespace ELogVerbosity

// "Fatal", "Error", "Warning", "Display", "Log", "Verbose", "VeryVerbose", or "NoLogging".
const TCHAR* ToString(ELogVerbosity::Type Verbosity);

// Accepts the names above in any case, and "All"; anything else gives NoLogging.
ELogVerbosity::Type ParseLogVerbosityFromString(const FString& Text);

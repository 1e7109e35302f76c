// Collects log lines while it lives, for tests that check what was logged.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"
#include "UObject/NameTypes.h"

struct FCapturedLogLine
{
    FName Category;
    ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
    FString Text;
};

class FLogCapture final : public FOutputDevice
{
public:
    // Registers with GLog; with bMuteStdErr the standard-error device is detached until the capture ends.
    explicit FLogCapture(bool bMuteStdErr = true);
    ~FLogCapture() override;
    FLogCapture(const FLogCapture&) = delete;
    FLogCapture& operator=(const FLogCapture&) = delete;

    void Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category) override;
    bool CanBeUsedOnAnyThread() const override { return true; }

    const TArray<FCapturedLogLine>& GetLines() const { return Lines; }
    void Clear() { Lines.Empty(); }

    // True when some captured line contains the text (case-sensitive), optionally of one category.
    bool Contains(const TCHAR* Substring, const FName& Category = FName()) const;
    int32 CountContaining(const TCHAR* Substring, const FName& Category = FName()) const;
    int32 CountAtVerbosity(ELogVerbosity::Type Verbosity) const;

private:
    TArray<FCapturedLogLine> Lines;
    bool bMutedStdErr = false;
};

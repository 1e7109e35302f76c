/*
 * Routes each log line from the logging entry points to the registered output devices. FMsg::Log
 * hands ordinary lines to the redirector, which fans them out under one lock, while fatal lines go
 * through LogFatal, which writes, flushes and aborts. FLogCapture is a device that registers
 * itself for its lifetime and keeps the lines in memory to be counted. The device list holds raw
 * pointers, so a device has to be removed before it is destroyed; the redirector's own standard
 * error device is the entry it starts with and returns to after TearDown.
 */
#include "Containers/StringConv.h"
#include "Logging/LogCapture.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDevice.h"
#include "Misc/OutputDeviceRedirector.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

DEFINE_LOG_CATEGORY(LogTemp);
DEFINE_LOG_CATEGORY(LogCore);

// Leaves out the parts that carry no information: an empty category and the plain Log level. A
// LogCore line with the text "ready" becomes "LogCore: ready" at Log level and gains a verbosity
// name before the text at other levels.
FString FOutputDevice::FormatLogLine(ELogVerbosity::Type Verbosity, const FName& Category, const TCHAR* Text)
{
    FString Line;
    if (!Category.IsNone())
    {
        Line += Category.ToString();
        Line += TEXT(": ");
    }
    // Masking drops bits outside the level, so a Log line with extra flag bits still counts as
    // Log.
    if ((Verbosity & ELogVerbosity::VerbosityMask) != ELogVerbosity::Log)
    {
        Line += ToString(Verbosity);
        Line += TEXT(": ");
    }
    Line += Text;
    return Line;
}

void FOutputDeviceStdErr::Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category)
{
    std::string Bytes = FormatLogLine(Verbosity, Category, Text).ToUtf8();
    // The newline joins the text before the write, so the line goes out in one fwrite call.
    Bytes.push_back('\n');
    std::fwrite(Bytes.data(), 1, Bytes.size(), stderr);
}

void FOutputDeviceStdErr::Flush()
{
    std::fflush(stderr);
}

FOutputDeviceRedirector::FOutputDeviceRedirector()
{
    Devices.push_back(&StdErr);
}

FOutputDeviceRedirector* FOutputDeviceRedirector::Get()
{
    // Never destroyed, so lines logged by static destructors still have somewhere to go.
    static FOutputDeviceRedirector* Instance = new FOutputDeviceRedirector();
    return Instance;
}

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* Device)
{
    if (Device == nullptr)
    {
        return;
    }
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    // Adding a device twice keeps one entry; otherwise it would receive each line twice.
    if (std::find(Devices.begin(), Devices.end(), Device) == Devices.end())
    {
        Devices.push_back(Device);
    }
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* Device)
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    // A device that isn't registered, null included, leaves the list unchanged.
    Devices.erase(std::remove(Devices.begin(), Devices.end(), Device), Devices.end());
}

bool FOutputDeviceRedirector::IsRedirectingTo(FOutputDevice* Device) const
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    return std::find(Devices.begin(), Devices.end(), Device) != Devices.end();
}

void FOutputDeviceRedirector::Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category)
{
    // The mutex must be recursive: IsRedirectingTo below locks it again, as does a device that
    // logs or changes the list from inside its own Serialize.
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    // A copy, because a device may add or remove devices while it handles the line.
    const std::vector<FOutputDevice*> Targets = Devices;
    for (FOutputDevice* Device : Targets)
    {
        // A device removed by an earlier one in this loop is skipped, as it may already be gone.
        // One added during the loop waits for the next line.
        if (IsRedirectingTo(Device))
        {
            Device->Serialize(Text, Verbosity, Category);
        }
    }
}

void FOutputDeviceRedirector::Flush()
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    const std::vector<FOutputDevice*> Targets = Devices;
    for (FOutputDevice* Device : Targets)
    {
        Device->Flush();
    }
}

void FOutputDeviceRedirector::TearDown()
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    const std::vector<FOutputDevice*> Targets = Devices;
    for (FOutputDevice* Device : Targets)
    {
        Device->Flush();
        // Standard error is flushed but not torn down, because it goes back into the list below
        // and serves lines logged later.
        if (Device != &StdErr)
        {
            Device->TearDown();
        }
    }
    Devices.clear();
    Devices.push_back(&StdErr);
}

void FMsg::Log(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Text)
{
    if ((Verbosity & ELogVerbosity::VerbosityMask) == ELogVerbosity::Fatal)
    {
        // Ends in std::abort, so control doesn't reach the Serialize call below.
        LogFatal(Category, Text);
    }
    GLog->Serialize(Text, Verbosity, Category);
}

void FMsg::LogFatal(const FName& Category, const TCHAR* Text)
{
    FOutputDeviceRedirector* Redirector = GLog;
    // Make sure the reason reaches a person even when a capture has detached standard error.
    if (!Redirector->IsRedirectingTo(Redirector->GetStdErrDevice()))
    {
        Redirector->GetStdErrDevice()->Serialize(Text, ELogVerbosity::Fatal, Category);
    }
    Redirector->Serialize(Text, ELogVerbosity::Fatal, Category);
    // abort doesn't promise to flush buffered output, so the flush has to come before it.
    Redirector->Flush();
    std::abort();
}

FLogCapture::FLogCapture(bool bMuteStdErr)
{
    FOutputDeviceRedirector* Redirector = GLog;
    // The flag records that this capture did the detaching. With two nested muting captures, the
    // inner one finds standard error already gone, leaves the flag alone and so doesn't reattach
    // it while the outer one still runs.
    if (bMuteStdErr && Redirector->IsRedirectingTo(Redirector->GetStdErrDevice()))
    {
        Redirector->RemoveOutputDevice(Redirector->GetStdErrDevice());
        bMutedStdErr = true;
    }
    Redirector->AddOutputDevice(this);
}

FLogCapture::~FLogCapture()
{
    FOutputDeviceRedirector* Redirector = GLog;
    // Unregistering comes first, so no further line reaches this object once its members are being
    // destroyed.
    Redirector->RemoveOutputDevice(this);
    if (bMutedStdErr)
    {
        Redirector->AddOutputDevice(Redirector->GetStdErrDevice());
    }
}

void FLogCapture::Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category)
{
    Lines.Add(FCapturedLogLine{Category, Verbosity, FString(Text)});
}

// Counts matching lines, not occurrences: "a a" adds one for "a". An empty category matches every
// line, and the search covers the message text without its category prefix.
int32 FLogCapture::CountContaining(const TCHAR* Substring, const FName& Category) const
{
    int32 Count = 0;
    for (const FCapturedLogLine& Line : Lines)
    {
        if ((Category.IsNone() || Line.Category == Category) &&
            Line.Text.Contains(Substring, ESearchCase::CaseSensitive))
        {
            ++Count;
        }
    }
    return Count;
}

bool FLogCapture::Contains(const TCHAR* Substring, const FName& Category) const
{
    return CountContaining(Substring, Category) > 0;
}

int32 FLogCapture::CountAtVerbosity(ELogVerbosity::Type Verbosity) const
{
    int32 Count = 0;
    for (const FCapturedLogLine& Line : Lines)
    {
        // Matches this exact level, not the more severe ones as well.
        if ((Line.Verbosity & ELogVerbosity::VerbosityMask) == (Verbosity & ELogVerbosity::VerbosityMask))
        {
            ++Count;
        }
    }
    return Count;
}

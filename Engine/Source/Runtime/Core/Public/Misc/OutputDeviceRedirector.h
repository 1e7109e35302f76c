// The process-wide log fan-out (GLog): every line goes to every registered device.
#pragma once

#include "Misc/OutputDevice.h"

#include <mutex>
#include <vector>

// Writes each line to standard error as FOutputDevice::FormatLogLine gives it.
class FOutputDeviceStdErr final : public FOutputDevice
{
public:
    void Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category) override;
    void Flush() override;
    bool CanBeUsedOnAnyThread() const override { return true; }
};

class FOutputDeviceRedirector final : public FOutputDevice
{
public:
    // Created on first use with the standard-error device registered, so logging works from static
    // initialisers of any module.
    static FOutputDeviceRedirector* Get();

    // The redirector does not own the devices; a device must be removed before it is destroyed.
    void AddOutputDevice(FOutputDevice* Device);
    void RemoveOutputDevice(FOutputDevice* Device);
    bool IsRedirectingTo(FOutputDevice* Device) const;

    FOutputDevice* GetStdErrDevice() { return &StdErr; }

    void Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category) override;
    void Flush() override;
    // Tears down and drops every device but standard error.
    void TearDown() override;
    bool CanBeUsedOnAnyThread() const override { return true; }

private:
    FOutputDeviceRedirector();

    mutable std::recursive_mutex Mutex;
    std::vector<FOutputDevice*> Devices;
    FOutputDeviceStdErr StdErr;
};

#define GLog (::FOutputDeviceRedirector::Get())

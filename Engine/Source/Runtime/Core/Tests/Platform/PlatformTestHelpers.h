// Shared fixture for the platform service tests: a private temporary folder per test, and the
// process-wide settings (command line, path overrides, environment) put back afterwards.
#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace KvPlatformTest
{
inline std::string ToUtf8(const FString& Text)
{
    return FUtf8Conv::Encode(Text.GetStdString());
}

// Write system calls made by the whole process so far, or -1 where the kernel does not say.
inline int64 WriteSyscallCount()
{
    // Each line is a name with its colon and a number, which the loop reads as a pair. If the file
    // cannot be opened the first read fails and -1 is returned.
    std::ifstream Io("/proc/self/io");
    std::string Key;
    int64 Value = 0;
    while (Io >> Key >> Value)
    {
        if (Key == "syscw:")
        {
            return Value;
        }
    }
    return -1;
}
} // namespace KvPlatformTest

class FPlatformTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string Template = std::filesystem::temp_directory_path().string() + "/kv-platform-XXXXXX";
        // mkdtemp replaces the X's inside Template's own storage, so the string afterwards holds
        // the real folder name.
        ASSERT_NE(::mkdtemp(Template.data()), nullptr);
        // InRoot and InRootUtf8 simply append to the root, so it must end in a slash.
        RootUtf8 = Template + "/";
        Root = FString::FromUtf8(RootUtf8);
        SavedCommandLine = FString(FCommandLine::Get());
    }

    void TearDown() override
    {
        FCommandLine::Set(*SavedCommandLine);
        FPaths::SetProjectDirOverride(FString());
        FPaths::SetSavedDirOverride(FString());
        // Has to come before the delete below, which would otherwise go to a replacement that a
        // test left in place.
        FPlatformFileManager::Get().RestoreNativePlatformFile();
        for (const auto& [Name, Value] : SavedEnvironment)
        {
            // An empty optional means the variable was not set before the test, so it is removed
            // rather than set to an empty string.
            if (Value)
            {
                ::setenv(Name.c_str(), Value->c_str(), 1);
            }
            else
            {
                ::unsetenv(Name.c_str());
            }
        }
        FPlatformFileManager::Get().GetPlatformFile().DeleteDirectoryRecursively(*Root);
    }

    // Sets (or, with null, removes) an environment variable until the test ends.
    void SetEnvironment(const char* Name, const char* Value)
    {
        // Only the first change to a name records the old value; a second call would otherwise
        // save the test's own value as the original.
        if (!SavedEnvironment.count(Name))
        {
            const char* Old = std::getenv(Name);
            SavedEnvironment[Name] = Old ? std::optional<std::string>(Old) : std::nullopt;
        }
        if (Value)
        {
            ::setenv(Name, Value, 1);
        }
        else
        {
            ::unsetenv(Name);
        }
    }

    FString InRoot(const char* Relative) const { return Root + FString::FromUtf8(Relative); }
    std::string InRootUtf8(const char* Relative) const { return RootUtf8 + Relative; }

    void WriteFile(const char* Relative, const std::string& Bytes) const
    {
        // The stream closes on return, so the bytes are in place for the next step. Parent folders
        // are not created and must exist already.
        std::ofstream Out(InRootUtf8(Relative), std::ios::binary | std::ios::trunc);
        Out << Bytes;
    }

    std::string ReadFile(const char* Relative) const
    {
        // A missing file also reads as an empty string.
        std::ifstream In(InRootUtf8(Relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    // Asks the manager on each call, so a replaced platform file takes effect at once.
    IPlatformFile& PlatformFile() const { return FPlatformFileManager::Get().GetPlatformFile(); }

    FString Root;
    std::string RootUtf8;

private:
    FString SavedCommandLine;
    std::map<std::string, std::optional<std::string>> SavedEnvironment;
};

/*
 * Tests the log file device against real files below a test root. SetUp points the saved directory
 * there, so a bare file name ends up under Saved/Logs. Several tests close the device by leaving
 * its scope and then read the file back.
 */
#include "Misc/OutputDeviceFile.h"

#include "Logging/LogMacros.h"
#include "Misc/OutputDeviceRedirector.h"

#include "PlatformTestHelpers.h"

#include <regex>

class FOutputDeviceFileTest : public FPlatformTestBase
{
protected:
    void SetUp() override
    {
        FPlatformTestBase::SetUp();
        FPaths::SetSavedDirOverride(InRoot("Saved"));
    }
};

TEST_F(FOutputDeviceFileTest, WritesEveryLineUnderTheLogFolder)
{
    {
        FOutputDeviceFile Device(TEXT("Kestovar.log"));
        EXPECT_EQ(KvPlatformTest::ToUtf8(Device.GetFilename()), InRootUtf8("Saved/Logs/Kestovar.log"));
        // The file is opened by the first line written, not by the constructor.
        EXPECT_FALSE(Device.IsOpened());
        Device.Serialize(TEXT("first line"), ELogVerbosity::Log, FName(TEXT("LogTest")));
        EXPECT_TRUE(Device.IsOpened());
        Device.Serialize(TEXT("J\u00F6rg warned"), ELogVerbosity::Warning, FName(TEXT("LogTest")));
        // Warnings are flushed at once.
        EXPECT_NE(ReadFile("Saved/Logs/Kestovar.log").find("warned"), std::string::npos);
    }
    const std::string Text = ReadFile("Saved/Logs/Kestovar.log");
    // regex_match must cover the whole file, so just these two lines may be there. Log verbosity
    // gets no label, a warning gets "Warning: ", and the non-ASCII letter is stored as its UTF-8
    // bytes C3 B6.
    const std::regex Expected("\\[\\d{4}\\.\\d\\d\\.\\d\\d-\\d\\d\\.\\d\\d\\.\\d\\d:\\d{3}\\]LogTest: first line\n"
                              "\\[[^\\]]+\\]LogTest: Warning: J\xC3\xB6rg warned\n");
    EXPECT_TRUE(std::regex_match(Text, Expected)) << Text;
}

TEST_F(FOutputDeviceFileTest, KeepsThePreviousRunAsBackup)
{
    PlatformFile().CreateDirectoryTree(*InRoot("Saved/Logs"));
    WriteFile("Saved/Logs/Server.log", "previous run\n");
    {
        FOutputDeviceFile Device(TEXT("Server.log"));
        Device.Log(TEXT("this run"));
    }
    EXPECT_EQ(ReadFile("Saved/Logs/Server-backup.log"), "previous run\n");
    EXPECT_NE(ReadFile("Saved/Logs/Server.log").find("this run"), std::string::npos);
}

TEST_F(FOutputDeviceFileTest, LinesAfterTearDownAreAppended)
{
    FOutputDeviceFile Device(*InRoot("direct.log"));
    Device.Log(TEXT("before"));
    // TearDown closes the file but the device stays usable: the next line must be appended, not
    // start a new file that loses "before".
    Device.TearDown();
    EXPECT_FALSE(Device.IsOpened());
    Device.Log(TEXT("after"));
    Device.Flush();
    const std::string Text = ReadFile("direct.log");
    EXPECT_NE(Text.find("before"), std::string::npos);
    EXPECT_NE(Text.find("after"), std::string::npos);
}

TEST_F(FOutputDeviceFileTest, UnopenablePathLeavesLoggingQuiet)
{
    // A directory with the log's own name makes opening the file fail.
    PlatformFile().CreateDirectoryTree(*InRoot("Saved/Logs/Taken.log"));
    FOutputDeviceFile Device(TEXT("Taken.log"));
    Device.Log(TEXT("lost"));
    Device.Log(TEXT("lost again"));
    Device.Flush();
    EXPECT_FALSE(Device.IsOpened());
}

TEST_F(FOutputDeviceFileTest, ReceivesEngineLogLinesThroughGLog)
{
    DEFINE_LOG_CATEGORY_STATIC(LogFileDeviceTest, Log, All);
    {
        FOutputDeviceFile Device(TEXT("Routed.log"));
        GLog->AddOutputDevice(&Device);
        UE_LOG(LogFileDeviceTest, Display, TEXT("routed %d"), 42);
        // GLog was given a pointer to the device, so it must let go before the scope destroys it.
        GLog->RemoveOutputDevice(&Device);
    }
    EXPECT_NE(ReadFile("Saved/Logs/Routed.log").find("LogFileDeviceTest: Display: routed 42"), std::string::npos);
}

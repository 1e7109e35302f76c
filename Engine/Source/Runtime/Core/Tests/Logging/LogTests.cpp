/*
 * Checks the path of a log line from the UE_LOG macros through category filtering to the output
 * devices, along with verbosity commands and the fatal, check and ensure failures. The three
 * static categories are shared state with different limits, so the LogTest fixture resets them
 * around each of its tests. Tests of delivery first create an FLogCapture, then log, then read
 * back its lines. The capture joins GLog and detaches the standard error device for as long as it
 * lives, so its scope matters.
 */
#include "Logging/LogCapture.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDevice.h"
#include "Misc/OutputDeviceRedirector.h"

#include <gtest/gtest.h>

DEFINE_LOG_CATEGORY_STATIC(LogTestDefault, Log, All);
DEFINE_LOG_CATEGORY_STATIC(LogTestQuiet, Warning, All);
// The second argument is the verbosity at startup, the third the most that is compiled in. Here
// the compiled limit is stricter than the starting value, which
// CompileTimeVerbosityCapsTheRuntimeOne relies on.
DEFINE_LOG_CATEGORY_STATIC(LogTestCompiledOut, Log, Warning);

namespace
{
// Every test starts from the categories' own defaults, whatever an earlier test set.
class LogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        LogTestDefault.ResetVerbosity();
        LogTestQuiet.ResetVerbosity();
        LogTestCompiledOut.ResetVerbosity();
    }
    // Resetting afterwards as well keeps changed verbosities from leaking into tests that do not
    // use this fixture.
    void TearDown() override { SetUp(); }
};

struct FLineCase
{
    ELogVerbosity::Type Verbosity;
    const TCHAR* Category;
    const TCHAR* Expected;
};

TEST_F(LogTest, LineFormatLeavesOutTheLogWord)
{
    // Log is the one verbosity whose name is left out of the line. An empty category drops its
    // name together with the colon and space, so a plain Log line is then just the message.
    const FLineCase Cases[] = {
        {ELogVerbosity::Log, TEXT("LogTemp"), TEXT("LogTemp: hello")},
        {ELogVerbosity::Warning, TEXT("LogTemp"), TEXT("LogTemp: Warning: hello")},
        {ELogVerbosity::Error, TEXT("LogNet"), TEXT("LogNet: Error: hello")},
        {ELogVerbosity::Display, TEXT("LogInit"), TEXT("LogInit: Display: hello")},
        {ELogVerbosity::Verbose, TEXT("LogTemp"), TEXT("LogTemp: Verbose: hello")},
        {ELogVerbosity::Fatal, TEXT("LogCore"), TEXT("LogCore: Fatal: hello")},
        {ELogVerbosity::Warning, TEXT(""), TEXT("Warning: hello")},
        {ELogVerbosity::Log, TEXT(""), TEXT("hello")},
    };
    for (const FLineCase& Case : Cases)
    {
        EXPECT_EQ(FOutputDevice::FormatLogLine(Case.Verbosity, FName(Case.Category), TEXT("hello")), Case.Expected);
    }
}

TEST_F(LogTest, UELogReachesEveryDeviceFormatted)
{
    FLogCapture Capture;
    const FString Name(TEXT("Red1"));
    UE_LOG(LogTestDefault, Warning, TEXT("%s has %d health"), *Name, 37);
    // Has to stop the test on failure, because the next line takes element 0.
    ASSERT_EQ(Capture.GetLines().Num(), 1);
    const FCapturedLogLine& Line = Capture.GetLines()[0];
    EXPECT_EQ(Line.Category, FName(TEXT("LogTestDefault")));
    EXPECT_EQ(Line.Verbosity, ELogVerbosity::Warning);
    EXPECT_EQ(Line.Text, TEXT("Red1 has 37 health"));
    // The category narrows the search: the same text under another category does not count as
    // found.
    EXPECT_TRUE(Capture.Contains(TEXT("37 health"), FName(TEXT("LogTestDefault"))));
    EXPECT_FALSE(Capture.Contains(TEXT("37 health"), FName(TEXT("LogOther"))));
}

struct FSuppressionCase
{
    ELogVerbosity::Type Line;
    bool bShownByDefault;
    bool bShownByQuiet;
};

TEST_F(LogTest, CategoriesShowLinesAtOrAboveTheirVerbosity)
{
    // Error and Warning pass both categories. Display and Log pass only the one that defaults to
    // Log, and the two verbose levels pass neither.
    const FSuppressionCase Cases[] = {
        {ELogVerbosity::Error, true, true},     {ELogVerbosity::Warning, true, true},
        {ELogVerbosity::Display, true, false},  {ELogVerbosity::Log, true, false},
        {ELogVerbosity::Verbose, false, false}, {ELogVerbosity::VeryVerbose, false, false},
    };
    for (const FSuppressionCase& Case : Cases)
    {
        // IsSuppressed is negated because the table records what is shown.
        EXPECT_EQ(!LogTestDefault.IsSuppressed(Case.Line), Case.bShownByDefault)
            << FString(ToString(Case.Line)).ToUtf8();
        EXPECT_EQ(!LogTestQuiet.IsSuppressed(Case.Line), Case.bShownByQuiet) << FString(ToString(Case.Line)).ToUtf8();
    }
    EXPECT_FALSE(LogTestQuiet.IsSuppressed(ELogVerbosity::Fatal));
}

TEST_F(LogTest, RuntimeVerbosityChangesWhatIsLogged)
{
    FLogCapture Capture;
    UE_LOG(LogTestDefault, Verbose, TEXT("hidden"));
    LogTestDefault.SetVerbosity(ELogVerbosity::Verbose);
    UE_LOG(LogTestDefault, Verbose, TEXT("shown"));
    // The change applies to later lines only: "shown" stays captured, while the warning that
    // follows is dropped.
    LogTestDefault.SetVerbosity(ELogVerbosity::Error);
    UE_LOG(LogTestDefault, Warning, TEXT("silenced"));
    EXPECT_FALSE(Capture.Contains(TEXT("hidden")));
    EXPECT_TRUE(Capture.Contains(TEXT("shown")));
    EXPECT_FALSE(Capture.Contains(TEXT("silenced")));
    EXPECT_TRUE(UE_LOG_ACTIVE(LogTestDefault, Error));
    EXPECT_FALSE(UE_LOG_ACTIVE(LogTestDefault, Warning));
}

TEST_F(LogTest, CompileTimeVerbosityCapsTheRuntimeOne)
{
    FLogCapture Capture;
    LogTestCompiledOut.SetVerbosity(ELogVerbosity::VeryVerbose);
    // Asking for VeryVerbose is cut down to the compiled limit, so the stored value is Warning and
    // not the requested one.
    EXPECT_EQ(LogTestCompiledOut.GetVerbosity(), ELogVerbosity::Warning);
    UE_LOG(LogTestCompiledOut, Log, TEXT("compiled out"));
    UE_LOG(LogTestCompiledOut, Warning, TEXT("kept"));
    EXPECT_FALSE(Capture.Contains(TEXT("compiled out")));
    EXPECT_TRUE(Capture.Contains(TEXT("kept")));
}

TEST_F(LogTest, VerbosityByName)
{
    FLogSuppression::SetVerbosity(FName(TEXT("LogTestQuiet")), ELogVerbosity::VeryVerbose);
    EXPECT_EQ(LogTestQuiet.GetVerbosity(), ELogVerbosity::VeryVerbose);
    // The lower-case spelling finds the same category, since FName comparison ignores case.
    EXPECT_EQ(FLogSuppression::GetVerbosity(FName(TEXT("logtestquiet"))), ELogVerbosity::VeryVerbose);
    EXPECT_EQ(FLogSuppression::FindCategory(FName(TEXT("LogTestQuiet"))), &LogTestQuiet);
    EXPECT_EQ(FLogSuppression::FindCategory(FName(TEXT("LogNoSuchCategory_Test"))), nullptr);
}

TEST_F(LogTest, VerbositySetBeforeTheCategoryExistsIsAppliedAtRegistration)
{
    // No category has this name yet, so the setting has to be kept until one registers. The
    // constructor below then ends up with Error in place of its own default, Log.
    FLogSuppression::SetVerbosity(FName(TEXT("LogTestLate")), ELogVerbosity::Error);
    FLogCategory<ELogVerbosity::Log, ELogVerbosity::All> Late(TEXT("LogTestLate"));
    EXPECT_EQ(Late.GetVerbosity(), ELogVerbosity::Error);
}

TEST_F(LogTest, VerbosityCommandLists)
{
    EXPECT_TRUE(FLogSuppression::ApplyCommands(TEXT("LogTestDefault Error, LogTestQuiet verbose")));
    EXPECT_EQ(LogTestDefault.GetVerbosity(), ELogVerbosity::Error);
    EXPECT_EQ(LogTestQuiet.GetVerbosity(), ELogVerbosity::Verbose);
    // The first entry is valid, but "Loud" is not a verbosity. The whole list has to be checked
    // before any of it is applied, or LogTestDefault would already have changed to Log.
    EXPECT_FALSE(FLogSuppression::ApplyCommands(TEXT("LogTestDefault Log, LogTestQuiet Loud")));
    EXPECT_EQ(LogTestDefault.GetVerbosity(), ELogVerbosity::Error) << "a malformed list changes nothing";
    // A category without a verbosity is malformed, whereas an empty list is valid and has nothing
    // to do.
    EXPECT_FALSE(FLogSuppression::ApplyCommands(TEXT("LogTestDefault")));
    EXPECT_TRUE(FLogSuppression::ApplyCommands(TEXT("")));
}

TEST_F(LogTest, VerbosityNamesRoundTrip)
{
    for (const ELogVerbosity::Type Verbosity :
         {ELogVerbosity::NoLogging, ELogVerbosity::Fatal, ELogVerbosity::Error, ELogVerbosity::Warning,
          ELogVerbosity::Display, ELogVerbosity::Log, ELogVerbosity::Verbose, ELogVerbosity::VeryVerbose})
    {
        EXPECT_EQ(ParseLogVerbosityFromString(ToString(Verbosity)), Verbosity);
    }
    EXPECT_EQ(ParseLogVerbosityFromString(TEXT("warning")), ELogVerbosity::Warning);
    // An unknown name gives NoLogging, which is also the result for that level's own name, so the
    // return value alone does not reveal a typing error.
    EXPECT_EQ(ParseLogVerbosityFromString(TEXT("nonsense")), ELogVerbosity::NoLogging);
}

TEST_F(LogTest, ConditionalLog)
{
    FLogCapture Capture;
    // A false condition produces no line at all, so the counts below come from the second call
    // alone.
    UE_CLOG(false, LogTemp, Warning, TEXT("not logged"));
    UE_CLOG(true, LogTemp, Warning, TEXT("logged %d"), 1);
    EXPECT_EQ(Capture.GetLines().Num(), 1);
    EXPECT_EQ(Capture.CountAtVerbosity(ELogVerbosity::Warning), 1);
}

TEST_F(LogTest, CaptureDetachesStdErrOnlyWhileItLives)
{
    FOutputDeviceRedirector* Redirector = GLog;
    // Without this starting state, the check that the device is detached inside the block would
    // prove nothing.
    ASSERT_TRUE(Redirector->IsRedirectingTo(Redirector->GetStdErrDevice()));
    {
        FLogCapture Capture;
        EXPECT_FALSE(Redirector->IsRedirectingTo(Redirector->GetStdErrDevice()));
        EXPECT_TRUE(Redirector->IsRedirectingTo(&Capture));
    }
    // Leaving the block destroyed the capture, which must put the standard error device back.
    EXPECT_TRUE(Redirector->IsRedirectingTo(Redirector->GetStdErrDevice()));
}

// Removes itself when it sees its first line, to check the redirector tolerates that.
class FSelfRemovingDevice : public FOutputDevice
{
public:
    int32 Lines = 0;
    void Serialize(const TCHAR*, ELogVerbosity::Type, const FName&) override
    {
        ++Lines;
        // Changes the redirector's device list while the redirector is delivering a line to this
        // device.
        GLog->RemoveOutputDevice(this);
    }
};

TEST_F(LogTest, DeviceMayRemoveItselfWhileHandlingALine)
{
    FLogCapture Capture;
    // Lives on the stack, so it must leave GLog before the test ends. Its own removal on the first
    // line takes care of that.
    FSelfRemovingDevice Device;
    GLog->AddOutputDevice(&Device);
    UE_LOG(LogTemp, Log, TEXT("one"));
    UE_LOG(LogTemp, Log, TEXT("two"));
    // The device sees "one" and is gone before "two". The capture still gets both lines, so the
    // removal did not disturb delivery to the others.
    EXPECT_EQ(Device.Lines, 1);
    EXPECT_EQ(Capture.GetLines().Num(), 2);
}

TEST(LogDeathTest, FatalLogsThenAborts)
{
    // The expected text is matched against the child process's error output, so no FLogCapture is
    // used here, as it would detach that device.
    EXPECT_DEATH(UE_LOG(LogTemp, Fatal, TEXT("cannot continue: %d"), 7), "LogTemp: Fatal: cannot continue: 7");
}

TEST(LogDeathTest, FailedCheckNamesTheExpression)
{
    const int32 Value = 3;
    // The message contains the source text of the condition. checkf adds its own formatted
    // message, so 3 appears in place of %d.
    EXPECT_DEATH(check(Value == 4), "Assertion failed: Value == 4");
    EXPECT_DEATH(checkf(Value == 4, TEXT("value was %d"), Value), "value was 3");
}

TEST(LogEnsure, FailedEnsureLogsAndContinues)
{
    FLogCapture Capture;
    // ensure returns the value of its condition, so code can branch on it. Unlike check, a failure
    // is logged and execution goes on.
    const bool bResult = ensure(1 + 1 == 3);
    EXPECT_FALSE(bResult);
    EXPECT_TRUE(ensure(true));
    EXPECT_TRUE(Capture.Contains(TEXT("Ensure condition failed: 1 + 1 == 3")));
}
} // namespace

// A per-test Saved directory in a temporary folder, a fresh log object, and readers for what it wrote.
#pragma once

#include "TelemetryLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

class FTelemetryTestFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A log named Name below the test's Saved directory, opened when bOpen.
    UTelemetryLog* MakeLog(const char* Name, bool bOpen = true);

    // The bytes of a file below the Saved directory, or nothing when it does not exist.
    std::optional<std::string> ReadSaved(const std::string& RelativePath) const;

    bool SavedEntryExists(const std::string& RelativePath) const;

    std::filesystem::path SavedDir;
};

// The three header fields of the records the tests build with WithExampleHeader.
inline constexpr const char* ExampleHeader = "1583064000;75250;224750;";

// The worked example's times: 2020-03-01 12:00:00, 75.25 s into the round, 224.75 s left.
template <typename EventType>
EventType WithExampleHeader()
{
    EventType Event;
    Event.Timestamp = FDateTime(2020, 3, 1, 12, 0, 0);
    Event.RoundTime = FTimespan(752500000LL);
    Event.RemainingTime = FTimespan(2247500000LL);
    return Event;
}

FTelemetryKillEvent MakeExampleKillEvent();

// One record as the log writes it: Header, Body, CR LF.
std::string Record(const std::string& Header, const std::string& Body);

// The fixture of the object model tests: types built before each test, and every object made by a test
// destroyed after it (as at shutdown), so tests do not see each other's objects or content classes.
#pragma once

#include "Logging/LogCapture.h"
#include "ObjectModelTestTypes.h"
#include "UObject/ContentClass.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

class FObjectModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessNewlyLoadedUObjects();
        UTestHolder::DestroyedCount = 0;
    }

    void TearDown() override { ShutdownObjectSystem(); }

    // A content class path unique to the running test.
    static FString ContentPath(const TCHAR* Name)
    {
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        FString Test = FString(Info->name());
        Test.ReplaceCharInline(TEXT('/'), TEXT('_'));
        return FString::Printf(TEXT("/Game/Tests/%s_%s.%s_C"), *Test, Name, Name);
    }
};

// Runs the tests inside one object system, built first and shut down last, as the programs do.
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ProcessNewlyLoadedUObjects();
    const int Result = RUN_ALL_TESTS();
    ShutdownObjectSystem();
    return Result;
}

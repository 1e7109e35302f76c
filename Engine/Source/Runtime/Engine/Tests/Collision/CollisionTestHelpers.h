// Small helpers shared by the collision and movement tests: vector comparison and a seeded random source
// whose numbers are the same on every platform.
#pragma once

#include "Math/Vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

inline ::testing::AssertionResult VectorNear(const FVector& Actual, const FVector& Expected, float Tolerance)
{
    if (FMath::Abs(Actual.X - Expected.X) <= Tolerance && FMath::Abs(Actual.Y - Expected.Y) <= Tolerance &&
        FMath::Abs(Actual.Z - Expected.Z) <= Tolerance)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << Actual.X << ", " << Actual.Y << ", " << Actual.Z
                                         << ") is not within " << Tolerance << " of (" << Expected.X << ", "
                                         << Expected.Y << ", " << Expected.Z << ")";
}

// std::mt19937's sequence is fixed by the standard; the distributions are not, so the mapping is our own.
class FTestRandom
{
public:
    explicit FTestRandom(uint32_t Seed) : Engine(Seed) {}

    float Unit() { return static_cast<float>(Engine() >> 8) * (1.0f / 16777216.0f); }
    float Range(float Min, float Max) { return Min + (Max - Min) * Unit(); }
    FVector Vector(float Min, float Max) { return FVector(Range(Min, Max), Range(Min, Max), Range(Min, Max)); }
    bool Chance(float Probability) { return Unit() < Probability; }

private:
    std::mt19937 Engine;
};

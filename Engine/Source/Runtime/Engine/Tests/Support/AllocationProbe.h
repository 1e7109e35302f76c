// Watches the largest single heap allocation made while a probe is alive, so a test can show that hostile
// input never makes the code under test allocate beyond its caps. Every test binary of the module compiles it in,
// so the global operator new and delete of those binaries are these.
#pragma once

#include <cstddef>

class FAllocationProbe
{
public:
    FAllocationProbe();
    ~FAllocationProbe();
    FAllocationProbe(const FAllocationProbe&) = delete;
    FAllocationProbe& operator=(const FAllocationProbe&) = delete;

    std::size_t GetLargestBytes() const;
};

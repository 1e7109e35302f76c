// Watches the largest single heap allocation made while a probe is alive, so a test can show that hostile
// input never makes the replication code allocate beyond its caps.
#pragma once

#include <cstddef>

class FReplicationAllocationProbe
{
public:
    FReplicationAllocationProbe();
    ~FReplicationAllocationProbe();
    FReplicationAllocationProbe(const FReplicationAllocationProbe&) = delete;
    FReplicationAllocationProbe& operator=(const FReplicationAllocationProbe&) = delete;

    std::size_t GetLargestBytes() const;
};

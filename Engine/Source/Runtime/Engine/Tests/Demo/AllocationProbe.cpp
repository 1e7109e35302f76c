/*
 * Replaces the program's global new and delete so that, while at least one FAllocationProbe is
 * alive, the largest single request from any thread is recorded.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<int> ActiveProbes{0};
std::atomic<std::size_t> LargestBytes{0};

void* Allocate(std::size_t Size)
{
    if (ActiveProbes.load(std::memory_order_relaxed) > 0)
    {
        std::size_t Seen = LargestBytes.load(std::memory_order_relaxed);
        // A failed exchange reloads Seen, so the loop ends once this size is stored or another
        // thread has stored one at least as large.
        while (Size > Seen && !LargestBytes.compare_exchange_weak(Seen, Size, std::memory_order_relaxed))
        {
        }
    }
    // malloc may return null for zero bytes, but operator new must not.
    if (void* Block = std::malloc(Size == 0 ? 1 : Size))
    {
        return Block;
    }
    throw std::bad_alloc();
}
} // namespace

// The replaced global forms; each has its matching release so every block goes back the way it came.
void* operator new(std::size_t Size)
{
    return Allocate(Size);
}

void* operator new[](std::size_t Size)
{
    return Allocate(Size);
}

void operator delete(void* Block) noexcept
{
    std::free(Block);
}

void operator delete[](void* Block) noexcept
{
    std::free(Block);
}

void operator delete(void* Block, std::size_t) noexcept
{
    std::free(Block);
}

void operator delete[](void* Block, std::size_t) noexcept
{
    std::free(Block);
}

FAllocationProbe::FAllocationProbe()
{
    // Cleared before the probe counts as active, so no size from an earlier probe remains.
    LargestBytes.store(0);
    ActiveProbes.fetch_add(1);
}

FAllocationProbe::~FAllocationProbe()
{
    ActiveProbes.fetch_sub(1);
}

std::size_t FAllocationProbe::GetLargestBytes() const
{
    return LargestBytes.load();
}

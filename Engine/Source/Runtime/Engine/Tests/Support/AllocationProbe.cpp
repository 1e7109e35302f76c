/*
 * Replaces the global heap operators and keeps the largest size requested while at least one probe
 * lives. The throwing forms of new end in Allocate or AllocateAligned, which report the size to
 * Note before asking the C library for memory. The count of live probes and the maximum are
 * atomics shared by the whole process and its threads, not held per probe.
 */
#include "Support/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<int> ActiveProbes{0};
std::atomic<std::size_t> LargestBytes{0};

// Raises the maximum without a lock. When another thread changes it first, the failed exchange
// reloads Seen, and the loop ends once the stored value is at least Size: with 64 stored, a
// request for 40 leaves at once.
void Note(std::size_t Size)
{
    if (ActiveProbes.load(std::memory_order_relaxed) > 0)
    {
        std::size_t Seen = LargestBytes.load(std::memory_order_relaxed);
        while (Size > Seen && !LargestBytes.compare_exchange_weak(Seen, Size, std::memory_order_relaxed))
        {
        }
    }
}

void* Allocate(std::size_t Size)
{
    // Noted before malloc, so a request that then fails still counts.
    Note(Size);
    // malloc may return null for zero bytes, which would read as a failure here, so one byte is
    // asked for instead.
    if (void* Block = std::malloc(Size == 0 ? 1 : Size))
    {
        return Block;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t Size, std::align_val_t Alignment)
{
    Note(Size);
    // For the rounding below, 20 bytes at alignment 16 give 35 / 16 * 16 = 32, and 0 bytes count
    // as 1 and give 16. Note has already taken the size as asked, not the rounded one.
    const std::size_t Align = static_cast<std::size_t>(Alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t Rounded = ((Size == 0 ? 1 : Size) + Align - 1) / Align * Align;
    if (void* Block = std::aligned_alloc(Align, Rounded))
    {
        return Block;
    }
    throw std::bad_alloc();
}
} // namespace

// The replaced global forms; every block goes back through free, which takes both kinds.
void* operator new(std::size_t Size)
{
    return Allocate(Size);
}

void* operator new[](std::size_t Size)
{
    return Allocate(Size);
}

void* operator new(std::size_t Size, std::align_val_t Alignment)
{
    return AllocateAligned(Size, Alignment);
}

void* operator new[](std::size_t Size, std::align_val_t Alignment)
{
    return AllocateAligned(Size, Alignment);
}

// The non-throwing forms too (the standard library's temporary buffers use them): a block they hand out goes
// back through the replaced deletes, so it must come from the same allocator.
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
    // An exception leaving a noexcept function would end the program, so the failure becomes null
    // here.
    try
    {
        return Allocate(Size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t Size, const std::nothrow_t& Tag) noexcept
{
    return operator new(Size, Tag);
}

void* operator new(std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
    try
    {
        return AllocateAligned(Size, Alignment);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t Size, std::align_val_t Alignment, const std::nothrow_t& Tag) noexcept
{
    return operator new(Size, Alignment, Tag);
}

void operator delete(void* Block, const std::nothrow_t&) noexcept
{
    std::free(Block);
}

void operator delete[](void* Block, const std::nothrow_t&) noexcept
{
    std::free(Block);
}

void operator delete(void* Block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(Block);
}

void operator delete[](void* Block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(Block);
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

void operator delete(void* Block, std::align_val_t) noexcept
{
    std::free(Block);
}

void operator delete[](void* Block, std::align_val_t) noexcept
{
    std::free(Block);
}

void operator delete(void* Block, std::size_t, std::align_val_t) noexcept
{
    std::free(Block);
}

void operator delete[](void* Block, std::size_t, std::align_val_t) noexcept
{
    std::free(Block);
}

FAllocationProbe::FAllocationProbe()
{
    // Cleared before the count rises, so this probe starts from zero. The maximum is shared, so
    // this also clears what a probe already alive has seen.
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

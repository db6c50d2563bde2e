/*
 * Counts heap allocations made while an AllocationCounter exists, by replacing the global operator
 * new and delete and, through the linker's --wrap, malloc, calloc and realloc. Each allocating
 * hook calls noteAllocation, which adds to one shared atomic count only while the shared flag is
 * set. The constructor zeroes the count and then raises the flag; the destructor lowers it, and
 * getCount reads the total so far.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The linker's names for the C library's own allocators (see --wrap below).
extern "C"
{
    void* __real_malloc (std::size_t);
    void* __real_calloc (std::size_t, std::size_t);
    void* __real_realloc (void*, std::size_t);
}

namespace
{
    // Shared by every hook and by AllocationCounter: the flag gates counting, the count
    // accumulates.
    std::atomic<bool> counting { false };
    std::atomic<long> allocations { 0 };

    inline void noteAllocation() noexcept
    {
        if (counting.load (std::memory_order_relaxed))
            allocations.fetch_add (1, std::memory_order_relaxed);
    }

    void* allocateOrThrow (std::size_t size)
    {
        noteAllocation();

        // A zero-byte request is raised to 1 so operator new still returns a distinct non-null
        // pointer; a null from malloc becomes std::bad_alloc.
        if (auto* p = __real_malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
    {
        noteAllocation();
        const auto align = static_cast<std::size_t> (alignment);
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up: 100 bytes at alignment 64 gives (100 + 63) / 64 * 64 = 128, and 0 bytes gives 64.
        const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;

        if (auto* p = std::aligned_alloc (align, rounded))
            return p;

        throw std::bad_alloc();
    }
}

namespace brenmark_test
{
    AllocationCounter::AllocationCounter()
    {
        // The count is zeroed before counting starts, so earlier allocations never show in this
        // counter's total.
        allocations = 0;
        counting = true;
    }

    AllocationCounter::~AllocationCounter()
    {
        counting = false;
    }

    long AllocationCounter::getCount() const noexcept
    {
        return allocations.load();
    }
}

//==============================================================================
void* operator new (std::size_t size)                                   { return allocateOrThrow (size); }
void* operator new[] (std::size_t size)                                 { return allocateOrThrow (size); }
void* operator new (std::size_t size, std::align_val_t a)               { return allocateAlignedOrThrow (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)             { return allocateAlignedOrThrow (size, a); }

// The nothrow forms return null on failure instead of throwing.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __real_malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __real_malloc (size == 0 ? 1 : size);
}

// Every new above takes its memory from malloc or aligned_alloc, so std::free releases all forms;
// the size and alignment arguments go unused.
void operator delete (void* p) noexcept                                 { std::free (p); }
void operator delete[] (void* p) noexcept                               { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                    { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                  { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept               { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept             { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept  { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept          { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept        { std::free (p); }

//==============================================================================
// The C allocators, as JUCE's HeapBlock uses them.
extern "C"
{
    // Goes to __real_malloc, because --wrap would route a plain malloc call back here.
    void* __wrap_malloc (std::size_t size)
    {
        noteAllocation();
        return __real_malloc (size);
    }

    void* __wrap_calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __real_calloc (count, size);
    }

    // Counts every call once, whether it grows, shrinks or moves the block.
    void* __wrap_realloc (void* p, std::size_t size)
    {
        noteAllocation();
        return __real_realloc (p, size);
    }
}

#pragma once

namespace brenmark_test
{

/** Counts the heap calls that one thread makes while the counter exists: every allocation
    (malloc, calloc, realloc, reallocarray, the aligned allocators, and operator new, which
    allocates through them) and every release of a non-null pointer (free, and so operator
    delete). It sees them in every module of the process, a plug-in module loaded with
    dlopen included, but only on the thread that created it: create it, read it and let it
    go on one thread, and do not nest counters.

    HeapCallCounter.cpp does the counting. In a plain build it takes the C allocators' place
    and hands each call on to the C library's own allocator; under AddressSanitizer it is
    told of each call by the sanitizer's allocator. A program that counts links it in.
*/
class HeapCallCounter
{
public:
    HeapCallCounter() noexcept;
    ~HeapCallCounter();

    /** The heap calls this thread has made since the counter was created. */
    long getCount() const noexcept;

    HeapCallCounter (const HeapCallCounter&) = delete;
    HeapCallCounter& operator= (const HeapCallCounter&) = delete;
};

} // namespace brenmark_test

#pragma once

#include <cstddef>

namespace brenmark_test
{

/** Counts heap allocations (operator new and the C allocators) made while it exists.
    The hooks live in AllocationCounter.cpp; the C allocators are reached through the
    linker's --wrap, so they are seen in everything linked statically into the test.
*/
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    long getCount() const noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};

} // namespace brenmark_test

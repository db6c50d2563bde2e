/*
 * Checks the counter that the real-time tests lean on. Under it, every C and C++ allocation and
 * release function, including the array and aligned forms, must be seen at least once, while a
 * release of null and another thread's heap calls must not be counted. Each counter lives in a
 * scope around just the calls under test, with setup and cleanup kept outside it.
 */
#include <gtest/gtest.h>

#include "HeapCallCounter.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <new>
#include <thread>

// The counter that the real-time tests rely on sees every way into the heap. Those tests
// expect it to count nothing, which proves something only if it counts what it should.

using brenmark_test::HeapCallCounter;

namespace
{
    // What the tests allocate is kept here, so that the compiler cannot leave an allocation out.
    void* volatile kept = nullptr;

    // When 128 exceeds __STDCPP_DEFAULT_NEW_ALIGNMENT__, new and delete of this type take their
    // std::align_val_t overloads, which the aligned rows exercise.
    struct alignas (128) OverAligned
    {
        char byte;
    };

    // One heap entry under test. before prepares a block for it, counted is the only call made
    // while a counter lives, and after releases what counted left; empty functions are skipped.
    struct Row
    {
        const char* name;
        std::function<void()> before;     // not counted
        std::function<void()> counted;
        std::function<void()> after;      // not counted
    };

    void freeKept()     { std::free (kept); }
    void mallocKept()   { kept = std::malloc (64); }
}

TEST (HeapCallCounter, SeesEveryWayIntoTheHeap)
{
    const Row rows[] =
    {
        { "malloc",               {},         [] { kept = std::malloc (64); },                          freeKept },
        { "calloc",               {},         [] { kept = std::calloc (8, 8); },                        freeKept },
        { "realloc of null",      {},         [] { kept = std::realloc (nullptr, 64); },                freeKept },
        { "realloc to grow",      mallocKept, [] { kept = std::realloc (kept, 100000); },               freeKept },
        { "reallocarray",         mallocKept, [] { kept = reallocarray (kept, 1000, 100); },            freeKept },
        { "aligned_alloc",        {},         [] { kept = std::aligned_alloc (64, 128); },              freeKept },
        { "posix_memalign",       {},         [] { void* p = nullptr; ASSERT_EQ (posix_memalign (&p, 64, 128), 0); kept = p; }, freeKept },
        { "memalign",             {},         [] { kept = memalign (64, 128); },                        freeKept },
        { "free",                 mallocKept, freeKept,                                                 {} },
        { "operator new",         {},         [] { kept = new int (1); },                               [] { delete static_cast<int*> (kept); } },
        { "operator new[]",       {},         [] { kept = new int[16]; },                               [] { delete[] static_cast<int*> (kept); } },
        { "aligned operator new", {},         [] { kept = new OverAligned(); },                         [] { delete static_cast<OverAligned*> (kept); } },
        { "operator delete",      [] { kept = new int (1); },          [] { delete static_cast<int*> (kept); },          {} },
        { "operator delete[]",    [] { kept = new int[16]; },          [] { delete[] static_cast<int*> (kept); },        {} },
        { "aligned operator delete", [] { kept = new OverAligned(); }, [] { delete static_cast<OverAligned*> (kept); }, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);

        if (row.before)
            row.before();

        long count = 0;

        {
            // The counter lives only in this scope, so the release in after, run below, is not
            // counted against the row.
            HeapCallCounter counter;
            row.counted();
            count = counter.getCount();
        }

        if (row.after)
            row.after();

        // The row asks for at least one, not exactly one: it passes whenever the call was seen,
        // however many counted entries it went through.
        EXPECT_GE (count, 1);
    }
}

TEST (HeapCallCounter, CountsNothingElse)
{
    {
        // kept may still hold the block released by the last row, so it is cleared to make this a
        // free of null.
        kept = nullptr;
        HeapCallCounter counter;
        std::free (kept);
        EXPECT_EQ (counter.getCount(), 0) << "releasing nothing is no heap call";
    }

    // Another thread's heap calls are its own.
    std::atomic<int> step { 0 };
    // The thread waits until the counter exists, frees the block made below, allocates a new one
    // and then signals. The main thread reads the count only after that signal, so the other
    // thread's calls fall wholly inside the counter's life.
    std::thread other ([&]
                       {
                           while (step.load() != 1) {}
                           freeKept();
                           mallocKept();
                           step = 2;
                       });
    // Allocated before the counter exists, so the other thread's free acts on a real block.
    mallocKept();

    {
        HeapCallCounter counter;
        step = 1;

        while (step.load() != 2) {}

        EXPECT_EQ (counter.getCount(), 0) << "another thread's heap calls were counted";
    }

    other.join();
    // Releases the block the other thread allocated, after join has made its write to kept visible
    // here.
    freeKept();
}

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "ProcessorDriver.h"

using namespace brenmark_test;

namespace
{
    constexpr int blockSize = 512;

    // 100 blocks after the first stay below the 65536-sample wrap that runs the periodic update.
    constexpr int blocksWithoutUpdate = 100;
    static_assert ((blocksWithoutUpdate + 1) * blockSize < 65536);
}

// The coefficient update allocates JUCE's shelf coefficient objects; that is the only
// allocation the audio thread may see. The hook must see it, or the test below proves nothing.
TEST (Allocation, CounterSeesTheCoefficientUpdate)
{
    ProcessorDriver driver;
    auto buffer = makeNoise (2, blockSize);

    AllocationCounter counter;
    driver.process (buffer);
    EXPECT_GT (counter.getCount(), 0);
}

TEST (Allocation, ProcessBlockAllocatesNothingBetweenUpdates)
{
    struct Row
    {
        int channels;
        float algo;
        const char* what;
    };

    const Row rows[] =
    {
        { 2, classicValue,  "stereo Classic" },
        { 2, shelvingValue, "stereo Shelving" },
        { 1, classicValue,  "mono Classic" },
        { 1, shelvingValue, "mono Shelving" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        ProcessorDriver driver (row.channels);
        hostView (*driver->amountParam).setValue (0.8f);
        hostView (*driver->algoParam).setValue (row.algo);

        auto source = makeNoise (row.channels, blockSize);
        auto buffer = source;
        driver.process (buffer);

        AllocationCounter counter;

        for (int block = 0; block < blocksWithoutUpdate; ++block)
        {
            buffer.makeCopyOf (source, true);

            // Switching the path mid-stream is a plain parameter read, not an update.
            if (block == blocksWithoutUpdate / 2)
                hostView (*driver->algoParam).setValue (row.algo == classicValue ? shelvingValue : classicValue);

            driver.process (buffer);
        }

        EXPECT_EQ (counter.getCount(), 0);
    }
}

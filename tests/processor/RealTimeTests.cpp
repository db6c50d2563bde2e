/*
 * Runs four processors, stereo and mono in each algorithm, through blocks of noise and through the
 * events that recompute coefficients: the first block, the periodic updates, a knob move, a state
 * load, algorithm switches and a new prepareToPlay. Each block is counted on its own, and the
 * events are applied between blocks, outside any counter. Every block with heap calls is gathered
 * into one message, so a single run names all of them.
 */
#include <gtest/gtest.h>

#include "HeapCallCounter.h"
#include "ProcessorDriver.h"

#include <string>
#include <vector>

// processBlock runs on the host's audio thread, where a heap call can wait for another thread
// that holds the allocator's lock: it makes none, from the first block on, the coefficient
// updates included.

using namespace brenmark_test;

namespace
{
    constexpr int blockSize = 512;

    /** Blocks of noise through the processor; notes each block that made a heap call. */
    class CountedBlocks
    {
    public:
        // The same noise is copied in before each block, so every block gets identical input.
        // makeCopyOf with avoidReallocating set reuses the buffer's storage, and the copy runs
        // before the counter starts.
        CountedBlocks (ProcessorDriver& d, int numChannels)
            : driver (d), source (makeNoise (numChannels, blockSize, 0.5f)), buffer (source)
        {
        }

        void process (const std::string& what)
        {
            buffer.makeCopyOf (source, true);
            long heapCalls = 0;

            {
                HeapCallCounter counter;
                driver.process (buffer);
                heapCalls = counter.getCount();
            }

            // The message is built after the counter has gone, so its own allocations are not
            // counted.
            if (heapCalls != 0)
                blocksWithHeapCalls += "\n  " + what + " (block from sample " + std::to_string (position) + "): "
                                     + std::to_string (heapCalls);

            position += blockSize;
        }

        long long position = 0;
        std::string blocksWithHeapCalls;

    private:
        ProcessorDriver& driver;
        juce::AudioBuffer<float> source, buffer;
    };
}

TEST (RealTime, ProcessBlockMakesNoHeapCallFromTheFirstBlockOn)
{
    struct Row
    {
        int channels;
        float algo;
        const char* what;
    };

    const Row rows[] =
    {
        { 2, shelvingValue, "stereo Shelving" },
        { 1, shelvingValue, "mono Shelving" },
        { 2, classicValue,  "stereo Classic" },
        { 1, classicValue,  "mono Classic" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const float otherAlgo = row.algo == classicValue ? shelvingValue : classicValue;
        const auto state = savedStateWith (0.15f, 0.7f, row.algo);

        ProcessorDriver driver (row.channels);
        hostView (*driver->amountParam).setValue (0.8f);
        hostView (*driver->algoParam).setValue (row.algo);
        CountedBlocks blocks (driver, row.channels);

        blocks.process ("first block");

        // Past the periodic updates at samples 65536 and 131072.
        while (blocks.position < 140000)
            blocks.process ("periodic update");

        // A knob moved in the editor.
        const double gainBefore = driver->outputGain;
        hostView (*driver->amountParam).setValue (0.3f);
        driver->needsUpdate = true;
        blocks.process ("knob move");
        EXPECT_NE (driver->outputGain, gainBefore) << "the knob move should have updated the coefficients";

        // The load, the algorithm changes and prepare all happen between blocks; only the blocks
        // that follow them are counted.
        driver->setStateInformation (state.getData(), (int) state.getSize());
        blocks.process ("state load");

        hostView (*driver->algoParam).setValue (otherAlgo);
        blocks.process ("algorithm switched");
        driver->needsUpdate = true;
        blocks.process ("update after the switch");
        hostView (*driver->algoParam).setValue (row.algo);
        blocks.process ("algorithm switched back");

        driver.prepare (96000.0, blockSize);
        blocks.process ("first block after prepareToPlay");
        blocks.process ("second block after prepareToPlay");

        EXPECT_TRUE (blocks.blocksWithHeapCalls.empty()) << "heap calls in processBlock:" << blocks.blocksWithHeapCalls;
    }
}

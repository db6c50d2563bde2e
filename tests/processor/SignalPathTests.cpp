#include <gtest/gtest.h>

#include "FilterAnalysis.h"
#include "ProcessorDriver.h"

using namespace brenmark_test;

namespace
{
    void expectSameSamples (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected, int channel)
    {
        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i)) << "channel " << channel << ", sample " << i;
    }

    /** The last output sample of a second of DC through a fully tilted processor. */
    float settledDcOutput (float algoValue)
    {
        ProcessorDriver driver;
        hostView (*driver->amountParam).setValue (1.0f);
        hostView (*driver->centerParam).setValue (0.5f);     // output gain 1
        hostView (*driver->algoParam).setValue (algoValue);

        juce::AudioBuffer<float> buffer (2, 512);

        for (int block = 0; block < 94; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 512);

            driver.process (buffer);
        }

        return buffer.getSample (0, 511);
    }
}

//==============================================================================
// Which path a value of "algo" picks, told apart by DC: the low shelf lets a tenth of it
// through (-20 dB), while the "Classic" high-pass blocks it.
TEST (SignalPath, AlgorithmSlotsPickThePath)
{
    const std::pair<float, bool> rows[] =
    {
        { 0.0f,   false },
        { 0.124f, false },
        { 0.125f, true },
        { 0.25f,  true },
        { 0.374f, true },
        { 0.375f, false },
        { 0.5f,   false },
        { 1.0f,   false },
    };

    for (const auto& [value, isShelving] : rows)
    {
        SCOPED_TRACE (value);
        const auto out = settledDcOutput (value);

        if (isShelving)
            EXPECT_NEAR (out, 0.5 * std::pow (10.0, -20.001 / 20.0), 1.0e-4);
        else
            EXPECT_NEAR (out, 0.0f, 1.0e-3);   // what is left of the peaking filters' ringing
    }
}

//==============================================================================
// The shelves' coefficients change inside the first block's update, after that block has
// already been through the shelving pass: that block only gets the new output gain, and
// shelving starts with the next block, from zero states. A "Classic" block in between
// leaves the shelves' states where they were.
TEST (SignalPath, ShelvingStartsOneBlockLateAndKeepsStateAcrossClassic)
{
    ProcessorDriver driver;
    hostView (*driver->amountParam).setValue (1.0f);
    hostView (*driver->centerParam).setValue (0.2f);
    hostView (*driver->algoParam).setValue (shelvingValue);

    auto first = makeNoise (2, 512, 0.1f, 1);
    auto expectedFirst = first;
    driver.process (first);

    const double gain = driver->outputGain;
    ASSERT_GT (gain, 2.0);
    applyOutputGain (expectedFirst, gain);
    expectSameSamples (first, expectedFirst, 0);
    expectSameSamples (first, expectedFirst, 1);

    auto lowL = copyOfShelf (driver->lowShelfLeft);
    auto lowR = copyOfShelf (driver->lowShelfRight);
    auto highL = copyOfShelf (driver->highShelfLeft);
    auto highR = copyOfShelf (driver->highShelfRight);

    auto shelve = [&] (juce::AudioBuffer<float> buffer)
    {
        runFilter (lowL, buffer, 0);
        runFilter (lowR, buffer, 1);
        runFilter (highL, buffer, 0);
        runFilter (highR, buffer, 1);
        applyOutputGain (buffer, gain);
        return buffer;
    };

    auto second = makeNoise (2, 512, 0.1f, 2);
    const auto expectedSecond = shelve (second);
    driver.process (second);
    expectSameSamples (second, expectedSecond, 0);
    expectSameSamples (second, expectedSecond, 1);

    hostView (*driver->algoParam).setValue (classicValue);
    auto third = makeNoise (2, 512, 0.1f, 3);
    const auto unprocessedThird = third;
    driver.process (third);
    EXPECT_NE (third.getSample (0, 10), unprocessedThird.getSample (0, 10));

    hostView (*driver->algoParam).setValue (shelvingValue);
    auto fourth = makeNoise (2, 512, 0.1f, 4);
    const auto expectedFourth = shelve (fourth);
    driver.process (fourth);
    expectSameSamples (fourth, expectedFourth, 0);
    expectSameSamples (fourth, expectedFourth, 1);
}

TEST (SignalPath, MonoShelvingFiltersChannelZeroOnly)
{
    ProcessorDriver driver (1);
    hostView (*driver->amountParam).setValue (1.0f);
    hostView (*driver->centerParam).setValue (0.2f);
    hostView (*driver->algoParam).setValue (shelvingValue);

    auto first = makeNoise (1, 256, 0.1f, 1);
    driver.process (first);
    const double gain = driver->outputGain;

    auto lowL = copyOfShelf (driver->lowShelfLeft);
    auto highL = copyOfShelf (driver->highShelfLeft);
    auto freshLowR = copyOfShelf (driver->lowShelfRight);
    auto freshHighR = copyOfShelf (driver->highShelfRight);

    auto second = makeNoise (1, 256, 0.1f, 2);
    auto expectedSecond = second;
    runFilter (lowL, expectedSecond, 0);
    runFilter (highL, expectedSecond, 0);
    applyOutputGain (expectedSecond, gain);
    driver.process (second);
    expectSameSamples (second, expectedSecond, 0);

    // Back in stereo, channel 1's shelves start from the zero states of the last update:
    // the mono blocks never ran them.
    ASSERT_TRUE (driver.setChannels (2));

    auto third = makeNoise (2, 256, 0.1f, 3);
    auto expectedThird = third;
    runFilter (lowL, expectedThird, 0);
    runFilter (freshLowR, expectedThird, 1);
    runFilter (highL, expectedThird, 0);
    runFilter (freshHighR, expectedThird, 1);
    applyOutputGain (expectedThird, gain);
    driver.process (third);
    expectSameSamples (third, expectedThird, 0);
    expectSameSamples (third, expectedThird, 1);
}

//==============================================================================
// A NaN from the host gives a NaN output sample, but must not leave the channel silent
// (NaN) for good; the other channel does not notice it at all.
TEST (SignalPath, ClassicRecoversFromANaNSampleAtOnce)
{
    constexpr int nanAt = 100;

    for (const int channel : { 0, 1 })
    {
        SCOPED_TRACE ("NaN on channel " + std::to_string (channel));

        ProcessorDriver clean, hit;
        hostView (*clean->amountParam).setValue (1.0f);
        hostView (*hit->amountParam).setValue (1.0f);

        for (int block = 0; block < 4; ++block)
        {
            auto expected = makeNoise (2, 512, 0.1f, block + 1);
            auto actual = expected;

            if (block == 1)
                actual.setSample (channel, nanAt, std::numeric_limits<float>::quiet_NaN());

            clean.process (expected);
            hit.process (actual);

            expectSameSamples (actual, expected, 1 - channel);

            if (block < 1)
            {
                expectSameSamples (actual, expected, channel);
            }
            else if (block == 1)
            {
                for (int i = 0; i < nanAt; ++i)
                    ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i));

                EXPECT_TRUE (std::isnan (actual.getSample (channel, nanAt)));
                EXPECT_TRUE (allFinite (actual, channel, nanAt + 1, 512));
            }
            else
            {
                EXPECT_TRUE (allFinite (actual, channel, 0, 512));
            }
        }
    }
}

TEST (SignalPath, ShelvingIsFiniteAgainFromTheBlockAfterANaN)
{
    ProcessorDriver driver;
    hostView (*driver->amountParam).setValue (1.0f);
    hostView (*driver->algoParam).setValue (shelvingValue);

    auto first = makeNoise (2, 512, 0.1f, 1);
    driver.process (first);

    auto second = makeNoise (2, 512, 0.1f, 2);
    second.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
    driver.process (second);
    EXPECT_TRUE (allFinite (second, 0, 0, 100));
    EXPECT_TRUE (std::isnan (second.getSample (0, 100)));
    EXPECT_TRUE (allFinite (second, 1, 0, 512));

    for (int block = 0; block < 2; ++block)
    {
        auto next = makeNoise (2, 512, 0.1f, 3 + block);
        driver.process (next);
        EXPECT_TRUE (allFinite (next, 0, 0, 512));
        EXPECT_TRUE (allFinite (next, 1, 0, 512));
    }
}

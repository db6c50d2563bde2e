#include <gtest/gtest.h>

#include "ClassicReference.h"
#include "ProcessorHarness.h"

#include <cstring>

// "Classic" through processBlock, bit for bit against the plain rendering of its design.

using namespace brenmark_test;

namespace
{
    uint32_t bitsOf (float value)
    {
        uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    /** The plug-in and the rendering of its design, driven in step by the same host. */
    struct SideBySide
    {
        SideBySide (int channels, double rate)
            : host (channels, rate), numChannels (channels)
        {
            settings.rate = rate;
        }

        /** Host automation: no update is requested. */
        void set (ParameterIndex index, float value)
        {
            host.set (index, value);
            (index == amountIndex ? settings.amount : index == centerIndex ? settings.center : settings.algo) = value;
        }

        void prepare (double rate)
        {
            host.prepare (rate, 512);
            settings.rate = rate;
            reference.requestUpdate();
        }

        void raiseUpdate()
        {
            host->needsUpdate = true;
            reference.requestUpdate();
        }

        /** Processes the block in place through both; fails at the first sample whose bits
            differ. In "Shelving" only the reference's counter and updates follow.
        */
        ::testing::AssertionResult process (juce::AudioBuffer<float>& block)
        {
            const bool classic = ! brenmark_reference::ClassicProcessor::isShelving (settings.algo);
            auto expected = block;

            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const float left = block.getSample (0, i);
                const float right = numChannels > 1 ? block.getSample (1, i) : left;
                const auto out = reference.process (left, right, numChannels > 1, settings);
                expected.setSample (0, i, out.first);

                if (numChannels > 1)
                    expected.setSample (1, i, out.second);
            }

            host.process (block);
            samplesSoFar += block.getNumSamples();

            if (! classic)
                return ::testing::AssertionSuccess();

            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    if (bitsOf (block.getSample (ch, i)) != bitsOf (expected.getSample (ch, i)))
                        return ::testing::AssertionFailure() << "channel " << ch << " differs first at sample "
                                                             << samplesSoFar - block.getNumSamples() + i << ": "
                                                             << block.getSample (ch, i) << " instead of " << expected.getSample (ch, i);

            return ::testing::AssertionSuccess();
        }

        Host host;
        int numChannels;
        brenmark_reference::HostSettings settings;
        brenmark_reference::ClassicProcessor reference;
        long long samplesSoFar = 0;
    };

    bool designIsFinite (const StereoPeakFilter& f)
    {
        for (const double c : { f.b0, f.b1, f.b2, f.a0, f.a1, f.a2 })
            if (! std::isfinite (c))
                return false;

        return true;
    }

    bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            if (! brenmark_test::allFinite (buffer, ch, 0, buffer.getNumSamples()))
                return false;

        return true;
    }

    constexpr int twoKilohertzBand = 2;
}

//==============================================================================
// Where the 2 kHz band's w0 = 2 pi 2000 / fs comes close to pi, 2 pi, 3 pi or 4 pi, sin (w0)
// nearly vanishes and sinh (... w0 / sin (w0)) overflows: at accepted rates from just above
// 999 Hz to about 1002.44 Hz, and around 1333.33, 2000 and 4000 Hz. There that band passes
// the signal, and the other bands filter as designed. The rows hold the last rate below and
// the first above each edge.
TEST (ClassicAgainstDesign, TwoKilohertzBandPassesWhereItCannotBeDesigned)
{
    struct Row
    {
        double rate;
        bool designable;
    };

    const Row rows[] =
    {
        { 999.00000000000011,  false },     // the lowest accepted rate
        { 1000.0,              false },
        { 1002.4394045718211,  false },
        { 1002.4394045718212,  true },
        { 1330.0810129295328,  true },
        { 1330.081012929533,   false },
        { 4000.0 / 3.0,        false },
        { 1336.5856509413447,  false },
        { 1336.585650941345,   true },
        { 1995.1217593152774,  true },
        { 1995.1217593152776,  false },
        { 2000.0,              false },
        { 2004.8782388214468,  false },
        { 2004.878238821447,   true },
        { 3990.243806474457,   true },
        { 3990.2438064744574,  false },
        { 4000.0,              false },
        { 4009.756192594079,   false },
        { 4009.7561925940795,  true },
    };

    for (const auto& row : rows)
    {
        for (const int channels : { 2, 1 })
        {
            for (const float amount : { 1.0f, 0.15f })
            {
                SCOPED_TRACE (juce::String (row.rate, 17) + " Hz, " + juce::String (channels) + " channel(s), amount " + juce::String (amount));

                SideBySide run (channels, row.rate);
                run.set (amountIndex, amount);
                run.set (centerIndex, 0.3f);

                for (int block = 0; block < 8; ++block)
                {
                    auto buffer = makeNoise (channels, 512, 0.5f, block + 1);
                    const auto input = buffer;
                    ASSERT_TRUE (run.process (buffer));
                    ASSERT_TRUE (allFinite (buffer));

                    if (block == 0)
                    {
                        EXPECT_EQ (designIsFinite (*run.host->peakFilters[twoKilohertzBand]), row.designable);
                        EXPECT_TRUE (designIsFinite (*run.host->peakFilters[twoKilohertzBand + 1]));
                        EXPECT_NE (buffer.getSample (0, 100), input.getSample (0, 100));
                    }
                }
            }
        }
    }
}

// The band that could not be designed keeps its past, as a disabled one does, and filters
// from it again once a rate lets it be designed.
TEST (ClassicAgainstDesign, BandFiltersAgainOnceTheRateAllowsIt)
{
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        SideBySide run (channels, 48000.0);
        run.set (amountIndex, 0.9f);

        int seed = 1;

        for (const double rate : { 48000.0, 2000.0, 44100.0, 4000.0, 1000.0, 1002.4394045718212 })
        {
            SCOPED_TRACE (rate);
            run.prepare (rate);

            for (int block = 0; block < 3; ++block)
            {
                auto buffer = makeNoise (channels, 512, 0.5f, seed++);
                ASSERT_TRUE (run.process (buffer));
                ASSERT_TRUE (allFinite (buffer));
            }
        }
    }
}

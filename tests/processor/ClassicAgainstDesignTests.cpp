#include <gtest/gtest.h>

#include "DesignSideBySide.h"
#include "FilterAnalysis.h"

// "Classic" through processBlock, bit for bit against the plain rendering of its design
// (tests/support/ClassicReference.h); detours through "Shelving" are held to its own
// rendering.

using namespace brenmark_test;

namespace
{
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

    /** Noise, with a few samples beyond the input limits (-25 is limited on the right only). */
    juce::AudioBuffer<float> makeSignal (int numChannels, int numSamples, int seed)
    {
        auto buffer = makeNoise (numChannels, numSamples, 0.7f, seed);
        const std::pair<int, float> beyondTheLimits[] = { { 37, 25.0f }, { 90, -25.0f }, { 91, -35.0f }, { 150, 19.5f } };

        for (int ch = 0; ch < numChannels; ++ch)
            for (const auto& [at, value] : beyondTheLimits)
                if (at < numSamples)
                    buffer.setSample (ch, at, value);

        return buffer;
    }

    /** Unit impulses of alternating sign, far enough apart for the filters to ring out. */
    juce::AudioBuffer<float> makeImpulses (int numChannels, int numSamples, int offset)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        buffer.clear();

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = offset + 31 * ch, n = 0; i < numSamples; i += 7919, ++n)
                buffer.setSample (ch, i, n % 2 == 0 ? 1.0f : -1.0f);

        return buffer;
    }

    constexpr double flatThresholdDb = 0.019999999552965164;
    constexpr float bandGainFactors[] = { 0.28999999165534973f, 0.6000000238418579f, 0.25f, -0.25f, -0.5899999737739563f };

    /** Going from 0.5 toward the direction (0 or 1), the last normalised amount at which the
        band with that gain factor is flat (disabled) and the first at which it is not.
    */
    std::pair<float, float> flatThreshold (float gainFactor, float direction)
    {
        for (float amount = 0.5f;;)
        {
            const float next = std::nextafter (amount, direction);
            const double gain = (double) (((next - 0.5f) * 60.0f) * gainFactor);

            if (gain < -flatThresholdDb || gain > flatThresholdDb)
                return { amount, next };

            amount = next;
        }
    }

    /** Both sides of every band's flat threshold, on both sides of 0.5. */
    std::vector<float> amountsAtTheFlatThresholds()
    {
        std::vector<float> amounts;

        for (const float factor : bandGainFactors)
        {
            for (const float direction : { 1.0f, 0.0f })
            {
                const auto [flat, notFlat] = flatThreshold (factor, direction);
                amounts.push_back (flat);
                amounts.push_back (notFlat);
            }
        }

        return amounts;
    }

    constexpr int twoKilohertzBand = 2;
}

//==============================================================================
// Every tilt (the flat thresholds of all five bands included), every class of rate, mono
// and stereo: the first block designs the filters, the second runs them from their past.
TEST (ClassicAgainstDesign, MatchesTheDesignAcrossTiltsRatesAndLayouts)
{
    auto amounts = amountsAtTheFlatThresholds();

    for (const float amount : { 0.0f, 0.1f, 0.3f, 0.45f, 0.5f, 0.55f, 0.75f, 0.9f, 1.0f })
        amounts.push_back (amount);

    const double rates[] =
    {
        44100.0, 48000.0, 88200.0, 96000.0, 192000.0,     // the usual ones
        11025.0, 32000.0, 37800.5, 7777.77,               // odd ones
        1000.0, 2004.878238821447,                        // the 2 kHz band passes; its nearest designable rate
        10000000000.0,                                    // the highest accepted
        999.0, std::numeric_limits<double>::quiet_NaN(),  // refused: designed for 96 kHz
    };

    for (const double rate : rates)
    {
        for (const int channels : { 2, 1 })
        {
            for (const float amount : amounts)
            {
                SCOPED_TRACE (juce::String (rate, 17) + " Hz, " + juce::String (channels) + " channel(s), amount "
                              + juce::String (amount, 9));

                SideBySide run (channels, rate);
                run.automate (Parameter::amount, amount);
                run.automate (Parameter::center, 0.2f);

                for (int block = 0; block < 2; ++block)
                {
                    auto buffer = makeSignal (channels, 480, block + 1);
                    ASSERT_TRUE (run.process (buffer));
                }
            }
        }
    }
}

// A long stream with everything a host and the user do to it: irregular blocks, automation
// that is heard only at the periodic update (every 65536 samples), knob moves and state
// loads that raise an update, changed and refused rates, detours through "Shelving", gains
// on both sides of the flat threshold, and NaN and infinity in the input.
TEST (ClassicAgainstDesign, FollowsTheDesignThroughALongStreamOfChanges)
{
    // Just inside and just outside the flat range of the 2 kHz and the 200 Hz band.
    const auto [justDisabled, justEnabled] = flatThreshold (0.25f, 1.0f);

    enum Kind { automateAmount, automateCenter, moveAmount, moveCenter, setAlgo, prepare, nanLeft, nanRight, infinities };

    struct Event
    {
        int sample;
        Kind kind;
        double value;
    };

    const Event events[] =
    {
        { 20000,  automateAmount, 0.2 },            // heard from sample 65536 on
        { 40000,  automateCenter, 0.9 },
        { 70000,  moveCenter,     0.1 },
        { 72000,  nanLeft,        0.0 },
        { 80000,  moveAmount,     justEnabled },
        { 84000,  moveAmount,     justDisabled },
        { 86000,  nanRight,       0.0 },
        { 88000,  moveAmount,     justEnabled },
        { 90000,  prepare,        96000.0 },
        { 95000,  infinities,     0.0 },
        { 100000, setAlgo,        shelvingValue },
        { 104000, nanLeft,        0.0 },             // not heard: "Classic" does not run
        { 110000, setAlgo,        1.0 },             // "Classic" again, from the filters' old past
        { 120000, automateAmount, 0.95 },           // heard from sample 131072 on
        { 135000, prepare,        999.0 },          // refused: 96 kHz stays
        { 140000, prepare,        0.0 },
        { 150000, moveAmount,     0.5 },
        { 160000, moveAmount,     0.0 },
        { 170000, prepare,        48000.0 },
        { 180000, automateAmount, justDisabled },   // heard from sample 196608 on
    };

    constexpr int length = 210000;

    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (juce::String (channels) + " channel(s)");

        SideBySide run (channels, 44100.0);
        run.automate (Parameter::amount, 0.85f);
        run.automate (Parameter::center, 0.3f);

        uint32_t random = 99;
        size_t next = 0;

        for (int block = 0; run.samplesSoFar < length; ++block)
        {
            const auto position = (int) run.samplesSoFar;
            SCOPED_TRACE ("block from sample " + juce::String (position));

            bool nanOnLeft = false, nanOnRight = false, infinite = false;

            for (; next < std::size (events) && events[next].sample == position; ++next)
            {
                const auto& e = events[next];
                const auto value = (float) e.value;

                switch (e.kind)
                {
                    case automateAmount:    run.automate (Parameter::amount, value); break;
                    case automateCenter:    run.automate (Parameter::center, value); break;
                    case moveAmount:        run.automate (Parameter::amount, value); run.raiseUpdate(); break;
                    case moveCenter:        run.automate (Parameter::center, value); run.raiseUpdate(); break;
                    case setAlgo:           run.automate (Parameter::algo, value); break;
                    case prepare:           run.prepare (e.value); break;
                    case nanLeft:           nanOnLeft = true; break;
                    case nanRight:          nanOnRight = true; break;
                    case infinities:        infinite = true; break;
                }
            }

            // Blocks of 1 to 1500 samples, cut where the next event falls.
            random = random * 1664525u + 1013904223u;
            int size = std::min (1 + (int) ((random >> 8) % 1500u), length - position);

            if (next < std::size (events))
                size = std::min (size, events[next].sample - position);

            auto buffer = block % 4 == 1 ? makeImpulses (channels, size, block % 7) : makeSignal (channels, size, block + 1);
            const float nan = std::numeric_limits<float>::quiet_NaN();
            const float inf = std::numeric_limits<float>::infinity();

            if (nanOnLeft)
                buffer.setSample (0, size / 2, nan);

            if (nanOnRight)
                buffer.setSample (channels - 1, size / 3, -nan);

            if (infinite)
            {
                buffer.setSample (0, size / 2, -inf);
                buffer.setSample (channels - 1, size / 4, inf);
            }

            ASSERT_TRUE (run.process (buffer));
        }
    }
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
                run.automate (Parameter::amount, amount);
                run.automate (Parameter::center, 0.3f);

                for (int block = 0; block < 8; ++block)
                {
                    auto buffer = makeNoise (channels, 512, 0.5f, block + 1);
                    const auto input = buffer;
                    ASSERT_TRUE (run.process (buffer));
                    ASSERT_TRUE (allFinite (buffer));

                    if (block == 0)
                    {
                        EXPECT_EQ (designIsFinite (*run.driver->peakFilters[twoKilohertzBand]), row.designable);
                        EXPECT_TRUE (designIsFinite (*run.driver->peakFilters[twoKilohertzBand + 1]));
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
        run.automate (Parameter::amount, 0.9f);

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

//==============================================================================
// processSample() called on its own, as the framework's loop through the virtual hooks
// calls it, runs on the filters' own past: samples fed to it one by one go on from where
// the last block stopped, and the next block goes on from where they stopped.
TEST (ClassicAgainstDesign, SamplesProcessedOneByOneContinueTheStream)
{
    SideBySide run (2, 48000.0);
    run.automate (Parameter::amount, 0.9f);
    run.automate (Parameter::center, 0.3f);

    for (int block = 0; block < 5; ++block)
    {
        SCOPED_TRACE ("block " + juce::String (block));
        auto buffer = makeNoise (2, 480, 0.5f, block + 1);     // within the input limits

        if (block % 2 == 0)
        {
            ASSERT_TRUE (run.process (buffer));
            continue;
        }

        auto expected = buffer;
        run.classic.processBlock (expected.getWritePointer (0), expected.getWritePointer (1),
                                    expected.getNumSamples(), run.settings);

        const juce::ScopedNoDenormals noDenormals;      // as processBlock runs its hooks

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto out = run.driver->processSample (buffer.getSample (0, i), buffer.getSample (1, i));
            ASSERT_EQ (bitsOf (out.left), bitsOf (expected.getSample (0, i))) << "sample " << i;
            ASSERT_EQ (bitsOf (out.right), bitsOf (expected.getSample (1, i))) << "sample " << i;
        }
    }
}

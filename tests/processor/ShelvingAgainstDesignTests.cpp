/*
 * Runs each scenario, stereo then mono, through SideBySide, which feeds every block to the
 * processor and to its reference renderings and compares them bit for bit. Events fall at chosen
 * samples and are applied just before the block that starts there. Between events, blocks take
 * pseudo-random sizes, so updates land at varied offsets within blocks. The input is seeded noise,
 * with signed-zero runs in the first blocks and NaN or infinity where a scenario asks.
 */
#include <gtest/gtest.h>

#include "DesignSideBySide.h"

#include <limits>
#include <vector>

// "Shelving" through processBlock, bit for bit against the plain rendering of its design
// (tests/support/ShelvingReference.h), across coefficient updates of every kind. The shelves
// carry their memory through an update, except the first after construction or after
// prepareToPlay and one in a block that did not run them.

using namespace brenmark_test;

namespace
{
    enum class Kind
    {
        automateAmount,     // heard at the next periodic update
        automateCenter,
        // Host automation of the algorithm, with no update requested.
        setAlgo,
        moveAmount,         // a knob moved in the editor: an update at the next sample
        moveCenter,
        loadState,          // value: which of the saved states
        prepare,            // value: the rate
        nonFinite           // NaN and infinity in the next block
    };

    /** NaNs of both signs and a huge value at the start of a block. */
    void writeNaNsOfBothSigns (juce::AudioBuffer<float>& buffer)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Written over the first five samples of each channel, or fewer when the block is shorter;
        // -3.0e38 is close to the largest finite float.
        const float pattern[] = { 0.0f, -nan, nan, -3.0e38f, -nan };

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < std::min (buffer.getNumSamples(), (int) std::size (pattern)); ++i)
                buffer.setSample (ch, i, pattern[i]);
    }

    // An event applies at the start of the block beginning at sample; value means what its kind
    // says.
    struct Event
    {
        int sample;
        Kind kind;
        double value;
    };

    // Events must be listed by ascending sample and lie below length; events with equal samples
    // are applied in listed order.
    struct Scenario
    {
        const char* name;
        int length;
        std::vector<Event> events;
    };

    const std::vector<Scenario>& scenarios()
    {
        // Built once, on the first call. Events at 50000 and then 50001 force a one-sample block
        // between two knob moves, and setAlgo with 1.0 puts the algorithm in slot 4, one of the
        // unnamed slots.
        static const std::vector<Scenario> all =
        {
            { "periodic updates with constant settings", 200000, {} },
            { "automation heard at the periodic update", 140000, { { 20000, Kind::automateAmount, 0.15 },
                                                                   { 70000, Kind::automateCenter, 0.9 } } },
            { "knob moves",                             140000, { { 30000, Kind::moveAmount, 0.2 },
                                                                   { 50000, Kind::moveCenter, 0.8 },
                                                                   { 50001, Kind::moveAmount, 0.95 } } },
            { "state loads",                            140000, { { 30000, Kind::loadState, 0 },
                                                                   { 80000, Kind::loadState, 1 } } },
            { "prepareToPlay",                          140000, { { 40000, Kind::prepare, 48000.0 },
                                                                   { 100000, Kind::prepare, 96000.0 } } },
            { "Classic periods with an update",         140000, { { 20000, Kind::setAlgo, classicValue },
                                                                   { 30000, Kind::moveAmount, 0.3 },
                                                                   { 40000, Kind::setAlgo, shelvingValue },
                                                                   { 60000, Kind::setAlgo, classicValue },
                                                                   { 70000, Kind::setAlgo, shelvingValue } } },
            { "Classic periods without an update",      140000, { { 20000, Kind::setAlgo, classicValue },
                                                                   { 25000, Kind::setAlgo, shelvingValue },
                                                                   { 90000, Kind::setAlgo, 1.0 },
                                                                   { 90500, Kind::setAlgo, shelvingValue } } },
            { "NaN and infinity around updates",        140000, { { 0, Kind::nonFinite, 0 },
                                                                   { 30000, Kind::nonFinite, 0 },
                                                                   { 30000, Kind::moveAmount, 0.7 },
                                                                   { 65000, Kind::nonFinite, 0 } } },
        };

        return all;
    }

    /** Noise; in the first blocks with runs of signed zeros. */
    juce::AudioBuffer<float> makeSignal (int numChannels, int numSamples, int block)
    {
        // Seeded by the block number, so each block gets different noise, yet every run gets the
        // same.
        auto buffer = makeNoise (numChannels, numSamples, 0.5f, block + 1);

        // In the first three blocks, each run of eight samples starts with four -0.0 and one +0.0,
        // while positions 5 to 7 keep their noise. For example, i = 9 gives 1 and -0.0, and i = 12
        // gives 4 and +0.0.
        if (block < 3)
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < numSamples; ++i)
                    if (i % 8 < 5)
                        buffer.setSample (ch, i, i % 8 == 4 ? 0.0f : -0.0f);

        return buffer;
    }
}

TEST (ShelvingAgainstDesign, CarriesItsMemoryThroughUpdatesAsDesigned)
{
    // Two saved states, both with the Shelving algorithm, picked by a loadState event's value of 0
    // or 1.
    const juce::MemoryBlock states[] = { savedStateWith (0.1f, 0.6f, shelvingValue), savedStateWith (0.9f, 0.2f, shelvingValue) };

    for (const auto& scenario : scenarios())
    {
        for (const int channels : { 2, 1 })
        {
            SCOPED_TRACE (juce::String (scenario.name) + ", " + juce::String (channels) + " channel(s)");

            SideBySide run (channels, 44100.0);
            run.automate (Parameter::amount, 0.85f);
            run.automate (Parameter::center, 0.3f);
            run.automate (Parameter::algo, shelvingValue);

            // Restarted at 7 for each channel count, so stereo and mono see the same block cuts.
            uint32_t random = 7;
            size_t next = 0;

            for (int block = 0; run.samplesSoFar < scenario.length; ++block)
            {
                const auto position = (int) run.samplesSoFar;
                SCOPED_TRACE ("block from sample " + juce::String (position));
                bool nonFinite = false;

                // Applies every event that falls at this block's start, in list order; next never
                // moves back.
                for (; next < scenario.events.size() && scenario.events[next].sample == position; ++next)
                {
                    const auto& e = scenario.events[next];
                    const auto value = (float) e.value;

                    switch (e.kind)
                    {
                        case Kind::automateAmount:  run.automate (Parameter::amount, value); break;
                        case Kind::automateCenter:  run.automate (Parameter::center, value); break;
                        case Kind::setAlgo:         run.automate (Parameter::algo, value); break;
                        case Kind::moveAmount:      run.automate (Parameter::amount, value); run.raiseUpdate(); break;
                        case Kind::moveCenter:      run.automate (Parameter::center, value); run.raiseUpdate(); break;
                        case Kind::loadState:       run.loadState (states[(size_t) e.value]); break;
                        case Kind::prepare:         run.prepare (e.value); break;
                        case Kind::nonFinite:       nonFinite = true; break;
                    }
                }

                // Blocks of 1 to 1500 samples, cut where the next event falls.
                random = random * 1664525u + 1013904223u;
                // The step above is a linear congruential step modulo 2^32. The low bits of such a
                // generator repeat quickly, so the size comes from bits 8 and up. From 7 the step
                // gives 1025555898, which shifts to 4006077, and 4006077 % 1500 = 1077, so the
                // first block is 1078 samples.
                int size = std::min (1 + (int) ((random >> 8) % 1500u), scenario.length - position);

                // Cutting at the next event makes its sample the start of a block, which the event
                // loop needs in order to find it.
                if (next < scenario.events.size())
                    size = std::min (size, scenario.events[next].sample - position);

                auto buffer = makeSignal (channels, size, block);

                if (nonFinite && position == 0)
                {
                    writeNaNsOfBothSigns (buffer);
                }
                else if (nonFinite)
                {
                    // In mono both writes go to channel 0; size / 2 and size / 3 stay inside even
                    // a one-sample block.
                    buffer.setSample (0, size / 2, std::numeric_limits<float>::quiet_NaN());
                    buffer.setSample (channels - 1, size / 3, -std::numeric_limits<float>::infinity());
                }

                const auto result = run.process (buffer);
                EXPECT_TRUE (result);

                // Stops this run at the first block that differs, so the report names the first
                // sample where the paths part.
                if (! result)
                    break;
            }
        }
    }
}

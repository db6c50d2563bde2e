#pragma once

#include "ClassicReference.h"
#include "FloatBits.h"
#include "ProcessorDriver.h"
#include "ShelvingReference.h"

#include <gtest/gtest.h>

namespace brenmark_test
{

enum class Parameter { amount, center, algo };

/** The plug-in and the plain renderings of its design (tests/support), driven in step by the
    same host. Each block is held to the rendering of the path it starts in.
*/
struct SideBySide
{
    SideBySide (int channels, double rate)
        : driver (channels, rate), numChannels (channels)
    {
        settings.rate = rate;
    }

    /** Host automation of all: no update is requested. */
    void automate (Parameter parameter, float value)
    {
        switch (parameter)
        {
            case Parameter::amount: hostView (*driver->amountParam).setValue (value); settings.amount = value; break;
            case Parameter::center: hostView (*driver->centerParam).setValue (value); settings.center = value; break;
            case Parameter::algo:   hostView (*driver->algoParam).setValue (value);   settings.algo = value;   break;
        }
    }

    void prepare (double rate)
    {
        driver.prepare (rate, 512);
        settings.rate = rate;
        classic.requestUpdate();
        shelving.prepare();
    }

    /** What a knob moved in the editor adds to the move: an update at the next sample. */
    void raiseUpdate()
    {
        driver->needsUpdate = true;
        classic.requestUpdate();
        shelving.requestUpdate();
    }

    /** The host's state restore: the renderings take the values the plug-in read from it. */
    void loadState (const juce::MemoryBlock& state)
    {
        driver->setStateInformation (state.getData(), (int) state.getSize());
        settings.amount = driver->amountParam->get();
        settings.center = driver->centerParam->get();
        settings.algo = driver->algoParam->get();
        classic.requestUpdate();
        shelving.requestUpdate();
    }

    /** Processes the block in place through all three; fails at the first sample whose bits
        differ from the rendering of the block's path.
    */
    ::testing::AssertionResult process (juce::AudioBuffer<float>& block)
    {
        auto expected = block;
        auto shelved = block;
        const bool stereo = numChannels > 1;
        const int numSamples = block.getNumSamples();

        classic.processBlock (expected.getWritePointer (0), stereo ? expected.getWritePointer (1) : nullptr, numSamples, settings);
        shelving.processBlock (shelved.getWritePointer (0), stereo ? shelved.getWritePointer (1) : nullptr, numSamples, settings);

        if (brenmark_reference::ClassicProcessor::isShelving (settings.algo))
            expected = shelved;

        driver.process (block);
        const auto first = samplesSoFar;
        samplesSoFar += numSamples;

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                if (bitsOf (block.getSample (ch, i)) != bitsOf (expected.getSample (ch, i)))
                    return ::testing::AssertionFailure() << "channel " << ch << " differs first at sample " << first + i << ": "
                                                         << block.getSample (ch, i) << " instead of " << expected.getSample (ch, i);

        return ::testing::AssertionSuccess();
    }

    ProcessorDriver driver;
    int numChannels;
    brenmark_reference::HostSettings settings;
    brenmark_reference::ClassicProcessor classic;
    brenmark_reference::ShelvingProcessor shelving;
    long long samplesSoFar = 0;
};

} // namespace brenmark_test

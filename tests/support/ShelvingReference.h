#pragma once

#include "ClassicReference.h"

#include <juce_dsp/juce_dsp.h>

// A rendering of the "Shelving" design, written from the design and not from the plug-in's
// code, for bit-for-bit comparisons: JUCE's IIR filters run over each block that starts in
// "Shelving" (a low and then a high shelf on each channel), with the design's shelf
// coefficients from JUCE's own coefficient factories at every update, then the processing
// loop's limits, counter and update schedule, and the output gain.
//
// The shelves' memory goes on through every update, and is cleared only where clearing cannot
// be heard: at the first update after construction or after prepareToPlay, and at an update
// in a block that did not run the shelves ("Classic" was selected when the block began).

namespace brenmark_reference
{

class ShelvingProcessor
{
public:
    /** What the plug-in's needsUpdate does: an update at the next sample. */
    void requestUpdate()    { updateRequested = true; }

    /** prepareToPlay: an update at the next sample, which starts the shelves from zero. */
    void prepare()
    {
        updateRequested = true;
        startAfresh = true;
    }

    /** A block in place, as processBlock runs it: right is null when there is no second
        channel (mono). A block that starts in "Classic" is counted and updates, but its
        output is not computed.
    */
    void processBlock (float* left, float* right, int numSamples, const HostSettings& host)
    {
        FlushDenormals flush;
        const bool shelved = ClassicProcessor::isShelving (host.algo);

        if (shelved)
        {
            run (lowLeft, left, numSamples);

            if (right != nullptr)
                run (lowRight, right, numSamples);

            run (highLeft, left, numSamples);

            if (right != nullptr)
                run (highRight, right, numSamples);
        }

        for (int i = 0; i < numSamples; ++i)
        {
            float inLeft = left[i];

            if (inLeft < -30.0f)        inLeft = -30.0f;
            else if (inLeft > 20.0f)    inLeft = 20.0f;

            float inRight = 0.0f;

            if (right != nullptr)
            {
                inRight = right[i];

                if (inRight < -20.0f)       inRight = -20.0f;
                else if (inRight > 20.0f)   inRight = 20.0f;
            }

            counter = (counter + 1) % 65536;

            if (updateRequested || counter == 0)
            {
                updateRequested = false;
                update (host, shelved);
            }

            if (! shelved)
                continue;

            left[i] = (float) (outputGain * (double) inLeft);

            if (right != nullptr)
                right[i] = (float) (outputGain * (double) inRight);
        }
    }

private:
    using Filter = juce::dsp::IIR::Filter<float>;
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    static void run (Filter& filter, float* samples, int numSamples)
    {
        float* channels[] = { samples };
        juce::dsp::AudioBlock<float> block (channels, 1, (size_t) numSamples);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
        filter.snapToZero();
    }

    void update (const HostSettings& host, bool inShelvedBlock)
    {
        if (host.rate > 999.0 && host.rate < 10000000001.0)
            validRate = host.rate;

        const double fs = validRate;
        const float g = (host.amount - 0.5f) * 60.0f;

        const float offCentre = 0.5f - host.center;
        const float tiltedOffCentre = offCentre * g;
        outputGain = (double) std::exp (tiltedOffCentre * 0.16666659712791443f);

        const float lowDb = (-g) * 0.6667f;
        const float highDb = g * 0.6667f;
        lowLeft.coefficients = Coefficients::makeLowShelf (fs, 141.40001f, 0.35f, juce::Decibels::decibelsToGain (lowDb));
        lowRight.coefficients = Coefficients::makeLowShelf (fs, 141.40001f, 0.35f, juce::Decibels::decibelsToGain (lowDb));
        highLeft.coefficients = Coefficients::makeHighShelf (fs, 2828.8542f, 0.35f, juce::Decibels::decibelsToGain (highDb));
        highRight.coefficients = Coefficients::makeHighShelf (fs, 2828.8542f, 0.35f, juce::Decibels::decibelsToGain (highDb));

        if (startAfresh || ! inShelvedBlock)
        {
            lowLeft.reset();
            lowRight.reset();
            highLeft.reset();
            highRight.reset();
        }

        startAfresh = false;
    }

    // JUCE's filters as they are made: first order, passing the signal, until the first update.
    Filter lowLeft, lowRight, highLeft, highRight;
    double outputGain = 1.0;
    double validRate = 96000.0;
    int counter = 0;
    bool updateRequested = true;
    bool startAfresh = true;
};

} // namespace brenmark_reference

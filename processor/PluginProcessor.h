#pragma once

#include <quelvar_framework/quelvar_framework.h>
#include <juce_dsp/juce_dsp.h>

#include "StereoHighPass.h"
#include "StereoPeakFilter.h"

//==============================================================================
/**
    The tilt equaliser. "Tilt Amount" lowers one end of the spectrum and raises the other,
    "Center Frequency" sets a broadband output gain, and "Algorithm" picks the filter
    design: "Classic" (five peaking filters and a first-order high-pass, per sample, in
    double precision) or "Shelving" (a low and a high shelf per channel, per block).
*/
class BrenmarkAudioProcessor final : public juce::AudioProcessorQuelvar
{
public:
    BrenmarkAudioProcessor();
    ~BrenmarkAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    void updateParameters() override;
    StereoSample processSample (float left, float right) override;
    void preprocessBlock (juce::AudioBuffer<float>& buffer, int numSamples) override;

    //==============================================================================
    static constexpr int numPeakFilters = 5;
    using ShelfChain = juce::dsp::ProcessorChain<juce::dsp::IIR::Filter<float>>;

    juce::AudioParameterFloatQuelvar* amountParam = nullptr;
    juce::AudioParameterFloatQuelvar* centerParam = nullptr;
    juce::AudioParameterFloatQuelvar* algoParam = nullptr;

    double outputGain = 1.0;

    StereoPeakFilter* peakFilters[numPeakFilters] = {};
    StereoHighPass* highPass = nullptr;

    ShelfChain lowShelfLeft;
    ShelfChain lowShelfRight;
    ShelfChain highShelfLeft;
    ShelfChain highShelfRight;

private:
    void processSampleLoop (const LoopChannels& channels) override;

    bool isShelving();
    void forgetNonFiniteHistory (int channel);

    // The value of "algo" that isShelving() last looked at, and the path it picks.
    float lastAlgoValue = std::numeric_limits<float>::quiet_NaN();
    bool lastAlgoIsShelving = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrenmarkAudioProcessor)
};

//==============================================================================
// The per-sample path, defined here so that the framework's loop, which this class runs
// with its own hooks (processSampleLoop), can inline it.

inline bool BrenmarkAudioProcessor::isShelving()
{
    // Asked on every sample, and the mode index rounds through the C library's roundf: it
    // is worked out again only when the value's bits have changed.
    const float value = algoParam->get();

    if (std::memcmp (&value, &lastAlgoValue, sizeof (value)) != 0)
    {
        lastAlgoValue = value;
        lastAlgoIsShelving = algoParam->modeIndexForValue (value) == 1;
    }

    return lastAlgoIsShelving;
}

inline juce::AudioProcessorQuelvar::StereoSample BrenmarkAudioProcessor::processSample (float left, float right)
{
    if (isShelving())
        return { (float) (outputGain * (double) left), (float) (outputGain * (double) right) };

    // Left in lane 0, right in lane 1: each lane computes what the channel's own scalar
    // chain would.
    DoublePair x { (double) left, (double) right };

    for (auto* filter : peakFilters)
        filter->process (x);

    auto& hp = *highPass;
    const DoublePair y = (hp.b0 * x + hp.b1 * hp.x1) + hp.a1 * hp.y1;
    hp.x1 = x;
    hp.y1 = y;

    // A NaN from the host passes through as NaN, but must not stay in the filters' memory,
    // or every later sample of that channel would be NaN as well.
    if (! bothFinite (y))
    {
        if (! std::isfinite (y[0]))
            forgetNonFiniteHistory (0);

        if (! std::isfinite (y[1]))
            forgetNonFiniteHistory (1);
    }

    const DoublePair out = outputGain * y;
    return { (float) out[0], (float) out[1] };
}

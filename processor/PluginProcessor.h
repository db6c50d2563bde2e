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
    bool isShelving() const;
    void forgetNonFiniteHistory (int channel);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrenmarkAudioProcessor)
};

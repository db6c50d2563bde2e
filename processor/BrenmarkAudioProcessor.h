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
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;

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
    //==============================================================================
    /** What "Classic" carries from one sample to the next: the past of every peaking filter
        and of the high-pass.

        Between blocks it is kept in the filter objects. While a block's samples run, it lives
        in a local copy (SampleLoopHooks) that is written back when the block ends: the
        compiler may keep a local in registers, but would have to store the objects' members
        on every sample, since the loop now and then calls out-of-line code (the coefficient
        update, the mode index) that could read them. Only processSample() touches the past;
        the update changes coefficients alone, and "Shelving" leaves the past as it is.

        Every loop over `peaks` is unrolled, so that each history has a fixed place in the
        copy: only then can the compiler keep it in registers.
    */
    struct ClassicHistories
    {
        StereoPeakFilter::History peaks[numPeakFilters];
        StereoHighPass::History highPass;

        /** Clears every past of one channel (0 left, 1 right) that holds a value that is not
            finite. A finite past, such as that of a filter disabled while a NaN went by, is kept.
        */
        void forgetNonFinite (int channel) noexcept
        {
            #pragma GCC unroll numPeakFilters
            for (auto& peak : peaks)
                peak.forgetNonFinite (channel);

            highPass.forgetNonFinite (channel);
        }
    };

    /** The hooks as processSampleLoop() has the framework's loop call them: processSample()
        runs on the block's local copy of the past.
    */
    struct SampleLoopHooks
    {
        BrenmarkAudioProcessor& processor;
        ClassicHistories histories;

        void updateParameters()                                 { processor.updateParameters(); }
        StereoSample processSample (float left, float right)    { return processor.processSample (left, right, histories); }
    };

    void processSampleLoop (const LoopChannels& channels) override;

    /** processSample() going on from the given past, and updating it. */
    StereoSample processSample (float left, float right, ClassicHistories& histories);

    ClassicHistories loadClassicHistories() const noexcept;
    void storeClassicHistories (const ClassicHistories& histories) noexcept;

    bool isShelving();

    //==============================================================================
    /** Gives the four shelves the coefficients of the tilt g (dB) at the rate fs. They keep
        their memory, so that the signal carries on through the update, except where starting
        them from zero cannot be heard: when processing starts afresh, and when this block did
        not run them.
    */
    void updateShelves (double fs, float g);

    /** Puts second-order filters into the shelf chains: see spareShelfFilters. */
    void makeShelvesSecondOrder() noexcept;

    /** Raised at construction and by prepareToPlay() (on the message thread): the next update
        starts the shelves from zero. Taken by that update, on the audio thread.
    */
    std::atomic<bool> shelvesStartAfresh { true };

    /** Whether the shelving pass ran over the block now being processed. */
    bool shelvesRanThisBlock = false;

    /** Second-order filters, made with the processor, for the shelf chains to take over at
        their first design. The chains start with JUCE's first-order identity filters, and a
        JUCE filter whose order changes reallocates its memory: swapping whole filters moves
        that memory instead, so that the audio thread never allocates. Afterwards these hold
        the chains' first filters until the processor goes.
    */
    juce::dsp::IIR::Filter<float> spareShelfFilters[4];
    bool shelvesAreSecondOrder = false;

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

inline juce::AudioProcessorQuelvar::StereoSample BrenmarkAudioProcessor::processSample (float left, float right,
                                                                                  ClassicHistories& histories)
{
    if (isShelving())
        return { (float) (outputGain * (double) left), (float) (outputGain * (double) right) };

    // Left in lane 0, right in lane 1: each lane computes what the channel's own scalar
    // chain would.
    DoublePair x { (double) left, (double) right };

    #pragma GCC unroll numPeakFilters
    for (int i = 0; i < numPeakFilters; ++i)
        peakFilters[i]->process (x, histories.peaks[i]);

    const DoublePair y = highPass->process (x, histories.highPass);

    // A NaN from the host passes through as NaN, but must not stay in the filters' memory,
    // or every later sample of that channel would be NaN as well.
    if (! bothFinite (y))
    {
        if (! std::isfinite (y[0]))
            histories.forgetNonFinite (0);

        if (! std::isfinite (y[1]))
            histories.forgetNonFinite (1);
    }

    const DoublePair out = outputGain * y;
    return { (float) out[0], (float) out[1] };
}

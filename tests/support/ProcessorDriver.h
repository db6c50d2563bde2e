#pragma once

#include "HostView.h"

#include <BrenmarkAudioProcessor.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace brenmark_test
{

/** Drives a BrenmarkAudioProcessor the way JUCE's VST3 client does: bus layout, rate and block
    size, prepareToPlay, processBlock or, while bypassed, processBlockBypassed.
*/
class ProcessorDriver
{
public:
    /** How far the host has taken the plug-in before its first block. JUCE's VST3 client gives
        the processor its rate and block size in setupProcessing, and calls prepareToPlay in
        setActive.
    */
    enum class Activation
    {
        active,     // setupProcessing and setActive
        inactive    // setupProcessing only: prepareToPlay has not run
    };

    /** A new processor with the bus layout for numChannels (1 = mono, otherwise stereo), its
        rate and block size, prepared to play unless inactive, and the given save facts (the
        framework's own when null).
    */
    explicit ProcessorDriver (int numChannels = 2, double sampleRate = 48000.0, int blockSize = 512,
                              Activation activation = Activation::active,
                              std::unique_ptr<juce::SaveFacts> saveFacts = nullptr)
        : processor (std::make_unique<BrenmarkAudioProcessor>()),
          bypass (std::make_unique<juce::AudioParameterBool> ("byps", "Bypass", false))
    {
        if (saveFacts != nullptr)
            processor->setSaveFacts (std::move (saveFacts));

        if (! setChannels (numChannels))
            throw std::invalid_argument ("the processor refuses a layout of " + std::to_string (numChannels) + " channels");

        if (activation == Activation::active)
            prepare (sampleRate, blockSize);
        else
            processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    }

    /** The host's bus arrangement: mono in and out for 1 channel, stereo otherwise. False when
        the processor refuses it.
    */
    bool setChannels (int numChannels)
    {
        const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        return processor->setBusesLayout (layout);
    }

    /** setupProcessing and setActive: the rate and block size, then prepareToPlay. */
    void prepare (double sampleRate, int blockSize)
    {
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    /** A change that the host sends with a process call, applied as JUCE's VST3 client applies
        it before the block: a value approximately equal to the current one is not set, any
        other is set with notification.
    */
    static void applyHostChange (juce::AudioProcessorParameter& parameter, float value)
    {
        if (! juce::approximatelyEqual (parameter.getValue(), value))
            parameter.setValueNotifyingHost (value);
    }

    /** The bypass parameter that JUCE's VST3 client adds for a processor without one of its own. */
    juce::AudioProcessorParameter& bypassParameter() const noexcept    { return *bypass; }

    /** One block in place: processBlock, or processBlockBypassed while bypass is on. */
    void process (juce::AudioBuffer<float>& buffer)
    {
        if (hostView (*bypass).getValue() >= 0.5f)
            processor->processBlockBypassed (buffer, midi);
        else
            processor->processBlock (buffer, midi);
    }

    BrenmarkAudioProcessor& operator*() const noexcept      { return *processor; }
    BrenmarkAudioProcessor* operator->() const noexcept     { return processor.get(); }

    /** The MIDI buffer that goes with every block: always empty. */
    juce::MidiBuffer midi;

private:
    std::unique_ptr<BrenmarkAudioProcessor> processor;
    std::unique_ptr<juce::AudioParameterBool> bypass;
};

/** Deterministic noise, level * (2 r - 1) with r from juce::Random (seed), channel after
    channel; at the default level no sample is ever clamped.
*/
inline juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float level = 0.1f, int seed = 1)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::Random random (seed);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, level * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

/** The state chunk that a new processor with these normalised values of "amount", "center"
    and "algo" saves: a state for a host to load into another one.
*/
inline juce::MemoryBlock savedStateWith (float amount, float center, float algo)
{
    ProcessorDriver other;
    hostView (*other->amountParam).setValue (amount);
    hostView (*other->centerParam).setValue (center);
    hostView (*other->algoParam).setValue (algo);

    juce::MemoryBlock state;
    other->getStateInformation (state);
    return state;
}

} // namespace brenmark_test

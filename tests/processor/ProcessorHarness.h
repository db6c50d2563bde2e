#pragma once

#include <PluginProcessor.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <vector>

namespace brenmark_test
{

/** Normalised values of "algo" that pick each signal path. */
constexpr float classic = 0.0f;
constexpr float shelving = 0.25f;

enum ParameterIndex { amountIndex = 0, centerIndex = 1, algoIndex = 2 };

/** Drives a processor the way JUCE's VST3 client does: bus layout, rate and block size,
    prepareToPlay, parameter changes through the host-facing interface, and processBlock.
*/
struct Host
{
    explicit Host (int numChannels = 2, double sampleRate = 48000.0, int blockSize = 512)
        : processor (std::make_unique<BrenmarkAudioProcessor>())
    {
        if (numChannels == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            processor->setBusesLayout (mono);
        }

        prepare (sampleRate, blockSize);
    }

    void prepare (double sampleRate, int blockSize)
    {
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    /** Sets a normalised value as host automation does (no update is requested). */
    void set (ParameterIndex index, float normalisedValue)
    {
        processor->getParameters()[(int) index]->setValue (normalisedValue);
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        processor->processBlock (buffer, midi);
    }

    BrenmarkAudioProcessor& operator*() const noexcept      { return *processor; }
    BrenmarkAudioProcessor* operator->() const noexcept     { return processor.get(); }

    std::unique_ptr<BrenmarkAudioProcessor> processor;
    juce::MidiBuffer midi;
};

/** Deterministic noise, small enough that no sample is ever clamped. */
inline juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float level = 0.1f, int seed = 1)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::Random random (seed);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, level * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

/** |H| of a biquad (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2) at frequency Hz, in dB. */
inline double peakResponseDb (const StereoPeakFilter& f, double frequency, double sampleRate)
{
    const auto z1 = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequency / sampleRate);
    const auto z2 = z1 * z1;
    const auto h = (f.b0 + f.b1 * z1 + f.b2 * z2) / (f.a0 + f.a1 * z1 + f.a2 * z2);
    return 20.0 * std::log10 (std::abs (h));
}

/** The centre frequency of a peaking biquad, read from its middle coefficient -2 cos (w0). */
inline double peakCentreHz (const StereoPeakFilter& f, double sampleRate)
{
    return std::acos (-0.5 * f.b1) * sampleRate / (2.0 * juce::MathConstants<double>::pi);
}

/** The -3 dB corner of a first-order high-pass y = b0 x + b1 x1 + a1 y1 designed by the
    bilinear transform without pre-warping: its pole a1 = (K - w) / (K + w) with K = 2 fs.
*/
inline double highPassCornerHz (const StereoHighPass& hp, double sampleRate)
{
    const double K = 2.0 * sampleRate;
    const double w = K * (1.0 - hp.a1) / (1.0 + hp.a1);
    return w / (2.0 * juce::MathConstants<double>::pi);
}

/** A shelf chain's filter that reproduces the processor's: same coefficients, zero state. */
inline juce::dsp::IIR::Filter<float> copyOfShelf (const BrenmarkAudioProcessor::ShelfChain& chain)
{
    juce::dsp::IIR::Filter<float> filter;
    filter.coefficients = new juce::dsp::IIR::Coefficients<float> (*chain.get<0>().coefficients);
    filter.reset();
    return filter;
}

/** Runs a filter over one channel of a buffer in place, as the shelving pass does. */
inline void runFilter (juce::dsp::IIR::Filter<float>& filter, juce::AudioBuffer<float>& buffer, int channel)
{
    juce::dsp::AudioBlock<float> block (buffer);
    auto single = block.getSingleChannelBlock ((size_t) channel);
    filter.process (juce::dsp::ProcessContextReplacing<float> (single));
    filter.snapToZero();
}

/** The output gain applied the way processSample applies it. */
inline void applyOutputGain (juce::AudioBuffer<float>& buffer, double gain)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, (float) (gain * (double) buffer.getSample (ch, i)));
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer, int channel, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (! std::isfinite (buffer.getSample (channel, i)))
            return false;

    return true;
}

} // namespace brenmark_test

#pragma once

// What the processor tests read from the processor's filters and how they render them: the
// responses of its designs, and copies of its shelves run over a buffer.

#include <BrenmarkAudioProcessor.h>

#include <cmath>
#include <complex>

namespace brenmark_test
{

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

/** Whether the samples from..to (exclusive) of the channel are all finite. */
inline bool allFinite (const juce::AudioBuffer<float>& buffer, int channel, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (! std::isfinite (buffer.getSample (channel, i)))
            return false;

    return true;
}

} // namespace brenmark_test

#include "BrenmarkAudioProcessor.h"

// The tilt's coefficient computation and its two signal paths. Every constant below is the
// single-precision value that the design uses, written out in full; "f" marks arithmetic
// that runs in single precision, and values are widened to double only where they feed
// the double-precision filters.

namespace
{
    // Rates outside this open interval (or NaN) keep the filters at the last accepted rate.
    constexpr double lowestSampleRate = 999.0;
    constexpr double highestSampleRate = 10000000001.0;

    constexpr double nyquistFraction = 0.49900001287460327;     // 0.499f
    constexpr double highPassTwoPi = 6.283185958862305;         // 6.283186f, not 2π

    struct PeakBand
    {
        float gainFactor;
        bool atNyquist;
        double frequency;
        double bandwidth;
    };

    constexpr PeakBand peakBands[] =
    {
        { 0.28999999165534973f,  true,  0.0,    0.03680000081658363 },
        { 0.6000000238418579f,   true,  0.0,    0.041600000113248825 },
        { 0.25f,                 false, 2000.0, 5.0 },
        { -0.25f,                false, 200.0,  5.0 },
        { -0.5899999737739563f,  false, 14.0,   4.400000095367432 }
    };

    constexpr float shelfGainFactor = 0.666700005531311f;
    constexpr float lowShelfFrequency = 141.40000915527344f;
    constexpr float highShelfFrequency = 2828.854248046875f;
    constexpr float shelfQ = 0.3499999940395355f;
    constexpr float outputGainFactor = 0.16666659712791443f;

    using ShelfCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;

    void runShelf (BrenmarkAudioProcessor::ShelfChain& chain, juce::dsp::AudioBlock<float>& channel)
    {
        chain.process (juce::dsp::ProcessContextReplacing<float> (channel));
        chain.get<0>().snapToZero();
    }
}

//==============================================================================
void BrenmarkAudioProcessor::updateParameters()
{
    const double rate = getSampleRate();

    if (rate > lowestSampleRate && rate < highestSampleRate)
        validSampleRate = rate;

    const double fs = validSampleRate;

    // The tilt in dB, -30..+30.
    const float g = (amountParam->get() - 0.5f) * 60.0f;

    const double nyquistBand = fs * nyquistFraction;

    for (int i = 0; i < numPeakFilters; ++i)
    {
        const auto& band = peakBands[i];
        const float gain = g * band.gainFactor;
        peakFilters[i]->setParameters (fs, (double) gain, band.atNyquist ? nyquistBand : band.frequency, band.bandwidth);
    }

    // High-pass corner from 0.0193 Hz (g = -30) to 34.81 Hz (g = +30), by the bilinear
    // transform of s / (s + w) without pre-warping.
    const float corner = expf (g * 0.125f - 0.20000000298023224f);
    const double K = fs + fs;
    const double w = (double) corner * highPassTwoPi;
    const double n = 1.0 / (K + w);
    highPass->b0 = n * K;
    highPass->b1 = -highPass->b0;
    highPass->a1 = (K - w) * n;

    const float center = centerParam->get();
    outputGain = (double) expf (((0.5f - center) * g) * outputGainFactor);

    updateShelves (fs, g);
}

void BrenmarkAudioProcessor::updateShelves (double fs, float g)
{
    const bool startFromZero = shelvesStartAfresh.exchange (false) || ! shelvesRanThisBlock;

    if (! shelvesAreSecondOrder)
        makeShelvesSecondOrder();

    // Written into the coefficient objects that the filters own, which normalise them as
    // JUCE's coefficient factories do: the same values, without allocating new objects.
    const float lowShelfDb = (-g) * shelfGainFactor;
    const auto lowShelf = ShelfCoefficients::makeLowShelf (fs, lowShelfFrequency, shelfQ, juce::Decibels::decibelsToGain (lowShelfDb));
    *lowShelfLeft.get<0>().coefficients = lowShelf;
    *lowShelfRight.get<0>().coefficients = lowShelf;

    const float highShelfDb = g * shelfGainFactor;
    const auto highShelf = ShelfCoefficients::makeHighShelf (fs, highShelfFrequency, shelfQ, juce::Decibels::decibelsToGain (highShelfDb));
    *highShelfLeft.get<0>().coefficients = highShelf;
    *highShelfRight.get<0>().coefficients = highShelf;

    if (startFromZero)
    {
        lowShelfLeft.reset();
        lowShelfRight.reset();
        highShelfLeft.reset();
        highShelfRight.reset();
    }
}

void BrenmarkAudioProcessor::makeShelvesSecondOrder() noexcept
{
    std::swap (lowShelfLeft.get<0>(), spareShelfFilters[0]);
    std::swap (lowShelfRight.get<0>(), spareShelfFilters[1]);
    std::swap (highShelfLeft.get<0>(), spareShelfFilters[2]);
    std::swap (highShelfRight.get<0>(), spareShelfFilters[3]);
    shelvesAreSecondOrder = true;
}

// The framework's loop, calling this class's hooks directly so that processSample() is
// inlined into it. For the length of the loop the filters' past lives in the hooks: see
// ClassicHistories.
void BrenmarkAudioProcessor::processSampleLoop (const LoopChannels& channels)
{
    SampleLoopHooks hooks { *this, loadClassicHistories() };
    runSampleLoop (hooks, channels);
    storeClassicHistories (hooks.histories);
    shelvesRanThisBlock = false;
}

// One sample on its own, as the framework's loop through the virtual hooks asks for it.
juce::AudioProcessorQuelvar::StereoSample BrenmarkAudioProcessor::processSample (float left, float right)
{
    auto histories = loadClassicHistories();
    const auto out = processSample (left, right, histories);
    storeClassicHistories (histories);
    return out;
}

BrenmarkAudioProcessor::ClassicHistories BrenmarkAudioProcessor::loadClassicHistories() const noexcept
{
    ClassicHistories histories;

    #pragma GCC unroll numPeakFilters
    for (int i = 0; i < numPeakFilters; ++i)
        histories.peaks[i] = peakFilters[i]->history;

    histories.highPass = highPass->history;
    return histories;
}

void BrenmarkAudioProcessor::storeClassicHistories (const ClassicHistories& histories) noexcept
{
    #pragma GCC unroll numPeakFilters
    for (int i = 0; i < numPeakFilters; ++i)
        peakFilters[i]->history = histories.peaks[i];

    highPass->history = histories.highPass;
}

void BrenmarkAudioProcessor::preprocessBlock (juce::AudioBuffer<float>& buffer, int)
{
    shelvesRanThisBlock = isShelving() && buffer.getNumChannels() >= 1;

    if (! shelvesRanThisBlock)
        return;

    juce::dsp::AudioBlock<float> block (buffer);
    auto left = block.getSingleChannelBlock (0);
    const bool hasRight = block.getNumChannels() > 1;
    auto right = hasRight ? block.getSingleChannelBlock (1) : left;

    runShelf (lowShelfLeft, left);

    if (hasRight)
        runShelf (lowShelfRight, right);

    runShelf (highShelfLeft, left);

    if (hasRight)
        runShelf (highShelfRight, right);
}

#include "StereoPeakFilter.h"

#include <cmath>
#include <juce_core/juce_core.h>

namespace
{
    // ±0.02 dB in single precision: a gain of exactly that size still counts as flat.
    constexpr double flatGainThreshold = 0.019999999552965164;

    // ln 2 as the single-precision logf(2) gives it.
    constexpr double ln2Single = 0.6931471824645996;

    constexpr double twoPi = 6.283185307179586;
}

void StereoPeakFilter::setParameters (double sampleRate, double gainDb, double frequency, double bandwidth)
{
    if (enabled
        && juce::exactlyEqual (sampleRate, cachedSampleRate)
        && juce::exactlyEqual (frequency, cachedFrequency)
        && juce::exactlyEqual (gainDb, cachedGain)
        && juce::exactlyEqual (bandwidth, cachedBandwidth))
        return;

    enabled = gainDb < -flatGainThreshold || gainDb > flatGainThreshold;

    cachedSampleRate = sampleRate;
    cachedFrequency = frequency;
    cachedGain = gainDb;
    cachedBandwidth = bandwidth;

    const double A = std::pow (10.0, gainDb / 40.0);
    const double w0 = (frequency * twoPi) / sampleRate;
    const double s = std::sin (w0);
    const double alpha = std::sinh ((((ln2Single * 0.5) * bandwidth) * w0) / s) * s;

    b0 = alpha * A + 1.0;
    b1 = std::cos (w0) * -2.0;
    b2 = 1.0 - alpha * A;
    a0 = alpha / A + 1.0;
    a1 = std::cos (w0) * -2.0;
    a2 = 1.0 - alpha / A;
}

double StereoPeakFilter::processOne (double x, History& h, double c0, double c1, double c2, double d1, double d2)
{
    const double y = c0 * x + c1 * h.x1 + c2 * h.x2 - d1 * h.y1 - d2 * h.y2;

    h.x2 = h.x1;
    h.x1 = x;
    h.y2 = h.y1;
    h.y1 = y;

    return y;
}

void StereoPeakFilter::process (double& left, double& right)
{
    if (! enabled)
        return;

    // The stored coefficients are kept as designed and normalised on every call.
    const double c0 = b0 / a0;
    const double c1 = b1 / a0;
    const double c2 = b2 / a0;
    const double d1 = a1 / a0;
    const double d2 = a2 / a0;

    left = processOne (left, leftHistory, c0, c1, c2, d1, d2);
    right = processOne (right, rightHistory, c0, c1, c2, d1, d2);
}

void StereoPeakFilter::clearHistory (int channel)
{
    (channel == 0 ? leftHistory : rightHistory) = History {};
}

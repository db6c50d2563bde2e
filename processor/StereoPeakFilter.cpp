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

    // Where sin (w0) nearly vanishes (w0 close to a multiple of pi, as for the 2 kHz band at
    // rates near 1000, 1333, 2000 and 4000 Hz) sinh overflows, and such a design would fill
    // the output with NaN. The band passes the signal instead, as a disabled one does.
    active = enabled
          && std::isfinite (b0) && std::isfinite (b1) && std::isfinite (b2)
          && std::isfinite (a0) && std::isfinite (a1) && std::isfinite (a2);

    c0 = bothLanes (b0 / a0);
    c1 = bothLanes (b1 / a0);
    c2 = bothLanes (b2 / a0);
    d1 = bothLanes (a1 / a0);
    d2 = bothLanes (a2 / a0);
}

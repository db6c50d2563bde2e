#pragma once

#include "DoublePair.h"

/** A stereo peaking biquad in double precision (the Audio EQ Cookbook's peaking EQ with its
    bandwidth in octaves). A gain within ±0.02 dB disables it, and it then passes the signal
    untouched. So does a design whose coefficients are not all finite, until the next
    setParameters() designs it again.
*/
class StereoPeakFilter
{
public:
    struct History
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    /** A peak of gainDb decibels at frequency Hz, bandwidth octaves wide. Leaves the histories alone. */
    void setParameters (double sampleRate, double gainDb, double frequency, double bandwidth);

    /** Filters one sample of each channel in place: the left one in lane 0, the right one
        in lane 1.

        Defined here so that the pair stays in a register along the filter chain.
    */
    void process (DoublePair& sample)
    {
        if (! active)
            return;

        // y = c0·x + c1·x1 + c2·x2 - d1·y1 - d2·y2, summed left to right, in each lane.
        const DoublePair x = sample;
        const DoublePair y = c0 * x + c1 * x1 + c2 * x2 - d1 * y1 - d2 * y2;

        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;

        sample = y;
    }

    /** Filters one sample of each channel in place. */
    void process (double& left, double& right)
    {
        DoublePair sample { left, right };
        process (sample);
        left = sample[0];
        right = sample[1];
    }

    /** Forgets the past of one channel (0 left, 1 right) when it holds a value that is not
        finite, so that a NaN from the host cannot stay in the filter for good.
    */
    void forgetNonFiniteHistory (int channel);

    bool isEnabled() const noexcept         { return enabled; }
    History getHistory (int channel) const noexcept    { return { x1[channel], x2[channel], y1[channel], y2[channel] }; }

    // The coefficients as designed: (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2).
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double a0 = 0.0, a1 = 0.0, a2 = 0.0;

private:
    // The designed coefficients divided by a0 (c0 = b0/a0 ... d2 = a2/a0), in both lanes.
    // Dividing once per design gives the same quotients as dividing on every sample.
    DoublePair c0 {}, c1 {}, c2 {}, d1 {}, d2 {};

    // The last two inputs and outputs, left in lane 0 and right in lane 1.
    DoublePair x1 {}, x2 {}, y1 {}, y2 {};

    double cachedSampleRate = -1.0;
    double cachedFrequency = -1.0;
    double cachedGain = -1.0;
    double cachedBandwidth = -1.0;
    bool enabled = false;

    // Enabled, and designed with finite coefficients: only then does the band filter.
    bool active = false;
};

#pragma once

#include "DoublePair.h"

#include <cmath>

/** A stereo peaking biquad in double precision (the Audio EQ Cookbook's peaking EQ with its
    bandwidth in octaves). A gain within ±0.02 dB disables it, and it then passes the signal
    untouched. So does a design whose coefficients are not all finite, until the next
    setParameters() designs it again.
*/
class StereoPeakFilter
{
public:
    /** The last two inputs and outputs of both channels, left in lane 0 and right in lane 1. */
    struct History
    {
        DoublePair x1 {}, x2 {}, y1 {}, y2 {};

        /** Forgets the past of one channel (0 left, 1 right) when it holds a value that is
            not finite, so that a NaN from the host cannot stay in the filter for good.
        */
        void forgetNonFinite (int channel) noexcept
        {
            if (std::isfinite (x1[channel]) && std::isfinite (x2[channel])
                && std::isfinite (y1[channel]) && std::isfinite (y2[channel]))
                return;

            x1[channel] = 0.0;
            x2[channel] = 0.0;
            y1[channel] = 0.0;
            y2[channel] = 0.0;
        }
    };

    /** One channel's part of the history. */
    struct ChannelHistory
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    /** A peak of gainDb decibels at frequency Hz, bandwidth octaves wide. Leaves the history alone. */
    void setParameters (double sampleRate, double gainDb, double frequency, double bandwidth);

    /** Filters one sample of each channel in place (the left one in lane 0, the right one
        in lane 1), going on from the given history and updating it.

        The history is this filter's own, or the copy of it that the processor keeps for the
        length of a block. Defined here so that the pair stays in a register along the chain.
    */
    void process (DoublePair& sample, History& past) const noexcept
    {
        if (! active)
            return;

        // y = c0·x + c1·x1 + c2·x2 - d1·y1 - d2·y2, summed left to right, in each lane.
        const DoublePair x = sample;
        const DoublePair y = c0 * x + c1 * past.x1 + c2 * past.x2 - d1 * past.y1 - d2 * past.y2;

        past.x2 = past.x1;
        past.x1 = x;
        past.y2 = past.y1;
        past.y1 = y;

        sample = y;
    }

    /** Filters one sample of each channel in place, on this filter's own history. */
    void process (double& left, double& right) noexcept
    {
        DoublePair sample { left, right };
        process (sample, history);
        left = sample[0];
        right = sample[1];
    }

    /** Forgets the past of one channel of this filter's own history; see History. */
    void forgetNonFiniteHistory (int channel) noexcept     { history.forgetNonFinite (channel); }

    bool isEnabled() const noexcept                         { return enabled; }
    ChannelHistory getHistory (int channel) const noexcept  { return { history.x1[channel], history.x2[channel],
                                                                       history.y1[channel], history.y2[channel] }; }

    // The coefficients as designed: (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2).
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double a0 = 0.0, a1 = 0.0, a2 = 0.0;

    // The filter's past from one block to the next. setParameters() never touches it.
    History history;

private:
    // The designed coefficients divided by a0 (c0 = b0/a0 ... d2 = a2/a0), in both lanes.
    // Dividing once per design gives the same quotients as dividing on every sample.
    DoublePair c0 {}, c1 {}, c2 {}, d1 {}, d2 {};

    double cachedSampleRate = -1.0;
    double cachedFrequency = -1.0;
    double cachedGain = -1.0;
    double cachedBandwidth = -1.0;
    bool enabled = false;

    // Enabled, and designed with finite coefficients: only then does the band filter.
    bool active = false;
};

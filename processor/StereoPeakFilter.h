#pragma once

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

    /** Filters one sample of each channel in place.

        Defined here so that the samples stay in registers along the filter chain: out of
        line, the pair went through memory and was read back as one 16-byte load that the
        CPU cannot forward from two 8-byte stores, which cost a third of the "Classic" path.
    */
    void process (double& left, double& right)
    {
        if (! active)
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

    /** Forgets the past of one channel (0 left, 1 right) when it holds a value that is not
        finite, so that a NaN from the host cannot stay in the filter for good.
    */
    void forgetNonFiniteHistory (int channel);

    bool isEnabled() const noexcept         { return enabled; }
    const History& getHistory (int channel) const noexcept   { return channel == 0 ? leftHistory : rightHistory; }

    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double a0 = 0.0, a1 = 0.0, a2 = 0.0;

private:
    static double processOne (double x, History& h, double c0, double c1, double c2, double d1, double d2)
    {
        const double y = c0 * x + c1 * h.x1 + c2 * h.x2 - d1 * h.y1 - d2 * h.y2;

        h.x2 = h.x1;
        h.x1 = x;
        h.y2 = h.y1;
        h.y1 = y;

        return y;
    }

    History leftHistory, rightHistory;

    double cachedSampleRate = -1.0;
    double cachedFrequency = -1.0;
    double cachedGain = -1.0;
    double cachedBandwidth = -1.0;
    bool enabled = false;

    // Enabled, and designed with finite coefficients: only then does the band filter.
    bool active = false;
};

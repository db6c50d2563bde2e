#pragma once

/** A stereo peaking biquad in double precision (the Audio EQ Cookbook's peaking EQ with its
    bandwidth in octaves). A gain within ±0.02 dB disables it, and it then passes the signal
    untouched.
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

    /** Filters one sample of each channel in place. */
    void process (double& left, double& right);

    /** Forgets the past of one channel (0 left, 1 right). */
    void clearHistory (int channel);

    bool isEnabled() const noexcept         { return enabled; }
    const History& getHistory (int channel) const noexcept   { return channel == 0 ? leftHistory : rightHistory; }

    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double a0 = 0.0, a1 = 0.0, a2 = 0.0;

private:
    static double processOne (double x, History& h, double c0, double c1, double c2, double d1, double d2);

    History leftHistory, rightHistory;

    double cachedSampleRate = -1.0;
    double cachedFrequency = -1.0;
    double cachedGain = -1.0;
    double cachedBandwidth = -1.0;
    bool enabled = false;
};

#pragma once

#include <cmath>
#include <xmmintrin.h>

// A plain rendering of the "Classic" design, written from the design and not from the
// plug-in's code, for bit-for-bit comparisons: the processing loop's limits, counter and
// update schedule, the coefficient computation, five peaking filters whose coefficients are
// kept as designed and normalised on every sample, the first-order high-pass and the output
// gain. One channel at a time, one scalar operation after the other, in double precision
// where the design says double and in float where it says float.
//
// Like the plug-in's processing loop, a block runs with denormals flushed to zero (inputs and
// results), the coefficient updates included.
//
// Beyond the design it renders two rules of the plug-in: a band whose designed coefficients
// are not all finite passes the signal (as a disabled one does), and after a non-finite
// output sample every filter memory of that channel that holds a non-finite value is cleared.

namespace brenmark_reference
{

class PeakingBand
{
public:
    void design (double sampleRate, double gainDb, double frequency, double bandwidth)
    {
        if (enabled && sampleRate == cachedRate && frequency == cachedFrequency
                    && gainDb == cachedGain && bandwidth == cachedBandwidth)
            return;

        enabled = gainDb < -0.019999999552965164 || gainDb > 0.019999999552965164;
        cachedRate = sampleRate;
        cachedFrequency = frequency;
        cachedGain = gainDb;
        cachedBandwidth = bandwidth;

        const double A = std::pow (10.0, gainDb / 40.0);
        const double w0 = (frequency * 6.283185307179586) / sampleRate;
        const double s = std::sin (w0);
        const double alpha = std::sinh ((((0.6931471824645996 * 0.5) * bandwidth) * w0) / s) * s;

        b0 = alpha * A + 1.0;
        b1 = std::cos (w0) * -2.0;
        b2 = 1.0 - alpha * A;
        a0 = alpha / A + 1.0;
        a1 = std::cos (w0) * -2.0;
        a2 = 1.0 - alpha / A;
    }

    bool filters() const
    {
        return enabled
            && std::isfinite (b0) && std::isfinite (b1) && std::isfinite (b2)
            && std::isfinite (a0) && std::isfinite (a1) && std::isfinite (a2);
    }

    double run (int channel, double x)
    {
        if (! filters())
            return x;

        const double c0 = b0 / a0;
        const double c1 = b1 / a0;
        const double c2 = b2 / a0;
        const double d1 = a1 / a0;
        const double d2 = a2 / a0;

        auto& m = memory[channel];
        double y = c0 * x;
        y = y + c1 * m.x1;
        y = y + c2 * m.x2;
        y = y - d1 * m.y1;
        y = y - d2 * m.y2;

        m.x2 = m.x1;
        m.x1 = x;
        m.y2 = m.y1;
        m.y1 = y;
        return y;
    }

    void clearIfNotFinite (int channel)
    {
        auto& m = memory[channel];

        if (! (std::isfinite (m.x1) && std::isfinite (m.x2) && std::isfinite (m.y1) && std::isfinite (m.y2)))
            m = {};
    }

    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 0.0, a1 = 0.0, a2 = 0.0;

private:
    struct Memory { double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0; };

    Memory memory[2];
    double cachedRate = -1.0, cachedFrequency = -1.0, cachedGain = -1.0, cachedBandwidth = -1.0;
    bool enabled = false;
};

/** What the host has set when a sample is processed: its rate and the normalised values. */
struct HostSettings
{
    double rate = 48000.0;
    float amount = 0.5f, center = 0.392f, algo = 0.0f;
};

/** Flush-to-zero and denormals-are-zero for a scope, as the processing loop sets them. */
struct FlushDenormals
{
    FlushDenormals()     { _mm_setcsr (saved | 0x8040); }
    ~FlushDenormals()    { _mm_setcsr (saved); }

    const unsigned int saved = _mm_getcsr();
};

/** The processor from construction on. Raise requestUpdate() wherever the plug-in's
    needsUpdate is raised (construction raises it). Only "Classic" is rendered: in
    "Shelving" samples are counted and updates run, but the output is not computed.
*/
class ClassicProcessor
{
public:
    void requestUpdate()    { updateRequested = true; }

    /** A block in place, as processBlock runs it: right is null when there is no second
        channel (mono).
    */
    void processBlock (float* left, float* right, int numSamples, const HostSettings& host)
    {
        FlushDenormals flush;

        for (int i = 0; i < numSamples; ++i)
            processSample (left[i], right != nullptr ? right + i : nullptr, host);
    }

    static bool isShelving (float algo)     { return (int) std::round (4.0f * algo) == 1; }

private:
    /** One sample through the processing loop, in place. Without a right channel (mono)
        the right input is the limited left one, and the right output is dropped.
    */
    void processSample (float& left, float* right, const HostSettings& host)
    {
        float inLeft = left;

        if (inLeft < -30.0f)        inLeft = -30.0f;
        else if (inLeft > 20.0f)    inLeft = 20.0f;

        float inRight = inLeft;

        if (right != nullptr)
        {
            inRight = *right;

            if (inRight < -20.0f)       inRight = -20.0f;
            else if (inRight > 20.0f)   inRight = 20.0f;
        }

        counter = (counter + 1) % 65536;

        if (updateRequested || counter == 0)
        {
            updateRequested = false;
            update (host.rate, host.amount, host.center);
        }

        if (isShelving (host.algo))
            return;

        left = processChannel (0, inLeft);
        const float outRight = processChannel (1, inRight);

        if (right != nullptr)
            *right = outRight;
    }

    void update (double hostRate, float amount, float center)
    {
        if (hostRate > 999.0 && hostRate < 10000000001.0)
            validRate = hostRate;

        const double fs = validRate;
        const float g = (amount - 0.5f) * 60.0f;
        const double nyquistBand = fs * 0.49900001287460327;

        bands[0].design (fs, (double) (g * 0.28999999165534973f), nyquistBand, 0.03680000081658363);
        bands[1].design (fs, (double) (g * 0.6000000238418579f), nyquistBand, 0.041600000113248825);
        bands[2].design (fs, (double) (g * 0.25f), 2000.0, 5.0);
        bands[3].design (fs, (double) (g * -0.25f), 200.0, 5.0);
        bands[4].design (fs, (double) (g * -0.5899999737739563f), 14.0, 4.400000095367432);

        const float cornerProduct = g * 0.125f;
        const float cornerExponent = cornerProduct - 0.2f;
        const float corner = std::exp (cornerExponent);
        const double K = fs + fs;
        const double w = (double) corner * 6.283185958862305;
        const double n = 1.0 / (K + w);
        highPassB0 = n * K;
        highPassB1 = -highPassB0;
        highPassA1 = (K - w) * n;

        const float offCentre = 0.5f - center;
        const float tiltedOffCentre = offCentre * g;
        outputGain = (double) std::exp (tiltedOffCentre * 0.16666659712791443f);
    }

    // The limited input of one channel: the peaking bands in order, the high-pass, the gain.
    float processChannel (int channel, float input)
    {
        double x = (double) input;

        for (auto& band : bands)
            x = band.run (channel, x);

        double y = highPassB0 * x;
        y = y + highPassB1 * highPassX1[channel];
        y = y + highPassA1 * highPassY1[channel];
        highPassX1[channel] = x;
        highPassY1[channel] = y;

        if (! std::isfinite (y))
        {
            for (auto& band : bands)
                band.clearIfNotFinite (channel);

            if (! (std::isfinite (highPassX1[channel]) && std::isfinite (highPassY1[channel])))
                highPassX1[channel] = highPassY1[channel] = 0.0;
        }

        return (float) (outputGain * y);
    }

    PeakingBand bands[5];
    double highPassB0 = 0.0, highPassB1 = 0.0, highPassA1 = 0.0;
    double highPassX1[2] = {}, highPassY1[2] = {};
    double outputGain = 1.0;
    double validRate = 96000.0;
    int counter = 0;
    bool updateRequested = true;
};

} // namespace brenmark_reference

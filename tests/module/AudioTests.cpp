/*
 * Tests the module with gtest in three suites. For each equivalence case, the hosted module's
 * output must match runDirect's bit for bit. For each response case, sine measurements through the
 * module must match closed-form magnitudes of the Classic and Shelving designs within 0.05 dB, and
 * bypass must pass the input through unchanged. Each test builds an AudioCase, renders it with the
 * runners from AudioCases, and compares the results. The magnitude suite fits sine amplitudes by
 * least squares and checks them against biquad and shelf formulas computed here.
 */
#include "BitIdentical.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <cstring>

// Audio through the module's IAudioProcessor::process: bit for bit what the processor gives
// when JUCE's VST3 client drives it, the analytic response of the filters, and bypass.

using namespace host;

//==============================================================================
class ModuleAgainstDirect : public ::testing::TestWithParam<AudioCase> {};

// Both runs use the same blocks and the same changes, so any difference comes from the module path
// itself.
TEST_P (ModuleAgainstDirect, OutputIsBitIdenticalToTheProcessorDrivenAsJuceDoes)
{
    const auto& c = GetParam();
    const auto viaModule = runThroughModule (c);
    const auto direct = runDirect (c);

    EXPECT_TRUE (bitIdentical (viaModule, direct));

    // The comparison means something only if the plug-in changed the signal.
    EXPECT_FALSE (bitIdentical (viaModule, makeInput (c)));
}

// PrintToStringParamName takes each test name from the case name through PrintTo. The names must
// therefore be unique and contain only letters, digits or underscores, as the generated ones do.
INSTANTIATE_TEST_SUITE_P (HostAudio, ModuleAgainstDirect, ::testing::ValuesIn (equivalenceCases()),
                          ::testing::PrintToStringParamName());

//==============================================================================
namespace
{
    /** Amplitude of the sine of that frequency in the signal, from a least-squares fit of a
        sine, a cosine and an offset (the high-pass's slow settling shows as an offset).
    */
    double sineAmplitude (const std::vector<float>& signal, int start, int end, double frequency, double sampleRate)
    {
        // Accumulates the normal equations M x = v of the fit, with basis sin(wn), cos(wn) and 1,
        // over samples start to end − 1. For a signal 0.1·sin(wn + φ) the solution is x0 = 0.1 cos
        // φ and x1 = 0.1 sin φ. hypot then returns 0.1 whatever the phase.
        double m[3][3] = {}, v[3] = {};
        const double w = 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;

        for (int n = start; n < end; ++n)
        {
            const double basis[3] = { std::sin (w * n), std::cos (w * n), 1.0 };

            for (int r = 0; r < 3; ++r)
            {
                v[r] += basis[r] * signal[(size_t) n];

                for (int k = 0; k < 3; ++k)
                    m[r][k] += basis[r] * basis[k];
            }
        }

        // Gaussian elimination on the 3x3 normal equations.
        for (int p = 0; p < 3; ++p)
        {
            for (int r = p + 1; r < 3; ++r)
            {
                const double f = m[r][p] / m[p][p];

                for (int k = p; k < 3; ++k)
                    m[r][k] -= f * m[p][k];

                v[r] -= f * v[p];
            }
        }

        double x[3];

        // Back substitution runs from the last row, so it solves the offset first, then the cosine
        // and sine coefficients.
        for (int r = 2; r >= 0; --r)
        {
            double sum = v[r];

            for (int k = r + 1; k < 3; ++k)
                sum -= m[r][k] * x[k];

            x[r] = sum / m[r][r];
        }

        return std::hypot (x[0], x[1]);
    }

    using Complex = std::complex<double>;

    // Evaluates |B(z)/A(z)| on the unit circle, with z⁻¹ = e^(−jw) and w in radians per sample.
    double biquadMagnitude (double b0, double b1, double b2, double a0, double a1, double a2, double w)
    {
        const Complex z1 = std::polar (1.0, -w), z2 = std::polar (1.0, -2.0 * w);
        return std::abs ((b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2));
    }

    /** The "Classic" design: five peaking filters (Audio EQ Cookbook, bandwidth in octaves),
        a first-order high-pass by the bilinear transform, and the output gain.
    */
    double classicMagnitude (float amount, float center, double fs, double frequency)
    {
        // g spans ±30 dB: amount 0.8 gives 18. Amount 0.5 gives 0, which skips every band and
        // leaves only the high-pass and the output gain.
        const float g = (amount - 0.5f) * 60.0f;
        const double w = 2.0 * juce::MathConstants<double>::pi * frequency / fs;
        // The float casts keep the single-precision values of these constants as float arithmetic
        // would see them.
        const double nyquistBand = fs * (double) 0.499f;

        struct Band { float factor; double frequency, bandwidth; };
        const Band bands[] = { { 0.29f, nyquistBand, (double) 0.0368f },
                               { 0.6f,  nyquistBand, (double) 0.0416f },
                               { 0.25f, 2000.0, 5.0 },
                               { -0.25f, 200.0, 5.0 },
                               { -0.59f, 14.0, (double) 4.4f } };

        double magnitude = 1.0;

        for (const auto& band : bands)
        {
            const double gainDb = (double) (g * band.factor);

            // A band whose gain is within 0.02 dB of zero contributes nothing here.
            if (std::abs (gainDb) <= (double) 0.02f)
                continue;

            const double A = std::pow (10.0, gainDb / 40.0);
            const double w0 = band.frequency * 2.0 * juce::MathConstants<double>::pi / fs;
            // Cookbook alpha for a bandwidth in octaves, where the sinh argument scales the
            // bandwidth by w0/sin(w0).
            const double alpha = std::sin (w0) * std::sinh ((double) std::log (2.0f) / 2.0 * band.bandwidth * w0 / std::sin (w0));
            magnitude *= biquadMagnitude (1.0 + alpha * A, -2.0 * std::cos (w0), 1.0 - alpha * A,
                                          1.0 + alpha / A, -2.0 * std::cos (w0), 1.0 - alpha / A, w);
        }

        // The high-pass corner in Hz moves with the tilt: g 18 gives exp(2.05) ≈ 7.8 Hz. b0 and a1
        // give H(z) = b0(1 − z⁻¹)/(1 − a1 z⁻¹).
        const double corner = (double) std::exp (g * 0.125f - 0.2f);
        const double K = 2.0 * fs, wc = corner * (double) 6.283186f;
        const double b0 = K / (K + wc), a1 = (K - wc) / (K + wc);
        magnitude *= std::abs (b0 * (1.0 - std::polar (1.0, -w)) / (1.0 - a1 * std::polar (1.0, -w)));

        // Output gain example: amount 0.8 and center 0.3 give exp(0.2 · 18 · 0.1666666) ≈
        // exp(0.6), about +5.2 dB.
        return magnitude * (double) std::exp (((0.5f - center) * g) * 0.1666666f);
    }

    /** The "Shelving" design: JUCE's low and high shelves and the output gain. */
    double shelvingMagnitude (float amount, float center, double fs, double frequency)
    {
        using Coefficients = juce::dsp::IIR::Coefficients<float>;
        const float g = (amount - 0.5f) * 60.0f;

        // The shelves take gains of ∓g·0.6667 dB, so g 18 gives −12 dB at the low shelf and +12 dB
        // at the high shelf.
        const auto low = Coefficients::makeLowShelf (fs, 141.40001f, 0.35f, juce::Decibels::decibelsToGain (-g * 0.6667f));
        const auto high = Coefficients::makeHighShelf (fs, 2828.8542f, 0.35f, juce::Decibels::decibelsToGain (g * 0.6667f));

        return low->getMagnitudeForFrequency (frequency, fs) * high->getMagnitudeForFrequency (frequency, fs)
             * (double) std::exp (((0.5f - center) * g) * 0.1666666f);
    }

    // algo 0 selects the Classic formula and any other value selects the Shelving one.
    struct ResponseCase
    {
        std::string name;
        double algo;
        float amount, center;
        double sampleRate;
    };

    void PrintTo (const ResponseCase& r, std::ostream* stream)    { *stream << r.name; }
}

class MagnitudeResponse : public ::testing::TestWithParam<ResponseCase> {};

TEST_P (MagnitudeResponse, MatchesTheAnalyticResponseWithinFiveHundredthsOfADecibel)
{
    constexpr double toleranceDb = 0.05;
    const auto& r = GetParam();
    const bool shelving = r.algo != 0.0;

    double largestDeviation = 0.0;

    for (const double frequency : { 50.0, 200.0, 1000.0, 5000.0, 15000.0 })
    {
        // The fit takes the second half of the run, after the filters have settled.
        AudioCase c;
        // Each frequency runs a new module instance for 60000 samples in 512-sample blocks, with
        // the case's settings sent at sample 0.
        c.name = r.name;
        c.sampleRate = r.sampleRate;
        c.numChannels = 2;
        c.numSamples = 60000;
        c.signal = Signal::sine;
        c.frequency = frequency;
        c.amplitude = 0.1f;
        c.changes = { { 0, amountID, r.amount }, { 0, centerID, r.center }, { 0, algoID, r.algo } };

        const auto output = runThroughModule (c);
        const auto input = makeInput (c);

        const double expected = shelving ? shelvingMagnitude (r.amount, r.center, r.sampleRate, frequency)
                                         : classicMagnitude (r.amount, r.center, r.sampleRate, frequency);
        // The input sine is the same on every channel, so channel 0's amplitude, near 0.1, is the
        // reference for both outputs.
        const double inputAmplitude = sineAmplitude (input[0], 30000, 60000, frequency, r.sampleRate);

        for (const auto& channel : output)
        {
            const double measured = sineAmplitude (channel, 30000, 60000, frequency, r.sampleRate) / inputAmplitude;
            // The ratio of measured to analytic gain in dB. The 0.05 dB tolerance corresponds to a
            // gain ratio of about 1.0058.
            const double deviation = 20.0 * std::log10 (measured / expected);
            largestDeviation = std::max (largestDeviation, std::abs (deviation));

            EXPECT_NEAR (deviation, 0.0, toleranceDb) << frequency << " Hz: measured " << 20.0 * std::log10 (measured)
                                                      << " dB, analytic " << 20.0 * std::log10 (expected) << " dB";
        }
    }

    std::cout << "largest deviation from the analytic response: " << largestDeviation << " dB\n";
}

INSTANTIATE_TEST_SUITE_P (HostAudio, MagnitudeResponse,
                          ::testing::Values (ResponseCase { "ClassicTiltUp48k",       0.0,  0.8f,  0.3f,  48000.0 },
                                             ResponseCase { "ClassicTiltDown44k1",    0.0,  0.15f, 0.7f,  44100.0 },
                                             ResponseCase { "ShelvingTiltUp44k1",     0.25, 0.8f,  0.3f,  44100.0 },
                                             ResponseCase { "ShelvingTiltDown48k",    0.25, 0.15f, 0.7f,  48000.0 },
                                             ResponseCase { "ClassicFullTiltUp48k",   0.0,  1.0f,  0.5f,  48000.0 }),
                          ::testing::PrintToStringParamName());

//==============================================================================
TEST (HostBypass, OutputEqualsInputWhileBypassIsOn)
{
    // Sets maximum tilt with bypass on until sample 20000. blockSchedule cuts at 20000, so the
    // switch falls on a block start.
    AudioCase c;
    c.name = "bypass";
    c.numSamples = 30000;
    c.blockSize = 0;
    c.changes = { { 0, amountID, 1.0 }, { 0, centerID, 0.0 }, { 0, bypassID, 1.0 }, { 20000, bypassID, 0.0 } };

    const auto input = makeInput (c);
    const auto output = runThroughModule (c);

    for (size_t channel = 0; channel < output.size(); ++channel)
    {
        // While bypass is on, the first 20000 samples must match the input byte for byte.
        EXPECT_EQ (std::memcmp (output[channel].data(), input[channel].data(), 20000 * sizeof (float)), 0) << channel;

        float largestChange = 0.0f;

        for (size_t i = 20000; i < 30000; ++i)
            largestChange = std::max (largestChange, std::abs (output[channel][i] - input[channel][i]));

        // Once bypass is off, the full tilt must change at least one sample by more than 0.1.
        EXPECT_GT (largestChange, 0.1f) << "the plug-in should process again once bypass is off";
    }
}

#include <benchmark/benchmark.h>

#include "ProcessorDriver.h"

#include <array>
#include <chrono>

// Cost per stereo sample at 48 kHz in 512-sample blocks: the plug-in's processBlock in both
// paths, against two loops over the same "Classic" filters without the framework:
//   - the bare loop, which runs the design as written: every peaking filter divides its five
//     coefficients by a0 on every sample, and the channels go one after the other;
//   - the floor loop, which does the same arithmetic with the divisions done once and the
//     two channels paired in one SSE2 register, as the plug-in does.

using namespace brenmark_test;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr float tiltAmount = 0.75f;       // +15 dB: every peaking filter is enabled
    constexpr int numPeaks = BrenmarkAudioProcessor::numPeakFilters;

    // The loops' last figures, for the processBlock ratios.
    double bareNanosecondsPerSample = 0.0;
    double floorNanosecondsPerSample = 0.0;

    using Clock = std::chrono::steady_clock;

    /** A prepared stereo processor whose first block (and with it the coefficient update) is
        done, and the block of noise that every timed block starts from.
    */
    struct PreparedProcessor
    {
        explicit PreparedProcessor (float algoValue)
        {
            hostView (*processor.amountParam).setValue (tiltAmount);
            hostView (*processor.algoParam).setValue (algoValue);

            auto warmUp = source;
            driver.process (warmUp);
        }

        ProcessorDriver driver { 2, sampleRate, blockSize };
        BrenmarkAudioProcessor& processor = *driver;
        juce::AudioBuffer<float> source = makeNoise (2, blockSize, 0.5f, 1);
    };

    double nanosecondsPerSample (Clock::duration elapsed, benchmark::IterationCount iterations)
    {
        return std::chrono::duration<double, std::nano> (elapsed).count() / ((double) iterations * blockSize);
    }

    /** Times the loop body over fresh copies of the noise block; returns ns per stereo sample. */
    template <typename ProcessBlock>
    double timeBlocks (benchmark::State& state, const juce::AudioBuffer<float>& source, ProcessBlock&& processBlock)
    {
        auto buffer = source;
        const auto start = Clock::now();

        for (auto _ : state)
        {
            buffer.copyFrom (0, 0, source, 0, 0, blockSize);
            buffer.copyFrom (1, 0, source, 1, 0, blockSize);
            processBlock (buffer);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        state.SetItemsProcessed (state.iterations() * blockSize);
        return nanosecondsPerSample (Clock::now() - start, state.iterations());
    }

    void runProcessBlock (benchmark::State& state, float algoValue)
    {
        PreparedProcessor prepared (algoValue);

        // processBlock itself, so that the figure holds nothing of the driver's.
        const auto perSample = timeBlocks (state, prepared.source, [&] (juce::AudioBuffer<float>& buffer)
        {
            prepared.processor.processBlock (buffer, prepared.driver.midi);
        });

        if (bareNanosecondsPerSample > 0.0)
            state.counters["vs_bare"] = perSample / bareNanosecondsPerSample;

        if (floorNanosecondsPerSample > 0.0)
            state.counters["vs_floor"] = perSample / floorNanosecondsPerSample;
    }

    /** The first-order high-pass, one channel. */
    struct ScalarHighPass
    {
        double process (double x, double b0, double b1, double a1)
        {
            const double y = (b0 * x + b1 * x1) + a1 * y1;
            x1 = x;
            y1 = y;
            return y;
        }

        double x1 = 0.0, y1 = 0.0;
    };
}

//==============================================================================
// The design as written: each enabled peaking filter divides its designed coefficients by
// a0 on every sample, and each channel runs on its own.
static void BM_BareClassicFilters (benchmark::State& state)
{
    struct BarePeak
    {
        double b0, b1, b2, a0, a1, a2;
        bool enabled;
        double x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};

        void process (double& left, double& right)
        {
            if (! enabled)
                return;

            const double c0 = b0 / a0;
            const double c1 = b1 / a0;
            const double c2 = b2 / a0;
            const double d1 = a1 / a0;
            const double d2 = a2 / a0;

            left = processOne (0, left, c0, c1, c2, d1, d2);
            right = processOne (1, right, c0, c1, c2, d1, d2);
        }

        double processOne (int ch, double x, double c0, double c1, double c2, double d1, double d2)
        {
            const double y = c0 * x + c1 * x1[ch] + c2 * x2[ch] - d1 * y1[ch] - d2 * y2[ch];
            x2[ch] = x1[ch];
            x1[ch] = x;
            y2[ch] = y1[ch];
            y1[ch] = y;
            return y;
        }
    };

    PreparedProcessor prepared (classicValue);
    const auto& p = prepared.processor;

    std::array<BarePeak, numPeaks> peaks;

    for (size_t i = 0; i < peaks.size(); ++i)
    {
        const auto& f = *p.peakFilters[i];
        peaks[i] = { f.b0, f.b1, f.b2, f.a0, f.a1, f.a2, f.isEnabled() };
    }

    const double hpB0 = p.highPass->b0, hpB1 = p.highPass->b1, hpA1 = p.highPass->a1;
    ScalarHighPass highPass[2];
    const double gain = p.outputGain;

    bareNanosecondsPerSample = timeBlocks (state, prepared.source, [&] (juce::AudioBuffer<float>& buffer)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);

        for (int i = 0; i < blockSize; ++i)
        {
            double xL = (double) left[i];
            double xR = (double) right[i];

            for (auto& peak : peaks)
                peak.process (xL, xR);

            const double yL = highPass[0].process (xL, hpB0, hpB1, hpA1);
            const double yR = highPass[1].process (xR, hpB0, hpB1, hpA1);

            left[i] = (float) (gain * yL);
            right[i] = (float) (gain * yR);
        }
    });
}

// The same arithmetic with each filter's coefficients divided by a0 once, and left and right
// in the two lanes of one register. Like processBlock, each block runs on a local copy of the
// filters' state that is written back at its end, so that the compiler is as free to keep it
// in registers as it is there: this loop is a lower bound for processBlock's "Classic".
static void BM_FloorClassicFilters (benchmark::State& state)
{
    struct FloorPeak
    {
        DoublePair c0, c1, c2, d1, d2;
        DoublePair x1 {}, x2 {}, y1 {}, y2 {};
    };

    PreparedProcessor prepared (classicValue);
    const auto& p = prepared.processor;

    std::array<FloorPeak, numPeaks> peaks;

    for (size_t i = 0; i < peaks.size(); ++i)
    {
        const auto& f = *p.peakFilters[i];
        peaks[i] = { bothLanes (f.b0 / f.a0), bothLanes (f.b1 / f.a0), bothLanes (f.b2 / f.a0),
                     bothLanes (f.a1 / f.a0), bothLanes (f.a2 / f.a0) };
    }

    const auto hpB0 = bothLanes (p.highPass->b0);
    const auto hpB1 = bothLanes (p.highPass->b1);
    const auto hpA1 = bothLanes (p.highPass->a1);
    DoublePair hpX1 {}, hpY1 {};
    const auto gain = bothLanes (p.outputGain);

    floorNanosecondsPerSample = timeBlocks (state, prepared.source, [&] (juce::AudioBuffer<float>& buffer)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);
        auto blockPeaks = peaks;
        auto blockX1 = hpX1, blockY1 = hpY1;

        for (int i = 0; i < blockSize; ++i)
        {
            DoublePair x { (double) left[i], (double) right[i] };

            for (auto& f : blockPeaks)
            {
                const DoublePair y = f.c0 * x + f.c1 * f.x1 + f.c2 * f.x2 - f.d1 * f.y1 - f.d2 * f.y2;
                f.x2 = f.x1;
                f.x1 = x;
                f.y2 = f.y1;
                f.y1 = y;
                x = y;
            }

            const DoublePair y = (hpB0 * x + hpB1 * blockX1) + hpA1 * blockY1;
            blockX1 = x;
            blockY1 = y;

            const DoublePair out = gain * y;
            left[i] = (float) out[0];
            right[i] = (float) out[1];
        }

        peaks = blockPeaks;
        hpX1 = blockX1;
        hpY1 = blockY1;
    });
}

static void BM_ProcessBlockClassic (benchmark::State& state)   { runProcessBlock (state, classicValue); }
static void BM_ProcessBlockShelving (benchmark::State& state)  { runProcessBlock (state, shelvingValue); }

// The loops run first, so that the processBlock figures can be set against them.
BENCHMARK (BM_BareClassicFilters);
BENCHMARK (BM_FloorClassicFilters);
BENCHMARK (BM_ProcessBlockClassic);
BENCHMARK (BM_ProcessBlockShelving);

BENCHMARK_MAIN();

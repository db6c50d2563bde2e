#include <benchmark/benchmark.h>
#include <PluginProcessor.h>

#include <array>
#include <chrono>

// Cost per stereo sample at 48 kHz in 512-sample blocks: the plug-in's processBlock in both
// paths, and as the floor a bare loop over the same "Classic" filters without the framework.

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr float tiltAmount = 0.75f;       // +15 dB: every peaking filter is enabled
    constexpr float classicValue = 0.0f;
    constexpr float shelvingValue = 0.25f;

    // The bare loop's last figure, for the framework's overhead ratio.
    double bareNanosecondsPerSample = 0.0;

    using Clock = std::chrono::steady_clock;

    juce::AudioBuffer<float> makeNoise()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::Random random (1);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

        return buffer;
    }

    /** A prepared processor whose first block (and with it the coefficient update) is done. */
    struct PreparedProcessor
    {
        explicit PreparedProcessor (float algoValue)
        {
            auto& params = processor.getParameters();
            params[0]->setValue (tiltAmount);
            params[2]->setValue (algoValue);
            processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor.prepareToPlay (sampleRate, blockSize);

            auto warmUp = source;
            processor.processBlock (warmUp, midi);
        }

        BrenmarkAudioProcessor processor;
        juce::AudioBuffer<float> source = makeNoise();
        juce::MidiBuffer midi;
    };

    double nanosecondsPerSample (Clock::duration elapsed, benchmark::IterationCount iterations)
    {
        return std::chrono::duration<double, std::nano> (elapsed).count() / ((double) iterations * blockSize);
    }

    void runProcessBlock (benchmark::State& state, float algoValue)
    {
        PreparedProcessor prepared (algoValue);
        auto buffer = prepared.source;
        const auto start = Clock::now();

        for (auto _ : state)
        {
            buffer.copyFrom (0, 0, prepared.source, 0, 0, blockSize);
            buffer.copyFrom (1, 0, prepared.source, 1, 0, blockSize);
            prepared.processor.processBlock (buffer, prepared.midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        const auto perSample = nanosecondsPerSample (Clock::now() - start, state.iterations());
        state.SetItemsProcessed (state.iterations() * blockSize);

        if (bareNanosecondsPerSample > 0.0)
            state.counters["vs_bare"] = perSample / bareNanosecondsPerSample;
    }
}

//==============================================================================
// The floor: the five peaking filters and the high-pass with the processor's coefficients,
// the same float/double conversions and output gain, and nothing else.
static void BM_BareClassicFilters (benchmark::State& state)
{
    PreparedProcessor prepared (classicValue);
    const auto& p = prepared.processor;

    std::array<StereoPeakFilter, BrenmarkAudioProcessor::numPeakFilters> peaks;

    for (size_t i = 0; i < peaks.size(); ++i)
        peaks[i] = *p.peakFilters[i];

    auto highPass = *p.highPass;
    const double gain = p.outputGain;

    auto buffer = prepared.source;
    const auto start = Clock::now();

    for (auto _ : state)
    {
        buffer.copyFrom (0, 0, prepared.source, 0, 0, blockSize);
        buffer.copyFrom (1, 0, prepared.source, 1, 0, blockSize);

        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);

        for (int i = 0; i < blockSize; ++i)
        {
            double xL = (double) left[i];
            double xR = (double) right[i];

            for (auto& peak : peaks)
                peak.process (xL, xR);

            const double yL = (highPass.b0 * xL + highPass.b1 * highPass.x1[0]) + highPass.a1 * highPass.y1[0];
            highPass.x1[0] = xL;
            highPass.y1[0] = yL;

            const double yR = (highPass.b0 * xR + highPass.b1 * highPass.x1[1]) + highPass.a1 * highPass.y1[1];
            highPass.x1[1] = xR;
            highPass.y1[1] = yR;

            left[i] = (float) (gain * yL);
            right[i] = (float) (gain * yR);
        }

        benchmark::DoNotOptimize (left);
        benchmark::ClobberMemory();
    }

    bareNanosecondsPerSample = nanosecondsPerSample (Clock::now() - start, state.iterations());
    state.SetItemsProcessed (state.iterations() * blockSize);
}

static void BM_ProcessBlockClassic (benchmark::State& state)   { runProcessBlock (state, classicValue); }
static void BM_ProcessBlockShelving (benchmark::State& state)  { runProcessBlock (state, shelvingValue); }

// The bare loop runs first, so that the processBlock figures can be set against it.
BENCHMARK (BM_BareClassicFilters);
BENCHMARK (BM_ProcessBlockClassic);
BENCHMARK (BM_ProcessBlockShelving);

BENCHMARK_MAIN();

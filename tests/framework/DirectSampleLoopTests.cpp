#include <gtest/gtest.h>

#include <quelvar_framework/quelvar_framework.h>

#include <cstring>
#include <limits>
#include <string>

// A final processor can run the per-sample loop with its own hooks called directly
// (processSampleLoop overridden with runSampleLoop). That loop must do exactly what the
// loop through the virtual hooks does: the same calls in the same order, on the same
// samples, with the same inputs and the same flag and counter.

namespace
{
    /** Records every hook call, and returns a pair that tells left and right apart. */
    template <bool callsHooksDirectly>
    class TraceProcessor final : public juce::AudioProcessorQuelvar
    {
    public:
        using AudioProcessor::BusesProperties;

        explicit TraceProcessor (const BusesProperties& buses) : AudioProcessorQuelvar (buses) {}

        const juce::String getName() const override          { return "Trace"; }
        double getTailLengthSeconds() const override         { return 0.0; }
        bool acceptsMidi() const override                    { return false; }
        bool producesMidi() const override                   { return false; }
        juce::AudioProcessorEditor* createEditor() override  { return nullptr; }
        bool hasEditor() const override                      { return false; }

        void preprocessBlock (juce::AudioBuffer<float>&, int numSamples) override
        {
            trace += "P" + std::to_string (numSamples) + " ";
        }

        void updateParameters() override
        {
            trace += "U" + std::to_string (sampleCounter) + (needsUpdate.load() ? "+ " : "- ");

            // The first update raises the flag again, as a knob moved meanwhile would.
            if (! raisedDuringUpdate)
                needsUpdate = raisedDuringUpdate = true;
        }

        StereoSample processSample (float left, float right) override
        {
            trace += "S" + std::to_string (sampleCounter) + "(" + bits (left) + "," + bits (right) + ") ";
            return { left * 2.0f + 1.0f, right - 3.0f };
        }

        int getSampleCounter() const noexcept   { return sampleCounter; }

        std::string trace;

    private:
        void processSampleLoop (const LoopChannels& channels) override
        {
            if constexpr (callsHooksDirectly)
                runSampleLoop (*this, channels);
            else
                AudioProcessorQuelvar::processSampleLoop (channels);
        }

        static std::string bits (float value)
        {
            uint32_t word;
            std::memcpy (&word, &value, sizeof (word));
            return std::to_string (word);
        }

        bool raisedDuringUpdate = false;
    };

    using BusesProperties = TraceProcessor<true>::BusesProperties;

    /** Runs the same blocks through a processor of the given kind; returns its trace, the
        output samples and the final counter as one text.
    */
    template <bool callsHooksDirectly>
    std::string run (const BusesProperties& buses, int numBufferChannels)
    {
        TraceProcessor<callsHooksDirectly> processor (buses);
        juce::MidiBuffer midi;
        std::string outputs;

        const float specials[] = { -25.0f, 25.0f, -35.0f, std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                                   -0.0f, 1.0e-40f, 0.5f };

        // Blocks that cross the counter's wrap at 65536, one of them empty; a raise between blocks.
        for (const int length : { 5, 0, 40000, 1, 25600, 9 })
        {
            juce::AudioBuffer<float> buffer (numBufferChannels, length);

            for (int ch = 0; ch < numBufferChannels; ++ch)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (ch, i, specials[(size_t) (i * (ch + 2) + length) % std::size (specials)]);

            processor.processBlock (buffer, midi);

            if (length == 1)
                processor.needsUpdate = true;

            for (int ch = 0; ch < numBufferChannels; ++ch)
                for (int i = 0; i < length; i += 97)
                    outputs += std::to_string (buffer.getSample (ch, i)) + " ";
        }

        return processor.trace + "| " + outputs + "| " + std::to_string (processor.getSampleCounter());
    }
}

TEST (DirectSampleLoop, DoesWhatTheLoopThroughTheVirtualHooksDoes)
{
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();

    struct Row
    {
        const char* what;
        BusesProperties buses;
        int numBufferChannels;
    };

    const Row rows[] =
    {
        { "stereo",             BusesProperties().withInput ("In", stereo, true).withOutput ("Out", stereo, true), 2 },
        { "mono",               BusesProperties().withInput ("In", mono, true).withOutput ("Out", mono, true),     1 },
        { "no input",           BusesProperties().withOutput ("Out", stereo, true),                                2 },
        { "one buffer channel", BusesProperties().withInput ("In", stereo, true).withOutput ("Out", stereo, true), 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto direct = run<true> (row.buses, row.numBufferChannels);
        EXPECT_EQ (direct, run<false> (row.buses, row.numBufferChannels));
        EXPECT_NE (direct.find ("U0"), std::string::npos) << "the run should pass the wrap";
    }
}

#pragma once

#include <quelvar_framework/quelvar_framework.h>

#include <functional>
#include <string>
#include <vector>

//==============================================================================
/**
    A processor on the framework's base that records how the processing loop calls it.

    Every hook call is appended to a log ("P" preprocessBlock, "U" updateParameters,
    "S" processSample) while logging is on; the inputs that processSample receives, the
    sample numbers (counted from 1 since construction) at which updateParameters runs, and
    whatever the tests ask to observe inside the hooks are kept as well.
*/
class RecordingProcessor final : public juce::AudioProcessorQuelvar
{
public:
    using AudioProcessor::BusesProperties;

    explicit RecordingProcessor (const BusesProperties& buses = stereoBuses())
        : AudioProcessorQuelvar (buses)
    {
    }

    static BusesProperties stereoBuses()
    {
        return BusesProperties().withInput  ("Input",  juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }

    static BusesProperties outputOnlyBuses()
    {
        return BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }

    //==============================================================================
    const juce::String getName() const override         { return "Recording"; }
    double getTailLengthSeconds() const override        { return 0.0; }
    bool acceptsMidi() const override                   { return false; }
    bool producesMidi() const override                  { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override                     { return false; }

    //==============================================================================
    void preprocessBlock (juce::AudioBuffer<float>& buffer, int numSamples) override
    {
        log ("P");
        preprocessLengths.push_back (numSamples);

        if (onPreprocess != nullptr)
            onPreprocess (buffer, numSamples);
    }

    void updateParameters() override
    {
        log ("U");
        updateSampleNumbers.push_back (samplesProcessed + 1);
        flagDuringUpdate.push_back (needsUpdate.load());

        if (onUpdate != nullptr)
            onUpdate();
    }

    StereoSample processSample (float left, float right) override
    {
        log ("S");
        ++samplesProcessed;

        if (recordInputs)
        {
            inputsLeft.push_back (left);
            inputsRight.push_back (right);
        }

        if (onSample != nullptr)
            return onSample (left, right);

        return { left, right };
    }

    //==============================================================================
    int getSampleCounter() const noexcept               { return sampleCounter; }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processBlock (buffer, midi);
    }

    /** Processes n samples of silence in blocks of the given sizes, used round-robin. */
    void processSilence (int n, const std::vector<int>& blockSizes)
    {
        for (size_t next = 0; n > 0; next = (next + 1) % blockSizes.size())
        {
            const auto length = juce::jmin (n, blockSizes[next]);
            juce::AudioBuffer<float> buffer (2, length);
            buffer.clear();
            process (buffer);
            n -= length;
        }
    }

    //==============================================================================
    bool logging = true;
    bool recordInputs = true;
    std::string calls;

    long long samplesProcessed = 0;
    std::vector<int> preprocessLengths;
    std::vector<long long> updateSampleNumbers;
    std::vector<bool> flagDuringUpdate;
    std::vector<float> inputsLeft, inputsRight;

    std::function<void (juce::AudioBuffer<float>&, int)> onPreprocess;
    std::function<void()> onUpdate;
    std::function<StereoSample (float, float)> onSample;

private:
    void log (const char* call)
    {
        if (logging)
            calls += call;
    }
};

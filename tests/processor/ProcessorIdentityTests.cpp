/*
 * Checks what a freshly built processor tells a host before any audio runs. It covers the name,
 * MIDI, editor, latency and bus defaults; the three parameters with their IDs, names, default
 * values and texts; where the algorithm parameter changes slot; and which bus layouts are
 * accepted. Each test builds its own processor, and the layout test builds one per row, so a
 * layout accepted in one row cannot carry into the next.
 */
#include <gtest/gtest.h>

#include "HostView.h"

#include <BrenmarkAudioProcessor.h>

using namespace brenmark_test;

namespace
{
    // Builds a layout with one bus per listed set, in list order; the tests pass one input set and
    // one output set.
    juce::AudioProcessor::BusesLayout layoutOf (std::initializer_list<juce::AudioChannelSet> inputs,
                                                std::initializer_list<juce::AudioChannelSet> outputs)
    {
        juce::AudioProcessor::BusesLayout layout;

        for (auto& set : inputs)
            layout.inputBuses.add (set);

        for (auto& set : outputs)
            layout.outputBuses.add (set);

        return layout;
    }
}

TEST (ProcessorIdentity, AnswersTheHostsQuestions)
{
    BrenmarkAudioProcessor p;

    EXPECT_EQ (p.getName(), juce::String ("Quelvar Brenmark"));
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
    // The processor offers no parameter of its own for bypass.
    EXPECT_EQ (p.getBypassParameter(), nullptr);

    // Stereo in, stereo out until the host asks for something else.
    EXPECT_EQ (p.getBusCount (true), 1);
    EXPECT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (p.getBus (false, 0)->getName(), juce::String ("Output"));
    EXPECT_EQ (p.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (p.getMainBusNumOutputChannels(), 2);
}

TEST (ProcessorIdentity, ParametersInOrderWithTheirDefaultsAndTexts)
{
    struct Expected
    {
        const char* id;
        const char* name;
        float defaultValue;
        const char* defaultText;
    };

    // Defaults are normalised values compared exactly as floats. The texts are compared character
    // for character, leading spaces included.
    const Expected expected[] =
    {
        { "amount", "Tilt Amount",      0.5f,                 "  0 %" },
        { "center", "Center Frequency", 0.3919999897480011f,  "300 Hz" },
        { "algo",   "Algorithm",        0.0f,                 "Classic" },
    };

    BrenmarkAudioProcessor p;
    const auto& params = p.getParameters();
    ASSERT_EQ (params.size(), 3);

    // The public members must be the very objects the host sees at indices 0, 1 and 2.
    const juce::AudioParameterFloatQuelvar* fields[] = { p.amountParam, p.centerParam, p.algoParam };

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (expected[i].id);
        auto* param = params[i];
        // The parameter ID is only reachable through this interface. A failed ASSERT here returns
        // from the whole test, leaving the later parameters unchecked.
        auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (param);
        ASSERT_NE (withId, nullptr);

        EXPECT_EQ (param, fields[i]);
        EXPECT_EQ (param->getParameterIndex(), i);
        EXPECT_EQ (withId->getParameterID(), juce::String (expected[i].id));
        EXPECT_EQ (param->getName (100), juce::String (expected[i].name));
        EXPECT_EQ (param->getDefaultValue(), expected[i].defaultValue);
        EXPECT_EQ (param->getValue(), expected[i].defaultValue);
        // The text for the current value and the current text must agree with each other and with
        // the expected default.
        EXPECT_EQ (param->getText (param->getValue(), 1024), juce::String (expected[i].defaultText));
        EXPECT_EQ (param->getCurrentValueAsText(), juce::String (expected[i].defaultText));
    }
}

// The mode slot is round (4 v): slot 1 ("Shelving") spans 0.125 <= v < 0.375, and the
// unnamed slots 2..4 fall back to "Classic".
TEST (ProcessorIdentity, AlgorithmSlotBoundaries)
{
    struct Row
    {
        float value;
        int slot;
        const char* text;
    };

    // Worked through round (4 v): 0.124 gives 0.496 and slot 0, and 0.125 gives 0.5 and slot 1.
    // 0.374 gives 1.496 and slot 1, 0.375 gives 1.5 and slot 2, and 1.0 gives slot 4. Slots 2 to 4
    // show an empty text.
    const Row rows[] =
    {
        { 0.0f,   0, "Classic" },
        { 0.124f, 0, "Classic" },
        { 0.125f, 1, "Shelving" },
        { 0.25f,  1, "Shelving" },
        { 0.374f, 1, "Shelving" },
        { 0.375f, 2, "" },
        { 0.5f,   2, "" },
        { 1.0f,   4, "" },
    };

    BrenmarkAudioProcessor p;
    // Values go in through the host-facing view, as host automation does, and one processor serves
    // every row in turn.
    auto& algo = hostView (*p.algoParam);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.value);
        algo.setValue (row.value);
        EXPECT_EQ (p.algoParam->getModeIndex(), row.slot);
        EXPECT_EQ (algo.getCurrentValueAsText(), juce::String (row.text));
    }
}

TEST (ProcessorIdentity, AcceptsOnlyMonoToMonoAndStereoToStereo)
{
    using Set = juce::AudioChannelSet;

    struct Row
    {
        const char* what;
        juce::AudioProcessor::BusesLayout layout;
        bool accepted;
    };

    // Only matching mono or stereo pairs pass. Two discrete channels are refused though they are
    // two, so acceptance goes by the channel set, not the count.
    const Row rows[] =
    {
        { "mono to mono",                 layoutOf ({ Set::mono() },      { Set::mono() }),      true },
        { "stereo to stereo",             layoutOf ({ Set::stereo() },    { Set::stereo() }),    true },
        { "mono to stereo",               layoutOf ({ Set::mono() },      { Set::stereo() }),    false },
        { "stereo to mono",               layoutOf ({ Set::stereo() },    { Set::mono() }),      false },
        { "disabled input, stereo out",   layoutOf ({ Set::disabled() },  { Set::stereo() }),    false },
        { "stereo in, disabled output",   layoutOf ({ Set::stereo() },    { Set::disabled() }),  false },
        { "mono in, disabled output",     layoutOf ({ Set::mono() },      { Set::disabled() }),  false },
        { "both disabled",                layoutOf ({ Set::disabled() },  { Set::disabled() }),  false },
        { "5.1 to 5.1",                   layoutOf ({ Set::create5point1() }, { Set::create5point1() }), false },
        { "LCR to LCR",                   layoutOf ({ Set::createLCR() }, { Set::createLCR() }), false },
        { "discrete 2 to discrete 2",     layoutOf ({ Set::discreteChannels (2) }, { Set::discreteChannels (2) }), false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        BrenmarkAudioProcessor p;
        EXPECT_EQ (p.isBusesLayoutSupported (row.layout), row.accepted);
        // The three ways a host can put the question must give the same answer.
        EXPECT_EQ (p.checkBusesLayoutSupported (row.layout), row.accepted);
        EXPECT_EQ (p.setBusesLayout (row.layout), row.accepted);

        if (row.accepted)
        {
            // For accepted rows, the processor's channel totals must follow the new layout's main
            // buses.
            EXPECT_EQ (p.getTotalNumInputChannels(), row.layout.getMainInputChannels());
            EXPECT_EQ (p.getTotalNumOutputChannels(), row.layout.getMainOutputChannels());
        }
    }
}

TEST (ProcessorIdentity, StereoSetsCompareRegardlessOfListingOrder)
{
    using Set = juce::AudioChannelSet;
    // The same two channels, listed right first. The stereo output alongside leaves the input's
    // listing order as the only thing under test.
    const auto reversed = Set::channelSetWithChannels ({ Set::right, Set::left });

    BrenmarkAudioProcessor p;
    EXPECT_TRUE (p.isBusesLayoutSupported (layoutOf ({ reversed }, { Set::stereo() })));
}

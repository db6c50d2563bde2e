/*
 * Tests the per-sample processing loop of the framework base class through RecordingProcessor.
 * Each test drives process or processBlock with small buffers, then checks several results: the
 * call log ('P' preprocess, 'U' update, 'S' sample), the sample numbers at which updates ran, the
 * inputs processSample saw after limiting, and what was written back into the buffer. Helpers fill
 * buffers, copy a channel out, switch to a mono layout and probe the floating-point denormal mode
 * inside and outside the hooks. A last group checks the single fixed program the base class
 * reports.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordingProcessor.h"

#include <cmath>
#include <cstring>
#include <limits>

using ::testing::ElementsAre;
using ::testing::Each;
using Stereo = juce::AudioProcessorQuelvar::StereoSample;

namespace
{
    // Non-finite inputs, used to show that the limits clamp infinities to the range ends while NaN
    // passes through unchanged.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    constexpr float quietNaN = std::numeric_limits<float>::quiet_NaN();

    // Gives every channel the same value, so samples the loop leaves untouched can be recognised
    // afterwards, as in the 7.0 and 9.0 checks.
    juce::AudioBuffer<float> makeBuffer (int channels, int samples, float fill)
    {
        juce::AudioBuffer<float> buffer (channels, samples);

        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), fill, samples);

        return buffer;
    }

    // Copies one channel into a vector so gmock matchers such as ElementsAre and Each can compare
    // it; the range spans getNumSamples samples.
    std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel)
    {
        const auto* data = buffer.getReadPointer (channel);
        return { data, data + buffer.getNumSamples() };
    }

    // Returns the result of setBusesLayout, so the caller can assert that one mono input and one
    // mono output bus were accepted.
    bool setMono (RecordingProcessor& processor)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        return processor.setBusesLayout (mono);
    }

    // The volatile operands keep the compiler from folding the products at compile time.
    struct DenormalProbe
    {
        bool flushesResults = false;   // a product below the normal range comes out as 0
        bool flushesInputs = false;    // a denormal operand counts as 0

        // 1e-30 times 1e-10 is 1e-40, below the smallest normal float, and the second product
        // keeps a denormal operand; a zero in either case shows the calling thread's
        // floating-point mode flushes that kind of value.
        static DenormalProbe measure()
        {
            volatile float small = 1.0e-30f;
            volatile float scale = 1.0e-10f;
            // 1000 times the smallest denormal is still far below the normal range, so this
            // operand stays a denormal.
            volatile float denormal = std::numeric_limits<float>::denorm_min() * 1000.0f;
            volatile float one = 1.0f;

            DenormalProbe probe;
            probe.flushesResults = (small * scale) == 0.0f;
            probe.flushesInputs = (denormal * one) == 0.0f;
            return probe;
        }
    };
}

//==============================================================================
TEST (ProcessingLoopTest, FirstSampleUpdatesBeforeProcessingAndLaterSamplesDoNot)
{
    RecordingProcessor processor;
    // A new processor starts with needsUpdate raised, so the first sample of the first block
    // triggers an update.
    EXPECT_TRUE (processor.needsUpdate);

    auto first = makeBuffer (2, 3, 0.0f);
    processor.process (first);
    auto second = makeBuffer (2, 2, 0.0f);
    processor.process (second);

    // The first block logs P, then U before its first sample, then three S; the second block gets
    // P and two S with no update, since the flag is cleared and the period is far from due.
    EXPECT_EQ (processor.calls, "PUSSS" "PSS");
    EXPECT_FALSE (processor.needsUpdate);
    EXPECT_EQ (processor.getSampleCounter(), 5);
}

TEST (ProcessingLoopTest, RaisedFlagIsClearedBeforeUpdateRunsOnTheNextSample)
{
    RecordingProcessor processor;
    // Ten samples use up the initial update at sample 1; clearing the log leaves only the next
    // block's calls to compare.
    processor.processSilence (10, { 10 });
    processor.calls.clear();

    processor.needsUpdate = true;
    auto buffer = makeBuffer (2, 3, 0.0f);
    processor.process (buffer);

    EXPECT_EQ (processor.calls, "PUSSS");
    // updateSampleNumbers stores samplesProcessed + 1, so the update right after the ten silent
    // samples is numbered 11.
    EXPECT_THAT (processor.updateSampleNumbers, ElementsAre (1, 11));
    // flagDuringUpdate is read inside updateParameters, so false for both updates shows the loop
    // lowers needsUpdate before calling the hook, not after it.
    EXPECT_THAT (processor.flagDuringUpdate, Each (false));
}

TEST (ProcessingLoopTest, RaiseDuringUpdateCausesOneMoreUpdateOnTheNextSample)
{
    RecordingProcessor processor;
    bool raiseOnce = true;
    // std::exchange returns true only on the first call and leaves raiseOnce false, so the hook
    // raises needsUpdate exactly once.
    processor.onUpdate = [&]
    {
        if (std::exchange (raiseOnce, false))
            processor.needsUpdate = true;
    };

    auto buffer = makeBuffer (2, 4, 0.0f);
    processor.process (buffer);

    // The flag raised inside the first update is honoured before the second sample, giving a
    // second U, and no more follow because the hook stops raising it.
    EXPECT_EQ (processor.calls, "PUSUSSS");
    EXPECT_FALSE (processor.needsUpdate);
}

TEST (ProcessingLoopTest, PeriodicUpdatesCountSamplesAcrossBlocks)
{
    // Block sizes that never line up with the 65536-sample period.
    const std::vector<std::vector<int>> patterns { { 1, 7, 4093 }, { 65535 }, { 65537, 3 }, { 1000, 524288 }, { 1 } };

    for (const auto& pattern : patterns)
    {
        SCOPED_TRACE (::testing::PrintToString (pattern));

        RecordingProcessor processor;
        // Logging and input recording are off because each pattern processes 3 * 65536 + 5 =
        // 196613 samples.
        processor.logging = false;
        processor.recordInputs = false;
        // processSilence cycles through the pattern, so block borders fall at different points
        // relative to the 65536-sample period.
        processor.processSilence (3 * 65536 + 5, pattern);

        // One update comes from the initial flag, then one every 65536 samples counted across
        // block borders: with { 65535 } the second update falls on the first sample of the second
        // block.
        EXPECT_THAT (processor.updateSampleNumbers, ElementsAre (1, 65536, 2 * 65536, 3 * 65536));
        // Only the samples past the last whole period remain in the counter: 3 * 65536 + 5 leaves
        // 5.
        EXPECT_EQ (processor.getSampleCounter(), 5);
    }
}

TEST (ProcessingLoopTest, PrepareToPlayAddsAnUpdateWithoutRestartingTheCount)
{
    RecordingProcessor processor;
    processor.logging = false;
    processor.recordInputs = false;

    processor.processSilence (1000, { 333 });
    // prepareToPlay raises needsUpdate but keeps the counter at 1000, so the next periodic update
    // still lands at 65536, not 1000 + 65536.
    processor.prepareToPlay (48000.0, 512);

    EXPECT_TRUE (processor.needsUpdate);
    EXPECT_EQ (processor.getSampleCounter(), 1000);

    processor.processSilence (2 * 65536 - 1000, { 511 });
    processor.prepareToPlay (44100.0, 64);
    processor.processSilence (3, { 3 });

    // The updates come from several sources: 1 is initial, 1001 follows the first prepareToPlay,
    // 65536 and 2 * 65536 are periodic, and 2 * 65536 + 1 follows the second prepareToPlay, which
    // comes right after 2 * 65536 samples.
    EXPECT_THAT (processor.updateSampleNumbers, ElementsAre (1, 1001, 65536, 2 * 65536, 2 * 65536 + 1));
}

TEST (ProcessingLoopTest, EmptyBlockCallsPreprocessOnlyAndChangesNothing)
{
    RecordingProcessor processor;
    auto empty = makeBuffer (2, 0, 0.0f);

    processor.process (empty);
    // With zero samples preprocessBlock still runs, but the pending update waits for a sample, so
    // needsUpdate stays raised.
    EXPECT_EQ (processor.calls, "P");
    EXPECT_THAT (processor.preprocessLengths, ElementsAre (0));
    EXPECT_EQ (processor.getSampleCounter(), 0);
    EXPECT_TRUE (processor.needsUpdate);

    processor.processSilence (7, { 7 });
    processor.calls.clear();

    // A second empty block after the flag was cleared again only preprocesses and leaves the
    // counter at 7.
    processor.process (empty);
    EXPECT_EQ (processor.calls, "P");
    EXPECT_EQ (processor.getSampleCounter(), 7);
    EXPECT_FALSE (processor.needsUpdate);
}

//==============================================================================
TEST (ProcessingLoopTest, StereoInputIsLimitedPerSide)
{
    struct Row { float left, right, expectedLeft, expectedRight; };
    // The left side is held to -30..20 and the right side to -20..20 before processSample. NaN
    // passes, and -0.0 and the denormal 1e-40 keep their exact bits.
    const Row rows[] =
    {
        { -25.0f,     -25.0f,     -25.0f,   -20.0f },
        {  infinity,   infinity,   20.0f,    20.0f },
        { -infinity,  -infinity,  -30.0f,   -20.0f },
        {  quietNaN,   quietNaN,   quietNaN, quietNaN },
        { -30.0f,     -20.0f,     -30.0f,   -20.0f },
        { -30.5f,     -20.5f,     -30.0f,   -20.0f },
        {  20.0f,      20.0f,      20.0f,    20.0f },
        {  20.5f,      21.0f,      20.0f,    20.0f },
        {  0.25f,     -7.5f,       0.25f,   -7.5f },
        { -0.0f,       1.0e-40f,  -0.0f,     1.0e-40f },
    };
    const int n = (int) std::size (rows);

    RecordingProcessor processor;
    juce::AudioBuffer<float> buffer (2, n);

    for (int i = 0; i < n; ++i)
    {
        buffer.setSample (0, i, rows[i].left);
        buffer.setSample (1, i, rows[i].right);
    }

    processor.process (buffer);
    // This stops the test if processSample was not called once per row, since the indexed reads
    // below would run past the vectors.
    ASSERT_EQ ((int) processor.inputsLeft.size(), n);

    // NaN never compares equal, so it is matched with isnan; any other value is compared by its
    // bytes, so -0.0 is told apart from 0.0.
    auto sameFloat = [] (float actual, float expected)
    {
        if (std::isnan (expected))
            return std::isnan (actual);

        return std::memcmp (&actual, &expected, sizeof (float)) == 0;
    };

    for (int i = 0; i < n; ++i)
    {
        SCOPED_TRACE (::testing::Message() << "row " << i << ": " << rows[i].left << ", " << rows[i].right);
        EXPECT_PRED2 (sameFloat, processor.inputsLeft[(size_t) i], rows[i].expectedLeft);
        EXPECT_PRED2 (sameFloat, processor.inputsRight[(size_t) i], rows[i].expectedRight);

        // The pass-through processor writes the limited pair back.
        EXPECT_PRED2 (sameFloat, buffer.getSample (0, i), rows[i].expectedLeft);
        EXPECT_PRED2 (sameFloat, buffer.getSample (1, i), rows[i].expectedRight);
    }
}

TEST (ProcessingLoopTest, LimitsActOnWhatPreprocessLeftInTheBlock)
{
    RecordingProcessor processor;
    // This overwrites the 1.0 fill. Sample 1 becomes -35 on the left and 25 on the right, which
    // clamp to -30 and 20. Sample 0 is -25 on both sides, so only the right is raised to -20.
    processor.onPreprocess = [] (juce::AudioBuffer<float>& buffer, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            buffer.setSample (0, i, -25.0f - (float) i * 10.0f);
            buffer.setSample (1, i, -25.0f + (float) i * 50.0f);
        }
    };

    auto buffer = makeBuffer (2, 2, 1.0f);
    processor.process (buffer);

    EXPECT_THAT (processor.inputsLeft, ElementsAre (-25.0f, -30.0f));
    EXPECT_THAT (processor.inputsRight, ElementsAre (-20.0f, 20.0f));
}

TEST (ProcessingLoopTest, ReturnedPairIsWrittenBackInPlace)
{
    RecordingProcessor processor;
    // Each side gets a different formula, so the written-back values show which result went to
    // which channel.
    processor.onSample = [] (float left, float right) { return Stereo { left * 2.0f + 1.0f, right * -3.0f }; };

    auto buffer = makeBuffer (2, 3, 0.0f);
    buffer.setSample (0, 1, 4.0f);
    buffer.setSample (1, 2, -5.0f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 1);

    // processBlock is called directly with a MIDI buffer holding one note-on; its event count is
    // unchanged afterwards.
    processor.processBlock (buffer, midi);

    // Left 0, 4, 0 become 1, 9, 1; right 0, 0, -5 become -0.0, -0.0, 15, since 0 times -3 is
    // negative zero.
    EXPECT_THAT (channelOf (buffer, 0), ElementsAre (1.0f, 9.0f, 1.0f));
    EXPECT_THAT (channelOf (buffer, 1), ElementsAre (-0.0f, -0.0f, 15.0f));
    EXPECT_EQ (midi.getNumEvents(), 1);
}

TEST (ProcessingLoopTest, MonoPassesTheLimitedLeftTwiceAndWritesOnlyLeft)
{
    RecordingProcessor processor;
    ASSERT_TRUE (setMono (processor));
    ASSERT_EQ (processor.getTotalNumInputChannels(), 1);
    ASSERT_EQ (processor.getTotalNumOutputChannels(), 1);

    // Adding 100 on the left and 200 on the right shows which result reaches channel 0.
    processor.onSample = [] (float left, float right) { return Stereo { left + 100.0f, right + 200.0f }; };

    // A mono block, and a block with a second channel that the layout does not include.
    for (int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        processor.inputsLeft.clear();
        processor.inputsRight.clear();

        auto buffer = makeBuffer (channels, 3, 7.0f);
        buffer.setSample (0, 0, -25.0f);
        buffer.setSample (0, 1, -infinity);
        buffer.setSample (0, 2, 50.0f);
        processor.process (buffer);

        // In mono both arguments are the limited left sample, so the left range applies to both.
        // -infinity gives -30 on both sides, where a right-side limit would give -20.
        EXPECT_THAT (processor.inputsLeft, ElementsAre (-25.0f, -30.0f, 20.0f));
        EXPECT_THAT (processor.inputsRight, ElementsAre (-25.0f, -30.0f, 20.0f));
        // These are -25 + 100, -30 + 100 and 20 + 100: only the left result is written, and the
        // right one with its +200 is dropped.
        EXPECT_THAT (channelOf (buffer, 0), ElementsAre (75.0f, 70.0f, 120.0f));

        // The second channel lies outside the mono layout and keeps its fill of 7.
        if (channels > 1)
            EXPECT_THAT (channelOf (buffer, 1), Each (7.0f));
    }
}

TEST (ProcessingLoopTest, OutputsWithoutInputAreClearedBeforePreprocess)
{
    RecordingProcessor processor (RecordingProcessor::outputOnlyBuses());
    ASSERT_EQ (processor.getTotalNumInputChannels(), 0);
    ASSERT_EQ (processor.getTotalNumOutputChannels(), 2);

    std::vector<float> seenByPreprocess;
    // This records both channels as preprocessBlock sees them, to check that the 3.0 fill was
    // already cleared.
    processor.onPreprocess = [&] (juce::AudioBuffer<float>& buffer, int)
    {
        seenByPreprocess = channelOf (buffer, 0);
        const auto right = channelOf (buffer, 1);
        seenByPreprocess.insert (seenByPreprocess.end(), right.begin(), right.end());
    };

    auto buffer = makeBuffer (2, 4, 3.0f);
    processor.process (buffer);

    EXPECT_THAT (seenByPreprocess, Each (0.0f));
    EXPECT_EQ (seenByPreprocess.size(), 8u);
    // With no input channel, processSample receives zeros on both sides.
    EXPECT_THAT (processor.inputsLeft, ElementsAre (0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_THAT (processor.inputsRight, ElementsAre (0.0f, 0.0f, 0.0f, 0.0f));
}

TEST (ProcessingLoopTest, OutputsWithoutInputCarryWhatPreprocessWrote)
{
    RecordingProcessor processor (RecordingProcessor::outputOnlyBuses());
    processor.onPreprocess = [] (juce::AudioBuffer<float>& buffer, int)
    {
        buffer.setSample (0, 0, -25.0f);
        buffer.setSample (1, 0, -25.0f);
    };

    auto buffer = makeBuffer (2, 2, 3.0f);
    processor.process (buffer);

    // With no input channel the right input is the limited left one.
    EXPECT_THAT (processor.inputsLeft, ElementsAre (-25.0f, 0.0f));
    EXPECT_THAT (processor.inputsRight, ElementsAre (-25.0f, 0.0f));
    // Channel 1 holds -25, not the -20 that the right limit would give. This shows the
    // written-back right value is the copy of the limited left.
    EXPECT_THAT (channelOf (buffer, 1), ElementsAre (-25.0f, 0.0f));
}

TEST (ProcessingLoopTest, BuffersWithFewerChannelsThanTheLayoutAreHandled)
{
    {
        SCOPED_TRACE ("no channel at all");
        RecordingProcessor processor;
        juce::AudioBuffer<float> buffer (0, 16);
        // Preprocess sees all 16 samples, but with no channel no sample is processed and the
        // counter stays 0.
        processor.process (buffer);

        EXPECT_EQ (processor.calls, "P");
        EXPECT_THAT (processor.preprocessLengths, ElementsAre (16));
        EXPECT_EQ (processor.getSampleCounter(), 0);
    }

    {
        SCOPED_TRACE ("one channel under a stereo layout");
        RecordingProcessor processor;
        auto buffer = makeBuffer (1, 2, -25.0f);
        processor.process (buffer);

        EXPECT_EQ (processor.calls, "PUSS");
        // Right also reads -25, below the right limit of -20, so the single channel is passed
        // twice as the limited left value, as in mono.
        EXPECT_THAT (processor.inputsLeft, ElementsAre (-25.0f, -25.0f));
        EXPECT_THAT (processor.inputsRight, ElementsAre (-25.0f, -25.0f));
        EXPECT_THAT (channelOf (buffer, 0), Each (-25.0f));
    }

    {
        SCOPED_TRACE ("one channel, no input and two outputs");
        RecordingProcessor processor (RecordingProcessor::outputOnlyBuses());
        auto buffer = makeBuffer (1, 2, 5.0f);
        // Output-only with one channel: the 5.0 fill is cleared before preprocess, so the inputs
        // and the written-back channel are all zero.
        processor.process (buffer);

        EXPECT_THAT (processor.inputsLeft, ElementsAre (0.0f, 0.0f));
        EXPECT_THAT (channelOf (buffer, 0), Each (0.0f));
    }
}

TEST (ProcessingLoopTest, ChannelsBeyondTheFirstTwoAreNotTouched)
{
    RecordingProcessor processor;
    processor.onSample = [] (float, float) { return Stereo { 1.0f, 2.0f }; };

    auto buffer = makeBuffer (4, 3, 9.0f);
    processor.process (buffer);

    EXPECT_THAT (channelOf (buffer, 0), Each (1.0f));
    EXPECT_THAT (channelOf (buffer, 1), Each (2.0f));
    // Only channels 0 and 1 receive the returned pair; channels 2 and 3 keep the 9.0 fill.
    EXPECT_THAT (channelOf (buffer, 2), Each (9.0f));
    EXPECT_THAT (channelOf (buffer, 3), Each (9.0f));
}

TEST (ProcessingLoopTest, DenormalsAreFlushedInsideEveryHookOnly)
{
    const auto outside = DenormalProbe::measure();
    // The mode is measured on the test thread first: if that thread already flushed, the checks
    // inside the hooks would prove nothing.
    ASSERT_FALSE (outside.flushesResults) << "the test thread already flushes denormals";

    RecordingProcessor processor;
    std::vector<DenormalProbe> inside;
    // Each hook takes its own measurement, so the count below shows that every hook call ran with
    // flushing on.
    processor.onPreprocess = [&] (juce::AudioBuffer<float>&, int) { inside.push_back (DenormalProbe::measure()); };
    processor.onUpdate = [&] { inside.push_back (DenormalProbe::measure()); };
    processor.onSample = [&] (float l, float r) { inside.push_back (DenormalProbe::measure()); return Stereo { l, r }; };

    auto buffer = makeBuffer (2, 2, 0.0f);
    processor.process (buffer);

    ASSERT_EQ (inside.size(), 4u);   // preprocess, update, two samples

    for (const auto& probe : inside)
    {
        EXPECT_TRUE (probe.flushesResults);
        EXPECT_TRUE (probe.flushesInputs);
    }

    // The previous floating-point mode is back once the block is done.
    const auto after = DenormalProbe::measure();
    // Both kinds of flushing are off again on the test thread after processBlock returns.
    EXPECT_FALSE (after.flushesResults);
    EXPECT_FALSE (after.flushesInputs);
}

//==============================================================================
TEST (ProgramTest, OneProgramNamedDefaultThatKeepsItsName)
{
    RecordingProcessor processor;

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // changeProgramName is ignored: the single program keeps the name Default.
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getNumPrograms(), 1);

    // setCurrentProgram stores any index, even 5 past the one program; getCurrentProgram returns
    // it while the count stays 1.
    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_EQ (processor.getNumPrograms(), 1);
}

TEST (ProgramTest, NameIsDefaultWhicheverCallComesFirst)
{
    RecordingProcessor renamedFirst;
    // Renaming before the name is ever read still leaves Default, so the name does not depend on
    // call order.
    renamedFirst.changeProgramName (0, "Renamed");
    EXPECT_EQ (renamedFirst.getProgramName (0), "Default");

    RecordingProcessor namedFirst;
    EXPECT_EQ (namedFirst.getProgramName (0), "Default");
    EXPECT_EQ (namedFirst.getNumPrograms(), 1);

    // Indices past the one program are the caller's error; they give an empty name.
    EXPECT_EQ (namedFirst.getProgramName (1), juce::String());
    EXPECT_EQ (namedFirst.getProgramName (-1), juce::String());
}

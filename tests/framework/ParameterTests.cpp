/*
 * Tests juce::AudioParameterFloatQuelvar as built by makeContinuous and makeModes. It covers how
 * defaults are clamped, how a mode index comes from a normalised value, what text each value
 * translation gives, and what a host sees. Host-facing calls go through hostView, while the
 * parameter's own get, valueToText and modeIndexForValue are called directly. The tables hold the
 * expected numbers, so a change to a translation or to rounding fails a row whose inputs
 * SCOPED_TRACE prints.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HostView.h"
#include "ParameterMaking.h"

#include <limits>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using brenmark_test::hostView;

namespace
{
    // Two names, fewer than most slot counts below, so the tests can tell the slot count apart
    // from the count of names.
    const std::vector<std::string> algorithmNames { "Classic", "Shelving" };
}

//==============================================================================
TEST (ParameterTest, ContinuousDefaultIsClampedForJuceButKeptAsGiven)
{
    // given is the default passed in; value and hostDefault are what the parameter and the host
    // see after clamping to 0..1.
    struct Row { float given, value, hostDefault; };
    const Row rows[] =
    {
        {  1.5f,  1.0f, 1.0f },
        { -0.5f,  0.0f, 0.0f },
        {  0.25f, 0.25f, 0.25f },
        {  1.0f,  1.0f, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.given);
        const auto parameter = makeContinuous (QuelvarParameter::Plain, 0.0f, 10.0f, "dB", row.given);

        // Given 1.5, get and the host both see 1.0, while getDefaultNormalised still returns 1.5.
        EXPECT_EQ (parameter->get(), row.value);
        EXPECT_EQ (hostView (*parameter).getValue(), row.value);
        EXPECT_EQ (hostView (*parameter).getDefaultValue(), row.hostDefault);
        EXPECT_EQ (parameter->getDefaultNormalised(), row.given);
        EXPECT_EQ (parameter->getNumModes(), 0);
    }
}

TEST (ParameterTest, ModeDefaultFollowsTheDefaultIndexAndTheSlots)
{
    // The mode default fits index/(slots-1). Index 2 of 5 slots gives 2/4 = 0.5, and index 7 gives
    // 1.75, which is kept as given but clamped to 1 for the value and the host. With fewer than
    // two slots there is no step, and every figure is 0.
    struct Row { int index, slots; float value, hostDefault, defaultNormalised; };
    const Row rows[] =
    {
        {  2, 5, 0.5f,  0.5f,  0.5f },
        {  7, 5, 1.0f,  1.0f,  1.75f },
        {  0, 5, 0.0f,  0.0f,  0.0f },
        {  4, 5, 1.0f,  1.0f,  1.0f },
        {  1, 3, 0.5f,  0.5f,  0.5f },
        { -1, 5, 0.0f,  0.0f, -0.25f },
        {  3, 1, 0.0f,  0.0f,  0.0f },
        {  3, 0, 0.0f,  0.0f,  0.0f },
        {  3, -2, 0.0f, 0.0f,  0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (::testing::Message() << "index " << row.index << " of " << row.slots);
        const auto parameter = makeModes (row.index, algorithmNames, row.slots);

        EXPECT_EQ (parameter->get(), row.value);
        EXPECT_EQ (hostView (*parameter).getDefaultValue(), row.hostDefault);
        EXPECT_EQ (parameter->getDefaultNormalised(), row.defaultNormalised);
        // getNumModes returns the slot count as given, even when it is zero or negative.
        EXPECT_EQ (parameter->getNumModes(), row.slots);
        EXPECT_EQ (parameter->getModes(), algorithmNames);
        EXPECT_EQ (parameter->translation, QuelvarParameter::Modes);
    }
}

TEST (ParameterTest, UnitLabelDefaultsToTheTranslationsAndAGivenUnitWins)
{
    // v is a normalised value and text is the exact expected string. An empty unit on a
    // translation with no label of its own leaves a trailing space.
    struct Row { int translation; float minimum, maximum; const char* unit; float v; const char* text; };
    // Some rows worked by hand: Plain 0..10 at 0.5 gives 5.0, and Integer -12..12 at 0.25 gives
    // -6. LogFrequency at 0.5 gives the geometric mean of 20 and 20000, about 632. CubicRange
    // 0..100 at 0.5 gives 0.5^3 * 100 = 12.5, and Bipolar -20..20 at 0.6 gives +4. A given unit
    // replaces the translation's label, so Percent with "Hz" reads "50 Hz".
    const Row rows[] =
    {
        { QuelvarParameter::Plain,          0.0f, 10.0f,    "",   0.5f,  "5.0 " },
        { QuelvarParameter::Integer,      -12.0f, 12.0f,    "",   0.25f, "-6 " },
        { QuelvarParameter::Percent,        0.0f, 1.0f,     "",   0.5f,  "50 %" },
        { QuelvarParameter::Percent,        0.0f, 1.0f,     "Hz", 0.5f,  "50 Hz" },
        { QuelvarParameter::CubicRange,     0.0f, 100.0f,   "",   0.5f,  "+12.5 " },
        { QuelvarParameter::CubicGain10dB,  0.0f, 1.0f,     "",   1.0f,  "+10.0 dB" },
        { QuelvarParameter::CubicGain18dB,  0.0f, 1.0f,     "",   1.0f,  "+18.1 dB" },
        { QuelvarParameter::CubicGain18dB,  0.0f, 1.0f,     "x",  1.0f,  "+18.1 x" },
        { QuelvarParameter::LogFrequency,  20.0f, 20000.0f, "",   0.5f,  "632 Hz" },
        { QuelvarParameter::LogFrequency,  20.0f, 20000.0f, "",   1.0f,  "20 kHz" },
        { QuelvarParameter::LogFrequency,  20.0f, 20000.0f, "",  -100.0f, "0 Hz" },
        { QuelvarParameter::LogValue,       1.0f, 100.0f,   "",   0.5f,  "10.0 " },
        { QuelvarParameter::Scaled15,       0.0f, 1.0f,     "",   0.5f,  "+7.5 " },
        { QuelvarParameter::Octaves,        0.0f, 1.0f,     "",   1.0f,  "5.0 oct" },
        { QuelvarParameter::Modes,          0.0f, 1.0f,     "",   0.0f,  "Modes not set!" },
        { QuelvarParameter::Bipolar,      -20.0f, 20.0f,    "",   0.6f,  "+4 " },
        { QuelvarParameter::Ratio,          1.0f, 20.0f,    "",   0.0f,  "1.0:1" },
        { QuelvarParameter::Ratio,          1.0f, 20.0f,    " x", 0.0f,  "1.0 x" },
        { QuelvarParameter::LogTime,        0.001f, 10.0f,  "",  -100.0f, "0 " },
        { QuelvarParameter::LogTime,        0.001f, 10.0f,  "s", -100.0f, "0 s" },
        // Numbers outside the enumeration show as Plain and get no label of their own.
        { 14,                               0.0f, 10.0f,    "",   0.5f,  "5.0 " },
        { -1,                               0.0f, 10.0f,    "",   0.5f,  "5.0 " },
        { 2000,                             0.0f, 10.0f,    "Hz", 0.5f,  "5.0 Hz" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (::testing::Message() << "translation " << row.translation << ", unit \"" << row.unit << "\"");
        // Each row builds its own parameter and checks only valueToText; host text is covered in a
        // separate test.
        EXPECT_EQ (makeContinuous (row.translation, row.minimum, row.maximum, row.unit)->valueToText (row.v),
                   std::string (row.text));
    }
}

//==============================================================================
TEST (ParameterTest, ContinuousParameterWithModesTranslationHasNoModes)
{
    // A Modes translation with no mode list, built through the continuous constructor.
    const auto parameter = makeContinuous (QuelvarParameter::Modes, 0.0f, 4.0f, {}, 1.0f);

    EXPECT_EQ (parameter->translation, QuelvarParameter::Modes);
    EXPECT_EQ (parameter->getNumModes(), 0);
    EXPECT_THAT (parameter->getModes(), IsEmpty());
    EXPECT_EQ (parameter->getModeIndex(), 0);

    // Without slots, every value maps to index 0.
    for (float v : { 0.0f, 0.3f, 0.5f, 1.0f })
        EXPECT_EQ (parameter->modeIndexForValue (v), 0) << v;
}

TEST (ParameterTest, ModeIndexRoundsOverTheSlotsAndIsNotBoundedByTheNames)
{
    struct Row { int slots; float v; int index; };
    // The index fits round(v * (slots - 1)) with halves rounded up. With 5 slots, 0.124 * 4 =
    // 0.496 gives 0, 0.125 * 4 = 0.5 gives 1, and 0.625 * 4 = 2.5 gives 3. With 2 slots, the split
    // falls at 0.5.
    const Row rows[] =
    {
        { 5, 0.0f,   0 },
        { 5, 0.124f, 0 },
        { 5, 0.125f, 1 },
        { 5, 0.374f, 1 },
        { 5, 0.375f, 2 },
        { 5, 0.625f, 3 },
        { 5, 1.0f,   4 },
        { 2, 0.49f,  0 },
        { 2, 0.5f,   1 },
        { 1, 1.0f,   0 },
        { 0, 1.0f,   0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (::testing::Message() << row.slots << " slots, value " << row.v);
        const auto parameter = makeModes (0, algorithmNames, row.slots);

        EXPECT_EQ (parameter->modeIndexForValue (row.v), row.index);

        // The stored value must give the same index as modeIndexForValue, so getModeIndex is
        // checked after setting it.
        parameter->setValueNotifyingHost (row.v);
        EXPECT_EQ (parameter->getModeIndex(), row.index);
    }

    // A value outside 0..1 (as a knob may pass) gives an index past the slots.
    EXPECT_EQ (makeModes (0, algorithmNames, 5)->modeIndexForValue (1.5f), 6);
    // -0.2 * 4 = -0.8 rounds to -1, just as 1.5 * 4 = 6 goes past the last slot, 4.
    EXPECT_EQ (makeModes (0, algorithmNames, 5)->modeIndexForValue (-0.2f), -1);
}

//==============================================================================
TEST (ParameterTest, HostTextIsTheWholeValueTextOfTheClampedValue)
{
    const auto frequency = makeContinuous (QuelvarParameter::LogFrequency, 20.0f, 20000.0f);
    const auto gain = makeContinuous (QuelvarParameter::Plain, -12.0f, 12.0f, "dB");
    const auto algorithm = makeModes (0, algorithmNames, 5);

    for (auto* parameter : { frequency.get(), gain.get(), algorithm.get() })
    {
        for (float v : { 0.0f, 0.1f, 0.5f, 0.99f, 1.0f })
        {
            SCOPED_TRACE (::testing::Message() << parameter->getParameterID() << " at " << v);
            // The expected host text is the parameter's own valueToText, so host and editor show
            // the same string.
            const auto expected = juce::String (parameter->valueToText (v));

            EXPECT_EQ (hostView (*parameter).getText (v, 4), expected);
            EXPECT_EQ (hostView (*parameter).getText (v, 0), expected);
            // The length the host asks for is ignored: 0, 4 and 1024 all give the whole text.
            EXPECT_EQ (hostView (*parameter).getText (v, 1024), expected);
        }

        // Values outside 0..1 are clamped before formatting.
        EXPECT_EQ (hostView (*parameter).getText (-0.2f, 4), hostView (*parameter).getText (0.0f, 4));
        EXPECT_EQ (hostView (*parameter).getText (1.3f, 4), hostView (*parameter).getText (1.0f, 4));
    }

    // 20 * 1000^0.99 is about 18665 Hz, shown in kHz with one decimal.
    EXPECT_EQ (hostView (*frequency).getText (0.99f, 4), "18.7 kHz");
    EXPECT_EQ (hostView (*gain).getText (-0.2f, 4), "-12.0 dB");

    // Setting 0.25 on the -12..12 dB range gives -12 + 0.25 * 24 = -6.
    gain->setValueNotifyingHost (0.25f);
    EXPECT_EQ (hostView (*gain).getCurrentValueAsText(), "-6.0 dB");
}

TEST (ParameterTest, HostTextEntryTakesTheLeadingNumberAsNormalisedValue)
{
    const auto parameter = makeContinuous (QuelvarParameter::LogValue, 1.0f, 100.0f, "x");

    // The leading number is taken as the normalised value, not a value in the unit, and clamped to
    // 0..1. So 50 gives 1, -3 gives 0, and text without a number gives 0.
    EXPECT_EQ (hostView (*parameter).getValueForText ("0.25 x"), 0.25f);
    EXPECT_EQ (hostView (*parameter).getValueForText ("50"), 1.0f);
    EXPECT_EQ (hostView (*parameter).getValueForText ("-3 x"), 0.0f);
    EXPECT_EQ (hostView (*parameter).getValueForText ("abc"), 0.0f);
}

TEST (ParameterTest, HostSeesAContinuousAutomatableParameterWithoutLabel)
{
    const auto amount = makeContinuous (QuelvarParameter::Bipolar, -20.0f, 20.0f, "%", 0.5f);
    const auto algorithm = makeModes (1, algorithmNames, 2);

    for (auto* parameter : { amount.get(), algorithm.get() })
    {
        SCOPED_TRACE (parameter->getParameterID());

        // 2147483647 is INT_MAX, JUCE's default step count, so the host treats even the mode
        // parameter as continuous.
        EXPECT_EQ (hostView (*parameter).getNumSteps(), 2147483647);
        EXPECT_EQ (hostView (*parameter).getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps());
        EXPECT_FALSE (hostView (*parameter).isDiscrete());
        EXPECT_FALSE (hostView (*parameter).isBoolean());
        EXPECT_TRUE (hostView (*parameter).isAutomatable());
        EXPECT_FALSE (hostView (*parameter).isMetaParameter());
        EXPECT_FALSE (hostView (*parameter).isOrientationInverted());
        EXPECT_EQ (hostView (*parameter).getCategory(), juce::AudioProcessorParameter::genericParameter);
        // The unit stays inside the value text, so the host's separate label is empty.
        EXPECT_EQ (hostView (*parameter).getLabel(), juce::String());
        EXPECT_EQ (parameter->getVersionHint(), 0);

        // For both parameters the host range is plain 0..1 with no step or skew; the real range
        // lives in the translation.
        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (range.start, 0.0f);
        EXPECT_EQ (range.end, 1.0f);
        EXPECT_EQ (range.interval, 0.0f);
        EXPECT_EQ (range.skew, 1.0f);
    }

    EXPECT_EQ (amount->getParameterID(), "amount");
    EXPECT_EQ (amount->getName (100), "Tilt Amount");
    EXPECT_EQ (algorithm->getParameterID(), "algo");
    EXPECT_EQ (algorithm->getName (100), "Algorithm");
}

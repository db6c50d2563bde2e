/*
 * Checks that a ParameterSlider given a parameter through Assign takes its range, step, text and
 * look from that parameter. A parameterised suite covers range and step for continuous parameters,
 * for mode parameters and for mode setups with too few names or slots. Fixture tests use the
 * parameters of a BrenmarkAudioProcessor to check the text box, colours, mouse behaviour and reset
 * value. Every expectation is compared against JUCE's own Slider getters or the parameter's
 * valueToText, in the knob's value space from 0 to its maximum.
 */
#include "EditorTestSupport.h"

namespace
{
using Param = juce::AudioParameterFloatQuelvar;

// One row of the range suite: a name for the test, a factory that builds a fresh parameter for
// each run, and the maximum and interval the knob is expected to report.
struct RangeCase
{
    const char* name;
    std::function<std::unique_ptr<Param>()> make;
    double maximum, interval;
};

// Lets GoogleTest print a failing row by its name instead of its raw bytes.
void PrintTo (const RangeCase& c, std::ostream* os)    { *os << c.name; }

// Builds a 0..1 mode parameter with numModes slots and numNames names ("Mode 0", "Mode 1" and so
// on), so the count of names and the count of slots can differ.
std::unique_ptr<Param> modeParameter (int numNames, int numModes, int defaultIndex = 0)
{
    std::vector<std::string> names;

    for (int i = 0; i < numNames; ++i)
        names.push_back ("Mode " + std::to_string (i));

    return std::make_unique<Param> ("modes", "Modes", 0.0f, 1.0f, defaultIndex, names, numModes);
}

class KnobRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P (KnobRangeTest, RangeAndStepFollowTheParameter)
{
    const auto parameter = GetParam().make();
    ParameterSlider knob;
    knob.Assign (parameter.get(), juce::Slider::RotaryVerticalDrag);

    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (knob.getMaximum(), GetParam().maximum);
    EXPECT_DOUBLE_EQ (knob.getInterval(), GetParam().interval);
}

// The mode rows fit a step of 1/(slots-1) and a maximum of (names-1) steps. Two names of five
// slots give 0.25 and 0.25, three of three give 1.0 and 0.5, and four of seven give 3/6 = 0.5 and
// 1/6.
INSTANTIATE_TEST_SUITE_P (Parameters, KnobRangeTest, testing::Values (
    RangeCase { "Bipolar", [] { return std::make_unique<Param> ("a", "A", -20.0f, 20.0f, 0.5f, Param::Bipolar, "%"); }, 1.0, 0.0 },
    RangeCase { "LogFrequency", [] { return std::make_unique<Param> ("c", "C", 20.0f, 20000.0f, 0.392f, Param::LogFrequency, "Hz"); }, 1.0, 0.0 },
    RangeCase { "TwoNamesOfFiveModes", [] { return modeParameter (2, 5); }, 0.25, 0.25 },
    RangeCase { "ThreeNamesOfThreeModes", [] { return modeParameter (3, 3); }, 1.0, 0.5 },
    RangeCase { "FourNamesOfSevenModes", [] { return modeParameter (4, 7); }, 0.5, 0.5 / 3.0 },
    // Nothing to choose between: the knob sweeps the whole range.
    RangeCase { "OneName", [] { return modeParameter (1, 5); }, 1.0, 0.0 },
    RangeCase { "NoNames", [] { return modeParameter (0, 5); }, 1.0, 0.0 },
    RangeCase { "OneMode", [] { return modeParameter (2, 1); }, 1.0, 0.0 },
    RangeCase { "NoModes", [] { return modeParameter (2, 0); }, 1.0, 0.0 },
    RangeCase { "NegativeModeCount", [] { return modeParameter (2, -3); }, 1.0, 0.0 },
    RangeCase { "ContinuousWithModesTranslation", [] { return std::make_unique<Param> ("m", "M", 0.0f, 1.0f, 0.0f, Param::Modes, ""); }, 1.0, 0.0 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
class ParameterSliderTest : public testing::Test
{
protected:
    // Each test gets a fresh processor, and its parameters are the ones the knobs point at, so it
    // lives as long as every knob made in the test body.
    BrenmarkAudioProcessor processor;
};

TEST_F (ParameterSliderTest, UnboundKnobIsARotaryWithJucesDefaults)
{
    ParameterSlider knob;
    EXPECT_EQ (knob.parameter, nullptr);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    // 10 is Slider's own default maximum, showing that an unassigned knob keeps JUCE's range.
    EXPECT_EQ (knob.getMaximum(), 10.0);
}

TEST_F (ParameterSliderTest, AssignSetsTextBoxColoursAndMouseBehaviour)
{
    struct Case { Param* parameter; double resetValue; };

    for (const auto& c : { Case { processor.amountParam, 0.5 },
                           Case { processor.centerParam, (double) 0.392f },
                           Case { processor.algoParam, 0.0 } })
    {
        SCOPED_TRACE (c.parameter->getParameterID());
        ParameterSlider knob;
        knob.Assign (c.parameter, juce::Slider::RotaryVerticalDrag);

        EXPECT_EQ (knob.parameter, c.parameter);
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);

        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_FALSE (knob.isTextBoxEditable());
        EXPECT_EQ (knob.getTextBoxWidth(), 100);
        EXPECT_EQ (knob.getTextBoxHeight(), 20);
        EXPECT_EQ (knob.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x00000000));
        EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xff909090));

        EXPECT_FALSE (knob.getVelocityBasedMode());
        EXPECT_FALSE (knob.getVelocityModeIsSwappable());
        EXPECT_EQ (knob.getMouseDragSensitivity(), 250);

        EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
        EXPECT_EQ (knob.getDoubleClickReturnValue(), c.resetValue);

        // Everything else stays JUCE's.
        const auto rotary = knob.getRotaryParameters();
        EXPECT_FLOAT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.2f);
        EXPECT_FLOAT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.8f);
        EXPECT_TRUE (rotary.stopAtEnd);
        EXPECT_TRUE (knob.isScrollWheelEnabled());
        EXPECT_EQ (knob.getTextValueSuffix(), juce::String());
    }
}

TEST_F (ParameterSliderTest, TextIsTheParametersValueText)
{
    ParameterSlider amount, center, algo;
    amount.Assign (processor.amountParam, juce::Slider::RotaryVerticalDrag);
    center.Assign (processor.centerParam, juce::Slider::RotaryVerticalDrag);
    algo.Assign (processor.algoParam, juce::Slider::RotaryVerticalDrag);

    for (auto v : { 0.0, 0.3, 0.5, 0.75, 1.0 })
    {
        // The knob's text is the parameter's valueToText of the knob value cast to float, so both
        // continuous knobs must agree with it across 0..1.
        EXPECT_EQ (amount.getTextFromValue (v), juce::String (processor.amountParam->valueToText ((float) v)));
        EXPECT_EQ (center.getTextFromValue (v), juce::String (processor.centerParam->valueToText ((float) v)));
    }

    EXPECT_EQ (algo.getTextFromValue (0.0), "Classic");
    EXPECT_EQ (algo.getTextFromValue (0.25), "Shelving");

    // Setting the value without notification checks the text for the knob's own stored value, not
    // only for a number passed in.
    algo.setValue (0.25, juce::dontSendNotification);
    EXPECT_EQ (algo.getTextFromValue (algo.getValue()), "Shelving");
}

TEST_F (ParameterSliderTest, TextBoxIsAReadOnlyLabelInTheKnobsColours)
{
    ParameterSlider knob;
    knob.Assign (processor.algoParam, juce::Slider::RotaryVerticalDrag);
    // A 70 by 70 knob puts the 20-pixel box along its bottom edge, at y = 70 - 20 = 50.
    knob.setBounds (0, 0, 70, 70);
    knob.setValue (0.25, juce::dontSendNotification);

    juce::Label* box = nullptr;

    // The text box is found as a Label child; if there were several, the last one would be taken.
    for (auto* child : knob.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;

    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getText(), "Shelving");
    EXPECT_FALSE (box->isEditableOnSingleClick());
    EXPECT_FALSE (box->isEditableOnDoubleClick());
    EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xff909090));
    EXPECT_EQ (box->findColour (juce::Label::outlineColourId), juce::Colour (0x00000000));

    // JUCE narrows the 100-pixel box to a narrower knob.
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (0, 50, 70, 20));
}

} // namespace

#include "ParameterSlider.h"

namespace
{
    struct KnobRange
    {
        double maximum = 1.0;
        double interval = 0.0;
    };

    KnobRange rangeFor (const juce::AudioParameterFloatQuelvar& parameter)
    {
        const auto numModes = parameter.getNumModes();

        if (parameter.translation != juce::AudioParameterFloatQuelvar::Modes)
            return { 1.0, numModes > 1 ? 1.0 / (numModes - 1) : 0.0 };

        // A mode knob covers only the named modes: n names out of N slots reach the
        // normalised values 0, 1/(N - 1), ..., (n - 1)/(N - 1).
        const auto numNames = (int) parameter.getModes().size();

        // With fewer than two names or slots there is nothing to choose between; such a
        // knob sweeps the whole range continuously instead of dividing by zero.
        if (numNames < 2 || numModes < 2)
            return {};

        const auto maximum = (double) (numNames - 1) / (double) (numModes - 1);
        return { maximum, maximum / (double) (numNames - 1) };
    }
}

//==============================================================================
ParameterSlider::ParameterSlider()
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

ParameterSlider::~ParameterSlider() = default;

void ParameterSlider::Assign (juce::AudioParameterFloatQuelvar* parameterToUse, juce::Slider::SliderStyle style)
{
    jassert (parameterToUse != nullptr);

    if (parameterToUse == nullptr)
        return;

    parameter = parameterToUse;

    setSliderStyle (style);

    textFromValueFunction = [boundParameter = parameterToUse] (double value)
    {
        return juce::String (boundParameter->valueToText ((float) value));
    };

    const auto range = rangeFor (*parameterToUse);
    setRange (0.0, range.maximum, range.interval);

    setTextBoxStyle (juce::Slider::TextBoxBelow, true, 100, 20);

    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff909090));

    // Drags are always absolute: the knob follows the mouse whatever keys are held.
    setVelocityModeParameters (1.0, 1, 0.0, false);
    setVelocityBasedMode (false);

    // Alt held at the press makes the whole drag ten times finer.
    onDragStart = [this]
    {
        setMouseDragSensitivity (juce::ModifierKeys::currentModifiers.isAltDown() ? 2500 : 250);
    };

    setDoubleClickReturnValue (true, (double) parameterToUse->getDefaultNormalised(), juce::ModifierKeys::ctrlModifier);
}

#pragma once

#include <quelvar_framework/quelvar_framework.h>

//==============================================================================
/**
    A rotary knob bound to one AudioParameterFloatQuelvar.

    Assign() gives it the parameter's range and step, text, a read-only value box and the
    house mouse behaviour. The knob itself neither reads nor writes the parameter: its
    owner listens to it and forwards its value, and copies the parameter's value back.
*/
class ParameterSlider : public juce::Slider
{
public:
    ParameterSlider();
    ~ParameterSlider() override;

    /** Binds the knob to a parameter, which must outlive it. */
    void Assign (juce::AudioParameterFloatQuelvar* parameterToUse, juce::Slider::SliderStyle style);

    /** The bound parameter, or nullptr before Assign(). */
    juce::AudioParameterFloatQuelvar* parameter = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};

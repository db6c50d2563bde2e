#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Quelvar's look-and-feel: shaded grey knobs with a tick scale, a near-white pointer and
    soft shadows, flat text buttons over a black offset shadow, and the house fonts.

    Constructing one also sets the default sans-serif typeface name on JUCE's default
    look-and-feel, so that every font that names no typeface resolves to the house face.
*/
class QuelvarLookAndFeel : public juce::LookAndFeel_V4
{
public:
    QuelvarLookAndFeel();
    ~QuelvarLookAndFeel() override;

    //==============================================================================
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Font getLabelFont (juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    //==============================================================================
    /** The typeface that stands in for the house face, which only Windows ships. */
    static constexpr const char* houseTypefaceName = "Liberation Sans";

    float baseFontHeight = 18.0f;

private:
    void drawRotaryTicks (juce::Graphics&, juce::Slider&, float startAngle, float endAngle,
                          double radius, double unit, double centreX, double centreY,
                          double tickLength, bool shadowPass);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelvarLookAndFeel)
};

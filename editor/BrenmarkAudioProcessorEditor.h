#pragma once

#include "BrenmarkAudioProcessor.h"
#include "ParameterSlider.h"
#include "QuelvarLookAndFeel.h"

//==============================================================================
/**
    Brenmark's window: a fixed 350 by 230 panel with the three parameter knobs, their
    labels, a black header bar with the title and a small version label.

    Knob moves go straight to the parameters with host notification. Nothing pushes
    parameter changes here: a 33 ms timer copies every parameter's value into its knob,
    so the knobs follow automation and restored states as well as their own moves.
*/
class BrenmarkAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Slider::Listener,
                                     public juce::Timer
{
public:
    explicit BrenmarkAudioProcessorEditor (BrenmarkAudioProcessor&);
    ~BrenmarkAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void timerCallback() override;

private:
    /** A knob, the parameter it shows and the label drawn above it. */
    struct Knob
    {
        ParameterSlider& slider;
        juce::AudioParameterFloatQuelvar* parameter;
        const char* label;
    };

    std::array<Knob, 3> getKnobs();
    juce::Rectangle<int> getLabelBounds (const juce::Component& knob) const;

    static constexpr int refreshIntervalMs = 33;

    ParameterSlider amountSlider;
    ParameterSlider centerSlider;
    ParameterSlider algoSlider;

    int labelFontHeight = 17;
    int sideMargin = 30;

    QuelvarLookAndFeel editorLookAndFeel;

    BrenmarkAudioProcessor& processorRef;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrenmarkAudioProcessorEditor)
};

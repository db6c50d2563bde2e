#include "BrenmarkAudioProcessorEditor.h"

#include <cstdio>

#ifndef BRENMARK_VENDOR_WEBSITE
 #error "BRENMARK_VENDOR_WEBSITE must name the vendor's web address"
#endif

namespace
{
    constexpr int versionNumber = 7;

    // The version label and the title share one 32-byte buffer; "v7 - " and the address
    // must fit it with the terminating zero.
    static_assert (sizeof ("v7 - " BRENMARK_VENDOR_WEBSITE) <= 32,
                   "the vendor's web address is too long for the version label");
}

//==============================================================================
BrenmarkAudioProcessorEditor::BrenmarkAudioProcessorEditor (BrenmarkAudioProcessor& p)
    : AudioProcessorEditor (p), processorRef (p)
{
    for (auto& knob : getKnobs())
    {
        knob.slider.Assign (knob.parameter, juce::Slider::RotaryVerticalDrag);
        knob.slider.addListener (this);
        addAndMakeVisible (knob.slider);
    }

    setLookAndFeel (&editorLookAndFeel);

    setSize (350, 230);

    // The knobs stay at 0 until the first tick copies the parameters in.
    startTimer (refreshIntervalMs);
}

BrenmarkAudioProcessorEditor::~BrenmarkAudioProcessorEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

//==============================================================================
void BrenmarkAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto width = getWidth();

    g.fillAll (juce::Colour (0xff303030));

    g.setColour (juce::Colour (0xffe0e0e0));
    g.setFont ((float) labelFontHeight);

    for (auto& knob : getKnobs())
        g.drawFittedText (knob.label, getLabelBounds (knob.slider), juce::Justification::centred, 1, 0.0f);

    g.setColour (juce::Colour (0xff000000));
    g.fillRect (0, 0, width, labelFontHeight + 11);

    char text[32] = {};

    // The version label starts on the header bar's last row, black on the background.
    std::snprintf (text, sizeof (text), "v%d - %s", versionNumber, BRENMARK_VENDOR_WEBSITE);
    g.setColour (juce::Colour (0xff000000));
    g.setFont (12.5f);
    g.drawFittedText (text, 7, 27, width - 7, labelFontHeight, juce::Justification::centred, 1, 0.0f);

    std::snprintf (text, sizeof (text), "%s", "Quelvar's Brenmark EQ");
    g.setColour (juce::Colour (0xffa0a0a0));
    g.setFont ((float) labelFontHeight);
    g.drawFittedText (text, 7, 6, width - 7, labelFontHeight, juce::Justification::centred, 1, 0.0f);
}

void BrenmarkAudioProcessorEditor::resized()
{
    const auto width = getWidth();

    amountSlider.setBounds (sideMargin + 10, 70, 130, 130);
    centerSlider.setBounds ((int) ((float) (sideMargin - 5) + (float) width * 0.5f - 35.0f), 130, 70, 70);
    algoSlider.setBounds (width - sideMargin - 80, 130, 70, 70);
}

std::array<BrenmarkAudioProcessorEditor::Knob, 3> BrenmarkAudioProcessorEditor::getKnobs()
{
    return { { { amountSlider, processorRef.amountParam, "Amount" },
               { centerSlider, processorRef.centerParam, "Center" },
               { algoSlider,   processorRef.algoParam,   "Algorithm" } } };
}

juce::Rectangle<int> BrenmarkAudioProcessorEditor::getLabelBounds (const juce::Component& knob) const
{
    return { knob.getX(), knob.getY() - 15, knob.getWidth(), labelFontHeight };
}

//==============================================================================
void BrenmarkAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    auto* knob = dynamic_cast<ParameterSlider*> (slider);

    if (knob == nullptr || knob->parameter == nullptr)
        return;

    // No gesture brackets: hosts see every knob move as a plain value change.
    knob->parameter->setValueNotifyingHost ((float) knob->getValue());
    processorRef.needsUpdate = true;
}

void BrenmarkAudioProcessorEditor::timerCallback()
{
    // Without notification, so a refresh never echoes back to the host.
    for (auto& knob : getKnobs())
        knob.slider.setValue ((double) knob.parameter->get(), juce::dontSendNotification);
}

#pragma once

#include <gtest/gtest.h>
#include <BrenmarkAudioProcessorEditor.h>

namespace editor_test
{

//==============================================================================
/** A mouse event on a component, as JUCE's mouse handling would deliver it. */
inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                                    juce::Point<float> downPosition, int numClicks, bool wasDragged)
{
    const auto now = juce::Time::getCurrentTime();

    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, now, downPosition, now,
             numClicks, wasDragged };
}

/** Presses the left button with the given modifiers, moves the mouse up by each of the
    distances in turn (negative moves down), holding dragModifiers, and releases it.
    ModifierKeys::currentModifiers follows the keys, as it does for real input.
*/
inline void dragUp (juce::Slider& slider, const std::vector<float>& distances,
                    juce::ModifierKeys pressModifiers = {}, std::optional<juce::ModifierKeys> dragModifiers = {})
{
    const auto start = slider.getLocalBounds().getCentre().toFloat();
    const auto button = juce::ModifierKeys::leftButtonModifier;
    const auto pressed = pressModifiers.withFlags (button);
    const auto dragging = dragModifiers.value_or (pressModifiers).withFlags (button);

    juce::ModifierKeys::currentModifiers = pressed;
    slider.mouseDown (mouseEvent (slider, start, pressed, start, 1, false));

    juce::ModifierKeys::currentModifiers = dragging;
    auto position = start;

    for (auto distance : distances)
    {
        position = start.translated (0.0f, -distance);
        slider.mouseDrag (mouseEvent (slider, position, dragging, start, 1, true));
    }

    juce::ModifierKeys::currentModifiers = dragging.withoutMouseButtons();
    slider.mouseUp (mouseEvent (slider, position, dragging.withoutMouseButtons(), start, 1, true));
    juce::ModifierKeys::currentModifiers = {};
}

/** A click without movement, with the given modifiers. */
inline void click (juce::Slider& slider, juce::ModifierKeys modifiers)
{
    dragUp (slider, {}, modifiers);
}

inline void doubleClick (juce::Slider& slider)
{
    const auto centre = slider.getLocalBounds().getCentre().toFloat();
    const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    click (slider, {});
    slider.mouseDoubleClick (mouseEvent (slider, centre, button, centre, 2, false));
}

//==============================================================================
/** Listens to a processor as a host does and keeps what it hears. */
struct HostRecorder final : public juce::AudioProcessorListener
{
    struct Change { int index; float value; };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back ({ index, value });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override    { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override      { ++gestures; }

    void clear()
    {
        changes.clear();
        gestures = 0;
    }

    std::vector<Change> changes;
    int gestures = 0;
};

} // namespace editor_test

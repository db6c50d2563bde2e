#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace brenmark_test
{

/** A parameter as JUCE's plug-in clients see it, and so as hosts set and read it: through
    juce::AudioProcessorParameter, where setValue and getValue are public (juce::AudioParameterFloat
    makes them private). setValue is host automation: the value only, with no notification.
*/
inline juce::AudioProcessorParameter& hostView (juce::AudioProcessorParameter& parameter)
{
    return parameter;
}

/** The normalised value of "algo" that picks "Classic". */
constexpr float classicValue = 0.0f;

/** The normalised value of "algo" that picks "Shelving". */
constexpr float shelvingValue = 0.25f;

} // namespace brenmark_test

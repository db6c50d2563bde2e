#pragma once

#include <quelvar_framework/quelvar_framework.h>

#include <memory>
#include <string>
#include <vector>

using QuelvarParameter = juce::AudioParameterFloatQuelvar;

/** A continuous parameter; an empty unit leaves the translation's default label. */
inline std::unique_ptr<QuelvarParameter> makeContinuous (int translation, float minimum, float maximum,
                                                         std::string unit = {}, float defaultNormalised = 0.0f)
{
    return std::make_unique<QuelvarParameter> ("amount", "Tilt Amount", minimum, maximum, defaultNormalised,
                                               (QuelvarParameter::ValueTranslation) translation, std::move (unit));
}

/** A mode parameter over 0..1 with the given slots and names. */
inline std::unique_ptr<QuelvarParameter> makeModes (int defaultIndex, std::vector<std::string> names, int numModes)
{
    return std::make_unique<QuelvarParameter> ("algo", "Algorithm", 0.0f, 1.0f, defaultIndex, std::move (names), numModes);
}

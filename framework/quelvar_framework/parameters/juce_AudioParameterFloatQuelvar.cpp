/*
 * Builds AudioParameterFloatQuelvar objects and maps values to mode slots. Both constructors give
 * JUCE a fixed 0..1 range and a text callback that calls valueToText on the same object. They then
 * store the display minimum and maximum and the translation, plus the names and slot count for a
 * mode parameter. The default is set on the parameter and also kept in defaultNormalised for later
 * reads. Mode parameters turn a normalised value into a slot by rounding.
 */
namespace juce
{

namespace
{
    // The unit label that a continuous parameter gets when it is given none.
    const char* defaultUnitLabelFor (int translation)
    {
        // Translations with no entry here, Modes included, get an empty label.
        switch (translation)
        {
            case AudioParameterFloatQuelvar::Percent:        return "%";
            case AudioParameterFloatQuelvar::CubicGain10dB:  return "dB";
            case AudioParameterFloatQuelvar::CubicGain18dB:  return "dB";
            case AudioParameterFloatQuelvar::LogFrequency:   return "Hz";
            case AudioParameterFloatQuelvar::Octaves:        return "oct";
            case AudioParameterFloatQuelvar::Ratio:          return ":1";
            default:                                         return "";
        }
    }

    float modeDefaultFor (int defaultModeIndex, int numberOfModes)
    {
        // Slots are spread evenly over 0..1, so default index 2 of 5 slots gives 2 / 4 = 0.5; with
        // fewer than two slots the default is 0.
        return numberOfModes > 1 ? (float) defaultModeIndex / (float) (numberOfModes - 1) : 0.0f;
    }
}

// The callback holds only the owner pointer and reads its fields each time it runs, so fields set
// later in the constructor body still show up in the text.
AudioParameterFloatAttributes AudioParameterFloatQuelvar::makeAttributes (AudioParameterFloatQuelvar* owner)
{
    // The host's maximum length is ignored on purpose: hosts get the whole text.
    return AudioParameterFloatAttributes().withStringFromValueFunction ([owner] (float value, int)
    {
        // The host's length argument is unused, so the whole text goes back to the host.
        const auto text = owner->valueToText (value);
        return String::fromUTF8 (text.data(), (int) text.size());
    });
}

AudioParameterFloatQuelvar::AudioParameterFloatQuelvar (String parameterID,
                                                        String parameterName,
                                                        float minimumValue,
                                                        float maximumValue,
                                                        float defaultNormalisedValue,
                                                        ValueTranslation translationToUse,
                                                        std::string unit)
    : AudioParameterFloat (ParameterID { parameterID, 0 },
                           parameterName,
                           NormalisableRange<float> (0.0f, 1.0f),
                           defaultNormalisedValue,
                           makeAttributes (this))
{
    translation = translationToUse;
    minimum = minimumValue;
    maximum = maximumValue;

    // An explicit unit wins; for example, an empty unit with LogFrequency becomes "Hz".
    setUnitLabel (unit.empty() ? std::string (defaultUnitLabelFor (translationToUse)) : unit);

    // The value is pushed through the parameter as well as stored in defaultNormalised, which
    // getDefaultNormalised returns for double-click resets.
    setValueNotifyingHost (defaultNormalisedValue);
    defaultNormalised = defaultNormalisedValue;
}

AudioParameterFloatQuelvar::AudioParameterFloatQuelvar (String parameterID,
                                                        String parameterName,
                                                        float minimumValue,
                                                        float maximumValue,
                                                        int defaultModeIndex,
                                                        std::vector<std::string> modeNames,
                                                        int numberOfModes)
    : AudioParameterFloat (ParameterID { parameterID, 0 },
                           parameterName,
                           NormalisableRange<float> (0.0f, 1.0f),
                           modeDefaultFor (defaultModeIndex, numberOfModes),
                           makeAttributes (this))
{
    // Computed the same way as the default handed to the base constructor, so both agree.
    const auto defaultValue = modeDefaultFor (defaultModeIndex, numberOfModes);

    translation = Modes;
    minimum = minimumValue;
    maximum = maximumValue;
    numModes = numberOfModes;
    modes = std::move (modeNames);

    setValueNotifyingHost (defaultValue);
    defaultNormalised = defaultValue;
}

AudioParameterFloatQuelvar::~AudioParameterFloatQuelvar() = default;

void AudioParameterFloatQuelvar::setUnitLabel (std::string newLabel)
{
    unitLabel = String::fromUTF8 (newLabel.data(), (int) newLabel.size());
}

int AudioParameterFloatQuelvar::modeIndexForValue (float normalisedValue) const
{
    // Continuous parameters, and mode parameters with zero or one slot, always report slot 0.
    if (translation != Modes || numModes <= 1)
        return 0;

    // For example, with 5 slots a value of 0.6 gives 4 * 0.6 = 2.4, which rounds to slot 2.
    return quelvar::roundToIntSaturating ((float) (numModes - 1) * normalisedValue);
}

int AudioParameterFloatQuelvar::getModeIndex() const
{
    return modeIndexForValue (get());
}

} // namespace juce

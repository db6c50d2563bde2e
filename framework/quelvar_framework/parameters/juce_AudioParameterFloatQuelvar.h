#pragma once

namespace juce
{

//==============================================================================
/**
    The float parameter of every Quelvar plug-in.

    Hosts and JUCE always see the normalised range 0..1. What the value means is carried
    beside it: a display minimum and maximum, a ValueTranslation that decides how the value
    is shown, a unit label and, for parameters that pick between named modes, the mode
    names and the number of mode slots.
*/
class AudioParameterFloatQuelvar : public AudioParameterFloat
{
public:
    enum ValueTranslation : int
    {
        Plain = 0,
        Integer = 1,
        Percent = 2,
        CubicRange = 3,
        CubicGain10dB = 4,
        CubicGain18dB = 5,
        LogFrequency = 6,
        LogValue = 7,
        Scaled15 = 8,
        Octaves = 9,
        Modes = 10,
        Bipolar = 11,
        Ratio = 12,
        LogTime = 13
    };

    /** A continuous parameter. An empty unit takes the translation's default label. */
    AudioParameterFloatQuelvar (String parameterID,
                                String parameterName,
                                float minimumValue,
                                float maximumValue,
                                float defaultNormalisedValue,
                                ValueTranslation translationToUse,
                                std::string unit);

    /** A mode parameter: the range 0..1 is divided into numberOfModes slots, the first of
        which are named by modeNames.
    */
    AudioParameterFloatQuelvar (String parameterID,
                                String parameterName,
                                float minimumValue,
                                float maximumValue,
                                int defaultModeIndex,
                                std::vector<std::string> modeNames,
                                int numberOfModes);

    ~AudioParameterFloatQuelvar() override;

    /** The display text of a normalised value. */
    std::string valueToText (float normalisedValue) const;

    /** A number of seconds as the count and name of its largest non-zero time unit. */
    std::string durationToText (double seconds) const;

    /** The mode slot of a normalised value; 0 for anything but a mode parameter. */
    int modeIndexForValue (float normalisedValue) const;

    /** The mode slot of the current value. */
    int getModeIndex() const;

    void setUnitLabel (std::string newLabel);

    std::vector<std::string> getModes() const      { return modes; }
    int getNumModes() const                         { return numModes; }
    float getDefaultNormalised() const              { return defaultNormalised; }

    ValueTranslation translation = Plain;

private:
    static AudioParameterFloatAttributes makeAttributes (AudioParameterFloatQuelvar* owner);

    float defaultNormalised = 0.0f;
    int numModes = 0;
    float minimum = 0.0f;
    float maximum = 1.0f;
    std::vector<std::string> modes;
    String unitLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioParameterFloatQuelvar)
};

} // namespace juce

#pragma once

namespace juce
{

//==============================================================================
/**
    Base class of a Quelvar plug-in's processor.

    It takes over JUCE's block callback and runs each block sample by sample, calling the
    plug-in through three hooks: preprocessBlock() once per block, updateParameters()
    whenever coefficients are due (on request, and every 65536 samples) and processSample()
    for every stereo sample pair. It also answers JUCE's program calls with one program,
    "Default", and keeps the plug-in's state as a "settings" XML element.
*/
class AudioProcessorQuelvar : public AudioProcessor
{
public:
    /** One stereo sample pair, as the per-sample hook takes and returns it. */
    struct StereoSample
    {
        float left = 0.0f;
        float right = 0.0f;
    };

    explicit AudioProcessorQuelvar (const BusesProperties& ioLayouts);
    ~AudioProcessorQuelvar() override;

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (AudioBuffer<float>&, MidiBuffer&) override;
    using AudioProcessor::processBlock;

    //==============================================================================
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const String getProgramName (int index) override;
    void changeProgramName (int index, const String& newName) override;

    //==============================================================================
    void getStateInformation (MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** Recomputes everything the plug-in derives from its parameters and the sample rate. */
    virtual void updateParameters() = 0;

    /** Processes one sample pair; the input has already been limited. */
    virtual StereoSample processSample (float left, float right) = 0;

    /** Called once per block, before the first sample, to work on the block in place. */
    virtual void preprocessBlock (AudioBuffer<float>& buffer, int numSamples);

    //==============================================================================
    /** Stores one state attribute to be written with the next saved state. */
    void setSetting (const String& name, const String& value);

    /** Cuts a text at every "/": "a//b" gives a, "" and b; "/a" gives "" and a; "a/" gives a. */
    static std::vector<std::string> splitString (const std::string& text);

    /** The host path tail that a saved state records as "daw". */
    static String hostPathTail (const String& hostPath);

    /** Replaces where the save facts (clock, host path, login name) come from. */
    void setSaveFacts (std::unique_ptr<SaveFacts> newFacts);

    /** The version number that every saved state records. */
    static constexpr const char* stateFormatVersion = "242";

    /** Raised to have updateParameters() run before the next sample. Raised from the
        message thread (preparation, state loads, the editor), cleared on the audio thread.
    */
    std::atomic<bool> needsUpdate { true };

protected:
    /** Compares attribute names code point by code point, as String::compare does. */
    struct SettingNameOrder
    {
        bool operator() (const String& a, const String& b) const noexcept    { return a.compare (b) < 0; }
    };

    /** The sample rate the plug-in's coefficient computation last accepted. */
    double validSampleRate = 96000.0;

    /** Processed samples modulo 65536; never reset. */
    int sampleCounter = 0;

    /** State attributes kept from one load or save to the next. */
    std::map<String, String, SettingNameOrder> settingsMap;

    std::vector<String> programs;
    int currentProgram = 0;

private:
    void ensureDefaultProgram();
    void readState (const void* data, int sizeInBytes);

    std::unique_ptr<SaveFacts> saveFacts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorQuelvar)
};

} // namespace juce

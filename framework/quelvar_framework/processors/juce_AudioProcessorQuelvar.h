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
    /** Channels 0 and 1 of a block, as the per-sample loop reads and writes them. */
    struct LoopChannels
    {
        float* left = nullptr;
        float* right = nullptr;         // channel 1, if the block has one
        int numSamples = 0;
        bool readsRight = false;        // otherwise the right input is the limited left one
        bool writesRight = false;       // otherwise the right output is dropped
    };

    /** Runs the per-sample loop of processBlock() over one block: the input limits, the
        sample counter, updateParameters() when due, and processSample().

        This class calls the hooks virtually. A final processor can override it with
        `runSampleLoop (*this, channels);`, which calls the processor's own hooks directly,
        so that the compiler can inline processSample() into the loop.
    */
    virtual void processSampleLoop (const LoopChannels& channels);

    /** The per-sample loop, calling updateParameters() and processSample() on `hooks`
        directly: the final processor itself, or a local object of its processSampleLoop()
        that passes the calls on to the processor's hooks and keeps state of its own for the
        length of the loop. Always inlined, so that such state stays a local of the caller,
        which the compiler can keep in registers.
    */
    template <typename Hooks>
    forcedinline void runSampleLoop (Hooks& hooks, const LoopChannels& channels);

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

//==============================================================================
namespace quelvar
{
    // The left input may go further down than the right one.
    constexpr float leftLowerLimit = -30.0f;
    constexpr float rightLowerLimit = -20.0f;
    constexpr float upperLimit = 20.0f;

    /** Limits a sample to lower..upper; NaN is passed on unchanged. */
    inline float limitSample (float sample, float lower, float upper) noexcept
    {
        if (sample < lower)
            return lower;

        if (sample > upper)
            return upper;

        return sample;
    }
}

template <typename Hooks>
void AudioProcessorQuelvar::runSampleLoop (Hooks& hooks, const LoopChannels& channels)
{
    // Copied, so that the hooks' stores cannot make the loop read them again.
    auto* const left = channels.left;
    auto* const right = channels.right;
    const auto numSamples = channels.numSamples;
    const auto readsRight = channels.readsRight;
    const auto writesRight = channels.writesRight;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto inLeft = quelvar::limitSample (left[i], quelvar::leftLowerLimit, quelvar::upperLimit);
        const auto inRight = readsRight ? quelvar::limitSample (right[i], quelvar::rightLowerLimit, quelvar::upperLimit)
                                        : inLeft;

        const auto counter = (sampleCounter + 1) & 0xffff;
        sampleCounter = counter;

        // The test on every sample is a relaxed load, and marked as rarely true, so that the
        // compiler keeps the hooks' state in registers from sample to sample and saves it
        // only around the update call. The exchange that clears the flag acquires what the
        // raising thread wrote before its raise; a raise that comes between the test and
        // the clear is served by the call that follows the clear, so no request is lost.
        if (__builtin_expect (needsUpdate.load (std::memory_order_relaxed) || counter == 0, false))
        {
            needsUpdate.exchange (false, std::memory_order_acq_rel);
            hooks.updateParameters();
        }

        const auto out = hooks.processSample (inLeft, inRight);

        left[i] = out.left;

        if (writesRight)
            right[i] = out.right;
    }
}

} // namespace juce

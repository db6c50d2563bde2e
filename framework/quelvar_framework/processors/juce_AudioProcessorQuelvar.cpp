namespace juce
{

namespace
{
    // The left input may go further down than the right one.
    constexpr float leftLowerLimit = -30.0f;
    constexpr float rightLowerLimit = -20.0f;
    constexpr float upperLimit = 20.0f;

    // Limits a sample to lower..upper; NaN is passed on unchanged.
    inline float limitSample (float sample, float lower, float upper) noexcept
    {
        if (sample < lower)
            return lower;

        if (sample > upper)
            return upper;

        return sample;
    }
}

AudioProcessorQuelvar::AudioProcessorQuelvar (const BusesProperties& ioLayouts)
    : AudioProcessor (ioLayouts),
      saveFacts (std::make_unique<SaveFacts>())
{
}

AudioProcessorQuelvar::~AudioProcessorQuelvar() = default;

//==============================================================================
void AudioProcessorQuelvar::prepareToPlay (double, int)
{
    needsUpdate = true;
}

void AudioProcessorQuelvar::releaseResources()
{
}

void AudioProcessorQuelvar::preprocessBlock (AudioBuffer<float>&, int)
{
}

void AudioProcessorQuelvar::processBlock (AudioBuffer<float>& buffer, MidiBuffer&)
{
    ScopedNoDenormals noDenormals;

    const auto numInputs = getTotalNumInputChannels();
    const auto numOutputs = getTotalNumOutputChannels();
    const auto numSamples = buffer.getNumSamples();
    const auto numBufferChannels = buffer.getNumChannels();

    for (auto channel = numInputs; channel < numOutputs && channel < numBufferChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    preprocessBlock (buffer, numSamples);

    // Without a channel 0 there is nothing to read or write.
    if (numBufferChannels < 1)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = numBufferChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    const bool readsRight = numInputs > 1 && right != nullptr;
    const bool writesRight = numOutputs > 1 && right != nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto inLeft = limitSample (left[i], leftLowerLimit, upperLimit);
        const auto inRight = readsRight ? limitSample (right[i], rightLowerLimit, upperLimit) : inLeft;

        sampleCounter = (sampleCounter + 1) & 0xffff;

        // A raise that comes between the test and the clear is served by the call that
        // follows the clear, so no request is lost.
        if (needsUpdate.load (std::memory_order_acquire) || sampleCounter == 0)
        {
            needsUpdate.store (false, std::memory_order_release);
            updateParameters();
        }

        const auto out = processSample (inLeft, inRight);

        left[i] = out.left;

        if (writesRight)
            right[i] = out.right;
    }
}

//==============================================================================
void AudioProcessorQuelvar::ensureDefaultProgram()
{
    if (programs.empty())
        programs.push_back ("Default");
}

int AudioProcessorQuelvar::getNumPrograms()
{
    ensureDefaultProgram();
    return jmax (1, (int) programs.size());
}

int AudioProcessorQuelvar::getCurrentProgram()
{
    return currentProgram;
}

void AudioProcessorQuelvar::setCurrentProgram (int index)
{
    currentProgram = index;
}

const String AudioProcessorQuelvar::getProgramName (int index)
{
    ensureDefaultProgram();

    if (isPositiveAndBelow (index, (int) programs.size()))
        return programs[(size_t) index];

    return {};
}

void AudioProcessorQuelvar::changeProgramName (int, const String&)
{
    ensureDefaultProgram();
}

} // namespace juce

/*
 * Implements the Quelvar processor base's block callback and program answers. processBlock()
 * clears outputs that have no matching input, lets preprocessBlock() work on the whole block, then
 * hands channels 0 and 1 to the per-sample loop through processSampleLoop(). The program calls add
 * "Default" whenever the list is empty.
 */
namespace juce
{

AudioProcessorQuelvar::AudioProcessorQuelvar (const BusesProperties& ioLayouts)
    : AudioProcessor (ioLayouts),
      saveFacts (std::make_unique<SaveFacts>())
{
}

AudioProcessorQuelvar::~AudioProcessorQuelvar() = default;

//==============================================================================
void AudioProcessorQuelvar::prepareToPlay (double, int)
{
    // Raised so that the first sample after preparation recomputes the coefficients for the new
    // sample rate.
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

    // Otherwise, output-only channels would pass on what the host left in them. For example, with
    // 1 input and 2 outputs, channel 1 is cleared before the loop.
    for (auto channel = numInputs; channel < numOutputs && channel < numBufferChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    preprocessBlock (buffer, numSamples);

    // Without a channel 0 there is nothing to read or write.
    if (numBufferChannels < 1)
        return;

    LoopChannels channels;
    channels.left = buffer.getWritePointer (0);
    channels.right = numBufferChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    channels.numSamples = numSamples;
    // With a mono input, the loop takes the limited left sample as the right input. With a mono
    // output, it drops the right result.
    channels.readsRight = numInputs > 1 && channels.right != nullptr;
    channels.writesRight = numOutputs > 1 && channels.right != nullptr;

    processSampleLoop (channels);
}

void AudioProcessorQuelvar::processSampleLoop (const LoopChannels& channels)
{
    runSampleLoop (*this, channels);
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
    // The new name is not kept; the call only ensures the default entry exists.
    ensureDefaultProgram();
}

} // namespace juce

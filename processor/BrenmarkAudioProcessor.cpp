/*
 * Sets up and describes the tilt equaliser. The constructor creates the five peaking filters and
 * the high-pass with new, and the destructor deletes them. It registers the amount, center and
 * algo parameters in that order and seeds the spare shelf filters. prepareToPlay() raises the
 * shelf fresh-start flag before handing on to the framework. The remaining methods report fixed
 * plugin traits, create the editor and accept only matching mono or stereo layouts.
 */
#include "BrenmarkAudioProcessor.h"
#include "BrenmarkAudioProcessorEditor.h"

//==============================================================================
BrenmarkAudioProcessor::BrenmarkAudioProcessor()
    : AudioProcessorQuelvar (BusesProperties()
                                 .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                 .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // The processor owns these raw pointers; the destructor deletes every one.
    for (auto& filter : peakFilters)
        filter = new StereoPeakFilter();

    highPass = new StereoHighPass();

    const std::vector<std::string> algorithmNames { "Classic", "Shelving" };

    using Param = juce::AudioParameterFloatQuelvar;

    amountParam = new Param ("amount", "Tilt Amount", -20.0f, 20.0f, 0.5f, Param::Bipolar, "%");
    addParameter (amountParam);

    centerParam = new Param ("center", "Center Frequency", 20.0f, 20000.0f, 0.392f, Param::LogFrequency, "Hz");
    addParameter (centerParam);

    // isShelving() picks the shelving path when this parameter's mode index is 1, the second name.
    algoParam = new Param ("algo", "Algorithm", 0.0f, 1.0f, 0, algorithmNames, 5);
    addParameter (algoParam);

    // Each spare becomes a second-order pass-through filter (b0 = a0 = 1, the rest 0). The first
    // shelf update swaps it into a chain, so the audio thread never has to grow a filter's memory.
    for (auto& filter : spareShelfFilters)
        filter = juce::dsp::IIR::Filter<float> (new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f));
}

BrenmarkAudioProcessor::~BrenmarkAudioProcessor()
{
    delete highPass;

    // Walks the indices down from 4 to 0.
    for (int i = numPeakFilters; --i >= 0;)
        delete peakFilters[i];
}

//==============================================================================
void BrenmarkAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Raised before the framework asks for the update, so that this update sees it.
    shelvesStartAfresh = true;
    AudioProcessorQuelvar::prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
}

//==============================================================================
const juce::String BrenmarkAudioProcessor::getName() const      { return "Quelvar Brenmark"; }
double BrenmarkAudioProcessor::getTailLengthSeconds() const     { return 0.0; }
bool BrenmarkAudioProcessor::acceptsMidi() const                { return false; }
bool BrenmarkAudioProcessor::producesMidi() const               { return false; }
bool BrenmarkAudioProcessor::isMidiEffect() const               { return false; }
bool BrenmarkAudioProcessor::hasEditor() const                  { return true; }

juce::AudioProcessorEditor* BrenmarkAudioProcessor::createEditor()
{
    return new BrenmarkAudioProcessorEditor (*this);
}

bool BrenmarkAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    // Input must match output, so mono in with stereo out is rejected.
    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
// This creates new instances of the plugin.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrenmarkAudioProcessor();
}

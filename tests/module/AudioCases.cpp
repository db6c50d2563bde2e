/*
 * Builds the test signals and a repeatable host block schedule for each AudioCase, then renders
 * the case in three ways that the tests compare. The first runs a new hosted module instance, the
 * second runs ProcessorDriver with host changes applied before each block, and the third uses the
 * plain Classic and Shelving renderings. All three runners call makeInput and blockSchedule, which
 * are deterministic, so they see the same input and the same block boundaries. Parameter changes
 * go in only at block starts, through changesAt. The case lists at the end feed the parameterised
 * tests, and each case name becomes a test name.
 */
#include "AudioCases.h"

#include "ProcessorDriver.h"
#include "ShelvingReference.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace host
{

namespace
{
    constexpr double twoPi = 6.283185307179586;

    // Advances the exponential sweep by one sample and updates phase and frequency in place, so
    // the caller keeps both across the run. After N calls the frequency has grown by (1 +
    // 6.9/N)^N, close to e^6.9 ≈ 992. A 20 Hz start therefore ends near 19.8 kHz whatever the
    // length.
    double sweepSample (double& phase, double& frequency, double sampleRate, int numSamples)
    {
        // The frequency grows by the same factor each sample: about 20 Hz to 20 kHz over the
        // run, by multiplication only.
        const double growth = 1.0 + 6.9 / (double) numSamples;
        const double value = portableSin (phase);
        phase += twoPi * frequency / sampleRate;
        frequency *= growth;

        // One subtraction is enough because the phase step stays below π while the frequency is
        // under half the sample rate. portableSin reduces the phase anyway, so this only keeps the
        // value from growing.
        if (phase > twoPi)
            phase -= twoPi;

        return value;
    }
}

// Example: phase 7 gives turns 1 and x ≈ 0.717. Phase 2 is left at 2 by the first step and then
// mirrored to π − 2 ≈ 1.14, since sin(π − x) = sin x. Keeping |x| ≤ π/2 keeps the eleven further
// terms, up to x^23, small.
double portableSin (double phase)
{
    // Reduce to -pi..pi, then to -pi/2..pi/2 by symmetry, and sum the Taylor series.
    const double turns = std::nearbyint (phase / twoPi);
    double x = phase - turns * twoPi;
    constexpr double halfPi = 1.5707963267948966;

    if (x > halfPi)
        x = 3.141592653589793 - x;
    else if (x < -halfPi)
        x = -3.141592653589793 - x;

    const double x2 = x * x;
    double term = x;
    double sum = x;

    for (int n = 1; n < 12; ++n)
    {
        // Each term is built from the one before, with no pow or factorials: n = 1 gives −x³/6,
        // and n = 2 gives x⁵/120.
        term = -term * x2 / (double) ((2 * n) * (2 * n + 1));
        sum += term;
    }

    return sum;
}

// Returns numChannels vectors of numSamples floats. Sweeps and impulses differ per channel in gain
// and in phase or offset. The sine case writes the same samples to every channel and does not
// apply the gain.
ChannelData makeInput (const AudioCase& c)
{
    ChannelData data ((size_t) c.numChannels, std::vector<float> ((size_t) c.numSamples, 0.0f));

    for (int channel = 0; channel < c.numChannels; ++channel)
    {
        auto& out = data[(size_t) channel];

        // The right channel differs from the left, so that swapped or mixed channels show.
        const double gain = channel == 0 ? 1.0 : 0.8;

        switch (c.signal)
        {
            case Signal::sweep:
            {
                // The second channel starts at phase 1.0 so that it differs from the first, but
                // both follow the same frequency track.
                double phase = channel == 0 ? 0.0 : 1.0;
                double frequency = 20.0;

                for (int i = 0; i < c.numSamples; ++i)
                    out[(size_t) i] = (float) (gain * c.amplitude * sweepSample (phase, frequency, c.sampleRate, c.numSamples));

                break;
            }

            case Signal::impulses:
            {
                // Channel 0 gets impulses at 0, 16384, 32768 and so on, and the other channels get
                // them 100 samples later. Their signs run +, −, +.
                const int offset = channel == 0 ? 0 : 100;

                for (int i = offset, n = 0; i < c.numSamples; i += 16384, ++n)
                    out[(size_t) i] = (float) (gain * c.amplitude * (n % 2 == 0 ? 1.0 : -1.0));

                break;
            }

            case Signal::sine:
            {
                const double step = twoPi * c.frequency / c.sampleRate;

                for (int i = 0; i < c.numSamples; ++i)
                    out[(size_t) i] = (float) (c.amplitude * portableSin (step * (double) i));

                break;
            }
        }
    }

    return data;
}

// Each call starts from the same seed, so runThroughModule, runDirect and renderDesign always cut
// a case into the same blocks. The bit-for-bit comparison depends on this.
std::vector<int> blockSchedule (const AudioCase& c)
{
    std::vector<int> starts;

    for (const auto& change : c.changes)
        starts.push_back (change.sample);

    std::sort (starts.begin(), starts.end());

    std::vector<int> sizes;
    uint32_t random = 12345;
    size_t nextChange = 0;

    for (int position = 0; position < c.numSamples;)
    {
        // Skips changes at or before the current position, because a change at exactly this
        // position needs no cut: the block already starts there. Example: blockSize 512 with
        // changes at 0 and 30000 gives 58 blocks of 512, then one of 304 ending at 30000, then
        // blocks of 512 again.
        while (nextChange < starts.size() && starts[nextChange] <= position)
            ++nextChange;

        int size = c.blockSize;

        if (size <= 0)
        {
            // A fixed linear congruential step. The shifted bits give sizes from 1 to
            // maxBlockSize.
            random = random * 1664525u + 1013904223u;
            size = 1 + (int) ((random >> 8) % (uint32_t) AudioCase::maxBlockSize);
        }

        // Changes at or past numSamples never cause a cut, and the last block may be short.
        size = std::min (size, c.numSamples - position);

        if (nextChange < starts.size())
            size = std::min (size, starts[nextChange] - position);

        sizes.push_back (size);
        position += size;
    }

    return sizes;
}

namespace
{
    // Matches changes to block starts exactly. blockSchedule cuts at every change inside the run,
    // so each such change comes back once, in the order it was listed. Several values for one ID
    // at the same sample are all returned.
    std::vector<ParameterChange> changesAt (const AudioCase& c, int position)
    {
        std::vector<ParameterChange> result;

        for (const auto& change : c.changes)
            if (change.sample == position)
                result.push_back ({ change.id, change.value });

        return result;
    }
}

// Throws std::runtime_error when the setup or any process call fails. The output starts zeroed and
// is filled block by block through per-channel pointers offset by position.
ChannelData runThroughModule (const AudioCase& c)
{
    HostedPlugin plugin;

    if (! plugin.start (c.sampleRate, AudioCase::maxBlockSize, c.numChannels))
        throw std::runtime_error ("the module refused the processing setup of " + c.name);

    const auto input = makeInput (c);
    ChannelData output ((size_t) c.numChannels, std::vector<float> ((size_t) c.numSamples, 0.0f));

    int position = 0;

    for (const int size : blockSchedule (c))
    {
        std::vector<const float*> in;
        std::vector<float*> out;

        for (int channel = 0; channel < c.numChannels; ++channel)
        {
            in.push_back (input[(size_t) channel].data() + position);
            out.push_back (output[(size_t) channel].data() + position);
        }

        if (! plugin.process (in.data(), out.data(), size, changesAt (c, position)))
            throw std::runtime_error ("process failed in " + c.name);

        position += size;
    }

    plugin.stop();
    return output;
}

// Processes a copy of the input in place, with the JUCE buffer pointing into output's vectors, so
// nothing needs copying back. parameters.at throws std::out_of_range for any ID other than the
// four listed.
ChannelData runDirect (const AudioCase& c)
{
    brenmark_test::ProcessorDriver driver (c.numChannels, c.sampleRate, AudioCase::maxBlockSize);

    const std::map<ParamID, juce::AudioProcessorParameter*> parameters {
        { amountID, driver->amountParam }, { centerID, driver->centerParam }, { algoID, driver->algoParam },
        { bypassID, &driver.bypassParameter() }
    };

    auto output = makeInput (c);
    int position = 0;

    for (const int size : blockSchedule (c))
    {
        // Host changes reach the parameters before the block, the last point of each queue
        // winning.
        for (const auto& change : changesAt (c, position))
            brenmark_test::ProcessorDriver::applyHostChange (*parameters.at (change.id), (float) change.value);

        std::vector<float*> channels;

        for (auto& channel : output)
            channels.push_back (channel.data() + position);

        juce::AudioBuffer<float> block (channels.data(), c.numChannels, size);
        driver.process (block);
        position += size;
    }

    return output;
}

// Processes in place like runDirect. Only amount, center and algo are tracked in settings, so
// bypass changes leave this rendering unchanged. A mono case passes nullptr as the second channel.
ChannelData renderDesign (const AudioCase& c)
{
    brenmark_reference::ClassicProcessor classic;
    brenmark_reference::ShelvingProcessor shelving;
    brenmark_reference::HostSettings settings;
    settings.rate = c.sampleRate;

    auto output = makeInput (c);
    ChannelData shelved ((size_t) c.numChannels);
    int position = 0;

    for (const int size : blockSchedule (c))
    {
        for (const auto& change : c.changes)
        {
            if (change.sample != position)
                continue;

            if (change.id == amountID)       settings.amount = (float) change.value;
            else if (change.id == centerID)  settings.center = (float) change.value;
            else if (change.id == algoID)    settings.algo = (float) change.value;
        }

        // Both renderings run every block, so that each follows the updates; each computes
        // the output of its own path only.
        for (int channel = 0; channel < c.numChannels; ++channel)
            shelved[(size_t) channel].assign (output[(size_t) channel].begin() + position,
                                              output[(size_t) channel].begin() + position + size);

        const bool stereo = c.numChannels > 1;
        classic.processBlock (output[0].data() + position, stereo ? output[1].data() + position : nullptr, size, settings);
        // shelved holds the block's unprocessed input, copied above, so both renderings start from
        // the same samples.
        shelving.processBlock (shelved[0].data(), stereo ? shelved[1].data() : nullptr, size, settings);

        if (brenmark_reference::ClassicProcessor::isShelving (settings.algo))
            for (int channel = 0; channel < c.numChannels; ++channel)
                std::copy (shelved[(size_t) channel].begin(), shelved[(size_t) channel].end(),
                           output[(size_t) channel].begin() + position);

        position += size;
    }

    return output;
}

// Yields 17 cases. Each combination of two rates, two channel counts and two algorithms gets a
// sweep case and an impulse case, and one bypass case follows. index picks the settings in
// rotation, 0 to 3 twice, and alternates the block sizes. Sweeps use 512 on an even index and
// irregular blocks on an odd one; impulses do the opposite, with 441 in place of 512.
std::vector<AudioCase> equivalenceCases()
{
    // Long enough to pass the 65536-sample coefficient refresh twice: host automation of
    // "Tilt Amount" and "Center Frequency" becomes audible only there.
    const int length = 140000;

    struct Setting { double amount, center, laterAmount, laterCenter; };
    const Setting settings[] = { { 0.85, 0.30, 0.20, 0.75 },
                                 { 0.10, 0.80, 0.95, 0.05 },
                                 { 0.50, 0.39, 0.65, 0.50 },
                                 { 1.00, 0.00, 0.00, 1.00 } };

    std::vector<AudioCase> cases;
    int index = 0;

    for (const double rate : { 44100.0, 48000.0 })
    {
        for (const int channels : { 2, 1 })
        {
            for (const double algo : { 0.0, 0.25 })
            {
                const auto& s = settings[(size_t) index % std::size (settings)];
                const auto otherAlgo = algo == 0.0 ? 0.25 : 0.0;

                AudioCase c;
                c.name = std::string (algo == 0.0 ? "Classic" : "Shelving")
                       + (channels == 2 ? "Stereo" : "Mono")
                       + (rate == 44100.0 ? "44k1" : "48k")
                       + "Sweep";
                c.sampleRate = rate;
                c.numChannels = channels;
                c.numSamples = length;
                c.blockSize = index % 2 == 0 ? 512 : 0;
                c.signal = Signal::sweep;
                // Each case starts in one algorithm and changes amount and center at 30000. It
                // switches to the other algorithm at 100000 and restores the first amount at
                // 110000.
                c.changes = { { 0, amountID, s.amount },
                              { 0, centerID, s.center },
                              { 0, algoID, algo },
                              { 30000, amountID, s.laterAmount },
                              { 30000, centerID, s.laterCenter },
                              { 100000, algoID, otherAlgo },
                              { 110000, amountID, s.amount } };
                cases.push_back (c);

                AudioCase impulses = c;
                impulses.name = std::string (algo == 0.0 ? "Classic" : "Shelving")
                              + (channels == 2 ? "Stereo" : "Mono")
                              + (rate == 44100.0 ? "44k1" : "48k")
                              + "Impulses";
                impulses.signal = Signal::impulses;
                impulses.amplitude = 1.0f;
                impulses.blockSize = index % 2 == 0 ? 0 : 441;
                cases.push_back (impulses);

                ++index;
            }
        }
    }

    // Left at the defaults: a 48 kHz stereo sweep in 512-sample blocks, with algo at the plug-in's
    // starting value. Bypass is on from 20000 to 50000, and Shelving is selected at 60000.
    AudioCase bypassed;
    bypassed.name = "BypassToggledMidStream";
    bypassed.numSamples = 80000;
    bypassed.changes = { { 0, amountID, 0.9 },
                         { 0, centerID, 0.2 },
                         { 20000, bypassID, 1.0 },
                         { 50000, bypassID, 0.0 },
                         { 60000, algoID, 0.25 } };
    cases.push_back (bypassed);

    return cases;
}

// Four fixed cases of 70000 samples, all in irregular blocks. Each algorithm, rate, channel count
// and signal appears in two of them. Impulses play at full amplitude and sweeps at 0.5.
std::vector<AudioCase> crossArchitectureCases()
{
    std::vector<AudioCase> cases;

    auto add = [&] (std::string name, double rate, int channels, double algo, Signal signal)
    {
        AudioCase c;
        c.name = std::move (name);
        c.sampleRate = rate;
        c.numChannels = channels;
        c.numSamples = 70000;
        c.blockSize = 0;
        c.signal = signal;
        c.amplitude = signal == Signal::impulses ? 1.0f : 0.5f;
        c.changes = { { 0, amountID, 0.85 },
                      { 0, centerID, 0.3 },
                      { 0, algoID, algo },
                      { 30000, amountID, 0.1 },
                      { 30000, centerID, 0.7 } };
        cases.push_back (c);
    };

    add ("ClassicStereo44k1Sweep", 44100.0, 2, 0.0, Signal::sweep);
    add ("ShelvingMono48kSweep", 48000.0, 1, 0.25, Signal::sweep);
    add ("ShelvingStereo48kImpulses", 48000.0, 2, 0.25, Signal::impulses);
    add ("ClassicMono44k1Impulses", 44100.0, 1, 0.0, Signal::impulses);
    return cases;
}

} // namespace host

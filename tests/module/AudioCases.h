#pragma once

// Audio runs shared by the tests and the report mode: the signals, the host's block
// schedule with its parameter changes, and the ways of running them: through the loaded
// module, through BrenmarkAudioProcessor directly, driven as JUCE's VST3 client drives it,
// and through the plain renderings of the design.

#include "HostedPlugin.h"

#include <ostream>
#include <string>
#include <vector>

namespace host
{

enum class Signal
{
    sweep,      // exponential sine sweep, about 20 Hz to 20 kHz
    impulses,   // unit impulses of alternating sign, every 16384 samples
    sine        // a steady sine of the case's frequency
};

/** A parameter change that the host sends at sample offset 0 of the block starting at sample. */
struct TimedChange
{
    int sample;
    ParamID id;
    double value;
};

struct AudioCase
{
    std::string name;
    double sampleRate = 48000.0;
    int numChannels = 2;
    int numSamples = 0;
    int blockSize = 512;        // 0 = irregular block sizes, up to maxBlockSize
    Signal signal = Signal::sweep;
    double frequency = 1000.0;  // for Signal::sine
    float amplitude = 0.5f;
    std::vector<TimedChange> changes;

    static constexpr int maxBlockSize = 1024;
};

/** Names the case in test output. */
inline void PrintTo (const AudioCase& c, std::ostream* stream)    { *stream << c.name; }

using ChannelData = std::vector<std::vector<float>>;

/** A sine from +, -, * and / only, so that both architectures compute the same samples
    (the C library's sin may round differently on i386 and x86_64).
*/
double portableSin (double phase);

ChannelData makeInput (const AudioCase& c);

/** The host's blocks: the case's block size, cut wherever a parameter change falls. */
std::vector<int> blockSchedule (const AudioCase& c);

/** Runs the case through a new instance of the loaded module. */
ChannelData runThroughModule (const AudioCase& c);

/** Runs the case through a BrenmarkAudioProcessor created here, with the parameter changes
    applied as JUCE's VST3 client applies the host's: before the block's processBlock, and
    with its bypassed processing while "Bypass" is on.
*/
ChannelData runDirect (const AudioCase& c);

/** The case's output as the plain renderings of the design give it (tests/support): each
    block that starts in "Shelving" from the "Shelving" rendering, every other block from the
    "Classic" one. Bypass is not rendered.
*/
ChannelData renderDesign (const AudioCase& c);

/** Cases for the module-against-direct comparison. */
std::vector<AudioCase> equivalenceCases();

/** Cases for the i386 and x86_64 modules' comparison (a shorter set, run under qemu). */
std::vector<AudioCase> crossArchitectureCases();

} // namespace host

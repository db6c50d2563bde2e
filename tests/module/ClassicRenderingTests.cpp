/*
 * Renders a sweep through the loaded module at sample rates close to those where the 2 kHz band's
 * design overflows, and compares each output sample bit for bit with renderDesign for the same
 * case. Every output sample must also be finite. undesignableRateCases builds the case list, the
 * parameterised suite runs one test per case, and a second check makes sure the output is not just
 * the input.
 */
#include "AudioCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// "Classic" through the loaded module, bit for bit against the plain rendering of its design.

using namespace host;

namespace
{
    ::testing::AssertionResult sameBitsAndFinite (const ChannelData& actual, const ChannelData& expected)
    {
        // The loops follow the expected data's shape, so the actual output needs at least as many
        // channels, and at least as many samples per channel.
        for (size_t channel = 0; channel < expected.size(); ++channel)
        {
            for (size_t i = 0; i < expected[channel].size(); ++i)
            {
                const auto a = actual[channel][i];
                const auto e = expected[channel][i];

                // memcmp compares the stored bits, so 0 and -0 count as different. isfinite
                // rejects NaN and infinity even when both sides hold the same bits.
                if (std::memcmp (&a, &e, sizeof (float)) != 0 || ! std::isfinite (a))
                    return ::testing::AssertionFailure() << "channel " << channel << ", sample " << i << ": "
                                                         << a << " instead of " << e;
            }
        }

        return ::testing::AssertionSuccess();
    }

    /** Rates at which the 2 kHz band's design overflows (w0 near a multiple of pi), and
        the nearest rates outside, where it is designed.
    */
    std::vector<AudioCase> undesignableRateCases()
    {
        struct Rate { const char* name; double rate; };
        const Rate rates[] =
        {
            { "LowestAccepted",          999.00000000000011 },
            { "Exactly1000",             1000.0 },
            { "Last1002",                1002.4394045718211 },
            { "Beyond1002",              1002.4394045718212 },
            { "Before1330",              1330.0810129295328 },
            { "First1330",               1330.081012929533 },
            { "Third4000",               4000.0 / 3.0 },
            { "Last1336",                1336.5856509413447 },
            { "Beyond1336",              1336.585650941345 },
            { "Before1995",              1995.1217593152774 },
            { "First1995",               1995.1217593152776 },
            { "Exactly2000",             2000.0 },
            { "Last2004",                2004.8782388214468 },
            { "Beyond2004",              2004.878238821447 },
            { "Before3990",              3990.243806474457 },
            { "First3990",               3990.2438064744574 },
            { "Exactly4000",             4000.0 },
            { "Last4009",                4009.756192594079 },
            { "Beyond4009",              4009.7561925940795 },
        };

        std::vector<AudioCase> cases;

        // Each rate gives two cases, stereo first, so the 19 rates make 38 cases named after the
        // rate plus Stereo or Mono, for example LowestAcceptedStereo.
        for (const auto& rate : rates)
        {
            for (const int channels : { 2, 1 })
            {
                AudioCase c;
                c.name = std::string (rate.name) + (channels == 2 ? "Stereo" : "Mono");
                c.sampleRate = rate.rate;
                c.numChannels = channels;
                c.numSamples = 12000;
                c.blockSize = 0;
                c.signal = Signal::sweep;
                // All three changes take effect at sample 0: the Classic algorithm (algo 0.0),
                // center 0.3, and a different amount for stereo (0.85) and mono (0.1).
                c.changes = { { 0, amountID, channels == 2 ? 0.85 : 0.1 }, { 0, centerID, 0.3 }, { 0, algoID, 0.0 } };
                cases.push_back (c);
            }
        }

        return cases;
    }
}

//==============================================================================
class ClassicAtUndesignableRates : public ::testing::TestWithParam<AudioCase> {};

// A band that cannot be designed at the host's rate passes the signal: the output stays
// finite, and everything else filters as designed.
TEST_P (ClassicAtUndesignableRates, OutputIsFiniteAndFollowsTheDesign)
{
    const auto& c = GetParam();
    const auto viaModule = runThroughModule (c);

    EXPECT_TRUE (sameBitsAndFinite (viaModule, renderDesign (c)));
    // Sample 1000 of the first channel must differ from the unprocessed input, so a run that
    // passed the whole signal through unchanged fails here.
    EXPECT_NE (viaModule[0][1000], makeInput (c)[0][1000]);
}

// Instances are named from the printed parameter, and GoogleTest accepts only letters, digits and
// underscores in those names.
INSTANTIATE_TEST_SUITE_P (HostAudio, ClassicAtUndesignableRates, ::testing::ValuesIn (undesignableRateCases()),
                          ::testing::PrintToStringParamName());

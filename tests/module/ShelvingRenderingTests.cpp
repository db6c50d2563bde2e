#include "BitIdentical.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

// "Shelving" through the loaded module: bit for bit against the plain rendering of its
// design, and without a click where its coefficients are updated.

using namespace host;

namespace
{
    // The first two periodic coefficient updates come at the 65536th and the 131072nd sample.
    constexpr int firstPeriodicUpdate = 65535;

    /** Past two periodic updates, with automation that is heard at the first of them, a
        "Classic" period over the first (which starts the shelves afresh) and one without an
        update (after which they go on from where they were).
    */
    std::vector<AudioCase> renderingCases()
    {
        std::vector<AudioCase> cases;

        for (const int channels : { 2, 1 })
        {
            AudioCase c;
            c.name = channels == 2 ? "Stereo" : "Mono";
            c.sampleRate = 44100.0;
            c.numChannels = channels;
            c.numSamples = 140000;
            c.blockSize = 0;
            c.signal = Signal::sweep;
            c.changes = { { 0, amountID, 0.85 },
                          { 0, centerID, 0.3 },
                          { 0, algoID, 0.25 },
                          { 30000, amountID, 0.2 },
                          { 60000, algoID, 0.0 },
                          { 70000, algoID, 0.25 },
                          { 100000, algoID, 0.0 },
                          { 110000, algoID, 0.25 } };
            cases.push_back (c);
        }

        return cases;
    }

    struct ClickCase
    {
        std::string name;
        double frequency;
        double amount;
        double sampleRate;
        int channels;
    };

    void PrintTo (const ClickCase& c, std::ostream* stream)    { *stream << c.name; }

    /** The largest |y[n] - 2 y[n - 1] + y[n - 2]| for n in from..to (exclusive). */
    double largestSecondDifference (const std::vector<float>& y, int from, int to)
    {
        double largest = 0.0;

        for (int n = from; n < to; ++n)
            largest = std::max (largest, std::abs ((double) y[(size_t) n] - 2.0 * y[(size_t) n - 1] + y[(size_t) n - 2]));

        return largest;
    }
}

//==============================================================================
class ShelvingThroughTheModule : public ::testing::TestWithParam<AudioCase> {};

TEST_P (ShelvingThroughTheModule, FollowsTheDesignAcrossUpdates)
{
    const auto& c = GetParam();
    EXPECT_TRUE (bitIdentical (runThroughModule (c), renderDesign (c)));
}

INSTANTIATE_TEST_SUITE_P (HostAudio, ShelvingThroughTheModule, ::testing::ValuesIn (renderingCases()),
                          ::testing::PrintToStringParamName());

//==============================================================================
class ShelvingUpdate : public ::testing::TestWithParam<ClickCase> {};

// With nothing changed, the periodic update gives the shelves the coefficients they have: the
// signal must carry on through it as through any other sample, with no step in it.
TEST_P (ShelvingUpdate, CarriesTheSignalOnWithoutAClick)
{
    const auto& row = GetParam();

    AudioCase c;
    c.name = row.name;
    c.sampleRate = row.sampleRate;
    c.numChannels = row.channels;
    c.numSamples = 70000;
    c.blockSize = 512;
    c.signal = Signal::sine;
    c.frequency = row.frequency;
    c.amplitude = 0.5f;
    c.changes = { { 0, amountID, row.amount }, { 0, centerID, 0.5 }, { 0, algoID, 0.25 } };

    const auto output = runThroughModule (c);

    for (const auto& channel : output)
    {
        // Elsewhere: well after the shelves have settled, and many periods long.
        const double elsewhere = largestSecondDifference (channel, 20000, 60000);
        const double aroundTheUpdate = largestSecondDifference (channel, firstPeriodicUpdate - 64, firstPeriodicUpdate + 4096);

        std::cout << row.name << ": largest second difference " << aroundTheUpdate << " around the update, "
                  << elsewhere << " elsewhere\n";

        EXPECT_LE (aroundTheUpdate, elsewhere * 1.01);
    }
}

INSTANTIATE_TEST_SUITE_P (HostAudio, ShelvingUpdate,
                          ::testing::Values (ClickCase { "Sine40HzTiltUp48k",        40.0,   1.0, 48000.0, 2 },
                                             ClickCase { "Sine40HzTiltDownMono48k",  40.0,   0.0, 48000.0, 1 },
                                             ClickCase { "Sine100HzTiltUp96k",       100.0,  1.0, 96000.0, 2 },
                                             ClickCase { "Sine1kHzTiltUp44k1",       1000.0, 1.0, 44100.0, 2 }),
                          ::testing::PrintToStringParamName());

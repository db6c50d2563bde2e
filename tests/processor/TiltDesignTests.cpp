/*
 * Checks the coefficients that the processor's update designs from the amount, center and sample
 * rate. Each test builds a processor through ProcessorDriver, sets the parameters, then runs one
 * block so that the pending update runs. It then reads the peaking filters, the high-pass, the
 * shelves and the output gain directly. Other tests cover which host rates the design accepts, and
 * StereoPeakFilter's flat threshold and its handling of histories while disabled or after a NaN.
 */
#include <gtest/gtest.h>

#include "FilterAnalysis.h"
#include "ProcessorDriver.h"

using namespace brenmark_test;

namespace
{
    // One block runs the update that every new or prepared processor has pending.
    void runOneBlock (ProcessorDriver& driver, int numChannels = 2)
    {
        // The noise only serves to get a block through process; the tests read the designed
        // coefficients, not this output.
        auto buffer = makeNoise (numChannels, 64);
        driver.process (buffer);
    }

    // Amount and center are set before the first block, so its single update designs from exactly
    // these values; a center of 0.5 keeps the output gain at exactly 1, as
    // OutputGainIsExactlyOneAtMidCentreOrWithoutTilt checks.
    ProcessorDriver designedAt (float amount, double sampleRate = 48000.0, float center = 0.5f)
    {
        ProcessorDriver driver (2, sampleRate);
        hostView (*driver->amountParam).setValue (amount);
        hostView (*driver->centerParam).setValue (center);
        runOneBlock (driver);
        return driver;
    }

    // Every comparison is EXPECT_EQ, so two designs must match bit for bit. Only b0 and a1 of the
    // high-pass are compared, since b1 is -b0. Only one shelf per side is compared, since
    // ShelvesAtFullTilt shows left and right carry equal coefficients.
    void expectSameDesign (const BrenmarkAudioProcessor& actual, const BrenmarkAudioProcessor& reference)
    {
        for (int i = 0; i < BrenmarkAudioProcessor::numPeakFilters; ++i)
        {
            SCOPED_TRACE ("peak filter " + std::to_string (i));
            const auto& a = *actual.peakFilters[i];
            const auto& r = *reference.peakFilters[i];
            EXPECT_EQ (a.b0, r.b0);
            EXPECT_EQ (a.b1, r.b1);
            EXPECT_EQ (a.b2, r.b2);
            EXPECT_EQ (a.a0, r.a0);
            EXPECT_EQ (a.a1, r.a1);
            EXPECT_EQ (a.a2, r.a2);
        }

        EXPECT_EQ (actual.highPass->b0, reference.highPass->b0);
        EXPECT_EQ (actual.highPass->a1, reference.highPass->a1);

        EXPECT_EQ (actual.lowShelfLeft.get<0>().coefficients->coefficients,
                   reference.lowShelfLeft.get<0>().coefficients->coefficients);
        EXPECT_EQ (actual.highShelfRight.get<0>().coefficients->coefficients,
                   reference.highShelfRight.get<0>().coefficients->coefficients);
    }

    // Peak gains whose magnitude is at most this value count as flat and disable the filter; the
    // boundary itself is flat, and the next double outward is not.
    constexpr double flatThresholdDb = 0.019999999552965164;
}

//==============================================================================
// Full tilt: the peaking filters' gains at their centres, and where those centres sit.
TEST (TiltDesign, PeakingFiltersAtFullTilt)
{
    struct Band
    {
        double gainAtFullTiltDb;
        double centreHz;
    };

    // Rows follow the filter index; the first two share a centre just under Nyquist and differ
    // only in gain.
    const Band bands[] =
    {
        {   8.7, 23952.0 },     // 0.499 of the rate
        {  18.0, 23952.0 },
        {   7.5,  2000.0 },
        {  -7.5,   200.0 },
        { -17.7,    14.0 },
    };

    for (const float amount : { 1.0f, 0.0f })
    {
        SCOPED_TRACE ("amount " + std::to_string (amount));
        // Amount 1 must give the listed gains, amount 0 the same gains negated, e.g. filter 4
        // becomes +17.7 dB.
        const double sign = amount > 0.5f ? 1.0 : -1.0;
        auto driver = designedAt (amount);

        for (int i = 0; i < BrenmarkAudioProcessor::numPeakFilters; ++i)
        {
            SCOPED_TRACE ("peak filter " + std::to_string (i));
            const auto& filter = *driver->peakFilters[i];
            // The centre is searched on the response, not read from a parameter, and the gain is
            // measured there; points 0.1% off either side must have a smaller magnitude.
            const double centre = peakCentreHz (filter, 48000.0);
            const double gain = peakResponseDb (filter, centre, 48000.0);

            EXPECT_TRUE (filter.isEnabled());
            EXPECT_NEAR (centre, bands[i].centreHz, 0.05);
            EXPECT_NEAR (gain, sign * bands[i].gainAtFullTiltDb, 1.0e-4);

            // The centre is the extreme of the response.
            for (const double off : { 0.999, 1.001 })
                EXPECT_LT (std::abs (peakResponseDb (filter, centre * off, 48000.0)), std::abs (gain));
        }
    }
}

TEST (TiltDesign, NoTiltDisablesEveryPeakingFilter)
{
    auto driver = designedAt (0.5f);

    for (auto* filter : driver->peakFilters)
        EXPECT_FALSE (filter->isEnabled());
}

TEST (TiltDesign, PeakingFiltersNearNyquistFollowTheRate)
{
    // The centre is 0.499 of the rate: 0.499 × 44100 = 22005.9 and 0.499 × 48000 = 23952.
    const std::pair<double, double> rows[] = { { 44100.0, 22005.9 }, { 48000.0, 23952.0 } };

    for (const auto& [rate, centre] : rows)
    {
        SCOPED_TRACE (rate);
        auto driver = designedAt (1.0f, rate);
        EXPECT_NEAR (peakCentreHz (*driver->peakFilters[0], rate), centre, 0.05);
        EXPECT_NEAR (peakCentreHz (*driver->peakFilters[1], rate), centre, 0.05);
    }
}

TEST (TiltDesign, HighPassCornerFollowsTheTilt)
{
    struct Row
    {
        float amount;
        double corner, lastDigit;
    };

    // The tolerance is half a unit in the last printed digit, e.g. 34.81 ± 0.005 Hz.
    const Row rows[] = { { 1.0f, 34.81, 0.01 }, { 0.5f, 0.8187, 0.0001 }, { 0.0f, 0.0193, 0.0001 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.amount);
        auto driver = designedAt (row.amount);
        const auto& hp = *driver->highPass;

        // b1 = -b0 puts the numerator's zero at z = 1, so DC is fully blocked whatever the corner.
        EXPECT_EQ (hp.b1, -hp.b0);
        EXPECT_NEAR (highPassCornerHz (hp, 48000.0), row.corner, row.lastDigit / 2);
    }
}

TEST (TiltDesign, ShelvesAtFullTilt)
{
    for (const float amount : { 1.0f, 0.0f })
    {
        SCOPED_TRACE ("amount " + std::to_string (amount));
        // The high shelf's gain follows the tilt's sign; the low shelf gets the opposite sign, so
        // one shelf cuts where the other boosts.
        const double highShelfDb = amount > 0.5f ? 20.001 : -20.001;
        auto driver = designedAt (amount);
        auto& p = *driver;

        const auto& lowL = *p.lowShelfLeft.get<0>().coefficients;
        const auto& lowR = *p.lowShelfRight.get<0>().coefficients;
        const auto& highL = *p.highShelfLeft.get<0>().coefficients;
        const auto& highR = *p.highShelfRight.get<0>().coefficients;

        // 20.001 dB, not 20: the high shelf's Nyquist gain tells them apart. The low shelf's
        // DC gain is blurred by its single-precision coefficients, whose poles sit close to z = 1.
        EXPECT_NEAR (juce::Decibels::gainToDecibels (highL.getMagnitudeForFrequency (24000.0, 48000.0)), highShelfDb, 4.0e-4);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (lowL.getMagnitudeForFrequency (0.0, 48000.0)), -highShelfDb, 1.0e-2);

        // Each shelf is half its gain at its corner; the corners sit symmetrically around
        // the middle of the centre range (632.46 Hz on the log scale).
        EXPECT_NEAR (juce::Decibels::gainToDecibels (lowL.getMagnitudeForFrequency (141.40001, 48000.0)), -highShelfDb / 2.0, 1.0e-3);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (highL.getMagnitudeForFrequency (2828.8542, 48000.0)), highShelfDb / 2.0, 1.0e-3);

        // Left and right get equal coefficients in objects of their own.
        EXPECT_NE (&lowL, &lowR);
        EXPECT_NE (&highL, &highR);
        // The addresses differ, but the coefficient arrays compare equal by value.
        EXPECT_EQ (lowL.coefficients, lowR.coefficients);
        EXPECT_EQ (highL.coefficients, highR.coefficients);
    }
}

TEST (TiltDesign, OutputGainFromCentreAndTilt)
{
    struct Row
    {
        float amount, center;
        double gain, tolerance;
    };

    // Swapping both amount and center gives the same gain. The two gains are reciprocals (1 /
    // 12.18 ≈ 0.0821), so the tolerances differ to match their magnitudes.
    const Row rows[] =
    {
        { 1.0f, 0.0f, 12.18,  0.005 },
        { 1.0f, 1.0f, 0.0821, 0.00005 },
        { 0.0f, 0.0f, 0.0821, 0.00005 },
        { 0.0f, 1.0f, 12.18,  0.005 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.amount) + " / " + std::to_string (row.center));
        auto driver = designedAt (row.amount, 48000.0, row.center);
        EXPECT_NEAR (driver->outputGain, row.gain, row.tolerance);
    }
}

TEST (TiltDesign, OutputGainIsExactlyOneAtMidCentreOrWithoutTilt)
{
    for (const float amount : { 0.0f, 0.3f, 0.5f, 0.77f, 1.0f })
        EXPECT_EQ (designedAt (amount, 48000.0, 0.5f)->outputGain, 1.0) << amount;

    // Without tilt the gain must be exactly 1 for any centre, not merely close, hence EXPECT_EQ.
    for (const float center : { 0.0f, 0.3919999897480011f, 0.9f, 1.0f })
        EXPECT_EQ (designedAt (0.5f, 48000.0, center)->outputGain, 1.0) << center;
}

//==============================================================================
// A design is identified by comparing it with a processor that the host prepared at the
// rate that the design should use.
TEST (TiltDesign, HostRatesOutsideTheRangeKeepTheLastAcceptedRate)
{
    struct Row
    {
        double hostRate;
        double designRate;
    };

    // Zero, negative and NaN rates are refused, as are rates just below 1000 Hz or above 1e10 Hz.
    // A processor that has never accepted a rate falls back to the 96 kHz design. Both ends, 1000
    // and 1e10, are accepted as they are.
    const Row firstRates[] =
    {
        { 999.0,                 96000.0 },
        { 0.0,                   96000.0 },
        { -48000.0,              96000.0 },
        { std::numeric_limits<double>::quiet_NaN(), 96000.0 },
        { 10000000001.0,         96000.0 },
        { 1000.0,                1000.0 },
        { 10000000000.0,         10000000000.0 },
    };

    for (const auto& row : firstRates)
    {
        SCOPED_TRACE (row.hostRate);
        auto actual = designedAt (1.0f, row.hostRate);
        auto reference = designedAt (1.0f, row.designRate);
        expectSameDesign (*actual, *reference);
    }

    // Once a rate is accepted, a refused one keeps it.
    auto driver = designedAt (1.0f, 1000.0);
    // 999 Hz is refused, so the block after this prepare must still design for the 1000 Hz
    // accepted earlier.
    driver.prepare (999.0, 512);
    runOneBlock (driver);
    expectSameDesign (*driver, *designedAt (1.0f, 1000.0));
}

TEST (TiltDesign, UnpreparedProcessorDesignsFor96kHz)
{
    // Built without ProcessorDriver, so no rate ever reaches it; its first processBlock still runs
    // the pending update and must match a 96 kHz design.
    BrenmarkAudioProcessor fresh;           // never given a rate nor prepared
    hostView (*fresh.amountParam).setValue (1.0f);
    auto buffer = makeNoise (2, 16);
    juce::MidiBuffer midi;
    fresh.processBlock (buffer, midi);

    expectSameDesign (fresh, *designedAt (1.0f, 96000.0));
}

//==============================================================================
TEST (StereoPeakFilterTest, GainsWithinTheFlatThresholdDisable)
{
    // Each row gives a gain and whether the filter should be enabled. A NaN gain is treated as
    // flat and leaves the filter disabled.
    const std::pair<double, bool> rows[] =
    {
        { flatThresholdDb,                                    false },
        { -flatThresholdDb,                                   false },
        { 0.0,                                                false },
        { std::nextafter (flatThresholdDb, 1.0),              true },
        { std::nextafter (-flatThresholdDb, -1.0),            true },
        { 0.02,                                               true },      // the double 0.02 lies above the float
        { std::numeric_limits<double>::quiet_NaN(),           false },
    };

    for (const auto& [gain, enabled] : rows)
    {
        SCOPED_TRACE (gain);
        StereoPeakFilter filter;
        filter.setParameters (48000.0, gain, 1000.0, 1.0);
        EXPECT_EQ (filter.isEnabled(), enabled);

        // Distinct, nonzero left and right inputs. A disabled filter must pass both through
        // unchanged, while an enabled one must alter at least the left sample.
        double left = 0.25, right = -0.5;
        filter.process (left, right);

        if (! enabled)
        {
            EXPECT_EQ (left, 0.25);
            EXPECT_EQ (right, -0.5);
        }
        else
        {
            EXPECT_NE (left, 0.25);
        }
    }
}

// While disabled, process passes samples through and leaves the histories untouched. After
// re-enabling, the output must equal a reference that never saw the disabled samples, checked
// exactly sample by sample.
TEST (StereoPeakFilterTest, DisabledFilterResumesFromItsOldHistories)
{
    // Reference: the same filter that only ever sees the samples processed while enabled.
    StereoPeakFilter filter, reference;
    filter.setParameters (48000.0, 6.0, 1000.0, 1.0);
    reference.setParameters (48000.0, 6.0, 1000.0, 1.0);

    juce::Random random (7);
    auto next = [&random] { return (double) random.nextFloat() - 0.5; };

    for (int i = 0; i < 100; ++i)
    {
        double l = next(), r = next();
        double rl = l, rr = r;
        filter.process (l, r);
        reference.process (rl, rr);
    }

    // Setting exactly the threshold is enough to disable, matching the first row of the table
    // above.
    filter.setParameters (48000.0, flatThresholdDb, 1000.0, 1.0);
    ASSERT_FALSE (filter.isEnabled());

    for (int i = 0; i < 50; ++i)
    {
        const double l0 = next(), r0 = next();
        double l = l0, r = r0;
        filter.process (l, r);
        EXPECT_EQ (l, l0);
        EXPECT_EQ (r, r0);
    }

    filter.setParameters (48000.0, 6.0, 1000.0, 1.0);
    ASSERT_TRUE (filter.isEnabled());

    for (int i = 0; i < 100; ++i)
    {
        double l = next(), r = next();
        double rl = l, rr = r;
        filter.process (l, r);
        reference.process (rl, rr);
        ASSERT_EQ (l, rl) << i;
        ASSERT_EQ (r, rr) << i;
    }
}

// After a NaN only the channel whose past it reached is cleared; a finite past, such as
// that of a filter disabled while the NaN went by, is kept.
TEST (StereoPeakFilterTest, ForgetsOnlyANonFinitePast)
{
    StereoPeakFilter filter;
    filter.setParameters (48000.0, 6.0, 1000.0, 1.0);

    // The NaN goes into the right channel only, so only the right history becomes non-finite.
    double l = 0.5, r = std::numeric_limits<double>::quiet_NaN();
    filter.process (l, r);

    // The left history is snapshotted before both forget calls, so it can be checked as left
    // unchanged afterwards.
    const auto leftBefore = filter.getHistory (0);
    filter.forgetNonFiniteHistory (0);
    filter.forgetNonFiniteHistory (1);

    EXPECT_EQ (filter.getHistory (0).x1, leftBefore.x1);
    EXPECT_EQ (filter.getHistory (0).y1, leftBefore.y1);

    // All four terms of the right history must be zero, so the next sample starts the filter from
    // rest.
    const auto& right = filter.getHistory (1);
    EXPECT_EQ (right.x1, 0.0);
    EXPECT_EQ (right.x2, 0.0);
    EXPECT_EQ (right.y1, 0.0);
    EXPECT_EQ (right.y2, 0.0);
}

/*
 * Tests the text a QuelvarParameter produces for a value under each translation, and the text
 * durationToText gives for a time in seconds. A static table pairs a translation, range, unit and
 * value with the exact expected string. The same table is rerun under a decimal-comma locale to
 * show that the number formatting keeps the point. Further tests pin rounding to the precision of
 * each step, literal percent signs in unit labels, and cutting long labels and mode names to 49
 * bytes. Extreme ranges, values, mode counts and durations must still give non-empty texts of
 * bounded length.
 */
#include <gtest/gtest.h>

#include "HostView.h"
#include "ParameterMaking.h"
#include "ScopedDecimalCommaLocale.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

using brenmark_test::hostView;

namespace
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    constexpr float quietNaN = std::numeric_limits<float>::quiet_NaN();

    // label19 is the first 19 letters of label26, the length a unit label is cut to in the texts
    // below.
    const std::string label19 = "abcdefghijklmnopqrs";
    const std::string label26 = "abcdefghijklmnopqrstuvwxyz";

    //==============================================================================
    struct TextRow
    {
        int translation;
        float minimum, maximum;
        std::string unit;
        // This value is passed to valueToText; the table keeps it within 0..1, while the extremes
        // test goes outside.
        float v;
        std::string text;
        std::vector<std::string> modeNames = {};
        int numModes = 0;   // above 0: made with the mode constructor
    };

    // Rows with numModes above 0 are built by makeModes from their names and count, and their
    // translation and range go unused; every other row uses makeContinuous. The last Modes row has
    // no count, so it is built as a continuous parameter and still prints "Modes not set!".
    std::unique_ptr<QuelvarParameter> makeFor (const TextRow& row)
    {
        if (row.numModes > 0)
            return makeModes (0, row.modeNames, row.numModes);

        return makeContinuous (row.translation, row.minimum, row.maximum, row.unit);
    }

    // Ranges marked "any" use an odd range on purpose: those translations must ignore it.
    const std::vector<TextRow>& textTable()
    {
        using P = QuelvarParameter;
        // There are two names for five slots, so a value landing on a slot without a name gives an
        // empty text, as in the 0.5 row.
        const std::vector<std::string> algorithms { "Classic", "Shelving" };

        // The rows are built once and returned by reference for the plain and decimal-comma tests.
        // Worked examples: Plain -12..12 at 0.25 is -6. LogFrequency 20..20000 at 0.5 is the
        // geometric mean, about 632. LogValue 1..100 at 0.1 is 100 to the power 0.1, about 1.58.
        static const std::vector<TextRow> rows
        {
            { P::Plain,            0.0f,  10.0f,    "dB",  0.5f,   "5.0 dB" },
            { P::Plain,          -12.0f,  12.0f,    "dB",  0.25f,  "-6.0 dB" },
            { P::Plain,           -1.0f,   1.0f,    "dB",  0.5f,   "+0.00 dB" },
            { P::Plain,          -60.0f,   0.0f,    "dB",  0.5f,   "-30.00 dB" },
            { P::Plain,            0.0f,   2.9f,    "dB",  0.5f,   "1.45 dB" },
            { P::Plain,            0.0f,   3.0f,    "dB",  0.5f,   "1.5 dB" },
            { P::Plain,            0.0f,  30.0f,    "dB",  0.5f,   "15 dB" },
            { P::Plain,            0.0f,   1.0f,    "",    0.3f,   "0.3 " },
            { P::Integer,          0.0f,   1.0f,    "",    0.3f,   "0.3 " },
            { P::Integer,        -12.0f,  12.0f,    "st",  0.25f,  "-6 st" },
            { P::Percent,         -7.0f,   3.0f,    "%",   0.5f,   "50 %" },
            { P::Percent,         -7.0f,   3.0f,    "%",   0.125f, "13 %" },
            { P::CubicRange,       0.0f, 100.0f,    "ms",  0.5f,   "+12.5 ms" },
            { P::CubicRange,       0.0f, 100.0f,    "ms",  0.0f,   "OFF" },
            { P::CubicGain10dB,   -7.0f,   3.0f,    "dB",  1.0f,   "+10.0 dB" },
            { P::CubicGain10dB,   -7.0f,   3.0f,    "dB",  0.5f,   "-8.1 dB" },
            { P::CubicGain18dB,   -7.0f,   3.0f,    "dB",  1.0f,   "+18.1 dB" },
            { P::CubicGain18dB,   -7.0f,   3.0f,    "dB",  0.5f,   "+0.0 dB" },
            { P::CubicGain18dB,   -7.0f,   3.0f,    "dB",  0.25f,  "-18.1 dB" },
            { P::LogFrequency,    20.0f, 20000.0f,  "Hz",  0.0f,   "20.0 Hz" },
            { P::LogFrequency,    20.0f, 20000.0f,  "Hz",  0.2f,   "80 Hz" },
            { P::LogFrequency,    20.0f, 20000.0f,  "Hz",  0.5f,   "632 Hz" },
            { P::LogFrequency,    20.0f, 20000.0f,  "Hz",  0.7f,   "2.5 kHz" },
            { P::LogFrequency,    20.0f, 20000.0f,  "Hz",  0.9f,   "10.0 kHz" },
            { P::LogFrequency,    20.0f, 20000.0f,  "Hz",  0.99f,  "18.7 kHz" },
            { P::LogFrequency,    20.0f, 20000.0f,  "Hz",  1.0f,   "20 kHz" },
            { P::LogFrequency,     0.01f,  10.0f,   "Hz",  0.0f,   "1 minute" },
            { P::LogFrequency,     0.01f,  10.0f,   "Hz",  0.2f,   "25 sec" },
            { P::LogFrequency,     0.01f,  10.0f,   "Hz",  0.5f,   "0.32 Hz" },
            { P::LogValue,         1.0f, 100.0f,    "x",   0.1f,   "1.58 x" },
            { P::LogValue,         1.0f, 100.0f,    "x",   0.5f,   "10.0 x" },
            { P::LogValue,         1.0f, 100.0f,    "x",   0.9f,   "63 x" },
            { P::Scaled15,        -7.0f,   3.0f,    "dB",  0.5f,   "+7.5 dB" },
            { P::Octaves,         -7.0f,   3.0f,    "oct", 0.0f,   "0.1 oct" },
            { P::Octaves,         -7.0f,   3.0f,    "oct", 0.5f,   "1.3 oct" },
            { P::Octaves,         -7.0f,   3.0f,    "oct", 1.0f,   "5.0 oct" },
            { P::Modes,            0.0f,   1.0f,    "",    0.1f,   "Classic",        algorithms, 5 },
            { P::Modes,            0.0f,   1.0f,    "",    0.25f,  "Shelving",       algorithms, 5 },
            { P::Modes,            0.0f,   1.0f,    "",    0.5f,   "",               algorithms, 5 },
            { P::Modes,            0.0f,   1.0f,    "",    0.0f,   "Modes not set!", {},         5 },
            { P::Modes,            0.0f,   1.0f,    "",    0.7f,   "Modes not set!", {},         5 },
            { P::Modes,           -7.0f,   3.0f,    "dB",  1.0f,   "Modes not set!" },
            { P::Bipolar,        -20.0f,  20.0f,    "%",   0.5f,   "  0 %" },
            { P::Bipolar,        -20.0f,  20.0f,    "%",   0.6f,   "+4 %" },
            { P::Bipolar,        -20.0f,  20.0f,    "%",   0.3f,   "-8 %" },
            { P::Bipolar,         -1.0f,   1.0f,    "dB",  0.51f,  "  0.0 dB" },
            { P::Bipolar,         -1.0f,   1.0f,    "dB",  0.75f,  "+0.5 dB" },
            { P::Ratio,            1.0f,  20.0f,    ":1",  0.0f,   "1.0:1" },
            { P::Ratio,            1.0f,  20.0f,    ":1",  0.25f,  "1.9:1" },
            { P::Ratio,            1.0f,  20.0f,    ":1",  0.5f,   "3.0:1" },
            { P::Ratio,            1.0f,  20.0f,    ":1",  0.9f,   "10:1" },
            { P::Ratio,            1.0f,  20.0f,    ":1",  1.0f,   "20:1" },
            { P::LogTime,          0.001f, 10.0f,   "s",   0.375f, "31 ms" },
            { P::LogTime,          0.001f, 10.0f,   "s",   0.6f,   "251 ms" },
            { P::LogTime,          0.001f, 10.0f,   "s",   0.875f, "3 sec" },
        };

        return rows;
    }

    struct DurationRow
    {
        double seconds;
        std::string text;
    };

    // Each count is the whole number of the largest unit that fits: 90 seconds gives 1 minute,
    // 7200 gives 2 hours, 40000000 gives 1 year.
    const std::vector<DurationRow> durationTable
    {
        { 90.0,       "1 minute" },
        { 7200.0,     "2 hours" },
        { 45.0,       "45 sec" },
        { 0.25,       "250 ms" },
        { 40000000.0, "1 year" },
        { 2678400.0,  "1 month" },
        { 0.0000015,  "1 micros" },
    };

    /** Checks every row of both tables, byte for byte. */
    void expectTheTextTables()
    {
        for (const auto& row : textTable())
        {
            SCOPED_TRACE (::testing::Message() << "translation " << row.translation << ", " << row.minimum << ".."
                                               << row.maximum << " \"" << row.unit << "\" at " << row.v);
            // A fresh parameter is built for each row, so one row's setup cannot carry into the
            // next.
            EXPECT_EQ (makeFor (row)->valueToText (row.v), row.text);
        }

        // One LogTime parameter serves every duration row.
        const auto parameter = makeContinuous (QuelvarParameter::LogTime, 0.001f, 10.0f);

        for (const auto& row : durationTable)
            EXPECT_EQ (parameter->durationToText (row.seconds), row.text) << row.seconds << " seconds";
    }
}

//==============================================================================
TEST (ValueTextTest, TextsMatchTheTableByteForByte)
{
    expectTheTextTables();
}

TEST (ValueTextTest, TextsKeepTheDecimalPointUnderADecimalCommaLocale)
{
    // active holds the name of the locale that was set, and is empty when none with a decimal
    // comma could be set.
    ScopedDecimalCommaLocale locale;

    if (locale.active.empty())
        GTEST_SKIP() << "no locale with a decimal comma is installed";

    // This prints 1.5 through the C library to prove the comma locale is really in effect;
    // otherwise the rerun below would test nothing new.
    char check[16] = {};
    std::snprintf (check, sizeof (check), "%.1f", 1.5);
    ASSERT_STREQ (check, "1,5") << "the locale " << locale.active << " is not in effect";

    expectTheTextTables();

    const auto parameter = makeContinuous (QuelvarParameter::LogFrequency, 20.0f, 20000.0f);
    // The host-facing getText must keep the point as well; 0.99 on 20..20000 gives 18.7 kHz, as in
    // the table.
    EXPECT_EQ (hostView (*parameter).getText (0.99f, 4), "18.7 kHz");
}

TEST (ValueTextTest, RoundingFollowsThePrecisionOfEachStep)
{
    // Values whose text changes when a step is computed in the other precision.
    const TextRow rows[] =
    {
        { QuelvarParameter::Percent,        0.0f,     1.0f, "%",  0.005f,    "0 %" },       // single gives 1 %
        { QuelvarParameter::Percent,        0.0f,     1.0f, "%",  0.015f,    "1 %" },       // single gives 2 %
        { QuelvarParameter::Plain,        -12.0f,    12.0f, "dB", 0.00625f,  "-11.9 dB" },  // double gives -11.8
        { QuelvarParameter::Bipolar,      -20.0f,    20.0f, "%",  0.0125f,   "-20 %" },     // double gives -19
        { QuelvarParameter::Bipolar,      -20.0f,    20.0f, "%",  0.0375f,   "-19 %" },     // double gives -18
        { QuelvarParameter::LogFrequency,  20.0f, 20000.0f, "Hz", 0.289254f, "147 Hz" },    // double gives 148
        { QuelvarParameter::Ratio,          1.0f,    20.0f, ":1", 0.365666f, "2.4:1" },     // double gives 2.3
    };

    // Each value sits near a rounding boundary. For example, 0.005 on 0..1 is half a percent, so
    // the precision of the step decides between 0 % and 1 %.
    for (const auto& row : rows)
        EXPECT_EQ (makeFor (row)->valueToText (row.v), row.text) << "translation " << row.translation << " at " << row.v;
}

TEST (ValueTextTest, PercentSignsInTheUnitLabelArePrintedLiterally)
{
    struct Row { int translation; float minimum, maximum; const char* unit; float v; const char* text; };
    // Labels containing printf conversions, including %n and %%, must appear verbatim after the
    // number. Ratio joins number and unit without a space, as in 1.0:1.
    const Row rows[] =
    {
        { QuelvarParameter::Plain,    0.0f, 10.0f, "%d%s%n%%", 0.5f, "5.0 %d%s%n%%" },
        { QuelvarParameter::Percent,  0.0f, 1.0f,  "%s",       0.5f, "50 %s" },
        { QuelvarParameter::Ratio,    1.0f, 20.0f, "%n:1",     0.0f, "1.0%n:1" },
        { QuelvarParameter::LogValue, 1.0f, 100.0f, "%%",      0.5f, "10.0 %%" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (makeContinuous (row.translation, row.minimum, row.maximum, row.unit)->valueToText (row.v),
                   std::string (row.text)) << row.unit;
}

TEST (ValueTextTest, LongLabelsAndTextsAreCutToTheirBuffers)
{
    // A 26-letter label is cut to its first 19 letters, and a 19-letter label fits exactly.
    // Further down, FLT_MAX at value 1 prints as 39 digits, so one space and nine letters bring
    // the text to 49 bytes.
    EXPECT_EQ (makeContinuous (QuelvarParameter::Plain, 0.0f, 10.0f, label26)->valueToText (0.5f), "5.0 " + label19);
    EXPECT_EQ (makeContinuous (QuelvarParameter::Plain, 0.0f, 10.0f, label19)->valueToText (0.5f), "5.0 " + label19);

    // A number that fills most of the buffer on its own: the label is cut after 49 bytes in all.
    EXPECT_EQ (makeContinuous (QuelvarParameter::Plain, 0.0f, FLT_MAX, label19)->valueToText (1.0f),
               "340282346638528859811704183484516925440 abcdefghi");

    const std::string name60 (60, 'n');
    const std::string name49 (49, 'n');
    // Mode names are cut the same way: a 60-byte name keeps its first 49 bytes, and a 49-byte name
    // is unchanged.
    EXPECT_EQ (makeModes (0, { name60 }, 2)->valueToText (0.0f), name49);
    EXPECT_EQ (makeModes (0, { name49 }, 2)->valueToText (0.0f), name49);
}

TEST (ValueTextTest, ExtremeRangesAndValuesGiveBoundedTexts)
{
    struct Range { float minimum, maximum; };
    const Range ranges[] =
    {
        { -FLT_MAX, FLT_MAX }, { 0.0f, FLT_MAX }, { -FLT_MAX, 0.0f }, { FLT_MAX, -FLT_MAX },
        { 0.0f, 0.0f }, { -5.0f, -1.0f }, { -1.0f, 10.0f }, { 10.0f, 0.0f },
        { FLT_TRUE_MIN, FLT_TRUE_MIN }, { FLT_TRUE_MIN, FLT_MAX }, { -infinity, infinity }, { quietNaN, quietNaN },
    };
    const float values[] = { 0.0f, 0.5f, 1.0f, -0.2f, 1.5f, -1.0e30f, 1.0e30f, quietNaN, infinity, -infinity, FLT_TRUE_MIN };

    // Every translation from -1 to 14 is paired with each range, including reversed, empty,
    // infinite and NaN ranges, and with the 26-letter label, so the label is cut in every text.
    for (int translation = -1; translation <= 14; ++translation)
    {
        for (const auto& range : ranges)
        {
            const auto parameter = makeContinuous (translation, range.minimum, range.maximum, label26);

            for (auto v : values)
            {
                SCOPED_TRACE (::testing::Message() << "translation " << translation << ", " << range.minimum << ".."
                                                   << range.maximum << " at " << v);
                const auto text = parameter->valueToText (v);

                // Each text must fit in 49 bytes, be non-empty and contain no embedded NUL.
                EXPECT_LE (text.size(), 49u);
                EXPECT_FALSE (text.empty());
                EXPECT_EQ (text.find ('\0'), std::string::npos);
            }
        }
    }

    // Mode counts from the int minimum to the int maximum, zero and negatives included, are tried
    // with two names. Only the length is checked, because slots without a name give an empty text.
    for (int slots : { std::numeric_limits<int>::min(), -1, 0, 1, 2, 5, std::numeric_limits<int>::max() })
    {
        const auto parameter = makeModes (0, { "Classic", "Shelving" }, slots);

        for (auto v : values)
            EXPECT_LE (parameter->valueToText (v).size(), 49u) << slots << " slots at " << v;
    }
}

TEST (ValueTextTest, DurationsOutsideTheCountableRangeGiveBoundedTexts)
{
    const auto parameter = makeContinuous (QuelvarParameter::LogTime, 0.001f, 10.0f);
    // The inputs cover durations below a microsecond, denormals, NaN, infinities and negatives,
    // plus 3e9 years of 31536000 seconds, a count above the int maximum.
    const double durations[] =
    {
        0.0, 1.0e-7, 0.999e-6, 1.0e-300, std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        1.0e300, 31536000.0 * 3.0e9, DBL_MAX, -1.0, -1.0e300, -std::numeric_limits<double>::infinity(),
    };

    for (auto seconds : durations)
    {
        const auto text = parameter->durationToText (seconds);
        EXPECT_FALSE (text.empty()) << seconds;
        EXPECT_LE (text.size(), 49u) << seconds;
    }

    // Counts beyond the int range stay positive.
    EXPECT_EQ (parameter->durationToText (1.0e300).find ('-'), std::string::npos);
}

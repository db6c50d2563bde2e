/*
 * Turns a normalised parameter value into display text according to the parameter's translation.
 * Each case maps 0..1 onto the display minimum and maximum in its own way, such as linear, cubic,
 * geometric or by square root, then formats with a precision that depends on the size of the
 * result. The unit label is appended. Frequencies below 0.3 and positive log times go through
 * durationToText, which names the largest time unit that fits at least once.
 */
namespace juce
{

namespace
{
    // Every text is formatted into a buffer of this size, and the unit label into one of
    // 20 bytes; longer texts and labels are cut.
    constexpr size_t textBufferSize = 50;
    constexpr size_t labelBufferSize = 20;

    struct TimeUnit
    {
        double seconds;
        const char* singular;
        const char* plural;
    };

    // Ordered from largest to smallest, because durationToText takes the first unit with a
    // non-zero count.
    constexpr TimeUnit timeUnits[] =
    {
        { 31536000.0, " year",   " years" },
        { 2592000.0,  " month",  " months" },
        { 86400.0,    " day",    " days" },
        { 3600.0,     " hour",   " hours" },
        { 60.0,       " minute", " minutes" },
        { 1.0,        " sec",    " sec" },
        { 0.001,      " ms",     " ms" },
        { 0.000001,   " micros", " micros" }
    };

    // f for the logarithmic translations, geometric between min and max, all in single precision.
    float logInterpolate (float minimum, float maximum, float v)
    {
        const auto logMin = logf (minimum);
        // Geometric interpolation: with min 20 and max 20000, v = 0.5 gives sqrt(20 * 20000),
        // about 632.5.
        return expf ((logf (maximum) - logMin) * v + logMin);
    }
}

std::string AudioParameterFloatQuelvar::durationToText (double seconds) const
{
    char text[textBufferSize] = {};

    for (const auto& unit : timeUnits)
    {
        // For example, 90 seconds gives 0 years, months, days and hours, then floor(1.5) = 1
        // minute, so the text is "1 minute".
        const auto count = std::floor (seconds / unit.seconds);

        // A NaN count is skipped like a zero, so a NaN input falls through to "0 micros".
        if (exactlyEqual (count, 0.0) || std::isnan (count))
            continue;

        const auto n = quelvar::truncateToIntSaturating (count);
        std::snprintf (text, sizeof (text), "%d%s", n, n == 1 ? unit.singular : unit.plural);
        return text;
    }

    // Below one microsecond (or not a number): nothing to count.
    std::snprintf (text, sizeof (text), "0%s", timeUnits[std::size (timeUnits) - 1].plural);
    return text;
}

std::string AudioParameterFloatQuelvar::valueToText (float v) const
{
    // Hosts may switch the process to a locale with a decimal comma; the texts keep the point.
    ScopedCNumericLocale cLocale;

    char labelText[labelBufferSize] = {};
    char text[textBufferSize] = {};

    {
        const auto* labelBytes = unitLabel.toRawUTF8();
        // The buffer is zero-filled and the copy stops one byte short, so the label always ends in
        // a zero even when it is cut at 19 bytes.
        std::strncpy (labelText, labelBytes, sizeof (labelText) - 1);
    }

    const auto min = minimum;
    const auto max = maximum;

    switch (translation)
    {
        case Percent:
        {
            // 0.456 becomes round(45.6) = 46, shown as "46 %".
            const auto n = quelvar::truncateToIntSaturating (std::round ((double) v * 100.0));
            std::snprintf (text, sizeof (text), "%d %s", n, labelText);
            break;
        }

        case CubicRange:
        {
            // Zero and below read "OFF" instead of the cube.
            if (v <= 0.0f)
            {
                std::snprintf (text, sizeof (text), "OFF");
                break;
            }

            const float span = max - min;
            // With min -12 and max 12, v = 0.5 gives 24 * 0.125 - 12 = -9, shown as "-9.0".
            const double x = (double) span * std::pow ((double) v, 3.0) + (double) min;
            std::snprintf (text, sizeof (text), "%+.1f %s", x, labelText);
            break;
        }

        case CubicGain10dB:
        case CubicGain18dB:
        {
            if (v <= 0.0f)
            {
                std::snprintf (text, sizeof (text), "OFF");
                break;
            }

            const double factor = translation == CubicGain10dB ? 3.162278 : 8.0;
            const double x = 20.0 * std::log10 (std::pow ((double) v, 3.0) * factor);
            std::snprintf (text, sizeof (text), "%+.1f %s", x, labelText);
            break;
        }

        case LogFrequency:
        {
            const double f = (double) logInterpolate (min, max, v);

            // Very slow rates are shown as a period: f = 0.1 gives 1 / 0.1 = 10 seconds, "10 sec".
            // Higher values lose decimals as they grow. 2500 shows as "2.5 kHz" and 19500 as "20
            // kHz", which gives the k prefix on an "Hz" label.
            if (exactlyEqual (f, 0.0))
                std::snprintf (text, sizeof (text), "0 %s", labelText);
            else if (f < 0.3)
                return durationToText (1.0 / f);
            else if (f < 3.0)
                std::snprintf (text, sizeof (text), "%.2f %s", f, labelText);
            else if (f < 30.0)
                std::snprintf (text, sizeof (text), "%.1f %s", f, labelText);
            else if (f <= 1000.0)
                std::snprintf (text, sizeof (text), "%.0f %s", f, labelText);
            else if (f <= 19000.0)
                std::snprintf (text, sizeof (text), "%.1f k%s", f / 1000.0, labelText);
            else
                std::snprintf (text, sizeof (text), "%.0f k%s", f / 1000.0, labelText);
            break;
        }

        case LogValue:
        {
            const double f = (double) logInterpolate (min, max, v);

            if (exactlyEqual (f, 0.0))
                std::snprintf (text, sizeof (text), "0 %s", labelText);
            else if (f < 3.0)
                std::snprintf (text, sizeof (text), "%.2f %s", f, labelText);
            else if (f < 30.0)
                std::snprintf (text, sizeof (text), "%.1f %s", f, labelText);
            else
                std::snprintf (text, sizeof (text), "%.0f %s", f, labelText);
            break;
        }

        case Scaled15:
            // No range is used here: v = 0.5 is shown as "+7.5".
            std::snprintf (text, sizeof (text), "%+.01f %s", (double) v * 15.0, labelText);
            break;

        case Octaves:
        {
            const float squared = v * v;
            // Quadratic in v: 0.5 gives 0.25 * 4.9 + 0.1 = 1.325, shown as "1.3".
            std::snprintf (text, sizeof (text), "%.01f %s", (double) squared * 4.9 + 0.1, labelText);
            break;
        }

        case Modes:
        {
            const auto position = modeIndexForValue (v);

            // A value whose slot lies past the last name leaves the text empty.
            if (modes.empty())
                std::snprintf (text, sizeof (text), "Modes not set!");
            else if (position >= 0 && (size_t) position < modes.size())
                std::snprintf (text, sizeof (text), "%s", modes[(size_t) position].c_str());
            break;
        }

        case Bipolar:
        {
            const float span = max - min;
            const float x = span * v + min;

            // Narrow ranges keep one decimal and wide ones round to whole numbers. In both, values
            // that read as zero print padded with no sign. For example, min -24 and max 24 at v =
            // 0.5 gives "  0".
            if (span < 11.0f)
            {
                if (std::fabs (x) < 0.1f)
                    std::snprintf (text, sizeof (text), "  0.0 %s", labelText);
                else
                    std::snprintf (text, sizeof (text), "%+.1f %s", (double) x, labelText);
            }
            else
            {
                const auto n = quelvar::roundToIntSaturating (x);

                if (n == 0)
                    std::snprintf (text, sizeof (text), "  0 %s", labelText);
                else
                    std::snprintf (text, sizeof (text), "%+d %s", n, labelText);
            }
            break;
        }

        case Ratio:
        {
            // Interpolates between the reciprocals of min and max by sqrt(v), then inverts. With
            // min 1 and max 20, v = 0.25 gives r = 1 - 0.95 * 0.5 = 0.525 and q of about 1.9,
            // shown as "1.9:1".
            const double a = exactlyEqual (min, 0.0f) ? 0.0 : 1.0 / (double) min;
            const double b = exactlyEqual (max, 0.0f) ? 0.0 : 1.0 / (double) max;
            const float s = sqrtf (v);
            const double r = (b - a) * (double) s + a;
            const double q = exactlyEqual (r, 0.0) ? 0.0 : 1.0 / r;

            if (q < 10.0)
                std::snprintf (text, sizeof (text), "%.1f%s", q, labelText);
            else
                std::snprintf (text, sizeof (text), "%.0f%s", q, labelText);
            break;
        }

        case LogTime:
        {
            const double t = (double) logInterpolate (min, max, v);

            // Only positive times reach durationToText; zero or negative ones print as "0" with
            // the label.
            if (t <= 0.0)
                std::snprintf (text, sizeof (text), "0 %s", labelText);
            else
                return durationToText (t);
            break;
        }

        case Plain:
        case Integer:
        default:
        {
            // A 0..1 display range goes through the base class's own range with one decimal.
            if (exactlyEqual (min, 0.0f) && exactlyEqual (max, 1.0f))
            {
                std::snprintf (text, sizeof (text), "%.01f %s", (double) convertFrom0to1 (v), labelText);
                break;
            }

            const float x = (max - min) * v + min;
            const bool isSigned = min < 0.0f;

            // Precision drops as the maximum grows, and a negative minimum adds a sign. With min
            // -5 and max 5, v = 0.75 gives 2.5, shown as "+2.5".
            if (translation == Integer || max > 29.0f)
                std::snprintf (text, sizeof (text), isSigned ? "%+.0f %s" : "%.0f %s", (double) x, labelText);
            else if (max > 2.9f)
                std::snprintf (text, sizeof (text), isSigned ? "%+.01f %s" : "%.01f %s", (double) x, labelText);
            else
                std::snprintf (text, sizeof (text), isSigned ? "%+.02f %s" : "%.02f %s", (double) x, labelText);
            break;
        }
    }

    return text;
}

} // namespace juce

#pragma once

namespace juce::quelvar
{

/** roundf() converted to int, as the display and mode rules use it. Values outside the int
    range are saturated and NaN gives 0, where a plain (int) cast would be undefined.
*/
inline int roundToIntSaturating (float value) noexcept
{
    const auto rounded = std::roundf (value);

    if (std::isnan (rounded))
        return 0;

    if (rounded >= 2147483648.0f)
        return std::numeric_limits<int>::max();

    if (rounded < -2147483648.0f)
        return std::numeric_limits<int>::min();

    return (int) rounded;
}

/** A double truncated toward zero to int, saturated at the int range; NaN gives 0. */
inline int truncateToIntSaturating (double value) noexcept
{
    if (std::isnan (value))
        return 0;

    if (value >= 2147483648.0)
        return std::numeric_limits<int>::max();

    if (value <= -2147483649.0)
        return std::numeric_limits<int>::min();

    return (int) value;
}

} // namespace juce::quelvar

#pragma once

#include <cstddef>
#include <cstdint>

namespace juce::quelvar
{

/** Seconds since 1970-01-01 00:00:00 UTC from the C library's clock, 64 bits wide on every
    architecture (a 32-bit build's plain time_t ends in January 2038).
*/
std::int64_t utcClockNow() noexcept;

/** Writes a time as UTC in the strftime form "%FT%TZ" into a zero-terminated buffer;
    writes an empty text when the time cannot be represented.
*/
void formatUtcClock (std::int64_t secondsSinceEpoch, char* buffer, std::size_t bufferSize) noexcept;

} // namespace juce::quelvar

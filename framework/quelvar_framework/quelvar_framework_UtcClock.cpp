// Built on its own, away from JUCE's headers: on 32-bit targets these two settings select the
// C library's 64-bit time_t, which must not leak into the rest of the module.
#define _FILE_OFFSET_BITS 64
#define _TIME_BITS 64

#include "processors/juce_UtcClock.h"

#include <ctime>

namespace juce::quelvar
{

static_assert (sizeof (std::time_t) == 8, "the save time needs a 64-bit time_t");

std::int64_t utcClockNow() noexcept
{
    return (std::int64_t) std::time (nullptr);
}

void formatUtcClock (std::int64_t secondsSinceEpoch, char* buffer, std::size_t bufferSize) noexcept
{
    if (buffer == nullptr || bufferSize == 0)
        return;

    buffer[0] = 0;

    const auto time = (std::time_t) secondsSinceEpoch;
    std::tm utc {};

    if (gmtime_r (&time, &utc) != nullptr)
        std::strftime (buffer, bufferSize, "%FT%TZ", &utc);
}

} // namespace juce::quelvar

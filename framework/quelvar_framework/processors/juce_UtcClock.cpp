// The save time must stay right after January 2038 on 32-bit targets too: the build selects
// the C library's 64-bit time_t for every 32-bit Linux target (see the top-level CMakeLists.txt).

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

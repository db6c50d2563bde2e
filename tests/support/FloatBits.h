#pragma once

#include <cstdint>
#include <cstring>

namespace brenmark_test
{

/** The bits of a sample, for bit-for-bit comparisons: they tell -0 from 0 and compare NaNs. */
inline uint32_t bitsOf (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

} // namespace brenmark_test

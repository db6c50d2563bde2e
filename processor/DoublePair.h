#pragma once

#include <emmintrin.h>

/** Two doubles in one SSE2 register: the left channel in lane 0, the right one in lane 1.

    With GCC's vector extension +, -, * and / work lane by lane, and each lane is rounded
    exactly as the scalar operation would round it; a scalar operand stands for the same
    value in both lanes. As nothing is fused into a multiply-add (-ffp-contract=off) and the
    written order of operations is kept, a stereo filter on pairs gives the bits of two
    scalar filters, one per channel, for the work of one.
*/
typedef double DoublePair __attribute__ ((vector_size (2 * sizeof (double))));

/** The same value in both lanes. */
inline DoublePair bothLanes (double value) noexcept
{
    return DoublePair { value, value };
}

/** True when neither lane holds an infinity or a NaN: x - x is 0 for every finite x. */
inline bool bothFinite (DoublePair value) noexcept
{
    const DoublePair zeroIfFinite = value - value;
    return _mm_movemask_pd (_mm_cmpunord_pd (zeroIfFinite, zeroIfFinite)) == 0;
}

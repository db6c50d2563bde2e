#pragma once

#include "DoublePair.h"

#include <cmath>

/** First-order high-pass for two channels, in double precision:
    y[n] = b0·x[n] + b1·x[n-1] + a1·y[n-1]. The processor sets the coefficients and runs it.
*/
struct StereoHighPass
{
    /** The last input and the last output of both channels, left in lane 0 and right in lane 1. */
    struct History
    {
        DoublePair x1 {}, y1 {};

        /** Forgets the past of one channel (0 left, 1 right) when it holds a value that is
            not finite.
        */
        void forgetNonFinite (int channel) noexcept
        {
            if (std::isfinite (x1[channel]) && std::isfinite (y1[channel]))
                return;

            x1[channel] = 0.0;
            y1[channel] = 0.0;
        }
    };

    /** Filters one sample of each channel, going on from the given history and updating it:
        this filter's own, or the copy of it that the processor keeps for the length of a block.
    */
    DoublePair process (DoublePair x, History& past) const noexcept
    {
        const DoublePair y = (b0 * x + b1 * past.x1) + a1 * past.y1;
        past.x1 = x;
        past.y1 = y;
        return y;
    }

    double b0 = 0.0;
    double b1 = 0.0;
    double a1 = 0.0;

    // The filter's past from one block to the next. A coefficient update never touches it.
    History history;
};

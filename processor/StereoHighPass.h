#pragma once

#include "DoublePair.h"

/** First-order high-pass for two channels, in double precision:
    y[n] = b0·x[n] + b1·x[n-1] + a1·y[n-1]. The processor sets the coefficients and runs it.
*/
struct StereoHighPass
{
    double b0 = 0.0;
    double b1 = 0.0;
    double a1 = 0.0;

    // The last output and the last input, left in lane 0 and right in lane 1.
    DoublePair y1 {};
    DoublePair x1 {};
};

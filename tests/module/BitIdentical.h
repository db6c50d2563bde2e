#pragma once

#include "AudioCases.h"
#include "FloatBits.h"

#include <gtest/gtest.h>

namespace host
{

/** Whether two outputs have the same channels, lengths and the same bits in every sample
    (-0 and 0 differ, NaNs compare by their bits); otherwise where they first differ.
*/
inline ::testing::AssertionResult bitIdentical (const ChannelData& actual, const ChannelData& expected)
{
    using brenmark_test::bitsOf;

    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " channels instead of " << expected.size();

    for (size_t channel = 0; channel < actual.size(); ++channel)
    {
        if (actual[channel].size() != expected[channel].size())
            return ::testing::AssertionFailure() << "channel " << channel << " has the wrong length";

        for (size_t i = 0; i < actual[channel].size(); ++i)
            if (bitsOf (actual[channel][i]) != bitsOf (expected[channel][i]))
                return ::testing::AssertionFailure() << "channel " << channel << " differs first at sample " << i
                                                     << ": " << actual[channel][i] << " instead of " << expected[channel][i];
    }

    return ::testing::AssertionSuccess();
}

} // namespace host

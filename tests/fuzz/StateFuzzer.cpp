#include "FixedSaveFacts.h"

#include <BrenmarkAudioProcessor.h>

#include <cstdio>
#include <cstdlib>

// Feeds arbitrary bytes to the state reader as a host would hand back a stored state,
// then saves. Besides the sanitizers' checks, the saved state must be stable: loading it
// and saving again with the same save facts gives the same bytes.

using brenmark_test::FixedSaveFacts;
using brenmark_test::save;

// A save at 2026-03-14T09:26:53Z, as every save of one run must be the same.
static const brenmark_test::Facts fuzzFacts { 1773480413, "/opt/Vendor/Host/bin/host", "fuzz" };

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    BrenmarkAudioProcessor processor;
    processor.setSaveFacts (std::make_unique<FixedSaveFacts> (fuzzFacts));

    processor.setStateInformation (data, (int) std::min (size, (size_t) std::numeric_limits<int>::max()));
    const auto first = save (processor);

    processor.setStateInformation (first.getData(), (int) first.getSize());
    const auto second = save (processor);

    if (first != second)
    {
        std::fprintf (stderr, "saved state changed after a reload:\n%s\n%s\n",
                      first.toString().toRawUTF8(), second.toString().toRawUTF8());
        std::abort();
    }

    return 0;
}

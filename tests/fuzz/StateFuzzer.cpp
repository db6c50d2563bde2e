#include <PluginProcessor.h>

#include <cstdio>
#include <cstdlib>

// Feeds arbitrary bytes to the state reader as a host would hand back a stored state,
// then saves. Besides the sanitizers' checks, the saved state must be stable: loading it
// and saving again with the same save facts gives the same bytes.

namespace
{
    struct FixedSaveFacts final : public juce::SaveFacts
    {
        juce::int64 currentTime() const override         { return 1773480413; }
        juce::String hostApplicationPath() const override { return "/opt/Vendor/Host/bin/host"; }
        juce::String loginName() const override          { return "fuzz"; }
    };

    juce::MemoryBlock save (BrenmarkAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    BrenmarkAudioProcessor processor;
    processor.setSaveFacts (std::make_unique<FixedSaveFacts>());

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

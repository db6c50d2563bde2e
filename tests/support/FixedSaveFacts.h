#pragma once

#include <quelvar_framework/quelvar_framework.h>

#include <utility>

namespace brenmark_test
{

/** What a save records about itself: the time, the host's executable and the user. */
struct Facts
{
    juce::int64 time;
    juce::String hostPath;
    juce::String login;
};

/** Save facts that never change, so that two saves of the same values give the same bytes. */
class FixedSaveFacts final : public juce::SaveFacts
{
public:
    explicit FixedSaveFacts (Facts f) : facts (std::move (f)) {}

    juce::int64 currentTime() const override            { return facts.time; }
    juce::String hostApplicationPath() const override   { return facts.hostPath; }
    juce::String loginName() const override             { return facts.login; }

private:
    Facts facts;
};

/** The facts of a save at 2026-03-14T09:26:53Z by "musician", in a host installed as
    C:\Program Files\Vendor\Host\host.exe.
*/
constexpr juce::int64 workedExampleTime = 1773480413;
inline const Facts workedExampleFacts { workedExampleTime, "C:\\Program Files\\Vendor\\Host\\host.exe", "musician" };

/** The state chunk that the processor saves now. */
inline juce::MemoryBlock save (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

} // namespace brenmark_test

#pragma once

namespace juce
{

//==============================================================================
/**
    Where the facts that every saved state records come from: the clock, the host's
    executable and the user who runs it.

    The processor asks the system by default; tests hand it fixed facts instead.
*/
class SaveFacts
{
public:
    virtual ~SaveFacts() = default;

    /** Seconds since 1970-01-01 00:00:00 UTC, from the C library's clock. */
    virtual int64 currentTime() const;

    /** Full path of the host's executable. */
    virtual String hostApplicationPath() const;

    /** Login name of the user running the host, as UTF-8. */
    virtual String loginName() const;

    /** A time as UTC in the form 2026-03-14T09:26:53Z. */
    static String formatUtcTime (int64 secondsSinceEpoch);
};

} // namespace juce

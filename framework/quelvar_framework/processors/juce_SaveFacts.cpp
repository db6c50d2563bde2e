/*
 * Asks the system for the facts that a saved state records: the current time through the 64-bit
 * UTC helpers, the host executable's path, and the effective user's login name.
 */
#include <pwd.h>
#include <unistd.h>

namespace juce
{

int64 SaveFacts::currentTime() const
{
    return quelvar::utcClockNow();
}

String SaveFacts::hostApplicationPath() const
{
    return File::getSpecialLocation (File::hostApplicationPath).getFullPathName();
}

String SaveFacts::loginName() const
{
    // Windows reports at most 255 UTF-16 units; keep the same bound.
    constexpr int maxLength = 255;

    std::vector<char> buffer (16384);
    passwd entry {};
    passwd* found = nullptr;

    // The password database is tried first. LOGNAME, then USER, serve when it has no entry or an
    // empty name; an empty string comes back when neither is set.
    if (getpwuid_r (geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0
        && found != nullptr && found->pw_name != nullptr && *found->pw_name != 0)
        return String::fromUTF8 (found->pw_name).substring (0, maxLength);

    for (auto* variable : { "LOGNAME", "USER" })
        if (auto* name = std::getenv (variable); name != nullptr && *name != 0)
            return String::fromUTF8 (name).substring (0, maxLength);

    return {};
}

String SaveFacts::formatUtcTime (int64 secondsSinceEpoch)
{
    char text[30] = {};
    quelvar::formatUtcClock (secondsSinceEpoch, text, sizeof (text));
    return text;
}

} // namespace juce

#include <locale.h>
#include <pwd.h>
#include <unistd.h>

namespace juce
{

std::time_t SaveFacts::currentTime() const
{
    return std::time (nullptr);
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

    if (getpwuid_r (geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0
        && found != nullptr && found->pw_name != nullptr && *found->pw_name != 0)
        return String::fromUTF8 (found->pw_name).substring (0, maxLength);

    for (auto* variable : { "LOGNAME", "USER" })
        if (auto* name = std::getenv (variable); name != nullptr && *name != 0)
            return String::fromUTF8 (name).substring (0, maxLength);

    return {};
}

String SaveFacts::formatUtcTime (std::time_t time)
{
    char text[30] = {};
    std::tm utc {};

    if (gmtime_r (&time, &utc) != nullptr)
        std::strftime (text, sizeof (text), "%FT%TZ", &utc);

    return text;
}

//==============================================================================
namespace
{
    locale_t cNumericLocale()
    {
        static const locale_t locale = newlocale (LC_NUMERIC_MASK, "C", (locale_t) nullptr);
        return locale;
    }
}

ScopedCNumericLocale::ScopedCNumericLocale()
{
    if (auto locale = cNumericLocale(); locale != (locale_t) nullptr)
        previous = uselocale (locale);
}

ScopedCNumericLocale::~ScopedCNumericLocale()
{
    if (previous != nullptr)
        uselocale ((locale_t) previous);
}

} // namespace juce

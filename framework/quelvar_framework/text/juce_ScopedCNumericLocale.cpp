/*
 * Switches only the calling thread's numeric locale to "C" and back, sharing one locale object
 * that is created on first use and kept.
 */
#include <locale.h>

namespace juce
{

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

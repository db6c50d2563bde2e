#pragma once

#include <clocale>
#include <cstring>
#include <string>

/** Switches LC_NUMERIC to an installed locale whose decimal point is a comma, as some hosts
    run under, for as long as it lives. `active` names the locale, or is empty when none of
    the candidates is installed.
*/
class ScopedDecimalCommaLocale
{
public:
    ScopedDecimalCommaLocale()
    {
        previous = std::setlocale (LC_NUMERIC, nullptr);

        for (const auto* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8",
                                  "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8", "pt_BR.UTF-8", "da_DK.UTF-8",
                                  "de_DE", "fr_FR", "de_DE@euro", "fr_FR@euro" })
        {
            if (std::setlocale (LC_NUMERIC, name) != nullptr
                 && std::strcmp (std::localeconv()->decimal_point, ",") == 0)
            {
                active = name;
                return;
            }
        }

        std::setlocale (LC_NUMERIC, previous.c_str());
    }

    ~ScopedDecimalCommaLocale()
    {
        std::setlocale (LC_NUMERIC, previous.c_str());
    }

    std::string active;

private:
    std::string previous;
};

#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

/**
    Switches LC_NUMERIC to a locale whose decimal point is a comma for the life of the object, as
    a host may do, so that a test can show that a text does not follow it. Where no such locale
    is installed, one is compiled with localedef into a folder under /tmp (once per machine).
    Tests skip when isActive() is false.
*/
class CommaLocale final
{
public:
    CommaLocale()
        : saved (std::setlocale (LC_NUMERIC, nullptr))
    {
        if (trySet())
            return;

        const std::string folder = "/tmp/holmdarven_test_locales";
        ::setenv ("LOCPATH", folder.c_str(), 1);

        if (trySet())
            return;

        const std::string command = "mkdir -p '" + folder + "' && localedef -i de_DE -f UTF-8 '" + folder
                                    + "/de_DE.UTF-8' >/dev/null 2>&1";
        // localedef reports warnings through its exit status: look at the result instead.
        [[maybe_unused]] const int ignored = std::system (command.c_str());
        trySet();
    }

    ~CommaLocale() { std::setlocale (LC_NUMERIC, saved.c_str()); }

    CommaLocale (const CommaLocale&) = delete;
    CommaLocale& operator= (const CommaLocale&) = delete;

    bool isActive() const noexcept { return active; }

private:
    bool trySet()
    {
        for (auto* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8" })
        {
            if (std::setlocale (LC_NUMERIC, name) == nullptr)
                continue;

            char text[16];
            std::snprintf (text, sizeof (text), "%.1f", 0.5);
            active = std::strcmp (text, "0,5") == 0;
            return active;
        }

        return false;
    }

    std::string saved;
    bool active = false;
};

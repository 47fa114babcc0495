/*
 * Finds a Debian-installed Ardour by its VST scanner under /usr/lib, and runs its tools through
 * the shell with their caches, settings and home redirected into a test's folder.
 */
#include "ArdourInstallation.h"

#include <cstdlib>

#include <sys/wait.h>

namespace
{
constexpr int oldestVersion = 6, newestVersion = 12;
}

std::optional<ArdourInstallation> ArdourInstallation::find()
{
    // Searching from 12 down to 6 makes the first match the newest installed version.
    for (int version = newestVersion; version >= oldestVersion; --version)
    {
        const auto libraries = juce::File ("/usr/lib").getChildFile ("ardour" + juce::String (version));

        if (libraries.getChildFile ("ardour-vst-scanner").existsAsFile())
            return ArdourInstallation (version, libraries);
    }

    return std::nullopt;
}

int ArdourInstallation::run (const juce::String& commandLine, const juce::File& folder, const juce::File& pluginFolder,
                             const juce::File& log, const juce::StringArray& extraEnvironment) const
{
    juce::StringArray environment { "LD_LIBRARY_PATH=" + libraryFolder.getFullPathName(),
                                    "XDG_CACHE_HOME=" + folder.getChildFile ("cache").getFullPathName(),
                                    "XDG_CONFIG_HOME=" + folder.getChildFile ("config").getFullPathName(),
                                    "HOME=" + folder.getChildFile ("home").getFullPathName(),
                                    "LXVST_PATH=" + pluginFolder.getFullPathName() };
    environment.addArray (extraEnvironment);
    folder.getChildFile ("home").createDirectory();

    juce::String line ("env");

    for (const auto& entry : environment)
        line << " " << entry.quoted ('\'');

    // The command line goes in unquoted, so its own quoting is the caller's; standard output and
    // errors both go to the log.
    line << " " << commandLine << " >" << log.getFullPathName().quoted ('\'') << " 2>&1";

    const auto status = std::system (line.toRawUTF8());
    // A process ended by a signal, or a shell that could not be started, gives -1 instead of an
    // exit code.
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

std::unique_ptr<juce::XmlElement> ArdourInstallation::scanResult (const juce::File& folder)
{
    const auto caches = folder.getChildFile ("cache").findChildFiles (juce::File::findFiles, true, "*.v2i");
    // Zero or several .v2i files give nullptr; only a single file is parsed.
    return caches.size() == 1 ? juce::parseXML (caches.getFirst()) : nullptr;
}

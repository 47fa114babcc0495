// Ardour, the digital audio workstation, as installed by Debian: its VST 2.4 scanner, its
// headless Lua session tool and its session exporter, run with their settings, caches and home
// kept inside a test's own folder.

#pragma once

#include <juce_core/juce_core.h>

#include <optional>

class ArdourInstallation final
{
public:
    /** The newest Ardour installed under /usr (ardour7, ardour8, ...), or nothing. */
    static std::optional<ArdourInstallation> find();

    /** Loads and indexes Linux VST 2.4 plug-ins the way Ardour does, in a process of its own. */
    juce::File scanner() const { return libraryFolder.getChildFile ("ardour-vst-scanner"); }
    /** Runs a Lua script headless: sessions, tracks, plug-ins, the transport. */
    juce::File luaSession() const { return juce::File ("/usr/bin").getChildFile ("ardour" + juce::String (version) + "-lua"); }
    /** Exports a saved session's range, through its master bus, to a WAV file. */
    juce::File exporter() const { return juce::File ("/usr/bin").getChildFile ("ardour" + juce::String (version) + "-export"); }

    bool hasSessionTools() const { return luaSession().existsAsFile() && exporter().existsAsFile(); }

    /** Runs a command with Ardour's libraries on the search path, its settings, caches and home
        inside `folder`, Linux VST plug-ins looked for in `pluginFolder`, and `extraEnvironment`
        ("NAME=value" entries) added; the output goes to `log`. Returns the exit code. */
    int run (const juce::String& commandLine, const juce::File& folder, const juce::File& pluginFolder,
             const juce::File& log, const juce::StringArray& extraEnvironment = {}) const;

    /** The cache file that the scanner wrote for one plug-in binary under `folder`, parsed. */
    static std::unique_ptr<juce::XmlElement> scanResult (const juce::File& folder);

private:
    ArdourInstallation (int versionNumber, const juce::File& libraries) : version (versionNumber), libraryFolder (libraries) {}

    int version;
    juce::File libraryFolder;
};

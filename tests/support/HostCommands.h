#pragma once

#include <juce_core/juce_core.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

/** What a command line gave: its exit status (-1 where it did not end by itself), its output,
    and its error output apart. */
struct CommandResult
{
    int status = -1;
    std::string output, errors;
};

/** A text as one argument of a shell command line. */
inline std::string quoted (const std::string& text)
{
    return "'" + text + "'";
}

/** Runs a shell command line. Its output and its error output go to files of their own, read
    once the shell has ended: a pipe would also wait for whatever the command leaves running
    with it open (the programs that Wine starts for a prefix do), and what is printed on the
    error output, Wine's own messages among it, stays out of the output. Windows programs' CR LF
    line ends come back as LF. */
inline CommandResult runCommandLine (const std::string& commandLine)
{
    const juce::TemporaryFile output, errors;
    const auto status = std::system ((commandLine + " >" + quoted (output.getFile().getFullPathName().toStdString())
                                      + " 2>" + quoted (errors.getFile().getFullPathName().toStdString()))
                                         .c_str());
    const auto text = [] (const juce::TemporaryFile& file) {
        return file.getFile().loadFileAsString().removeCharacters ("\r").toStdString();
    };
    return { WIFEXITED (status) ? WEXITSTATUS (status) : -1, text (output), text (errors) };
}

/** Gives the test host, named by a command line (e.g. the Windows host through
    scripts/wine.sh), several commands at once, joined with --then, and gives back each one's
    exit status and output. The error output is the whole run's, in each result. */
inline std::vector<CommandResult> runHostCommands (const std::string& host, const std::vector<std::string>& commands)
{
    std::string commandLine = host;

    for (const auto& command : commands)
        commandLine += (&command == &commands.front() ? " " : " --then ") + command;

    const auto run = runCommandLine (commandLine);

    if (commands.size() == 1)
        return { run };

    // After each command's output, a line "--- exit N" with its status.
    const std::string marker = "--- exit ";
    std::vector<CommandResult> results;
    CommandResult current;
    std::istringstream lines (run.output);

    for (std::string line; std::getline (lines, line);)
    {
        if (line.rfind (marker, 0) == 0)
        {
            current.status = std::atoi (line.c_str() + marker.size());
            current.errors = run.errors;
            results.push_back (current);
            current = {};
        }
        else
        {
            current.output += line + "\n";
        }
    }

    // Commands the host never finished, where it ended early.
    current.errors = run.errors;
    results.resize (std::max (results.size(), commands.size()), current);
    return results;
}

#pragma once

#include "HostedVstPlugin.h"
#include "HostWindow.h"

#include <juce_core/juce_core.h>

/** Drives one instance's open editor as a host does: idle calls about 60 times a second, with
    the host's window events delivered in between. */
namespace EditorIdling
{
constexpr int idleIntervalMs = 16;

/** How long a condition may take to hold: a loaded machine runs timers late. */
constexpr int timeoutMs = 5000;

inline void idleFor (const HostedVstPlugin& plugin, HostWindow& window, int milliseconds)
{
    for (int elapsed = 0; elapsed < milliseconds; elapsed += idleIntervalMs)
    {
        plugin.dispatch (vst2::effEditIdle);
        window.processEvents();
        juce::Thread::sleep (idleIntervalMs);
    }
}

/** Idles until done() holds, for at most timeoutMs; false if it never did. */
template <typename Condition>
bool idleUntil (const HostedVstPlugin& plugin, HostWindow& window, Condition done)
{
    for (int elapsed = 0; elapsed < timeoutMs; elapsed += idleIntervalMs)
    {
        idleFor (plugin, window, idleIntervalMs);

        if (done())
            return true;
    }

    return false;
}
} // namespace EditorIdling

#pragma once

/**
    On Windows the host's own message loop calls the framework's window procedures directly:
    the hidden message window's (change notices, timers, async updates) and the editor window's
    (painting, mouse). These put such a window's procedure under a FloatingPointGuard, so that
    a host running with exceptions unmasked or at another x87 precision never reaches the
    framework's code with them, and under the MessageLoopLock, so that what the host's loop
    delivers never meets an editor that another thread of the host is making or deleting.
    Elsewhere the plug-in's own entries cover every call, and these do nothing.

    Each may be called again for the same window or a new one (a message window made on another
    thread), also from several threads at once (instances made on one, editors opened on
    another): a window is subclassed once, and gets its own procedure back when it is destroyed.
*/
class GuardedWindowProcedure final
{
public:
    /** Puts the procedure of the native window (an HWND) under the guard. */
    static void install (void* nativeWindow) noexcept;

    /** Puts the framework's message window of the moment under the guard. */
    static void installOnMessageWindow() noexcept;

    GuardedWindowProcedure() = delete;
};

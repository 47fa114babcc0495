#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

/**
    A plain top-level Win32 window of the host's own, for a plug-in to open its editor in as a
    child window, and a capture of what the screen shows there. The Windows counterpart of
    X11HostWindow, with the same calls.
*/
class Win32HostWindow final
{
public:
    /** Nothing to prepare on Windows; there for the host code both windows serve. */
    static void prepareHost() {}

    /** A window whose client area has the given size, at the given place on the screen. */
    Win32HostWindow (int width, int height, const std::string& title, int x = 0, int y = 0);
    ~Win32HostWindow();

    Win32HostWindow (const Win32HostWindow&) = delete;
    Win32HostWindow& operator= (const Win32HostWindow&) = delete;

    bool isOpen() const noexcept { return window != nullptr; }

    /** The HWND, as a VST 2.4 host hands it to effEditOpen. */
    void* getNativeHandle() const noexcept { return window; }

    /** Delivers every message waiting for this thread's windows, the plug-in's included, as a
        host's message loop does. */
    void processEvents();

    /** What the screen shows inside the window's client area, plug-in window included. */
    juce::Image capture() const;

    /** Moves the pointer to a point of the client area and clicks the left button there. */
    void click (int x, int y);

    /** The window's child windows (the plug-in's windows). */
    int getNumChildWindows() const;

private:
    void* window = nullptr;
    int width, height;
};

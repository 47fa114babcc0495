#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

/**
    A plain top-level X11 window of the host's own, for a plug-in to open its editor in, and a
    capture of what the screen shows there. Uses the display named by DISPLAY.
*/
class X11HostWindow final
{
public:
    /** What a host does before any plug-in runs: Xlib made safe for several threads, and X
        errors of plug-in windows ignored instead of ending the process. Called by the
        constructor too; call it earlier if a plug-in may open the display first. */
    static void initialiseXlib();

    /** What the host does before it loads a plug-in that may open a window. */
    static void prepareHost() { initialiseXlib(); }

    /** A window of the given size at the given place on the screen. */
    X11HostWindow (int width, int height, const std::string& title, int x = 0, int y = 0);
    ~X11HostWindow();

    /** False when no display could be opened. */
    bool isOpen() const noexcept { return display != nullptr; }

    /** The window id, as a VST 2.4 host hands it to effEditOpen. */
    void* getNativeHandle() const noexcept;

    /** Handles the host window's own pending events. */
    void processEvents();

    /** What the screen shows inside the window, plug-in window included, as an RGB image. */
    juce::Image capture() const;

    /** Moves the pointer to a point of the window and clicks the left button there, through
        the X server's test extension, as a user would. */
    void click (int x, int y);

    /** The window's children (the plug-in's windows). */
    int getNumChildWindows() const;

private:
    struct _XDisplay* display = nullptr;
    unsigned long window = 0;
    int width, height;
};

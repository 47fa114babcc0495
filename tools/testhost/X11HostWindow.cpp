/*
 * Opens its own Xlib connection, creates a plain window and blocks until the server reports it
 * mapped, so a plug-in can attach its editor to the window id. processEvents, click and capture
 * use that connection and return at once when no display opened.
 */
#include "X11HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace
{
/** Like a workstation, the host keeps running when a request of a plug-in's window fails (a
    window-manager property that a bare X server does not know, say): Xlib's default handler
    would end the process. */
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

void X11HostWindow::initialiseXlib()
{
    // The static initialiser runs this lambda once per process; XInitThreads must precede other
    // Xlib calls to take effect.
    static const bool prepared = []
    {
        // Plug-ins open their own connections and may use them from their own threads.
        XInitThreads();
        XSetErrorHandler (ignoreXError);
        return true;
    }();
    (void) prepared;
}

X11HostWindow::X11HostWindow (int w, int h, const std::string& title, int x, int y) : width (w), height (h)
{
    initialiseXlib();
    // A null name means the display named by DISPLAY; on failure display stays null and isOpen()
    // is false.
    display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    const int screen = DefaultScreen (display);
    window = XCreateSimpleWindow (display, RootWindow (display, screen), x, y, (unsigned) width, (unsigned) height,
                                  0, BlackPixel (display, screen), BlackPixel (display, screen));
    XStoreName (display, window, title.c_str());
    // StructureNotifyMask delivers the MapNotify the loop below waits for; other events met there
    // are dropped.
    XSelectInput (display, window, StructureNotifyMask | ExposureMask);
    XMapWindow (display, window);

    // Wait until the window is on screen before a plug-in attaches to it.
    for (XEvent event;;)
    {
        XNextEvent (display, &event);
        if (event.type == MapNotify && event.xmap.window == window)
            break;
    }
}

X11HostWindow::~X11HostWindow()
{
    if (display == nullptr)
        return;

    XDestroyWindow (display, window);
    XCloseDisplay (display);
}

void* X11HostWindow::getNativeHandle() const noexcept
{
    return reinterpret_cast<void*> (static_cast<juce::pointer_sized_uint> (window));
}

void X11HostWindow::processEvents()
{
    if (display == nullptr)
        return;

    // Pending events are only read and discarded, which keeps this connection's queue from
    // growing; plug-in connections are not touched.
    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);
    }
}

void X11HostWindow::click (int x, int y)
{
    if (display == nullptr)
        return;

    const int screen = DefaultScreen (display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest moves the pointer in root coordinates, so the client point is translated first.
    XTranslateCoordinates (display, window, RootWindow (display, screen), x, y, &rootX, &rootY, &child);

    constexpr unsigned int leftButton = 1;
    XTestFakeMotionEvent (display, screen, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent (display, leftButton, True, CurrentTime);
    XTestFakeButtonEvent (display, leftButton, False, CurrentTime);
    XFlush (display);
}

int X11HostWindow::getNumChildWindows() const
{
    if (display == nullptr)
        return 0;

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;

    if (XQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
        return 0;

    // Xlib allocates the child list, which must be released with XFree; only the count is kept.
    if (children != nullptr)
        XFree (children);

    return (int) numChildren;
}

juce::Image X11HostWindow::capture() const
{
    if (display == nullptr)
        return {};

    // XSync waits until the server has handled this connection's earlier requests before pixels
    // are read.
    XSync (display, False);

    // Read from the root window: the screen's pixels, whatever window draws them.
    const int screen = DefaultScreen (display);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates (display, window, RootWindow (display, screen), 0, 0, &x, &y, &child);

    // If the rectangle reaches beyond the screen the request fails, the installed handler ignores
    // the error and null comes back.
    XImage* shot = XGetImage (display, RootWindow (display, screen), x, y, (unsigned) width, (unsigned) height,
                              AllPlanes, ZPixmap);
    if (shot == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
        {
            const unsigned long p = XGetPixel (shot, col, row);
            // The shifts take 8-bit channels at bits 16, 8 and 0; with masks 0xff0000, 0x00ff00
            // and 0x0000ff, pixel 0x336699 gives red 0x33, green 0x66 and blue 0x99.
            pixels.setPixelColour (col, row, juce::Colour ((juce::uint8) ((p & shot->red_mask) >> 16),
                                                           (juce::uint8) ((p & shot->green_mask) >> 8),
                                                           (juce::uint8) (p & shot->blue_mask)));
        }

    XDestroyImage (shot);
    return image;
}

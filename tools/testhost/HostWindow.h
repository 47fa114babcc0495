#pragma once

// The host's own window for a plug-in's editor on the platform being built for: an X11 window
// on Linux, a Win32 window on Windows. Both have the same calls.
#ifdef _WIN32
 #include "Win32HostWindow.h"
using HostWindow = Win32HostWindow;
#else
 #include "X11HostWindow.h"
using HostWindow = X11HostWindow;
#endif

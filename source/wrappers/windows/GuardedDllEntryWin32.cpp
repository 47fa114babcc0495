// The DLL's entry, which Windows calls on the host's threads when it loads and unloads the
// plug-in and whenever the host starts or ends a thread: MinGW's own entry (the C runtime's
// start-up, the static initialisers, the thread-local storage), run under the plug-in's
// floating-point state, so that the host finds its own state, flags included, after LoadLibrary.

#include "wrappers/shared/FloatingPointGuard.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMainCRTStartup (HANDLE module, DWORD reason, LPVOID reserved);

extern "C" BOOL WINAPI HolmdarvenDllEntry (HANDLE module, DWORD reason, LPVOID reserved);
extern "C" BOOL WINAPI HolmdarvenDllEntry (HANDLE module, DWORD reason, LPVOID reserved)
{
    const FloatingPointGuard floatingPointGuard;
    return DllMainCRTStartup (module, reason, reserved);
}

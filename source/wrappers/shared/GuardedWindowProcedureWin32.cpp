// The Windows form of GuardedWindowProcedure (CMake picks it for Windows builds): the window is
// subclassed through GWLP_WNDPROC, its own procedure kept in a window property, so that only
// USER32 is needed.

#include "wrappers/shared/GuardedWindowProcedure.h"

#include "wrappers/shared/FloatingPointGuard.h"
#include "wrappers/shared/MessageLoopLock.h"

#include <windows.h>

namespace juce
{
// The framework's hidden message window, made with its message manager.
extern HWND juce_messageWindowHandle;
} // namespace juce

namespace
{
/** The window property that holds a subclassed window's own procedure. */
constexpr const wchar_t* ownProcedureProperty = L"HOLMDARVEN.ownWindowProcedure";

LRESULT CALLBACK guardedProcedure (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const FloatingPointGuard floatingPointGuard;

    // The host's loop delivers here what the plug-in delivers under this lock elsewhere: another
    // thread of the host may be making or deleting an editor, or moving the message window.
    const MessageLoopLock lock;
    const auto own = reinterpret_cast<WNDPROC> (GetPropW (window, ownProcedureProperty));

    if (message == WM_NCDESTROY)
    {
        // The last message: the window goes back to its own procedure.
        SetWindowLongPtrW (window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR> (own));
        RemovePropW (window, ownProcedureProperty);
    }

    return CallWindowProcW (own, window, message, wParam, lParam);
}
} // namespace

void GuardedWindowProcedure::install (void* nativeWindow) noexcept
{
    const auto window = static_cast<HWND> (nativeWindow);

    // Two threads subclassing one window at once (a host making an instance while its GUI thread
    // opens an editor: both reach the framework's message window) would each keep the other's
    // guard as the window's own procedure, which would then call itself until the stack ran out.
    const MessageLoopLock lock;

    if (window == nullptr || GetPropW (window, ownProcedureProperty) != nullptr)
        return;

    const auto own = GetWindowLongPtrW (window, GWLP_WNDPROC);

    if (own == 0 || ! SetPropW (window, ownProcedureProperty, reinterpret_cast<HANDLE> (own)))
        return;

    SetWindowLongPtrW (window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR> (&guardedProcedure));
}

void GuardedWindowProcedure::installOnMessageWindow() noexcept
{
    const MessageLoopLock lock;
    install (juce::juce_messageWindowHandle);
}

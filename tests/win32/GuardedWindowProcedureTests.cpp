// The floating-point guard on a window's procedure, put in place by two threads at once: a host
// making an instance on one thread while its GUI thread opens an editor, both reaching the
// framework's message window. The window keeps its own procedure under the guard, whichever
// thread gets there first.

#include "wrappers/shared/GuardedWindowProcedure.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

namespace
{
constexpr UINT question = WM_APP + 1;
constexpr LRESULT answer = 4711;

LRESULT CALLBACK ownProcedure (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == question ? answer : DefWindowProcW (window, message, wParam, lParam);
}

/** A window class of the test's own, with ownProcedure. */
struct WindowClass
{
    WindowClass()
    {
        WNDCLASSEXW description {};
        description.cbSize = sizeof (description);
        description.lpfnWndProc = ownProcedure;
        description.hInstance = GetModuleHandleW (nullptr);
        description.lpszClassName = name;
        RegisterClassExW (&description);
    }

    ~WindowClass() { UnregisterClassW (name, GetModuleHandleW (nullptr)); }

    static constexpr const wchar_t* name = L"HOLMDARVENGuardTestWindow";
};
} // namespace

TEST (GuardedWindowProcedure, TwoThreadsAtOnceLeaveTheWindowItsOwnProcedure)
{
    // Each round a new window, guarded by this thread (its owner) and another at the same moment.
    // A window left with the guard as its own procedure calls itself until the stack runs out.
    // Without the guard's lock about one round in fifteen went so under Wine: a hundred rounds
    // miss it about one run in a thousand, and each round's thread costs Wine milliseconds.
    constexpr int rounds = 100;
    const WindowClass windowClass;

    for (int round = 0; round < rounds; ++round)
    {
        const auto window = CreateWindowExW (0, WindowClass::name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                             GetModuleHandleW (nullptr), nullptr);
        ASSERT_NE (window, nullptr);

        std::atomic<int> arrived { 0 };
        const auto installAtOnce = [&] {
            ++arrived;
            while (arrived.load() < 2)
            {
            }
            GuardedWindowProcedure::install (window);
        };
        std::thread other (installAtOnce);
        installAtOnce();
        other.join();

        ASSERT_EQ (SendMessageW (window, question, 0, 0), answer) << "round " << round;
        DestroyWindow (window);
    }
}

/*
 * Creates a top-level window whose client area has the requested size, for a plug-in editor to
 * attach to as a child. processEvents pumps this thread's queue, click injects real mouse input at
 * client coordinates, and capture copies the screen under the client area into an RGB image. Each
 * returns at once when creation failed.
 */
#include "Win32HostWindow.h"

#include <windows.h>

namespace
{
constexpr const wchar_t* windowClassName = L"HolmdarvenHostWindow";

void registerWindowClass()
{
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof (windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW (nullptr);
    windowClass.hCursor = LoadCursor (nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH> (GetStockObject (BLACK_BRUSH));
    windowClass.lpszClassName = windowClassName;
    RegisterClassExW (&windowClass); // fails harmlessly once registered
}

HWND asWindow (void* handle) noexcept
{
    return static_cast<HWND> (handle);
}
} // namespace

Win32HostWindow::Win32HostWindow (int w, int h, const std::string& title, int x, int y) : width (w), height (h)
{
    registerWindowClass();

    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT frame { 0, 0, width, height };
    // AdjustWindowRect grows the rectangle by this style's caption and borders, so the client
    // area, not the outer frame, comes out width by height.
    AdjustWindowRect (&frame, style, FALSE);

    window = CreateWindowExW (0, windowClassName, juce::String (title).toWideCharPointer(), style, x, y,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              GetModuleHandleW (nullptr), nullptr);

    if (window != nullptr)
    {
        ShowWindow (asWindow (window), SW_SHOWNORMAL);
        UpdateWindow (asWindow (window));
    }
}

Win32HostWindow::~Win32HostWindow()
{
    if (window != nullptr)
        DestroyWindow (asWindow (window));
}

void Win32HostWindow::processEvents()
{
    MSG message;

    // With no window filter this drains messages for every window of the thread, plug-in children
    // included, and returns once the queue is empty.
    while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageW (&message);
    }
}

void Win32HostWindow::click (int x, int y)
{
    if (window == nullptr)
        return;

    // The mouse inputs below carry no position of their own, so the cursor is first moved to the
    // screen point.
    POINT point { x, y };
    ClientToScreen (asWindow (window), &point);
    SetCursorPos (point.x, point.y);

    INPUT inputs[2] {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput (2, inputs, sizeof (INPUT));
}

int Win32HostWindow::getNumChildWindows() const
{
    if (window == nullptr)
        return 0;

    // Only direct children, as X11HostWindow counts them.
    int count = 0;

    for (HWND child = GetWindow (asWindow (window), GW_CHILD); child != nullptr; child = GetWindow (child, GW_HWNDNEXT))
        ++count;

    return count;
}

juce::Image Win32HostWindow::capture() const
{
    if (window == nullptr)
        return {};

    // Read from the screen: its pixels, whatever window draws them.
    POINT origin { 0, 0 };
    ClientToScreen (asWindow (window), &origin);

    HDC screen = GetDC (nullptr);
    HDC memory = CreateCompatibleDC (screen);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    // A 32-bit DIB section gives direct access to its pixels through bits, four bytes each, so
    // rows need no padding.
    HBITMAP bitmap = CreateDIBSection (memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    juce::Image image;

    if (bitmap != nullptr && bits != nullptr)
    {
        auto* previous = SelectObject (memory, bitmap);

        // CAPTUREBLT includes layered windows over the area; on failure image stays empty and the
        // caller gets an invalid image.
        if (BitBlt (memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY | CAPTUREBLT))
        {
            // GdiFlush ensures GDI has finished writing the bitmap before its bits are read
            // directly.
            GdiFlush();
            image = juce::Image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
            const auto* source = static_cast<const juce::uint8*> (bits);

            for (int row = 0; row < height; ++row)
                for (int col = 0; col < width; ++col)
                {
                    // For example, with width 100 the pixel at row 2, column 3 starts at byte (2 *
                    // 100 + 3) * 4 = 812.
                    const auto* p = source + (row * width + col) * 4; // blue, green, red, unused
                    pixels.setPixelColour (col, row, juce::Colour (p[2], p[1], p[0]));
                }
        }

        // The previous bitmap goes back into the DC before deletion, since a bitmap still selected
        // into a DC cannot be deleted.
        SelectObject (memory, previous);
    }

    if (bitmap != nullptr)
        DeleteObject (bitmap);

    DeleteDC (memory);
    ReleaseDC (nullptr, screen);
    return image;
}

/*
 * Gives each panel window a real Win32 window handle and destroys it on release. The window class
 * is registered on first use, and a failed registration yields a null handle, which
 * release_window_handle accepts.
 */
#include <windows.h>

#include "host/window_handle.h"

namespace orva::host {
namespace {

const char kClassName[] = "OrvaHostPanelWindow";

bool register_class() {
    static bool done = false;
    if (done) return true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    // The error code is read only after RegisterClassA has returned 0. Any failure other than an
    // existing class leaves done false, so the next call tries again.
    done = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return done;
}

}  // namespace

// A hidden top-level window per panel window: never shown, only its handle is used.
void* make_window_handle(PanelWindow& window) {
    if (!register_class()) return nullptr;
    HWND hwnd = CreateWindowExA(0, kClassName, window.title.c_str(), WS_OVERLAPPED, 0, 0,
                                window.size.x > 0 ? window.size.x : 64, window.size.y > 0 ? window.size.y : 64,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    return hwnd;
}

void release_window_handle(PanelWindow&, void* handle) {
    if (handle != nullptr) DestroyWindow(static_cast<HWND>(handle));
}

}  // namespace orva::host

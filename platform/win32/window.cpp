/*
 * Forwards window lookup, messages and message registration to Win32, turning null arguments into
 * null or 0.
 */
#include <windows.h>

#include "platform/platform.h"

namespace orva::platform {

Window find_window(const char* class_name) {
    if (class_name == nullptr) return nullptr;
    return reinterpret_cast<Window>(FindWindowA(class_name, nullptr));
}

intptr_t send_message(Window window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    // Callers can't tell this 0 from a window that answered 0.
    if (window == nullptr) return 0;
    return static_cast<intptr_t>(SendMessageA(static_cast<HWND>(window), message, static_cast<WPARAM>(wparam),
                                              static_cast<LPARAM>(lparam)));
}

uint32_t register_window_message(const char* name) {
    // RegisterWindowMessageA also reports failure as 0, so one test covers both cases.
    if (name == nullptr || name[0] == '\0') return 0;
    return RegisterWindowMessageA(name);
}

}  // namespace orva::platform

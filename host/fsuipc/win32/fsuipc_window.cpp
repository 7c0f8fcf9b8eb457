// FSUIPC's window: a hidden top-level window of class "UIPCMAIN" whose procedure answers the
// module's message from the stand-in's table. SendMessage from the same thread calls it directly.
#include <windows.h>

#include "host/fpu.h"
#include "host/fsuipc/fsuipc_standin.h"

namespace orva::host {
namespace {

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The module sends from its own code: the stand-in answers at the host's precision.
    fpu::HostCall precision;
    auto* standin = reinterpret_cast<FsuipcStandIn*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (standin != nullptr && message == FsuipcStandIn::kMessage) {
        return static_cast<LRESULT>(standin->handle(message, static_cast<uintptr_t>(wparam), static_cast<intptr_t>(lparam)));
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

bool register_class() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "UIPCMAIN";
    registered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return registered;
}

}  // namespace

void* fsuipc_create_window(FsuipcStandIn* standin) {
    if (!register_class()) return nullptr;
    HWND window = CreateWindowExA(0, "UIPCMAIN", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) return nullptr;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(standin));
    return window;
}

void fsuipc_destroy_window(void* window) {
    if (window != nullptr) DestroyWindow(static_cast<HWND>(window));
}

}  // namespace orva::host

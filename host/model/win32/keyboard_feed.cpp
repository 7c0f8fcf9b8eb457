#include "host/model/keyboard_feed.h"

#include <windows.h>

#include <string>

namespace orva::host {
namespace {

// The stand-in's own exports for the host (host/dinput/dinput8.def).
struct Standin {
    void (*set_key)(uint32_t, int);
    void (*clear_keys)();
    void (*set_available)(int);
    void (*lose_input)(int);
};

template <typename Fn>
Fn entry(HMODULE lib, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(lib, name)));
}

// Holds four pointers or none, since load_from fills it only once all are found.
Standin g_standin{};
bool g_loaded = false;

std::string executable_path() {
    char exe[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, exe, sizeof exe);
    // A full buffer means a path cut short, which is dropped as empty.
    return std::string(exe, n < sizeof exe ? n : 0);
}

bool load_from(const std::string& dir) {
    const std::string path = dir + "\\dinput8.dll";
    HMODULE lib = LoadLibraryA(path.c_str());
    if (lib == nullptr) return false;
    const Standin s{entry<void (*)(uint32_t, int)>(lib, "orva_dinput_set_key"), entry<void (*)()>(lib, "orva_dinput_clear_keys"),
                    entry<void (*)(int)>(lib, "orva_dinput_set_available"), entry<void (*)(int)>(lib, "orva_dinput_lose_input")};
    if (s.set_key == nullptr || s.clear_keys == nullptr || s.set_available == nullptr || s.lose_input == nullptr) {
        FreeLibrary(lib);  // a dinput8.dll that is not the stand-in
        return false;
    }
    // The library is not freed from here on: these pointers lead into it.
    g_standin = s;
    g_loaded = true;
    return true;
}

const Standin& standin() {
    if (!g_loaded) {
        const std::string exe = executable_path();
        const size_t slash = exe.find_last_of("\\/");
        if (slash != std::string::npos) load_from(exe.substr(0, slash));
    }
    return g_standin;
}

}  // namespace

bool keyboard_standin_ready() { return standin().set_key != nullptr; }

void load_keyboard_standin(const std::string& dir) {
    // A folder given after a successful load has no effect.
    if (!g_loaded && !dir.empty()) load_from(dir);
    standin();
}

void feed_key(uint8_t scan_code, bool down) {
    if (const Standin& s = standin(); s.set_key != nullptr) s.set_key(scan_code, down ? 1 : 0);
}

void release_all_keys() {
    if (const Standin& s = standin(); s.clear_keys != nullptr) s.clear_keys();
}

void set_keyboard_available(bool available) {
    if (const Standin& s = standin(); s.set_available != nullptr) s.set_available(available ? 1 : 0);
}

void keyboard_lose_input(int failing_acquires) {
    if (const Standin& s = standin(); s.lose_input != nullptr) s.lose_input(failing_acquires);
}

}  // namespace orva::host

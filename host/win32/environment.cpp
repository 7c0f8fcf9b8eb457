/*
 * Sets up what code loaded into this process finds around it: environment variables, the
 * simulator's folder in the registry and the places searched for DLLs. The registry value outlasts
 * the process; the other settings do not.
 */
#include <windows.h>

#include <cstdlib>

#include "host/environment.h"

namespace orva::host {

// An empty value removes the variable, as _putenv_s defines it.
void set_environment(const char* name, const std::string& value) { _putenv_s(name, value.c_str()); }

// The simulator's own registry value, as its installer writes it.
void set_simulator_folder(const std::string& folder) {
    const char* subkey = "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";
    HKEY key = nullptr;
    // Opens the key or creates it when absent. Without the rights to write under
    // HKEY_LOCAL_MACHINE nothing is changed and the caller isn't told.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, subkey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (folder.empty()) {
        RegDeleteValueA(key, "EXE Path");
    } else {
        std::string windows_path = folder;
        for (char& c : windows_path)
            if (c == '/') c = '\\';
        // The size of a REG_SZ value includes the terminating null, hence the + 1.
        RegSetValueExA(key, "EXE Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(windows_path.c_str()),
                       static_cast<DWORD>(windows_path.size() + 1));
    }
    RegCloseKey(key);
}

void offer_libraries_from(const std::string& dir) { SetDllDirectoryA(dir.c_str()); }

void restrict_library_search_to_system() {
    // Looked up by name: older systems (and headers) may not have it.
    using SetDefault = BOOL(WINAPI*)(DWORD);
    const auto set_default = reinterpret_cast<SetDefault>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
    if (set_default != nullptr) set_default(0x00000800);  // LOAD_LIBRARY_SEARCH_SYSTEM32
}

}  // namespace orva::host

#include <windows.h>

#include <cstdlib>

#include "host/environment.h"

namespace orva::host {

void set_environment(const char* name, const std::string& value) { _putenv_s(name, value.c_str()); }

// The simulator's own registry value, as its installer writes it.
void set_simulator_folder(const std::string& folder) {
    const char* subkey = "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, subkey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (folder.empty()) {
        RegDeleteValueA(key, "EXE Path");
    } else {
        std::string windows_path = folder;
        for (char& c : windows_path)
            if (c == '/') c = '\\';
        RegSetValueExA(key, "EXE Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(windows_path.c_str()),
                       static_cast<DWORD>(windows_path.size() + 1));
    }
    RegCloseKey(key);
}

}  // namespace orva::host

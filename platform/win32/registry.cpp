#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace orva::platform {

bool registry_read_string(const char* subkey, const char* value_name, char* out, size_t capacity) {
    if (out == nullptr || capacity == 0) return false;
    out[0] = '\0';
    if (subkey == nullptr || value_name == nullptr || capacity > 0xFFFF) return false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(capacity);
    const LONG rc = RegQueryValueExA(key, value_name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size > capacity) {
        out[0] = '\0';
        return false;
    }
    // The stored data need not carry its terminator: one must fit inside the buffer.
    bool terminated = size > 0 && out[size - 1] == '\0';
    if (!terminated && size < capacity) {
        out[size] = '\0';
        terminated = true;
    }
    if (!terminated) {
        out[0] = '\0';
        return false;
    }
    if (type == REG_EXPAND_SZ) {
        // Read as a string, an expandable value comes with its environment references expanded.
        char expanded[1024];
        const DWORD limit = capacity < sizeof expanded ? static_cast<DWORD>(capacity) : DWORD{sizeof expanded};
        const DWORD n = ExpandEnvironmentStringsA(out, expanded, limit);
        if (n == 0 || n > limit) {
            out[0] = '\0';
            return false;  // does not fit: as good as missing
        }
        std::memcpy(out, expanded, n);
        out[n - 1] = '\0';
    }
    return true;
}

}  // namespace orva::platform

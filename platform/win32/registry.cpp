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
    if (size > 0 && out[size - 1] == '\0') return true;
    if (size < capacity) {
        out[size] = '\0';
        return true;
    }
    out[0] = '\0';
    return false;
}

}  // namespace orva::platform

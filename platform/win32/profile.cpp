/*
 * Reads and writes INI-style strings through the Win32 profile API, and answers two file-system
 * questions. Null sections and keys are stopped here because Windows gives them other meanings: on
 * reading they list names, on writing a null key or value deletes entries.
 */
#include <windows.h>

#include <cstdio>

#include "platform/platform.h"

namespace orva::platform {

size_t profile_read_string(const char* section, const char* key, const char* fallback, char* out, size_t capacity,
                           const char* path) {
    if (out == nullptr || capacity == 0) return 0;
    // Cleared before the remaining checks, so a rejected call still leaves a terminated string.
    out[0] = '\0';
    if (section == nullptr || key == nullptr || path == nullptr || capacity > 0xFFFF) return 0;
    const DWORD n =
        GetPrivateProfileStringA(section, key, fallback != nullptr ? fallback : "", out, static_cast<DWORD>(capacity), path);
    out[capacity - 1] = '\0';
    return n < capacity ? n : capacity - 1;
}

bool profile_write_string(const char* section, const char* key, const char* value, const char* path) {
    if (section == nullptr || key == nullptr || value == nullptr || path == nullptr) return false;
    return WritePrivateProfileStringA(section, key, value, path) != 0;
}

bool profile_write_strings(const char* section, const ProfileEntry* entries, size_t count, const char* path) {
    if (entries == nullptr || count == 0) return false;
    bool ok = true;
    // The write stands left of `&& ok`, so one failed entry does not keep the later ones from
    // being written.
    for (size_t i = 0; i < count; ++i) ok = profile_write_string(section, entries[i].key, entries[i].value, path) && ok;
    return ok;
}

bool file_readable(const char* path) {
    if (path == nullptr) return false;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

bool current_directory(char* out, size_t capacity) {
    if (out == nullptr || capacity == 0) return false;
    out[0] = '\0';
    if (capacity > 0xFFFF) capacity = 0xFFFF;
    const DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(capacity), out);
    // For a short buffer the call returns the size it needs, terminator included, hence >= and not
    // >.
    if (n == 0 || n >= capacity) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace orva::platform

// Read-only data files: a binary handle read at explicit 64-bit offsets.
#include <windows.h>

#include <cstdint>

#include "platform/platform.h"

namespace orva::platform {

DataFile data_file_open(const char* path) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    // CreateFileA reports failure with INVALID_HANDLE_VALUE, not null. It becomes null here
    // because that is what the other functions test for.
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    // Turns away pipes and consoles. If the attribute query fails it returns all bits set, so the
    // directory test rejects that case as well.
    if (GetFileType(h) != FILE_TYPE_DISK || (GetFileAttributesA(path) & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(h);
        return nullptr;
    }
    return h;
}

void data_file_close(DataFile file) {
    if (file != nullptr) CloseHandle(static_cast<HANDLE>(file));
}

int64_t data_file_size(DataFile file) {
    LARGE_INTEGER size;
    if (file == nullptr || !GetFileSizeEx(static_cast<HANDLE>(file), &size)) return -1;
    return static_cast<int64_t>(size.QuadPart);
}

// Returns the bytes read; a count below size means end of file or an error, without telling which.
size_t data_file_read_at(DataFile file, int64_t offset, void* out, size_t size) {
    if (file == nullptr || out == nullptr || offset < 0) return 0;
    size_t done = 0;
    while (done < size) {
        OVERLAPPED at{};
        const uint64_t where = static_cast<uint64_t>(offset) + done;
        // The offset is passed in two halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
        at.Offset = static_cast<DWORD>(where & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(where >> 32);
        const size_t left = size - done;
        // ReadFile takes a 32-bit count, so large reads go in steps of 1 GiB: 2.5 GiB needs at
        // least three.
        const DWORD want = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD got = 0;
        if (!ReadFile(static_cast<HANDLE>(file), static_cast<char*>(out) + done, want, &got, &at) || got == 0) break;
        done += got;
    }
    return done;
}

}  // namespace orva::platform

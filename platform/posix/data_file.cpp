// Read-only data files: positioned reads on a descriptor, no stream state to get out of step.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace orva::platform {
namespace {

// Includes the terminator, so the longest path accepted has 1023 characters.
constexpr size_t kPathCapacity = 1024;

// Handles are the descriptor plus one, so descriptor 0 is not the null handle.
int descriptor(DataFile file) { return static_cast<int>(reinterpret_cast<intptr_t>(file)) - 1; }

}  // namespace

DataFile data_file_open(const char* path) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    const size_t len = std::strlen(path);
    if (len >= kPathCapacity) return nullptr;
    char native[kPathCapacity];
    // Runs to i == len so that the terminator is copied too.
    for (size_t i = 0; i <= len; ++i) native[i] = path[i] == '\\' ? '/' : path[i];
    const int fd = ::open(native, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // open also succeeds on a directory with O_RDONLY, so the type is checked here, on the
    // descriptor that later reads use.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return reinterpret_cast<DataFile>(static_cast<intptr_t>(fd) + 1);
}

void data_file_close(DataFile file) {
    if (file != nullptr) ::close(descriptor(file));
}

int64_t data_file_size(DataFile file) {
    struct stat st {};
    if (file == nullptr || ::fstat(descriptor(file), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

size_t data_file_read_at(DataFile file, int64_t offset, void* out, size_t size) {
    if (file == nullptr || out == nullptr || offset < 0) return 0;
    size_t done = 0;
    while (done < size) {
        // pread takes its own offset and leaves the descriptor's position alone, so reads do not
        // depend on each other's order.
        const ssize_t n = ::pread(descriptor(file), static_cast<char*>(out) + done, size - done,
                                  static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (n < 0 && errno == EINTR) continue;
        // End of file and errors both stop the loop, and the bytes gathered so far still count.
        // With a 100-byte file, offset 90 and size 20, the first pass gets 10, the second gets 0,
        // and 10 is returned.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

}  // namespace orva::platform

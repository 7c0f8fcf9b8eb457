#include "module/numeric.h"

#include <cstdio>

namespace orva {

size_t format_bounded(char* out, size_t capacity, const char* fmt, ...) {
    if (out == nullptr || capacity == 0) return 0;
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(out, capacity, fmt, args);
    va_end(args);
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    return static_cast<size_t>(n) < capacity ? static_cast<size_t>(n) : capacity - 1;
}

size_t copy_bounded(char* out, size_t capacity, const char* src, size_t src_max) {
    if (out == nullptr || capacity == 0) return 0;
    size_t n = 0;
    if (src != nullptr) {
        while (n + 1 < capacity && n < src_max && src[n] != '\0') {
            out[n] = src[n];
            ++n;
        }
    }
    out[n] = '\0';
    return n;
}

}  // namespace orva

#include "module/numeric.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orva {

namespace {

// The panel formats the same texts from the same values frame after frame: a text is formatted
// once and copied while its format, its values and its buffer size stay. A text is kept by the
// format's address and characters (a format may be built in a buffer) and the bytes of each
// value, a %s by its characters; a format with anything else is always formatted.
constexpr size_t kRepeatSlots = 1024;  // a power of two
constexpr size_t kRepeatFormat = 48;
constexpr size_t kRepeatValues = 64;
constexpr size_t kRepeatText = 40;

struct Repeat {
    const char* format;  // null: an empty slot
    size_t format_length;
    size_t capacity;
    size_t values_length;
    size_t result;
    char format_text[kRepeatFormat];
    unsigned char values[kRepeatValues];
    char text[kRepeatText];
};

Repeat g_repeats[kRepeatSlots];

// The values of a call in the order of its conversions, each a fixed number of bytes by its
// conversion (a %s its length, then its characters): as many as fit, else none.
struct Values {
    unsigned char bytes[kRepeatValues];
    size_t length = 0;

    template <typename T>
    bool put(T v) {
        if (length + sizeof v > kRepeatValues) return false;
        std::memcpy(bytes + length, &v, sizeof v);
        length += sizeof v;
        return true;
    }
};

int digits_of(const char*& f) {
    int n = 0;
    while (*f >= '0' && *f <= '9') {
        if (n < 100000) n = n * 10 + (*f - '0');
        ++f;
    }
    return n;
}

// The values of the call and the format's length; false when the call is not one to keep.
bool values_of(const char* fmt, va_list args, Values& values, size_t& format_length) {
    const char* f = fmt;
    for (;; ++f) {
        while (*f != '\0' && *f != '%') ++f;
        if (*f == '\0') break;
        ++f;
        while (*f == '-' || *f == '+' || *f == ' ' || *f == '#' || *f == '0') ++f;
        if (*f == '*') {
            if (!values.put(va_arg(args, int))) return false;
            ++f;
        } else {
            digits_of(f);
        }
        int precision = -1;
        if (*f == '.') {
            ++f;
            if (*f == '*') {
                precision = va_arg(args, int);
                if (!values.put(precision)) return false;
                ++f;
            } else {
                precision = digits_of(f);
            }
        }
        int longs = 0;
        while (*f == 'h') ++f;
        while (*f == 'l') ++longs, ++f;
        bool kept = true;
        switch (*f) {
            case '%': break;
            case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'c':
                kept = longs == 0   ? values.put(va_arg(args, int))
                       : longs == 1 ? values.put(va_arg(args, long))
                                    : values.put(va_arg(args, long long));
                break;
            case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
                kept = values.put(va_arg(args, double));
                break;
            case 's': {
                const char* text = longs == 0 ? va_arg(args, const char*) : nullptr;
                if (text == nullptr) return false;
                size_t n = 0;
                while ((precision < 0 || n < static_cast<size_t>(precision)) && n <= kRepeatValues && text[n] != '\0') ++n;
                kept = values.put(n) && values.length + n <= kRepeatValues;
                if (kept) {
                    std::memcpy(values.bytes + values.length, text, n);
                    values.length += n;
                }
                break;
            }
            default: return false;  // %p, %n, long double, size types: not kept
        }
        if (!kept) return false;
    }
    format_length = static_cast<size_t>(f - fmt);
    return format_length < kRepeatFormat;
}

size_t slot_of(const char* fmt, size_t capacity, const Values& values) {
    uint64_t h = reinterpret_cast<uintptr_t>(fmt) ^ (static_cast<uint64_t>(capacity) << 40);
    size_t i = 0;
    for (; i + 8 <= values.length; i += 8) {
        uint64_t w;
        std::memcpy(&w, values.bytes + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    for (; i < values.length; ++i) h = (h ^ values.bytes[i]) * 0x100000001b3ull;
    h = (h ^ (h >> 32)) * 0xc4ceb9fe1a85ec53ull;
    return static_cast<size_t>(h >> 40) & (kRepeatSlots - 1);
}

}  // namespace

size_t format_bounded(char* out, size_t capacity, const char* fmt, ...) {
    if (out == nullptr || capacity == 0) return 0;
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    Values values;
    size_t format_length = 0;
    const bool keep = values_of(fmt, copy, values, format_length);
    va_end(copy);
    Repeat* slot = keep ? &g_repeats[slot_of(fmt, capacity, values)] : nullptr;
    if (slot != nullptr && slot->format == fmt && slot->capacity == capacity && slot->format_length == format_length &&
        slot->values_length == values.length && std::memcmp(slot->values, values.bytes, values.length) == 0 &&
        std::memcmp(slot->format_text, fmt, format_length) == 0) {
        va_end(args);
        std::memcpy(out, slot->text, slot->result + 1);
        return slot->result;
    }
    int n = std::vsnprintf(out, capacity, fmt, args);
    va_end(args);
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    const size_t written = static_cast<size_t>(n) < capacity ? static_cast<size_t>(n) : capacity - 1;
    if (slot != nullptr && written < kRepeatText) {
        slot->format = fmt;
        slot->format_length = format_length;
        slot->capacity = capacity;
        slot->values_length = values.length;
        slot->result = written;
        std::memcpy(slot->format_text, fmt, format_length);
        std::memcpy(slot->values, values.bytes, values.length);
        std::memcpy(slot->text, out, written + 1);
    }
    return written;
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

double parameter_number(const char* text, double fallback) {
    char copy[64];
    copy_bounded(copy, sizeof copy, text, sizeof copy - 1);
    const char* start = copy;
    while (*start == ' ' || *start == '\t') ++start;
    // Decimal numbers only: no hexadecimal, no "inf" or "nan" words.
    if (!((*start >= '0' && *start <= '9') || *start == '-' || *start == '+' || *start == '.')) return fallback;
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    if (end == start || !std::isfinite(v)) return fallback;
    for (const char* c = start; c < end; ++c)
        if (*c == 'x' || *c == 'X') return fallback;
    return v;
}

}  // namespace orva

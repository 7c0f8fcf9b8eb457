#include "module/numeric.h"

#include <cstdio>
#include <cstring>

namespace orva {

namespace {

// The panel formats the same texts from the same values frame after frame: a text is formatted
// once and copied while its format, its values and its buffer size stay. The key holds the
// format's characters (a format may be built in a buffer) and the bytes of each value, a %s by
// its characters; a format with anything else is always formatted.
constexpr size_t kRepeatSlots = 1024;  // a power of two
constexpr size_t kRepeatKey = 80;
constexpr size_t kRepeatText = 40;

struct RepeatKey {
    unsigned char bytes[kRepeatKey];
    size_t length = 0;
    bool usable = true;

    void add(const void* p, size_t n) {
        if (length + n > kRepeatKey) {
            usable = false;
            return;
        }
        std::memcpy(bytes + length, p, n);
        length += n;
    }
    template <typename T>
    void add_value(T v) {
        add(&v, sizeof v);
    }
};

struct Repeat {
    unsigned char key[kRepeatKey];
    size_t key_length;
    size_t capacity;  // 0: empty slot
    size_t result;
    char text[kRepeatText];
};

Repeat g_repeats[kRepeatSlots];

int digits_of(const char*& f) {
    int n = 0;
    while (*f >= '0' && *f <= '9') {
        if (n < 100000) n = n * 10 + (*f - '0');
        ++f;
    }
    return n;
}

// The key of a call: the format's characters, each conversion followed by its values (its
// characters alone decide how many bytes follow, so no two calls share a key).
void key_of(RepeatKey& key, const char* fmt, va_list args) {
    for (const char* f = fmt; key.usable; ++f) {
        const char* text = f;
        while (*f != '\0' && *f != '%') ++f;
        key.add(text, static_cast<size_t>(f - text) + 1);  // with the '%' or the end
        if (*f == '\0') return;
        const char* spec = ++f;
        while (*f == '-' || *f == '+' || *f == ' ' || *f == '#' || *f == '0') ++f;
        const bool star_width = *f == '*';
        if (star_width)
            ++f;
        else
            digits_of(f);
        bool star_precision = false;
        int precision = -1;
        if (*f == '.') {
            ++f;
            star_precision = *f == '*';
            if (star_precision)
                ++f;
            else
                precision = digits_of(f);
        }
        int longs = 0;
        while (*f == 'h') ++f;
        while (*f == 'l') ++longs, ++f;
        key.add(spec, static_cast<size_t>(f - spec) + 1);
        if (star_width) key.add_value(va_arg(args, int));
        if (star_precision) {
            precision = va_arg(args, int);
            key.add_value(precision);
        }
        switch (*f) {
            case '%': break;
            case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'c':
                if (longs == 0)
                    key.add_value(va_arg(args, int));
                else if (longs == 1)
                    key.add_value(va_arg(args, long));
                else
                    key.add_value(va_arg(args, long long));
                break;
            case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
                key.add_value(va_arg(args, double));
                break;
            case 's': {
                const char* text = longs == 0 ? va_arg(args, const char*) : nullptr;
                if (text == nullptr) {
                    key.usable = false;
                    break;
                }
                size_t n = 0;
                while ((precision < 0 || n < static_cast<size_t>(precision)) && n <= kRepeatKey && text[n] != '\0') ++n;
                key.add_value(n);
                key.add(text, n);
                break;
            }
            default: key.usable = false; break;  // %p, %n, long double, size types: not kept
        }
    }
}

size_t slot_of(const RepeatKey& key, size_t capacity) {
    uint64_t h = 0x9e3779b97f4a7c15ull ^ capacity;
    size_t i = 0;
    for (; i + 8 <= key.length; i += 8) {
        uint64_t w;
        std::memcpy(&w, key.bytes + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    for (; i < key.length; ++i) h = (h ^ key.bytes[i]) * 0x100000001b3ull;
    h ^= h >> 32;
    return static_cast<size_t>(h) & (kRepeatSlots - 1);
}

bool same_key(const Repeat& r, const RepeatKey& key, size_t capacity) {
    return r.capacity == capacity && r.key_length == key.length && std::memcmp(r.key, key.bytes, key.length) == 0;
}

}  // namespace

size_t format_bounded(char* out, size_t capacity, const char* fmt, ...) {
    if (out == nullptr || capacity == 0) return 0;
    RepeatKey key;
    va_list args;
    va_start(args, fmt);
    va_list values;
    va_copy(values, args);
    key_of(key, fmt, values);
    va_end(values);
    Repeat* slot = key.usable ? &g_repeats[slot_of(key, capacity)] : nullptr;
    if (slot != nullptr && same_key(*slot, key, capacity)) {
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
        std::memcpy(slot->key, key.bytes, key.length);
        slot->key_length = key.length;
        slot->capacity = capacity;
        slot->result = written;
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

}  // namespace orva

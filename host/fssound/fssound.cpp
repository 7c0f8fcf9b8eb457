// Stand-in for the outside sound library: the four functions the module imports by ordinal, with
// the results the real library gives (a missing file or one it cannot play fails its load),
// playing nothing.
// Every call is logged as one JSON line to the file named by ORVA_SOUND_LOG (when set). Relative
// file names resolve against ORVA_SIM_FOLDER when set, else against the current directory, as the
// real library resolves them against the simulator's folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32) && defined(__i386__)
#define FSSOUND_CALL __attribute__((stdcall))
#else
#define FSSOUND_CALL
#endif

#if defined(_WIN32)
#define FSSOUND_EXPORT
#else
#define FSSOUND_EXPORT __attribute__((visibility("default")))
#endif

namespace {

constexpr uint32_t kMaxSounds = 256;

struct Sound {
    bool live;
    int32_t volume;
    char file[260];
};

Sound g_sounds[kMaxSounds + 1];  // handle n is g_sounds[n]; 0 is never a handle
uint32_t g_next = 1;

// JSON string body: quotes, backslashes and control characters escaped.
void put_json_string(FILE* f, const char* s) {
    std::fputc('"', f);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); p != nullptr && *p != 0; ++p) {
        if (*p == '"' || *p == '\\') {
            std::fputc('\\', f);
            std::fputc(*p, f);
        } else if (*p < 0x20) {
            std::fprintf(f, "\\u%04x", *p);
        } else {
            std::fputc(*p, f);
        }
    }
    std::fputc('"', f);
}

FILE* open_log() {
    const char* path = std::getenv("ORVA_SOUND_LOG");
    if (path == nullptr || path[0] == '\0') return nullptr;
    return std::fopen(path, "ab");
}

void log_call(const char* call, uint32_t handle, const char* file, long value, long result) {
    FILE* f = open_log();
    if (f == nullptr) return;
    std::fprintf(f, "{\"call\":\"%s\",\"handle\":%lu", call, static_cast<unsigned long>(handle));
    if (file != nullptr) {
        std::fputs(",\"file\":", f);
        put_json_string(f, file);
    }
    if (std::strcmp(call, "volume") == 0) std::fprintf(f, ",\"volume\":%ld", value);
    std::fprintf(f, ",\"result\":%ld}\n", result);
    std::fclose(f);
}

// The file's path on disk: relative names against the simulator folder; '\' as the separator on
// Windows, '/' elsewhere.
bool disk_path(const char* name, char* out, size_t capacity) {
    const bool absolute = name[0] == '/' || name[0] == '\\' || (name[0] != 0 && name[1] == ':');
    const char* base = absolute ? nullptr : std::getenv("ORVA_SIM_FOLDER");
    int n = (base != nullptr && base[0] != '\0') ? std::snprintf(out, capacity, "%s/%s", base, name)
                                                 : std::snprintf(out, capacity, "%s", name);
    if (n < 0 || static_cast<size_t>(n) >= capacity) return false;
#if !defined(_WIN32)
    for (char* p = out; *p != 0; ++p) {
        if (*p == '\\') *p = '/';
    }
#endif
    return true;
}

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// A file the simulator's sound library plays: RIFF/WAVE with a PCM "fmt " chunk of 16-bit
// samples, mono or stereo, at 22050 or 44100 Hz, with a consistent block align and byte rate,
// followed by a non-empty "data" chunk of whole sample frames that lies inside the file. Other
// chunks are skipped (word-aligned, as RIFF pads odd sizes). Anything else is refused, so a
// package that loads here plays there.
bool is_playable_wave(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    bool ok = false;
    unsigned char head[12];
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long length = std::ftell(f);
        std::rewind(f);
        if (length >= 12 && std::fread(head, 1, 12, f) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
            std::memcmp(head + 8, "WAVE", 4) == 0 && uint64_t(le32(head + 4)) + 8 <= uint64_t(length)) {
            const uint64_t end = uint64_t(le32(head + 4)) + 8;
            uint64_t pos = 12;
            uint16_t align = 0;
            for (int chunks = 0; chunks < 64 && pos + 8 <= end; ++chunks) {
                unsigned char ch[8];
                if (std::fseek(f, static_cast<long>(pos), SEEK_SET) != 0 || std::fread(ch, 1, 8, f) != 8) break;
                const uint64_t size = le32(ch + 4);
                if (pos + 8 + size > end) break;
                if (std::memcmp(ch, "fmt ", 4) == 0) {
                    unsigned char fmt[16];
                    if (size < 16 || std::fread(fmt, 1, 16, f) != 16) break;
                    const uint16_t tag = le16(fmt), channels = le16(fmt + 2), block = le16(fmt + 12), bits = le16(fmt + 14);
                    const uint32_t rate = le32(fmt + 4), byte_rate = le32(fmt + 8);
                    if (tag != 1 || (channels != 1 && channels != 2) || bits != 16 || (rate != 22050 && rate != 44100) ||
                        block != channels * 2 || byte_rate != rate * block)
                        break;
                    align = block;
                } else if (std::memcmp(ch, "data", 4) == 0) {
                    ok = align != 0 && size > 0 && size % align == 0;
                    break;
                }
                pos += 8 + size + (size & 1);
            }
        }
    }
    std::fclose(f);
    return ok;
}

Sound* live_sound(uint32_t handle) {
    if (handle == 0 || handle > kMaxSounds || !g_sounds[handle].live) return nullptr;
    return &g_sounds[handle];
}

}  // namespace

extern "C" {

// Ordinal 1: load. Writes the handle and returns 1, or returns 0 (handle 0) when the file is
// missing, not a WAV file the library plays, or the table is full.
FSSOUND_EXPORT int32_t FSSOUND_CALL SoundLoad(uint32_t* handle, const char* file) {
    if (handle == nullptr) {
        log_call("load", 0, file, 0, 0);
        return 0;
    }
    char path[1024];
    int32_t result = 0;
    *handle = 0;
    if (file != nullptr && disk_path(file, path, sizeof path) && is_playable_wave(path) && g_next <= kMaxSounds) {
        const uint32_t h = g_next++;
        g_sounds[h].live = true;
        g_sounds[h].volume = 0;
        std::snprintf(g_sounds[h].file, sizeof g_sounds[h].file, "%s", file);
        *handle = h;
        result = 1;
    }
    log_call("load", *handle, file != nullptr ? file : "", 0, result);
    return result;
}

// Ordinal 7: play. Non-zero while the handle is live; 0 after a release or for a bad handle.
FSSOUND_EXPORT int32_t FSSOUND_CALL SoundPlay(uint32_t handle, int32_t flags) {
    (void)flags;
    Sound* s = live_sound(handle);
    const int32_t result = s != nullptr ? 1 : 0;
    log_call("play", handle, s != nullptr ? s->file : nullptr, 0, result);
    return result;
}

// Ordinal 12: set volume; the value is kept as given.
FSSOUND_EXPORT int32_t FSSOUND_CALL SoundVolume(uint32_t handle, int32_t volume) {
    Sound* s = live_sound(handle);
    if (s != nullptr) s->volume = volume;
    const int32_t result = s != nullptr ? 1 : 0;
    log_call("volume", handle, s != nullptr ? s->file : nullptr, volume, result);
    return result;
}

// Ordinal 14: release. The handle value stays as it was; later plays on it fail.
FSSOUND_EXPORT int32_t FSSOUND_CALL SoundRelease(uint32_t* handle) {
    const uint32_t h = handle != nullptr ? *handle : 0;
    Sound* s = live_sound(h);
    if (s != nullptr) s->live = false;
    const int32_t result = s != nullptr ? 1 : 0;
    log_call("release", h, s != nullptr ? s->file : nullptr, 0, result);
    return result;
}

#if !defined(_WIN32)
// ELF has no export ordinals: the posix library loader looks these names up.
FSSOUND_EXPORT int32_t ordinal_1(uint32_t* handle, const char* file) { return SoundLoad(handle, file); }
FSSOUND_EXPORT int32_t ordinal_7(uint32_t handle, int32_t flags) { return SoundPlay(handle, flags); }
FSSOUND_EXPORT int32_t ordinal_12(uint32_t handle, int32_t volume) { return SoundVolume(handle, volume); }
FSSOUND_EXPORT int32_t ordinal_14(uint32_t* handle) { return SoundRelease(handle); }
#endif

}  // extern "C"

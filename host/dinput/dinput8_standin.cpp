// The reference host's DirectInput 8: a stand-in dinput8.dll that the Windows host loads from its
// own folder before the module asks for "dinput8.dll" by name, so the module's own DirectInput
// code runs under the host (and under wine, where no window of the process is in the foreground
// and the real device would never deliver a key). It serves one system keyboard whose 256 key
// bytes the host sets, and answers the calls the way the real interface does: the ANSI interface
// of version 0x0800 only, the system keyboard only, the standard keyboard data format checked
// object by object, no state before a format and an acquisition, input lost until acquired again.
#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

struct Guid {
    uint32_t data1;
    uint16_t data2, data3;
    uint8_t data4[8];
};
bool same(const void* a, const Guid& b) { return a != nullptr && std::memcmp(a, &b, sizeof b) == 0; }

constexpr Guid kIidDirectInput8A = {0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
constexpr Guid kGuidSysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr Guid kGuidKey = {0x55728220, 0xD33C, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// The results DirectInput gives.
constexpr HRESULT kOk = 0;
constexpr HRESULT kFalse = 1;  // already acquired
constexpr HRESULT kInvalidParam = static_cast<HRESULT>(0x80070057);
constexpr HRESULT kNoInterface = static_cast<HRESULT>(0x80004002);
constexpr HRESULT kUnsupported = static_cast<HRESULT>(0x80004001);
constexpr HRESULT kDeviceNotRegistered = static_cast<HRESULT>(0x80040154);
constexpr HRESULT kNotAcquired = static_cast<HRESULT>(0x8007000C);
constexpr HRESULT kInputLost = static_cast<HRESULT>(0x8007001E);
constexpr HRESULT kAcquired = static_cast<HRESULT>(0x800700AA);
constexpr HRESULT kNotInitialized = static_cast<HRESULT>(0x80070015);
constexpr HRESULT kOldVersion = static_cast<HRESULT>(0x8007047E);

constexpr DWORD kExclusive = 0x1, kNonExclusive = 0x2, kForeground = 0x4, kBackground = 0x8;
constexpr DWORD kTypeButton = 0x0000000C;

struct ObjectDataFormat {
    const Guid* guid;
    DWORD offset;
    DWORD type;
    DWORD flags;
};
struct DataFormat {
    DWORD size;
    DWORD object_size;
    DWORD flags;
    DWORD data_size;
    DWORD object_count;
    const ObjectDataFormat* objects;
};

// The one keyboard of the process and what the host made of it.
struct Keyboard {
    uint8_t keys[256];
    bool available = true;  // false: DirectInput8Create fails, as without DirectInput
    bool format = false;
    bool acquired = false;
    bool lost = false;
    int failing_acquires = 0;
    HWND window = nullptr;
    DWORD level = 0;
} g;

// The standard keyboard format: 256 bytes, one button object per byte, scan code i at offset i.
bool keyboard_format(const DataFormat* f) {
    if (f == nullptr || f->size != sizeof(DataFormat) || f->object_size != sizeof(ObjectDataFormat) ||
        f->data_size != 256 || f->object_count != 256 || f->objects == nullptr) {
        return false;
    }
    for (DWORD i = 0; i < 256; ++i) {
        const ObjectDataFormat& o = f->objects[i];
        if (!same(o.guid, kGuidKey) || o.offset != i || (o.type & kTypeButton) == 0 || ((o.type >> 8) & 0xFFFF) != i)
            return false;
    }
    return true;
}

// ---- IDirectInputDevice8A ------------------------------------------------------------------------
HRESULT WINAPI device_query(void*, const void*, void** out) {
    if (out != nullptr) *out = nullptr;
    return kNoInterface;
}
ULONG WINAPI add_ref(void*) { return 1; }
ULONG WINAPI release(void*) { return 1; }
HRESULT WINAPI acquire(void*) {
    if (!g.format) return kInvalidParam;
    if (g.failing_acquires > 0) {
        --g.failing_acquires;
        return kInputLost;
    }
    const bool already = g.acquired;
    g.acquired = true;
    g.lost = false;
    return already ? kFalse : kOk;
}
HRESULT WINAPI unacquire(void*) {
    g.acquired = false;
    return kOk;
}
HRESULT WINAPI get_state(void*, DWORD size, void* data) {
    if (data == nullptr || size != 256) return kInvalidParam;
    if (g.lost) return kInputLost;
    if (!g.acquired) return kNotAcquired;
    std::memcpy(data, g.keys, 256);
    return kOk;
}
HRESULT WINAPI set_format(void*, const DataFormat* f) {
    if (g.acquired) return kAcquired;
    if (!keyboard_format(f)) return kInvalidParam;
    g.format = true;
    return kOk;
}
HRESULT WINAPI set_level(void*, HWND window, DWORD flags) {
    const bool one_mode = ((flags & kExclusive) != 0) != ((flags & kNonExclusive) != 0);
    const bool one_time = ((flags & kForeground) != 0) != ((flags & kBackground) != 0);
    if (!one_mode || !one_time) return kInvalidParam;
    // A foreground device follows a top-level window of this process.
    if ((flags & kForeground) != 0 && (window == nullptr || !IsWindow(window) || GetParent(window) != nullptr))
        return kInvalidParam;
    g.window = window;
    g.level = flags;
    return kOk;
}
HRESULT WINAPI unsupported(void*) { return kUnsupported; }

// Slots 0..31 of the interface. The module calls only those filled below; the others answer
// "unsupported" (their real signatures are not declared here, so they are for nobody to call).
void* g_device_table[32] = {};
struct Object {
    void** table;
};
Object g_device = {g_device_table};

// ---- IDirectInput8A --------------------------------------------------------------------------------
HRESULT WINAPI create_device(void*, const void* guid, void** device, void* outer) {
    if (device == nullptr) return kInvalidParam;
    *device = nullptr;
    if (outer != nullptr) return kNoInterface;
    if (!same(guid, kGuidSysKeyboard)) return kDeviceNotRegistered;
    *device = &g_device;
    return kOk;
}
void* g_input_table[11] = {};
Object g_input = {g_input_table};

void fill_tables() {
    for (void*& slot : g_device_table) slot = reinterpret_cast<void*>(unsupported);
    g_device_table[0] = reinterpret_cast<void*>(device_query);
    g_device_table[1] = reinterpret_cast<void*>(add_ref);
    g_device_table[2] = reinterpret_cast<void*>(release);
    g_device_table[7] = reinterpret_cast<void*>(acquire);
    g_device_table[8] = reinterpret_cast<void*>(unacquire);
    g_device_table[9] = reinterpret_cast<void*>(get_state);
    g_device_table[11] = reinterpret_cast<void*>(set_format);
    g_device_table[13] = reinterpret_cast<void*>(set_level);
    for (void*& slot : g_input_table) slot = reinterpret_cast<void*>(unsupported);
    g_input_table[0] = reinterpret_cast<void*>(device_query);
    g_input_table[1] = reinterpret_cast<void*>(add_ref);
    g_input_table[2] = reinterpret_cast<void*>(release);
    g_input_table[3] = reinterpret_cast<void*>(create_device);
}

}  // namespace

extern "C" {

HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, const void* iid, void** out, void* outer) {
    if (out == nullptr) return kInvalidParam;
    *out = nullptr;
    if (!g.available) return kNotInitialized;
    if (instance == nullptr) return kInvalidParam;
    if (version != 0x0800) return kOldVersion;
    if (outer != nullptr || !same(iid, kIidDirectInput8A)) return kNoInterface;
    fill_tables();
    *out = &g_input;
    return kOk;
}

// ---- the host's side ---------------------------------------------------------------------------
void orva_dinput_set_key(uint32_t scan_code, int down) {
    if (scan_code < 256) g.keys[scan_code] = down != 0 ? 0x80 : 0x00;
}
void orva_dinput_clear_keys() { std::memset(g.keys, 0, sizeof g.keys); }
void orva_dinput_set_available(int available) { g.available = available != 0; }
// Reads fail with input lost until an acquisition succeeds; the next `failing_acquires` fail too.
void orva_dinput_lose_input(int failing_acquires) {
    g.lost = true;
    g.acquired = false;
    g.failing_acquires = failing_acquires > 0 ? failing_acquires : 0;
}
// What the module made of the device: format set, acquired, the cooperative level and window.
void orva_dinput_device(int* format, int* acquired, uint32_t* level, void** window) {
    if (format != nullptr) *format = g.format ? 1 : 0;
    if (acquired != nullptr) *acquired = g.acquired ? 1 : 0;
    if (level != nullptr) *level = g.level;
    if (window != nullptr) *window = g.window;
}

}  // extern "C"

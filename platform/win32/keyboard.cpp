// The DirectInput 8 keyboard, reached through dinput8.dll loaded at run time by name (under the
// reference host its stand-in, host/dinput). The few COM interfaces and records used are declared
// here from their published binary layout.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace orva::platform {
namespace {

// Must keep the 16-byte layout of the Windows GUID, because DirectInput reads these through a
// pointer.
struct Guid {
    uint32_t data1;
    uint16_t data2, data3;
    uint8_t data4[8];
};

constexpr Guid kIidDirectInput8A = {0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
constexpr Guid kGuidSysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr Guid kGuidKey = {0x55728220, 0xD33C, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// DIOBJECTDATAFORMAT and DIDATAFORMAT (the standard keyboard format: 256 optional buttons).
struct ObjectDataFormat {
    const Guid* guid;
    uint32_t offset;
    uint32_t type;
    uint32_t flags;
};

// DirectInput checks size and object_size, so fields and their order must match DIDATAFORMAT
// exactly.
struct DataFormat {
    uint32_t size;
    uint32_t object_size;
    uint32_t flags;
    uint32_t data_size;
    uint32_t object_count;
    const ObjectDataFormat* objects;
};

// Optional lets the format be accepted although a real keyboard lacks many of the 256 keys.
constexpr uint32_t kTypeOptional = 0x80000000u;
constexpr uint32_t kTypeButton = 0x0000000Cu;
constexpr uint32_t kFormatRelativeAxes = 0x00000002u;
constexpr uint32_t kNonExclusiveForeground = 0x00000006u;  // DISCL_NONEXCLUSIVE | DISCL_FOREGROUND

// The COM methods used, by their slot in each interface's table.
using CreateDeviceFn = HRESULT(WINAPI*)(void* self, const Guid* guid, void** device, void* outer);
using AcquireFn = HRESULT(WINAPI*)(void* self);
using GetStateFn = HRESULT(WINAPI*)(void* self, DWORD size, void* data);
using SetFormatFn = HRESULT(WINAPI*)(void* self, const DataFormat* format);
using SetLevelFn = HRESULT(WINAPI*)(void* self, HWND window, DWORD flags);
using CreateFn = HRESULT(WINAPI*)(HINSTANCE instance, DWORD version, const Guid* iid, void** out, void* outer);

// Slots count from 0 in declaration order, and the first three are IUnknown's. A wrong number
// would call a different method with the wrong arguments.
constexpr int kSlotCreateDevice = 3;    // IDirectInput8A
constexpr int kSlotAcquire = 7;         // IDirectInputDevice8A
constexpr int kSlotGetDeviceState = 9;
constexpr int kSlotSetDataFormat = 11;
constexpr int kSlotSetCooperativeLevel = 13;

template <typename Fn>
Fn method(void* object, int slot) {
    // A COM object begins with the pointer to its method table. Each method takes the object
    // itself as first argument, which is why callers pass it twice.
    void** table = *static_cast<void***>(object);
    return reinterpret_cast<Fn>(table[slot]);
}

ObjectDataFormat g_objects[256];
DataFormat g_format;
void* g_input;   // IDirectInput8A, kept for the life of the process
void* g_device;  // IDirectInputDevice8A

const DataFormat* keyboard_format() {
    // Key code i is stored at byte i of the state, and its number also goes into the type from bit
    // 8 up. For i = 30 the type is 0x8000001E shifted into place as 0x80001E0C.
    for (uint32_t i = 0; i < 256; ++i) g_objects[i] = {&kGuidKey, i, kTypeOptional | kTypeButton | (i << 8), 0};
    g_format = {sizeof(DataFormat), sizeof(ObjectDataFormat), kFormatRelativeAxes, 256, 256, g_objects};
    return &g_format;
}

}  // namespace

Keyboard keyboard_open(Window window) {
    // One device serves the whole process: later calls get the same one, and their window argument
    // has no effect.
    if (g_device != nullptr) return g_device;
    if (g_input == nullptr) {
        // The library stays loaded, since the method tables reached through g_input and g_device
        // lie in it.
        HMODULE dll = LoadLibraryA("dinput8.dll");
        if (dll == nullptr) return nullptr;
        auto create = reinterpret_cast<CreateFn>(reinterpret_cast<void*>(GetProcAddress(dll, "DirectInput8Create")));
        if (create == nullptr) return nullptr;
        void* input = nullptr;
        // 0x0800 is the DirectInput interface version, 8.0.
        if (FAILED(create(GetModuleHandleA(nullptr), 0x0800, &kIidDirectInput8A, &input, nullptr)) || input == nullptr) {
            return nullptr;
        }
        g_input = input;
    }
    void* device = nullptr;
    if (FAILED(method<CreateDeviceFn>(g_input, kSlotCreateDevice)(g_input, &kGuidSysKeyboard, &device, nullptr)) ||
        device == nullptr) {
        return nullptr;
    }
    // The order matters: DirectInput refuses to acquire a device without a data format, and
    // refuses to change format or cooperative level once it is acquired.
    method<SetFormatFn>(device, kSlotSetDataFormat)(device, keyboard_format());
    method<SetLevelFn>(device, kSlotSetCooperativeLevel)(device, static_cast<HWND>(window), kNonExclusiveForeground);
    // May fail while the window is not in the foreground. The device is kept anyway;
    // keyboard_state then reports the error and keyboard_acquire can try again.
    method<AcquireFn>(device, kSlotAcquire)(device);
    g_device = device;
    return device;
}

int32_t keyboard_state(Keyboard keyboard, uint8_t keys[256]) {
    if (keys == nullptr) return static_cast<int32_t>(E_INVALIDARG);
    std::memset(keys, 0, 256);
    if (keyboard == nullptr) return static_cast<int32_t>(E_INVALIDARG);
    // The size must equal the data_size set in keyboard_format, 256. A pressed key has the high
    // bit (0x80) of its byte set.
    const HRESULT hr = method<GetStateFn>(keyboard, kSlotGetDeviceState)(keyboard, 256, keys);
    if (FAILED(hr)) {
        // Clears whatever a failed call may have left, so that on an error no key reads as held
        // down.
        std::memset(keys, 0, 256);
        return static_cast<int32_t>(hr);
    }
    return 0;
}

int32_t keyboard_acquire(Keyboard keyboard) {
    if (keyboard == nullptr) return static_cast<int32_t>(E_INVALIDARG);
    const HRESULT hr = method<AcquireFn>(keyboard, kSlotAcquire)(keyboard);
    // Acquire returns S_FALSE, a success code, when the device is already acquired; that becomes 0
    // too.
    return SUCCEEDED(hr) ? 0 : static_cast<int32_t>(hr);
}

}  // namespace orva::platform

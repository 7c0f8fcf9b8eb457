// A sound library with the four ordinals as __cdecl functions (the caller removes the arguments),
// the other calling convention the module must cope with. Plays nothing; keeps live handles.
#include <cstdint>

namespace {
bool g_live[64];
uint32_t g_next = 1;
}  // namespace

extern "C" {

int32_t SoundLoad(uint32_t* handle, const char* file) {
    if (handle == nullptr || file == nullptr || g_next >= 64) return 0;
    *handle = g_next;
    g_live[g_next++] = true;
    return 1;
}

int32_t SoundPlay(uint32_t handle, int32_t) { return handle > 0 && handle < 64 && g_live[handle] ? 1 : 0; }

int32_t SoundVolume(uint32_t handle, int32_t) { return handle > 0 && handle < 64 && g_live[handle] ? 1 : 0; }

int32_t SoundRelease(uint32_t* handle) {
    if (handle == nullptr || *handle == 0 || *handle >= 64) return 0;
    g_live[*handle] = false;
    return 1;
}

}  // extern "C"

// Stand-in for the one registry value the module reads: the simulator folder ("EXE Path") comes
// from the environment variable ORVA_REGISTRY_EXE_PATH, which the host sets (or a user exports).
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace orva::platform {

bool registry_read_string(const char* subkey, const char* value_name, char* out, size_t capacity) {
    if (out == nullptr || capacity == 0) return false;
    out[0] = '\0';
    if (subkey == nullptr || value_name == nullptr) return false;
    if (strcasecmp(subkey, "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0") != 0) return false;
    if (strcasecmp(value_name, "EXE Path") != 0) return false;
    const char* value = std::getenv("ORVA_REGISTRY_EXE_PATH");
    if (value == nullptr) return false;
    const size_t len = std::strlen(value);
    if (len >= capacity) return false;  // does not fit: as good as missing
    std::memcpy(out, value, len + 1);
    return true;
}

}  // namespace orva::platform

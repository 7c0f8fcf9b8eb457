// The Windows build's check of the scenes (run under wine by CTest): same table as the native test.
#include <cstdio>

#include "host/render/tests/scene_crcs.h"
#include "host/render/tests/scenes.h"

int main() {
    using namespace orva::host::render::scenes;
    const auto results = render_all();
    int failures = 0;
    for (size_t i = 0; i < results.size() && i < std::size(kExpected); ++i) {
        const bool ok = results[i].name == kExpected[i].name && results[i].crc == kExpected[i].crc;
        std::printf("%-14s 0x%08X %s\n", results[i].name.c_str(), results[i].crc, ok ? "ok" : "DIFFERS");
        failures += ok ? 0 : 1;
    }
    if (results.size() != std::size(kExpected)) ++failures;
    return failures == 0 ? 0 : 1;
}

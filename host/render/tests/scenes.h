// Drawings that exercise every pixel decision of the rasteriser and the renderer. Their PNG bytes
// must be the same on the Linux build and on the Windows build under wine; both check the CRC-32
// of each against scene_crcs.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva::host::render::scenes {

struct SceneResult {
    std::string name;
    uint32_t crc;
};

std::vector<SceneResult> render_all();

}  // namespace orva::host::render::scenes

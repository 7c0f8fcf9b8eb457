// CRC-32 of the PNG bytes of each scene in scenes.cpp. When the rasteriser changes on purpose,
// the native test prints the new values; the Windows build under wine must then match them too.
#pragma once

#include <cstdint>

namespace orva::host::render::scenes {

struct ExpectedCrc {
    const char* name;
    uint32_t crc;
};

inline constexpr ExpectedCrc kExpected[] = {
    {"primitives", 0xDADBED5Eu},
    {"texts", 0x749E2964u},
    {"gauge_day", 0x01D3DA15u},
    {"gauge_night", 0x9D064DE7u},
    {"window_scaled", 0xB2EC5264u},
    {"rotations", 0x8FC9CD27u},
};

}  // namespace orva::host::render::scenes

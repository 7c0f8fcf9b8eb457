// Radio frequencies as the simulator holds them: four BCD digits XYZW for 1XY.ZW MHz. COM radios
// tune 118.000-136.975 MHz in 25 kHz channels (the last digit 2 or 7 stands for .x25/.x75), NAV
// radios 108.00-117.95 MHz in 50 kHz steps. Whole-megahertz and fraction steps wrap in their band.
#pragma once

#include <cmath>
#include <cstdint>

namespace orva::host::radio {

inline uint32_t bcd4(int value) {
    value = ((value % 10000) + 10000) % 10000;
    return static_cast<uint32_t>(((value / 1000) << 12) | (((value / 100) % 10) << 8) | (((value / 10) % 10) << 4) | (value % 10));
}

inline int from_bcd4(uint32_t bcd) {
    return static_cast<int>(((bcd >> 12) & 0xF) * 1000 + ((bcd >> 8) & 0xF) * 100 + ((bcd >> 4) & 0xF) * 10 + (bcd & 0xF));
}

inline int wrap(int v, int lo, int hi) {
    const int n = hi - lo + 1;
    return lo + (((v - lo) % n) + n) % n;
}

// Megahertz part (118..136) and 25 kHz channel (0..39) of a COM value.
inline uint32_t com_whole(uint32_t bcd, int dir) {
    const int v = from_bcd4(bcd);
    const int mhz = wrap(100 + v / 100 + dir, 118, 136);
    return bcd4((mhz - 100) * 100 + v % 100);
}

inline uint32_t com_fraction(uint32_t bcd, int dir) {
    const int v = from_bcd4(bcd);
    const int zw = v % 100;
    const int khz = zw * 10 + ((zw % 10 == 2 || zw % 10 == 7) ? 5 : 0);
    const int channel = wrap(khz / 25 + dir, 0, 39);
    return bcd4((v / 100) * 100 + channel * 25 / 10);
}

inline uint32_t nav_whole(uint32_t bcd, int dir) {
    const int v = from_bcd4(bcd);
    const int mhz = wrap(100 + v / 100 + dir, 108, 117);
    return bcd4((mhz - 100) * 100 + v % 100);
}

inline uint32_t nav_fraction(uint32_t bcd, int dir) {
    const int v = from_bcd4(bcd);
    const int step = wrap((v % 100) / 5 + dir, 0, 19);
    return bcd4((v / 100) * 100 + step * 5);
}

// 110.30 -> 0x1030.
inline uint32_t nav_bcd_from_mhz(double mhz) {
    const long hundredths = std::lround(mhz * 100.0);
    return bcd4(static_cast<int>(hundredths - 10000));
}

}  // namespace orva::host::radio

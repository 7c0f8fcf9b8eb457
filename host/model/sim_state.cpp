#include "host/model/sim_state.h"

#include <cmath>
#include <cstring>

#include "module/numeric.h"

namespace orva::host {
namespace {

using K = TokenKind;

// Latitude and longitude in the units the gauges convert from: 40 007 000 per full circle for
// latitude, 2^48 per full circle for longitude.
constexpr double kLatUnitsPerDegree = 40007000.0 / 360.0;
constexpr double kLonUnitsPerDegree = 281474976710656.0 / 360.0;

// An airliner lined up on a runway, engines at idle, parking brake off, flaps 1+F, ready to go.
// The aircraft model overwrites most of these from the scenario's initial conditions.
constexpr TokenInfo kTable[] = {
    {2, K::number, 400.0 * 256.0, nullptr, "ground elevation, metres x 256"},
    {3, K::number, 12.0, nullptr, "local clock hour"},
    {4, K::number, 0.0, nullptr, "local clock minute"},
    {6, K::number, 12.0, nullptr, "UTC hour"},
    {7, K::number, 0.0, nullptr, "UTC minute"},
    {10, K::number, 1.0, nullptr, "panel lights on"},
    {11, K::number, 0.0, nullptr, "strobe lights on"},
    {13, K::number, 1.0, nullptr, "probe (pitot) heat on"},
    {14, K::number, 0.0, nullptr, "landing lights on"},
    {15, K::number, 0.0, nullptr, "smoke system on"},
    {16, K::integer, 0x0350, nullptr, "ADF frequency, BCD hundreds/tens/units"},
    {18, K::integer, 0x0000, nullptr, "ADF frequency extension: thousands (third group), tenths (lowest)"},
    {19, K::text, 0.0, "", "ADF station identifier"},
    {23, K::integer, 0x1850, nullptr, "COM1 active frequency, BCD (1XY.ZW)"},
    {24, K::integer, 0x1090, nullptr, "NAV1 active frequency, BCD (1XY.ZW)"},
    {27, K::integer, 0x1130, nullptr, "NAV2 active frequency, BCD"},
    {31, K::number, 0.0, nullptr, "NAV1 DME distance, NM"},
    {35, K::number, 0.0, nullptr, "NAV2 DME distance, NM"},
    {38, K::integer, 0x1200, nullptr, "transponder code, BCD of four octal digits"},
    {39, K::number, 0.0, nullptr, "ADF relative bearing, degrees"},
    {45, K::number, 90.0, nullptr, "VOR1 course (OBS), degrees"},
    {47, K::text, 0.0, "", "NAV1 station identifier"},
    {56, K::text, 0.0, "", "NAV2 station identifier"},
    {59, K::number, 0.0, nullptr, "VOR2 relative bearing, degrees"},
    {60, K::number, 1.0, nullptr, "on ground (1 on the ground)"},
    {61, K::number, 0.0, nullptr, "indicated airspeed, knots"},
    {63, K::number, 350.0 * 128.0, nullptr, "maximum speed, knots x 128"},
    {64, K::number, 0.0, nullptr, "Mach x 20480"},
    {65, K::number, 0.0, nullptr, "vertical speed, metres per second x 256"},
    {67, K::number, 0.0, nullptr, "stall warning"},
    {68, K::number, 0.0, nullptr, "overspeed warning"},
    {71, K::number, 47.0 * kLatUnitsPerDegree, nullptr, "latitude, 40007000 per circle"},
    {72, K::number, 8.0 * kLonUnitsPerDegree, nullptr, "longitude, 2^48 per circle"},
    {73, K::number, 400.0, nullptr, "altitude, metres"},
    {74, K::number, 1312.0, nullptr, "indicated altitude, feet"},
    {75, K::number, 1013.25, nullptr, "altimeter setting, hPa"},
    {76, K::number, 29.92, nullptr, "altimeter setting, inHg"},
    {78, K::number, 0.0, nullptr, "pitch attitude, degrees (nose up positive)"},
    {79, K::number, 0.0, nullptr, "bank angle, 0..360, 0 = wings level, right bank upward from 0"},
    {80, K::number, 0.0, nullptr, "bank angle, degrees (right positive)"},
    {81, K::number, 90.0, nullptr, "magnetic heading, degrees"},
    {82, K::number, 0.0, nullptr, "magnetic variation, degrees (magnetic = true - variation)"},
    {86, K::number, 90.0, nullptr, "true heading, degrees"},
    {103, K::number, 0.0, nullptr, "autopilot master engaged"},
    {104, K::number, 0.0, nullptr, "wing leveler engaged"},
    {105, K::number, 0.0, nullptr, "NAV hold engaged"},
    {106, K::number, 0.0, nullptr, "heading hold engaged"},
    {107, K::number, 90.0, nullptr, "autopilot selected heading, degrees"},
    {108, K::number, 0.0, nullptr, "altitude hold engaged"},
    {109, K::number, 5000.0, nullptr, "autopilot selected altitude, feet"},
    {111, K::number, 0.0, nullptr, "glide-slope hold engaged"},
    {112, K::number, 0.0, nullptr, "approach (localizer) hold engaged"},
    {115, K::number, 0.0, nullptr, "airspeed hold engaged"},
    {116, K::number, 150.0, nullptr, "autopilot airspeed, knots"},
    {117, K::number, 0.0, nullptr, "Mach hold engaged"},
    {118, K::number, 0.78, nullptr, "autopilot Mach"},
    {120, K::number, 0.0, nullptr, "autopilot vertical speed, feet per minute"},
    {123, K::number, 0.0, nullptr, "autothrottle armed"},
    {149, K::number, 13107.0, nullptr, "engine 1 oil quantity, 16384 = 20"},
    {184, K::number, 13107.0, nullptr, "engine 2 oil quantity, 16384 = 20"},
    {279, K::number, 0.0, nullptr, "electrical failure"},
    {288, K::number, 0.0, nullptr, "vacuum failure"},
    {289, K::number, 1525201.0, nullptr, "centre tank level, 8388607 = full"},
    {290, K::number, 2200.0, nullptr, "centre tank capacity, US gallons"},
    {291, K::number, 7340031.0, nullptr, "left main tank level, 8388607 = full"},
    {292, K::number, 1600.0, nullptr, "left main tank capacity, US gallons"},
    {293, K::number, 8388607.0, nullptr, "left outer tank level"},
    {294, K::number, 230.0, nullptr, "left outer tank capacity, US gallons"},
    {297, K::number, 7340031.0, nullptr, "right main tank level"},
    {298, K::number, 1600.0, nullptr, "right main tank capacity, US gallons"},
    {299, K::number, 8388607.0, nullptr, "right outer tank level"},
    {300, K::number, 230.0, nullptr, "right outer tank capacity, US gallons"},
    {303, K::number, 1630.0, nullptr, "right tank quantity, US gallons (main + outer)"},
    {304, K::number, 1630.0, nullptr, "left tank quantity, US gallons (main + outer)"},
    {305, K::number, 400.0, nullptr, "centre tank quantity, US gallons"},
    {307, K::integer, 1, nullptr, "fuel tank selector code"},
    {308, K::number, 0.0, nullptr, "crossfeed open"},
    {320, K::number, 0.0, nullptr, "left wheel brake, 0..32767"},
    {321, K::number, 0.0, nullptr, "right wheel brake, 0..32767"},
    {323, K::number, 0.0, nullptr, "parking brake, 0..32767 (32767 = set)"},
    {324, K::number, 0.0, nullptr, "spoilers armed (1)"},
    {325, K::number, 0.0, nullptr, "speed brake handle, 0..16383"},
    {326, K::number, 0.0, nullptr, "left spoiler position, 0..16384"},
    {327, K::number, 0.0, nullptr, "right spoiler position, 0..16384"},
    {328, K::number, 16384.0 / 5.0, nullptr, "flap handle, 0..16384 in equal steps"},
    {329, K::number, 16384.0 / 5.0, nullptr, "flap surface position, 0..16384"},
    {331, K::number, 1.0, nullptr, "gear handle (1 = down)"},
    {332, K::number, 16383.0, nullptr, "nose gear position, 16383 = down and locked"},
    {333, K::number, 16383.0, nullptr, "left gear position"},
    {334, K::number, 16383.0, nullptr, "right gear position"},
    {336, K::number, 0.0, nullptr, "clock second display mode"},
    {343, K::number, 0.0, nullptr, "wind speed, knots"},
    {344, K::number, 0.0, nullptr, "wind direction (from), degrees"},
    {349, K::number, 32767.0, nullptr, "stall margin, low values warn"},
    {350, K::number, 15.0 / 256.0, nullptr, "total air temperature, degrees C / 256"},
    {364, K::number, 1.0, nullptr, "battery master switch"},
    {368, K::number, 1.0, nullptr, "beacon lights on"},
    {369, K::number, 0.0, nullptr, "taxi (nose) light on"},
    {381, K::number, 0.0, nullptr, "oil pressure failure"},
    {550, K::number, 0.0, nullptr, "VOR1 relative bearing, degrees"},
    {551, K::number, 0.0, nullptr, "ground velocity along the longitudinal axis, feet per second"},
    {552, K::number, 0.0, nullptr, "ground velocity along the lateral axis, feet per second"},
    {558, K::number, 0.0, nullptr, "engine 1 throttle lever, 0..1 (below 0 reverse)"},
    {560, K::number, 1.0, nullptr, "engine 1 master switch"},
    {562, K::number, 24000.0, nullptr, "engine 1 oil pressure, 40000 = 100"},
    {565, K::number, 1.0, nullptr, "generator 1 switch"},
    {567, K::number, 1302.0, nullptr, "engine 1 EGT, degrees Rankine"},
    {568, K::number, 0.0, nullptr, "engine 2 throttle lever, 0..1"},
    {570, K::number, 1.0, nullptr, "engine 2 master switch"},
    {572, K::number, 24000.0, nullptr, "engine 2 oil pressure, 40000 = 100"},
    {575, K::number, 1.0, nullptr, "generator 2 switch"},
    {577, K::number, 1302.0, nullptr, "engine 2 EGT, degrees Rankine"},
    {604, K::number, 0.0, nullptr, "simulator time, seconds"},
    {614, K::number, 0.0, nullptr, "radio height, metres"},
    {615, K::number, 60.96, nullptr, "decision height, metres"},
    {617, K::integer, 0x2170, nullptr, "COM1 standby frequency, BCD"},
    {619, K::number, 1.0, nullptr, "navigation and logo lights on"},
    {621, K::number, 0.0, nullptr, "wing lights on"},
    {622, K::number, 0.0, nullptr, "runway turn-off lights on"},
    {624, K::number, 20.5, nullptr, "engine 1 N1, percent"},
    {625, K::number, 62.0, nullptr, "engine 1 N2, percent"},
    {638, K::number, 650.0, nullptr, "engine 1 fuel flow, pounds per hour"},
    {641, K::number, 0.0, nullptr, "engine 1 reverser, 0..1"},
    {642, K::number, 0.8, nullptr, "engine 1 vibration"},
    {643, K::number, 20.5, nullptr, "engine 2 N1, percent"},
    {644, K::number, 62.0, nullptr, "engine 2 N2, percent"},
    {657, K::number, 650.0, nullptr, "engine 2 fuel flow, pounds per hour"},
    {660, K::number, 0.0, nullptr, "engine 2 reverser, 0..1"},
    {661, K::number, 0.8, nullptr, "engine 2 vibration"},
    {732, K::number, 3000.0, nullptr, "blue hydraulic pressure, psi"},
    {733, K::number, 0.8, nullptr, "blue hydraulic reservoir, 0..1"},
    {734, K::number, 3000.0, nullptr, "green hydraulic pressure, psi"},
    {735, K::number, 0.8, nullptr, "green hydraulic reservoir, 0..1"},
    {740, K::number, 1.0, nullptr, "radio panel power switch"},
    {743, K::integer, 1, nullptr, "autobrake selector: 0 RTO, 1 OFF, 2 LOW, 3 MED, 4.., 5 MAX"},
    {751, K::number, 0.0, nullptr, "battery load, amperes"},
    {752, K::number, 28.0, nullptr, "battery 1 voltage"},
    {753, K::number, 28.0, nullptr, "main bus voltage"},
    {754, K::number, 35.0, nullptr, "main bus current, amperes"},
    {755, K::number, 28.0, nullptr, "avionics bus voltage"},
    {757, K::number, 28.0, nullptr, "battery 2 voltage"},
    {759, K::number, 28.0, nullptr, "battery bus voltage"},
    {761, K::number, 28.0, nullptr, "generator 1 voltage"},
    {763, K::number, 28.0, nullptr, "generator 2 voltage"},
    {782, K::number, 0.0, nullptr, "elevator deflection, radians"},
    {783, K::number, 0.0, nullptr, "pitch trim (take-off range -0.03..0.03)"},
    {784, K::number, 0.0, nullptr, "aileron deflection, radians"},
    {786, K::number, 0.0, nullptr, "rudder deflection, radians"},
    {787, K::number, 0.0, nullptr, "rudder trim, radians, right positive"},
    {793, K::number, 0.0, nullptr, "flight director pitch command, pixels"},
    {794, K::number, 0.0, nullptr, "flight director bank command, pixels"},
    {800, K::number, 13.0, nullptr, "static air temperature, degrees C"},
    {824, K::number, 1.0, nullptr, "hydraulic availability (1 = normal)"},
    {832, K::number, 0.0, nullptr, "ground speed, metres per second"},
    {835, K::number, 0.0, nullptr, "distance to the GPS active waypoint, metres"},
    {836, K::number, 0.0, nullptr, "GPS desired track, radians"},
    {839, K::text, 0.0, "", "GPS active waypoint identifier"},
    {848, K::number, 0.0, nullptr, "GPS drives the NAV receiver"},
    {849, K::number, 0.0, nullptr, "NAV1 course deviation, +-1 full scale, positive: course to the right"},
    {850, K::number, 0.0, nullptr, "glide slope deviation, +-1 full scale, positive: aircraft above the path"},
    {851, K::number, 0.0, nullptr, "localizer received"},
    {852, K::number, 0.0, nullptr, "glide slope received"},
    {853, K::number, 0.0, nullptr, "TO/FROM: 1 TO, -1 FROM, 0 none"},
    {854, K::number, 90.0, nullptr, "NAV1 course, degrees (localizer course when tuned to an ILS)"},
    {858, K::number, 0.0, nullptr, "NAV1 signal received"},
    {860, K::number, 0.0, nullptr, "NAV1 DME distance, NM"},
    {861, K::text, 0.0, "", "NAV1 identifier (ILS)"},
    {866, K::number, 0.0, nullptr, "rear door open, 0..1"},
    {868, K::number, 0.0, nullptr, "left door open, 0..1"},
    {869, K::number, 0.0, nullptr, "right door open, 0..1"},
    {870, K::integer, 0x1250, nullptr, "COM2 active frequency, BCD"},
    {871, K::integer, 0x2420, nullptr, "COM2 standby frequency, BCD"},
    {872, K::integer, 0x1100, nullptr, "NAV1 standby frequency, BCD"},
    {873, K::integer, 0x1170, nullptr, "NAV2 standby frequency, BCD"},
    {874, K::number, 1.0, nullptr, "COM1 audio selected"},
    {875, K::number, 0.0, nullptr, "COM2 audio selected"},
    {876, K::number, 0.0, nullptr, "both COM audio selected"},
    {877, K::number, 0.0, nullptr, "NAV1 audio"},
    {878, K::number, 0.0, nullptr, "NAV2 audio"},
    {880, K::number, 0.0, nullptr, "ADF audio"},
    {881, K::number, 0.0, nullptr, "marker audio"},
    {883, K::number, 0.0, nullptr, "engine 1 anti-ice"},
    {884, K::number, 0.0, nullptr, "engine 2 anti-ice"},
    {887, K::number, 0.0, nullptr, "engine 1 fire"},
    {888, K::number, 0.0, nullptr, "engine 2 fire"},
    {905, K::number, 0.0, nullptr, "wing anti-ice"},
};

constexpr size_t kTableSize = sizeof(kTable) / sizeof(kTable[0]);

const TokenInfo* find(panel::Token token) {
    for (const TokenInfo& row : kTable) {
        if (row.token == token) return &row;
    }
    return nullptr;
}

const std::string kEmpty;

}  // namespace

const TokenInfo* token_table(size_t* count) {
    if (count != nullptr) *count = kTableSize;
    return kTable;
}

SimState::SimState() { reset(); }

void SimState::reset() {
    numbers_.clear();
    integers_.clear();
    texts_.clear();
    for (const TokenInfo& row : kTable) {
        switch (row.kind) {
            case TokenKind::number: numbers_[row.token] = row.initial; break;
            case TokenKind::integer: integers_[row.token] = trunc_sat(row.initial); break;
            case TokenKind::text: texts_[row.token] = row.text != nullptr ? row.text : ""; break;
        }
    }
}

TokenKind SimState::kind(panel::Token token) const {
    if (integers_.count(token) != 0) return TokenKind::integer;
    if (texts_.count(token) != 0) return TokenKind::text;
    return TokenKind::number;
}

double SimState::number(panel::Token token) const {
    if (auto it = numbers_.find(token); it != numbers_.end()) return it->second;
    if (auto it = integers_.find(token); it != integers_.end()) return it->second;
    return 0.0;
}

int32_t SimState::integer(panel::Token token) const {
    if (auto it = integers_.find(token); it != integers_.end()) return it->second;
    if (auto it = numbers_.find(token); it != numbers_.end()) return trunc_sat(it->second);
    return 0;
}

const std::string& SimState::text(panel::Token token) const {
    if (auto it = texts_.find(token); it != texts_.end()) return it->second;
    return kEmpty;
}

void SimState::set_number(panel::Token token, double value) {
    if (auto it = integers_.find(token); it != integers_.end()) {
        it->second = trunc_sat(value);
        return;
    }
    if (texts_.count(token) != 0) return;
    numbers_[token] = value;
}

void SimState::set_integer(panel::Token token, int32_t value) {
    if (auto it = numbers_.find(token); it != numbers_.end()) {
        it->second = value;
        return;
    }
    if (texts_.count(token) != 0) return;
    integers_[token] = value;
}

void SimState::set_text(panel::Token token, std::string value) {
    if (numbers_.count(token) != 0 || integers_.count(token) != 0) return;
    texts_[token] = std::move(value);
}

void SimState::set(panel::Token token, double value) {
    switch (kind(token)) {
        case TokenKind::number: set_number(token, value); break;
        case TokenKind::integer: set_integer(token, trunc_sat(value)); break;
        case TokenKind::text: break;
    }
}

void SimState::fill(panel::ModuleVar& record) const {
    const panel::UniversalVar previous = record.var_value;
    panel::UniversalVar now{};
    const panel::Token token = record.id;
    const TokenInfo* row = find(token);
    const TokenKind k = kind(token);
    switch (k) {
        case TokenKind::number:
            record.var_type = panel::kVarFloat64;
            now.n = number(token);
            break;
        case TokenKind::integer:
            // BCD frequencies and codes are VAR32; other integer codes SINT32.
            record.var_type = (row != nullptr && std::strstr(row->role, "BCD") != nullptr) ? 25 : 20;
            now.raw = 0;
            now.b = integer(token);
            break;
        case TokenKind::text: {
            record.var_type = panel::kVarPVoid;
            now.raw = 0;
            now.p = text(token).c_str();
            break;
        }
    }
    if (token == 0) {
        record.var_type = panel::kVarNone;
        now.raw = 0;
    }
    record.var_old = previous;
    record.var_value = now;
}

const void* SimState::address(panel::Token token) {
    if (auto it = integers_.find(token); it != integers_.end()) return &it->second;
    if (auto it = texts_.find(token); it != texts_.end()) return it->second.c_str();
    return &numbers_[token];
}

double SimState::time_seconds() const { return number(604); }

void SimState::advance_time(double dt_seconds) { numbers_[604] = number(604) + dt_seconds; }

void SimState::set_time(double seconds) { numbers_[604] = seconds; }

}  // namespace orva::host

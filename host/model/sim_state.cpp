/*
 * Stores the simulator variables by token and hands them to the gauges. reset() first gives each
 * named token its kind, then writes the starting values; from then on the setters convert to the
 * kind a slot already has instead of changing it. Tokens 0 to 65535 index a vector, others go to a
 * map, and strings sit in a map of their own. fill() copies a value into a gauge's record, after
 * which overrides from serve_text_pointer() and serve_raw() may replace it, while address()
 * exposes the storage itself.
 */
#include "host/model/sim_state.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "module/numeric.h"

namespace orva::host {
namespace {

// Latitude and longitude in the units the gauges convert from: 40 007 000 per full circle for
// latitude, 2^48 per full circle for longitude.
constexpr double kLatUnitsPerDegree = 40007000.0 / 360.0;
constexpr double kLonUnitsPerDegree = 281474976710656.0 / 360.0;

// An airliner lined up on a runway, engines at idle, parking brake off, flaps 1+F, ready to go.
// The aircraft model overwrites most of these from the scenario's initial conditions. Every other
// named variable starts at 0 (texts empty).
constexpr Initial kInitial[] = {
    {var::ground_altitude, 400.0 * 256.0},
    {var::local_hour, 12.0},
    {var::utc_hour, 12.0},
    {var::panel_lights, 1.0},
    {var::probe_heat, 1.0},
    {var::adf_frequency, 0x0350},
    {var::adf_frequency_ext, 0x0000},
    {var::com1_active, 0x1850},
    {var::nav1_active, 0x1090},
    {var::nav2_active, 0x1130},
    {var::transponder_code, 0x1200},
    {var::vor1_course, 90.0},
    {var::on_ground, 1.0},
    {var::maximum_speed, 350.0 * 128.0},
    {var::latitude, 47.0 * kLatUnitsPerDegree},
    {var::longitude, 8.0 * kLonUnitsPerDegree},
    {var::altitude_m, 400.0},
    {var::indicated_altitude, 1312.0},
    {var::altimeter_hpa, 1013.25},
    {var::altimeter_inhg, 29.92},
    {var::heading, 90.0},
    {var::true_heading, 90.0},
    {var::ap_heading, 90.0},
    {var::ap_altitude, 5000.0},
    {var::ap_airspeed, 150.0},
    {var::ap_mach, 0.78},
    {var::engine1_oil_quantity, 13107.0},
    {var::engine2_oil_quantity, 13107.0},
    {var::centre_tank_level, 1525201.0},
    {var::centre_tank_capacity, 2200.0},
    {var::left_main_tank_level, 7340031.0},
    {var::left_main_tank_capacity, 1600.0},
    {var::left_outer_tank_level, 8388607.0},
    {var::left_outer_tank_capacity, 230.0},
    {var::right_main_tank_level, 7340031.0},
    {var::right_main_tank_capacity, 1600.0},
    {var::right_outer_tank_level, 8388607.0},
    {var::right_outer_tank_capacity, 230.0},
    {var::right_fuel_quantity, 1630.0},
    {var::left_fuel_quantity, 1630.0},
    {var::centre_fuel_quantity, 400.0},
    {var::fuel_selector, 1},
    {var::flaps_handle, 16384.0 / 5.0},
    {var::flaps_position, 16384.0 / 5.0},
    {var::gear_handle, 1.0},
    {var::nose_gear, 16383.0},
    {var::left_gear, 16383.0},
    {var::right_gear, 16383.0},
    {var::stall_margin, 32767.0},
    {var::total_air_temperature, 15.0 * 256.0},
    {var::battery_master, 1.0},
    {var::beacon_lights, 1.0},
    {var::engine1_master, 1.0},
    {var::engine1_oil_pressure, 24000.0},
    {var::generator1, 1.0},
    {var::engine1_egt, 1302.0},
    {var::engine2_master, 1.0},
    {var::engine2_oil_pressure, 24000.0},
    {var::generator2, 1.0},
    {var::engine2_egt, 1302.0},
    {var::decision_height, 60.96},
    {var::com1_standby, 0x2170},
    {var::nav_lights, 1.0},
    {var::engine1_n1, 20.5},
    {var::engine1_n2, 62.0},
    {var::engine1_fuel_flow, 650.0},
    {var::engine1_vibration, 0.8},
    {var::engine2_n1, 20.5},
    {var::engine2_n2, 62.0},
    {var::engine2_fuel_flow, 650.0},
    {var::engine2_vibration, 0.8},
    {var::blue_hydraulic_pressure, 3000.0},
    {var::blue_hydraulic_reservoir, 0.8},
    {var::green_hydraulic_pressure, 3000.0},
    {var::green_hydraulic_reservoir, 0.8},
    {var::radio_power, 1.0},
    {var::autobrake, 1},
    {var::battery1_voltage, 28.0},
    {var::main_bus_voltage, 28.0},
    {var::main_bus_current, 35.0},
    {var::avionics_bus_voltage, 28.0},
    {var::battery2_voltage, 28.0},
    {var::battery_bus_voltage, 28.0},
    {var::generator1_voltage, 28.0},
    {var::generator2_voltage, 28.0},
    {var::static_air_temperature, 13.0},
    {var::hydraulics_available, 1.0},
    {var::nav1_course, 90.0},
    {var::com2_active, 0x1250},
    {var::com2_standby, 0x2420},
    {var::nav1_standby, 0x1100},
    {var::nav2_standby, 0x1170},
    {var::com1_audio, 1.0},
};

// text() returns a reference, so a token without a string needs an object that outlives the call.
const std::string kEmpty;

}  // namespace

// BCD folds into integer here; reset() keeps the difference in the slot's bcd flag, which fill()
// needs for the record type.
TokenKind token_kind(VarKind kind) {
    switch (kind) {
        case VarKind::integer:
        case VarKind::bcd: return TokenKind::integer;
        case VarKind::text: return TokenKind::text;
        case VarKind::real:
        case VarKind::flag: break;
    }
    return TokenKind::number;
}

// Tries the names table first, then a decimal number that must use up the whole text: "61" gives
// 61, "61x" gives 0 because parsing stops at the x, and "70000" gives 0 because it exceeds 65535.
panel::Token token_from_text(std::string_view text) {
    if (const VarName* row = find_var(text)) return row->token;
    // Five characters are enough for 65535 and keep strtol far from overflow.
    if (text.empty() || text.size() > 5) return 0;
    // A string_view need not end in a null character, which strtol relies on, hence the copy.
    const std::string digits(text);
    char* end = nullptr;
    const long token = std::strtol(digits.c_str(), &end, 10);
    if (end == digits.c_str() || *end != '\0' || token <= 0 || token > 65535) return 0;
    return static_cast<panel::Token>(token);
}

// Leaves *event untouched when it returns false.
bool key_event_from_text(std::string_view text, uint32_t* event) {
    if (const KeyName* row = find_key(text)) {
        *event = row->event;
        return true;
    }
    if (text.empty() || text.size() > 12) return false;
    const std::string digits(text);
    char* end = nullptr;
    // Base 0 takes the base from the prefix, so "0x10" is 16 but "010" is octal 8. "-1" wraps to
    // the largest 64-bit value and fails the range test.
    const unsigned long long v = std::strtoull(digits.c_str(), &end, 0);
    if (end == digits.c_str() || *end != '\0' || v > 0xFFFFFFFFull) return false;
    *event = static_cast<uint32_t>(v);
    return true;
}

// slots_ is empty until reset() sizes it, and find() and at() index it without a bounds check.
SimState::SimState() { reset(); }

// Null means a token outside the slots with no entry. Inside the range an unused slot is returned
// too, so callers must also test `used`.
const SimState::Slot* SimState::find(panel::Token token) const {
    if (token >= 0 && token < kSlots) return &slots_[static_cast<size_t>(token)];
    auto it = other_.find(token);
    return it != other_.end() ? &it->second : nullptr;
}

// Unlike find(), this creates a missing entry in other_, so it belongs on write paths.
SimState::Slot& SimState::at(panel::Token token) {
    if (token >= 0 && token < kSlots) return slots_[static_cast<size_t>(token)];
    return other_[token];
}

void SimState::reset() {
    slots_.assign(static_cast<size_t>(kSlots), Slot{});
    other_.clear();
    texts_.clear();
    clear_served_as_is();
    for (const VarName& row : kVarNames) {
        Slot& s = at(row.token);
        s.used = true;
        s.kind = token_kind(row.kind);
        s.bcd = row.kind == VarKind::bcd;
        if (s.kind == TokenKind::text) texts_[row.token] = "";
    }
    // Must follow the loop above, because set() converts by the slot's kind: for a BCD token
    // 0x1850 arrives as the double 6224 and is stored as an integer with the same hex digits.
    for (const Initial& row : kInitial) set(row.token, row.initial);
}

TokenKind SimState::kind(panel::Token token) const {
    const Slot* s = find(token);
    return s != nullptr && s->used ? s->kind : TokenKind::number;
}

// Text tokens and unused slots read as 0; integers widen to double without loss.
double SimState::number(panel::Token token) const {
    const Slot* s = find(token);
    if (s == nullptr || !s->used) return 0.0;
    switch (s->kind) {
        case TokenKind::number: return s->number;
        case TokenKind::integer: return s->integer;
        case TokenKind::text: break;
    }
    return 0.0;
}

int32_t SimState::integer(panel::Token token) const {
    const Slot* s = find(token);
    if (s == nullptr || !s->used) return 0;
    switch (s->kind) {
        case TokenKind::integer: return s->integer;
        case TokenKind::number: return trunc_sat(s->number);
        case TokenKind::text: break;
    }
    return 0;
}

const std::string& SimState::text(panel::Token token) const {
    if (auto it = texts_.find(token); it != texts_.end()) return it->second;
    return kEmpty;
}

// The first write to an unused slot fixes its kind as number. Later an integer slot takes the
// value through trunc_sat, and a text slot ignores it.
void SimState::set_number(panel::Token token, double value) {
    Slot& s = at(token);
    if (s.used && s.kind == TokenKind::integer) {
        s.integer = trunc_sat(value);
        return;
    }
    if (s.used && s.kind == TokenKind::text) return;
    s.used = true;
    s.kind = TokenKind::number;
    s.number = value;
}

// The mirror of set_number(): a number slot stores the value as a double and keeps its kind, so an
// address already handed out still points at the live field.
void SimState::set_integer(panel::Token token, int32_t value) {
    Slot& s = at(token);
    if (s.used && s.kind == TokenKind::number) {
        s.number = value;
        return;
    }
    if (s.used && s.kind == TokenKind::text) return;
    s.used = true;
    s.kind = TokenKind::integer;
    s.integer = value;
}

// Takes effect on text or unused tokens; a numeric token keeps both its value and its kind.
void SimState::set_text(panel::Token token, std::string value) {
    Slot& s = at(token);
    if (s.used && s.kind != TokenKind::text) return;
    s.used = true;
    s.kind = TokenKind::text;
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
    // One look at the token's slot: the gauges read hundreds of records a frame.
    const Slot* slot = token >= 0 && token < kSlots ? &slots_[static_cast<size_t>(token)] : find(token);
    // An unused slot is treated like a missing one and yields the number 0. The integer case can
    // therefore read slot without a null test, since a null slot selects number.
    if (slot != nullptr && !slot->used) slot = nullptr;
    const TokenKind k = slot != nullptr ? slot->kind : TokenKind::number;
    switch (k) {
        case TokenKind::number:
            record.var_type = panel::kVarFloat64;
            now.n = slot != nullptr ? slot->number : 0.0;
            break;
        case TokenKind::integer:
            // BCD frequencies and codes are VAR32; other integer codes SINT32.
            record.var_type = slot->bcd ? panel::kVarVar32 : panel::kVarSint32;
            // The integer fills just part of the eight-byte value, so the rest is cleared first.
            now.raw = 0;
            now.b = slot->integer;
            break;
        case TokenKind::text: {
            record.var_type = panel::kVarPVoid;
            now.raw = 0;
            now.p = text(token).c_str();
            break;
        }
    }
    // Both maps are normally empty, and this test then spares two searches per record. A raw
    // override is applied last and wins over a text pointer for the same token.
    if (!text_pointers_.empty() || !raws_.empty()) {
        if (auto it = text_pointers_.find(token); it != text_pointers_.end()) {
            now.raw = 0;
            now.p = it->second;
        }
        if (auto it = raws_.find(token); it != raws_.end()) {
            record.var_type = it->second.var_type;
            now.raw = it->second.raw;
        }
    }
    // Comes after the overrides, so token 0 yields an empty record even when something is served
    // for it.
    if (token == 0) {
        record.var_type = panel::kVarNone;
        now.raw = 0;
    }
    record.var_old = previous;
    record.var_value = now;
}

// Claims an unused slot as a number, so a later set_integer() writes the very field whose address
// was given out. Entries in other_ are map nodes, which stay put when more are added.
const void* SimState::address(panel::Token token) {
    Slot& s = at(token);
    if (s.used && s.kind == TokenKind::integer) return &s.integer;
    if (s.used && s.kind == TokenKind::text) return texts_[token].c_str();
    s.used = true;
    s.kind = TokenKind::number;
    return &s.number;
}

void SimState::serve_text_pointer(panel::Token token, const char* text) { text_pointers_[token] = text; }

void SimState::serve_raw(panel::Token token, int32_t var_type, uint64_t raw) { raws_[token] = {var_type, raw}; }

void SimState::clear_served_as_is() {
    text_pointers_.clear();
    raws_.clear();
}

// Copies element by element instead of assigning the vector, so slot addresses survive. A slot
// used here but not in `other` is overwritten too, and so returns to unused.
void SimState::assign_values(const SimState& other) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used || other.slots_[i].used) slots_[i] = other.slots_[i];
    for (const auto& [token, s] : other.other_) other_[token] = s;
    for (const auto& [token, v] : other.texts_)
        if (std::string& mine = texts_[token]; mine != v) mine = v;  // an equal text keeps its storage
    clear_served_as_is();
}

double SimState::time_seconds() const { return number(var::simulation_time); }

// Adds to whatever the token holds, so a time written through set() is carried on from there.
void SimState::advance_time(double dt_seconds) { set_number(var::simulation_time, number(var::simulation_time) + dt_seconds); }

void SimState::set_time(double seconds) { set_number(var::simulation_time, seconds); }

}  // namespace orva::host

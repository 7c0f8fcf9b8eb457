// The settings file cycle, run by the KB gauge's draw: find the file, load every setting once 2 s
// after the first FCU update, save the periodic values every 10 s.
//
// Reads:  var::simulation_time, var::left_door, var::right_door, var::rear_door,
//         var::decision_height (read_cabin_values); state::fcu_start_time, state::chrono_mode,
//         state::chrono_start_time, state::fuel_used_1, state::fuel_used_2.
// Sends:  key::left_door_toggle, key::right_door_toggle, key::rear_door_toggle (the load opens or
//         closes a door to its stored position); the sound volume. Settings: the periodic save's
//         doors, "DecisionHeihgt", "FuelUsed1", "FuelUsed2", "ChronoValue".
// Writes: through state::settings_writes: state::settings_file_found, every setting of the load
//         (module/settings_keys.h), state::chrono_start_time, and state::fcu_start_time put back
//         when time went back.
#include "module/settings.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "guidance/efis.h"
#include "module/numeric.h"
#include "module/settings_keys.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "module/sounds.h"
#include "platform/platform.h"

namespace orva {
namespace {

constexpr const char* kSection = "ORVA";
constexpr const char* kFileName = "Talvin Gauge Config";
constexpr const char* kRegistryKey = "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";
constexpr const char* kRegistryValue = "EXE Path";
constexpr const char* kUndefined = "<UNDEFINED>";
constexpr size_t kFolderCapacity = 256;  // registry buffer; the current directory is at most 255 characters
constexpr size_t kValueCapacity = 99;
constexpr double kLoadDelaySeconds = 2.0;
constexpr double kSaveIntervalSeconds = 10.0;

char g_settings_path[512] = "";
char g_simulator_folder[256] = "";  // the folder the settings file was found in, "" until then

struct Cycle {
    bool loaded = false;
    double save_time = 0.0;  // simulator time of the last periodic save, 0 = not yet set
    bool first_save = true;
    double doors_seen[3] = {0, 0, 0};
    double decision_height_seen = 0.0;
    int32_t chrono_saved = 0;
    // The chronometer's elapsed time frozen when it stops, so a stopped chronometer saves (and
    // restores) the time it shows rather than a time that keeps growing.
    bool chrono_frozen = false;
    int32_t chrono_frozen_value = 0;
};

Cycle g_cycle;

bool build_path(const char* folder) {
    char path[sizeof g_settings_path];
    const int n = std::snprintf(path, sizeof path, "%s\\Gauges\\%s.cfg", folder, kFileName);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return false;  // would not fit: not found
    std::memcpy(g_settings_path, path, static_cast<size_t>(n) + 1);
    return true;
}

void found_in(const char* folder) {
    state::settings_writes::settings_file_found = 1;
    copy_bounded(g_simulator_folder, sizeof g_simulator_folder, folder, kFolderCapacity);
}

void set_error() { copy_bounded(g_settings_path, sizeof g_settings_path, "ERROR", 5); }

// Reads a key's text; false when the file is not found or the key is missing.
bool read_text(const char* key, char (&text)[kValueCapacity]) {
    if (state::settings_file_found == 0 || key == nullptr) return false;
    platform::profile_read_string(kSection, key, kUndefined, text, sizeof text, g_settings_path);
    return std::strcmp(text, kUndefined) != 0;
}

void write_text(const char* key, const char* text) {
    if (state::settings_file_found == 0 || key == nullptr) return;
    platform::profile_write_string(kSection, key, text, g_settings_path);  // a failed write is ignored
}

int32_t elapsed_seconds(double now) { return trunc_sat(now - state::chrono_start_time); }

// What the load and the periodic save take from the simulator besides its clock: the doors and the
// decision height, read once by each (the load's door toggles move the doors the save sees).
struct CabinValues {
    double doors[3];
    double decision_height;
};

CabinValues read_cabin_values() {
    CabinValues c;
    for (int i = 0; i < 3; ++i) c.doors[i] = sim::number(settings::kDoors[i].token);
    c.decision_height = sim::number(settings::kDecisionHeightToken);
    return c;
}

void load_all(double now) {
    const CabinValues cabin = read_cabin_values();
    int door = 0;
    for (const settings::LoadKey& k : settings::kLoadKeys) {
        int32_t v = read_setting_int(k.key, k.fallback);
        if (v < k.lo || v > k.hi) v = k.fallback;
        if (k.target != nullptr) *k.target = v;
        switch (k.after) {
            case settings::AfterLoad::nothing:
                break;
            case settings::AfterLoad::nd_mode:
                efis_update_display_kind();  // as after a click of the EFIS knobs
                break;
            case settings::AfterLoad::nd_range:
                efis_update_range();
                break;
            case settings::AfterLoad::sound_volume:
                set_sound_volume(v);
                break;
            case settings::AfterLoad::chrono_mode:
                if (state::chrono_mode != 0) {
                    // The saved value was truncated: the chronometer resumes in the middle of that
                    // second, so a start time rounded by a single-precision FPU (large simulator
                    // times keep only 24 bits) cannot land it in the second before.
                    // Elapsed seconds are never negative; a text that is no whole number reads 0.
                    int32_t value = read_setting_int(settings::kChronoValueKey, 0);
                    if (value < 0) value = 0;
                    state::settings_writes::chrono_start_time = now - (value + 0.5);
                    g_cycle.chrono_frozen = state::chrono_mode == 2;
                    g_cycle.chrono_frozen_value = value;
                }
                break;
            case settings::AfterLoad::door: {
                const settings::Door& d = settings::kDoors[door];
                if (trunc_sat(cabin.doors[door]) != v) sim::send_key(d.toggle_event, 0);
                ++door;
                break;
            }
        }
    }
}

// The keys of one periodic save, written to the file in one pass: it is done in a frame.
struct SaveBatch {
    static constexpr size_t kMost = 8;
    platform::ProfileEntry entries[kMost];
    char values[kMost][16];
    size_t count = 0;

    void add(const char* key, int32_t value) {
        if (count == kMost) return;
        format_bounded(values[count], sizeof values[count], "%d", value);
        entries[count] = {key, values[count]};
        ++count;
    }
    void write() const {
        if (state::settings_file_found == 0 || count == 0) return;
        platform::profile_write_strings(kSection, entries, count, g_settings_path);  // a failed write is ignored
    }
};

void periodic_save(double now) {
    const CabinValues cabin = read_cabin_values();
    const double (&doors)[3] = cabin.doors;
    const double decision_height = cabin.decision_height;

    if (g_cycle.first_save) {
        g_cycle.first_save = false;  // the first run only takes copies
    } else {
        SaveBatch save;
        for (int i = 0; i < 3; ++i) {
            if (doors[i] != g_cycle.doors_seen[i]) save.add(settings::kDoors[i].key, trunc_sat(doors[i]));
        }
        if (decision_height != g_cycle.decision_height_seen) {
            save.add(settings::kDecisionHeightKey, trunc_sat(decision_height));
        }
        save.add(settings::kFuelUsed1Key, trunc_sat(state::fuel_used_1));
        save.add(settings::kFuelUsed2Key, trunc_sat(state::fuel_used_2));
        const int32_t chrono =
            (state::chrono_mode == 2 && g_cycle.chrono_frozen) ? g_cycle.chrono_frozen_value : elapsed_seconds(now);
        if (state::chrono_mode != 0 && chrono != g_cycle.chrono_saved) save.add(settings::kChronoValueKey, chrono);
        save.write();
        g_cycle.chrono_saved = chrono;
    }
    for (int i = 0; i < 3; ++i) g_cycle.doors_seen[i] = doors[i];
    g_cycle.decision_height_seen = decision_height;
}

void follow_chronometer(double now) {
    if (state::chrono_mode != 2) {
        g_cycle.chrono_frozen = false;
    } else if (!g_cycle.chrono_frozen) {
        g_cycle.chrono_frozen = true;
        g_cycle.chrono_frozen_value = elapsed_seconds(now);
    }
}

// A whole number and nothing else (blanks around it are removed by the file layer).
bool parse_int(const char* text, int32_t& out) {
    if (text[0] == '\0' || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool parse_real(const char* text, double& out) {
    if (text[0] == '\0' || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(v)) return false;  // "nan" and "inf" too
    out = v;
    return true;
}

}  // namespace

int32_t read_setting_int(const char* key, int32_t fallback) {
    char text[kValueCapacity];
    int32_t v = 0;
    return read_text(key, text) && parse_int(text, v) ? v : fallback;
}

double read_setting_real(const char* key, double fallback) {
    char text[kValueCapacity];
    double v = 0.0;
    return read_text(key, text) && parse_real(text, v) ? v : fallback;
}

bool setting_present(const char* key) {
    char text[kValueCapacity];
    return read_text(key, text);
}

void write_setting_int(const char* key, int32_t value) {
    char text[16];
    format_bounded(text, sizeof text, "%d", value);
    write_text(key, text);
}

void write_setting_real(const char* key, double value) {
    if (!std::isfinite(value)) return;  // would read back as the default: keep the last good value
    char text[352];  // "%f" of the largest double
    format_bounded(text, sizeof text, "%f", value);
    write_text(key, text);
}

void locate_settings_file() {
    if (state::settings_file_found != 0) return;
    char folder[kFolderCapacity];
    if (platform::registry_read_string(kRegistryKey, kRegistryValue, folder, sizeof folder) && build_path(folder) &&
        platform::file_readable(g_settings_path)) {
        found_in(folder);
        return;
    }
    set_error();
    if (platform::current_directory(folder, sizeof folder) && build_path(folder) &&
        platform::file_readable(g_settings_path)) {
        found_in(folder);
        return;
    }
    set_error();
}

const char* settings_path() { return g_settings_path; }

const char* simulator_folder() { return g_simulator_folder; }

void settings_draw_service() {
    if (state::settings_file_found == 0) locate_settings_file();
    const double now = sim::time_seconds();
    // A clock that is not a number would stick in the stored times and stop the load and the saves.
    if (!std::isfinite(now)) return;
    // 0 stays 0: the FCU has not been updated yet.
    if (state::fcu_start_time != 0.0) sim::keep_not_after(state::settings_writes::fcu_start_time, now);
    // Timers compare elapsed times, never a stored time plus a delay: an FPU left at single
    // precision rounds such a sum to the 24 bits of a large simulator time and moves the moment.
    if (!g_cycle.loaded && state::settings_file_found != 0 && state::fcu_start_time != 0.0 &&
        now - state::fcu_start_time >= kLoadDelaySeconds) {
        load_all(now);
        g_cycle.loaded = true;
    }
    follow_chronometer(now);
    sim::keep_not_after(g_cycle.save_time, now);
    if (g_cycle.save_time == 0.0) g_cycle.save_time = now;
    if (now - g_cycle.save_time > kSaveIntervalSeconds) {
        periodic_save(now);
        g_cycle.save_time = now;
    }
}

void settings_reset() {
    g_cycle = Cycle{};
    g_settings_path[0] = '\0';
    g_simulator_folder[0] = '\0';
    state::settings_writes::settings_file_found = 0;
}

}  // namespace orva

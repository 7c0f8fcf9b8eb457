// Cockpit selections kept between flights in the settings file (section "ORVA").
#pragma once

#include <cstdint>

namespace orva {

int32_t read_setting_int(const char* key, int32_t fallback);
double read_setting_real(const char* key, double fallback);
// Whether the key is in the file at all (whatever its text).
bool setting_present(const char* key);
void write_setting_int(const char* key, int32_t value);  // written with "%d"
void write_setting_real(const char* key, double value);  // written with "%f"

// Finds the settings file from the simulator folder (registry), else the current directory.
void locate_settings_file();

// The KB gauge's draw service: locate once, load once when due, save the periodic values.
void settings_draw_service();

// The located file's path, or "ERROR" after a failed search.
const char* settings_path();
// The simulator folder the file was found in (its Gauges folder holds it); "" until found.
const char* simulator_folder();

// Back to the state at module load (not found, not loaded, no save yet): for tests.
void settings_reset();

}  // namespace orva

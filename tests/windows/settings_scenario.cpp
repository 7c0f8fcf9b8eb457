// One settings scenario, built twice: for Windows (the real registry and private-profile calls,
// run under wine) and natively (the posix port). Each run leaves its settings files and what it
// read in the folder it is given; the comparison test requires both runs to agree byte for byte.
// Usage: settings_scenario <folder>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "module/settings.h"
#include "module/settings_keys.h"
#include "module/shared_state.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The module sees the folder as the simulator shows it: a Windows path on Windows.
std::string module_path(const std::string& native) {
#ifdef _WIN32
    std::string p = native;
    for (char& c : p) {
        if (c == '/') c = '\\';
    }
    return p[0] == '\\' ? "Z:" + p : p;
#else
    return native;
#endif
}

// `terminated` false stores the text without its terminating NUL, as a careless installer may;
// `expandable` stores it as an environment reference in an expandable string value.
bool set_simulator_folder(const std::string& folder, bool terminated = true, bool expandable = false) {
#ifdef _WIN32
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0", 0, nullptr,
                        0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    std::string stored = folder;
    if (expandable) {
        if (!SetEnvironmentVariableA("ORVA_SCENARIO_FOLDER", folder.c_str())) return false;
        stored = "%ORVA_SCENARIO_FOLDER%";
    }
    const LONG rc = RegSetValueExA(key, "EXE Path", 0, expandable ? REG_EXPAND_SZ : REG_SZ,
                                   reinterpret_cast<const BYTE*>(stored.c_str()),
                                   static_cast<DWORD>(stored.size() + (terminated ? 1 : 0)));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
#else
    (void)terminated;  // an environment variable is always terminated and already expanded
    (void)expandable;
    return setenv("ORVA_REGISTRY_EXE_PATH", folder.c_str(), 1) == 0;
#endif
}

bool write_bytes(const std::filesystem::path& p, const std::string& bytes) {
    std::FILE* f = std::fopen(p.string().c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

void read_everything(std::FILE* out) {
    std::fprintf(out, "found=%d\n", orva::state::settings_file_found);
    for (const orva::settings::LoadKey& k : orva::settings::kLoadKeys) {
        std::fprintf(out, "%s=%d\n", k.key, orva::read_setting_int(k.key, k.fallback));
    }
    for (const char* key : {"StdbyAltiSettingHg", "StdbyAltiSettingHpa", "StdbyAltiSettingDelta", "DecisionHeihgt"}) {
        std::fprintf(out, "%s=%.6f\n", key, orva::read_setting_real(key, -1.0));
    }
}

struct Start {
    const char* name;
    bool exists;
    const char* bytes;
    bool registry_terminated = true;
    bool registry_expandable = false;
};

// Start files in the form both sides keep as they are: CRLF lines, no blanks around "=", no empty lines.
const Start kStarts[] = {
    {"empty", true, ""},
    {"full", true,
     "; cockpit selections\r\n[Other]\r\nNDmode=9\r\n[orva]\r\nndmode=2\r\nSeatBelt=0\r\nFD=\"1\"\r\nNAV1=1x\r\n"
     "StdbyAltiSettingHg=29.920000\r\n[Tail]\r\nZ=3\r\n"},
    {"no-section", true, "[Other]\r\nX=1\r\n"},
    {"missing", false, ""},
    {"unterminated-registry-value", true, "[ORVA]\r\nNDrange=6\r\n", false},
    {"expandable-registry-value", true, "[ORVA]\r\nNDmode=3\r\n", true, true},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_scenario <folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const Start& s : kStarts) {
        const std::filesystem::path folder = root / s.name;
        std::filesystem::create_directories(folder / "Gauges");
        if (s.exists && !write_bytes(folder / "Gauges" / "Talvin Gauge Config.cfg", s.bytes)) return 3;
        if (!set_simulator_folder(module_path(folder.string()), s.registry_terminated, s.registry_expandable)) return 4;

        orva::settings_reset();
        orva::locate_settings_file();
        std::FILE* out = std::fopen((folder / "reads.txt").string().c_str(), "wb");
        if (out == nullptr) return 5;
        read_everything(out);
        orva::write_setting_int("NDmode", 4);
        orva::write_setting_int("SeatBelt", 1);
        orva::write_setting_int("CruiseAltValue", -35000);
        orva::write_setting_real("StdbyAltiSettingHg", 30.12);
        orva::write_setting_real("StdbyAltiSettingHpa", 1013.25);
        orva::write_setting_int("DecisionHeihgt", 200);
        orva::write_setting_int("NDmode", 5);
        orva::write_setting_int("ChronoValue", 2147483647);
        read_everything(out);
        std::fclose(out);
    }
    return 0;
}

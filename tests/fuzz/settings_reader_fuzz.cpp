// Any bytes as the settings file: every key of the load is read, a few are written, and a written
// value must read back as written.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "module/settings.h"
#include "module/settings_keys.h"
#include "module/shared_state.h"
#include "platform/platform.h"

namespace {

// Empty until prepare_folder() has run, which is how that function knows its work is done.
std::string g_folder;
std::string g_file;

// rmdir removes only empty directories, so the file goes first, then Gauges, then the folder
// around it.
void remove_folder() {
    std::remove(g_file.c_str());
    rmdir((g_folder + "/Gauges").c_str());
    rmdir(g_folder.c_str());
}

void prepare_folder() {
    if (!g_folder.empty()) return;
    char pattern[] = "/tmp/orva-fuzz-settings-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    g_folder = pattern;
    const std::string gauges = g_folder + "/Gauges";
    if (mkdir(gauges.c_str(), 0700) != 0) std::abort();
    g_file = gauges + "/Talvin Gauge Config.cfg";
    // Has to be set before locate_settings_file() runs.
    setenv("ORVA_REGISTRY_EXE_PATH", g_folder.c_str(), 1);
    std::atexit(remove_folder);
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "settings fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prepare_folder();
    std::FILE* f = std::fopen(g_file.c_str(), "wb");
    if (f == nullptr) std::abort();
    // An empty input still leaves an empty file, because fopen with "wb" creates it.
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    orva::settings_reset();
    orva::locate_settings_file();
    check(orva::state::settings_file_found == 1, "file not found");

    for (const orva::settings::LoadKey& k : orva::settings::kLoadKeys) (void)orva::read_setting_int(k.key, k.fallback);
    for (const char* key : {"StdbyAltiSettingHg", "StdbyAltiSettingHpa", "StdbyAltiSettingDelta"}) {
        const double v = orva::read_setting_real(key, 1.5);
        // v == v fails for NaN; v - v is NaN for an infinity, so that fails too.
        check(v == v && v - v == 0.0, "a real that is not finite");
    }
    // Room for two characters and the terminator, so that longer values, the 11-character default
    // among them, have to be cut.
    char small[3];
    orva::platform::profile_read_string("ORVA", "NDmode", "<UNDEFINED>", small, sizeof small, g_file.c_str());
    check(std::strlen(small) < sizeof small, "unterminated read");

    // The write path: the value written is the value read back, and the file stays readable.
    const int32_t value = static_cast<int32_t>(size * 2654435761u);
    orva::write_setting_int("NDmode", value);
    // The fallback differs from value in its lowest bit, so a read that falls back cannot pass:
    // for size 0 the value is 0 and the fallback 1.
    check(orva::read_setting_int("NDmode", value ^ 1) == value, "written value does not read back");
    orva::write_setting_real("StdbyAltiSettingHg", 29.92);
    // Exact equality: the stored form of 29.92 must give back the same double.
    check(orva::read_setting_real("StdbyAltiSettingHg", 0.0) == 29.92, "written real does not read back");
    check(orva::read_setting_int("NDmode", value ^ 1) == value, "second write lost the first");
    return 0;
}

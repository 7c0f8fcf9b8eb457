#include "host/standins.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace orva::host {

StandIns::StandIns(AircraftModel& model) : model_(model) {}

StandIns::~StandIns() { set_fsuipc(false); }

void StandIns::set_fsuipc(bool on) { fsuipc_ = on; }

void StandIns::key(uint32_t scan_code, bool down) {
    if (scan_code < 256) keys_[scan_code] = down ? 0x80 : 0;
}

void prepare_standin_libraries(const std::string& dir, const std::string& sim_folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".dll")
            fs::copy_file(entry.path(), fs::path(sim_folder) / entry.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
    }
}

}  // namespace orva::host

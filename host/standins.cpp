#include "host/standins.h"

#include <filesystem>

#include "host/fsuipc/fsuipc_standin.h"
#include "host/model/keyboard_feed.h"

namespace fs = std::filesystem;

namespace orva::host {

StandIns::StandIns(AircraftModel& model) : fsuipc_(std::make_unique<FsuipcStandIn>(model)) {
    release_all_keys();
    set_keyboard_available(true);
}

StandIns::~StandIns() {
    fsuipc_->stop();
    release_all_keys();
    set_keyboard_available(true);
}

// Acts only on a change: asking for the state it already has does nothing.
void StandIns::set_fsuipc(bool on) {
    if (on && !fsuipc_->running())
        fsuipc_->start();
    else if (!on && fsuipc_->running())
        fsuipc_->stop();
}

bool StandIns::fsuipc() const { return fsuipc_->running(); }

uint32_t StandIns::fsuipc_exchanges() const { return fsuipc_->exchanges(); }

// Codes from 256 up are dropped, since the cast would wrap 256 to key 0.
void StandIns::key(uint32_t scan_code, bool down) {
    if (scan_code < 256) feed_key(static_cast<uint8_t>(scan_code), down);
}

void StandIns::set_keyboard(bool available) { set_keyboard_available(available); }

void prepare_standin_libraries(const std::string& dir, const std::string& sim_folder) {
    std::error_code ec;
    // With `ec`, a `dir` that cannot be opened gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        // Lower-cased so that `.DLL` matches too; tolower is undefined for negative chars, hence
        // the unsigned cast.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".dll")
            fs::copy_file(entry.path(), fs::path(sim_folder) / entry.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
    }
}

}  // namespace orva::host

// The outside parts the module talks to besides the host, as the host stands them in: the FSUIPC
// window, the keyboard device, and the stand-in libraries the module loads by name.
#pragma once

#include <cstdint>
#include <string>

#include "host/model/aircraft_model.h"

namespace orva::host {

class StandIns {
  public:
    explicit StandIns(AircraftModel& model);
    ~StandIns();
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;

    // FSUIPC on or off: off, no window answers, and the module's link stays silent.
    void set_fsuipc(bool on);
    bool fsuipc() const { return fsuipc_; }
    // A key held or released on the keyboard device, by scan code.
    void key(uint32_t scan_code, bool down);
    bool key_down(uint32_t scan_code) const { return scan_code < 256 && keys_[scan_code] != 0; }

  private:
    AircraftModel& model_;
    bool fsuipc_ = false;
    uint8_t keys_[256] = {};
};

// Makes the stand-in libraries of `dir` loadable by name from a module running in `sim_folder`
// (Windows finds a library by name in the current directory: they are copied there).
void prepare_standin_libraries(const std::string& dir, const std::string& sim_folder);

}  // namespace orva::host

// The outside parts the module talks to besides the host, as the host stands them in: the FSUIPC
// window, the keyboard device, and the stand-in libraries the module loads by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/model/aircraft_model.h"

namespace orva::host {

class FsuipcStandIn;

class StandIns {
  public:
    explicit StandIns(AircraftModel& model);
    ~StandIns();
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;

    // FSUIPC on or off: off, no window answers, and the module's link stays silent.
    void set_fsuipc(bool on);
    bool fsuipc() const;
    FsuipcStandIn* fsuipc_standin() { return fsuipc_.get(); }
    uint32_t fsuipc_exchanges() const;  // messages the FSUIPC window answered
    // A key held or released on the keyboard device, by scan code.
    void key(uint32_t scan_code, bool down);
    // DirectInput there or not: without it the module's keyboard open fails.
    void set_keyboard(bool available);

  private:
    std::unique_ptr<FsuipcStandIn> fsuipc_;
};

// Makes the stand-in libraries of `dir` loadable by name from a module running in `sim_folder`
// (Windows finds a library by name in the current directory: they are copied there).
void prepare_standin_libraries(const std::string& dir, const std::string& sim_folder);

}  // namespace orva::host

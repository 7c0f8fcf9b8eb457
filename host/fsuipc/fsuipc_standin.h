// Stand-in for FSUIPC: a table of numbered offsets fed by the aircraft model, answering the
// module's window message (1151) with the request buffer protocol: read records get their data
// areas filled in place, write records are stored into the table. On posix the window is an
// entry of the platform port's window table; on Windows a real hidden top-level window of class
// "UIPCMAIN". Not started (or stopped) means no window: the module's open fails silently.
// Use: FsuipcStandIn fsuipc(model); fsuipc.start(); ... fsuipc.stop() (or destroy it).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orva::host {

class AircraftModel;

class FsuipcStandIn {
  public:
    static constexpr uint32_t kMessage = 1151;  // 0x47F
    static constexpr uint32_t kVersion = 0x39990000;   // what 0x3304 reports (at least 0x19980005)
    static constexpr uint32_t kSimulator = 0xFADE0009; // 0x3308: 0xFADE and the simulator version
    static constexpr uint32_t kSlotSize = 40;
    static constexpr uint32_t kMaxSlots = 96;

    explicit FsuipcStandIn(const AircraftModel& model);
    ~FsuipcStandIn();
    FsuipcStandIn(const FsuipcStandIn&) = delete;
    FsuipcStandIn& operator=(const FsuipcStandIn&) = delete;

    bool start();  // creates the window; false when it cannot
    void stop();
    bool running() const { return window_ != nullptr; }

    // Copies the model's values into the offset table; a message does it first when the model
    // changed since, so the host only starts and stops the stand-in. Values written by a client
    // stay until overwritten.
    void refresh();

    // The window procedure's work: returns 1 when every record was handled, 0 (nothing written
    // past the buffer) for a malformed buffer or a message that is not ours.
    intptr_t handle(uint32_t message, uintptr_t length, intptr_t buffer);

    // The raw offset table (tests, and the side-stick axes a scenario may set).
    uint8_t* table() { return table_.data(); }
    void set_i16(uint32_t offset, int16_t v);
    uint16_t client_version() const;  // the last 16-bit value written to 0x330A
    uint32_t exchanges() const { return exchanges_; }

  private:
    void put(uint32_t offset, const void* bytes, uint32_t n);
    void stamp_versions();

    const AircraftModel& model_;
    std::array<uint8_t, 0x10000> table_{};
    void* window_ = nullptr;
    uint32_t exchanges_ = 0;
    uint64_t refreshed_at_ = 0;  // the model's change count the table was last filled at
};

// The window of the running platform (host/fsuipc/<port>/): creates it with a procedure that
// hands every message to `standin`, or returns null.
void* fsuipc_create_window(FsuipcStandIn* standin);
void fsuipc_destroy_window(void* window);

}  // namespace orva::host

#include "host/fsuipc/fsuipc_standin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/model/aircraft_model.h"
#include "module/numeric.h"

namespace orva::host {

FsuipcStandIn::FsuipcStandIn(const AircraftModel& model) : model_(model) {
    refresh();
}

FsuipcStandIn::~FsuipcStandIn() { stop(); }

bool FsuipcStandIn::start() {
    if (window_ == nullptr) window_ = fsuipc_create_window(this);
    return window_ != nullptr;
}

void FsuipcStandIn::stop() {
    if (window_ != nullptr) fsuipc_destroy_window(window_);
    window_ = nullptr;
}

void FsuipcStandIn::put(uint32_t offset, const void* bytes, uint32_t n) {
    if (offset >= table_.size()) return;
    n = std::min<uint32_t>(n, static_cast<uint32_t>(table_.size() - offset));
    std::memcpy(table_.data() + offset, bytes, n);
}

void FsuipcStandIn::set_i16(uint32_t offset, int16_t v) { put(offset, &v, 2); }

uint16_t FsuipcStandIn::client_version() const {
    uint16_t v;
    std::memcpy(&v, table_.data() + 0x330A, 2);
    return v;
}

void FsuipcStandIn::stamp_versions() {
    const uint32_t version = kVersion, simulator = kSimulator;
    put(0x3304, &version, 4);
    put(0x3308, &simulator, 4);
}

void FsuipcStandIn::refresh() {
    refreshed_at_ = model_.changes();
    stamp_versions();
    // Throttle axis from the pilot's lever: percent = (raw + 16193) x 100 / 32385 in the module,
    // so the axis is rounded up to give a lever of p % as p.
    const double lever = std::clamp(model_.thrust_lever(), 0.0, 1.0);
    const int16_t throttle = static_cast<int16_t>(std::clamp(std::ceil(lever * 32385.0 - 16193.0), -16384.0, 16383.0));
    put(0x332E, &throttle, 2);
    const int16_t pitch = model_.stick_pitch(), roll = model_.stick_roll();
    put(0x3328, &pitch, 2);
    put(0x332A, &roll, 2);
    const int32_t zfw = trunc_sat(model_.zero_fuel_weight_lb() * 256.0);  // pounds x 256
    put(0x3BFC, &zfw, 4);
    const int32_t pushback = model_.pushback_state();
    put(0x31F0, &pushback, 4);
    char flight[16] = {};
    std::strncpy(flight, model_.flight_number().c_str(), 14);
    put(0x3130, flight, 15);
    const auto& traffic = model_.traffic();
    const uint16_t slot = kSlotSize, count = static_cast<uint16_t>(std::min<size_t>(traffic.size(), kMaxSlots));
    put(0xF000, &slot, 2);
    put(0xF002, &count, 2);
    for (uint32_t i = 0; i < kMaxSlots; ++i) {
        uint8_t rec[kSlotSize] = {};
        if (i < count) {
            const auto& t = traffic[i];
            const float lat = static_cast<float>(t.lat_deg), lon = static_cast<float>(t.lon_deg), alt = static_cast<float>(t.alt_ft);
            std::memcpy(rec + 0, &t.id, 4);
            std::memcpy(rec + 4, &lat, 4);
            std::memcpy(rec + 8, &lon, 4);
            std::memcpy(rec + 12, &alt, 4);
        }
        put(0xF080 + i * kSlotSize, rec, kSlotSize);
    }
}

intptr_t FsuipcStandIn::handle(uint32_t message, uintptr_t length, intptr_t buffer) {
    if (message != kMessage || buffer == 0) return 0;
    ++exchanges_;
    // The model's values of this moment. The version words are FSUIPC's own: a client's version
    // written to 0x330A (inside the 4 bytes read at 0x3308) does not change what 0x3308 reads.
    if (model_.changes() != refreshed_at_)
        refresh();
    else
        stamp_versions();
    auto* base = reinterpret_cast<uint8_t*>(buffer);
    // Walk the records inside `length` bytes; the terminator may follow them. A record that does
    // not fit ends the exchange with a failure and nothing written outside it.
    uintptr_t pos = 0;
    while (pos + 4 <= length) {
        uint32_t kind, offset, n;
        std::memcpy(&kind, base + pos, 4);
        if (kind == 0) break;
        if (pos + 12 > length) return 0;
        std::memcpy(&offset, base + pos + 4, 4);
        std::memcpy(&n, base + pos + 8, 4);
        if (kind == 1) {
            if (n > length || pos + 16 + n > length) return 0;
            // Offsets past the table's end read as zeros.
            uint8_t* data = base + pos + 16;
            const uint64_t inside = offset < table_.size() ? std::min<uint64_t>(n, table_.size() - offset) : 0;
            if (inside != 0) std::memcpy(data, table_.data() + offset, inside);
            if (inside < n) std::memset(data + inside, 0, n - inside);
            pos += 16 + n;
        } else if (kind == 2) {
            if (n > length || pos + 12 + n > length) return 0;
            const uint8_t* data = base + pos + 12;
            for (uint32_t i = 0; i < n; ++i) {
                const uint64_t at = static_cast<uint64_t>(offset) + i;
                if (at < table_.size()) table_[at] = data[i];
            }
            pos += 12 + n;
        } else {
            return 0;
        }
    }
    return 1;
}

}  // namespace orva::host

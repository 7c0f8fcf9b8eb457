// A small simulator behind ImportTable for programs that drive the module's objects without the
// host (benchmarks, the checks run under wine): every token served in the kind the names table
// gives it, texts by token, the GPS block published under "FS2002 GPS DATA".
#pragma once

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "module/linkage.h"
#include "module/sim_names.h"

namespace orva::testing {

class SmallSim {
  public:
    SmallSim() {
        table_.initialize_var = initialize_var;
        table_.lookup_var = lookup_var;
        table_.initialize_var_by_name = initialize_var_by_name;
        active_ = this;
        ImportTable.panels.table = &table_;
    }
    ~SmallSim() {
        ImportTable.panels.table = nullptr;
        active_ = nullptr;
    }
    SmallSim(const SmallSim&) = delete;
    SmallSim& operator=(const SmallSim&) = delete;

    double& value(panel::Token t) { return values_[t > 0 && t < kTokens ? t : 0]; }
    void text(panel::Token t, const std::string& s) { texts_[t] = s; }
    panel::GpsInfo gps{};
    bool publish_gps = true;

  private:
    static constexpr panel::Token kTokens = 1024;

    static int32_t served_type(panel::Token token) {
        const VarName* row = find_var(token);
        if (row == nullptr) return panel::kVarFloat64;
        switch (row->kind) {
            case VarKind::integer: return panel::kVarSint32;
            case VarKind::bcd: return panel::kVarVar32;
            case VarKind::text: return panel::kVarPVoid;
            default: return panel::kVarFloat64;
        }
    }
    static void ORVA_STDCALL initialize_var(panel::ModuleVar* v) { v->var_type = served_type(v->id); }
    static void ORVA_STDCALL lookup_var(panel::ModuleVar* v) {
        v->var_value.raw = 0;
        const double number = v->id > 0 && v->id < kTokens ? active_->values_[v->id] : 0.0;
        switch (v->var_type) {
            case panel::kVarSint32:
            case panel::kVarVar32: v->var_value.b = static_cast<int32_t>(number); break;
            case panel::kVarPVoid: {
                auto it = active_->texts_.find(v->id);
                v->var_value.p = it != active_->texts_.end() ? it->second.c_str() : "";
                break;
            }
            default: v->var_value.n = number; break;
        }
    }
    static void ORVA_STDCALL initialize_var_by_name(panel::ModuleVar* v, const char* name) {
        v->var_ptr = active_->publish_gps && std::strcmp(name, "FS2002 GPS DATA") == 0 ? &active_->gps : nullptr;
    }

    static inline SmallSim* active_ = nullptr;
    double values_[kTokens] = {};
    std::map<panel::Token, std::string> texts_;
    panel::PanelsTable table_{};
};

// The 48.16 fixed point of the GPS block's positions: the value times 2^32, the low 16 bits clear.
inline void put_gps_fixed(void* field, double value) {
    const auto raw = static_cast<int64_t>(std::llround(value * 4294967296.0)) & ~int64_t{0xFFFF};
    std::memcpy(field, &raw, sizeof raw);
}

// A GPS waypoint record at a position in degrees.
inline panel::GpsWpInfo gps_waypoint(const char* ident, double lat_deg, double lon_deg) {
    panel::GpsWpInfo w{};
    w.dwSize = sizeof w;
    put_gps_fixed(&w.vPosition.lat, lat_deg * 40007000.0 / 360.0);
    put_gps_fixed(&w.vPosition.lon, lon_deg / 360.0 * 4294967296.0);
    for (size_t i = 0; i + 1 < sizeof w.szName && ident[i] != '\0'; ++i) w.szName[i] = ident[i];
    return w;
}

// The ND's gauge header from Linkage.
inline panel::GaugeHeader* gauge_named(const char* name) {
    for (size_t i = 0; i < kGaugeCount; ++i) {
        panel::GaugeHeader* g = Linkage.gauges[i];
        if (g != nullptr && std::strcmp(g->gauge_name, name) == 0) return g;
    }
    return nullptr;
}

}  // namespace orva::testing

// GPS: the flight plan, the active waypoint sequenced along it, and the "FS2002 GPS DATA" block
// the navigation display reads.
#include <cstring>

#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

// SIF48 / ANGL48 as the GPS block carries them: a 64-bit value whose top 48 bits are the fixed
// point number (integer + fraction / 65536), the low 16 bits zero.
void put_fixed(void* field, double value_times_65536) {
    // The caller has already scaled by 65536, so 1.5 arrives as 98304 and the shift leaves 1 in
    // the upper 32 bits and one half in the 16 below. The cast to unsigned comes before the shift
    // so that negative values keep their two's complement bits.
    const int64_t fixed = static_cast<int64_t>(std::llround(value_times_65536));
    const uint64_t raw = static_cast<uint64_t>(fixed) << 16;
    std::memcpy(field, &raw, 8);
}

// Latitude goes in as metres from the equator, longitude as a share of a full circle of 2^32,
// altitude as metres. 90 degrees east is a quarter circle, 2^30. The wrap keeps longitude within
// half a turn, which the 32-bit signed integer part needs.
panel::LatLonAlt lat_lon_alt(double lat_deg, double lon_deg, double alt_m) {
    panel::LatLonAlt v{};
    put_fixed(&v.lat, lat_deg * kMetresPerLatDegree * 65536.0);
    put_fixed(&v.lon, wrap180(lon_deg) / 360.0 * 4294967296.0 * 65536.0);
    put_fixed(&v.alt, alt_m * 65536.0);
    return v;
}

// Owns the memory the published block points to: gps_block leads to gps_, and its pWpData into
// wp_records_. Both pointers are good only while this object lives, and the records are rewritten
// on each step with a plan.
class Gps final : public System {
  public:
    using System::System;

    void configure(const nlohmann::json& a) override {
        // The old plan goes even when the document brings no new one.
        a_.plan.clear();
        a_.active_wp = 0;
        if (auto it = a.find("flight_plan"); it != a.end() && it->is_array()) {
            for (const auto& w : *it) {
                if (!w.is_object()) continue;
                a_.plan.push_back({str(w, "ident", ""), num(w, "lat", 0), num(w, "lon", 0), num(w, "alt_ft", 0)});
            }
            // The first leg runs from waypoint 0 to waypoint 1; a plan of one waypoint has no leg
            // and stays at index 0.
            if (a_.plan.size() > 1) a_.active_wp = 1;
        }
    }

    void settle() override { step(0); }

    // Nothing here depends on the time step: all is worked out from the present position, which is
    // why settle can call it with 0.
    void step(double) override {
        SimState& s = s_;
        const Aircraft::Flight& f = a_.f;
        if (a_.plan.empty()) {
            s.set_number(var::gps_waypoint_distance, 0);
            s.set_number(var::gps_desired_track, 0);
            s.set_text(var::gps_waypoint_ident, "");
            // Readers must not keep the block of an earlier plan. The return also keeps the
            // indexing below off an empty plan.
            a_.gps_block = nullptr;
            return;
        }
        // Sequence the active waypoint within half a mile of it, or once it lies behind the aircraft
        // along its leg (a turn wider than half a mile would otherwise circle it).
        while (a_.active_wp + 1 < a_.plan.size()) {
            // One step may pass several waypoints. The loop condition stops at the last one, so
            // the index stays valid.
            const Waypoint& w = a_.plan[a_.active_wp];
            const double d = distance_m(f.lat_deg, f.lon_deg, w.lat_deg, w.lon_deg);
            bool passed = false;
            if (a_.active_wp > 0) {
                const Waypoint& p = a_.plan[a_.active_wp - 1];
                const double leg = bearing_deg(p.lat_deg, p.lon_deg, w.lat_deg, w.lon_deg);
                // On a leg of 090 with the waypoint now bearing 200, the difference is 110 and it
                // counts as passed. The wrap makes 350 against 010 a difference of 20, not 340.
                passed = std::fabs(wrap180(bearing_deg(f.lat_deg, f.lon_deg, w.lat_deg, w.lon_deg) - leg)) > 90.0;
            }
            if (d >= 926.0 && !passed) break;
            ++a_.active_wp;
        }
        const Waypoint& next = a_.plan[a_.active_wp];
        // With no leg behind it, the waypoint stands in as its own predecessor, the leg becomes
        // the direct bearing and the cross-track stays 0.
        const Waypoint& prev = a_.plan[a_.active_wp > 0 ? a_.active_wp - 1 : 0];
        const double magvar = s.number(var::magnetic_variation);
        const double dist = distance_m(f.lat_deg, f.lon_deg, next.lat_deg, next.lon_deg);
        const double brg_true = bearing_deg(f.lat_deg, f.lon_deg, next.lat_deg, next.lon_deg);
        const double leg_true = a_.active_wp > 0 ? bearing_deg(prev.lat_deg, prev.lon_deg, next.lat_deg, next.lon_deg) : brg_true;
        // Cross-track: distance from the leg, right of it positive.
        double xtk = 0;
        if (a_.active_wp > 0) {
            const double d_prev = distance_m(prev.lat_deg, prev.lon_deg, f.lat_deg, f.lon_deg);
            const double b_prev = bearing_deg(prev.lat_deg, prev.lon_deg, f.lat_deg, f.lon_deg);
            // At 10000 m from the previous waypoint and 6 degrees right of the leg, this gives
            // about 1045 m.
            xtk = d_prev * det::sin((b_prev - leg_true) * kDeg);
        }
        s.set_number(var::gps_waypoint_distance, dist);
        s.set_number(var::gps_desired_track, wrap360(leg_true - magvar) * kDeg);
        s.set_text(var::gps_waypoint_ident, next.ident);

        // Resizing may move the records, so pWpData is taken from the vector afterwards.
        wp_records_.resize(a_.plan.size());
        for (size_t i = 0; i < a_.plan.size(); ++i) {
            panel::GpsWpInfo& w = wp_records_[i];
            // Clearing the record first also ends the name with a zero: the copy below stops one
            // byte short of the field.
            w = {};
            w.dwSize = sizeof(panel::GpsWpInfo);
            w.vPosition = lat_lon_alt(a_.plan[i].lat_deg, a_.plan[i].lon_deg, a_.plan[i].alt_ft / kFeetPerMetre);
            const double leg = i + 1 < a_.plan.size()
                                   ? bearing_deg(a_.plan[i].lat_deg, a_.plan[i].lon_deg, a_.plan[i + 1].lat_deg, a_.plan[i + 1].lon_deg)
                                   : 0.0;
            w.dHeading = wrap360(leg - magvar) * kDeg;
            w.dSpeed = s.number(var::ground_speed);
            w.dAltitude = a_.plan[i].alt_ft / kFeetPerMetre;
            std::strncpy(w.szName, a_.plan[i].ident.c_str(), sizeof w.szName - 1);
        }
        panel::GpsInfo& g = gps_;
        g = {};
        g.dwSize = sizeof(panel::GpsInfo);
        g.dwUpdateRequest = 0;
        g.vPosition = lat_lon_alt(f.lat_deg, f.lon_deg, f.alt_ft / kFeetPerMetre);
        g.dMagvar = magvar * kDeg;
        g.dGroundSpeed = s.number(var::ground_speed);
        g.dGroundHeading = f.true_hdg * kDeg;
        g.dGroundTrack = wrap360(f.true_hdg - magvar) * kDeg;
        g.bIsFlightPlanAvailable = 1;
        g.bIsActiveWaypoint = 1;
        g.bIsDirectTo = 0;
        g.lNextWp = static_cast<uint32_t>(a_.active_wp);
        g.vWpNext = lat_lon_alt(next.lat_deg, next.lon_deg, next.alt_ft / kFeetPerMetre);
        g.vWpPrevious = lat_lon_alt(prev.lat_deg, prev.lon_deg, prev.alt_ft / kFeetPerMetre);
        g.dWpDistance = dist;
        g.dWpBearing = wrap360(brg_true - magvar) * kDeg;
        g.dWpCrossTrk = xtk;
        g.dWpReqHeading = wrap360(leg_true - magvar) * kDeg;
        // Steers back to the leg by one degree per 100 m off it, at most 30. On a leg of 090
        // magnetic, 1000 m to the right gives 080.
        g.dAPHeading = wrap360(leg_true - magvar - clamp(xtk / 100.0, -30, 30)) * kDeg;
        g.lWpCounts = static_cast<uint32_t>(wp_records_.size());
        g.pWpData = wp_records_.data();
        a_.gps_block = &gps_;
    }

  private:
    std::vector<panel::GpsWpInfo> wp_records_;
    panel::GpsInfo gps_{};
};

}  // namespace

std::unique_ptr<System> make_gps(Aircraft& a) { return std::make_unique<Gps>(a); }

}  // namespace orva::host

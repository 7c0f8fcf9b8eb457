// Radios and navaids: COM and NAV active and standby frequencies, the ADF, the transponder, the
// audio selections and the radio power; each step the ILS of the scenario's runway, the VOR/DME
// stations and the NDB of its navaids, and else the stations of the navigation database in the
// simulator folder, as the receivers get them.
#include "host/model/model_math.h"
#include "host/model/navdata_stations.h"
#include "host/model/radio_bcd.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class Radios final : public System {
  public:
    using System::System;

    void keys(KeyTable& k) override {
        auto tune = [this](KeyTable& k, uint32_t event, panel::Token t, uint32_t (*fn)(uint32_t, int), int dir) {
            k.on(event, [=, this](uint32_t) { s_.set_integer(t, static_cast<int32_t>(fn(static_cast<uint32_t>(s_.integer(t)), dir))); });
        };
        auto swap = [this](KeyTable& k, uint32_t event, panel::Token active, panel::Token standby) {
            k.on(event, [=, this](uint32_t) {
                const int32_t v = s_.integer(active);
                s_.set_integer(active, s_.integer(standby));
                s_.set_integer(standby, v);
            });
        };
        tune(k, key::com1_standby_whole_dec, var::com1_standby, radio::com_whole, -1);
        tune(k, key::com1_standby_whole_inc, var::com1_standby, radio::com_whole, +1);
        tune(k, key::com1_standby_fraction_dec, var::com1_standby, radio::com_fraction, -1);
        tune(k, key::com1_standby_fraction_inc, var::com1_standby, radio::com_fraction, +1);
        tune(k, key::com2_standby_whole_dec, var::com2_standby, radio::com_whole, -1);
        tune(k, key::com2_standby_whole_inc, var::com2_standby, radio::com_whole, +1);
        tune(k, key::com2_standby_fraction_dec, var::com2_standby, radio::com_fraction, -1);
        tune(k, key::com2_standby_fraction_inc, var::com2_standby, radio::com_fraction, +1);
        tune(k, key::nav1_standby_whole_dec, var::nav1_standby, radio::nav_whole, -1);
        tune(k, key::nav1_standby_whole_inc, var::nav1_standby, radio::nav_whole, +1);
        tune(k, key::nav1_standby_fraction_dec, var::nav1_standby, radio::nav_fraction, -1);
        tune(k, key::nav1_standby_fraction_inc, var::nav1_standby, radio::nav_fraction, +1);
        tune(k, key::nav2_standby_whole_dec, var::nav2_standby, radio::nav_whole, -1);
        tune(k, key::nav2_standby_whole_inc, var::nav2_standby, radio::nav_whole, +1);
        tune(k, key::nav2_standby_fraction_dec, var::nav2_standby, radio::nav_fraction, -1);
        tune(k, key::nav2_standby_fraction_inc, var::nav2_standby, radio::nav_fraction, +1);
        swap(k, key::com1_swap, var::com1_active, var::com1_standby);
        swap(k, key::com2_swap, var::com2_active, var::com2_standby);
        swap(k, key::nav1_swap, var::nav1_active, var::nav1_standby);
        swap(k, key::nav2_swap, var::nav2_active, var::nav2_standby);
        k.on(key::nav1_active_set, [this](uint32_t v) { s_.set_integer(var::nav1_active, static_cast<int32_t>(v & 0xFFFF)); });
        // Four BCD digits: below 1000 kHz hundreds, tens, units, tenths; from 1000 kHz up the
        // same with the thousands digit 1.
        auto adf = [this](uint32_t value, uint32_t thousands) {
            s_.set_integer(var::adf_frequency, static_cast<int32_t>((value >> 4) & 0x0FFF));
            s_.set_integer(var::adf_frequency_ext, static_cast<int32_t>((thousands << 8) | (value & 0xF)));
        };
        k.on(key::adf_set, [=, this](uint32_t v) { adf(v, 0); });
        k.on(key::adf_set_thousands, [=, this](uint32_t v) { adf(v, 1); });
        k.on(key::transponder_set, [this](uint32_t v) { s_.set_integer(var::transponder_code, static_cast<int32_t>(v & 0x7777)); });
        toggles(k, key::radio_power_toggle, var::radio_power);
        sets(k, key::nav1_audio_set, var::nav1_audio);
        sets(k, key::nav2_audio_set, var::nav2_audio);
        sets(k, key::adf_audio_set, var::adf_audio);
        sets(k, key::marker_audio_set, var::marker_audio);
        sets(k, key::both_com_audio_set, var::both_com_audio);  // both on top of the one selected
        toggles(k, key::nav1_audio_toggle, var::nav1_audio);
        toggles(k, key::nav2_audio_toggle, var::nav2_audio);
        toggles(k, key::adf_audio_toggle, var::adf_audio);
        toggles(k, key::marker_audio_toggle, var::marker_audio);
        // One COM receiver selected alone.
        auto com_alone = [this](panel::Token on, panel::Token off) {
            s_.set_number(on, 1);
            s_.set_number(off, 0);
        };
        k.on(key::com1_audio_select, [=](uint32_t) { com_alone(var::com1_audio, var::com2_audio); });
        k.on(key::com2_audio_select, [=](uint32_t) { com_alone(var::com2_audio, var::com1_audio); });
    }

    void configure(const nlohmann::json& a) override {
        navaids_.clear();
        database_read_ = false;
        auto it = a.find("navaids");
        if (it == a.end() || !it->is_array()) return;
        for (const auto& n : *it) {
            if (!n.is_object()) continue;
            Navaid v;
            v.ident = str(n, "ident", "");
            v.lat_deg = num(n, "lat", 0);
            v.lon_deg = num(n, "lon", 0);
            v.ndb = str(n, "kind", "vor") == "ndb";
            if (v.ndb) {
                adf_bcd(num(n, "frequency_khz", 0), v.bcd, v.bcd_ext);
            } else {
                v.bcd = radio::nav_bcd_from_mhz(num(n, "frequency_mhz", 0));
            }
            navaids_.push_back(v);
        }
    }

    void settle() override { step(0); }

    void step(double) override {
        SimState& s = s_;
        const Aircraft::Flight& f = a_.f;
        if (!database_read_) {  // at the first step, with or without a configure before it
            database_ = a_.navdata_folder.empty() ? std::vector<Navaid>{} : database_stations(a_.navdata_folder);
            database_read_ = true;
        }
        const double magvar = s.number(var::magnetic_variation);
        // NAV1 on the scenario runway's ILS, else on an ILS of the database.
        const uint32_t nav1 = static_cast<uint32_t>(s.integer(var::nav1_active));
        const Runway* ils = nullptr;
        if (a_.runway.has_ils && nav1 == a_.runway.ils_bcd) {
            ils = &a_.runway;
        } else if (const Navaid* n = tuned(Receiver::ils, nav1, 0)) {
            database_ils_ = n->ils_runway;
            database_ils_.ils_course_mag = wrap360(database_ils_.heading_true - magvar);
            ils = &database_ils_;
        }
        const Runway& runway = ils != nullptr ? *ils : a_.runway;
        const bool on_ils = ils != nullptr;
        double loc = 0, gs = 0, dme_nm = 0, rel = 0;
        bool in_range = false, loc_ok = false, gs_ok = false, front = false;
        if (on_ils) {
            const double h = runway.heading_true * kDeg;
            const Local p = local_offset(runway.lat_deg, runway.lon_deg, f.lat_deg, f.lon_deg);
            // Localizer antenna at the far end, glide slope antenna 300 m past the threshold.
            const double along_thr = p.north_m * det::cos(h) + p.east_m * det::sin(h);
            const double lateral = -p.north_m * det::sin(h) + p.east_m * det::cos(h);
            const double to_loc = runway.length_m - along_thr;  // distance in front of the antenna
            const double angle = det::atan2(lateral, to_loc) / kDeg;
            front = to_loc > 0;
            dme_nm = det::hypot(p.north_m, p.east_m) / 1852.0;
            in_range = dme_nm < 25.0;
            loc_ok = in_range && front && std::fabs(angle) < 35.0;
            // Aircraft right of the centreline: the course lies to the left, negative deflection.
            loc = clamp(-angle / 2.5, -1.0, 1.0);
            const double to_gs = 300.0 - along_thr;
            const double height_m = f.alt_ft / kFeetPerMetre - runway.elevation_ft / kFeetPerMetre;
            const double path = det::atan2(height_m, std::max(to_gs, 1.0)) / kDeg;
            // Received through the touchdown zone, up to 1000 m past the antenna: the flare and the
            // touchdown happen abeam of it.
            gs_ok = loc_ok && to_gs > -1000.0 && dme_nm < 18.0;
            gs = clamp((path - runway.glide_slope_deg) / 0.7, -1.0, 1.0);
            const Local antenna{runway.length_m * det::cos(h), runway.length_m * det::sin(h)};
            const double brg = det::atan2(antenna.east_m - p.east_m, antenna.north_m - p.north_m) / kDeg;
            rel = wrap360(brg - f.true_hdg);
        }
        s.set_number(var::nav1_signal, in_range ? 1 : 0);
        s.set_number(var::localizer_received, loc_ok ? 1 : 0);
        s.set_number(var::glide_slope_received, gs_ok ? 1 : 0);
        s.set_number(var::nav1_course_deviation, loc_ok ? loc : 0);
        s.set_number(var::glide_slope_deviation, gs_ok ? gs : 0);
        s.set_number(var::nav1_to_from, in_range ? (front ? 1 : -1) : 0);
        s.set_number(var::nav1_dme_distance, in_range ? dme_nm : 0);
        s.set_number(var::nav1_dme, in_range ? dme_nm : 0);
        s.set_number(var::vor1_relative_bearing, in_range ? rel : 0);
        s.set_text(var::nav1_ils_ident, in_range ? runway.ils_ident : "");
        s.set_text(var::nav1_ident, in_range ? runway.ils_ident : "");
        s.set_number(var::nav1_course, on_ils ? runway.ils_course_mag : s.number(var::vor1_course));

        // VOR/DME stations on NAV1 (when not on the ILS) and NAV2, an NDB on the ADF, within 130 NM.
        auto station = [&](const Navaid* n, double& rel, double& dme_nm) {
            if (n == nullptr) return false;
            dme_nm = distance_m(f.lat_deg, f.lon_deg, n->lat_deg, n->lon_deg) / 1852.0;
            if (dme_nm > 130.0) return false;
            rel = wrap360(bearing_deg(f.lat_deg, f.lon_deg, n->lat_deg, n->lon_deg) - f.true_hdg);
            return true;
        };
        if (!on_ils) {
            const Navaid* vor1 = tuned(Receiver::vor, nav1, 0);
            double rel1 = 0, d1 = 0;
            const bool ok = station(vor1, rel1, d1);
            s.set_number(var::nav1_signal, ok ? 1 : 0);
            s.set_number(var::vor1_relative_bearing, ok ? rel1 : 0);
            s.set_number(var::nav1_dme, ok ? d1 : 0);
            s.set_number(var::nav1_dme_distance, ok ? d1 : 0);
            s.set_text(var::nav1_ident, ok ? vor1->ident : "");
            if (ok) {
                // Course deviation against the selected course, full scale 10 degrees.
                const double to_station = wrap360(rel1 + f.true_hdg - magvar);
                const double obs = s.number(var::vor1_course);
                double err = wrap180(to_station - obs);
                const bool to = std::fabs(err) <= 90.0;
                if (!to) err = wrap180(obs - wrap360(to_station + 180.0));
                s.set_number(var::nav1_course_deviation, clamp(err / 10.0, -1.0, 1.0));
                s.set_number(var::nav1_to_from, to ? 1 : -1);
            }
        }
        const Navaid* vor2 = tuned(Receiver::vor, static_cast<uint32_t>(s.integer(var::nav2_active)), 0);
        double rel2 = 0, d2 = 0;
        const bool ok2 = station(vor2, rel2, d2);
        s.set_number(var::vor2_relative_bearing, ok2 ? rel2 : 0);
        s.set_number(var::nav2_dme, ok2 ? d2 : 0);
        s.set_text(var::nav2_ident, ok2 ? vor2->ident : "");
        const Navaid* ndb = tuned(Receiver::adf, static_cast<uint32_t>(s.integer(var::adf_frequency)) & 0x0FFF,
                                  static_cast<uint32_t>(s.integer(var::adf_frequency_ext)) & 0x0F0F);
        double rel3 = 0, d3 = 0;
        const bool ok3 = station(ndb, rel3, d3);
        s.set_number(var::adf_relative_bearing, ok3 ? rel3 : 0);
        s.set_text(var::adf_ident, ok3 ? ndb->ident : "");
    }

  private:
    enum class Receiver { vor, ils, adf };

    // The station a receiver is tuned to: the scenario's own of that frequency first, else the
    // nearest of the database (the scenario's list has no ILS: its runway carries it).
    const Navaid* tuned(Receiver receiver, uint32_t bcd, uint32_t bcd_ext) const {
        auto fits = [&](const Navaid& n) {
            const bool kind = receiver == Receiver::adf ? n.ndb : !n.ndb && n.ils == (receiver == Receiver::ils);
            return kind && n.bcd == bcd && (!n.ndb || n.bcd_ext == bcd_ext);
        };
        for (const Navaid& n : navaids_) {
            if (fits(n)) return &n;
        }
        const Navaid* nearest = nullptr;
        double nearest_m = 0;
        for (const Navaid& n : database_) {
            if (!fits(n)) continue;
            const double d = distance_m(a_.f.lat_deg, a_.f.lon_deg, n.lat_deg, n.lon_deg);
            if (nearest == nullptr || d < nearest_m) {
                nearest = &n;
                nearest_m = d;
            }
        }
        return nearest;
    }

    std::vector<Navaid> navaids_;
    std::vector<Navaid> database_;
    bool database_read_ = false;
    Runway database_ils_;  // the database ILS NAV1 is on, with its magnetic course
};

}  // namespace

std::unique_ptr<System> make_radios(Aircraft& a) { return std::make_unique<Radios>(a); }

}  // namespace orva::host

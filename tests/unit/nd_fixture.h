// The ND through its header: a posix drawing surface in its map element, the aircraft and a GPS
// flight plan served by the module fixture, the nearby navaids and FSUIPC traffic filled as their
// writers would, and the draw calls read back from the surface's log.
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "module/shared_state.h"
#include "nd/nd_elements.h"
#include "nd/nd_map.h"
#include "platform/posix/surface.h"
#include "tests/small_sim.h"
#include "tests/unit/module_fixture.h"

namespace nd_test {

using namespace orva;
using module_test::shared;
using platform::posix::DrawCall;
using platform::posix::DrawOp;

// The position is in degrees, north and east positive. The ident must stay readable until plan()
// has built its records from it.
struct Waypoint {
    const char* ident;
    double lat;
    double lon;
};

class NdTest : public module_test::ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // 200 by 209 is the design size, from which the expected pixels of the map tests are
        // worked. The surface has to hang on the map element before the first draw.
        use_surface(200, 209);
        // Once found, the GPS block is kept across draws, so without this a case would read the
        // plan of the case before it.
        nd::forget_gps_block();
        // A stopped chronometer goes on showing its elapsed copy, so a value left over from
        // another case would appear in this one's text.
        nd::nd_chrono_elapsed() = 0;
        nd::vc_chrono_elapsed() = 0;
        service("ND", panel::kPostInstall);  // no pens or fonts left from another case
        aircraft(47.0, 8.0, 0.0, 10000.0);
        var(var::on_ground) = 0;
    }
    // The order matters: post-install deletes the pens and fonts while the surface still exists,
    // and the element lets go of the surface before it is destroyed, so no later service can draw
    // into freed memory.
    void TearDown() override {
        service("ND", panel::kPostInstall);
        surface_of("ND")->hdc = nullptr;
        platform::posix::destroy_surface(surface_);
        nd::forget_gps_block();
        ModuleTest::TearDown();
    }

    static panel::ElementStatic* surface_of(const char* gauge) { return nd::map_surface_of(module_test::gauge(gauge)); }

    // May be called again in the middle of a case to change the size: the old surface goes first
    // and the element is pointed at the new one. A failed ASSERT leaves only this function, not
    // the calling test.
    void use_surface(int32_t width, int32_t height) {
        if (surface_ != nullptr) platform::posix::destroy_surface(surface_);
        surface_ = platform::posix::create_surface(width, height, 1 << 16);
        ASSERT_NE(surface_, nullptr);
        surface_of("ND")->hdc = surface_;
    }

    // Turns everyday units into those of the simulator variables: latitude in metres with 40007000
    // to the full circle (47 degrees gives about 5223136), longitude in 2^48 parts of a turn,
    // altitude in metres. Both headings get the same value, so a case that needs them to differ
    // sets one afterwards.
    void aircraft(double lat, double lon, double true_heading, double alt_ft) {
        var(var::latitude) = lat * 40007000.0 / 360.0;
        var(var::longitude) = lon * 281474976710656.0 / 360.0;
        var(var::true_heading) = true_heading;
        var(var::heading) = true_heading;
        var(var::altitude_m) = alt_ft / 3.2808;
    }

    // The simulator's GPS plan, published under "FS2002 GPS DATA".
    void plan(const std::vector<Waypoint>& points) {
        records_.clear();
        for (const Waypoint& p : points) records_.push_back(orva::testing::gps_waypoint(p.ident, p.lat, p.lon));
        sim_.gps = panel::GpsInfo{};
        sim_.gps.dwSize = sizeof(panel::GpsInfo);
        sim_.gps.lWpCounts = static_cast<uint32_t>(points.size());
        // The block points into records_, so a case may edit a record in place after this call,
        // but the pointer holds only until records_ is next rebuilt.
        sim_.gps.pWpData = records_.empty() ? nullptr : records_.data();
        // Set on each call, so a case that wants the block unpublished has to clear the flag after
        // plan(), not before.
        sim_.publish_gps = true;
    }

    void navaid(NavaidKind kind, const char* ident, const char* frequency, double lat, double lon, int32_t course = 0) {
        const int32_t i = state::nearby_navaid_count;
        NavaidRecord& n = shared(state::nearby_navaids)[i];
        n = NavaidRecord{};
        n.latitude = lat;
        n.longitude = lon;
        n.kind = kind;
        // The record was zeroed above and the copy stops one short of the field, so a long ident
        // is cut and still terminated.
        std::strncpy(n.ident, ident, sizeof n.ident - 1);
        std::strncpy(n.frequency, frequency, sizeof n.frequency - 1);
        n.course_deg = course;
        shared(state::nearby_navaid_count) = i + 1;
    }

    // Appends behind the slots in use; setting the count back to 0 lets a case fill the table
    // afresh. An id of 0 stands for an empty slot, which the map skips.
    void traffic(int32_t id, float lat, float lon, float alt_ft) {
        const uint16_t i = state::traffic_slot_count;
        shared(state::traffic_table)[i] = TrafficRecord{id, lat, lon, alt_ft, {}};
        shared(state::traffic_slot_count) = static_cast<uint16_t>(i + 1);
        shared(state::traffic_slot_size) = 40;
    }

    void mode(int32_t nd_mode) {
        shared(state::nd_mode) = nd_mode;
        // The display kind follows from the mode and must change with it: 3 gives 1 (arc), 4 gives
        // 2 (plan), and 0 to 2 share 0 (rose).
        shared(state::nd_display_kind) = nd_mode == 3 ? 1 : (nd_mode == 4 ? 2 : 0);
    }

    // One draw service; the surface's log holds its calls.
    void draw() {
        platform::posix::clear_surface_log(surface_);
        service("ND", panel::kPreDraw);
    }

    // Returns copies in drawing order, so a result can still be compared after the next draw has
    // cleared the log.
    std::vector<DrawCall> calls(DrawOp op) const {
        std::vector<DrawCall> out;
        for (uint32_t i = 0; i < surface_->log_count; ++i)
            if (surface_->log[i].op == op) out.push_back(surface_->log[i]);
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const DrawCall& c : calls(DrawOp::draw_text)) out.emplace_back(c.text);
        return out;
    }
    // Finds the first text that matches exactly, or null if it was not drawn. The pointer leads
    // into the surface's log and is good only until the next draw or change of surface.
    const DrawCall* text_call(const std::string& text) const {
        for (uint32_t i = 0; i < surface_->log_count; ++i)
            if (surface_->log[i].op == DrawOp::draw_text && text == surface_->log[i].text) return &surface_->log[i];
        return nullptr;
    }

    platform::posix::Surface* surface_ = nullptr;
    std::vector<panel::GpsWpInfo> records_;
};

}  // namespace nd_test

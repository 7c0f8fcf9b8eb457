/*
 * Loads a built gauge module as the host would and compares its exported records with tables of
 * expected values. The tables are matched to the module's gauges by position, and each comparison
 * goes through a Checker that counts it and notes a mismatch in the Result, so one run reports
 * many differences. The module's records lie in its own memory, so all reading happens between
 * loading and freeing the library. The host's service table must be in place before the module's
 * init routine is called.
 */
#include "tests/module_check.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "module/panel_interface.h"
#include "module/sim_names.h"
#include "platform/platform.h"

namespace orva::check {
namespace {

using namespace orva::panel;

// One row per gauge. callback says whether the header must have a gauge callback at all, so an
// unexpected one fails as well; tooltip is the help id of the parent record that opens the mouse
// table, where 0 is also compared.
struct Expected {
    const char* name;
    uint32_t width_mm;
    int32_t root_bitmap;
    bool callback;
    int32_t tooltip;
};

// The cockpit's gauge table, in linkage order.
constexpr Expected kGauges[] = {
    {"Baro", 92, 4096, true, 0},
    {"FCU", 379, 6656, true, 0},
    {"MCP", 142, 10496, true, 0},
    {"FD", 53, 7648, true, 44432},
    {"Airspeed", 69, 8192, true, 43778},
    {"Stdby Altimeter", 69, 8256, true, 43783},
    {"Lights", 356, 7712, true, 0},
    {"Landing Gear", 71, 4176, true, 43900},
    {"Gear Lever", 55, 7424, true, 43824},
    {"Parking Brake", 63, 5632, true, 43857},
    {"Spoilers", 89, 7456, true, 43874},
    {"Radio", 222, 5888, true, 41255},
    {"XPNDR", 222, 7968, true, 42762},
    {"Audio", 222, 8000, true, 42762},
    {"Clock", 69, 7168, true, 43798},
    {"DDRMI", 99, 7488, true, 43866},
    {"E/WD", 225, 9728, true, 43806},
    {"E/WD for VC", 225, 9728, true, 43806},
    {"Flaps", 89, 7888, true, 43812},
    {"Warnings", 31, 7920, true, 0},
    {"Rudder Trim", 63, 7232, true, 43896},
    {"Page Keys", 222, 8448, true, 0},
    {"Engine Starters", 158, 8144, true, 43877},
    {"Standby Attitude", 73, 7616, true, 43789},
    {"SD", 198, 8704, true, 0},
    {"Throttle", 196, 9216, true, 43886},
    {"SD Bottom", 198, 9328, false, 0},
    {"Alpha-Floor", 10, 8960, true, 0},
    {"Heat", 365, 7760, true, 0},
    {"AC Elec", 409, 7776, true, 0},
    {"Fuel Hyd", 443, 7792, true, 0},
    {"Fire", 516, 7808, true, 0},
    {"ADIRS", 264, 7872, true, 0},
    {"PFD", 215, 4256, true, 0},
    {"ND", 212, 5120, true, 0},
    {"ND Fake", 212, 5120, false, 0},
    {"ND for VC", 212, 5120, true, 0},
    {"Chrono", 65, 7248, true, 0},
    {"NavData", 10, 8960, true, 0},
    {"MCDU", 249, 9472, true, 0},
    {"KB", 10, 8960, true, 0},
};

// A mouse area that sends a key event itself instead of calling a handler. The box is x, y, width
// and height: {74, 76, 26, 16} covers x from 74 to 99 and y from 76 to 91.
struct DirectKey {
    const char* gauge;
    PixBox box;
    uint32_t event;
};

// Used in both directions: a child record with an event id must match a row here, and each row
// must be found in the module.
constexpr DirectKey kDirectKeys[] = {
    {"FCU", {74, 76, 26, 16}, key::ap_loc_hold},   {"FCU", {110, 76, 26, 16}, key::ap_wing_leveler_toggle},
    {"FCU", {332, 76, 26, 16}, key::ap_approach_hold},  {"FCU", {338, 45, 13, 13}, key::ap_level_off},
    {"Gear Lever", {0, 0, 55, 95}, key::gear_toggle}, {"Parking Brake", {0, 10, 49, 36}, key::parking_brake_toggle},
};

// A service table that answers nothing: the checks only read records.
PanelsTable g_services{};

// Collects failures and carries on, unlike an assertion. It holds a reference, so the Result must
// outlive it.
class Checker {
  public:
    explicit Checker(Result& r) : r_(r) {}
    // The values are compared in their own types; the conversion to long long serves only the
    // message, so both must be convertible to an integer.
    template <typename A, typename B>
    void eq(const A& actual, const B& expected, const std::string& what) {
        ++r_.checks;
        if (!(actual == expected)) {
            r_.failures.push_back(what + ": got " + std::to_string(static_cast<long long>(actual)) + ", want " +
                                  std::to_string(static_cast<long long>(expected)));
        }
    }
    void that(bool condition, const std::string& what) {
        ++r_.checks;
        if (!condition) r_.failures.push_back(what);
    }

  private:
    Result& r_;
};

}  // namespace

// If the library does not load or lacks one of its two exports, the result holds only the checks
// made so far, since the later ones would read through null pointers.
Result check_module_file(const char* path) {
    Result result;
    Checker c(result);
    platform::Library lib = platform::load_library(path);
    c.that(lib != nullptr, std::string("module loads: ") + path);
    if (lib == nullptr) return result;

    auto* import_table = static_cast<ImportTableRecord*>(platform::library_symbol(lib, "ImportTable"));
    // The 41 is the number of rows in kGauges; a change in the gauge count concerns both.
    auto* linkage = static_cast<LinkageRecord<41>*>(platform::library_symbol(lib, "Linkage"));
    c.that(import_table != nullptr, "ImportTable is exported");
    c.that(linkage != nullptr, "Linkage is exported");
    if (import_table == nullptr || linkage == nullptr) return result;

    c.eq(import_table->panels.id, 0x0F, "ImportTable word 1");
    // Must be read before the assignment below fills this word.
    c.that(import_table->panels.table == nullptr, "ImportTable word 2 is 0 at load");
    c.eq(import_table->end.id, 0, "ImportTable word 3");
    c.that(import_table->end.table == nullptr, "ImportTable word 4 is 0");
    import_table->panels.table = &g_services;  // what the host does before any other call

    c.eq(linkage->module_id, 0x13, "Linkage module id");
    c.that(linkage->module_init != nullptr && linkage->module_deinit != nullptr, "init and deinit routines");
    c.eq(linkage->module_version, 0x0800u, "Linkage module version");
    linkage->module_init();

    // Walk the header list to its null terminator, as the host does.
    std::vector<GaugeHeader*> headers;
    // The cap ends the walk if no terminator turns up; the count check then fails, with 1000
    // against 41.
    for (GaugeHeader** p = linkage->gauges; *p != nullptr && headers.size() < 1000; ++p) headers.push_back(*p);
    c.eq(headers.size(), sizeof kGauges / sizeof kGauges[0], "gauge count");

    // Stops at the shorter of the two lists, so a wrong count still lets the common part be
    // compared. A gauge missing in the middle shifts those after it, and each of them is then
    // compared with the wrong row.
    for (size_t i = 0; i < headers.size() && i < sizeof kGauges / sizeof kGauges[0]; ++i) {
        const GaugeHeader* g = headers[i];
        const Expected& e = kGauges[i];
        const std::string at = std::string("gauge ") + std::to_string(i + 1) + " (" + e.name + ")";
        c.that(g->gauge_name != nullptr && std::strcmp(g->gauge_name, e.name) == 0, at + " name");
        c.eq(g->gauge_header_version, 800u, at + " header version");
        c.eq(g->size_x_mm, e.width_mm, at + " width");
        c.that((g->gauge_callback != nullptr) == e.callback, at + " callback present as the table says");
        c.that(g->query_routine && g->install_routine && g->initialize_routine && g->update_routine &&
                   g->generate_routine && g->draw_routine && g->kill_routine,
               at + " element-list routines");
        c.that(g->parameters == nullptr && g->size_y_mm == 0 && g->user_data == 0, at + " host fields zero");
        // elements_list points to a pointer, so it is tested before it is followed; an empty list
        // and a null first entry both give a null root.
        const ElementHeader* root = g->elements_list != nullptr ? *g->elements_list : nullptr;
        c.that(root != nullptr, at + " has a root element");
        if (root != nullptr) {
            c.eq(static_cast<int>(root->element_type), 0, at + " root is a static image");
            c.eq(root->resource_id, e.root_bitmap, at + " root bitmap");
            c.that(root->gauge_header == g, at + " root names its header");
        }
        const MouseRect* m = g->mouse_rect;
        c.that(m != nullptr, at + " has a mouse table");
        if (m == nullptr) continue;
        c.eq(static_cast<int>(m[0].rect_type), 1, at + " mouse table starts with a parent");
        c.eq(m[0].help_id, e.tooltip, at + " tooltip");
        c.eq(static_cast<int>(m[0].cursor), -1, at + " parent cursor");
        c.that(m[0].relative_box.x == 0 && m[0].relative_box.size_x == 0 && m[0].mouse_flags == 0,
               at + " parent box and flags");
        // Starts after the parent at index 0 and leaves k at the first record that is not a child.
        // With a parent and three children k ends at 4, and m[4] must be the end record.
        size_t k = 1;
        for (; k < 200 && m[k].rect_type == MouseRectKind::child; ++k) {
            const MouseRect& r = m[k];
            // Comparing the two tests with != demands exactly one of them: a child with both an
            // event and a handler fails, and so does one with neither.
            c.that((r.event_id != 0) != (r.mouse_function != nullptr), at + " child names a key event or a handler");
            if (r.event_id != 0) {
                bool listed = false;
                for (const DirectKey& d : kDirectKeys) {
                    // Gauge, event and all four box values must agree with the same row, so a hot
                    // spot moved by one unit is reported.
                    listed |= std::strcmp(d.gauge, e.name) == 0 && d.event == r.event_id && d.box.x == r.relative_box.x &&
                              d.box.y == r.relative_box.y && d.box.size_x == r.relative_box.size_x &&
                              d.box.size_y == r.relative_box.size_y;
                }
                c.that(listed, at + " direct key-event hot spot " + std::to_string(r.event_id) + " is one of the six");
                c.eq(static_cast<int>(r.cursor), 5, at + " direct key-event hot spot cursor");
                c.eq(r.mouse_flags, 0x20000000u, at + " direct key-event hot spot flags");
            }
        }
        c.eq(static_cast<int>(m[k].rect_type), 3, at + " mouse table ends with an end record");
    }

    // Every one of the six direct hot spots is present.
    for (const DirectKey& d : kDirectKeys) {
        bool found = false;
        for (const GaugeHeader* g : headers) {
            if (g->gauge_name == nullptr || std::strcmp(g->gauge_name, d.gauge) != 0 || g->mouse_rect == nullptr) continue;
            // Only the event is compared here, as the loop above has already held the boxes
            // against the table. The walk begins after the parent record.
            for (const MouseRect* r = g->mouse_rect + 1; r->rect_type == MouseRectKind::child; ++r)
                found |= r->event_id == d.event;
        }
        c.that(found, std::string("direct key event ") + std::to_string(d.event) + " on " + d.gauge);
    }

    // The order matters: deinit runs while the service table is still set, and the table pointer
    // is cleared while the module's memory is still mapped.
    linkage->module_deinit();
    import_table->panels.table = nullptr;
    platform::free_library(lib);
    return result;
}

}  // namespace orva::check

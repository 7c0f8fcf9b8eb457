/*
 * Checks the bitmaps inside a built module against three sources: the manifest table, the element
 * lists the module exports, and the positions that scales and needle tables imply. The check
 * functions load pictures by number and either compare sizes and kinds or reduce a picture to the
 * centres of its lit runs along a column, a row or a ring. Those centres are then matched with
 * computed positions, allowing 1 px of error. Each check fills a Report of its own and returns it,
 * so the checks can run in any order, and `summary` turns a Report into text.
 */
#include "resources/tests/artwork_check.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

#include "manifest_table.h"
#include "module/panel_interface.h"
#include "resources/tests/dib.h"

namespace orva::art {
namespace {

using namespace orva::panel;
constexpr double kPi = 3.141592653589793;

// The format attribute has the compiler check the arguments against the format string, so a
// std::string must be passed through c_str().
std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
    // Messages longer than 511 characters are cut here by vsnprintf instead of running past the
    // buffer.
    char buf[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// Callers learn of a failed lookup through valid() on the result, not through the pointer. They
// test it before they rely on the picture's size or pixels.
Dib load(platform::Library lib, int id) {
    size_t size = 0;
    const uint8_t* bytes = platform::library_bitmap(lib, id, &size);
    return Dib(bytes, size);
}

// A row stands for a block of consecutive numbers: id 100 with 3 pictures answers for 100, 101 and
// 102. A caller that needs the first picture of a row must therefore also compare row->id. The
// result points into kManifest, or is null when no row covers the number.
const ManifestRow* row_of(int id) {
    for (const ManifestRow& r : kManifest) {
        if (id >= r.id && id < r.id + r.pictures) return &r;
    }
    return nullptr;
}

// Centres of the runs of lit pixels met along a line of samples.
std::vector<double> runs(int count, const std::function<bool(int)>& lit) {
    std::vector<double> centres;
    int start = -1;
    // The loop runs one step past the last sample so that a run touching the end is still closed.
    for (int i = 0; i <= count; ++i) {
        // The bound is tested first, so `lit` is not called with `count` itself.
        const bool on = i < count && lit(i);
        if (on && start < 0) start = i;
        if (!on && start >= 0) {
            // Pixels 4 and 5 lit give (4 + 6) / 2 = 5.0, the edge between them; pixel 4 alone
            // gives 4.5. This is why expected positions for one-pixel lines carry + 0.5.
            centres.push_back((start + i) / 2.0);  // pixel k covers [k, k+1)
            start = -1;
        }
    }
    return centres;
}

// With no marks at all the result stays 1e9, which is far from any picture position and so makes
// `expect_mark` fail.
double nearest(const std::vector<double>& marks, double where) {
    double best = 1e9;
    for (double m : marks) {
        if (std::fabs(m - where) < std::fabs(best - where)) best = m;
    }
    return best;
}

// Tests one expected position. Marks that nobody asks about are not reported, and one mark may
// satisfy two expectations that lie close together.
void expect_mark(Report& r, const std::vector<double>& marks, double expected, const std::string& what) {
    const double found = nearest(marks, expected);
    r.expect(std::fabs(found - expected) <= 1.0,
             fmt("%s: expected a mark at %.2f px, nearest found at %.2f", what.c_str(), expected, found));
}

// Marks met on a ring about a dial centre, as arc positions in pixels from straight up, clockwise.
std::vector<double> ring_marks(const Dib& d, double cx, double cy, double radius) {
    // Quarter-degree steps. On the largest ring in the dial table, radius 29.5, a step is about
    // 0.13 px, so a graduation one pixel wide is met by several samples.
    const int steps = 1440;
    std::vector<double> arcs;
    auto lit = [&](int i) {
        // Angle 0 is straight up and grows clockwise. Since y grows downwards in the picture, the
        // cosine is subtracted.
        const double a = i * 2 * kPi / steps;
        // floor, unlike a plain cast, sends -0.5 to -1, so a sample just outside the picture is
        // not taken for column 0.
        const int x = static_cast<int>(std::floor(cx + radius * std::sin(a)));
        const int y = static_cast<int>(std::floor(cy - radius * std::cos(a)));
        return d.lit(x, y);
    };
    // Start at a dark sample so that no mark is split across the seam.
    int offset = 0;
    while (offset < steps && lit(offset)) ++offset;
    // The scan is rotated by `offset`, and the modulo brings the samples skipped at the start
    // round again at the end. On a ring that is lit all the way round, the search stops at `steps`
    // and the whole ring becomes a single run.
    for (double c : runs(steps, [&](int i) { return lit((i + offset) % steps); })) {
        // Undoes the rotation and wraps back into one turn. With offset 3, a centre at 1438.5
        // becomes 1441.5, which is 1.5 steps past the top.
        arcs.push_back(std::fmod((c + offset) * 2 * kPi / steps, 2 * kPi) * radius);
    }
    return arcs;
}

// Gives the direction from the centre to a point in the same units as `ring_marks`; how far away
// the point lies does not matter. For N1 engine 1 at 0 the pivot is (32,28) and the point (18,42),
// so the offsets are -14 and 14, and atan2 gives -135°. A full turn is added to make 225°, about
// 60.9 px along a ring of radius 15.5.
double arc_towards(double cx, double cy, double px, double py, double radius) {
    double a = std::atan2(px - cx, -(py - cy));
    if (a < 0) a += 2 * kPi;
    return a * radius;
}

void expect_ring_mark(Report& r, const std::vector<double>& arcs, double expected, double radius,
                      const std::string& what) {
    const double circumference = 2 * kPi * radius;
    double best = 1e9;
    for (double a : arcs) {
        double diff = std::fabs(a - expected);
        // Takes the shorter way round, because positions just before and just after straight up
        // are neighbours. At radius 22.5 the ring is about 141.4 px long, so a mark at 141.2 is
        // about 0.4 px from an expected 0.2, not 141.
        diff = std::min(diff, circumference - diff);
        best = std::min(best, diff);
    }
    // A ring without marks leaves `best` at 1e9 and fails here.
    r.expect(best <= 1.0, fmt("%s: no graduation within 1 px of the needle's direction (nearest %.2f px off)",
                              what.c_str(), best));
}

// The index of an entry in kRoots is also the index of its gauge in the linkage, so entries cannot
// be moved or dropped without shifting the comparisons that follow them. Bitmaps may repeat: 8960
// is the root of Alpha-Floor, NavData and KB.
struct GaugeRoot {
    const char* name;
    int32_t bitmap;
    int32_t width;
    int32_t height;
};

// The cockpit's gauge table: root bitmap and its size, in linkage order.
constexpr GaugeRoot kRoots[] = {
    {"Baro", 4096, 58, 67}, {"FCU", 6656, 379, 99}, {"MCP", 10496, 142, 102}, {"FD", 7648, 58, 16},
    {"Airspeed", 8192, 69, 69}, {"Stdby Altimeter", 8256, 69, 69}, {"Lights", 7712, 356, 78},
    {"Landing Gear", 4176, 71, 79}, {"Gear Lever", 7424, 55, 95}, {"Parking Brake", 5632, 63, 46},
    {"Spoilers", 7456, 89, 103}, {"Radio", 5888, 222, 103}, {"XPNDR", 7968, 222, 103}, {"Audio", 8000, 222, 103},
    {"Clock", 7168, 69, 69}, {"DDRMI", 7488, 99, 123}, {"E/WD", 9728, 215, 192}, {"E/WD for VC", 9728, 215, 192},
    {"Flaps", 7888, 89, 103}, {"Warnings", 7920, 31, 65}, {"Rudder Trim", 7232, 63, 57},
    {"Page Keys", 8448, 222, 102}, {"Engine Starters", 8144, 158, 46}, {"Standby Attitude", 7616, 83, 83},
    {"SD", 8704, 198, 148}, {"Throttle", 9216, 196, 176}, {"SD Bottom", 9328, 198, 30},
    {"Alpha-Floor", 8960, 33, 16}, {"Heat", 7760, 365, 45}, {"AC Elec", 7776, 409, 234},
    {"Fuel Hyd", 7792, 443, 175}, {"Fire", 7808, 516, 107}, {"ADIRS", 7872, 264, 299}, {"PFD", 4256, 215, 200},
    {"ND", 5120, 212, 209}, {"ND Fake", 5120, 212, 209}, {"ND for VC", 5120, 212, 209}, {"Chrono", 7248, 65, 77},
    {"NavData", 8960, 33, 16}, {"MCDU", 9472, 249, 237}, {"KB", 8960, 33, 16},
};

// The cast takes the symbol's type on trust. The 41 must agree with the module's record, with the
// length of kRoots and with the loop in `check_elements`. Callers test for null.
LinkageRecord<41>* linkage_of(platform::Library lib) {
    return static_cast<LinkageRecord<41>*>(platform::library_symbol(lib, "Linkage"));
}

// An unreadable bitmap counts as one failure and its size is not compared, so a missing picture
// does not also produce a misleading size message.
void expect_size(Report& r, platform::Library lib, int id, int w, int h, const std::string& what) {
    const Dib d = load(lib, id);
    r.expect(d.valid(), fmt("%s: bitmap %d missing or unreadable", what.c_str(), id));
    if (d.valid()) {
        r.expect(d.width() == w && d.height() == h,
                 fmt("%s: bitmap %d is %dx%d, expected %dx%d", what.c_str(), id, d.width(), d.height(), w, h));
    }
}

}  // namespace

std::string summary(const Report& r) {
    std::string s = fmt("%d checks, %zu failures", r.checks, r.failures.size());
    // The list stops after 40 entries, but the first line still gives the full number of failures.
    for (size_t i = 0; i < r.failures.size() && i < 40; ++i) s += "\n  " + r.failures[i];
    return s;
}

// Walks the manifest and asks the module for each picture it promises. The opposite direction,
// from the module's elements to the manifest, is covered by `check_elements`.
Report check_manifest(platform::Library lib) {
    Report r;
    for (const ManifestRow& row : kManifest) {
        for (int k = 0; k < row.pictures; ++k) {
            expect_size(r, lib, row.id + k, row.width, row.height, fmt("%s (%s)", row.element, row.kind));
        }
        const bool masked = std::strcmp(row.kind, "moving") == 0 || std::strcmp(row.kind, "sprite") == 0;
        if (masked) {
            // The number after a moving picture or sprite must belong to a row of kind "mask". A
            // moving row with two pictures would find itself here and fail, so such rows hold one
            // picture each.
            const ManifestRow* mask = row_of(row.id + 1);
            r.expect(mask != nullptr && std::strcmp(mask->kind, "mask") == 0,
                     fmt("bitmap %d: no mask at %d", row.id, row.id + 1));
        }
    }
    // A lookup that answered for any number would defeat the missing-bitmap checks, so one number
    // has to come back empty. Number 1 must stay out of the manifest for this to hold.
    r.expect(load(lib, 1).valid() == false, "a number outside the manifest must not be found");
    return r;
}

Report check_roots(platform::Library lib) {
    Report r;
    LinkageRecord<41>* linkage = linkage_of(lib);
    r.expect(linkage != nullptr, "the module exports no Linkage");
    for (size_t i = 0; i < std::size(kRoots); ++i) {
        const GaugeRoot& g = kRoots[i];
        expect_size(r, lib, g.bitmap, g.width, g.height, fmt("root of %s", g.name));
        const ManifestRow* row = row_of(g.bitmap);
        // `row_of` also accepts a later picture of a row, so the id is compared as well: a root
        // must be the first picture.
        r.expect(row != nullptr && row->id == g.bitmap, fmt("root %d of %s is not a manifest row", g.bitmap, g.name));
        // Without a linkage the bitmap and manifest checks still run for all the roots; just the
        // comparison with the module's records is skipped.
        if (linkage == nullptr) continue;
        GaugeHeader* h = linkage->gauges[i];
        // elements_list points to a pointer to the root element, so both levels are tested before
        // the root is read below. A gauge without a list is a failure here, while `check_elements`
        // passes over a missing one.
        if (h == nullptr || h->elements_list == nullptr || *h->elements_list == nullptr) {
            r.expect(false, fmt("gauge %zu has no element list", i));
            continue;
        }
        r.expect(std::strcmp(h->gauge_name, g.name) == 0, fmt("gauge %zu is %s, expected %s", i, h->gauge_name, g.name));
        r.expect((*h->elements_list)->resource_id == g.bitmap,
                 fmt("%s: root element shows bitmap %d, expected %d", g.name, (*h->elements_list)->resource_id, g.bitmap));
    }
    return r;
}

// Walks the element tree of each gauge depth first and compares each element's bitmap, picture
// count and kind with its manifest row.
Report check_elements(platform::Library lib) {
    Report r;
    LinkageRecord<41>* linkage = linkage_of(lib);
    r.expect(linkage != nullptr, "the module exports no Linkage");
    if (linkage == nullptr) return r;
    // Shared by all gauges: an element reachable from several places is checked once, under the
    // gauge that meets it first, and a loop in the lists comes to an end.
    std::set<const ElementHeader*> seen;
    // A std::function because the lambda has to call itself by name.
    std::function<void(const ElementHeader*, const char*, int)> visit = [&](const ElementHeader* e, const char* gauge,
                                                                            int depth) {
        // The order matters: null and too deep are ruled out before the insertion, so an element
        // turned away for its depth is not recorded as seen and can still be checked by a shorter
        // path.
        if (e == nullptr || depth > 200 || !seen.insert(e).second) return;
        const int id = e->resource_id;
        const std::string where = fmt("%s element at %d,%d (bitmap %d)", gauge, e->position.x, e->position.y, id);
        // String elements skip the bitmap checks, but their children are still visited below.
        if (e->element_type != ElementKind::string) {
            const ManifestRow* row = row_of(id);
            r.expect(row != nullptr, where + ": not in the manifest");
            if (row != nullptr) {
                expect_size(r, lib, id, row->width, row->height, where);
                // The cast to the icon record is valid only for this kind, so the type test has to
                // come first.
                if (e->element_type == ElementKind::icon) {
                    const auto* icon = reinterpret_cast<const ElementIcon*>(e);
                    // A count of zero or less is treated as one picture. An element starting at
                    // 100 with 3 icons ends at 102, and its row must reach that far; the start may
                    // lie inside the row, since the end is measured from row->id.
                    const int last = id + std::max(icon->num_icons, 1) - 1;
                    r.expect(last < row->id + row->pictures,
                             fmt("%s: %d pictures, the manifest has %d from %d", where.c_str(), icon->num_icons,
                                 row->pictures, row->id));
                    for (int k = id; k <= last; ++k) expect_size(r, lib, k, row->width, row->height, where);
                }
                if (e->element_type == ElementKind::moving_image || e->element_type == ElementKind::sprite) {
                    const ManifestRow* mask = row_of(id + 1);
                    r.expect(mask != nullptr && std::strcmp(mask->kind, "mask") == 0, where + ": no mask at number+1");
                    // Ties the module's element type to the manifest's kind, so a picture made as
                    // a sprite cannot pass as a moving image or the reverse.
                    r.expect(std::strcmp(row->kind, e->element_type == ElementKind::sprite ? "sprite" : "moving") == 0,
                             where + ": manifest kind " + row->kind);
                    if (mask != nullptr) expect_size(r, lib, id + 1, mask->width, mask->height, where + " mask");
                }
                if (e->element_type == ElementKind::needle) {
                    r.expect(std::strcmp(row->kind, "needle") == 0, where + ": manifest kind " + row->kind);
                }
                if (e->element_type == ElementKind::slider) {
                    r.expect(std::strcmp(row->kind, "slider") == 0, where + ": manifest kind " + row->kind);
                }
            }
        }
        if (e->next_element != nullptr) {
            // The children are an array of pointers closed by a null entry; the array pointer
            // itself may also be null.
            for (ElementHeader* const* c = e->next_element; *c != nullptr; ++c) visit(*c, gauge, depth + 1);
        }
    };
    for (size_t i = 0; i < 41; ++i) {
        GaugeHeader* h = linkage->gauges[i];
        if (h == nullptr || h->elements_list == nullptr) continue;
        visit(*h->elements_list, h->gauge_name, 0);
    }
    return r;
}

// Speed scale: 1.3 px per knot, 0..600 kt; at 600 kt the tape's top stands at the window's top, so
// a speed v sits window/2 + (600 − v) × 1.3 px from the tape's top.
Report check_speed_tape(platform::Library lib) {
    Report r;
    const Dib tape = load(lib, 4320);
    const Dib window = load(lib, 4321);
    r.expect(tape.valid() && window.valid(), "speed tape or its mask missing");
    if (!r.ok()) return r;
    // Scans the second column from the right edge. Anything lit in it counts as a mark, so the
    // graduations must reach this column and lettering must stay clear of it.
    const int column = tape.width() - 2;
    const auto marks = runs(tape.height(), [&](int y) { return tape.lit(column, y); });
    for (int kt : {100, 250, 400}) {
        // Higher speeds lie nearer the top: 400 kt is 260 px below half the window's height, 250
        // kt is 455 px and 100 kt is 650 px.
        expect_mark(r, marks, window.height() / 2.0 + (600 - kt) * 1.3, fmt("speed tape %d kt", kt));
    }
    return r;
}

// Altitude scale: 0.1 px per foot up to 42900 ft, anchored like the speed tape.
Report check_altitude_tape(platform::Library lib) {
    Report r;
    const Dib tape = load(lib, 4288);
    const Dib window = load(lib, 4289);
    r.expect(tape.valid() && window.valid(), "altitude tape or its mask missing");
    if (!r.ok()) return r;
    // Here the graduations are read in the second column from the left.
    const auto marks = runs(tape.height(), [&](int y) { return tape.lit(1, y); });
    for (int ft : {0, 10000, 42900}) {
        // 42900 ft sits at half the window's height, 10000 ft lies 3290 px below that and 0 ft
        // 4290 px below.
        expect_mark(r, marks, window.height() / 2.0 + (42900 - ft) * 0.1, fmt("altitude tape %d ft", ft));
    }
    return r;
}

// Heading scale: 2 px per degree; heading 0 at the window centre when the tape rests at its left
// end. Marks every 5°; a heading between marks sits between its two neighbours. The tape repeats
// itself 360° on, over a whole window, so the window never shows an end.
Report check_heading_tape(platform::Library lib) {
    Report r;
    const Dib tape = load(lib, 4336);
    const Dib window = load(lib, 4337);
    r.expect(tape.valid() && window.valid(), "heading tape or its mask missing");
    if (!r.ok()) return r;
    const double centre = window.width() / 2.0;
    const auto marks = runs(tape.width(), [&](int x) { return tape.lit(x, 1); });
    for (int hdg : {0, 90, 359}) {
        // Rounds down and up to a multiple of 5. Heading 359 gives 355 and 360, expected 710 and
        // 720 px right of the window's centre; 0 and 90 are marks themselves, so both values
        // coincide.
        for (int m : {hdg / 5 * 5, (hdg + 4) / 5 * 5}) {
            expect_mark(r, marks, centre + 2.0 * m, fmt("heading tape %d° (mark %d°)", hdg, m));
        }
    }
    int differing = 0;
    for (int x = 0; x < window.width(); ++x) {
        // 720 px is 360° at 2 px per degree. The tape must be at least 720 px plus one window wide
        // for the second sample to lie within it.
        for (int y = 0; y < tape.height(); ++y) differing += tape.at(x, y) != tape.at(x + 720, y);
    }
    r.expect(differing == 0, fmt("heading tape: %d pixels differ between a heading and the same heading 360° on",
                                 differing));
    return r;
}

// Last-two-digits drum: 99 ft at the window centre with the drum at its top end, 0 at the other,
// labels every 20 ft (80 below 00, 20 above the upper 00 so that the window never runs dry).
Report check_altitude_drum(platform::Library lib) {
    Report r;
    const Dib drum = load(lib, 4304);
    const Dib window = load(lib, 4305);
    r.expect(drum.valid() && window.valid(), "drum or its mask missing");
    if (!r.ok()) return r;
    // The drum's travel is its height less the window's, spread over 99 ft. The 99 ft position is
    // thus half a window from the top and the 0 ft position half a window from the bottom.
    const double per_foot = (drum.height() - window.height()) / 99.0;
    // A row counts as lit if any pixel in it is, so the digits of a label merge into one run whose
    // centre is the label's middle. This needs a fully dark row between neighbouring labels and
    // none inside a label.
    const auto labels = runs(drum.height(), [&](int y) {
        for (int x = 0; x < drum.width(); ++x) {
            if (drum.lit(x, y)) return true;
        }
        return false;
    });
    for (int ft = -20; ft <= 120; ft += 20) {
        expect_mark(r, labels, window.height() / 2.0 + (99 - ft) * per_foot, fmt("drum label for %d ft", ft));
    }
    return r;
}

// Pitch ladders: PFD sphere 2 px per degree, standby 1 px per degree, the horizon at the centre.
Report check_attitude_ladders(platform::Library lib) {
    Report r;
    struct Sphere {
        int id;
        double cx, cy, px_per_degree;
    };
    for (Sphere s : {Sphere{4352, 97, 225, 2.0}, Sphere{7632, 128, 128, 1.0}}) {
        const Dib d = load(lib, s.id);
        r.expect(d.valid(), fmt("sphere %d missing", s.id));
        if (!d.valid()) continue;
        // Reads 12 px left of the centre, so the ladder's lines must extend at least that far.
        const int column = static_cast<int>(s.cx) - 12;
        const auto lines = runs(d.height(), [&](int y) { return d.lit(column, y); });
        for (int pitch = -30; pitch <= 30; pitch += 10) {
            // Positive pitch lies above the horizon, hence the minus. On sphere 4352, 10° is
            // expected at 225 + 0.5 - 20 = 205.5.
            expect_mark(r, lines, s.cy + 0.5 - pitch * s.px_per_degree, fmt("sphere %d pitch %+d°", s.id, pitch));
        }
    }
    return r;
}

// Vertical speed scale: a mark at each point of the pointer's table (the picture lies at 174,43).
Report check_vertical_speed_scale(platform::Library lib) {
    Report r;
    const Dib d = load(lib, 4496);
    r.expect(d.valid(), "vertical speed scale missing");
    if (!d.valid()) return r;
    // Pairs of vertical speed and the y the pointer aims at, in gauge coordinates. The scale is
    // not linear: the first 1000 ft/min take 15 px, while the step from 2000 to 4000 takes 8.
    const int points[][2] = {{-6000, 146}, {-4000, 138}, {-2000, 130}, {-1000, 115}, {0, 100},
                             {1000, 85},   {2000, 70},   {4000, 62},   {6000, 54}};
    const auto marks = runs(d.height(), [&](int y) { return d.lit(d.width() - 2, y); });
    // Subtracting 43 turns the gauge's y into the picture's, and + 0.5 gives the centre of the
    // pixel row: 0 ft/min is expected at 57.5.
    for (const auto& p : points) expect_mark(r, marks, p[1] + 0.5 - 43, fmt("vertical speed %d ft/min", p[0]));

    // Both scale pictures lie above the pointer in the element list: along the 58 px pointer from
    // its pivot (214,100) through where it aims and on to the scale's left edge (x 174), most of
    // what they cover must be the transparent colour.
    const Dib right = load(lib, 4480);
    r.expect(right.valid(), "vertical speed scale, right part, missing");
    if (!right.valid()) return r;
    struct Piece {
        const Dib* dib;
        int left, top;
    };
    const Piece pieces[] = {{&d, 174, 43}, {&right, 199, 64}};
    for (const auto& p : points) {
        int covered = 0, clear = 0;
        for (int x = 174; x <= 214; ++x) {
            // t is 0 at the pivot and 1 at x 187, the column to which the table's y values apply.
            // It grows to about 1.48 at x 174, so the line is carried on beyond the aiming point.
            const double t = (214.0 - x) / (214.0 - 187.0);
            const int y = static_cast<int>(std::lround(100.0 + t * (p[1] - 100.0)));
            for (const Piece& piece : pieces) {
                const int px = x - piece.left, py = y - piece.top;
                // Points outside a picture are not counted. At 6000 ft/min the line reaches y 32
                // at x 174, above the left picture's top at 43.
                if (px < 0 || py < 0 || px >= piece.dib->width() || py >= piece.dib->height()) continue;
                ++covered;
                if (!piece.dib->opaque(px, py)) ++clear;
            }
        }
        // At least 70 % must be clear, written in whole numbers. Requiring covered > 0 keeps a
        // line that misses both pictures from passing untested.
        r.expect(covered > 0 && clear * 10 >= covered * 7,
                 fmt("vertical speed %d ft/min: the scale hides the pointer (%d of %d pixels clear)", p[0], clear,
                     covered));
    }
    return r;
}

// Dials: a graduation on the ring where the needle's table aims for each listed value.
Report check_dials(platform::Library lib) {
    Report r;
    // Where the needle aims for `value`, in gauge coordinates. The point need not lie on the ring,
    // as its direction from the pivot is what counts; `value` appears only in messages.
    struct Point {
        double value, x, y;
    };
    struct Dial {
        const char* name;
        int bitmap;
        double left, top;     // where the picture lies on its gauge
        double pivot_x, pivot_y;  // needle pivot on the gauge
        double radius;        // ring scanned for graduations
        std::vector<Point> points;
    };
    // Several dials may share one picture, as 8864 does, each with its own pivot. The altimeter's
    // 100 is computed instead of listed as whole pixels: 0.2 × pi is 36°, a tenth of a turn, in
    // keeping with 500 pointing straight down.
    const std::vector<Dial> dials = {
        {"N1 engine 1", 10241, 12, 8, 32, 28, 15.5, {{0, 18, 42}, {50, 18, 14}, {100, 46, 14}}},
        {"N1 engine 2", 10243, 74, 8, 94, 28, 15.5, {{0, 80, 42}, {50, 80, 14}, {100, 107, 14}}},
        {"EGT engine 1", 10242, 12, 54, 33, 74, 15.5, {{0, 18, 88}, {800, 18, 60}}},
        {"EGT engine 2", 10244, 74, 54, 94, 74, 15.5, {{0, 80, 88}, {800, 80, 60}}},
        {"oil quantity 1", 8864, 0, 0, 38, 22, 16.5, {{0, 23, 36}, {10, 23, 8}, {20, 51, 8}}},
        {"oil quantity 2", 8864, 0, 0, 99, 22, 16.5, {{0, 85, 36}, {10, 85, 8}, {20, 113, 8}}},
        {"oil pressure 1", 8864, 0, 0, 38, 60, 16.5, {{0, 23, 74}, {50, 23, 46}, {100, 51, 46}}},
        {"oil pressure 2", 8864, 0, 0, 99, 60, 16.5, {{0, 85, 75}, {50, 85, 46}, {100, 113, 46}}},
        {"N2 1", 8864, 0, 0, 38, 115, 16.5, {{0, 23, 129}, {50, 23, 101}, {100, 51, 101}}},
        {"N2 2", 8864, 0, 0, 99, 115, 16.5, {{0, 85, 130}, {50, 85, 101}, {100, 113, 101}}},
        {"standby airspeed", 8208, 6, 6, 34, 34, 22.5,
         {{60, 38, 9}, {140, 60, 34}, {200, 25, 59}, {250, 12, 50}, {300, 7, 34}, {350, 11, 19}, {400, 24, 9}}},
        {"standby altimeter", 8272, 6, 6, 34, 34, 21.5,
         {{0, 34, 7}, {100, 34 + 27 * std::sin(0.2 * kPi), 34 - 27 * std::cos(0.2 * kPi)}, {500, 34, 62}}},
        {"DDRMI card", 7536, 13, 36, 49, 72, 29.5, {{0, 49, 40}, {90, 81, 72}, {180, 49, 104}, {270, 17, 72}}},
        {"clock seconds", 7184, 6, 6, 34, 34, 23.5, {{0, 34, 10}, {15, 58, 34}, {30, 34, 58}, {45, 10, 34}}},
        {"rudder", 8736, 0, 0, 99, 56, 12.5, {{52, 110, 68}, {0, 98, 72}, {-52, 86, 68}}},
    };
    for (const Dial& dial : dials) {
        const Dib d = load(lib, dial.bitmap);
        r.expect(d.valid(), fmt("%s: bitmap %d missing", dial.name, dial.bitmap));
        if (!d.valid()) continue;
        const double cx = dial.pivot_x - dial.left;
        const double cy = dial.pivot_y - dial.top;
        // The half pixel moves the ring's centre to the middle of the pivot pixel. `arc_towards`
        // below does without it, because shifting both the pivot and the point would leave the
        // direction unchanged.
        const auto arcs = ring_marks(d, cx + 0.5, cy + 0.5, dial.radius);
        for (const Point& p : dial.points) {
            const double expected = arc_towards(cx, cy, p.x - dial.left, p.y - dial.top, dial.radius);
            expect_ring_mark(r, arcs, expected, dial.radius, fmt("%s at %g", dial.name, p.value));
        }
    }
    return r;
}

// Flap and speed brake levers: a detent mark beside the slot wherever the lever's centre comes to
// rest (slider scale times the handle value, from the lever's rest position).
Report check_flap_lever_detents(platform::Library lib) {
    Report r;
    struct Lever {
        const char* name;
        int background, lever;
        // `top` is the y of the lever picture's upper edge at handle value 0, and `px_per_unit` is
        // its travel for each unit of the handle.
        double top, px_per_unit;
        std::vector<double> detents;
        int column;
    };
    const std::vector<Lever> levers = {
        {"flaps", 7888, 7904, 20, 0.003479, {0, 4096, 8192, 12288, 16384}, 66},
        {"speed brake", 7456, 7472, 10, 0.002564, {-3900.156, 0, 8283, 16383}, 66},
    };
    for (const Lever& l : levers) {
        const Dib bg = load(lib, l.background);
        const Dib lever = load(lib, l.lever);
        r.expect(bg.valid() && lever.valid(), fmt("%s bitmaps missing", l.name));
        if (!bg.valid() || !lever.valid()) continue;
        const auto marks = runs(bg.height(), [&](int y) { return bg.lit(l.column, y); });
        for (double v : l.detents) {
            // Half the lever's height leads from its upper edge to its centre. The flap value 4096
            // adds about 14.25 px of travel; the speed brake's -3900.156 takes away 10 px, which
            // puts the lever's upper edge at 0.
            expect_mark(r, marks, l.top + lever.height() / 2.0 + v * l.px_per_unit, fmt("%s detent %g", l.name, v));
        }
    }
    return r;
}

// Every needle is drawn through the point it turns about.
Report check_needle_pivots(platform::Library lib) {
    Report r;
    for (const ManifestRow& row : kManifest) {
        if (std::strcmp(row.kind, "needle") != 0) continue;
        // -1 marks a pivot that was not read, since the geometry text may lack it.
        int px = -1, py = -1;
        if (const char* p = std::strstr(row.geometry, "pivot=")) std::sscanf(p, "pivot=%d,%d", &px, &py);
        r.expect(px >= 0 && py >= 0, fmt("needle %d: no pivot in the manifest", row.id));
        const Dib d = load(lib, row.id);
        // An unreadable bitmap is passed over without a failure here, because `check_manifest`
        // already reports it.
        if (!d.valid() || px < 0) continue;
        // A symbol that rides on a ring is drawn at its radius along the pointing direction
        // (right at angle 0, or straight up where the manifest says so) instead of at the pivot.
        int radius = 0;
        if (const char* p = std::strstr(row.geometry, "radius=")) std::sscanf(p, "radius=%d", &radius);
        const bool up = std::strstr(row.geometry, "dir=up") != nullptr;
        // With pivot 50,50 and radius 30 the symbol is looked for at 80,50, or at 50,20 when the
        // geometry says dir=up. Without a radius the target is the pivot itself.
        const int tx = up ? px : px + radius;
        const int ty = up ? py - radius : py;
        // One opaque pixel is enough, within a 9 by 9 square for a symbol on a ring and a 3 by 3
        // square for an ordinary needle. The wider search allows for a symbol whose outline leaves
        // its own centre empty.
        const int reach = radius > 0 ? 4 : 1;
        bool drawn = false;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) drawn = drawn || d.opaque(tx + dx, ty + dy);
        }
        r.expect(drawn, fmt("needle %d is not drawn at %d,%d (pivot %d,%d)", row.id, tx, ty, px, py));
    }
    return r;
}

}  // namespace orva::art

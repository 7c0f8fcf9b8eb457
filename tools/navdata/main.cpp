// orva-navdata: builds the five navigation database files from the open navigation data text
// files (nav.dat 810, fix.dat 600, apt.dat 850/1000), checks a database folder and shows what the module's searches find in it.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fms/navdb.h"
#include "fms/navdb_airport.h"
#include "fms/navdb_search.h"
#include "tools/navdata/database_check.h"
#include "tools/navdata/literal_search.h"
#include "tools/navdata/open_data_import.h"

namespace {

using namespace orva;

// Shown by `help` on stdout and after a usage error on stderr. Both print it through "%s", so a
// percent sign in this text would not be taken as a format.
const char kUsage[] =
    "usage:\n"
    "  orva-navdata build (--from DATA | --nav NAV.DAT --fix FIX.DAT --apt APT.DAT) --out FOLDER\n"
    "      the five database files (idx.dat, apt.dat, vor.dat, ndb.dat, int.dat) into FOLDER, the\n"
    "      simulator's NavData folder; sources: the open navigation data text files (nav.dat 810,\n"
    "      fix.dat 600, apt.dat 850 or 1000), plain or gzip-compressed; --from takes Navaids/nav.dat,\n"
    "      Navaids/fix.dat and Airports/apt.dat (or their .gz) under DATA, as Debian's\n"
    "      flightgear-data-base installs them in /usr/share/games/flightgear\n"
    "  orva-navdata check FOLDER\n"
    "      line lengths and line ends, the index order, record numbers and field widths\n"
    "  orva-navdata search FOLDER LAT LON RANGE_NM [--literal | --compare]\n"
    "      what the navigation display gets around a position (--literal: the plain full scan;\n"
    "      --compare: both, with their times)\n"
    "  orva-navdata airport FOLDER IDENT\n"
    "      the runway ends and ILS of one airport, as the MCDU's AIRPORT INFO page gets them\n";

// Returns 2, where a command that was understood but failed returns 1, so a script can tell the
// two apart. The text goes to stderr and leaves stdout to the results.
int usage_error(const char* what) {
    std::fprintf(stderr, "orva-navdata: %s\n%s", what, kUsage);
    return 2;
}

// A progress line on a terminal, rewritten in place; nothing when the output goes to a file.
class ProgressLine {
  public:
    // Descriptor 2 is stderr, where the line is drawn, so progress still shows when only stdout is
    // sent to a file.
    ProgressLine() : tty_(isatty(2) != 0) {}
    // Clears the line also when a command returns early. A second done() does nothing, because the
    // first one resets shown_.
    ~ProgressLine() { done(); }
    void operator()(const char* phase, double share) {
        if (!tty_) return;
        const int percent = static_cast<int>(share * 100.0);
        // Draws again only when the phase or the whole percent changes, however often the caller
        // reports. phase_ is a std::string, so this compares the text and not the pointer;
        // percent_ starts at -1, which makes the first call draw.
        if (phase_ == phase && percent == percent_) return;
        phase_ = phase;
        percent_ = percent;
        // The carriage return goes back to the first column without a new line. A phase of up to
        // 24 characters gives 29 columns, which the 40 blanks in done() cover.
        std::fprintf(stderr, "\r%-24s %3d%%", phase, percent);
        std::fflush(stderr);
        shown_ = true;
    }
    void done() {
        if (shown_) std::fprintf(stderr, "\r%40s\r", "");
        shown_ = false;
    }

  private:
    bool tty_;
    bool shown_ = false;
    std::string phase_;
    int percent_ = -1;
};

// Takes the text only if all of it is one finite number: "12x" stops at the x, an empty text
// leaves `end` at the start, and strtod reads "inf" and "nan" but isfinite refuses them. `out` is
// overwritten even when the result is false.
bool read_number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

// Returns null once the reason has been printed, so a caller just returns 1. With a database in
// hand, the caller has to call navdb::close before it leaves, as search() and airport() do.
std::unique_ptr<navdb::Database> open_database(const std::string& folder) {
    auto db = std::make_unique<navdb::Database>();
    if (!navdb::open_folder(*db, folder.c_str())) {
        // Goes through the five files instead of stopping at the first, so one run names each that
        // did not open.
        for (navdb::FileId id : {navdb::FileId::index, navdb::FileId::apt, navdb::FileId::vor, navdb::FileId::ndb,
                                 navdb::FileId::fix}) {
            if (!navdb::is_open(*db, id)) std::fprintf(stderr, "orva-navdata: %s/%s cannot be opened\n", folder.c_str(), navdb::file_name(id));
        }
        std::fprintf(stderr, "orva-navdata: the module would find no database in %s\n", folder.c_str());
        // Some of the files may have opened; they are closed here because the caller gets no
        // database to close.
        navdb::close(*db);
        return nullptr;
    }
    return db;
}

const char* kind_name(NavaidKind k) {
    switch (k) {
        case NavaidKind::vor: return "VOR";
        case NavaidKind::ils: return "ILS";
        case NavaidKind::ndb: return "NDB";
        case NavaidKind::apt: return "APT";
        case NavaidKind::intersection: return "INT";
    }
    // Reached only by a value outside the enumeration. With no default case above, a compiler can
    // warn when a new kind is added and not named here.
    return "?";
}

void print_entries(const NavaidRecord* entries, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const NavaidRecord& r = entries[i];
        // The widths hold the longest coordinates: -179.123456 takes 11 columns and -89.123456
        // takes 10. Longitude comes first, as in the index file.
        std::printf("%s %11.6f %10.6f %-9s %-29s %-11s", kind_name(r.kind), r.longitude, r.latitude, r.ident, r.name,
                    r.frequency);
        if (r.kind == NavaidKind::ils) std::printf(" %03d", r.course_deg);
        std::printf("\n");
    }
}

// The order counts as well as the content. Positions are compared exactly, without a tolerance, so
// a difference in the last bit already makes the lists differ.
bool same_entries(const NavaidRecord* a, size_t na, const std::vector<NavaidRecord>& b) {
    if (na != b.size()) return false;
    for (size_t i = 0; i < na; ++i) {
        const NavaidRecord& x = a[i];
        const NavaidRecord& y = b[i];
        if (x.latitude != y.latitude || x.longitude != y.longitude || x.kind != y.kind || x.course_deg != y.course_deg ||
            std::strcmp(x.ident, y.ident) != 0 || std::strcmp(x.name, y.name) != 0 ||
            std::strcmp(x.frequency, y.frequency) != 0) {
            return false;
        }
    }
    return true;
}

// A source file under an open-data folder, compressed or not.
std::string source_under(const std::string& folder, const char* name) {
    const std::filesystem::path p = std::filesystem::path(folder) / name;
    std::error_code ec;
    // The compressed file wins when both exist. An error while looking counts as "not there"
    // instead of throwing, and if neither file exists the plain name is returned, so that the
    // reader's own message reports it.
    if (std::filesystem::exists(p.string() + ".gz", ec)) return p.string() + ".gz";
    return p.string();
}

int build(int argc, char** argv) {
    std::string nav, fix, apt, out, from;
    // argv[0] is the program and argv[1] the command, so options start at 2. Each takes a value,
    // which the loop steps over; an option given twice keeps its last value.
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        std::string* target = a == "--nav"   ? &nav
                              : a == "--fix" ? &fix
                              : a == "--apt" ? &apt
                              : a == "--out" ? &out
                              : a == "--from" ? &from
                                              : nullptr;
        if (target == nullptr || i + 1 >= argc) return usage_error(("build: unknown or incomplete option " + a).c_str());
        *target = argv[++i];
    }
    // A file named by its own option wins over --from, wherever it stands on the command line:
    // `--from DATA --nav my.dat` reads my.dat and takes only the fix and airport files from DATA.
    if (!from.empty()) {
        if (nav.empty()) nav = source_under(from, "Navaids/nav.dat");
        if (fix.empty()) fix = source_under(from, "Navaids/fix.dat");
        if (apt.empty()) apt = source_under(from, "Airports/apt.dat");
    }
    if (nav.empty() || fix.empty() || apt.empty() || out.empty()) return usage_error("build needs --from or --nav, --fix and --apt, and --out");
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // This test decides, not the error code above: it accepts a folder that was already there and
    // refuses a path that names an ordinary file.
    if (!std::filesystem::is_directory(out)) {
        std::fprintf(stderr, "orva-navdata: cannot make the folder %s\n", out.c_str());
        return 1;
    }
    ProgressLine progress;
    navdata::Progress report = [&](const char* phase, double share) { progress(phase, share); };
    navdata::SourceData data;
    std::string error;
    // The readers add to the same `data`, and the first that fails stops the chain, so `error`
    // holds its message. They all have to run before write_database, which takes runway headings
    // from the ILS rows of nav.dat.
    if (!navdata::read_nav_dat(nav, data, error, report) || !navdata::read_fix_dat(fix, data, error, report) ||
        !navdata::read_apt_dat(apt, data, error, report)) {
        // The progress line is cleared first, or the message would start on the same terminal
        // line.
        progress.done();
        std::fprintf(stderr, "orva-navdata: %s\n", error.c_str());
        return 1;
    }
    navdata::BuildSummary s;
    if (!navdata::write_database(data, out, s, error, report)) {
        progress.done();
        std::fprintf(stderr, "orva-navdata: %s\n", error.c_str());
        return 1;
    }
    progress.done();
    for (const std::string& note : data.notes) std::printf("read %s\n", note.c_str());
    if (data.skipped_rows > 0) std::printf("left out %lld rows that could not be read\n", static_cast<long long>(data.skipped_rows));
    std::printf("wrote %s: %lld index lines; %lld airports with %lld runway lines, %lld VOR, %lld ILS, %lld NDB, %lld fixes\n",
                out.c_str(), static_cast<long long>(s.index_lines), static_cast<long long>(s.airports),
                static_cast<long long>(s.runway_lines), static_cast<long long>(s.vor), static_cast<long long>(s.ils),
                static_cast<long long>(s.ndb), static_cast<long long>(s.fixes));
    return 0;
}

// The exit code is 1 when there is a problem, so a script can test a folder with it. The list may
// hold fewer lines than problem_count says, which is why the total is printed separately.
int check(int argc, char** argv) {
    if (argc != 3) return usage_error("check needs one folder");
    ProgressLine progress;
    navdata::CheckReport report;
    navdata::check_database(argv[2], report, [&](const char* phase, double share) { progress(phase, share); });
    progress.done();
    for (const std::string& f : report.facts) std::printf("%s\n", f.c_str());
    for (const std::string& p : report.problems) std::printf("problem: %s\n", p.c_str());
    if (report.problem_count == 0) {
        std::printf("no problem found\n");
        return 0;
    }
    std::printf("%lld problems\n", static_cast<long long>(report.problem_count));
    return 1;
}

int search(int argc, char** argv) {
    // Program, command, folder, latitude, longitude and range make 6; the optional mode makes 7.
    // Since a mode is looked for only in the last place, a latitude such as -33.9 is not mistaken
    // for an option.
    if (argc < 6 || argc > 7) return usage_error("search needs a folder, a latitude, a longitude and a range");
    double lat = 0, lon = 0, range = 0;
    if (!read_number(argv[3], lat) || !read_number(argv[4], lon) || !read_number(argv[5], range) || range < 0) {
        return usage_error("search: latitude, longitude and range must be numbers (range not negative)");
    }
    const std::string mode = argc == 7 ? argv[6] : "";
    if (!mode.empty() && mode != "--literal" && mode != "--compare") return usage_error(("search: unknown option " + mode).c_str());
    auto db = open_database(argv[2]);
    if (!db) return 1;
    const navdb::SearchArea area = navdb::area_around(lat, lon, range);
    std::printf("box: latitude %.6f to %.6f, longitude %.6f to %.6f\n", area.south, area.north, area.west, area.east);
    using clock = std::chrono::steady_clock;
    auto fast = std::make_unique<NavaidRecord[]>(kNearbyNavaidCapacity);
    int rc = 0;
    if (mode == "--literal") {
        const std::vector<NavaidRecord> literal = navdata::literal_search(*db, area, kNearbyNavaidCapacity);
        print_entries(literal.data(), literal.size());
        std::printf("%zu entries\n", literal.size());
    } else {
        // Only the searches lie between the clock readings; printing and comparing stay outside.
        // Both searches get the same box and capacity, without which their lists could not be
        // compared.
        const auto t0 = clock::now();
        const int n = navdb::nearby_search(*db, area, fast.get(), kNearbyNavaidCapacity);
        const auto t1 = clock::now();
        if (mode.empty()) {
            print_entries(fast.get(), static_cast<size_t>(n));
            std::printf("%d entries\n", n);
        } else {
            const std::vector<NavaidRecord> literal = navdata::literal_search(*db, area, kNearbyNavaidCapacity);
            const auto t2 = clock::now();
            const bool same = same_entries(fast.get(), static_cast<size_t>(n), literal);
            std::printf("%d entries; fast search %.3f ms, literal scan %.3f ms; %s\n", n,
                        std::chrono::duration<double, std::milli>(t1 - t0).count(),
                        std::chrono::duration<double, std::milli>(t2 - t1).count(),
                        same ? "the same entries" : "THE ENTRIES DIFFER");
            // With --compare a difference becomes exit code 1, so the command can serve as a test.
            rc = same ? 0 : 1;
        }
    }
    navdb::close(*db);
    return rc;
}

// The runway ends must be found first, because ils_for_runways works on the n entries that
// airport_runways filled. After it, ils_index of a runway end is a place in `ils`, or negative
// where there is none.
int airport(int argc, char** argv) {
    if (argc != 4) return usage_error("airport needs a folder and an ident");
    auto db = open_database(argv[2]);
    if (!db) return 1;
    RunwayEndRecord runways[kAirportRecordCapacity];
    NavaidRecord ils[kAirportRecordCapacity];
    const int n = navdb::airport_runways(*db, argv[3], runways, kAirportRecordCapacity);
    const int m = navdb::ils_for_runways(*db, runways, n, ils, kAirportRecordCapacity);
    // runways[0] holds the airport's own data and may be read only when n is above 0. An ident
    // that is not found still ends with exit code 0.
    if (n == 0) std::printf("%s: not found\n", argv[3]);
    else std::printf("%s %s, elevation %d ft, ATIS %s\n", runways[0].airport_ident, runways[0].airport_name, runways[0].elevation_ft, runways[0].atis_frequency);
    for (int i = 0; i < n; ++i) {
        const RunwayEndRecord& r = runways[i];
        std::printf("RWY %-5s %03d %6d ft  %10.6f %11.6f", r.runway_ident, r.heading_deg, r.length_ft, r.latitude, r.longitude);
        if (r.ils_index >= 0) std::printf("  ILS %s %s %03d", ils[r.ils_index].ident, ils[r.ils_index].frequency, ils[r.ils_index].course_deg);
        std::printf("\n");
    }
    std::printf("%d runway ends, %d ILS\n", n, m);
    navdb::close(*db);
    return 0;
}

}  // namespace

// Each command gets the whole argv, so its own arguments start at argv[2], and what it returns is
// the exit code. Help that was asked for goes to stdout with 0, unlike the usage text after an
// error.
int main(int argc, char** argv) {
    if (argc < 2) return usage_error("no command");
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::printf("%s", kUsage);
        return 0;
    }
    if (command == "build") return build(argc, argv);
    if (command == "check") return check(argc, argv);
    if (command == "search") return search(argc, argv);
    if (command == "airport") return airport(argc, argv);
    return usage_error(("unknown command " + command).c_str());
}

// Database folders for the reader tests: written by hand line by line (with the line ends a test
// asks for), or built by orva-navdata's import from the curated X-Plane fixture.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fms/navdb.h"
#include "fms/navdb_search.h"
#include "tools/navdata/literal_search.h"
#include "tools/navdata/xplane_import.h"

namespace navdb_test {

namespace fs = std::filesystem;
using namespace orva;

inline fs::path fixture_dir() { return fs::path(ORVA_NAVDB_FIXTURE_DIR); }

class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/orva-navdb-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Writes a file from lines, each ended with `eol`.
inline void write_lines(const fs::path& p, const std::vector<std::string>& lines, const std::string& eol = "\r\n") {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << eol;
}

// Fixed-width data lines, as the format wants them.
inline std::string vor_line(const std::string& ident, const std::string& name, const std::string& type,
                            const std::string& freq, int course) {
    char text[160];
    std::snprintf(text, sizeof text, "%-5s; %-20s; %-8s; %-6s; %03d", ident.c_str(), name.c_str(), type.c_str(), freq.c_str(), course);
    return text;
}
inline std::string apt_line(const std::string& ident, const std::string& name, const std::string& runways,
                            const std::string& headings, const std::string& lat, const std::string& lon, int elev,
                            int length, const std::string& atis) {
    char text[220];
    std::snprintf(text, sizeof text, "%-5s; %-18s; %-9s; %-7s; %s; %s; %5d; %5d; 150; %s", ident.c_str(), name.c_str(),
                  runways.c_str(), headings.c_str(), lat.c_str(), lon.c_str(), elev, length, atis.c_str());
    return text;
}
inline std::string index_line(double lon, double lat, const std::string& code) {
    char text[80];
    std::snprintf(text, sizeof text, "%11.6f %10.6f %-9s", lon, lat, code.c_str());
    return text;
}

// A database of the five files, each given as its data lines (the header is added).
struct Files {
    std::vector<std::string> idx, apt, vor, ndb, fix;
};

inline void write_database(const fs::path& folder, const Files& f, const std::string& eol = "\r\n") {
    fs::create_directories(folder);
    auto with_header = [](const char* header, std::vector<std::string> lines) {
        lines.insert(lines.begin(), header);
        return lines;
    };
    write_lines(folder / "idx.dat", with_header("index", f.idx), eol);
    write_lines(folder / "apt.dat", with_header("airports", f.apt), eol);
    write_lines(folder / "vor.dat", with_header("vor", f.vor), eol);
    write_lines(folder / "ndb.dat", with_header("ndb", f.ndb), eol);
    write_lines(folder / "int.dat", with_header("int", f.fix), eol);
}

struct Opened {
    std::unique_ptr<navdb::Database> db = std::make_unique<navdb::Database>();
    bool complete = false;
    Opened() = default;
    explicit Opened(const fs::path& folder) { complete = navdb::open_folder(*db, folder.c_str()); }
    ~Opened() { navdb::close(*db); }
    Opened(Opened&&) = default;
};

// The curated set built by the import, once per test program.
inline const fs::path& curated_database() {
    static TempFolder folder;
    static bool built = false;
    if (!built) {
        navdata::SourceData data;
        std::string error;
        navdata::BuildSummary summary;
        const bool ok = navdata::read_nav_dat((fixture_dir() / "nav.dat").string(), data, error) &&
                        navdata::read_fix_dat((fixture_dir() / "fix.dat").string(), data, error) &&
                        navdata::read_apt_dat((fixture_dir() / "apt850.dat").string(), data, error) &&
                        navdata::read_apt_dat((fixture_dir() / "apt1000.dat").string(), data, error) &&
                        navdata::write_database(data, folder.path().string(), summary, error);
        if (!ok) {
            ADD_FAILURE() << "the curated set does not build: " << error;
        }
        built = true;
    }
    return folder.path();
}

inline int search(navdb::Database& db, const navdb::SearchArea& area, std::vector<NavaidRecord>& out, int capacity = 5000) {
    out.assign(static_cast<size_t>(capacity), NavaidRecord{});
    const int n = navdb::nearby_search(db, area, out.data(), capacity);
    out.resize(static_cast<size_t>(n));
    return n;
}

inline std::string describe(const NavaidRecord& r) {
    char text[160];
    std::snprintf(text, sizeof text, "%d %.6f %.6f [%s] [%s] [%s] %d", static_cast<int>(r.kind), r.latitude, r.longitude,
                  r.ident, r.name, r.frequency, r.course_deg);
    return text;
}

// The fast search and the literal scan, entry by entry.
inline void expect_same_as_literal(navdb::Database& db, const navdb::SearchArea& area, int capacity, const std::string& where) {
    std::vector<NavaidRecord> fast;
    search(db, area, fast, capacity);
    const std::vector<NavaidRecord> literal = navdata::literal_search(db, area, capacity);
    ASSERT_EQ(fast.size(), literal.size()) << where;
    for (size_t i = 0; i < fast.size(); ++i) {
        ASSERT_EQ(describe(fast[i]), describe(literal[i])) << where << " entry " << i;
        ASSERT_EQ(fast[i].latitude, literal[i].latitude) << where;
        ASSERT_EQ(fast[i].longitude, literal[i].longitude) << where;
    }
}

inline std::string trimmed(const char* s) {
    std::string t(s);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    return t;
}

}  // namespace navdb_test

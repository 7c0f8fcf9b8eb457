// Database folders for the reader tests: written by hand line by line (with the line ends a test
// asks for), or built by orva-navdata's import from the curated open-data fixture.
#pragma once

#include <gtest/gtest.h>

#include "tests/navdb/navdb_files.h"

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
#include "tools/navdata/open_data_import.h"

namespace navdb_test {

namespace fs = std::filesystem;
using namespace orva;

// The folder is compiled in through ORVA_NAVDB_FIXTURE_DIR, so the tests do not depend on the
// directory they are started from.
inline fs::path fixture_dir() { return fs::path(ORVA_NAVDB_FIXTURE_DIR); }

// Owns an open database for the length of a scope. complete may be false while some of the files
// are still open, so the destructor closes the database whatever open_folder returned.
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
    // Being static, the folder lives until the program ends and is then removed, so the returned
    // reference stays valid in each test. Tests must copy the files before changing them.
    static TempFolder folder;
    static bool built = false;
    if (!built) {
        navdata::SourceData data;
        std::string error;
        navdata::BuildSummary summary;
        // The reads add to the same data and must come before write_database. The chain stops at
        // the first step that fails, with its reason in error.
        const bool ok = navdata::read_nav_dat((fixture_dir() / "nav.dat").string(), data, error) &&
                        navdata::read_fix_dat((fixture_dir() / "fix.dat").string(), data, error) &&
                        navdata::read_apt_dat((fixture_dir() / "apt850.dat").string(), data, error) &&
                        navdata::read_apt_dat((fixture_dir() / "apt1000.dat").string(), data, error) &&
                        navdata::write_database(data, folder.path().string(), summary, error);
        if (!ok) {
            // ASSERT macros need a function returning void, so the failure is only recorded here
            // and the path is returned all the same.
            ADD_FAILURE() << "the curated set does not build: " << error;
        }
        built = true;
    }
    return folder.path();
}

// Sizes out to the capacity for the search to fill, then cuts it to the number found, so
// out.size() equals the result and nothing of an earlier search remains.
inline int search(navdb::Database& db, const navdb::SearchArea& area, std::vector<NavaidRecord>& out, int capacity = 5000) {
    out.assign(static_cast<size_t>(capacity), NavaidRecord{});
    const int n = navdb::nearby_search(db, area, out.data(), capacity);
    out.resize(static_cast<size_t>(n));
    return n;
}

// The brackets make leading and trailing blanks visible, which count as differences.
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
        // describe() rounds to six decimals, so the coordinates are also compared exactly.
        ASSERT_EQ(fast[i].latitude, literal[i].latitude) << where;
        ASSERT_EQ(fast[i].longitude, literal[i].longitude) << where;
    }
}

// Removes blanks only, no tabs or line ends; a text of blanks alone becomes empty.
inline std::string trimmed(const char* s) {
    std::string t(s);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    return t;
}

}  // namespace navdb_test

// Building the five database files from the open navigation data text files: nav.dat of the 810
// generation, fix.dat of the 600 generation, apt.dat of the 850 and 1000 generations (plain or
// gzip-compressed).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orva::navdata {

struct Navaid {
    enum class Kind { vor, ils, ndb, fix } kind;
    double latitude;
    double longitude;
    std::string ident;
    std::string name;
    std::string type;       // VOR: "VOR", "VOR-DME", "VORTAC"; ILS: "ILS", "ILS-GS", "ILS-DME", "ILS-GS-DME"
    std::string frequency;  // "112.30" (MHz) or "396" (kHz)
    int course_deg = 0;     // ILS: front course, true
    std::string airport;    // ILS: airport and runway it serves
    std::string runway;
};

struct Runway {
    std::string ident_a, ident_b;
    double latitude_a, longitude_a, latitude_b, longitude_b;
    int width_ft = 0;
};

struct Airport {
    std::string ident;
    std::string name;
    int elevation_ft = 0;
    std::string atis;  // "118.72", empty when none
    std::vector<Runway> runways;
};

struct SourceData {
    std::vector<Navaid> navaids;  // VOR, ILS, NDB and fixes
    std::vector<Airport> airports;
    // What was read and what was left out, for the report.
    int64_t skipped_rows = 0;
    std::vector<std::string> notes;
};

// Progress of long work: a phase name and its share done (0..1).
using Progress = std::function<void(const char* phase, double done)>;

// Reads one source file into `data`; false (with `error` set) when it cannot be read or is not of
// a supported generation.
bool read_nav_dat(const std::string& path, SourceData& data, std::string& error, const Progress& progress = {});
bool read_fix_dat(const std::string& path, SourceData& data, std::string& error, const Progress& progress = {});
bool read_apt_dat(const std::string& path, SourceData& data, std::string& error, const Progress& progress = {});

struct BuildSummary {
    int64_t index_lines = 0, airports = 0, runway_lines = 0, vor = 0, ils = 0, ndb = 0, fixes = 0;
};

// Writes idx.dat, apt.dat, vor.dat, ndb.dat and int.dat into `folder` (which must exist), every
// file with "\r\n" line ends, every data line of a file of one length, the index sorted by
// longitude and each data file in index order.
bool write_database(const SourceData& data, const std::string& folder, BuildSummary& summary, std::string& error,
                    const Progress& progress = {});

// The runway heading apt.dat gives a line between two ends: the true course from end A to end B,
// in whole degrees 0..359.
int runway_heading(double lat_a, double lon_a, double lat_b, double lon_b);

}  // namespace orva::navdata

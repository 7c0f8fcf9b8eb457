// Database folders written by hand, line by line, with the line ends a test asks for: the reader
// tests and the gauges that read the database (the MCDU's AIRPORT INFO) use them.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace navdb_test {

namespace fs = std::filesystem;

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

}  // namespace navdb_test

/*
 * Reads the open navigation data text files into one SourceData and writes the five fixed-width
 * database files from it. The three readers take lines from TextSource, check the version header
 * and append to the shared lists; a station, fix or runway row that does not parse is counted and
 * left out, while a file that cannot be opened or has the wrong header ends the run with a
 * message. write_database comes after them, because it matches runway ends with ILS courses from
 * nav.dat. It sorts the records west to east, writes them through FixedFile and collects an index
 * entry for each line, so idx.dat can only be written last.
 */
#include "tools/navdata/open_data_import.h"

#if defined(ORVA_NAVDATA_GZIP)
#include <zlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>

namespace orva::navdata {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kEarthRadiusM = 6371008.8;
constexpr double kFeetPerMetre = 3.28084;
// One byte, as in Latin-1. In UTF-8 the sign would take two, and line lengths in these files are
// counted in bytes.
constexpr char kDegreeSign = static_cast<char>(0xB0);

// Lines of a text file, gzip-compressed or not (compressed only where zlib is built in).
class TextSource {
  public:
    // The size is that of the file as stored, so for a compressed file it counts compressed bytes,
    // as offset() does; done() divides the one by the other. If the size cannot be had it stays 0
    // and done() reports 0.
    explicit TextSource(const std::string& path) {
        std::error_code ec;
        size_ = static_cast<double>(std::filesystem::file_size(path, ec));
        if (ec) size_ = 0;
#if defined(ORVA_NAVDATA_GZIP)
        // gzopen also reads a file that is not compressed and passes its bytes through, so one way
        // of reading serves both.
        file_ = gzopen(path.c_str(), "rb");
#else
        file_ = std::fopen(path.c_str(), "rb");
        // A gzip file starts with 1F 8B: this build cannot read it.
        if (file_ != nullptr && std::fgetc(file_) == 0x1F && std::fgetc(file_) == 0x8B) {
            // With file_ null, ok() is false, and compressed_ lets opened() give the real reason
            // instead of "cannot open".
            std::fclose(file_);
            file_ = nullptr;
            compressed_ = true;
        }
        // The test above has consumed one or two bytes; without going back, the first line would
        // lose its start.
        if (file_ != nullptr) std::rewind(file_);
#endif
    }
    ~TextSource() {
        if (file_ == nullptr) return;
#if defined(ORVA_NAVDATA_GZIP)
        gzclose(file_);
#else
        std::fclose(file_);
#endif
    }
    // A copy would close the same file handle a second time.
    TextSource(const TextSource&) = delete;
    TextSource& operator=(const TextSource&) = delete;
    bool ok() const { return file_ != nullptr; }
    bool compressed_without_zlib() const { return compressed_; }

    // Reads a line of any length in pieces: each read gives at most 4095 characters, and the loop
    // goes on until a piece ends in a newline. A last line without a newline is still delivered.
    bool next(std::string& line) {
        line.clear();
        char chunk[4096];
        while (read_chunk(chunk, sizeof chunk)) {
            line += chunk;
            if (!line.empty() && line.back() == '\n') break;
        }
        // Tested before the line end is removed: an empty line still holds its newline here and is
        // returned as an empty text, so false means that nothing more could be read.
        if (line.empty()) return false;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        ++number_;
        return true;
    }
    int64_t number() const { return number_; }
    double done() const { return size_ > 0 ? std::min(1.0, static_cast<double>(offset()) / size_) : 0.0; }

  private:
#if defined(ORVA_NAVDATA_GZIP)
    bool read_chunk(char* chunk, int size) { return gzgets(file_, chunk, size) != nullptr; }
    long offset() const { return static_cast<long>(gzoffset(file_)); }
    gzFile file_ = nullptr;
#else
    bool read_chunk(char* chunk, int size) { return std::fgets(chunk, size, file_) != nullptr; }
    long offset() const { return std::ftell(file_); }
    std::FILE* file_ = nullptr;
#endif
    bool compressed_ = false;
    double size_ = 0;
    int64_t number_ = 0;
};

bool opened(const TextSource& src, const char* what, const std::string& path, std::string& error) {
    if (src.ok()) return true;
    error = std::string(what) + (src.compressed_without_zlib() ? ": " + path + " is compressed; this build reads plain files only"
                                                              : ": cannot open " + path);
    return false;
}

// Splits at any run of white space, so the number of blanks between columns does not matter. An
// empty line gives an empty list, which callers must test before reading w[0].
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Joins with single blanks, whatever the file had between the words. If `first` lies past the end
// the result is empty, so a row without a name needs no case of its own.
std::string rest_from(const std::vector<std::string>& w, size_t first) {
    std::string out;
    for (size_t i = first; i < w.size(); ++i) {
        if (!out.empty()) out += ' ';
        out += w[i];
    }
    return out;
}

// The whole word must be a finite number: "12N" and "nan" are refused.
bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(out);
}

// Base 10 is fixed, so a leading zero does not mean octal: "010" is 10. "4.5" is refused, because
// the reading stops at the point.
bool integer(const std::string& text, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0';
}

// Also refuses numbers outside the range of a position, which would show that the columns are
// shifted. `lat` and `lon` may be changed on false, so callers drop the row.
bool position(const std::string& lat_text, const std::string& lon_text, double& lat, double& lon) {
    return number(lat_text, lat) && number(lon_text, lon) && lat >= -90.0 && lat <= 90.0 && lon >= -180.0 &&
           lon <= 180.0;
}

// The header: an origin line ("I" or "A", in some copies left empty) and a version line.
bool read_header(TextSource& src, const char* what, std::initializer_list<int> generations, int& generation,
                 std::string& error) {
    std::string line;
    while (src.next(line)) {
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0] == "I" || w[0] == "A") continue;
        long v = 0;
        // A number followed by "Version" is the version line; the columns after it are not looked
        // at. An unsupported generation gets its own message, apart from a file that has no
        // version line.
        if (w.size() >= 2 && integer(w[0], v) && w[1] == "Version") {
            for (int g : generations) {
                if (v == g) {
                    generation = g;
                    return true;
                }
            }
            error = std::string(what) + ": generation " + w[0] + " is not supported";
            return false;
        }
        // The first line of any other kind ends the search, so a wrong file is refused at once and
        // not read through.
        break;
    }
    error = std::string(what) + ": no version line at the start (not an open navigation data file)";
    return false;
}

// Takes hundredths of a MHz: 11005 gives 110 and 5, written "110.05". Without the %02 it would
// read "110.5".
std::string mhz_text(long ten_khz) {
    char text[48];
    std::snprintf(text, sizeof text, "%ld.%02ld", ten_khz / 100, ten_khz % 100);
    return text;
}

// Rounds first and wraps afterwards, so the result lies in 0 to 359: 359.7 becomes 360 and then 0.
// The remainder of a negative number is negative in C++, hence the added 360: -90 becomes 270.
int whole_degrees(double d) {
    const long v = std::lround(d);
    return static_cast<int>(((v % 360) + 360) % 360);
}

// The caller may pass an empty Progress; calling it without this test would throw.
void report(const Progress& progress, const char* phase, double done) {
    if (progress) progress(phase, done);
}

}  // namespace

// The true bearing at end a of the great circle to end b, clockwise from north: y is the part to
// the east, x the part to the north. From 0,0 to 0,1 x is 0 and y positive, which gives 90. A
// runway across the 180 degree line needs no correction here, since sine and cosine repeat after
// 360.
int runway_heading(double lat_a, double lon_a, double lat_b, double lon_b) {
    const double p1 = lat_a * kDegToRad, p2 = lat_b * kDegToRad, dl = (lon_b - lon_a) * kDegToRad;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    return whole_degrees(std::atan2(y, x) / kDegToRad);
}

// Works in two passes: stations become entries as they are read, while glide slope and DME rows
// are set aside and afterwards only change the type of a station.
bool read_nav_dat(const std::string& path, SourceData& data, std::string& error, const Progress& progress) {
    TextSource src(path);
    if (!opened(src, "nav.dat", path, error)) return false;
    int generation = 0;
    if (!read_header(src, "nav.dat", {810}, generation, error)) return false;
    // The list may already hold entries, so the note at the end counts from here.
    const size_t first = data.navaids.size();
    // Glide slopes and DMEs found later are told to the station they belong to.
    std::map<std::tuple<std::string, std::string, std::string>, size_t> ils_by_runway;
    // Both maps hold places in data.navaids, not pointers, because push_back may move the
    // elements. For a repeated key the last station is kept.
    std::map<std::pair<std::string, std::string>, size_t> vor_by_ident;
    struct Later {
        int row;
        std::vector<std::string> w;
    };
    // Kept until the file has been read, so the matching does not depend on whether a station
    // stands before or after its glide slope or DME.
    std::vector<Later> later;
    std::string line;
    while (src.next(line)) {
        if (src.number() % 4096 == 0) report(progress, "nav.dat", src.done());
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        long row = 0;
        if (!integer(w[0], row)) {
            ++data.skipped_rows;
            continue;
        }
        if (row == 99) break;
        if (row != 2 && row != 3 && row != 4 && row != 5 && row != 6 && row != 12) continue;  // markers, DME alone
        double lat = 0, lon = 0, heading = 0;
        long freq = 0;
        const bool localizer_like = row == 4 || row == 5 || row == 6 || row == 12;
        // The length is tested first, because the later tests and the code below read fixed
        // columns: up to w[7] for NDB and VOR rows, up to w[9], the runway, for the others.
        if (w.size() < (localizer_like ? 10u : 8u) || !position(w[1], w[2], lat, lon) || !integer(w[4], freq) ||
            freq <= 0 || !number(w[6], heading)) {
            ++data.skipped_rows;
            continue;
        }
        if (row == 6 || row == 12) {
            later.push_back({static_cast<int>(row), w});
            continue;
        }
        Navaid n{};
        n.latitude = lat;
        n.longitude = lon;
        n.ident = w[7];
        // The NDB frequency is copied as a whole number of kHz; the other stations have theirs in
        // hundredths of a MHz and go through mhz_text.
        if (row == 2) {
            n.kind = Navaid::Kind::ndb;
            n.frequency = std::to_string(freq);
            n.name = rest_from(w, 8);
        } else if (row == 3) {
            n.kind = Navaid::Kind::vor;
            n.frequency = mhz_text(freq);
            n.name = rest_from(w, 8);
            const std::string last = w.back();
            // The last word of the name tells the type. A station left as plain "VOR" here can
            // still become "VOR-DME" through a row 12.
            n.type = last == "VORTAC" ? "VORTAC" : last == "VOR-DME" ? "VOR-DME" : "VOR";
            vor_by_ident[{n.ident, n.frequency}] = data.navaids.size();
        } else {
            n.kind = Navaid::Kind::ils;
            n.frequency = mhz_text(freq);
            n.course_deg = whole_degrees(heading);
            n.airport = w[8];
            n.runway = w[9];
            n.name = n.airport + " " + n.runway + " " + rest_from(w, 10);
            n.type = "ILS";
            ils_by_runway[{n.ident, n.airport, n.runway}] = data.navaids.size();
        }
        data.navaids.push_back(n);
    }
    for (const Later& l : later) {
        const std::vector<std::string>& w = l.w;
        // A row 12 belongs to an ILS when its last word is "DME-ILS", otherwise to a VOR. The ILS
        // is found by ident, airport and runway together.
        if (l.row == 6 || w.back() == "DME-ILS") {
            auto it = ils_by_runway.find({w[7], w[8], w[9]});
            // A row without its station is dropped, as it has no record of its own in the
            // database.
            if (it == ils_by_runway.end()) continue;
            Navaid& ils = data.navaids[it->second];
            // The type is built anew from what it already says and what this row adds, so neither
            // order nor repetition matters: "ILS" with a row 12 becomes "ILS-DME", and with a row
            // 6 after that "ILS-GS-DME". That is 10 characters, the width of the type column in
            // vor.dat.
            const bool gs = ils.type.find("GS") != std::string::npos || l.row == 6;
            const bool dme = ils.type.find("DME") != std::string::npos || l.row == 12;
            ils.type = std::string("ILS") + (gs ? "-GS" : "") + (dme ? "-DME" : "");
        } else {
            long freq = 0;
            // The result needs no test, as the same word passed this check in the first pass.
            integer(w[4], freq);
            auto it = vor_by_ident.find({w[7], mhz_text(freq)});
            // Only a plain VOR is changed; a VORTAC keeps its type.
            if (it != vor_by_ident.end() && data.navaids[it->second].type == "VOR") data.navaids[it->second].type = "VOR-DME";
        }
    }
    report(progress, "nav.dat", 1.0);
    data.notes.push_back("nav.dat " + std::to_string(generation) + ": " + std::to_string(data.navaids.size() - first) +
                         " VOR, ILS and NDB");
    return true;
}

bool read_fix_dat(const std::string& path, SourceData& data, std::string& error, const Progress& progress) {
    TextSource src(path);
    if (!opened(src, "fix.dat", path, error)) return false;
    int generation = 0;
    if (!read_header(src, "fix.dat", {600, 1101}, generation, error)) return false;
    const size_t first = data.navaids.size();
    std::string line;
    while (src.next(line)) {
        if (src.number() % 16384 == 0) report(progress, "fix.dat", src.done());
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        // Rows here begin with a latitude and not a row code, so the end mark has to be a 99
        // standing alone.
        if (w.size() == 1 && w[0] == "99") break;
        Navaid n{};
        if (w.size() < 3 || !position(w[0], w[1], n.latitude, n.longitude)) {
            ++data.skipped_rows;
            continue;
        }
        n.kind = Navaid::Kind::fix;
        // The third word serves as both ident and name; words after it, if there are any, are
        // ignored.
        n.ident = w[2];
        n.name = w[2];
        data.navaids.push_back(n);
    }
    report(progress, "fix.dat", 1.0);
    data.notes.push_back("fix.dat " + std::to_string(generation) + ": " + std::to_string(data.navaids.size() - first) +
                         " fixes");
    return true;
}

// An airport is spread over many rows: a header row opens it, the runway and frequency rows that
// follow belong to it, and the next header or the end closes it. `current` and in_airport carry
// this state from row to row.
bool read_apt_dat(const std::string& path, SourceData& data, std::string& error, const Progress& progress) {
    TextSource src(path);
    if (!opened(src, "apt.dat", path, error)) return false;
    int generation = 0;
    if (!read_header(src, "apt.dat", {850, 1000, 1050, 1100}, generation, error)) return false;
    const size_t first = data.airports.size();
    Airport current;
    bool in_airport = false;  // a land airport (seaplane bases and heliports are left out)
    // Keeps only a land airport with at least one runway; write_database relies on that when it
    // takes the first line of each airport. The reset is needed because `current` may have been
    // moved from.
    auto finish = [&] {
        if (in_airport && !current.runways.empty()) data.airports.push_back(std::move(current));
        current = Airport{};
        in_airport = false;
    };
    std::string line;
    while (src.next(line)) {
        if (src.number() % 65536 == 0) report(progress, "apt.dat", src.done());
        // Only a few row codes matter; look at the code before splitting the whole line.
        const char* p = line.c_str();
        while (*p == ' ' || *p == '\t') ++p;
        // A line that does not begin with a number gives 0, which is not among the codes, so it is
        // passed over and not counted as skipped.
        long row = std::strtol(p, nullptr, 10);
        if (row != 1 && row != 16 && row != 17 && row != 100 && row != 101 && row != 50 && row != 1050 && row != 99) {
            continue;
        }
        if (row == 99) break;
        const std::vector<std::string> w = words(line);
        if (row == 1 || row == 16 || row == 17) {
            // Closes the previous airport before the new header is judged, also for codes 16 and
            // 17. Otherwise the runways of a seaplane base or heliport would be added to the
            // airport before it.
            finish();
            long elevation = 0;
            // When the header is refused, in_airport stays false and the rows that follow it are
            // dropped too.
            if (row != 1 || w.size() < 5 || !integer(w[1], elevation)) continue;
            in_airport = true;
            current.ident = w[4];
            current.name = rest_from(w, 5);
            current.elevation_ft = static_cast<int>(elevation);
            continue;
        }
        if (!in_airport) continue;
        if (row == 50 || row == 1050) {
            long f = 0;
            // The first usable frequency is kept; later ones for the same airport are ignored.
            if (current.atis.empty() && w.size() >= 2 && integer(w[1], f) && f > 0) {
                // Row 50 has hundredths of a MHz and row 1050 whole kHz, so the latter is divided
                // by 10: 127850 becomes 12785 and then "127.85".
                current.atis = mhz_text(row == 1050 ? f / 10 : f);
            }
            continue;
        }
        Runway r{};
        double width_m = 0;
        const bool land = row == 100;
        // The highest column read below is w[19] for a row 100 and w[8] for a row 101, so these
        // lengths must follow any change to the columns.
        const size_t need = land ? 20 : 9;
        if (w.size() < need || !number(w[1], width_m) ||
            !position(w[land ? 9 : 4], w[land ? 10 : 5], r.latitude_a, r.longitude_a) ||
            !position(w[land ? 18 : 7], w[land ? 19 : 8], r.latitude_b, r.longitude_b)) {
            ++data.skipped_rows;
            continue;
        }
        r.ident_a = w[land ? 8 : 3];
        r.ident_b = w[land ? 17 : 6];
        // The source has metres: 45 m is 147.6 ft and becomes 148.
        r.width_ft = static_cast<int>(std::lround(width_m * kFeetPerMetre));
        current.runways.push_back(r);
    }
    // The last airport has no header after it, so it has to be closed here, whether the file ended
    // with a 99 or without one.
    finish();
    report(progress, "apt.dat", 1.0);
    data.notes.push_back("apt.dat " + std::to_string(generation) + ": " + std::to_string(data.airports.size() - first) +
                         " airports with runways");
    return true;
}

namespace {

struct IndexEntry {
    double longitude;  // as written (six decimals), so the file is sorted as it reads back
    std::string lon_text, lat_text;
    int file;          // 0 apt, 1 vor, 2 ndb, 3 int
    int64_t record;
    std::string code;
};

std::string fixed(double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    // "-0.000000" reads back as 0; write it as such.
    if (std::strtod(text, nullptr) == 0.0) std::snprintf(text, sizeof text, "%.*f", decimals, 0.0);
    return text;
}

// Rounds once to hundredths of a second and splits that whole number, so no part can come out as
// 60. 47.5125 gives 17104500: 47 degrees, 2850 % 60 = 30 minutes, 4500 / 100 = 45 seconds and 00
// hundredths. The letter carries the sign, and degree_digits keeps the width constant.
std::string dms(double v, char positive, char negative, int degree_digits) {
    const long long total = std::llround(std::fabs(v) * 360000.0);  // hundredths of a second
    char text[32];
    std::snprintf(text, sizeof text, "%c%0*lld%c%02lld'%02lld.%02lld'", v < 0 ? negative : positive, degree_digits,
                  total / 360000, kDegreeSign, (total / 6000) % 60, (total % 6000) / 100, total % 100);
    return text;
}

std::string cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// Cuts or fills to exactly n bytes. The equal line lengths in the files rest on this.
std::string pad(const std::string& s, size_t n) {
    std::string out = cut(s, n);
    out.resize(n, ' ');
    return out;
}

class FixedFile {
  public:
    // The header is the first line, so record 0 is the second line of the file. Binary mode keeps
    // a system that translates line ends from turning \r\n into \r\r\n.
    FixedFile(const std::string& path, const std::string& header) : out_(std::fopen(path.c_str(), "wb")) {
        if (out_ != nullptr) std::fprintf(out_, "%s\r\n", cut(header, 190).c_str());
    }
    ~FixedFile() {
        if (out_ != nullptr) std::fclose(out_);
    }
    bool ok() const { return out_ != nullptr; }
    // Only to be called when ok() is true; there is no test for a null file here.
    void line(const std::string& text) { std::fprintf(out_, "%s\r\n", text.c_str()); }
    // Written text is buffered, so a full disk may show only when fclose writes out the rest;
    // ferror covers failures before that. Clearing out_ keeps the destructor from closing the file
    // again.
    bool close() {
        const bool good = out_ != nullptr && std::ferror(out_) == 0 && std::fclose(out_) == 0;
        out_ = nullptr;
        return good;
    }

  private:
    std::FILE* out_;
};

// Great-circle distance on a sphere by the haversine formula. Rounding can lift the root slightly
// above 1 for opposite points, and asin would then give NaN, hence the min.
double distance_m(double lat_a, double lon_a, double lat_b, double lon_b) {
    const double p1 = lat_a * kDegToRad, p2 = lat_b * kDegToRad;
    const double dp = p2 - p1, dl = (lon_b - lon_a) * kDegToRad;
    const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2.0 * kEarthRadiusM * std::asin(std::min(1.0, std::sqrt(h)));
}

// The smaller angle between two directions, 0 to 180: for 359 and 2 the difference is 357, which
// gives 3.
int angle_between(int a, int b) {
    const int d = std::abs(a - b) % 360;
    return d > 180 ? 360 - d : d;
}

struct RunwayLine {
    double latitude, longitude;  // centre of the runway
    std::string idents, headings;
    int length_ft, width_ft;
};

}  // namespace

// Returns at the first file that fails, with its name in `error`; files finished before that stay
// in the folder.
bool write_database(const SourceData& data, const std::string& folder, BuildSummary& summary, std::string& error,
                    const Progress& progress) {
    summary = BuildSummary{};
    // ILS courses by airport and runway end: a runway end served by an aligned ILS takes its course
    // as heading, so the two agree to the degree (the AIRPORT INFO page pairs them by it).
    std::map<std::pair<std::string, std::string>, int> ils_course;
    for (const Navaid& n : data.navaids) {
        // emplace keeps the first course if an airport and runway appear twice.
        if (n.kind == Navaid::Kind::ils) ils_course.emplace(std::make_pair(n.airport, n.runway), n.course_deg);
    }

    // Airports west to east by their westernmost runway, each airport's lines together.
    struct AirportLines {
        // Points into `data`, which does not change while the files are written.
        const Airport* airport;
        std::vector<RunwayLine> lines;
        double west;
    };
    std::vector<AirportLines> airports;
    airports.reserve(data.airports.size());
    for (const Airport& a : data.airports) {
        AirportLines al{&a, {}, 1e9};
        for (const Runway& r : a.runways) {
            RunwayLine line{};
            double dlon = r.longitude_b - r.longitude_a;
            // Takes the short way across the 180 degree line. From 179.99 to -179.97 the
            // difference is -359.96, which becomes 0.04; the centre is 180.01 and is brought back
            // to -179.99. A plain mean of the two would lie near longitude 0.
            if (dlon > 180) dlon -= 360;
            if (dlon < -180) dlon += 360;
            line.latitude = (r.latitude_a + r.latitude_b) / 2.0;
            line.longitude = r.longitude_a + dlon / 2.0;
            if (line.longitude > 180) line.longitude -= 360;
            if (line.longitude < -180) line.longitude += 360;
            const int geometric = runway_heading(r.latitude_a, r.longitude_a, r.latitude_b, r.longitude_b);
            int heading_a = geometric, heading_b = (geometric + 180) % 360;
            // Within 3 degrees counts as aligned; an ILS set at a larger angle leaves the
            // geometric heading. With geometry 359 and a course of 1 the angle is 2, so the
            // heading becomes 1. Each end is looked up by itself, so the two need not differ by
            // exactly 180.
            if (auto it = ils_course.find({a.ident, r.ident_a}); it != ils_course.end() && angle_between(it->second, heading_a) <= 3) {
                heading_a = it->second;
            }
            if (auto it = ils_course.find({a.ident, r.ident_b}); it != ils_course.end() && angle_between(it->second, heading_b) <= 3) {
                heading_b = it->second;
            }
            // Two idents of at most 5 and the slash make 11 characters, two headings and the slash
            // at most 7: the widths used when the line is written, so nothing is cut there.
            line.idents = cut(r.ident_a, 5) + "/" + cut(r.ident_b, 5);
            line.headings = std::to_string(heading_a) + "/" + std::to_string(heading_b);
            line.length_ft = static_cast<int>(std::lround(distance_m(r.latitude_a, r.longitude_a, r.latitude_b, r.longitude_b) * kFeetPerMetre));
            line.width_ft = r.width_ft;
            al.lines.push_back(line);
        }
        std::sort(al.lines.begin(), al.lines.end(), [](const RunwayLine& x, const RunwayLine& y) { return x.longitude < y.longitude; });
        // Needs at least one runway, which read_apt_dat ensures.
        al.west = al.lines.front().longitude;
        airports.push_back(std::move(al));
    }
    std::stable_sort(airports.begin(), airports.end(), [](const AirportLines& x, const AirportLines& y) { return x.west < y.west; });
    report(progress, "writing", 0.1);

    std::vector<IndexEntry> index;
    // `record` counts from 0 within its file and must be the place of the line just written; the
    // code joins it to the kind, as in "VOR12".
    auto add_index = [&](double lat, double lon, int file, int64_t record, const char* kind) {
        IndexEntry e;
        e.lon_text = fixed(lon, 6);
        e.lat_text = fixed(lat, 6);
        e.longitude = std::strtod(e.lon_text.c_str(), nullptr);
        e.file = file;
        e.record = record;
        e.code = kind + std::to_string(record);
        index.push_back(std::move(e));
    };

    namespace fs = std::filesystem;
    const fs::path dir(folder);
    const std::string source = "from open navigation data (nav.dat 810, fix.dat 600, apt.dat 850/1000)";

    // apt.dat
    {
        // The column widths must be known before the first line is written: the longest ident and
        // name, held between 4 and 9 and between 8 and 28. Longer texts are cut by pad.
        size_t wi = 4, wn = 8;
        for (const AirportLines& al : airports) {
            wi = std::max(wi, std::min<size_t>(9, al.airport->ident.size()));
            wn = std::max(wn, std::min<size_t>(28, al.airport->name.size()));
        }
        FixedFile f((dir / "apt.dat").string(),
                    "ORVA NavData airports: ident; name; runway ends; headings; latitude; longitude; elevation ft; "
                    "length ft; width ft; ATIS; " + source);
        if (!f.ok()) {
            error = "cannot write " + (dir / "apt.dat").string();
            return false;
        }
        int64_t record = 0;
        for (const AirportLines& al : airports) {
            const Airport& a = *al.airport;
            // An airport without ATIS gets a text of the same six characters, so the column is
            // never blank.
            const std::string atis = a.atis.empty() ? "000.00" : cut(a.atis, 6);
            for (const RunwayLine& r : al.lines) {
                char numbers[64];
                std::snprintf(numbers, sizeof numbers, "; %6d; %6d; %4d; ", a.elevation_ft, r.length_ft, r.width_ft);
                f.line(pad(a.ident, wi) + "; " + pad(a.name, wn) + "; " + pad(r.idents, 11) + "; " + pad(r.headings, 7) +
                       "; " + dms(r.latitude, 'N', 'S', 2) + "; " + dms(r.longitude, 'E', 'W', 3) + numbers + pad(atis, 6));
                // The index entry is added in step with the line; a line written without it would
                // shift the later record numbers. The index is sorted by longitude afterwards, so
                // an airport's entries may be apart there while its lines stay together in this
                // file.
                add_index(r.latitude, r.longitude, 0, record++, "APT");
                ++summary.runway_lines;
            }
            ++summary.airports;
        }
        if (!f.close()) {
            error = "cannot write apt.dat";
            return false;
        }
    }
    report(progress, "writing", 0.4);

    // vor.dat, ndb.dat, int.dat: each in longitude order.
    struct Group {
        const char* file;
        int id;
        const char* code;
        const char* header;
        std::vector<const Navaid*> items;
    };
    Group groups[3] = {
        {"vor.dat", 1, "VOR", "ORVA NavData VOR and ILS: ident; name; type; frequency MHz; course (ILS, true)", {}},
        {"ndb.dat", 2, "NDB", "ORVA NavData NDB: ident; name; frequency kHz", {}},
        {"int.dat", 3, "INT", "ORVA NavData intersections: ident; name", {}},
    };
    for (const Navaid& n : data.navaids) {
        // VOR and ILS share the first group. The places here must match the order of `groups`,
        // whose ids are one higher because 0 stands for apt.dat.
        const int g = n.kind == Navaid::Kind::ndb ? 1 : n.kind == Navaid::Kind::fix ? 2 : 0;
        groups[g].items.push_back(&n);
    }
    for (Group& g : groups) {
        std::stable_sort(g.items.begin(), g.items.end(),
                         [](const Navaid* x, const Navaid* y) { return x->longitude < y->longitude; });
        size_t wi = 3, wn = 3, wf = 3;
        for (const Navaid* n : g.items) {
            wi = std::max(wi, std::min<size_t>(9, n->ident.size()));
            wn = std::max(wn, std::min<size_t>(28, n->name.size()));
            wf = std::max(wf, std::min<size_t>(10, n->frequency.size()));
        }
        FixedFile f((dir / g.file).string(), std::string(g.header) + "; " + source);
        if (!f.ok()) {
            error = "cannot write " + (dir / g.file).string();
            return false;
        }
        int64_t record = 0;
        for (const Navaid* n : g.items) {
            std::string text = pad(n->ident, wi) + "; " + pad(n->name, wn);
            if (g.id == 1) {
                char course[8];
                // Written for a VOR as well, so that both kinds of line have the same columns and
                // length.
                std::snprintf(course, sizeof course, "%03d", n->course_deg);
                text += "; " + pad(n->type, 10) + "; " + pad(n->frequency, wf) + "; " + course;
                ++(n->kind == Navaid::Kind::ils ? summary.ils : summary.vor);
            } else if (g.id == 2) {
                text += "; " + pad(n->frequency, wf);
                ++summary.ndb;
            } else {
                ++summary.fixes;
            }
            f.line(text);
            add_index(n->latitude, n->longitude, g.id, record++, g.code);
        }
        if (!f.close()) {
            error = std::string("cannot write ") + g.file;
            return false;
        }
    }
    report(progress, "writing", 0.7);

    // idx.dat, sorted by longitude as written.
    std::stable_sort(index.begin(), index.end(), [](const IndexEntry& x, const IndexEntry& y) { return x.longitude < y.longitude; });
    // The longest code sets the last column, so short and long record numbers give lines of equal
    // length.
    size_t wc = 4;
    for (const IndexEntry& e : index) wc = std::max(wc, e.code.size());
    FixedFile f((dir / "idx.dat").string(), "ORVA NavData index: longitude latitude item, sorted by longitude; " +
                                                std::to_string(index.size()) + " items");
    if (!f.ok()) {
        error = "cannot write " + (dir / "idx.dat").string();
        return false;
    }
    for (const IndexEntry& e : index) {
        char text[96];
        // The widths fit the longest values, -180.000000 with 11 characters and -90.000000 with
        // 10. The numbers are set to the right; the code is set to the left and filled with
        // blanks.
        std::snprintf(text, sizeof text, "%11s %10s %-*s", e.lon_text.c_str(), e.lat_text.c_str(), static_cast<int>(wc), e.code.c_str());
        f.line(text);
    }
    summary.index_lines = static_cast<int64_t>(index.size());
    if (!f.close()) {
        error = "cannot write idx.dat";
        return false;
    }
    report(progress, "writing", 1.0);
    return true;
}

}  // namespace orva::navdata

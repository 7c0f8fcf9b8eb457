/*
 * Checks a folder of navigation data, four files of semicolon-separated fields and the index
 * idx.dat, and fills a CheckReport with problems and summary facts. The data files are read first
 * because their line counts decide which record numbers in the index are valid. Lines are taken
 * apart with navdb's own functions, so the check follows that parser's idea of a field, a position
 * and a code. Problems pass through one Findings object, which limits repeats and needs finish()
 * before check_database returns. Last, the folder is opened through navdb to report how the index
 * will be read.
 */
#include "tools/navdata/database_check.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "fms/navdb.h"
#include "fms/navdb_airport.h"

namespace orva::navdata {
namespace {

constexpr size_t kShownPerKind = 12;
constexpr size_t kLineLimit = 198;  // characters with the line end; older readers cut longer lines

// Limits the listed problems to twelve for one kind in one file while problem_count goes on
// counting. Twenty wrong lengths in a file give twelve texts, a closing line "length: 8 more"
// after the file name, and a count of 20.
class Findings {
  public:
    explicit Findings(CheckReport& r) : report_(r) {}
    void problem(const std::string& kind, const std::string& file, int64_t line, const std::string& text) {
        ++report_.problem_count;
        size_t& shown = shown_[file + kind];
        if (shown++ >= kShownPerKind) {
            ++hidden_[file + ": " + kind];
            return;
        }
        report_.problems.push_back(file + (line > 0 ? " line " + std::to_string(line) : std::string()) + ": " + text);
    }
    // Call once, after the last problem: a second call would append the same summary lines again.
    void finish() {
        for (const auto& [what, n] : hidden_) report_.problems.push_back(what + ": " + std::to_string(n) + " more");
    }

  private:
    CheckReport& report_;
    std::map<std::string, size_t> shown_;
    std::map<std::string, int64_t> hidden_;
};

// Reads a file line by line with the line end kept.
class RawLines {
  public:
    explicit RawLines(const std::filesystem::path& p) : in_(p, std::ios::binary) {}
    bool ok() const { return static_cast<bool>(in_); }
    // Gives back false at the end of the file; a file that ends in a line end yields no extra
    // empty line.
    bool next(std::string& line) {
        line.clear();
        if (!std::getline(in_, line)) return false;
        // getline drops the newline, and reaching the end of the file means there was none to
        // drop. So "A\r\nB" gives "A\r\n" and then "B", and a last line without an end can be told
        // apart.
        if (!in_.eof()) line += '\n';
        ++number_;
        return true;
    }
    int64_t number() const { return number_; }

  private:
    std::ifstream in_;
    int64_t number_ = 0;
};

// Returns the line end in printable form, two characters for one real byte: "\r\n" comes back as
// four characters. Empty means the line has no end. check_data_file relies on this ratio when it
// halves the size.
std::string line_end_of(const std::string& line) {
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return "\\r\\n";
    if (!line.empty() && line.back() == '\n') return "\\n";
    return "";
}

// Either half of "09L/27R", blanks around it left out, longer than n characters.
bool runway_end_longer_than(const navdb::Field& f, size_t n) {
    const std::string text(f.text, f.length);
    const size_t slash = text.find('/');
    // Without a slash the whole text is the first half and the second is empty.
    for (std::string half : {text.substr(0, slash), slash == std::string::npos ? std::string() : text.substr(slash + 1)}) {
        const size_t b = half.find_first_not_of(' ');
        const size_t e = half.find_last_not_of(' ');
        // b and e are the first and last non-blank positions, so " 27R " has length 3; a half of
        // blanks alone does not count as long.
        if (b != std::string::npos && e - b + 1 > n) return true;
    }
    return false;
}

struct DataFileFacts {
    // Data lines without the header, malformed ones included, so record numbers in the index keep
    // matching positions in the file.
    int64_t lines = 0;
};

// Accepts blanks around the digits and one leading sign: " 272" and "-5" pass, while "2.5", "-"
// and a blank field do not. Size is not checked.
bool whole_number(const navdb::Field& f) {
    const char* p = f.text;
    const char* end = f.text + f.length;
    while (p < end && *p == ' ') ++p;
    while (end > p && *(end - 1) == ' ') --end;
    if (p < end && (*p == '-' || *p == '+')) ++p;
    if (p == end) return false;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9') return false;
    }
    return true;
}

// Compares the lines of one data file with its first data line and then tests the fields by file
// type. If it returns early, facts.lines stays 0, so index entries pointing into this file are
// reported as well.
void check_data_file(const std::filesystem::path& dir, navdb::FileId id, Findings& out, CheckReport& report,
                     DataFileFacts& facts) {
    const std::string name = navdb::file_name(id);
    RawLines in(dir / name);
    if (!in.ok()) {
        out.problem("missing", name, 0, "cannot be opened");
        return;
    }
    std::string line;
    // A first line without a line end is the whole file, so no data could follow it.
    if (!in.next(line) || line_end_of(line).empty()) {
        out.problem("header", name, 1, "no header line (the first line is a header and is skipped)");
        return;
    }
    size_t length = 0;
    std::string ending;
    std::set<std::string> airports_done;
    std::string airport;
    int64_t ils = 0;
    while (in.next(line)) {
        const int64_t n = in.number();
        ++facts.lines;
        const std::string end = line_end_of(line);
        // The first data line sets the length, line end included, and the line end for the rest.
        if (length == 0) {
            length = line.size();
            ending = end;
        } else if (end.empty()) {
            // Only the last line can lack an end, so it is compared without one. With "\r\n"
            // endings, ending.size() / 2 is 2: if the first data line has 80 bytes, the last must
            // have 78.
            if (line.size() + ending.size() / 2 != length) out.problem("length", name, n, "last line has no line end and another length");
        } else if (line.size() != length) {
            out.problem("length", name, n, "line of " + std::to_string(line.size()) + " bytes, the first data line has " + std::to_string(length));
        } else if (end != ending) {
            // Reached when the total length agrees but the ends differ, as when a "\n" line has
            // one character more of text.
            out.problem("line end", name, n, "line end " + end + ", the first data line has " + ending);
        }
        if (line.size() > kLineLimit) out.problem("too long", name, n, "longer than 198 characters");
        // Removes the real bytes of the line end, two, one or none, so that the last field does
        // not carry them.
        std::string text = line.substr(0, line.size() - (end == "\\r\\n" ? 2 : end.empty() ? 0 : 1));
        navdb::Field f[12];
        const int count = navdb::split_fields(text.data(), text.size(), f, 12);
        // The checks below index the fields directly, up to f[7] for airports and f[3] for VOR, so
        // a line with too few is reported and skipped.
        const int need = id == navdb::FileId::apt ? 10 : id == navdb::FileId::vor ? 4 : id == navdb::FileId::ndb ? 3 : 2;
        if (count < need) {
            out.problem("fields", name, n, std::to_string(count) + " fields, at least " + std::to_string(need) + " expected");
            continue;
        }
        if (text.find(";;") != std::string::npos || text.back() == ';' || text.front() == ';') {
            out.problem("empty field", name, n, "an empty field (the fields run together when read)");
        }
        // The first field is exempt, and one report per line is enough.
        for (int i = 1; i < count; ++i) {
            if (f[i].text[0] != ' ') {
                out.problem("blank", name, n, "field " + std::to_string(i + 1) + " does not begin with a blank");
                break;
            }
        }
        if (f[0].length > 9) out.problem("width", name, n, "ident of " + std::to_string(f[0].length) + " characters, at most 9");
        if (f[1].length > 29) out.problem("width", name, n, "name of " + std::to_string(f[1].length) + " characters, at most 29");
        if (id == navdb::FileId::vor) {
            // The length is tested first so that memcmp stays inside the field.
            const bool is_ils = f[2].length >= 4 && std::memcmp(f[2].text, " ILS", 4) == 0;
            // The field still holds its leading blank, hence 12 for a frequency of 11 characters.
            if (f[3].length > 12) out.problem("width", name, n, "frequency wider than 11 characters");
            if (is_ils) {
                ++ils;
                // The course is an extra fifth field beyond the four required, so count is tested
                // before f[4] is read.
                if (count < 5 || !whole_number(f[4])) out.problem("course", name, n, "ILS without a whole-degree course");
            }
        } else if (id == navdb::FileId::ndb) {
            if (f[2].length > 12) out.problem("width", name, n, "frequency wider than 11 characters");
        } else if (id == navdb::FileId::apt) {
            // The two records are filled and dropped; what matters here is whether the parser
            // accepts the line.
            RunwayEndRecord a{}, b{};
            if (!navdb::parse_runway_line(text.data(), text.size(), a, b)) {
                out.problem("position", name, n, "latitude or longitude not in the form \" N47°27'30.00'\"");
            }
            if (std::memchr(f[2].text, '/', f[2].length) == nullptr || runway_end_longer_than(f[2], 5)) {
                out.problem("runway", name, n, "runway ends not as \"09L/27R\" of at most 5 characters each");
            }
            const std::string headings(f[3].text, f[3].length);
            const size_t hs = headings.find('/');
            // Both halves are tested in place as fields over the same text: " 92/272" gives " 92"
            // and "272". The test for a missing slash must come first, since hs is used as a
            // length.
            if (hs == std::string::npos || !whole_number({f[3].text, hs}) || !whole_number({f[3].text + hs + 1, f[3].length - hs - 1})) {
                out.problem("heading", name, n, "headings not as \"92/272\"");
            }
            if (!whole_number(f[6]) || !whole_number(f[7])) out.problem("number", name, n, "elevation or length not a whole number");
            const std::string ident = std::string(f[0].text, f[0].length);
            // A change of ident starts a new group, and an ident already in the set means its
            // group was interrupted. For the idents A, A, B, A the fourth line is reported; a
            // further A directly after it is not, because airport is then A again.
            if (ident != airport) {
                if (!airports_done.insert(ident).second) {
                    out.problem("apart", name, n, "lines of airport " + ident + " are not together");
                }
                airport = ident;
            }
        }
    }
    char fact[200];
    std::snprintf(fact, sizeof fact, "%s: %lld data lines of %zu bytes, line ends %s", name.c_str(),
                  static_cast<long long>(facts.lines), length, ending.c_str());
    std::string text = fact;
    if (id == navdb::FileId::vor) text += ", " + std::to_string(ils) + " of them ILS";
    if (id == navdb::FileId::apt) text += ", " + std::to_string(airports_done.size()) + " airports";
    if (facts.lines == 0) out.problem("empty", name, 0, "no data line (the database is then unavailable)");
    report.facts.push_back(text);
}

}  // namespace

// The index checks need the data files' line counts, so the order of the two parts matters. An
// empty progress function is allowed.
void check_database(const std::string& folder, CheckReport& report, const Progress& progress) {
    namespace fs = std::filesystem;
    Findings out(report);
    const fs::path dir(folder);
    DataFileFacts facts[4];
    int i = 0;
    for (navdb::FileId id : navdb::kDataFiles) {
        // The four data files start at 0, 0.2, 0.4 and 0.6; the index has the last fifth, from
        // 0.8.
        if (progress) progress("checking data files", i / 5.0);
        check_data_file(dir, id, out, report, facts[i++]);
    }
    const std::string name = "idx.dat";
    RawLines in(dir / name);
    if (!in.ok()) {
        out.problem("missing", name, 0, "cannot be opened");
        // The early exits call finish too, or the counts of hidden problems from the data files
        // would be lost.
        out.finish();
        return;
    }
    std::string line;
    if (!in.next(line) || line_end_of(line).empty()) {
        out.problem("header", name, 1, "no header line");
        out.finish();
        return;
    }
    int64_t counts[5] = {0, 0, 0, 0, 0};  // APT, VOR, NDB, INT, unreadable
    // Lower than any real longitude, so the first line is not reported as out of order.
    double previous = -1e9;
    size_t length = 0;
    while (in.next(line)) {
        const int64_t n = in.number();
        // Repeats the same fraction every 32768 lines, which keeps the caller informed through a
        // long index.
        if (progress && n % 32768 == 0) progress("checking idx.dat", 0.8);
        const std::string end = line_end_of(line);
        if (length == 0) length = line.size();
        else if (!end.empty() && line.size() != length) out.problem("length", name, n, "line of another length");
        navdb::IndexLine item;
        const char* b = line.data();
        const char* e = b + line.size() - (end == "\\r\\n" ? 2 : end.empty() ? 0 : 1);
        if (!navdb::parse_index_line(b, e, item)) {
            ++counts[4];
            // An unreadable line leaves previous as it was, so the next line is compared with the
            // last readable one.
            out.problem("unreadable", name, n, "not \"longitude latitude code\"");
            continue;
        }
        if (item.longitude < previous) out.problem("order", name, n, "longitude smaller than the line before (the index must be sorted)");
        // Updated even after a step back, so 8.0, 7.0, 7.5 gives one report, for 7.0. Equal
        // longitudes are in order.
        previous = item.longitude;
        if (item.latitude < -90 || item.latitude > 90 || item.longitude < -180 || item.longitude > 180) {
            out.problem("range", name, n, "position outside the earth");
        }
        NavaidKind kind;
        int64_t record;
        if (!navdb::decode_code(item.code, kind, record)) {
            out.problem("code", name, n, std::string("unknown kind in \"") + item.code + "\" (ends every search that meets it)");
            continue;
        }
        // k indexes counts, facts and kDataFiles alike, so it must follow the order of kDataFiles.
        // Kinds other than the three named go to 1, the file that VOR and ILS share.
        const int k = kind == NavaidKind::apt ? 0 : kind == NavaidKind::ndb ? 2 : kind == NavaidKind::intersection ? 3 : 1;
        ++counts[k];
        // Record numbers start at 0: a file with 100 data lines has records 0 to 99.
        if (record < 0 || record >= facts[k].lines) {
            out.problem("record", name, n, std::string("record number of \"") + item.code + "\" not in " +
                                                navdb::file_name(navdb::kDataFiles[k]));
        }
    }
    char fact[200];
    // The total leaves out the header but includes lines that could not be read or decoded, so it
    // may exceed the sum of the four kinds.
    std::snprintf(fact, sizeof fact, "idx.dat: %lld lines (%lld APT, %lld VOR/ILS, %lld NDB, %lld INT)",
                  static_cast<long long>(in.number() - 1), static_cast<long long>(counts[0]), static_cast<long long>(counts[1]),
                  static_cast<long long>(counts[2]), static_cast<long long>(counts[3]));
    report.facts.push_back(fact);
    // How the module reads it: lines of one length and layout by column, any other index line by line.
    auto db = std::make_unique<navdb::Database>();
    navdb::open_folder(*db, folder.c_str());
    // If navdb did not open the index, no statement about how it is read is added.
    if (navdb::is_open(*db, navdb::FileId::index)) {
        report.facts.push_back(db->index.layout.fixed ? "idx.dat: lines of one length and layout, read by column"
                                                      : "idx.dat: lines of several lengths or layouts, read line by line (slower)");
    }
    navdb::close(*db);
    out.finish();
}

}  // namespace orva::navdata

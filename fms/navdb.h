// The navigation database files: an index sorted by longitude ("idx.dat") and four data files of
// fixed-length lines ("apt.dat", "vor.dat", "ndb.dat", "int.dat") in the simulator's NavData
// folder. Nothing is loaded whole: the index is read in chunks, a data line by its byte offset.
// Files are binary, so offsets are exact with "\r\n" and "\n" line ends alike.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fms/navaid_records.h"
#include "platform/platform.h"

namespace orva::navdb {

inline constexpr size_t kCodeMax = 19;       // item code: three letters and a record number
inline constexpr size_t kRecordBytes = 256;  // bytes of a data line that are read; the rest is ignored
// The index offset table: cells of a tenth of a degree from 180 W (cell 3600 holds 180 E itself),
// each with the 3-degree latitude bands that hold one of its items.
inline constexpr int kLongitudeCells = 3601;
inline constexpr int kLatitudeBands = 60;
constexpr int latitude_band(double latitude) {
    const double b = (latitude + 90.0) / 3.0;
    return !(b >= 0.0) ? 0 : (b >= kLatitudeBands - 1 ? kLatitudeBands - 1 : static_cast<int>(b));
}
constexpr double cell_west(int cell) { return (cell - 1800) / 10.0; }

// A few aligned blocks of one file, the oldest refilled on a miss: a search reads records in
// roughly file order, so most come from a block already read.
struct BlockCache {
    static constexpr size_t kBlockBytes = 16384;
    static constexpr int kBlocks = 8;
    int64_t start[kBlocks];  // offset of each block, -1 when empty
    size_t length[kBlocks];
    uint32_t used[kBlocks];
    uint32_t clock;
    int last;  // the slot read last: a search reads records mostly in file order
    char data[kBlocks][kBlockBytes];
};

// A data file: a header line, then lines of one length.
struct DataFile {
    platform::DataFile handle;
    int64_t size;
    int64_t first_line;   // offset just past the header line
    int64_t line_length;  // bytes per data line, line end included; 0 when there is no data line
    int64_t records;      // lines that begin inside the file (the last may be cut short)
    BlockCache cache;
};

// An index whose lines all have one length and one layout (as orva-navdata writes them) is read
// by column, without looking for line ends or number ends. Found at open, where every line is read
// both ways and must give the same values.
struct IndexLayout {
    bool fixed;
    int line_length;  // bytes, line end included
    int longitude_point;  // columns of the decimal points
    int longitude_decimals;
    int latitude_point;
    int latitude_decimals;
    int code_column;
    uint64_t longitude_window;  // the bytes of each integer field among the eight before its point
    uint64_t latitude_window;
    // Where the eight bytes after each point and after the code's letters are read, and by how many
    // bits they are moved down (lines shorter than that read their last eight).
    int longitude_fraction_at, longitude_fraction_shift;
    int latitude_fraction_at, latitude_fraction_shift;
    int record_at, record_shift;
};

struct IndexFile {
    platform::DataFile handle;
    int64_t size;
    int64_t first_line;
    int64_t readable_lines;
    // Longitudes never decrease from one readable line to the next, which the search relies on.
    bool sorted;
    // Offset of the first readable line at or east of cell_west(i) (the file size when none); the
    // lines of cell i run up to cell_start[i + 1].
    int64_t cell_start[kLongitudeCells + 1];
    uint64_t cell_bands[kLongitudeCells];  // bit b: an item of the cell lies in latitude band b
    IndexLayout layout;
};

struct Database {
    IndexFile index;
    DataFile apt;
    DataFile vor;  // VOR and ILS
    DataFile ndb;
    DataFile fix;  // intersections
};

enum class FileId { index, apt, vor, ndb, fix };
inline constexpr FileId kDataFiles[] = {FileId::apt, FileId::vor, FileId::ndb, FileId::fix};
const char* file_name(FileId id);  // "idx.dat", ...

// Opens one file of "<simulator folder>\NavData" and measures it (header, line length; for the
// index the offset table). False when the path does not fit or the file cannot be opened.
bool open_file(Database& db, FileId id, const char* simulator_folder);
// Opens all five; true when every file opened and every data file has a data line. Files that
// opened stay open either way.
bool open(Database& db, const char* simulator_folder);
// The same with the folder that holds the five files (for the tools).
bool open_folder(Database& db, const char* navdata_folder);
void close(Database& db);
bool is_open(const Database& db, FileId id);

// ---- the index ---------------------------------------------------------------------------------
struct IndexLine {
    double longitude;
    double latitude;
    char code[kCodeMax + 1];
};

// One index line, "longitude latitude code" separated by blanks. False for a line that cannot be
// read (a missing or non-finite number, no code, a code longer than 19 characters).
bool parse_index_line(const char* begin, const char* end, IndexLine& out);

// A number as "%lf" reads it, in the plain form "-122.391234" (sign, digits, a point, digits, at
// most 18 digits) followed by a blank or the end: its digits and decimals. Null for any other form.
struct Decimal {
    uint64_t digits;
    int decimals;
    bool negative;
};
const char* scan_decimal(const char* p, const char* end, Decimal& out);

// An index line as the search takes it: its position and its code decoded.
struct IndexItem {
    double longitude;
    double latitude;
    NavaidKind kind;
    int64_t record;
    bool known_kind;  // else the code's letters name no kind
};
bool index_item(const IndexLine& line, IndexItem& out);  // known_kind

// The common index line ("  8.533333  47.458333 APT12": numbers of at most 7 digits each side of
// the point, spaces between) of an index without a fixed layout, read in one pass with the values
// parse_index_line and decode_code give (inside a DoubleArithmetic scope on an x87 build).
// `outside`: a line of that form whose latitude lies outside [south, north] by whole degrees, not
// read further. `other`: a line of any other form, or one that cannot be read; parse_index_line
// decides then.
enum class PlainLine { other, outside, read };
PlainLine plain_index_line(const char* begin, const char* end, double south, double north, IndexItem& out);
// A box as the digits of a fixed-layout line's numbers give it (the value times 10^decimals, with
// its sign): an item lies in [south, north] x [west, east] exactly when its digits lie in these.
struct FixedBox {
    int64_t south, north, west, east;
};
FixedBox fixed_box(const IndexLayout& layout, double south, double north, double west, double east);
// A line of a fixed layout, its `line_length` bytes at `line`: inside the box (read, with the
// values parse_index_line and decode_code give, inside a DoubleArithmetic scope on x87), outside,
// east of it, or one the columns do not read (a record number of eight digits or more, a sign: no
// line of an index found to have a fixed layout; read it with parse_index_line).
enum class FixedLine { outside, east, inside, other };
FixedLine fixed_index_line(const IndexLayout& layout, const char* line, const FixedBox& box, IndexItem& out);

// For its life, x87 arithmetic rounds to double precision, to nearest (a 3D layer may leave the
// simulator's thread at single precision): a search gives the same entries whatever the caller's
// precision. Nothing elsewhere.
class DoubleArithmetic {
  public:
    DoubleArithmetic();
    ~DoubleArithmetic();
    DoubleArithmetic(const DoubleArithmetic&) = delete;
    DoubleArithmetic& operator=(const DoubleArithmetic&) = delete;

  private:
    [[maybe_unused]] uint16_t saved_ = 0;
};

// Kind and record number of an item code ("APT123"). False for a code whose first three letters
// name no kind. The record number is -1 when it has no digits, is negative or too long.
bool decode_code(const char* code, NavaidKind& kind, int64_t& record);
bool decode_code(const char* code, size_t length, NavaidKind& kind, int64_t& record);  // not terminated

// ---- data records --------------------------------------------------------------------------
// Fills `out` from the bytes of one data line of the file of `kind` (its kind set from the index;
// a VOR line of type ILS turns it into an ILS). Texts are cleared first.
void parse_record(NavaidKind kind, const char* line, size_t length, NavaidRecord& out);
// Reads record `record` of the file of `kind` into `out` (through the file's block cache, or with
// one read of its own). An unreadable record (no such file, a number beyond the file, -1) leaves
// the texts cleared; false then.
bool read_record(Database& db, NavaidKind kind, int64_t record, NavaidRecord& out);
bool read_record_uncached(Database& db, NavaidKind kind, int64_t record, NavaidRecord& out);
// The ident an airport is told apart by: blanks trimmed; empty for none.
void airport_key(const char* ident, char (&key)[10]);
// The key of the ident of apt.dat record `record` alone (empty when it cannot be read), the bytes
// after it zero.
void read_airport_key(Database& db, int64_t record, char (&key)[10]);
// Forgets every cached block (at the start of each search: the files may have been replaced).
void drop_caches(Database& db);

// Splits a data line at ";" as a tokenizer does (a run of separators is one, no empty field):
// fills up to `capacity` fields and returns how many there are.
struct Field {
    const char* text;
    size_t length;
};
int split_fields(const char* line, size_t length, Field* fields, int capacity);
// The text of a data line: its bytes up to the line end or a zero byte.
size_t text_length(const char* line, size_t length);
// split_fields of a data line's text, in one pass.
int split_record(const char* line, size_t length, Field* fields, int capacity);

// ---- reading lines ---------------------------------------------------------------------------
// Lines of a file from an offset, read in large chunks. A line longer than the buffer is handed
// out cut to it, with `too_long` set.
struct LineReader {
    static constexpr size_t kBufferBytes = 65536;
    platform::DataFile handle;
    int64_t size;
    int64_t buffer_offset;  // file offset of buffer[0]
    size_t fill;
    size_t pos;
    char buffer[kBufferBytes];
};
void start_lines(LineReader& reader, platform::DataFile handle, int64_t size, int64_t offset);
struct Line {
    const char* begin;
    const char* end;  // without the line end ("\n" or "\r\n")
    int64_t offset;   // of the line's first byte
    bool too_long;
};
bool next_line(LineReader& reader, Line& line);
// Goes on from `offset`, without a new read when the buffer already holds it.
void seek_lines(LineReader& reader, int64_t offset);
// Up to `bytes` bytes from `offset` in the buffer (as many as it holds: `got`); when it does not
// hold them yet it reads them, and up to `ahead` bytes from `offset` (as far as the buffer goes).
const char* bytes_at(LineReader& reader, int64_t offset, int64_t bytes, int64_t ahead, int64_t& got);

}  // namespace orva::navdb

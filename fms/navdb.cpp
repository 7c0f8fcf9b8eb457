#include "fms/navdb.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "module/numeric.h"

namespace orva::navdb {
namespace {

constexpr size_t kPathCapacity = 320;

// The digits of a fixed-layout number (at most 8 before the point and 7 after) lie within this.
constexpr int64_t kScaledLimit = 1000000000000000LL;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

const char* skip_blanks(const char* p, const char* end) {
    while (p < end && is_blank(*p)) ++p;
    return p;
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// digits / 10^decimals, correctly rounded (the value "%lf" gives) whatever the caller's x87
// precision: both are exact doubles.
double exact_quotient(uint64_t digits, int decimals) {
    const DoubleArithmetic exact;
    volatile double quotient = static_cast<double>(static_cast<int64_t>(digits)) / kPowersOfTen[decimals];
    return quotient;
}

// Both parts exact doubles: their quotient is the correctly rounded value.
constexpr bool exact_form(const Decimal& d) { return d.digits < (uint64_t{1} << 53); }

// A decimal number as "%lf" reads the usual forms (a leading '+' too); null when there is none.
const char* scan_double(const char* p, const char* end, double& out) {
    p = skip_blanks(p, end);
    Decimal d;
    const char* after = scan_decimal(p, end, d);
    if (after != nullptr && exact_form(d)) {
        out = exact_quotient(d.digits, d.decimals);
        if (d.negative) out = -out;
        return after;
    }
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-') ++p;
    const std::from_chars_result r = std::from_chars(p, end, out);
    if (r.ec != std::errc{} || r.ptr == p) return nullptr;
    return r.ptr;
}

// "%d" of a field: blanks, a sign, digits; 0 when there are none, saturated at the int range.
int32_t scan_int(const char* p, const char* end) {
    p = skip_blanks(p, end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    int64_t v = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        if (v < 10000000000LL) v = v * 10 + (*p - '0');
        ++p;
    }
    if (negative) v = -v;
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

DataFile* data_file(Database& db, NavaidKind kind) {
    switch (kind) {
        case NavaidKind::vor:
        case NavaidKind::ils:
            return &db.vor;
        case NavaidKind::ndb:
            return &db.ndb;
        case NavaidKind::apt:
            return &db.apt;
        case NavaidKind::intersection:
            return &db.fix;
    }
    return nullptr;
}

void clear_cache(BlockCache& cache) {
    for (int i = 0; i < BlockCache::kBlocks; ++i) {
        cache.start[i] = -1;
        cache.length[i] = 0;
        cache.used[i] = 0;
    }
    cache.clock = 0;
    cache.last = 0;
}

// The cached block that holds `at` (read on a miss, into the least recently used slot).
int cached_block(DataFile& file, int64_t at) {
    BlockCache& c = file.cache;
    const int64_t block = at - at % static_cast<int64_t>(BlockCache::kBlockBytes);
    int slot = c.start[c.last] == block ? c.last : -1;
    for (int i = 0; slot < 0 && i < BlockCache::kBlocks; ++i) {
        if (c.start[i] == block) slot = i;
    }
    if (slot < 0) {
        slot = 0;
        for (int i = 1; i < BlockCache::kBlocks; ++i) {
            if (c.used[i] < c.used[slot]) slot = i;
        }
        c.start[slot] = block;
        c.length[slot] = platform::data_file_read_at(file.handle, block, c.data[slot], BlockCache::kBlockBytes);
    }
    c.used[slot] = ++c.clock;
    c.last = slot;
    return slot;
}

// The `size` bytes at `offset` (fewer at the end of the file; `got` says how many): in the cache
// where they lie in one block, else copied into `scratch` (of `size` bytes).
const char* cached_bytes(DataFile& file, int64_t offset, size_t size, char* scratch, size_t& got) {
    BlockCache& c = file.cache;
    got = 0;
    while (got < size) {
        const int64_t at = offset + static_cast<int64_t>(got);
        const int slot = cached_block(file, at);
        const size_t inside = static_cast<size_t>(at - c.start[slot]);
        if (inside >= c.length[slot]) break;  // the end of the file
        size_t n = c.length[slot] - inside;
        if (n > size - got) n = size - got;
        if (got == 0 && n == size) {
            got = n;
            return c.data[slot] + inside;
        }
        std::memcpy(scratch + got, c.data[slot] + inside, n);
        got += n;
    }
    return scratch;
}

// Offset just past the first line end at or after `from`; `size` when there is none.
int64_t end_of_line(platform::DataFile handle, int64_t size, int64_t from) {
    char chunk[4096];
    int64_t at = from;
    while (at < size) {
        const size_t n = platform::data_file_read_at(handle, at, chunk, sizeof chunk);
        if (n == 0) break;
        const void* nl = std::memchr(chunk, '\n', n);
        if (nl != nullptr) return at + (static_cast<const char*>(nl) - chunk) + 1;
        at += static_cast<int64_t>(n);
    }
    return size;
}

void measure_data_file(DataFile& f) {
    f.first_line = end_of_line(f.handle, f.size, 0);
    f.line_length = end_of_line(f.handle, f.size, f.first_line) - f.first_line;
    f.records = f.line_length > 0 ? (f.size - f.first_line + f.line_length - 1) / f.line_length : 0;
    clear_cache(f.cache);
}

// The layout the first data line shows (fixed when it has one the columns can be read by).
IndexLayout layout_of(const Line& line, int64_t size) {
    IndexLayout l{};
    const char* const b = line.begin;
    const char* const e = line.end;
    const char* p = b;
    auto number = [&](int& point, int& decimals) {
        while (p < e && *p == ' ') ++p;
        if (p < e && *p == '-') ++p;
        const char* digits = p;
        while (p < e && *p >= '0' && *p <= '9') ++p;
        if (p == digits || p == e || *p != '.') return false;
        point = static_cast<int>(p - b);
        const char* fraction = ++p;
        while (p < e && *p >= '0' && *p <= '9') ++p;
        decimals = static_cast<int>(p - fraction);
        return decimals >= 1 && decimals <= 7 && p < e && *p == ' ';
    };
    if (line.too_long || !number(l.longitude_point, l.longitude_decimals) || !number(l.latitude_point, l.latitude_decimals)) {
        return l;
    }
    while (p < e && *p == ' ') ++p;
    l.code_column = static_cast<int>(p - b);
    // The bytes of each integer field among the eight read before its point.
    auto window = [](int width) { return width >= 8 ? ~0ULL : ~0ULL << (8 * (8 - width)); };
    l.longitude_window = window(l.longitude_point);
    l.latitude_window = window(l.latitude_point - (l.longitude_point + l.longitude_decimals + 1));
    // The line's length with its line end ("\r\n" or "\n"): that of every line, when the file has one.
    const int64_t rest = size - line.offset;
    if (e - b + 1 > rest) return l;
    l.line_length = static_cast<int>(e - b) + (*e == '\r' ? 2 : 1);
    // Eight bytes are read after each point and after the code's letters: those of the line's last
    // eight where it ends sooner.
    auto eight_from = [&](int column, int& at, int& shift) {
        at = column + 8 <= l.line_length ? column : l.line_length - 8;
        shift = 8 * (column - at);
    };
    eight_from(l.longitude_point + 1, l.longitude_fraction_at, l.longitude_fraction_shift);
    eight_from(l.latitude_point + 1, l.latitude_fraction_at, l.latitude_fraction_shift);
    eight_from(l.code_column + 3, l.record_at, l.record_shift);
    l.fixed = rest % l.line_length == 0 && l.line_length >= 8 && l.code_column + 3 < l.line_length &&
              l.latitude_point > l.longitude_point + l.longitude_decimals + 1;
    return l;
}

// The column reading of a line gives what the full reading gave.
bool same_reading(const IndexLayout& layout, const Line& line, const IndexLine& full) {
    IndexItem fixed{}, expected{};
    index_item(full, expected);
    const FixedBox everywhere{-kScaledLimit, kScaledLimit, -kScaledLimit, kScaledLimit};
    if (fixed_index_line(layout, line.begin, everywhere, fixed) != FixedLine::inside) return false;
    return std::memcmp(&fixed.longitude, &expected.longitude, sizeof(double)) == 0 &&
           std::memcmp(&fixed.latitude, &expected.latitude, sizeof(double)) == 0 && fixed.known_kind == expected.known_kind &&
           (!fixed.known_kind || (fixed.kind == expected.kind && fixed.record == expected.record));
}

// One pass over the index: how many lines can be read, whether they are sorted, the offset of the
// first line of every tenth of a degree, and whether the lines have a fixed layout.
void measure_index(IndexFile& idx) {
    const DoubleArithmetic exact;  // the tenths' edges as the searches compute them
    static LineReader reader;
    idx.first_line = end_of_line(idx.handle, idx.size, 0);
    idx.readable_lines = 0;
    idx.sorted = true;
    idx.layout = IndexLayout{};
    int next_cell = 0;
    double previous = -INFINITY;
    for (uint64_t& bands : idx.cell_bands) bands = 0;
    start_lines(reader, idx.handle, idx.size, idx.first_line);
    Line line;
    IndexLine item;
    int64_t lines = 0;
    while (next_line(reader, line)) {
        if (lines == 0) idx.layout = layout_of(line, idx.size);
        // Each line `line_length` bytes after the one before, all of its bytes in the buffer.
        const bool in_step = line.offset == idx.first_line + lines * idx.layout.line_length &&
                             reader.buffer_offset + static_cast<int64_t>(reader.pos) - line.offset == idx.layout.line_length;
        ++lines;
        if (line.too_long || !parse_index_line(line.begin, line.end, item)) {
            idx.layout.fixed = false;
            continue;
        }
        if (idx.layout.fixed && !(in_step && same_reading(idx.layout, line, item))) idx.layout.fixed = false;
        ++idx.readable_lines;
        if (item.longitude < previous) idx.sorted = false;
        previous = item.longitude;
        while (next_cell < kLongitudeCells && item.longitude >= cell_west(next_cell)) {
            idx.cell_start[next_cell++] = line.offset;
        }
        // Lines west of 180 W count to the first cell: no box reaches them, but its offset does.
        const int cell = next_cell > 0 ? next_cell - 1 : 0;
        idx.cell_bands[cell] |= uint64_t{1} << latitude_band(item.latitude);
    }
    while (next_cell <= kLongitudeCells) idx.cell_start[next_cell++] = idx.size;
    if (idx.layout.fixed && lines * idx.layout.line_length != idx.size - idx.first_line) idx.layout.fixed = false;
}

platform::DataFile* handle_of(Database& db, FileId id) {
    switch (id) {
        case FileId::index:
            return &db.index.handle;
        case FileId::apt:
            return &db.apt.handle;
        case FileId::vor:
            return &db.vor.handle;
        case FileId::ndb:
            return &db.ndb.handle;
        case FileId::fix:
            return &db.fix.handle;
    }
    return nullptr;
}

}  // namespace

const char* file_name(FileId id) {
    switch (id) {
        case FileId::index:
            return "idx.dat";
        case FileId::apt:
            return "apt.dat";
        case FileId::vor:
            return "vor.dat";
        case FileId::ndb:
            return "ndb.dat";
        case FileId::fix:
            return "int.dat";
    }
    return "";
}

namespace {

// Opens and measures one file at "<folder>\<name>" (with "NavData\" between for a simulator folder).
bool open_at(Database& db, FileId id, const char* folder, const char* between) {
    platform::DataFile* handle = handle_of(db, id);
    platform::data_file_close(*handle);
    *handle = nullptr;
    if (folder == nullptr) return false;
    char path[kPathCapacity];
    const int n = std::snprintf(path, sizeof path, "%s\\%s%s", folder, between, file_name(id));
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return false;
    *handle = platform::data_file_open(path);
    if (*handle == nullptr) return false;
    const int64_t size = platform::data_file_size(*handle);
    if (id == FileId::index) {
        db.index.size = size < 0 ? 0 : size;
        measure_index(db.index);
        return true;
    }
    DataFile* f = id == FileId::apt ? &db.apt : id == FileId::vor ? &db.vor : id == FileId::ndb ? &db.ndb : &db.fix;
    f->size = size < 0 ? 0 : size;
    measure_data_file(*f);
    return true;
}

bool open_all(Database& db, const char* folder, const char* between) {
    bool ok = open_at(db, FileId::index, folder, between);
    for (FileId id : kDataFiles) {
        if (!open_at(db, id, folder, between)) ok = false;
    }
    for (const DataFile* f : {&db.apt, &db.vor, &db.ndb, &db.fix}) {
        if (f->handle != nullptr && f->line_length == 0) ok = false;
    }
    return ok;
}

}  // namespace

bool open_file(Database& db, FileId id, const char* simulator_folder) {
    return open_at(db, id, simulator_folder, "NavData\\");
}

bool open(Database& db, const char* simulator_folder) { return open_all(db, simulator_folder, "NavData\\"); }

bool open_folder(Database& db, const char* navdata_folder) { return open_all(db, navdata_folder, ""); }

void close(Database& db) {
    for (FileId id : {FileId::index, FileId::apt, FileId::vor, FileId::ndb, FileId::fix}) {
        platform::DataFile* h = handle_of(db, id);
        platform::data_file_close(*h);
        *h = nullptr;
    }
}

bool is_open(const Database& db, FileId id) { return *handle_of(const_cast<Database&>(db), id) != nullptr; }

namespace {

// The code after the latitude: one word of at most 19 characters.
bool parse_code(const char* p, const char* end, IndexLine& out) {
    p = skip_blanks(p, end);
    const char* code = p;
    while (p < end && !is_blank(*p) && *p != '\0') ++p;
    const size_t n = static_cast<size_t>(p - code);
    if (n == 0 || n > kCodeMax) return false;
    std::memcpy(out.code, code, n);
    out.code[n] = '\0';
    return true;
}

}  // namespace

bool parse_index_line(const char* begin, const char* end, IndexLine& out) {
    const char* p = scan_double(begin, end, out.longitude);
    if (p == nullptr || p == end || !is_blank(*p)) return false;
    p = scan_double(p, end, out.latitude);
    if (p == nullptr || p == end || !is_blank(*p)) return false;
    if (!std::isfinite(out.longitude) || !std::isfinite(out.latitude)) return false;
    return parse_code(p, end, out);
}

const char* scan_decimal(const char* p, const char* end, Decimal& out) {
    out.negative = false;
    if (p < end && (*p == '-' || *p == '+')) out.negative = *p++ == '-';
    uint64_t v = 0;  // wraps beyond 19 digits, which are refused below
    const char* whole = p;
    while (p < end && static_cast<unsigned>(*p - '0') < 10) v = v * 10 + static_cast<uint64_t>(*p++ - '0');
    const ptrdiff_t whole_digits = p - whole;
    ptrdiff_t decimals = 0;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        while (p < end && static_cast<unsigned>(*p - '0') < 10) v = v * 10 + static_cast<uint64_t>(*p++ - '0');
        decimals = p - fraction;
    }
    const ptrdiff_t digits = whole_digits + decimals;
    if (digits == 0 || digits > 18 || (p < end && !is_blank(*p))) return nullptr;
    out.digits = v;
    out.decimals = static_cast<int>(decimals);
    return p;
}

namespace {

constexpr uint32_t kPowersOfTenInt[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

struct PlainNumber {
    uint32_t whole;
    uint32_t fraction;
    int decimals;
    bool negative;
};

// The digits at `p` (at most `limit` of them) added to `value`; the end of the run.
const char* digits(const char* p, const char* end, int limit, uint32_t& value) {
    value = 0;
    for (unsigned d = 0; limit > 0 && p < end && (d = static_cast<unsigned char>(*p) - '0') < 10; --limit, ++p) value = value * 10 + d;
    return p;
}

// "-122.391234": an optional minus, at most 7 digits, a point and at most 7 digits, then a space
// or the end. Null for any other form.
const char* plain_number(const char* p, const char* end, PlainNumber& out) {
    out.negative = p < end && *p == '-';
    p += out.negative ? 1 : 0;
    const char* whole = p;
    p = digits(p, end, 8, out.whole);
    const ptrdiff_t whole_digits = p - whole;
    out.fraction = 0;
    out.decimals = 0;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        p = digits(p, end, 8, out.fraction);
        out.decimals = static_cast<int>(p - fraction);
    }
    if (whole_digits + out.decimals == 0 || whole_digits > 7 || out.decimals > 7 || (p < end && *p != ' ')) return nullptr;
    return p;
}

// Its value, correctly rounded (inside a DoubleArithmetic scope on x87): both parts are exact.
[[gnu::always_inline]] inline double value_of(const PlainNumber& n) {
    const uint64_t digits = uint64_t{n.whole} * kPowersOfTenInt[n.decimals] + n.fraction;  // below 10^14
    const double v = static_cast<double>(static_cast<int64_t>(digits)) / kPowersOfTen[n.decimals];
    return n.negative ? -v : v;
}

const char* skip_spaces(const char* p, const char* end) {
    while (p < end && *p == ' ') ++p;
    return p;
}

}  // namespace

PlainLine plain_index_line(const char* begin, const char* end, double south, double north, IndexItem& out) {
    PlainNumber longitude, latitude;
    const char* p = plain_number(skip_spaces(begin, end), end, longitude);
    if (p == nullptr || p == end) return PlainLine::other;
    p = plain_number(skip_spaces(p, end), end, latitude);
    if (p == nullptr || p == end) return PlainLine::other;
    // By whole degrees: the latitude lies between them and the next.
    const double whole = latitude.whole;
    const double low = latitude.negative ? -(whole + 1.0) : whole;
    const double high = latitude.negative ? -whole : whole + 1.0;
    if (high < south || low > north) return PlainLine::outside;
    const char* code = skip_spaces(p, end);
    p = code;
    while (p < end && static_cast<unsigned char>(*p) > ' ') ++p;
    // The code ends at a blank, a zero byte or the end; any other control character: the full reading.
    if (p < end && !is_blank(*p) && *p != '\0') return PlainLine::other;
    const size_t n = static_cast<size_t>(p - code);
    if (n == 0 || n > kCodeMax) return PlainLine::other;
    out.known_kind = decode_code(code, n, out.kind, out.record);
    out.longitude = value_of(longitude);
    out.latitude = value_of(latitude);
    return PlainLine::read;
}

namespace {

// The three letters of an item code, the first in the lowest byte.
uint32_t code_letters(const char* code) {
    return static_cast<uint32_t>(static_cast<unsigned char>(code[0])) | static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 16;
}

// The kind they name; false for none. Without branches: a search meets the kinds in no order.
bool kind_of(uint32_t letters, NavaidKind& kind) {
    constexpr uint32_t kApt = 'A' | 'P' << 8 | 'T' << 16, kVor = 'V' | 'O' << 8 | 'R' << 16;
    constexpr uint32_t kNdb = 'N' | 'D' << 8 | 'B' << 16, kInt = 'I' | 'N' << 8 | 'T' << 16;
    kind = static_cast<NavaidKind>((letters == kApt) * static_cast<int>(NavaidKind::apt) + (letters == kNdb) * static_cast<int>(NavaidKind::ndb) +
                                   (letters == kInt) * static_cast<int>(NavaidKind::intersection));
    return (letters == kApt) | (letters == kVor) | (letters == kNdb) | (letters == kInt);
}

uint64_t load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

constexpr uint64_t kTopBits = 0x8080808080808080ULL;
constexpr uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0FULL;

// The top bit of each byte of `x` that is not an ASCII digit; no borrow or carry crosses a byte.
constexpr uint64_t non_digits(uint64_t x) {
    const uint64_t under = ~((x | kTopBits) - 0x3030303030303030ULL) & kTopBits;  // under '0'
    const uint64_t over = ((x & ~kTopBits) + 0x4646464646464646ULL) & kTopBits;    // over '9'
    return (under | over | x) & kTopBits;
}

// Eight digit values, the first (most significant) in the lowest byte, as one number.
constexpr uint32_t eight_digits(uint64_t d) {
    d = d * 10 + (d >> 8);
    return static_cast<uint32_t>(
        (((d & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) + (((d >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32);
}

// The whole part of the number whose point is at `point`: of the eight bytes before it, those of
// its field (`window`), digits by their value, blanks as leading zeros, a minus making it negative.
// (Any other byte reads as something else, which the check at open finds.)
[[gnu::always_inline]] inline void fixed_whole(const char* line, int point, uint64_t window, PlainNumber& n) {
    const uint64_t before = (point >= 8 ? load8(line + point - 8) : load8(line) << (8 * (8 - point))) & window;
    const uint64_t digit_bytes = ((before >> 4) & 0x0101010101010101ULL) * 0xFF;  // '0'..'9' have bit 4, ' ' and '-' not
    n.whole = eight_digits(before & digit_bytes & kLowNibbles);
    n.negative = (before & ~digit_bytes & kLowNibbles) != 0;  // a minus (0x2D), not a blank (0x20)
}

// Its `decimals` digits after the point.
[[gnu::always_inline]] inline void fixed_fraction(const char* line, int at, int shift, int decimals, PlainNumber& n) {
    n.fraction = eight_digits(((load8(line + at) >> shift) & kLowNibbles) << (8 * (8 - decimals)));
    n.decimals = decimals;
}

}  // namespace

namespace {

// The number's digits with its sign: its value times 10^decimals.
[[gnu::always_inline]] inline int64_t scaled(const PlainNumber& n) {
    const int64_t digits = static_cast<int64_t>(uint64_t{n.whole} * kPowersOfTenInt[n.decimals] + n.fraction);
    return n.negative ? -digits : digits;
}

// The value of a scaled number as value_of gives it.
double scaled_value(int64_t s, int decimals) {
    const double v = static_cast<double>(s < 0 ? -s : s) / kPowersOfTen[decimals];
    return s < 0 ? -v : v;
}

// The smallest scaled number whose value is at least `bound` (values grow with scaled numbers).
int64_t lowest_at_least(double bound, int decimals) {
    if (!(bound > -1e14)) return -kScaledLimit;
    if (!(bound < 1e14)) return kScaledLimit;
    int64_t s = static_cast<int64_t>(std::floor(bound * kPowersOfTen[decimals]));
    while (scaled_value(s, decimals) < bound) ++s;
    while (scaled_value(s - 1, decimals) >= bound) --s;
    return s;
}

// The largest scaled number whose value is at most `bound`.
int64_t highest_at_most(double bound, int decimals) {
    if (!(bound > -1e14)) return -kScaledLimit;
    if (!(bound < 1e14)) return kScaledLimit;
    int64_t s = static_cast<int64_t>(std::floor(bound * kPowersOfTen[decimals]));
    while (scaled_value(s + 1, decimals) <= bound) ++s;
    while (scaled_value(s, decimals) > bound) --s;
    return s;
}

}  // namespace

FixedBox fixed_box(const IndexLayout& layout, double south, double north, double west, double east) {
    return {lowest_at_least(south, layout.latitude_decimals), highest_at_most(north, layout.latitude_decimals),
            lowest_at_least(west, layout.longitude_decimals), highest_at_most(east, layout.longitude_decimals)};
}

FixedLine fixed_index_line(const IndexLayout& layout, const char* line, const FixedBox& box, IndexItem& out) {
    // The box is decided on the numbers' digits, before any division.
    PlainNumber latitude, longitude;
    fixed_whole(line, layout.latitude_point, layout.latitude_window, latitude);
    // Most lines left out are so by whole degrees.
    const int64_t whole = static_cast<int64_t>(latitude.whole) * kPowersOfTenInt[layout.latitude_decimals];
    const int64_t unit = kPowersOfTenInt[layout.latitude_decimals];
    if (latitude.negative ? (-whole < box.south || -whole - unit >= box.north) : (whole + unit <= box.south || whole > box.north)) {
        return FixedLine::outside;
    }
    fixed_fraction(line, layout.latitude_fraction_at, layout.latitude_fraction_shift, layout.latitude_decimals, latitude);
    const int64_t lat = scaled(latitude);
    if (lat < box.south || lat > box.north) return FixedLine::outside;
    fixed_whole(line, layout.longitude_point, layout.longitude_window, longitude);
    fixed_fraction(line, layout.longitude_fraction_at, layout.longitude_fraction_shift, layout.longitude_decimals, longitude);
    const int64_t lon = scaled(longitude);
    if (lon > box.east) return FixedLine::east;
    if (lon < box.west) return FixedLine::outside;
    out.known_kind = kind_of(code_letters(line + layout.code_column), out.kind);
    if (out.known_kind) {
        const uint64_t after = load8(line + layout.record_at) >> layout.record_shift;  // zeros past the line's end
        const uint64_t stops = non_digits(after);
        const int digits = stops == 0 ? 8 : __builtin_ctzll(stops) >> 3;
        if (digits == 8 || line[layout.code_column + 3] == '+') return FixedLine::other;  // long numbers, signs: the full reading
        out.record = digits == 0 ? -1 : eight_digits((after & kLowNibbles) << (8 * (8 - digits)));
    }
    out.longitude = value_of(longitude);
    out.latitude = value_of(latitude);
    return FixedLine::inside;
}

bool index_item(const IndexLine& line, IndexItem& out) {
    out.longitude = line.longitude;
    out.latitude = line.latitude;
    out.known_kind = decode_code(line.code, out.kind, out.record);
    return out.known_kind;
}

DoubleArithmetic::DoubleArithmetic() {
#if defined(__i386__) && !defined(__SSE2_MATH__)
    __asm__ __volatile__("fnstcw %0" : "=m"(saved_)::"memory");
    const uint16_t wanted = static_cast<uint16_t>((saved_ & ~0x0F00) | 0x0200);
    __asm__ __volatile__("fldcw %0" ::"m"(wanted) : "memory");
#endif
}

DoubleArithmetic::~DoubleArithmetic() {
#if defined(__i386__) && !defined(__SSE2_MATH__)
    __asm__ __volatile__("fldcw %0" ::"m"(saved_) : "memory");
#endif
}

bool decode_code(const char* code, NavaidKind& kind, int64_t& record) {
    return decode_code(code, std::strlen(code), kind, record);
}

bool decode_code(const char* code, size_t length, NavaidKind& kind, int64_t& record) {
    if (length < 3 || !kind_of(code_letters(code), kind)) return false;
    // As "%d" reads it: an optional sign, then digits; what follows them is ignored.
    const char* p = code + 3;
    const char* const end = code + length;
    if (p < end && *p == '+') ++p;
    record = -1;
    int64_t v = 0;
    int digits = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        if (++digits > 15) return true;  // beyond any file
        v = v * 10 + (*p++ - '0');
    }
    if (digits > 0) record = v;
    return true;
}

int split_fields(const char* line, size_t length, Field* fields, int capacity) {
    int count = 0;
    const char* p = line;
    const char* const end = line + length;
    while (count < capacity) {
        while (p < end && *p == ';') ++p;
        if (p >= end) break;
        const void* separator = std::memchr(p, ';', static_cast<size_t>(end - p));
        const char* stop = separator != nullptr ? static_cast<const char*>(separator) : end;
        fields[count++] = {p, static_cast<size_t>(stop - p)};
        p = stop;
    }
    return count;
}

namespace {

// The top bit of each byte of `x` that is zero; no carry crosses a byte.
constexpr uint64_t zero_bytes(uint64_t x) {
    return ~(((x & 0x7F7F7F7F7F7F7F7FULL) + 0x7F7F7F7F7F7F7F7FULL) | x) & 0x8080808080808080ULL;
}

}  // namespace

int split_record(const char* line, size_t length, Field* fields, int capacity) {
    int count = 0;
    size_t start = 0;  // of the field being read
    // A separator or the text's end at `at`: closes the field before it. False when done.
    auto mark = [&](size_t at, bool text_end) {
        if (at > start && count < capacity) fields[count++] = {line + start, at - start};
        start = at + 1;
        return !text_end && count < capacity;
    };
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t chunk;
        std::memcpy(&chunk, line + i, 8);
        // Control characters under 0x0E are rare: only then are the line ends looked for.
        const uint64_t controls = ~((chunk | 0x8080808080808080ULL) - 0x0E0E0E0E0E0E0E0EULL) & ~chunk & 0x8080808080808080ULL;
        const uint64_t ends = controls == 0 ? 0
                                            : zero_bytes(chunk) | zero_bytes(chunk ^ 0x0A0A0A0A0A0A0A0AULL) |
                                                  zero_bytes(chunk ^ 0x0D0D0D0D0D0D0D0DULL);
        uint64_t marks = zero_bytes(chunk ^ 0x3B3B3B3B3B3B3B3BULL) | ends;
        while (marks != 0) {
            const uint64_t bit = marks & (~marks + 1);
            const size_t at = i + (static_cast<size_t>(__builtin_ctzll(marks)) >> 3);
            if (!mark(at, (ends & bit) != 0)) return count;
            marks ^= bit;
        }
    }
    if (i < length && length >= 8) {
        // The last bytes, read as the top of the line's last eight.
        const size_t rest = length - i;
        const uint64_t chunk = load8(line + length - 8) >> (8 * (8 - rest));
        const uint64_t inside = ~0ULL >> (8 * (8 - rest));
        const uint64_t ends = (zero_bytes(chunk) | zero_bytes(chunk ^ 0x0A0A0A0A0A0A0A0AULL) | zero_bytes(chunk ^ 0x0D0D0D0D0D0D0D0DULL)) & inside;
        uint64_t marks = (zero_bytes(chunk ^ 0x3B3B3B3B3B3B3B3BULL) | ends) & inside;
        while (marks != 0) {
            const uint64_t bit = marks & (~marks + 1);
            const size_t at = i + (static_cast<size_t>(__builtin_ctzll(marks)) >> 3);
            if (!mark(at, (ends & bit) != 0)) return count;
            marks ^= bit;
        }
        i = length;
    }
    for (; i < length; ++i) {
        const char c = line[i];
        const bool text_end = c == '\n' || c == '\r' || c == '\0';
        if ((c == ';' || text_end) && !mark(i, text_end)) return count;
    }
    mark(length, true);
    return count;
}

size_t text_length(const char* line, size_t length) {
    if (length == 0) return 0;  // and `line` may be null
    for (const char stop : {'\n', '\r', '\0'}) {
        const void* at = std::memchr(line, stop, length);
        if (at != nullptr) length = static_cast<size_t>(static_cast<const char*>(at) - line);
    }
    return length;
}

void parse_record(NavaidKind kind, const char* line, size_t length, NavaidRecord& out) {
    out.kind = kind;
    out.ident[0] = out.name[0] = out.frequency[0] = '\0';
    out.course_deg = 0;
    // Only as many fields as the kind uses.
    const int wanted = kind == NavaidKind::apt ? 10 : kind == NavaidKind::ndb ? 3 : kind == NavaidKind::intersection ? 2 : 5;
    Field f[10];
    const int count = split_record(line, length, f, wanted);
    // The fields hold no zero byte (the text ends at one).
    auto copy = [](char* dst, size_t cap, const char* text, size_t n) {
        if (n > cap - 1) n = cap - 1;
        std::memcpy(dst, text, n);
        dst[n] = '\0';
    };
    if (count >= 1) copy(out.ident, sizeof out.ident, f[0].text, f[0].length);
    if (count >= 2) copy(out.name, sizeof out.name, f[1].text, f[1].length);
    auto without_first = [&](int i, char* dst, size_t cap) {
        if (count > i && f[i].length > 1) copy(dst, cap, f[i].text + 1, f[i].length - 1);
    };
    switch (kind) {
        case NavaidKind::vor:
        case NavaidKind::ils:
            if (count >= 3 && f[2].length >= 4 && std::memcmp(f[2].text, " ILS", 4) == 0) out.kind = NavaidKind::ils;
            without_first(3, out.frequency, sizeof out.frequency);
            if (out.kind == NavaidKind::ils && count >= 5) out.course_deg = scan_int(f[4].text, f[4].text + f[4].length);
            break;
        case NavaidKind::ndb:
            without_first(2, out.frequency, sizeof out.frequency);
            break;
        case NavaidKind::apt:
            without_first(9, out.frequency, 7);  // cut to 6 characters
            if (std::strcmp(out.frequency, "000.00") == 0) out.frequency[0] = '\0';
            break;
        case NavaidKind::intersection:
            break;
    }
}

namespace {

// Offset and length of a record, false when it is not in the file.
bool locate(Database& db, NavaidKind kind, int64_t record, DataFile*& file, int64_t& offset, size_t& length) {
    file = data_file(db, kind);
    if (file == nullptr || file->handle == nullptr || file->line_length <= 0 || record < 0) return false;
    if (record >= file->records) return false;  // also guards the product
    offset = file->first_line + record * file->line_length;
    length = file->line_length < static_cast<int64_t>(kRecordBytes) ? static_cast<size_t>(file->line_length) : kRecordBytes;
    return true;
}

// The bytes of a record through its file's cache (`got` of them: 0 when it is not in the file).
const char* cached_record(Database& db, NavaidKind kind, int64_t record, char (&scratch)[kRecordBytes], size_t& got) {
    DataFile* file = nullptr;
    int64_t offset = 0;
    size_t length = 0;
    got = 0;
    return locate(db, kind, record, file, offset, length) ? cached_bytes(*file, offset, length, scratch, got) : scratch;
}

// An ident without the blanks around it, cut to 9 characters first as the record keeps it.
void trimmed_key(const char* text, size_t n, char (&key)[10]) {
    std::memset(key, 0, sizeof key);
    if (n > sizeof key - 1) n = sizeof key - 1;
    while (n > 0 && (*text == ' ' || *text == '\t')) {
        ++text;
        --n;
    }
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    std::memcpy(key, text, n);
}

}  // namespace

bool read_record(Database& db, NavaidKind kind, int64_t record, NavaidRecord& out) {
    char scratch[kRecordBytes];
    size_t got = 0;
    const char* line = cached_record(db, kind, record, scratch, got);
    parse_record(kind, line, got, out);
    return got > 0;
}

bool read_record_uncached(Database& db, NavaidKind kind, int64_t record, NavaidRecord& out) {
    DataFile* file = nullptr;
    int64_t offset = 0;
    size_t length = 0;
    char line[kRecordBytes];
    size_t got = 0;
    if (locate(db, kind, record, file, offset, length)) got = platform::data_file_read_at(file->handle, offset, line, length);
    parse_record(kind, line, got, out);
    return got > 0;
}

void airport_key(const char* ident, char (&key)[10]) {
    while (*ident == ' ' || *ident == '\t') ++ident;  // before the cut: a long ident keeps its first letters
    trimmed_key(ident, std::strlen(ident), key);
}

void read_airport_key(Database& db, int64_t record, char (&key)[10]) {
    char scratch[kRecordBytes];
    size_t got = 0;
    const char* line = cached_record(db, NavaidKind::apt, record, scratch, got);
    // As parse_record reads field 1 (the line up to its end, the first field), then airport_key.
    Field first{line, 0};
    if (split_record(line, got, &first, 1) != 1) first.length = 0;
    trimmed_key(first.text, first.length, key);
}

void drop_caches(Database& db) {
    for (DataFile* f : {&db.apt, &db.vor, &db.ndb, &db.fix}) clear_cache(f->cache);
}

const char* bytes_at(LineReader& r, int64_t offset, int64_t bytes, int64_t ahead, int64_t& got) {
    const int64_t end = r.buffer_offset + static_cast<int64_t>(r.fill);
    const bool held = offset >= r.buffer_offset && offset <= end && (offset + bytes <= end || end >= r.size);
    if (!held) {
        const int64_t want = ahead > bytes ? ahead : bytes;
        r.buffer_offset = offset;
        r.pos = 0;
        r.fill = platform::data_file_read_at(r.handle, offset, r.buffer,
                                             want < static_cast<int64_t>(LineReader::kBufferBytes) ? static_cast<size_t>(want) : LineReader::kBufferBytes);
    }
    const int64_t left = r.buffer_offset + static_cast<int64_t>(r.fill) - offset;
    got = left < bytes ? left : bytes;
    return r.buffer + (offset - r.buffer_offset);
}

void seek_lines(LineReader& r, int64_t offset) {
    if (offset >= r.buffer_offset && offset <= r.buffer_offset + static_cast<int64_t>(r.fill)) {
        r.pos = static_cast<size_t>(offset - r.buffer_offset);
    } else {
        start_lines(r, r.handle, r.size, offset);
    }
}

void start_lines(LineReader& reader, platform::DataFile handle, int64_t size, int64_t offset) {
    reader.handle = handle;
    reader.size = size;
    reader.buffer_offset = offset;
    reader.fill = 0;
    reader.pos = 0;
}

bool next_line(LineReader& r, Line& line) {
    for (;;) {
        const char* start = r.buffer + r.pos;
        const size_t left = r.fill - r.pos;
        const void* nl = left > 0 ? std::memchr(start, '\n', left) : nullptr;
        const int64_t file_at = r.buffer_offset + static_cast<int64_t>(r.pos);
        if (nl != nullptr || (left > 0 && file_at + static_cast<int64_t>(left) >= r.size) ||
            left == LineReader::kBufferBytes) {
            const char* stop = nl != nullptr ? static_cast<const char*>(nl) : start + left;
            line.begin = start;
            line.offset = file_at;
            line.too_long = nl == nullptr && left == LineReader::kBufferBytes;
            line.end = stop;
            if (line.end > line.begin && *(line.end - 1) == '\r') --line.end;
            if (line.too_long) {
                // Hand out the cut line; go on after its end.
                const int64_t after = end_of_line(r.handle, r.size, file_at + static_cast<int64_t>(left));
                r.buffer_offset = after;
                r.fill = r.pos = 0;  // the text stays valid until the next call refills the buffer
                return true;
            }
            r.pos = static_cast<size_t>(stop - r.buffer) + (nl != nullptr ? 1 : 0);
            return true;
        }
        // Move the partial line to the front and read more.
        if (file_at >= r.size) return false;
        if (r.pos > 0 && left > 0) std::memmove(r.buffer, start, left);
        r.buffer_offset = file_at;
        r.pos = 0;
        r.fill = left;
        const size_t n = platform::data_file_read_at(r.handle, r.buffer_offset + static_cast<int64_t>(r.fill),
                                                     r.buffer + r.fill, LineReader::kBufferBytes - r.fill);
        if (n == 0) {
            if (left == 0) return false;
            r.size = r.buffer_offset + static_cast<int64_t>(left);  // the file is shorter than measured
        }
        r.fill += n;
    }
}

}  // namespace orva::navdb

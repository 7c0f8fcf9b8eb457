#include "fms/navdb.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "module/numeric.h"

namespace orva::navdb {
namespace {

constexpr size_t kPathCapacity = 320;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

const char* skip_blanks(const char* p, const char* end) {
    while (p < end && is_blank(*p)) ++p;
    return p;
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Where doubles are computed as doubles (not in x87 registers of another precision), a quotient of
// two exact doubles is the correctly rounded value, the same that a full conversion gives.
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
constexpr bool kExactQuotient = true;
#else
constexpr bool kExactQuotient = false;
#endif

// A decimal number as "%lf" reads the usual forms (a leading '+' too); null when there is none.
const char* scan_double(const char* p, const char* end, double& out) {
    p = skip_blanks(p, end);
    if constexpr (kExactQuotient) {
        Decimal d;
        const char* after = scan_decimal(p, end, d);
        if (after != nullptr && d.digits < (uint64_t{1} << 53)) {
            out = static_cast<double>(d.digits) / kPowersOfTen[d.decimals];
            if (d.negative) out = -out;
            return after;
        }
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

void copy_field(char* out, size_t capacity, const char* text, size_t length) {
    copy_bounded(out, capacity, text, length);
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
}

// Copies up to `size` bytes at `offset` through the cache; returns how many there were.
size_t cached_read(DataFile& file, int64_t offset, char* out, size_t size) {
    BlockCache& c = file.cache;
    size_t done = 0;
    while (done < size) {
        const int64_t at = offset + static_cast<int64_t>(done);
        const int64_t block = at - at % static_cast<int64_t>(BlockCache::kBlockBytes);
        int slot = -1;
        for (int i = 0; i < BlockCache::kBlocks; ++i) {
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
        const size_t inside = static_cast<size_t>(at - block);
        if (inside >= c.length[slot]) break;  // the end of the file
        size_t n = c.length[slot] - inside;
        if (n > size - done) n = size - done;
        std::memcpy(out + done, c.data[slot] + inside, n);
        done += n;
    }
    return done;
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
    clear_cache(f.cache);
}

// One pass over the index: how many lines can be read, whether they are sorted, and the offset of
// the first line of every tenth of a degree.
void measure_index(IndexFile& idx) {
    static LineReader reader;
    idx.first_line = end_of_line(idx.handle, idx.size, 0);
    idx.readable_lines = 0;
    idx.sorted = true;
    int next_cell = 0;
    double previous = -INFINITY;
    for (uint64_t& bands : idx.cell_bands) bands = 0;
    start_lines(reader, idx.handle, idx.size, idx.first_line);
    Line line;
    IndexLine item;
    while (next_line(reader, line)) {
        if (line.too_long || !parse_index_line(line.begin, line.end, item)) continue;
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

bool quick_index_line(const char* begin, const char* end, QuickLine& q) {
    Decimal lon, lat;
    const char* p = scan_decimal(skip_blanks(begin, end), end, lon);
    if (p == nullptr || p == end) return false;
    p = scan_decimal(skip_blanks(p, end), end, lat);
    if (p == nullptr || p == end) return false;
    q.longitude = approximate(lon);
    q.latitude = approximate(lat);
    q.exact = kExactQuotient && lon.digits < (uint64_t{1} << 53) && lat.digits < (uint64_t{1} << 53);
    q.after_latitude = p;
    return true;
}

bool finish_quick_line(const QuickLine& q, const char* end, IndexLine& out) {
    out.longitude = q.longitude;
    out.latitude = q.latitude;
    return parse_code(q.after_latitude, end, out);
}

const char* scan_decimal(const char* p, const char* end, Decimal& out) {
    out.negative = false;
    if (p < end && (*p == '-' || *p == '+')) out.negative = *p++ == '-';
    uint64_t v = 0;
    int digits = 0;
    int decimals = -1;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++digits > 18) return nullptr;
            v = v * 10 + static_cast<uint64_t>(*p - '0');
            if (decimals >= 0) ++decimals;
        } else if (*p == '.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    if (digits == 0 || (p < end && !is_blank(*p))) return nullptr;
    out.digits = v;
    out.decimals = decimals < 0 ? 0 : decimals;
    return p;
}

double approximate(const Decimal& d) {
    const double v = static_cast<double>(d.digits) / kPowersOfTen[d.decimals];
    return d.negative ? -v : v;
}

bool decode_code(const char* code, NavaidKind& kind, int64_t& record) {
    if (std::strncmp(code, "APT", 3) == 0) {
        kind = NavaidKind::apt;
    } else if (std::strncmp(code, "VOR", 3) == 0) {
        kind = NavaidKind::vor;
    } else if (std::strncmp(code, "NDB", 3) == 0) {
        kind = NavaidKind::ndb;
    } else if (std::strncmp(code, "INT", 3) == 0) {
        kind = NavaidKind::intersection;
    } else {
        return false;
    }
    // As "%d" reads it: an optional sign, then digits; what follows them is ignored.
    const char* p = code + 3;
    if (*p == '+') ++p;
    record = -1;
    int64_t v = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        if (++digits > 15) return true;  // beyond any file
        v = v * 10 + (*p++ - '0');
    }
    if (digits > 0) record = v;
    return true;
}

int split_fields(const char* line, size_t length, Field* fields, int capacity) {
    int count = 0;
    size_t i = 0;
    while (i < length) {
        while (i < length && line[i] == ';') ++i;
        if (i >= length) break;
        const size_t start = i;
        while (i < length && line[i] != ';') ++i;
        if (count < capacity) fields[count] = {line + start, i - start};
        ++count;
    }
    return count < capacity ? count : capacity;
}

void parse_record(NavaidKind kind, const char* line, size_t length, NavaidRecord& out) {
    out.kind = kind;
    out.ident[0] = out.name[0] = out.frequency[0] = '\0';
    out.course_deg = 0;
    // The line's text ends at its line end (or at a zero byte).
    size_t n = 0;
    while (n < length && line[n] != '\n' && line[n] != '\r' && line[n] != '\0') ++n;
    Field f[10];
    const int count = split_fields(line, n, f, 10);
    if (count >= 1) copy_field(out.ident, sizeof out.ident, f[0].text, f[0].length);
    if (count >= 2) copy_field(out.name, sizeof out.name, f[1].text, f[1].length);
    auto without_first = [&](int i, char* dst, size_t cap) {
        if (count > i && f[i].length > 1) copy_field(dst, cap, f[i].text + 1, f[i].length - 1);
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
    if (record > (file->size - file->first_line) / file->line_length) return false;  // also guards the product
    offset = file->first_line + record * file->line_length;
    if (offset >= file->size) return false;
    length = file->line_length < static_cast<int64_t>(kRecordBytes) ? static_cast<size_t>(file->line_length) : kRecordBytes;
    return true;
}

}  // namespace

bool read_record(Database& db, NavaidKind kind, int64_t record, NavaidRecord& out) {
    DataFile* file = nullptr;
    int64_t offset = 0;
    size_t length = 0;
    char line[kRecordBytes];
    size_t got = 0;
    if (locate(db, kind, record, file, offset, length)) got = cached_read(*file, offset, line, length);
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
    const char* p = ident;
    while (*p == ' ' || *p == '\t') ++p;
    size_t n = std::strlen(p);
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t')) --n;
    copy_bounded(key, sizeof key, p, n);
}

void read_airport_key(Database& db, int64_t record, char (&key)[10]) {
    DataFile* file = nullptr;
    int64_t offset = 0;
    size_t length = 0;
    char line[kRecordBytes];
    size_t got = 0;
    if (locate(db, NavaidKind::apt, record, file, offset, length)) got = cached_read(*file, offset, line, length);
    // As parse_record reads field 1: the line up to its end, the first field, cut to 9 characters.
    size_t n = 0;
    while (n < got && line[n] != '\n' && line[n] != '\r' && line[n] != '\0') ++n;
    Field first{line, 0};
    char ident[10] = "";
    if (split_fields(line, n, &first, 1) == 1) copy_bounded(ident, sizeof ident, first.text, first.length);
    airport_key(ident, key);
}

void drop_caches(Database& db) {
    for (DataFile* f : {&db.apt, &db.vor, &db.ndb, &db.fix}) clear_cache(f->cache);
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

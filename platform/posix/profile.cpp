// Private-profile (INI) files as the module uses them, with the semantics of the Windows calls:
// sections and keys compared without regard to case, blanks around keys and values ignored, one
// pair of enclosing quotes stripped. A write touches only the one line it changes (or adds), keeps
// the file's line endings and replaces the file through a temporary file and a rename, so a crash
// never leaves it half written. The file is never created.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "module/numeric.h"
#include "platform/platform.h"

namespace orva::platform {
namespace {

constexpr size_t kPathCapacity = 1024;
// A settings file is a few kilobytes; anything far larger is not one and is left alone.
constexpr off_t kMaxFileBytes = 4 << 20;

bool native_path(const char* path, char (&out)[kPathCapacity]) {
    if (path == nullptr || path[0] == '\0') return false;
    const size_t len = std::strlen(path);
    if (len >= kPathCapacity) return false;
    for (size_t i = 0; i <= len; ++i) out[i] = path[i] == '\\' ? '/' : path[i];
    return true;
}

bool read_regular_file(const char* native, std::string& data, struct stat& st) {
    const int fd = ::open(native, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileBytes;
    if (ok) {
        data.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        data.resize(done);  // a file that shrank meanwhile: what was there
    }
    ::close(fd);
    return ok;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (is_blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool same_name(std::string_view a, const char* b) {
    const size_t n = std::strlen(b);
    return a.size() == n && (n == 0 || strncasecmp(a.data(), b, n) == 0);
}

// One line of the file: [begin, content_end) is its text, [content_end, end) its line ending.
struct Line {
    size_t begin;
    size_t content_end;
    size_t end;
};

bool next_line(std::string_view data, size_t& pos, Line& line) {
    if (pos >= data.size()) return false;
    const size_t nl = data.find('\n', pos);
    line.begin = pos;
    line.end = nl == std::string_view::npos ? data.size() : nl + 1;
    size_t ce = nl == std::string_view::npos ? data.size() : nl;
    if (nl != std::string_view::npos && ce > pos && data[ce - 1] == '\r') --ce;  // a CR alone ends no line
    line.content_end = ce;
    pos = line.end;
    return true;
}

enum class LineKind { other, section, key };

struct Parsed {
    LineKind kind;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed
};

Parsed parse(std::string_view text) {
    std::string_view t = trim(text);
    if (t.empty() || t.front() == ';') return {LineKind::other, {}, {}};
    if (t.front() == '[') {
        t.remove_prefix(1);
        const size_t close = t.find(']');
        if (close != std::string_view::npos) t = t.substr(0, close);
        return {LineKind::section, trim(t), {}};
    }
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) return {LineKind::other, {}, {}};
    return {LineKind::key, trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

// Where a key lives: the line of its section's header, the last non-blank line of the section and
// the key's own line (npos when absent).
struct Location {
    bool section_found = false;
    Line section_last{};  // last line that is not blank, or the header itself
    bool key_found = false;
    Line key_line{};
    Parsed key{};
};

Location locate(std::string_view data, const char* section, const char* key) {
    Location loc;
    bool inside = false;
    size_t pos = 0;
    Line line;
    while (next_line(data, pos, line)) {
        const Parsed p = parse(data.substr(line.begin, line.content_end - line.begin));
        if (p.kind == LineKind::section) {
            if (inside) break;  // the first section of that name is the one
            if (same_name(p.name, section)) {
                inside = true;
                loc.section_found = true;
                loc.section_last = line;
            }
            continue;
        }
        if (!inside) continue;
        if (!trim(data.substr(line.begin, line.content_end - line.begin)).empty()) loc.section_last = line;
        if (p.kind == LineKind::key && !loc.key_found && same_name(p.name, key)) {
            loc.key_found = true;
            loc.key_line = line;
            loc.key = p;
        }
    }
    return loc;
}

std::string_view line_ending_of(std::string_view data) {
    const size_t nl = data.find('\n');
    if (nl != std::string_view::npos && (nl == 0 || data[nl - 1] != '\r')) return "\n";
    return "\r\n";
}

bool write_atomically(const char* native, const std::string& data, mode_t mode) {
    char temp[PATH_MAX + 16];
    const int n = std::snprintf(temp, sizeof temp, "%s.XXXXXX", native);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof temp) return false;
    const int fd = ::mkstemp(temp);
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < data.size()) {
        const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) ok = false;
        else done += static_cast<size_t>(w);
    }
    ok = ok && ::fchmod(fd, mode & 07777) == 0;
    // No fsync: the module writes from the panel's frame, which a flush to the disk would hold up
    // for milliseconds. The rename alone keeps a crashed process from leaving half a file; the
    // Windows calls do not flush either.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp, native) == 0;
    if (!ok) ::unlink(temp);
    return ok;
}

}  // namespace

size_t profile_read_string(const char* section, const char* key, const char* fallback, char* out, size_t capacity,
                           const char* path) {
    if (out == nullptr || capacity == 0) return 0;
    out[0] = '\0';
    std::string_view result = fallback != nullptr ? std::string_view(fallback) : std::string_view();
    std::string data;
    char native[kPathCapacity];
    struct stat st {};
    if (section != nullptr && key != nullptr && native_path(path, native) && read_regular_file(native, data, st)) {
        const Location loc = locate(data, section, key);
        if (loc.key_found) {
            std::string_view v = loc.key.value;
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
                v = v.substr(1, v.size() - 2);
            }
            result = v;
        }
    }
    return copy_bounded(out, capacity, result.data(), result.size());
}

namespace {

// The file's text with one key written: its value replaced in place, or the key added at the end
// of its section, or the section added at the end.
std::string with_key(const std::string& data, const char* section, const char* key, const char* value) {
    const std::string_view eol = line_ending_of(data);
    const Location loc = locate(data, section, key);
    std::string out;
    out.reserve(data.size() + std::strlen(key) + std::strlen(value) + std::strlen(section) + 8);
    if (loc.key_found) {
        // The key keeps its spelling in the file; only its value changes.
        out.append(data, 0, loc.key_line.begin);
        out.append(loc.key.name);
        out.push_back('=');
        out.append(value);
        out.append(data, loc.key_line.content_end, std::string::npos);
    } else if (loc.section_found) {
        const Line& last = loc.section_last;
        out.append(data, 0, last.end);
        if (last.end == last.content_end) out.append(eol);  // the last line had no line ending
        out.append(key);
        out.push_back('=');
        out.append(value);
        out.append(eol);
        out.append(data, last.end, std::string::npos);
    } else {
        out = data;
        if (!out.empty() && out.back() != '\n') out.append(eol);
        out.push_back('[');
        out.append(section);
        out.push_back(']');
        out.append(eol);
        out.append(key);
        out.push_back('=');
        out.append(value);
        out.append(eol);
    }
    return out;
}

}  // namespace

bool profile_write_strings(const char* section, const ProfileEntry* entries, size_t count, const char* path) {
    if (section == nullptr || section[0] == '\0' || entries == nullptr || count == 0) return false;
    // A line break inside a name or value would split the line and damage the file: such an entry
    // is not written, as its own call would fail.
    if (std::strpbrk(section, "\r\n") != nullptr) return false;
    auto writable = [](const ProfileEntry& e) {
        return e.key != nullptr && e.value != nullptr && e.key[0] != '\0' && std::strpbrk(e.key, "\r\n") == nullptr &&
               std::strpbrk(e.value, "\r\n") == nullptr;
    };
    size_t good = 0;
    for (size_t i = 0; i < count; ++i) good += writable(entries[i]) ? 1 : 0;
    if (good == 0) return false;
    char given[kPathCapacity];
    if (!native_path(path, given)) return false;
    // The file a symbolic link names is the one replaced; the link stays.
    char native[PATH_MAX];
    if (::realpath(given, native) == nullptr) return false;
    std::string data;
    struct stat st {};
    if (!read_regular_file(native, data, st)) return false;  // never created here
    // A read-only file stays as it is, as on Windows (the rename alone would get past it).
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(native, W_OK) != 0) return false;
    for (size_t i = 0; i < count; ++i)
        if (writable(entries[i])) data = with_key(data, section, entries[i].key, entries[i].value);
    return write_atomically(native, data, st.st_mode) && good == count;
}

bool profile_write_string(const char* section, const char* key, const char* value, const char* path) {
    if (key == nullptr || value == nullptr) return false;
    const ProfileEntry entry{key, value};
    return profile_write_strings(section, &entry, 1, path);
}

bool file_readable(const char* path) {
    char native[kPathCapacity];
    if (!native_path(path, native)) return false;
    const int fd = ::open(native, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return ok;
}

bool current_directory(char* out, size_t capacity) {
    if (out == nullptr || capacity == 0) return false;
    if (::getcwd(out, capacity) == nullptr) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace orva::platform

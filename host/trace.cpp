/*
 * Builds JSON trace lines piece by piece and collects them. A TraceLine opens its object with the
 * type; each adder then goes through key() and appends one value, so call order is field order.
 * The closing brace is added by str() to a copy, so a line can still grow after being read.
 * Trace::add keeps each finished line in memory and also writes it out while a file is open.
 */
#include "host/trace.h"

#include <cinttypes>
#include <cmath>

#include "module/sim_names.h"

namespace orva::host {

std::string json_quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char ch : text) {
        // Unsigned first: where char is signed, byte 0xE9 would be negative and widen to ffffffe9
        // instead of e9.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c >= 0x80) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
    return out;
}

// Formats without printf's floating point, whose last digits may differ between C runtimes:
// the value is scaled to an integer count of the last decimal first.
std::string format_fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "null";
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    const double scaled = std::round(std::fabs(value) * scale);
    // Keeps the cast to uint64_t in range. The limit is on the scaled value, so with 4 decimals it
    // is reached at 9e14.
    if (scaled >= 9.0e18) return value < 0 ? "-9e18" : "9e18";
    auto units = static_cast<uint64_t>(scaled);
    const auto div = static_cast<uint64_t>(scale);
    // 2.05 with 2 decimals scales to 205, giving whole 2 and frac 5; the zero padding below makes
    // that 2.05, not 2.5.
    const uint64_t whole = units / div;
    const uint64_t frac = units % div;
    char buf[64];
    // The sign is decided after rounding, so -0.00001 with 4 decimals prints as 0.0000.
    const bool negative = value < 0 && units != 0;
    if (decimals == 0)
        std::snprintf(buf, sizeof buf, "%s%" PRIu64, negative ? "-" : "", whole);
    else
        std::snprintf(buf, sizeof buf, "%s%" PRIu64 ".%0*" PRIu64, negative ? "-" : "", whole, decimals, frac);
    return buf;
}

TraceLine::TraceLine(std::string_view type) {
    text_ = "{\"type\":";
    text_ += json_quote(type);
}

// The comma needs no first-field case because the constructor has already written the type.
void TraceLine::key(std::string_view name) {
    text_ += ',';
    text_ += json_quote(name);
    text_ += ':';
}

TraceLine& TraceLine::field(std::string_view name, std::string_view text) {
    key(name);
    text_ += json_quote(text);
    return *this;
}

TraceLine& TraceLine::field(std::string_view name, int64_t value) {
    key(name);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%" PRId64, value);
    text_ += buf;
    return *this;
}

TraceLine& TraceLine::field(std::string_view name, uint64_t value) {
    key(name);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%" PRIu64, value);
    text_ += buf;
    return *this;
}

TraceLine& TraceLine::field(std::string_view name, bool value) {
    key(name);
    text_ += value ? "true" : "false";
    return *this;
}

TraceLine& TraceLine::number(std::string_view name, double value, int decimals) {
    key(name);
    text_ += format_fixed(value, decimals);
    return *this;
}

TraceLine& TraceLine::hex(std::string_view name, uint32_t value) {
    key(name);
    char buf[16];
    std::snprintf(buf, sizeof buf, "\"0x%" PRIx32 "\"", value);
    text_ += buf;
    return *this;
}

// The text goes in unchecked, so the caller must pass exactly one complete JSON value.
TraceLine& TraceLine::raw(std::string_view name, std::string_view json) {
    key(name);
    text_ += json;
    return *this;
}

Trace::~Trace() { close(); }

// Lines already held in memory stay. After a failed open, add() still collects lines there.
bool Trace::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");  // binary: "\n" line ends on every system
    return file_ != nullptr;
}

void Trace::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

void Trace::add(const TraceLine& line) {
    std::string s = line.str();
    if (file_ != nullptr) {
        std::fwrite(s.data(), 1, s.size(), file_);
        std::fputc('\n', file_);
    }
    // The move empties s, so it has to come after the write to the file.
    lines_.push_back(std::move(s));
}

// A token without a table row adds no field at all, rather than an empty name.
void add_var_name(TraceLine& line, int32_t token) {
    if (const VarName* row = find_var(token)) line.field("name", row->name);
}

void add_key_name(TraceLine& line, uint32_t event) {
    if (const KeyName* row = find_key(event)) line.field("name", row->name);
}

}  // namespace orva::host

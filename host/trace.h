// The host's trace: one JSON object per line, fields in the order they are added, numbers in a
// fixed format, so the same run gives the same bytes on every build of the host.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace orva::host {

// Builds one trace line: {"a":1,"b":"x"}.
class TraceLine {
  public:
    explicit TraceLine(std::string_view type);
    TraceLine& field(std::string_view name, std::string_view text);
    TraceLine& field(std::string_view name, const char* text) { return field(name, std::string_view(text ? text : "")); }
    TraceLine& field(std::string_view name, const std::string& text) { return field(name, std::string_view(text)); }
    TraceLine& field(std::string_view name, int64_t value);
    TraceLine& field(std::string_view name, int32_t value) { return field(name, static_cast<int64_t>(value)); }
    TraceLine& field(std::string_view name, uint32_t value) { return field(name, static_cast<int64_t>(value)); }
    TraceLine& field(std::string_view name, uint64_t value);
    TraceLine& field(std::string_view name, bool value);
    // Doubles with `decimals` digits after the point (rounded half away from zero on the printed
    // digits; -0 printed as 0; NaN and infinities as null).
    TraceLine& number(std::string_view name, double value, int decimals = 4);
    TraceLine& hex(std::string_view name, uint32_t value);  // "0x100bb"
    TraceLine& raw(std::string_view name, std::string_view json);  // already-formatted JSON
    std::string str() const { return text_ + "}"; }

  private:
    void key(std::string_view name);
    std::string text_;
};

// JSON string literal with the escapes JSON requires; bytes >= 0x80 as \u00XX so the file stays
// ASCII whatever the module wrote.
std::string json_quote(std::string_view text);
std::string format_fixed(double value, int decimals);

// The name of a token or key event beside its number, when the names table has one.
void add_var_name(TraceLine& line, int32_t token);
void add_key_name(TraceLine& line, uint32_t event);

class Trace {
  public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool open(const std::string& path);  // also keeps lines in memory
    void close();
    void add(const TraceLine& line);
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    std::FILE* file_ = nullptr;
    std::vector<std::string> lines_;
};

}  // namespace orva::host

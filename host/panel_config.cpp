/*
 * Reads a panel configuration file into window sections with their gauges, backgrounds and idents.
 * read_panel_config loads the text, parse_panel_config walks it line by line, and parse_gauge_line
 * breaks up one gauge value. A current-section pointer and a titles flag decide where a key goes,
 * so a key outside a known section is ignored. Unreadable entries become warnings with a line
 * number and parsing goes on. Titles, default idents and the sort order are settled only after the
 * last line, because titles may stand before or after their windows.
 */
#include "host/panel_config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace orva::host {
namespace {

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool starts_with_ci(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// A whole token of decimal digits with an optional sign.
std::optional<int32_t> parse_int(const std::string& token) {
    const std::string t = trim(token);
    // At most ten characters, sign included, so strtoll cannot overflow; the range test then
    // refuses a figure such as 2147483648.
    if (t.empty() || t.size() > 10) return std::nullopt;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    for (size_t k = i; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return std::nullopt;
    const long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

// The number after a prefix: "gauge07" -> 7, "Window00" -> 0.
std::optional<int> suffix_number(const std::string& name, std::string_view prefix) {
    if (!starts_with_ci(name, prefix) || name.size() == prefix.size()) return std::nullopt;
    // [Window Titles] also begins with "window", but the rest of it is not digits, so it is not
    // taken for a window section.
    const std::string digits = name.substr(prefix.size());
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    if (digits.size() > 6) return std::nullopt;
    return std::atoi(digits.c_str());
}

// Panel window identifiers by the names panel files use for them.
std::optional<int32_t> ident_value(const std::string& text) {
    // A plain number is used as it stands, without a check against the names.
    if (auto n = parse_int(text)) return n;
    static const std::map<std::string, int32_t> names = {
        {"main_panel", 0},          {"throttle_panel", 10},       {"radio_stack_panel", 50},
        {"compass_panel", 75},      {"mini_controls_panel", 100}, {"annunciator_panel", 125},
        {"annunciator2_panel", 150}, {"ifr_main_panel", 175},      {"collective_panel", 200},
        {"gps_panel", 225},         {"overhead_panel", 250},      {"parking_brake_panel", 251},
        {"flaps_trim_panel", 252},  {"fuel_panel", 253},          {"electrical_panel", 254},
        {"trim_panel", 255},        {"landing_gear_panel", 256},
    };
    const std::string key = lower(trim(text));
    if (auto it = names.find(key); it != names.end()) return it->second;
    // misc_popup_1 is 260 and misc_popup_10 is 269; 0 and 11 are unknown.
    if (auto k = suffix_number(key, "misc_popup_"); k && *k >= 1 && *k <= 10) return 259 + *k;
    return std::nullopt;
}

// Keeps empty fields: "a,,b" gives three and an empty string gives one, so the result has at least
// one element.
std::vector<std::string> split_commas(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    out.push_back(cur);
    return out;
}

// Removes a trailing "//" comment. Gauge names hold single slashes ("E/WD for VC"), never two.
std::string strip_comment(const std::string& line) {
    const size_t p = line.find("//");
    return p == std::string::npos ? line : line.substr(0, p);
}

}  // namespace

// Takes a value such as "mod!dial, 10,20,300,200,a,b": module mod, gauge dial, position 10,20,
// size 300 by 200 and parameters "a,b". Returns nothing when the "!" is missing or lacks text on
// one side, or when x or y is missing or unreadable.
std::optional<GaugeLine> parse_gauge_line(const std::string& value) {
    GaugeLine g;
    const std::string v = trim(value);
    const size_t comma = v.find(',');
    const std::string name_part = trim(comma == std::string::npos ? v : v.substr(0, comma));
    const size_t bang = name_part.find('!');
    if (bang == std::string::npos || bang == 0 || bang + 1 >= name_part.size()) return std::nullopt;
    g.module = trim(name_part.substr(0, bang));
    g.gauge = trim(name_part.substr(bang + 1));
    if (g.module.empty() || g.gauge.empty() || comma == std::string::npos) return std::nullopt;

    // The fields after the name: x, y, then optional integer width and height; the first field that
    // is not an integer starts the parameter text, which keeps its own commas.
    const std::string rest = v.substr(comma + 1);
    std::vector<std::string> fields = split_commas(rest);
    if (fields.size() < 2) return std::nullopt;
    auto x = parse_int(fields[0]);
    auto y = parse_int(fields[1]);
    if (!x || !y) return std::nullopt;
    g.x = *x;
    g.y = *y;
    size_t next = 2;
    if (next < fields.size()) {
        // A height is looked for only after a width. "10,20,300,text" gives a width and the
        // parameter "text"; "10,20,,5" gives no size, as the empty field already starts the
        // parameters, here ",5".
        if (auto w = parse_int(fields[next])) {
            g.width = *w;
            ++next;
            if (next < fields.size()) {
                if (auto h = parse_int(fields[next])) {
                    g.height = *h;
                    ++next;
                }
            }
        }
    }
    if (next < fields.size()) {
        std::string params;
        for (size_t i = next; i < fields.size(); ++i) {
            if (i > next) params.push_back(',');
            params += fields[i];
        }
        g.parameters = trim(params);
    }
    // A negative size refuses the whole line; x and y may be negative.
    if ((g.width && *g.width < 0) || (g.height && *g.height < 0)) return std::nullopt;
    return g;
}

PanelConfig parse_panel_config(const std::string& text) {
    PanelConfig cfg;
    std::map<std::string, std::string> titles;  // lower-case "window00" -> title
    std::vector<WindowSection> windows;
    // Points into windows, whose push_back may move the elements, so it is taken anew from back()
    // after each one.
    WindowSection* current = nullptr;
    bool in_titles = false;

    // A UTF-8 byte order mark (left by some editors) is not part of the first line.
    const bool bom = text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    // With the mark left in, a first line "[Window00]" would not begin with '[' and the keys under
    // it would belong to no section.
    std::istringstream in(bom ? text.substr(3) : text);
    std::string line;
    int line_no = 0;
    auto warn = [&](const std::string& what) {
        cfg.warnings.push_back("line " + std::to_string(line_no) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trim(line);
        if (t.empty() || t[0] == ';') continue;
        if (t.rfind("//", 0) == 0) continue;
        if (t[0] == '[') {
            const size_t close = t.find(']');
            if (close == std::string::npos) {
                warn("section header without ]");
                // Forget the section, or the keys after the broken header would be added to the
                // window before it.
                current = nullptr;
                in_titles = false;
                continue;
            }
            const std::string name = trim(t.substr(1, close - 1));
            current = nullptr;
            in_titles = lower(name) == "window titles";
            if (auto n = suffix_number(name, "window")) {
                windows.push_back({});
                current = &windows.back();
                current->section = name;
                current->number = *n;
            } else if (auto v = suffix_number(name, "vcockpit")) {
                windows.push_back({});
                current = &windows.back();
                current->section = name;
                current->number = *v;
                current->virtual_cockpit = true;
            }
            continue;
        }
        // The first '=' splits the line, so a value may contain more of them.
        const size_t eq = t.find('=');
        if (eq == std::string::npos) {
            // Only lines in a section the host uses are worth a warning.
            if (current != nullptr || in_titles) warn("no '=' in \"" + t + "\"");
            continue;
        }
        const std::string key = lower(trim(t.substr(0, eq)));
        std::string value = trim(t.substr(eq + 1));
        if (in_titles) {
            // Keyed in lower case, to match the lower-cased section names later; a repeated title
            // replaces the earlier one.
            titles[key] = trim(strip_comment(value));
            continue;
        }
        if (current == nullptr) continue;  // [Views], [Default View], [Color] ... are not the host's
        if (auto gi = suffix_number(key, "gauge")) {
            auto g = parse_gauge_line(strip_comment(value));
            if (!g) {
                // Only this gauge is dropped; the section keeps the others.
                warn("unreadable gauge line \"" + value + "\"");
                continue;
            }
            g->key = key;
            g->index = *gi;
            g->line_number = line_no;
            current->gauges.push_back(std::move(*g));
            continue;
        }
        value = trim(strip_comment(value));
        if (key == "file" || key == "file_1024") {
            // file wins over file_1024 in either order: file_1024 fills the name only while it is
            // empty.
            if (current->file.empty() || key == "file") current->file = value;
        } else if (key == "size_mm") {
            auto f = split_commas(value);
            auto a = f.size() >= 1 ? parse_int(f[0]) : std::nullopt;
            auto b = f.size() >= 2 ? parse_int(f[1]) : std::nullopt;
            if (a) current->size_mm_x = *a;
            if (b) current->size_mm_y = *b;
            // A lone number sets x and leaves y as it was, without a warning.
            if (!a) warn("unreadable size_mm");
        } else if (key == "position") {
            if (auto p = parse_int(value)) current->position = *p;
            else warn("unreadable position");
        } else if (key == "visible") {
            if (auto p = parse_int(value)) current->visible = *p != 0;
            else warn("unreadable visible");
        } else if (key == "ident") {
            if (auto id = ident_value(value)) {
                current->ident = *id;
                // Marks even an ident of 0 as given, so the default below does not replace it.
                current->ident_given = true;
            } else warn("unknown ident \"" + value + "\"");
        }
        // Other keys (window_size, window_pos, background_color, zoom_factor, pixel_size, ...) are
        // read by the simulator for its own window placement; the host composes at panel pixels.
    }

    for (WindowSection& w : windows) {
        std::string key = lower(w.section);
        if (auto it = titles.find(key); it != titles.end()) w.title = it->second;
        // Without an ident line, Window00 gets 0, Window03 gets 10003 and Vcockpit01 gets 10001.
        if (!w.ident_given) w.ident = (w.number == 0 && !w.virtual_cockpit) ? 0 : 10000 + w.number;
        // By number, not by text, so gauge2 comes before gauge10; gauges with the same number keep
        // their order in the file.
        std::stable_sort(w.gauges.begin(), w.gauges.end(),
                         [](const GaugeLine& a, const GaugeLine& b) { return a.index < b.index; });
    }
    // Ordinary windows come first, then virtual cockpit ones, both by number, with duplicates in
    // file order.
    std::stable_sort(windows.begin(), windows.end(), [](const WindowSection& a, const WindowSection& b) {
        if (a.virtual_cockpit != b.virtual_cockpit) return !a.virtual_cockpit;
        return a.number < b.number;
    });
    cfg.windows = std::move(windows);
    return cfg;
}

std::optional<PanelConfig> read_panel_config(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Only a file that cannot be opened gives nothing; an empty one gives a configuration without
    // windows.
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse_panel_config(ss.str());
}

}  // namespace orva::host

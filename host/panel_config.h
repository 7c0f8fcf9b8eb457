// panel.cfg in the simulator's own format: [Window Titles], [WindowNN] and [VCockpitNN] sections
// with their settings and gaugeNN= lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orva::host {

struct GaugeLine {
    std::string key;          // "gauge03"
    int index = 0;            // 3
    std::string module;       // "ORVA"
    std::string gauge;        // "E/WD for VC"
    int32_t x = 0;
    int32_t y = 0;
    std::optional<int32_t> width;
    std::optional<int32_t> height;
    std::string parameters;   // the rest of the line after the numbers, blanks trimmed
    int line_number = 0;
};

struct WindowSection {
    std::string section;      // "Window00", "VCockpit01" as written
    bool virtual_cockpit = false;
    int number = 0;
    std::string title;        // from [Window Titles] WindowNN=, else empty
    std::string file;         // file= (background bitmap name)
    std::optional<int32_t> size_mm_x, size_mm_y;
    int32_t position = 0;
    bool visible = false;
    int32_t ident = 0;        // ident= (number or panel name); without it 0 for Window00, else 10000 + NN
    bool ident_given = false;
    std::vector<GaugeLine> gauges;  // in index order
};

struct PanelConfig {
    std::vector<WindowSection> windows;  // [WindowNN] in number order, then [VCockpitNN]
    std::vector<std::string> warnings;   // lines that could not be read, with their line number
};

// Parses panel.cfg text. Never fails: unreadable lines become warnings.
PanelConfig parse_panel_config(const std::string& text);
std::optional<PanelConfig> read_panel_config(const std::string& path);

// One gaugeNN= value: "MODULE!Gauge Name, x, y[, w[, h]][, parameter text]".
std::optional<GaugeLine> parse_gauge_line(const std::string& value);

}  // namespace orva::host

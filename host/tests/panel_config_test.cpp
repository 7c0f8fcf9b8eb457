// panel.cfg in the simulator's format: sections, titles, gauge lines with names that hold blanks
// and slashes, optional sizes and parameter texts, and lines that cannot be read.
#include <gtest/gtest.h>

#include "host/panel_config.h"

namespace orva::host {
namespace {

// Checks the panel.cfg reader at two levels. Single gauge lines go through parse_gauge_line, which
// yields either a full placement or nothing. Whole texts go through parse_panel_config, which
// joins titles, window sections and gauges, sorts them and turns what it cannot read into warnings
// instead of failing. read_panel_config differs in that a file it cannot open gives no config at
// all, while an empty text gives a config without windows.
TEST(PanelConfig, GaugeLines) {
    // Rows with ok false leave out the remaining fields, which are then value-initialised, so
    // their gauge and params are null pointers and must not be compared.
    struct Case {
        const char* line;
        bool ok;
        const char* module;
        const char* gauge;
        int32_t x, y;
        std::optional<int32_t> w, h;
        const char* params;
    };
    // The sizes end at the first field that is not a whole number, and the rest of the line is the
    // parameter text: "3, a, b, c" gives width 3, no height and "a, b, c". A negative position is
    // accepted but a negative size is not, and 99999999999 is refused because it does not fit 32
    // bits.
    const Case cases[] = {
        {"ORVA!PFD, 10, 20", true, "ORVA", "PFD", 10, 20, {}, {}, ""},
        {"ORVA!E/WD for VC, 0,0,256,228", true, "ORVA", "E/WD for VC", 0, 0, 256, 228, ""},
        {" ORVA!Stdby Altimeter , 5 , 6 , 70 ", true, "ORVA", "Stdby Altimeter", 5, 6, 70, {}, ""},
        {"ORVA!E/WD, 1,2,215,192,0-10-15-20-40", true, "ORVA", "E/WD", 1, 2, 215, 192, "0-10-15-20-40"},
        {"ORVA!Throttle, 1,2, 0.5", true, "ORVA", "Throttle", 1, 2, {}, {}, "0.5"},           // not a width
        {"ORVA!Warnings, 1,2,31,65,25000", true, "ORVA", "Warnings", 1, 2, 31, 65, "25000"},
        {"ORVA!X, 1,2,3, a, b, c", true, "ORVA", "X", 1, 2, 3, {}, "a, b, c"},                 // commas kept
        {"ORVA!X, -4, 7", true, "ORVA", "X", -4, 7, {}, {}, ""},
        {"PFD, 1, 2", false},             // no module
        {"ORVA!, 1, 2", false},           // no gauge name
        {"ORVA!PFD", false},              // no position
        {"ORVA!PFD, 1", false},           // no y
        {"ORVA!PFD, a, 2", false},        // x not a number
        {"ORVA!PFD, 1, 2, -5, 3", false}, // negative size
        {"ORVA!PFD, 99999999999, 2", false},
    };
    for (const Case& c : cases) {
        auto g = parse_gauge_line(c.line);
        // Fatal on purpose: g is dereferenced below and may be empty when the row expected a
        // result.
        ASSERT_EQ(g.has_value(), c.ok) << c.line;
        if (!c.ok) continue;
        EXPECT_EQ(g->module, c.module) << c.line;
        EXPECT_EQ(g->gauge, c.gauge) << c.line;
        EXPECT_EQ(g->x, c.x) << c.line;
        EXPECT_EQ(g->y, c.y) << c.line;
        EXPECT_EQ(g->width, c.w) << c.line;
        EXPECT_EQ(g->height, c.h) << c.line;
        EXPECT_EQ(g->parameters, c.params) << c.line;
    }
}

TEST(PanelConfig, SectionsTitlesIdentsAndOrder) {
    // Section names, keys and titles mix upper and lower case, and the sections stand out of
    // order: VCockpit01 comes first here but last in the result, after the windows sorted by
    // number.
    const std::string text =
        "// a comment\r\n"
        "[Window Titles]\r\n"
        "Window00=Main Panel\r\n"
        "window01=Over Head // trailing comment\r\n"
        "\r\n"
        "[VCockpit01]\r\n"
        "size_mm=512,512\r\n"
        "gauge00=ORVA!ND for VC, 0,0,256,252\r\n"
        "\r\n"
        "[Window01]\r\n"
        "size_mm=690,660\r\n"
        "visible=0\r\n"
        "ident=OVERHEAD_PANEL\r\n"
        "gauge02=ORVA!Fire, 0,110\r\n"
        "gauge00=ORVA!AC Elec, 0,0 // the electrics\r\n"
        "gauge01=garbage\r\n"
        "\r\n"
        "[WINDOW00]\r\n"
        "file=main.bmp\r\n"
        "SIZE_MM=1024,500\r\n"
        "Position=7\r\n"
        "VISIBLE=1\r\n"
        "ident=MAIN_PANEL\r\n"
        "gauge00=ORVA!PFD, 50,110\r\n"
        "[Window02]\r\n"
        "ident=10002\r\n"
        "[Window03]\r\n"
        "ident=NOT_A_PANEL\r\n"
        "[Views]\r\n"
        "VIEW_FORWARD_WINDOWS=MAIN_PANEL\r\n";
    PanelConfig cfg = parse_panel_config(text);
    ASSERT_EQ(cfg.windows.size(), 5u);
    const WindowSection& main = cfg.windows[0];
    EXPECT_EQ(main.section, "WINDOW00");
    EXPECT_EQ(main.title, "Main Panel");
    EXPECT_EQ(main.file, "main.bmp");
    EXPECT_EQ(main.size_mm_x, 1024);
    EXPECT_EQ(main.size_mm_y, 500);
    EXPECT_EQ(main.position, 7);
    EXPECT_TRUE(main.visible);
    EXPECT_EQ(main.ident, 0);
    ASSERT_EQ(main.gauges.size(), 1u);

    const WindowSection& over = cfg.windows[1];
    EXPECT_EQ(over.title, "Over Head");
    EXPECT_EQ(over.ident, 250);
    EXPECT_FALSE(over.visible);
    ASSERT_EQ(over.gauges.size(), 2u);  // the unreadable line is a warning
    EXPECT_EQ(over.gauges[0].gauge, "AC Elec");  // in gaugeNN order, not file order
    EXPECT_EQ(over.gauges[1].gauge, "Fire");
    // The index keeps the NN of the gaugeNN key, so the dropped gauge01 leaves a gap: this entry
    // is second in the list but has index 2.
    EXPECT_EQ(over.gauges[1].index, 2);

    EXPECT_EQ(cfg.windows[2].ident, 10002);
    EXPECT_EQ(cfg.windows[2].title, "");
    EXPECT_EQ(cfg.windows[3].ident, 10003);  // unknown ident name: the user-window default
    const WindowSection& vc = cfg.windows[4];
    EXPECT_TRUE(vc.virtual_cockpit);
    EXPECT_EQ(vc.section, "VCockpit01");
    ASSERT_EQ(vc.gauges.size(), 1u);
    EXPECT_EQ(vc.gauges[0].gauge, "ND for VC");

    ASSERT_EQ(cfg.warnings.size(), 2u);
    // Line numbers start at 1 and count blank and comment lines too; gauge01=garbage is the 16th
    // line of the text.
    EXPECT_NE(cfg.warnings[0].find("line 16"), std::string::npos) << cfg.warnings[0];
}

// Were the three mark bytes left in, the first line would not begin with a bracket and the title
// section would be lost. This text also ends its lines with a bare \n, where the test above uses
// \r\n.
TEST(PanelConfig, ByteOrderMarkBeforeTheFirstSection) {
    PanelConfig cfg = parse_panel_config("\xEF\xBB\xBF[Window Titles]\nWindow00=Main Panel\n[Window00]\ngauge00=ORVA!PFD,0,0\n");
    ASSERT_EQ(cfg.windows.size(), 1u);
    EXPECT_EQ(cfg.windows[0].title, "Main Panel");
    EXPECT_TRUE(cfg.warnings.empty());
}

TEST(PanelConfig, EmptyAndMissing) {
    EXPECT_TRUE(parse_panel_config("").windows.empty());
    // A section header without its closing bracket opens no window, so the gauge line after it has
    // nowhere to go.
    EXPECT_TRUE(parse_panel_config("[Window00\ngauge00=ORVA!PFD,0,0\n").windows.empty());
    EXPECT_FALSE(read_panel_config("/nonexistent/panel.cfg").has_value());
}

}  // namespace
}  // namespace orva::host

// The standby instruments through their gauge headers: the airspeed indicator, the standby
// altimeter with its own setting, start-up display and stored settings, the standby attitude and
// the DDRMI.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pfd/stdby_altimeter.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace module_test;
using orva::panel::ElementKind;
using orva::stdby_altimeter::altimeter_state;

// Finds gauge elements by kind, place and resource number, calls their update callbacks and
// compares the results with worked values; a needle that is not found fails the test and reads 0.
// Inputs go in through var() and clicks through the hot spots. The altimeter keeps its state in
// altimeter_state(), which outlives a test, so the Standby fixture clears it before and after. Its
// start-up display counts refreshes of the altitude window, so a test must run through them before
// keys and stored settings take effect. Settings pass through the configuration file by way of
// store() and stored().
double needle_value(const char* gauge_name, int32_t x, int32_t y, int32_t bitmap) {
    std::vector<panel::ElementHeader*> all = root_children(gauge(gauge_name));
    for (panel::ElementHeader* e : all)
        if (e->element_type == ElementKind::needle && e->resource_id == bitmap && e->position.x == x && e->position.y == y) {
            auto* n = reinterpret_cast<panel::ElementNeedle*>(e);
            return n->update_cb(n);
        }
    ADD_FAILURE() << gauge_name << " needle " << bitmap;
    return 0;
}

TEST(StandbyElements, LayoutOfTheFourInstruments) {
    struct Row {
        const char* gauge;
        uint32_t mm;
        int32_t root;
        std::vector<int32_t> bitmaps;  // children in drawing order, -1 for strings
    } rows[] = {
        {"Airspeed", 69, 8192, {8208, 8224, 8240}},
        {"Stdby Altimeter", 69, 8256, {8272, 8288, 8224, -1, -1}},
        {"Standby Attitude", 73, 7616, {7632}},
        {"DDRMI", 99, 7488, {7504, 7536, 7520, 7552, 7568, 7584, 7600, -1, -1}},
    };
    for (const Row& r : rows) {
        panel::GaugeHeader* g = gauge(r.gauge);
        ASSERT_NE(g, nullptr) << r.gauge;
        EXPECT_EQ(g->size_x_mm, r.mm) << r.gauge;
        EXPECT_EQ((*g->elements_list)->resource_id, r.root) << r.gauge;
        const std::vector<panel::ElementHeader*> c = root_children(g);
        ASSERT_EQ(c.size(), r.bitmaps.size()) << r.gauge;
        for (size_t i = 0; i < c.size(); ++i) {
            if (r.bitmaps[i] < 0) {
                EXPECT_EQ(c[i]->element_type, ElementKind::string) << r.gauge << " " << i;
                EXPECT_STREQ(reinterpret_cast<panel::ElementString*>(c[i])->font_name, "Quartz");
            } else {
                EXPECT_EQ(c[i]->resource_id, r.bitmaps[i]) << r.gauge << " " << i;
            }
        }
    }
    // Hot spots of the standby altimeter: repeat on the setting keys.
    panel::GaugeHeader* alt = gauge("Stdby Altimeter");
    // The two setting keys carry 0x00200000 on top of the 0x20000000 that the unit and reset spots
    // have.
    EXPECT_EQ(hot_spot_at(alt, 5, 55)->mouse_flags, 0x20200000u);
    EXPECT_EQ(hot_spot_at(alt, 12, 55)->mouse_flags, 0x20200000u);
    EXPECT_EQ(hot_spot_at(alt, 60, 60)->mouse_flags, 0x20000000u);
    EXPECT_EQ(hot_spot_at(alt, 2, 2)->mouse_flags, 0x20000000u);
    EXPECT_EQ(hot_spot_at(alt, 30, 30), nullptr);
}

class Standby : public ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        altimeter_state() = {};
        var(var::altimeter_hpa) = 1013.25;
        var(var::altimeter_inhg) = 29.92;
        // 1000 m is 3280.8 ft, which is 19.2 ft below the indicated 3300. That difference becomes
        // the offset when the altimeter is synchronised.
        var(var::altitude_m) = 1000;
        var(var::indicated_altitude) = 3300;
    }
    void TearDown() override {
        altimeter_state() = {};
        ModuleTest::TearDown();
    }
    std::string window() { return text("Stdby Altimeter", 12, 24); }
    std::string setting_window() { return text("Stdby Altimeter", 25, 49); }
    // Runs the start-up display to its end.
    void start_up() {
        // Each window() call is one refresh. A failed ASSERT leaves only this helper, and the
        // calling test goes on.
        for (int i = 0; i < 109; ++i) ASSERT_EQ(window(), "RESET") << i;
        // The 110th refresh ends the display and loads the settings.
        window();
    }
    // Replaces the whole file, so a key that is not in lines counts as not stored.
    void store(const std::string& lines) { write_file(config_, "[ORVA]\n" + lines); }
    std::string stored(const char* key) {
        char text[64] = {};
        // The default "-" shows a key that is not in the file.
        platform::profile_read_string("ORVA", key, "-", text, sizeof text, settings_path());
        return text;
    }
    int32_t click_alt(int32_t x, int32_t y) { return click("Stdby Altimeter", x, y); }
};

TEST_F(Standby, AirspeedNeedlesStayOnTheDial) {
    struct Case {
        // The maximum speed comes in 1/128 knot, so 350 * 128 reads 350. Both needles are held
        // within 60 to 400: 520 gives 400, a maximum of 0 gives 60, infinity gives 400, and NaN
        // gives the lower stop.
        double ias, max_raw, speed, max;
    } cases[] = {
        {0, 350 * 128, 60, 350}, {250, 278 * 128, 250, 278}, {520, 0, 400, 60},
        {std::nan(""), std::numeric_limits<double>::infinity(), 60, 400},
    };
    for (const Case& c : cases) {
        var(var::indicated_airspeed) = c.ias;
        var(var::maximum_speed) = c.max_raw;
        EXPECT_EQ(needle_value("Airspeed", 34, 34, 8224), c.speed) << c.ias;
        EXPECT_EQ(needle_value("Airspeed", 34, 34, 8240), c.max) << c.max_raw;
    }
}

TEST_F(Standby, AttitudeSphereWithinFortyThreeDegrees) {
    auto* s = reinterpret_cast<panel::ElementSprite*>(root_children(gauge("Standby Attitude"))[0]);
    EXPECT_EQ(s->header.ofs.x, 41);
    EXPECT_EQ(s->header.ofs.y, 41);
    EXPECT_EQ(s->scale_y, 1.0);
    // A pitch that is no number shows level, as on the PFD, not nose down at the stop.
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity must be caught before the limit is applied, or it would read 43 and not 0.
    const double pitch[][2] = {{10, 10}, {60, 43}, {-50, -43}, {std::nan(""), 0}, {inf, 0}, {-inf, 0}};
    for (const auto& p : pitch) {
        var(var::pitch) = p[0];
        EXPECT_EQ(s->update_y_cb(s), p[1]) << p[0];
    }
    var(var::bank) = 25;
    EXPECT_EQ(s->update_0_cb(s), 25);
    // Bank passes through unchanged, and only a value that is not finite is replaced by 0.
    for (const double bad : {std::nan(""), inf, -inf}) {
        var(var::bank) = bad;
        EXPECT_EQ(s->update_0_cb(s), 0) << bad;
    }
}

TEST_F(Standby, DdrmiNeedlesSelectorsAndDistances) {
    var(var::heading) = 123;
    var(var::vor1_relative_bearing) = 30;
    var(var::vor2_relative_bearing) = 300;
    var(var::adf_relative_bearing) = 90;
    // The compass card turns against the heading.
    EXPECT_EQ(needle_value("DDRMI", 49, 72, 7536), -123);
    // A needle shows the relative bearing less 90, so 30 gives -60 and the ADF's 90 gives 0.
    EXPECT_EQ(needle_value("DDRMI", 49, 72, 7552), 30 - 90);  // left on VOR 1
    EXPECT_EQ(needle_value("DDRMI", 49, 72, 7568), 0);        // right on the ADF
    // The selector icon is 0 on the VOR and 1 on the ADF, so the two sides start out different.
    EXPECT_EQ(icon_value("DDRMI", 7, 94), 0);
    EXPECT_EQ(icon_value("DDRMI", 72, 94), 1);
    const bool sounds = use_sound_library();
    EXPECT_EQ(click("DDRMI", 10, 100), 1);
    EXPECT_EQ(click("DDRMI", 80, 100), 1);
    if (sounds) {
        EXPECT_EQ(sounds_played(), (std::vector<std::string>{"MURN_ORVA_CLICK.wav", "MURN_ORVA_CLICK.wav"}));
    }
    EXPECT_EQ(needle_value("DDRMI", 49, 72, 7552), 0);         // left on the ADF
    EXPECT_EQ(needle_value("DDRMI", 49, 72, 7568), 300 - 90);  // right on VOR 2
    EXPECT_EQ(icon_value("DDRMI", 7, 94), 1);
    EXPECT_EQ(icon_value("DDRMI", 72, 94), 0);
    // A second click on each selector puts it back where the test found it.
    click("DDRMI", 10, 100);
    click("DDRMI", 80, 100);

    struct Case {
        double nm;
        const char* shown;
    } cases[] = {{12.34, " 12.3"}, {0, "  0.0"}, {-1, " --.-"}, {std::nan(""), " --.-"}, {123456, "9999."}};
    for (const Case& c : cases) {
        var(var::nav1_dme) = c.nm;
        var(var::nav2_dme) = c.nm;
        EXPECT_EQ(text("DDRMI", 11, 22), c.shown) << c.nm;
        EXPECT_EQ(text("DDRMI", 52, 22), c.shown) << c.nm;
    }
}

TEST_F(Standby, AltimeterStartUpDisplayThenTheStoredSettings) {
    use_settings_file();
    store("StdbyAltiSettingHg=29.50\nStdbyAltiSettingHpa=999\nStdbyAltiSettingDelta=150\nStdbyAltiMode=1\n");
    auto* w = reinterpret_cast<panel::ElementString*>(element_at(gauge("Stdby Altimeter"), 12, 24, ElementKind::string));
    char buffer[8];
    w->string = buffer;
    // This direct call counts as the first refresh, which is why the loop below starts at 1.
    EXPECT_EQ(w->update_cb(w), 88888);
    // The buffer belongs to this test, so the element must not keep a pointer to it.
    w->string = nullptr;
    // The keys and the unit key do nothing during the start-up display.
    EXPECT_EQ(click_alt(12, 55), 1);
    EXPECT_EQ(click_alt(5, 55), 1);
    EXPECT_EQ(click_alt(60, 60), 1);
    EXPECT_EQ(stored("StdbyAltiSettingHpa"), "999");
    EXPECT_EQ(stored("StdbyAltiMode"), "1");
    for (int i = 1; i < 109; ++i) ASSERT_EQ(window(), "RESET") << i;
    // The 110th refresh loads the four settings.
    EXPECT_EQ(window(), "03430");  // 1000 m = 3280.8 ft, + 150
    EXPECT_EQ(altimeter_state().hpa, 999);
    EXPECT_EQ(altimeter_state().inhg, 29.5);
    EXPECT_EQ(altimeter_state().unit, 1);
    EXPECT_EQ(setting_window(), "2950");
    EXPECT_EQ(icon_value("Stdby Altimeter", 51, 53), 1);
    // 1000 ft per turn of the needle.
    EXPECT_NEAR(needle_value("Stdby Altimeter", 34, 34, 8224), 430.8, 1e-6);
    var(var::altitude_m) = -100;
    // -328.08 + 150 is -178.08, which wraps to 821.92, so the needle value stays positive below
    // zero feet.
    EXPECT_NEAR(needle_value("Stdby Altimeter", 34, 34, 8224), 1000 - 328.08 + 150, 1e-6);
    // Held level at 4000 ft, the height in metres converted back lands a hair below 4000 on one
    // floating-point unit and on it on another: both read 04000.
    altimeter_state().offset_ft = 0;
    // Cutting off the fraction alone would turn 4000 - 4e-10 into 03999, so the window needs a
    // small tolerance before it cuts.
    for (const double feet : {4000.0 - 4e-10, 4000.0 / 3.2808 * 3.2808, 4000.0 + 4e-10}) {
        var(var::altitude_m) = feet / 3.2808;
        EXPECT_EQ(window(), "04000") << feet;
    }
}

TEST_F(Standby, AltimeterStoredValuesOutOfRangeOrUnreadable) {
    use_settings_file();
    struct Case {
        const char* file;
        double hpa, inhg, offset;
        bool reset;
    } cases[] = {
        // A setting outside the knob's range gives the main altimeter's.
        {"StdbyAltiSettingHg=35\nStdbyAltiSettingHpa=1200\nStdbyAltiSettingDelta=0\n", 1013.25, 29.92, 0, false},
        {"StdbyAltiSettingHg=27.99\nStdbyAltiSettingHpa=947\n", 1013.25, 29.92, 0, false},
        {"StdbyAltiSettingHg=28\nStdbyAltiSettingHpa=1084\nStdbyAltiSettingDelta=10000\n", 1084, 28, 10000, false},
        // An offset above 10000 ft or no number: synchronised with the main altimeter.
        {"StdbyAltiSettingHpa=1000\nStdbyAltiSettingDelta=10000.5\n", 1013.25, 29.92, 3300 - 3280.8, true},
        {"StdbyAltiSettingHpa=1000\nStdbyAltiSettingDelta=nan\n", 1013.25, 29.92, 3300 - 3280.8, true},
        {"StdbyAltiSettingHpa=1000\nStdbyAltiSettingDelta=inf\n", 1013.25, 29.92, 3300 - 3280.8, true},
    };
    for (const Case& c : cases) {
        // Clearing the state starts the start-up display again, so every case loads its own file.
        altimeter_state() = {};
        store(c.file);
        start_up();
        EXPECT_EQ(altimeter_state().hpa, c.hpa) << c.file;
        EXPECT_EQ(altimeter_state().inhg, c.inhg) << c.file;
        EXPECT_NEAR(altimeter_state().offset_ft, c.offset, 1e-9) << c.file;
        // A bad offset discards the pressure setting as well, although 1000 hPa is in range, and
        // the synchronised values are written back to the file. The window then reads 3280.8 +
        // 19.2 = 3300.
        if (c.reset) {
            EXPECT_EQ(stored("StdbyAltiSettingHpa"), "1013.250000") << c.file;
            EXPECT_EQ(window(), "03300") << "reads the main indicated altitude";
        }
    }
}

TEST_F(Standby, AltimeterKnobUnitAndReset) {
    use_settings_file();
    store("StdbyAltiSettingHpa=1083\nStdbyAltiSettingHg=29.92\nStdbyAltiSettingDelta=0\n");
    start_up();
    const bool sounds = use_sound_library();
    // 1083 -> 1084, then the top: no change, the offset stays; the sound and the keys still.
    EXPECT_EQ(click_alt(12, 55), 1);
    EXPECT_EQ(altimeter_state().hpa, 1084);
    // One hPa step moves the offset by 29.5 ft.
    EXPECT_EQ(altimeter_state().offset_ft, 29.5);
    EXPECT_EQ(stored("StdbyAltiSettingHpa"), "1084.000000");
    // Emptying the file proves that the next click writes the settings again even though the knob
    // is at its stop.
    write_file(config_, "[ORVA]\n");
    EXPECT_EQ(click_alt(12, 55), 1);
    EXPECT_EQ(altimeter_state().hpa, 1084);
    EXPECT_EQ(altimeter_state().offset_ft, 29.5);
    EXPECT_EQ(stored("StdbyAltiSettingHpa"), "1084.000000");
    EXPECT_EQ(stored("StdbyAltiSettingDelta"), "29.500000");
    // Steps in hPa leave the inch setting alone; only the unit key converts it.
    EXPECT_EQ(stored("StdbyAltiSettingHg"), "29.920000");
    if (sounds) {
        EXPECT_EQ(sounds_played(), (std::vector<std::string>{"Button_Press.wav", "Button_Press.wav"}));
    }
    // Down to 1013, then to inches: 1013 / 33.864 = 29.914..., shown 2991.
    for (int i = 0; i < 71; ++i) click_alt(5, 55);
    EXPECT_EQ(altimeter_state().hpa, 1013);
    EXPECT_EQ(setting_window(), "1013");
    // Drops the sounds of those clicks, so that the next check sees only the unit key's.
    sounds_played();
    EXPECT_EQ(click_alt(60, 60), 1);
    EXPECT_EQ(altimeter_state().unit, 1);
    EXPECT_NEAR(altimeter_state().inhg, 29.914, 0.001);
    EXPECT_EQ(setting_window(), "2991");
    EXPECT_EQ(stored("StdbyAltiMode"), "1");
    if (sounds) {
        EXPECT_EQ(sounds_played(), (std::vector<std::string>{"MURN_ORVA_CLICK.wav"}));
    }
    // In inches the knob steps 0.01 and 9.22 ft.
    const double offset = altimeter_state().offset_ft;
    click_alt(5, 55);
    EXPECT_NEAR(altimeter_state().inhg, 29.904, 0.001);
    EXPECT_NEAR(altimeter_state().offset_ft, offset - 9.22, 1e-9);
    // RESET: the main altimeter's setting and indicated altitude.
    var(var::altimeter_hpa) = 1020;
    var(var::altimeter_inhg) = 30.12;
    var(var::indicated_altitude) = 5000;
    var(var::altitude_m) = 1500;
    sounds_played();
    // The reset replaces the offset and does not add to it: 1500 m is 4921.2 ft, so it becomes
    // 78.8 and the window reads 5000.
    EXPECT_EQ(click_alt(2, 2), 1);
    EXPECT_EQ(window(), "05000");
    // The unit stays in inches through the reset, so 30.12 shows as 3012, while the hPa setting is
    // stored too.
    EXPECT_EQ(setting_window(), "3012");
    EXPECT_EQ(stored("StdbyAltiSettingHpa"), "1020.000000");
    if (sounds) {
        EXPECT_EQ(sounds_played(), (std::vector<std::string>{"Button_Press.wav"}));
    }
}

}  // namespace

// The SD, SD Bottom, Page Keys and Warnings through their headers: which elements show on which
// page, the requests the fuel page raises, the temporary F/CTL page from the trim and spoiler
// elements, the band's texts, the control panel's hot spots and the master lights.
#include <cstring>
#include <string>
#include <vector>

#include "ecam/sd_logic.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace module_test;
using orva::panel::ElementKind;

// SetUp puts the aircraft in steady cruise. A test then changes a variable, runs frames or clicks,
// and reads back elements and shared state. Values a test leaves alone keep the cruise setting, so
// a page other than cruise comes from what the test itself changed.
class SdGauge : public ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        set_time(100);
        // Airborne, clean, gear up: the cruise page.
        var(var::on_ground) = 0;
        var(var::indicated_altitude) = 35000;
        for (panel::Token t : {var::centre_tank_capacity, var::left_main_tank_capacity, var::right_main_tank_capacity})
            var(t) = 1600;
        for (panel::Token t : {var::left_outer_tank_capacity, var::right_outer_tank_capacity}) var(t) = 230;
        // A level of 8388607 is a full tank: with capacity 1600 it gives 4864 kg, or 3.04 kg per
        // unit of capacity. No low-tank request arises from these levels.
        for (panel::Token t : {var::centre_tank_level, var::left_main_tank_level, var::right_main_tank_level,
                               var::left_outer_tank_level, var::right_outer_tank_level})
            var(t) = 8388607;
        // Each side is its main plus its outer tank, 1600 + 230 = 1830, so the quantities agree
        // with the levels above.
        var(var::right_fuel_quantity) = var(var::left_fuel_quantity) = 1830;
        var(var::centre_fuel_quantity) = 1600;
        shared(state::engine1_running) = shared(state::engine2_running) = 1;
    }
    // With the default step 18 frames make one second; the tests below count the five-second
    // timers that way.
    void frames(int n, double dt = 1.0 / 18) {
        for (int i = 0; i < n; ++i) gauge_frame("SD", dt);
    }
    // Finds the element by exact position and kind. ASSERT needs a void function, so EXPECT
    // reports a missing element with its gauge and position, and null is still returned.
    panel::ElementHeader* at(const char* g, int32_t x, int32_t y, ElementKind kind) {
        panel::ElementHeader* e = element_at(gauge(g), x, y, kind);
        EXPECT_NE(e, nullptr) << g << " " << x << "," << y;
        return e;
    }
    std::string shown(const char* g, int32_t x, int32_t y) {
        panel::ElementHeader* e = at(g, x, y, ElementKind::string);
        // The text is brought up to date by the refresh; without it the text of an earlier state
        // would be read.
        refresh_element(e);
        return element_text(e);
    }
    uint32_t colour(const char* g, int32_t x, int32_t y) {
        // Nothing is refreshed here, so the colour is the one stored by the last refresh.
        return reinterpret_cast<panel::ElementString*>(at(g, x, y, ElementKind::string))->fg_color;
    }
};

TEST_F(SdGauge, EveryElementShowsOnItsPageOnly) {
    const auto children = root_children(gauge("SD"));
    // Nine backgrounds and 12+3+9+4+11+3+13+8+6 = 69 page elements make 78. The count is asserted
    // because the loops below use one index for both children and page_of.
    ASSERT_EQ(children.size(), 78u);
    // The page of each element in drawing order: the nine backgrounds, then the pages' elements.
    std::vector<int> page_of = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Each pair is a page and its number of elements, so indices 9 to 20 belong to page 1 and 21
    // to 23 to page 2. An element added to a page needs its count raised here and shifts the later
    // indices.
    for (auto [page, count] : {std::pair{1, 12}, {2, 3}, {3, 9}, {4, 4}, {5, 11}, {6, 3}, {7, 13}, {8, 8}, {9, 6}})
        page_of.insert(page_of.end(), count, page);
    const int32_t backgrounds[9] = {8864, 9136, 8848, 9072, 8880, 8896, 9024, 8736, 9056};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(children[i]->resource_id, backgrounds[i]);
    // No entry of page_of equals 0, so the first pass checks that with no page chosen everything
    // is hidden.
    for (int32_t page = 0; page <= 9; ++page) {
        shared(state::sd_page) = page;
        for (size_t i = 0; i < children.size(); ++i) {
            refresh_element(children[i]);
            // These are the last two of page 1's twelve elements. page_of holds one page for each
            // element, so their second page needs this exception.
            const bool vibration = i == 19 || i == 20;  // on the ENG and the cruise page
            const bool on = vibration ? (page == 1 || page == 9) : page_of[i] == page;
            EXPECT_EQ(element_hidden(children[i]), !on) << "page " << page << " element " << i;
        }
    }
    auto* trim = reinterpret_cast<panel::ElementString*>(at("SD", 81, 41, ElementKind::string));
    EXPECT_STREQ(trim->font_name, "Lucida Console");
    EXPECT_EQ(trim->draw_text_flags, 0x25u);
    // Five characters hold "9.9UP", which is why the trim readout is limited to 9.9 units.
    EXPECT_EQ(trim->max_string_length, 5);
}

TEST_F(SdGauge, TheFirstUpdateChoosesThePage) {
    EXPECT_EQ(state::sd_page, 0);
    frames(1);
    EXPECT_EQ(state::sd_page, ecam::kSdCruise);
    EXPECT_EQ(state::sd_auto_phase, 6);
    EXPECT_EQ(shown("SD", 150, 123), "8000");  // cabin altitude at 35000 ft
    EXPECT_EQ(shown("SD", 6, 20), "    0");
}

TEST_F(SdGauge, ALowTankRaisesItsRequestAndTheFuelPageComesUp) {
    frames(2);
    ASSERT_EQ(state::sd_page, ecam::kSdCruise);
    // 230 * 400000 / 8388607 is about 10.97, and at 3.04 kg each that makes 33.3, cut to the 0033
    // read below.
    var(var::left_outer_tank_level) = 400000;  // 33 kg
    frames(2);
    EXPECT_EQ(state::sd_request_tank_fuel, 1);
    EXPECT_EQ(state::sd_page, ecam::kSdFuel);
    EXPECT_EQ(shown("SD", 23, 61), "0033");
    EXPECT_EQ(colour("SD", 23, 61), ecam::kRed);
    EXPECT_EQ(colour("SD", 54, 62), ecam::kYellow);
    // Acknowledged by a page key, it is not raised again.
    click("Page Keys", 60, 36);  // ENG
    // The key itself turns the pending 1 into 2; no frame runs in between.
    EXPECT_EQ(state::sd_request_tank_fuel, 2);
    frames(3);
    EXPECT_EQ(state::sd_request_tank_fuel, 2);
    // Acknowledging the request takes the reason from 9 back to 6. That change would bring up the
    // cruise page if the key had not also set the manual override.
    EXPECT_EQ(state::sd_page, ecam::kSdEng);
}

TEST_F(SdGauge, FuelOnBoardBelow1000KgCannotStayAcknowledged) {
    var(var::right_fuel_quantity) = var(var::left_fuel_quantity) = 100;
    var(var::centre_fuel_quantity) = 0;
    frames(2);
    EXPECT_EQ(state::sd_request_fuel_on_board, 1);
    EXPECT_EQ(shown("SD", 81, 17), "00608");
    click("Page Keys", 195, 36);  // FUEL
    EXPECT_EQ(state::sd_request_fuel_on_board, 2);
    // One frame turns 2 back into 1, unlike the low-tank request above, which stays at 2 while its
    // tank is still low.
    frames(1);
    EXPECT_EQ(state::sd_request_fuel_on_board, 1);
    EXPECT_EQ(state::sd_page, ecam::kSdFuel);
}

TEST_F(SdGauge, FeedLinesFollowTheSelectorWithTheCrossfeedSide) {
    shared(state::sd_page) = ecam::kSdFuel;
    struct Case {
        int32_t selector;
        double left, right, centre;
    };
    // Selector 1 opens left, right and centre, and 16 the two sides without the centre. 2 and 14
    // give left alone, 3 and 15 right alone, 6 the centre alone and 0 none. Two icons show the
    // centre line, so both are compared with c.centre.
    for (const Case& c : {Case{1, 1, 1, 1}, Case{16, 1, 1, 0}, Case{2, 1, 0, 0}, Case{3, 0, 1, 0}, Case{6, 0, 0, 1},
                          Case{14, 1, 0, 0}, Case{15, 0, 1, 0}, Case{0, 0, 0, 0}}) {
        var(var::fuel_selector) = c.selector;
        EXPECT_EQ(refresh_element(at("SD", 37, 11, ElementKind::icon)), c.left) << c.selector;
        EXPECT_EQ(refresh_element(at("SD", 152, 11, ElementKind::icon)), c.right) << c.selector;
        EXPECT_EQ(refresh_element(at("SD", 83, 43, ElementKind::icon)), c.centre) << c.selector;
        EXPECT_EQ(refresh_element(at("SD", 106, 43, ElementKind::icon)), c.centre) << c.selector;
    }
}

TEST_F(SdGauge, SpoilersApartAreNoChangeAndAMoveShowsFctlForFiveSeconds) {
    var(var::left_spoiler) = 0;
    // The sides stand far apart but still. Each must be compared with its own earlier reading;
    // comparing left with right would see a move in every one of these 36 frames.
    var(var::right_spoiler) = 16384;
    frames(36);
    EXPECT_EQ(state::sd_fctl_temporary, 0);
    EXPECT_EQ(state::sd_page, ecam::kSdCruise);
    var(var::left_spoiler) = 4000;  // speed brake out
    frames(2);
    EXPECT_EQ(state::sd_page, ecam::kSdFctl);
    // With the two frames above this makes 92, about 5.1 s after the move and just past the limit.
    frames(18 * 5);
    EXPECT_EQ(state::sd_page, ecam::kSdCruise);
    EXPECT_EQ(state::sd_fctl_temporary, 0);
}

TEST_F(SdGauge, PitchTrimByHandShowsFctlThenThePreviousPage) {
    // The first value seen is a reference and not a move, so the trim is set and read here before
    // it is changed.
    var(var::pitch_trim) = 0.01;
    frames(3);
    ASSERT_EQ(state::sd_page, ecam::kSdCruise);
    var(var::pitch_trim) = 0.012;
    frames(2);
    EXPECT_EQ(state::sd_page, ecam::kSdFctl);
    // The text shows 50 times the trim value: 0.012 * 50 = 0.6, with positive as UP.
    EXPECT_EQ(shown("SD", 81, 41), "0.6UP");
    frames(18 * 4);
    EXPECT_EQ(state::sd_page, ecam::kSdFctl);
    frames(18);
    EXPECT_EQ(state::sd_page, ecam::kSdCruise);
    // The autopilot trimming (altitude hold on) leaves the page alone.
    var(var::ap_altitude_hold) = 1;
    // This is a larger move than the one that brought up F/CTL above, so the altitude hold is what
    // makes the difference.
    var(var::pitch_trim) = 0.02;
    frames(3);
    EXPECT_EQ(state::sd_page, ecam::kSdCruise);
}

TEST_F(SdGauge, WheelPageOnTheGroundWithTheParkingBrake) {
    var(var::on_ground) = 1;
    for (panel::Token t : {var::nose_gear, var::left_gear, var::right_gear}) var(t) = 16383;
    // 20 kt is about 33.75 ft/s. The readout cuts fractions, so the extra 0.01 keeps a rounding
    // error from showing 019.
    var(var::ground_velocity_along) = 20 / 0.5926355 + 0.01;
    var(var::left_brake) = var(var::right_brake) = 16383.5;
    frames(1);
    EXPECT_EQ(state::sd_page, ecam::kSdWheel);
    EXPECT_EQ(shown("SD", 161, 3), "020");
    EXPECT_EQ(refresh_element(at("SD", 80, 11, ElementKind::icon)), 0);  // doors closed
    EXPECT_EQ(refresh_element(at("SD", 83, 21, ElementKind::icon)), 2);  // down and locked
    EXPECT_EQ(refresh_element(at("SD", 40, 100, ElementKind::icon)), 1);
    for (int x : {19, 50, 130, 159}) EXPECT_EQ(shown("SD", x, 88), "115");
    var(var::parking_brake) = 32767;
    for (int x : {19, 50, 130, 159}) EXPECT_EQ(shown("SD", x, 88), "---");
}

TEST_F(SdGauge, BottomBandTexts) {
    // The total temperature is stored in 256ths of a degree, the static one in plain degrees. Both
    // texts are cut toward zero, so -20.5 shows as -20 and -44.9 as -44.
    var(var::total_air_temperature) = -20.5 * 256;
    var(var::static_air_temperature) = -44.9;
    var(var::utc_hour) = 9;
    var(var::utc_minute) = 5;
    // The raw figure is 256 times the weight. 132000 reads as 59875 kg, and the gross weight adds
    // the fuel: 59875 + 11126 = 71001.
    shared(state::zero_fuel_weight_raw) = 132000 * 256;
    shared(state::fuel_on_board_kg) = 11126;
    EXPECT_EQ(shown("SD Bottom", 28, 4), "-20");
    EXPECT_EQ(shown("SD Bottom", 28, 17), "-44");
    EXPECT_EQ(shown("SD Bottom", 72, 11), "09");
    EXPECT_EQ(shown("SD Bottom", 109, 15), "05");
    EXPECT_EQ(shown("SD Bottom", 156, 4), " 59875");
    EXPECT_EQ(shown("SD Bottom", 156, 17), " 71001");
    auto* tat = reinterpret_cast<panel::ElementString*>(at("SD Bottom", 28, 4, ElementKind::string));
    EXPECT_EQ(tat->draw_text_flags, 0x24u);
    EXPECT_EQ(tat->fg_color, rgb(0, 255, 0));
}

TEST_F(SdGauge, PageKeysLightTheirPageAndChooseIt) {
    // The test reads IntegLight back, and settings are not written while no file has been found.
    use_settings_file();
    frames(1);
    var(var::battery_master) = 1;
    struct Key {
        int32_t x, y, page;
    };
    // The keys cover pages 1 to 8. Cruise, page 9, has none and comes back when the key of the
    // page on show is pressed again.
    for (const Key& k : {Key{56, 32, 1}, Key{110, 32, 2}, Key{137, 32, 3}, Key{164, 32, 4}, Key{191, 32, 5},
                         Key{110, 52, 6}, Key{137, 52, 7}, Key{164, 52, 8}}) {
        EXPECT_EQ(click("Page Keys", k.x + 5, k.y + 5), 1);
        EXPECT_EQ(state::sd_page, k.page);
        EXPECT_EQ(refresh_element(at("Page Keys", k.x, k.y, ElementKind::icon)), 1);
        frames(2);  // the chosen page stays while the reason stays
        EXPECT_EQ(state::sd_page, k.page);
    }
    click("Page Keys", 170, 56);  // F/CTL again
    EXPECT_EQ(state::sd_page, ecam::kSdCruise);
    EXPECT_EQ(refresh_element(at("Page Keys", 164, 52, ElementKind::icon)), 0);

    // INTEG LT: the switch, the bright keys and the setting; the battery master off puts it out.
    click("Page Keys", 30, 30);
    EXPECT_EQ(state::integ_light, 1);
    EXPECT_EQ(setting("IntegLight"), 1);
    panel::ElementHeader* eng = at("Page Keys", 56, 32, ElementKind::icon);
    refresh_element(eng);
    EXPECT_NE(eng->image_flags & panel::kImageBright, 0u);
    var(var::battery_master) = 0;
    service("Page Keys", panel::kPreUpdate);
    EXPECT_EQ(state::integ_light, 0);
    EXPECT_EQ(setting("IntegLight"), 1);  // not written
    var(var::battery_master) = 1;
    service("Page Keys", panel::kPreUpdate);
    EXPECT_EQ(state::integ_light, 0);

    // TO CONFIG on the ground only; CLR back to the memo list.
    click("Page Keys", 90, 15);
    EXPECT_EQ(state::ewd_checklist_mode, 0);
    var(var::on_ground) = 1;
    click("Page Keys", 90, 15);
    EXPECT_EQ(state::ewd_checklist_mode, 1);
    click("Page Keys", 60, 76);
    EXPECT_EQ(state::ewd_checklist_mode, 0);
    // With the stored reason cleared, the next update chooses a page as if for the first time.
    EXPECT_EQ(state::sd_auto_phase, 0);
}

TEST_F(SdGauge, AllCyclesThePagesThroughTheGauge) {
    frames(2);
    click("Page Keys", 195, 56);  // ALL
    EXPECT_EQ(state::sd_all_cycling, 1);
    std::string seen;
    // 72 frames of 1/16 s are 4.5 s, enough for four one-second steps from cruise (9) round to 1
    // and on to 4. 1/16 is exact in binary, so the sum does not drift.
    for (int i = 0; i < 16 * 4 + 8; ++i) {
        const int32_t before = state::sd_page;
        gauge_frame("SD", 0.0625);
        if (state::sd_page != before) seen += std::to_string(state::sd_page);
    }
    EXPECT_EQ(seen, "1234");
    click("Page Keys", 140, 56);  // WHEEL ends it
    EXPECT_EQ(state::sd_all_cycling, 0);
}

class WarningsGauge : public SdGauge {
  protected:
    void install(const char* parameters) {
        panel::GaugeHeader instance;
        // The parameter text goes into a copy, so the gauge's own record is unchanged for later
        // tests. The callback is handed the copy and finds the text there.
        std::memcpy(&instance, gauge("Warnings"), sizeof instance);
        instance.parameters = parameters;
        instance.gauge_callback(&instance, panel::kPreInstall, 0);
    }
    // Each group is one refresh of both icons, the warning first and then the caution. Refreshing
    // advances the blink, so the number of calls is part of the result.
    std::string lights(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            s += std::to_string(static_cast<int>(refresh_element(at("Warnings", 0, 0, ElementKind::icon))));
            s += std::to_string(static_cast<int>(refresh_element(at("Warnings", 0, 36, ElementKind::icon))));
            s += ' ';
        }
        return s;
    }
};

TEST_F(WarningsGauge, TheParameterTextIsTheStallThreshold) {
    install("30000");
    EXPECT_EQ(state::stall_warning_threshold, 30000.0);
    install(nullptr);
    EXPECT_EQ(state::stall_warning_threshold, 25000.0);
    // The threshold is moved off its default first; otherwise the 25000 left by the null case
    // would hide whether "high" falls back.
    install("30000");
    install("high");
    EXPECT_EQ(state::stall_warning_threshold, 25000.0);
}

TEST_F(WarningsGauge, EmerCancMakesTheWarningSteadyUntilItEnds) {
    shared(state::master_warning_active) = 1;
    shared(state::master_caution_active) = 1;
    EXPECT_EQ(lights(10), "11 11 11 11 11 11 11 11 11 01 ");
    click("Page Keys", 170, 15);  // EMER CANC
    EXPECT_EQ(state::master_warning_acknowledged, 1);
    EXPECT_EQ(lights(3), "11 11 11 ");
    shared(state::master_warning_active) = 0;
    shared(state::master_caution_active) = 0;
    // The acknowledgement is dropped when the lights refresh with the warning gone, so the next
    // warning starts unacknowledged.
    EXPECT_EQ(lights(2), "00 00 ");
    EXPECT_EQ(state::master_warning_acknowledged, 0);
}

}  // namespace

// The KB gauge's keyboard shortcuts: the table's key combinations, one action per press however
// long the keys are held (the latch across shortcuts), the keyboard device connected at the
// window connect, lost input re-acquired a few times a call, and DirectInput missing. The keys
// are the posix port's key state, as the host feeds it.
#include <initializer_list>
#include <vector>

#include "ecam/page_keys.h"
#include "fms/kb_shortcuts.h"
#include "fms/mcdu.h"
#include "platform/platform.h"
#include "tests/unit/module_fixture.h"

namespace {

using namespace module_test;

constexpr uint8_t kShift = 0x2A, kRightShift = 0x36, kCtrl = 0x1D, kRightCtrl = 0x9D;
constexpr uint8_t kKeypadPlus = 0x4E, kKeyI = 0x17, kKey1 = 0x02, kPageUp = 0xC9;
constexpr uint32_t kWindow = 0x1234;

TEST(KeyboardShortcuts, TheFirstRowWhoseKeyAndModifiersMatch) {
    struct Case {
        std::vector<uint8_t> down;
        int row;
    };
    const Case cases[] = {
        {{0x4E}, 0},
        {{0x4E, kShift}, -1},  // the keypad keys want both modifiers up
        {{0x4A}, 1},
        {{0xB5}, 2},
        {{0x37, kCtrl}, -1},
        {{0x37}, 3},
        {{0x17, kShift}, 4},
        {{0x17, kRightShift}, 4},
        {{0x17}, -1},
        {{0x17, kShift, kCtrl}, -1},
        {{0x14, kShift}, 5},
        {{0x2E, kRightShift}, 6},
        {{0x35, kShift, kCtrl}, 7},
        {{0x02, kShift, kRightCtrl}, 8},
        {{0x02, kShift}, -1},  // Shift+1
        {{0x02, kCtrl}, -1},   // Ctrl+1
        {{0x03, kRightShift, kCtrl}, 9},
        {{0xC9, kCtrl}, 10},
        {{0xC9, kCtrl, kShift}, -1},  // Page Up wants Shift up
        {{0xD1, kRightCtrl}, 11},
        {{0x21, kShift, kCtrl}, 12},
        {{0xC8, kShift, kCtrl}, 13},
        {{0xD0, kShift, kCtrl}, 14},
        {{0x4E, 0x4A}, 0},           // two at once: the first in the table
        {{0x4E, 0x17, kShift}, 4},   // keypad + with Shift is no shortcut, Shift+I is
        {{}, -1},
    };
    for (const Case& c : cases) {
        uint8_t keys[256] = {};
        for (uint8_t k : c.down) keys[k] = 0x80;
        EXPECT_EQ(kb::shortcut_for(keys), c.row) << "case with " << c.down.size() << " keys, first "
                                                 << (c.down.empty() ? 0 : c.down[0]);
    }
    uint8_t almost[256] = {};
    almost[0x4E] = 0x7F;  // bit 7 clear: up
    EXPECT_EQ(kb::shortcut_for(almost), -1);
}

class KbTest : public ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        kb::keyboard_reset();
        mcdu::mcdu_reset();
        platform::posix_clear_keys();
        platform::posix_set_keyboard_available(true);
        use_settings_file();
    }
    void TearDown() override {
        platform::posix_clear_keys();
        platform::posix_set_keyboard_available(true);
        kb::keyboard_reset();
        ModuleTest::TearDown();
    }
    void connect(uint32_t window = kWindow) { service("KB", panel::kConnectWindow, window); }
    // A frame of the KB gauge: update, then draw (both poll the keyboard).
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            service("KB", panel::kPreUpdate);
            service("KB", panel::kPreDraw);
        }
    }
    void hold(std::initializer_list<uint8_t> keys) {
        for (uint8_t k : keys) platform::posix_set_key(k, true);
    }
    void release(std::initializer_list<uint8_t> keys) {
        for (uint8_t k : keys) platform::posix_set_key(k, false);
    }
    // Pressed and let go, a few frames each.
    void type(std::initializer_list<uint8_t> keys) {
        hold(keys);
        frames(3);
        release(keys);
        frames(3);
    }
    int count_keys(uint32_t event) const {
        int n = 0;
        for (const auto& k : sim_.keys) n += k.first == event;
        return n;
    }
};

TEST_F(KbTest, HoldingKeypadPlusEnlargesTheRangeByOneStepOnly) {
    connect();
    hold({kKeypadPlus});
    frames(90);  // five seconds at 18 frames a second
    EXPECT_EQ(state::nd_range_index, 4);
    EXPECT_EQ(state::nd_range_nm, 80);
    EXPECT_EQ(setting("NDrange"), 4);
    release({kKeypadPlus});
    frames(1);
    type({kKeypadPlus});
    EXPECT_EQ(state::nd_range_index, 5);
}

TEST_F(KbTest, CtrlShift1WorksEngineOnesMasterOncePerPress) {
    connect();
    type({kKey1, kShift});
    type({kKey1, kCtrl});
    EXPECT_TRUE(sim_.keys.empty());
    hold({kCtrl, kShift, kKey1});
    frames(20);
    EXPECT_EQ(count_keys(key::engine1_master_on), 1);
    release({kKey1});
    frames(2);
    var(var::engine1_master) = 1;  // the simulator's answer
    hold({kKey1});
    frames(5);
    EXPECT_EQ(count_keys(key::engine1_master_off), 1);
    EXPECT_EQ(count_keys(key::engine2_master_on), 0);
}

TEST_F(KbTest, OneHeldShortcutBlocksTheOthersUntilAllAreReleased) {
    connect();
    hold({kKeypadPlus});
    frames(3);
    hold({kShift, kKeyI});
    frames(3);
    EXPECT_EQ(state::integ_light, 0);
    release({kKeypadPlus});  // Shift+I still held: no new press
    frames(3);
    EXPECT_EQ(state::integ_light, 0);
    release({kShift, kKeyI});
    frames(1);
    type({kShift, kKeyI});
    EXPECT_EQ(state::integ_light, 1);
    EXPECT_EQ(setting("IntegLight"), 1);
    EXPECT_EQ(state::nd_range_index, 4);
}

TEST_F(KbTest, PageUpWithCtrlMovesTheSpeedBrakeLeverButNotWithShiftToo) {
    connect();
    type({kPageUp, kCtrl, kShift});
    EXPECT_TRUE(sim_.keys.empty());
    type({kPageUp, kCtrl});
    EXPECT_EQ(count_keys(key::spoilers_arm), 1);  // lever at RET: up arms it
    type({0xD1, kRightCtrl});
    EXPECT_EQ(count_keys(key::spoilers_disarm), 0);
    EXPECT_EQ(count_keys(key::speed_brake_set), 1);  // RET: down to half
}

TEST_F(KbTest, EachShortcutRunsItsControl) {
    connect();
    var(var::on_ground) = 1;
    shared(state::sd_request_oil) = 1;
    type({0x4A});
    EXPECT_EQ(state::nd_range_index, 2);
    type({0xB5});
    EXPECT_EQ(state::nd_mode, 1);
    type({0x37});
    type({0x37});
    EXPECT_EQ(state::nd_mode, 3);
    EXPECT_EQ(setting("NDmode"), 3);
    type({0x14, kShift});
    EXPECT_EQ(state::ewd_checklist_mode, 1);
    type({0x35, kShift, kCtrl});
    EXPECT_EQ(state::master_warning_acknowledged, 1);
    EXPECT_EQ(state::sd_request_oil, 2);  // the pending request acknowledged
    EXPECT_EQ(state::sd_manual_override, 1);
    type({0x2E, kShift});
    EXPECT_EQ(state::ewd_checklist_mode, 0);
    EXPECT_EQ(state::sd_manual_override, 0);
    type({0x03, kShift, kCtrl});
    EXPECT_EQ(count_keys(key::engine2_master_on), 1);
    type({0x21, kShift, kCtrl});
    EXPECT_EQ(count_keys(key::com1_swap), 1);  // the radio panel starts on COM1
    // The MCDU's arrows select a row on F-PLN.
    service("MCDU", panel::kPreDraw);
    shared(state::mcdu_page) = 4;
    type({0xD0, kShift, kCtrl});
    type({0xD0, kShift, kCtrl});
    EXPECT_EQ(state::mcdu_selection, 1);
    type({0xC8, kShift, kCtrl});
    EXPECT_EQ(state::mcdu_selection, 0);
}

TEST_F(KbTest, ToConfigInFlightLeavesTheChecklistAlone) {
    connect();
    var(var::on_ground) = 0;
    type({0x14, kShift});
    EXPECT_EQ(state::ewd_checklist_mode, 0);
}

TEST_F(KbTest, TheKeyboardConnectsAtTheFirstWindowConnectWithAWindow) {
    hold({kKeypadPlus});
    frames(3);
    connect(0);  // no window: not connected
    frames(3);
    EXPECT_EQ(state::nd_range_index, 3);
    connect(kWindow);
    EXPECT_EQ(state::nd_range_index, 4);  // polled in the same call
    connect(0x9999);  // connected: a later window changes nothing
    frames(3);
    EXPECT_EQ(state::nd_range_index, 4);
}

TEST_F(KbTest, WithoutDirectInputTheShortcutsStayOffAndTheSettingsCycleRuns) {
    platform::posix_set_keyboard_available(false);
    connect();
    type({kKeypadPlus});
    EXPECT_EQ(state::nd_range_index, 3);
    EXPECT_EQ(state::settings_file_found, 1);  // the draw still runs the settings cycle
    platform::posix_set_keyboard_available(true);
    connect();  // the next window connect tries again
    type({kKeypadPlus});
    EXPECT_EQ(state::nd_range_index, 4);
}

TEST_F(KbTest, LostInputIsReacquiredAFewTimesACall) {
    connect();
    hold({kKeypadPlus});
    platform::posix_keyboard_lose_input(10);  // ten re-acquisitions still report the loss
    service("KB", panel::kPreUpdate);
    service("KB", panel::kPreUpdate);
    EXPECT_EQ(state::nd_range_index, 3);  // two calls of at most four attempts each
    for (int i = 0; i < 3; ++i) service("KB", panel::kPreUpdate);
    EXPECT_EQ(state::nd_range_index, 4);  // acquired in the third call, read in the fourth
}

}  // namespace

// KB: 33 x 16 pixels, 10 mm. An invisible service gauge: fifteen keyboard shortcuts read from the
// DirectInput keyboard on every call, and on its draw the settings file cycle (module/settings.cpp,
// which reads and writes what that file says).
//
// Reads:  the keyboard device's 256 key bytes, on every call once connected.
// Sends:  what the controls the shortcuts work send (the EFIS knobs, the ECAM control panel, the
//         engine masters, the speed brake lever, the radio's transfer key, the MCDU's arrows).
// Writes: nothing itself: each shortcut runs its control's own operation.
#include "fms/kb_shortcuts.h"

#include "ecam/page_keys.h"
#include "fms/mcdu.h"
#include "guidance/efis.h"
#include "module/gauge.h"
#include "module/settings.h"
#include "overhead/engine_starters.h"
#include "pedestal/pedestal_controls.h"
#include "platform/platform.h"

namespace orva::kb {

namespace {

// Scan codes of the DirectInput keyboard.
constexpr uint8_t kLeftShift = 0x2A, kRightShift = 0x36, kLeftCtrl = 0x1D, kRightCtrl = 0x9D;

// Re-acquisitions after lost input, at most, in one call: the next call tries again.
constexpr int kReacquireAttempts = 4;

struct Shortcut {
    uint8_t key;
    bool shift;  // held (true) or not held (false)
    bool ctrl;
    void (*run)();
};

void engine1_master() { overhead::engine_master_press(0); }
void engine2_master() { overhead::engine_master_press(1); }

constexpr Shortcut kShortcuts[kShortcutCount] = {
    {0x4E, false, false, nd_range_up},              // keypad +
    {0x4A, false, false, nd_range_down},            // keypad -
    {0xB5, false, false, nd_mode_down},             // keypad /
    {0x37, false, false, nd_mode_up},               // keypad *
    {0x17, true, false, ecam::integ_light_switch},  // Shift+I
    {0x14, true, false, ecam::to_config_key},       // Shift+T
    {0x2E, true, false, ecam::clr_key},             // Shift+C
    {0x35, true, true, ecam::emer_canc_key},        // Ctrl+Shift+/
    {0x02, true, true, engine1_master},             // Ctrl+Shift+1
    {0x03, true, true, engine2_master},             // Ctrl+Shift+2
    {0xC9, false, true, speed_brake_lever_up},      // Ctrl+Page Up
    {0xD1, false, true, speed_brake_lever_down},    // Ctrl+Page Down
    {0x21, true, true, radio_transfer_key},         // Ctrl+Shift+F
    {0xC8, true, true, mcdu::up_arrow_key},         // Ctrl+Shift+up arrow
    {0xD0, true, true, mcdu::down_arrow_key},       // Ctrl+Shift+down arrow
};

bool down(const uint8_t keys[256], uint8_t code) { return (keys[code] & 0x80) != 0; }

uint32_t g_window = 0;  // the handle of the first window-connect service that carried one
platform::Keyboard g_keyboard = nullptr;
bool g_connected = false;
bool g_latch = false;  // a listed combination is held: its action ran once

void connect(uint32_t window) {
    if (g_window == 0) g_window = window;
    if (g_window == 0) return;
    // Without DirectInput (or a device) the shortcuts stay off; the next window connect tries again.
    g_keyboard = platform::keyboard_open(reinterpret_cast<platform::Window>(static_cast<uintptr_t>(g_window)));
    g_connected = g_keyboard != nullptr;
}

void poll() {
    uint8_t keys[256];
    if (platform::keyboard_state(g_keyboard, keys) != 0) {
        // Lost input (another window took the foreground): acquire again, a few times at most.
        for (int i = 0; i < kReacquireAttempts; ++i)
            if (platform::keyboard_acquire(g_keyboard) != platform::kKeyboardInputLost) break;
        return;
    }
    const int row = shortcut_for(keys);
    if (row < 0) {
        g_latch = false;
        return;
    }
    if (!g_latch) run_shortcut(row);
    g_latch = true;
}

void ORVA_STDCALL callback(GaugeHeader*, int32_t service, uint32_t extra) {
    // The settings file cycle: locate, load once when due, periodic save.
    if (service == panel::kPreDraw) settings_draw_service();
    if (service == panel::kConnectWindow && !g_connected) connect(extra);
    if (g_connected) poll();
}

}  // namespace

int shortcut_for(const uint8_t keys[256]) {
    const bool shift = down(keys, kLeftShift) || down(keys, kRightShift);
    const bool ctrl = down(keys, kLeftCtrl) || down(keys, kRightCtrl);
    for (int row = 0; row < kShortcutCount; ++row) {
        const Shortcut& s = kShortcuts[row];
        if (down(keys, s.key) && s.shift == shift && s.ctrl == ctrl) return row;
    }
    return -1;
}

void run_shortcut(int row) {
    if (row >= 0 && row < kShortcutCount) kShortcuts[row].run();
}

void keyboard_reset() {
    g_window = 0;
    g_keyboard = nullptr;
    g_connected = false;
    g_latch = false;
}

extern GaugeHeader header;

constinit panel::ElementStatic background = static_image(header, {.bitmap = 8960, .image_flags = panel::kImageTransparent});
constinit ElementHeader* root = &background.header;

constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

constinit GaugeHeader header = gauge_header("KB", root, 10, mouse, callback);

}  // namespace orva::kb

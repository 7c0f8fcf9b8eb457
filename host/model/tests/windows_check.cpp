// Runs under wine: the FSUIPC stand-in's real hidden "UIPCMAIN" window answering an exchange
// through the win32 platform port and through the module's own client and E/WD exchange, switched
// off again, and the DirectInput keyboard through the stand-in dinput8.dll with the host's keys.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "ecam/fsuipc.h"
#include "ecam/fsuipc_values.h"
#include "host/fsuipc/fsuipc_standin.h"
#include "host/model/aircraft_model.h"
#include "host/model/keyboard_feed.h"
#include "host/model/tests/flight_digest.h"
#include "module/shared_state.h"
#include "platform/platform.h"

namespace {

int failures = 0;

// Reports and carries on, so one run shows the failures of later steps too. Code that would use a
// null result therefore needs its own guard.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main() {
    using namespace orva;
    host::SimState s;
    host::AircraftModel m(s);
    m.configure(nlohmann::json::parse(R"({"thrust_lever": 1.0, "zero_fuel_weight_lb": 100000, "flight_number": "ORV9"})"));
    host::FsuipcStandIn fsuipc(m);
    check(platform::find_window("UIPCMAIN") == nullptr, "no window before start");
    check(fsuipc.start(), "the window is created");
    fsuipc.refresh();
    platform::Window w = platform::find_window("UIPCMAIN");
    check(w != nullptr, "FindWindow finds UIPCMAIN");

    // read 0x3304 (4), read 0x332E (2), read 0x3BFC (4), read 0x3130 (15), terminator
    std::vector<uint8_t> buf(200, 0);
    size_t pos = 0;
    // Appends one read record: a 16-byte head of four 32-bit words, then n bytes where the answer
    // will be written. Returns the index of those n bytes. The four reads put their answers at 16,
    // 36, 54 and 74 and leave pos at 89; the zero bytes beyond that are the terminator.
    auto read = [&](uint32_t offset, uint32_t n) {
        const uint32_t head[4] = {1, offset, n, 0};
        std::memcpy(buf.data() + pos, head, 16);
        const size_t at = pos + 16;
        pos += 16 + n;
        return at;
    };
    const size_t a = read(0x3304, 4), b = read(0x332E, 2), c = read(0x3BFC, 4), d = read(0x3130, 15);
    // The message carries the length in wparam and the buffer's address in lparam, and the answers
    // are written in place; a plain address will do because the window belongs to this process.
    const intptr_t result = platform::send_message(w, 1151, pos, reinterpret_cast<intptr_t>(buf.data()));
    check(result == 1, "the exchange is accepted");
    uint32_t version;
    int16_t throttle;
    int32_t zfw;
    // Copied out rather than cast, because the answers are not aligned: the zero fuel weight
    // starts at byte 54.
    std::memcpy(&version, buf.data() + a, 4);
    std::memcpy(&throttle, buf.data() + b, 2);
    std::memcpy(&zfw, buf.data() + c, 4);
    check(version >= 0x19980005u, "FSUIPC version");
    // Integer division: 16192 gives exactly 32385 * 100 / 32385 = 100, while 16191 already gives
    // 99.
    check((throttle + 16193) * 100 / 32385 == 100, "throttle axis at full");
    check(zfw == 100000 * 256, "zero fuel weight");
    check(std::strcmp(reinterpret_cast<const char*>(buf.data() + d), "ORV9") == 0, "flight number");

    // The module's client and the E/WD's exchange, as the cross-built module runs them.
    int32_t code = -1;
    char flight[16] = {};
    check(fsuipc_open_shared(&code) == 1 && code == 0, "the client opens on the real window");
    check(fsuipc_simulator_version() == 9, "simulator version from 0x3308");
    // The read only queues the request; flight is filled by fsuipc_process. It takes 15 of the
    // array's 16 bytes, so the last one stays a zero that ends the string.
    check(fsuipc_read(0x3130, 15, flight, &code) == 1 && fsuipc_process(&code) == 1, "the client reads");
    check(std::strcmp(flight, "ORV9") == 0, "flight number through the client");
    // Closed first, so the exchange below cannot lean on the connection opened above.
    fsuipc_close();
    fsuipc_exchange_shared_values();
    check(state::thrust_lever_percent == 100, "thrust lever percent from the exchange");
    check(state::zero_fuel_weight_raw == 100000 * 256, "zero fuel weight from the exchange");
    check(state::pushback_state == 3, "no pushback");
    fsuipc.stop();
    check(platform::find_window("UIPCMAIN") == nullptr, "switched off: no window");
    check(fsuipc_open_shared(&code) == 0 && code == 2, "no window: open fails with code 2");

    // DirectInput keyboard on a hidden top-level window of this process: the stand-in dinput8.dll,
    // loaded by the host from its folder, is what the win32 port's LoadLibrary("dinput8.dll") gets.
    host::load_keyboard_standin(ORVA_DINPUT_DIR);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OrvaKeyboardCheck";
    RegisterClassA(&wc);
    // Without WS_VISIBLE it stays hidden, and without a parent it is a top-level window, which
    // DirectInput's cooperative level requires.
    HWND panel = CreateWindowExA(0, "OrvaKeyboardCheck", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    host::set_keyboard_available(false);
    check(platform::keyboard_open(panel) == nullptr, "no DirectInput: no keyboard");
    host::set_keyboard_available(true);
    platform::Keyboard kb = platform::keyboard_open(panel);
    check(kb != nullptr, "the keyboard device opens");
    using DeviceFn = void (*)(int*, int*, uint32_t*, void**);
    // GetModuleHandle loads nothing: it finds the dinput8.dll already in the process, so a missing
    // export here means that another library of that name was loaded.
    const auto device = reinterpret_cast<DeviceFn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("dinput8.dll"), "orva_dinput_device")));
    check(device != nullptr, "the process's dinput8.dll is the stand-in");
    if (kb != nullptr && device != nullptr) {
        int format = 0, acquired = 0;
        uint32_t level = 0;
        void* window = nullptr;
        device(&format, &acquired, &level, &window);
        check(format == 1 && acquired == 1, "standard keyboard format set and the device acquired");
        // 6 is DISCL_NONEXCLUSIVE (2) plus DISCL_FOREGROUND (4).
        check(level == 6 && window == panel, "non-exclusive, foreground, on the panel window");
        uint8_t keys[256];
        host::feed_key(0x4E, true);
        check(platform::keyboard_state(kb, keys) == 0, "state read");
        check(keys[0x4E] == 0x80 && keys[0x4A] == 0, "the host's key down");
        host::release_all_keys();
        // keys is a snapshot, so the release shows only after another read.
        platform::keyboard_state(kb, keys);
        check(keys[0x4E] == 0, "released");
        // The argument is the number of acquisitions that still fail: with 1, the first returns
        // input lost and the second succeeds.
        host::keyboard_lose_input(1);
        check(platform::keyboard_state(kb, keys) == platform::kKeyboardInputLost, "input lost");
        check(platform::keyboard_acquire(kb) == platform::kKeyboardInputLost, "one acquisition still lost");
        check(platform::keyboard_acquire(kb) == 0 && platform::keyboard_state(kb, keys) == 0, "acquired again");
    }
    const uint64_t digest = orva::host::testing::flight_digest();
    if (digest != orva::host::testing::kFlightDigest) {
        std::fprintf(stderr, "flight digest 0x%016llx differs from the Linux build's\n", static_cast<unsigned long long>(digest));
    }
    check(digest == orva::host::testing::kFlightDigest, "the same flight to the bit as on Linux");
    if (failures == 0) std::printf("windows stand-ins: all checks passed\n");
    return failures == 0 ? 0 : 1;
}

// The FSUIPC stand-in answered through the platform facade from a second binary (the probe
// library with its own copy of the posix port, as the module has), and the keyboard state the
// host injects read back by that binary.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/fsuipc/fsuipc_standin.h"
#include "host/model/aircraft_model.h"
#include "platform/platform.h"

using orva::host::AircraftModel;
using orva::host::FsuipcStandIn;
using orva::host::SimState;

namespace {

struct Probe {
    void* lib = nullptr;
    void* (*find)(const char*) = nullptr;
    intptr_t (*send)(void*, uint32_t, uintptr_t, intptr_t) = nullptr;
    uint32_t (*reg)(const char*) = nullptr;
    void* (*kb_open)(void*) = nullptr;
    int32_t (*kb_state)(void*, uint8_t*) = nullptr;
    int32_t (*kb_acquire)(void*) = nullptr;

    Probe() {
        lib = dlopen(ORVA_PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) return;
        find = reinterpret_cast<decltype(find)>(dlsym(lib, "probe_find_window"));
        send = reinterpret_cast<decltype(send)>(dlsym(lib, "probe_send"));
        reg = reinterpret_cast<decltype(reg)>(dlsym(lib, "probe_register"));
        kb_open = reinterpret_cast<decltype(kb_open)>(dlsym(lib, "probe_keyboard_open"));
        kb_state = reinterpret_cast<decltype(kb_state)>(dlsym(lib, "probe_keyboard_state"));
        kb_acquire = reinterpret_cast<decltype(kb_acquire)>(dlsym(lib, "probe_keyboard_acquire"));
    }
};

Probe& probe() {
    static Probe p;
    return p;
}

// The module's request buffer, built record by record as its client queues them.
struct Requests {
    std::vector<uint8_t> buf;
    std::vector<size_t> data_at;
    void read(uint32_t offset, uint32_t n) {
        const uint32_t head[4] = {1, offset, n, 0};
        append(head, 16);
        data_at.push_back(buf.size());
        buf.resize(buf.size() + n, 0);
    }
    void write(uint32_t offset, const void* bytes, uint32_t n) {
        const uint32_t head[3] = {2, offset, n};
        append(head, 12);
        append(bytes, n);
    }
    void append(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        buf.insert(buf.end(), b, b + n);
    }
    template <typename T>
    T value(size_t i) const {
        T v;
        std::memcpy(&v, buf.data() + data_at[i], sizeof v);
        return v;
    }
};

intptr_t exchange(void* window, Requests& r) {
    const size_t length = r.buf.size();
    r.buf.resize(length + 4, 0);  // terminator
    return probe().send(window, FsuipcStandIn::kMessage, length, reinterpret_cast<intptr_t>(r.buf.data()));
}

nlohmann::json scenario() {
    return nlohmann::json::parse(R"({
      "on_ground": true, "thrust_lever": 0.5, "zero_fuel_weight_lb": 132000, "pushback_state": 3,
      "flight_number": "ORV123", "side_stick": {"pitch": 1200, "roll": -500},
      "traffic": [{"id": 7, "lat": 47.01, "lon": 8.02, "alt_ft": 4500}, {"id": 9, "lat": 46.9, "lon": 7.9, "alt_ft": 12000, "heading_true": 0, "speed_kt": 360, "vs_fpm": 600}]
    })");
}

}  // namespace

TEST(FsuipcStandInTest, AnswersTheModulesExchangeFromTheModel) {
    ASSERT_NE(probe().lib, nullptr) << dlerror();
    SimState s;
    AircraftModel m(s);
    m.configure(scenario());
    FsuipcStandIn fsuipc(m);
    EXPECT_EQ(probe().find("UIPCMAIN"), nullptr) << "no window before the stand-in starts";
    ASSERT_TRUE(fsuipc.start());
    fsuipc.refresh();
    void* window = probe().find("UIPCMAIN");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(probe().find("uipcmain"), window) << "class names compare case-insensitively";
    EXPECT_EQ(probe().find("OTHER"), nullptr);

    Requests r;
    r.read(0x3304, 4);
    r.read(0x3308, 4);
    const uint16_t client = 1100;
    r.write(0x330A, &client, 2);
    r.read(0x332E, 2);
    r.read(0x3BFC, 4);
    r.read(0x31F0, 4);
    r.read(0xF000, 2);
    r.read(0xF002, 2);
    r.read(0xF080, 40);
    r.read(0xF080 + 40, 40);
    r.read(0x3130, 15);
    r.read(0xFFFE, 8);  // runs off the table's end: zeros
    r.read(0x3328, 2);
    r.read(0x332A, 2);
    ASSERT_EQ(exchange(window, r), 1);
    EXPECT_GE(r.value<uint32_t>(0), 0x19980005u);
    EXPECT_EQ(r.value<uint32_t>(1) >> 16, 0xFADEu);
    EXPECT_EQ(fsuipc.client_version(), 1100);
    const int16_t raw = r.value<int16_t>(2);
    EXPECT_EQ((raw + 16193) * 100 / 32385, 50) << raw;
    EXPECT_EQ(r.value<int32_t>(3), 132000 * 256);
    EXPECT_EQ(r.value<int32_t>(4), 3);
    EXPECT_EQ(r.value<uint16_t>(5), 40);
    EXPECT_EQ(r.value<uint16_t>(6), 2);
    EXPECT_EQ(r.value<int32_t>(7), 7);
    float lat, alt;
    std::memcpy(&lat, r.buf.data() + r.data_at[7] + 4, 4);
    std::memcpy(&alt, r.buf.data() + r.data_at[8] + 12, 4);
    EXPECT_FLOAT_EQ(lat, 47.01f);
    EXPECT_FLOAT_EQ(alt, 12000.0f);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.buf.data() + r.data_at[9]), "ORV123");
    EXPECT_EQ(r.value<uint64_t>(10), 0u);
    EXPECT_EQ(r.value<int16_t>(11), 1200);
    EXPECT_EQ(r.value<int16_t>(12), -500);

    // Targets fly on between exchanges: 360 kt north for 10 s is one minute of latitude.
    for (int i = 0; i < 180; ++i) m.step(1.0 / 18.0);
    Requests again;
    again.read(0xF080 + 40, 40);
    ASSERT_EQ(exchange(window, again), 1);
    std::memcpy(&lat, again.buf.data() + again.data_at[0] + 4, 4);
    std::memcpy(&alt, again.buf.data() + again.data_at[0] + 12, 4);
    EXPECT_NEAR(lat, 46.9 + 1852.0 / (40007000.0 / 360.0), 1e-4);
    EXPECT_NEAR(alt, 12100.0f, 0.5f);

    fsuipc.stop();
    EXPECT_EQ(probe().find("UIPCMAIN"), nullptr) << "switched off: the module's open finds no window";
}

TEST(FsuipcStandInTest, MalformedBuffersFailWithoutWritingOutside) {
    SimState s;
    AircraftModel m(s);
    FsuipcStandIn fsuipc(m);
    ASSERT_TRUE(fsuipc.start());
    void* window = probe().find("UIPCMAIN");
    ASSERT_NE(window, nullptr);
    struct Case {
        uint32_t kind, offset, n;
        size_t length;  // bytes the message claims
    } cases[] = {
        {1, 0x3304, 64, 16 + 8},   // read larger than the buffer it came in
        {2, 0x3304, 0xFFFFFFF0u, 12 + 4},
        {7, 0x3304, 4, 20},        // unknown kind
        {1, 0x3304, 4, 10},        // header cut short
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> buf(64 + 16, 0xAB);
        const uint32_t head[3] = {c.kind, c.offset, c.n};
        std::memcpy(buf.data(), head, 12);
        EXPECT_EQ(probe().send(window, FsuipcStandIn::kMessage, c.length, reinterpret_cast<intptr_t>(buf.data())), 0) << c.kind;
        for (size_t i = std::max<size_t>(c.length, 12); i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xAB) << "byte " << i << " written";
    }
    EXPECT_EQ(probe().send(window, 0x400, 0, 0), 0) << "other messages are not answered";
    EXPECT_EQ(probe().send(nullptr, FsuipcStandIn::kMessage, 0, 0), 0);
}

TEST(PlatformFacadeTest, RegisteredMessagesAgreeAcrossBinaries) {
    SimState s;
    AircraftModel m(s);
    FsuipcStandIn fsuipc(m);  // the host's side publishes its table
    ASSERT_TRUE(fsuipc.start());
    const uint32_t a = orva::platform::register_window_message("ORVA test message");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(probe().reg("orva TEST message"), a);
    EXPECT_NE(probe().reg("another"), a);
}

TEST(PlatformFacadeTest, KeyboardStateInjectedByTheHost) {
    namespace p = orva::platform;
    p::posix_clear_keys();
    void* kb = probe().kb_open(reinterpret_cast<void*>(0x1234));
    ASSERT_NE(kb, nullptr);
    uint8_t keys[256];
    EXPECT_EQ(probe().kb_state(kb, keys), 0);
    EXPECT_EQ(keys[0x4E], 0);
    p::posix_set_key(0x4E, true);
    p::posix_set_key(0x2A, true);
    EXPECT_EQ(probe().kb_state(kb, keys), 0);
    EXPECT_EQ(keys[0x4E], 0x80);
    EXPECT_EQ(keys[0x2A], 0x80);
    EXPECT_EQ(keys[0x4A], 0);
    p::posix_keyboard_lose_input();
    EXPECT_EQ(probe().kb_state(kb, keys), p::kKeyboardInputLost);
    EXPECT_EQ(keys[0x4E], 0) << "a failed read leaves the buffer cleared";
    EXPECT_EQ(probe().kb_acquire(kb), 0);
    EXPECT_EQ(probe().kb_state(kb, keys), 0);
    EXPECT_EQ(keys[0x4E], 0x80);
    p::posix_keyboard_lose_input(2);  // two re-acquisitions still report the loss
    EXPECT_EQ(probe().kb_state(kb, keys), p::kKeyboardInputLost);
    EXPECT_EQ(probe().kb_acquire(kb), p::kKeyboardInputLost);
    EXPECT_EQ(probe().kb_acquire(kb), p::kKeyboardInputLost);
    EXPECT_EQ(probe().kb_acquire(kb), 0);
    EXPECT_EQ(probe().kb_state(kb, keys), 0);
    p::posix_set_keyboard_available(false);
    EXPECT_EQ(probe().kb_open(reinterpret_cast<void*>(0x1234)), nullptr);
    p::posix_set_keyboard_available(true);
    p::posix_clear_keys();
}

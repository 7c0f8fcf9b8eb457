// The FSUIPC stand-in answered through the platform facade from a second binary (the probe
// library with its own copy of the posix port and the module's FSUIPC client, as the module has),
// and the keyboard state the host injects read back by that binary.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "host/fsuipc/fsuipc_standin.h"
#include "host/model/aircraft_model.h"
#include "host/model/tests/fsuipc_probe.h"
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
    int32_t (*open)(uint32_t, int32_t*, void*, uint32_t) = nullptr;
    int32_t (*read)(uint32_t, uint32_t, void*, int32_t*) = nullptr;
    int32_t (*write)(uint32_t, uint32_t, const void*, int32_t*) = nullptr;
    int32_t (*process)(int32_t*) = nullptr;
    void (*close)() = nullptr;
    uint32_t (*simulator_version)() = nullptr;
    void (*exchange)(void*) = nullptr;
    void (*mark_values)() = nullptr;

    Probe() {
        // RTLD_NOW makes an unresolved function fail here, where lib shows it, and not at a later
        // call. RTLD_LOCAL keeps the library's symbols out of the lookup of other libraries.
        lib = dlopen(ORVA_PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) return;
        // decltype takes the cast from the member, so a signature is written once. The compiler
        // cannot compare it with the function in the library: the two have to be changed together.
        find = reinterpret_cast<decltype(find)>(dlsym(lib, "probe_find_window"));
        send = reinterpret_cast<decltype(send)>(dlsym(lib, "probe_send"));
        reg = reinterpret_cast<decltype(reg)>(dlsym(lib, "probe_register"));
        kb_open = reinterpret_cast<decltype(kb_open)>(dlsym(lib, "probe_keyboard_open"));
        kb_state = reinterpret_cast<decltype(kb_state)>(dlsym(lib, "probe_keyboard_state"));
        kb_acquire = reinterpret_cast<decltype(kb_acquire)>(dlsym(lib, "probe_keyboard_acquire"));
        open = reinterpret_cast<decltype(open)>(dlsym(lib, "probe_fsuipc_open"));
        read = reinterpret_cast<decltype(read)>(dlsym(lib, "probe_fsuipc_read"));
        write = reinterpret_cast<decltype(write)>(dlsym(lib, "probe_fsuipc_write"));
        process = reinterpret_cast<decltype(process)>(dlsym(lib, "probe_fsuipc_process"));
        close = reinterpret_cast<decltype(close)>(dlsym(lib, "probe_fsuipc_close"));
        simulator_version = reinterpret_cast<decltype(simulator_version)>(dlsym(lib, "probe_fsuipc_simulator_version"));
        exchange = reinterpret_cast<decltype(exchange)>(dlsym(lib, "probe_fsuipc_exchange"));
        mark_values = reinterpret_cast<decltype(mark_values)>(dlsym(lib, "probe_fsuipc_mark_values"));
    }
};

// Loaded at the first call and kept until the process ends. The tests therefore share one probe,
// and what its client holds outlives a single test.
Probe& probe() {
    static Probe p;
    return p;
}

// The module's request buffer, built record by record as its client queues them.
struct Requests {
    std::vector<uint8_t> buf;
    // Where the data of each read begins in buf. These are offsets and not pointers because buf
    // moves when it grows. Writes add no entry, so the index passed to value() counts reads alone.
    std::vector<size_t> data_at;
    // A read is a 16-byte head (kind 1, offset, size, one word left 0) followed by n zero bytes
    // that the answer fills in place. On an empty buffer read(0x3304, 4) makes 20 bytes and
    // records 16 as the place of the data.
    void read(uint32_t offset, uint32_t n) {
        const uint32_t head[4] = {1, offset, n, 0};
        append(head, 16);
        data_at.push_back(buf.size());
        buf.resize(buf.size() + n, 0);
    }
    // A write has a 12-byte head, without the fourth word, and its data follows directly. Two
    // bytes of data make a 14-byte record, so the records behind it may start at addresses not
    // aligned for their values.
    void write(uint32_t offset, const void* bytes, uint32_t n) {
        const uint32_t head[3] = {2, offset, n};
        append(head, 12);
        append(bytes, n);
    }
    void append(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        buf.insert(buf.end(), b, b + n);
    }
    // Copies the value out because the data may be unaligned. T must not be larger than the size
    // that was read, or the copy runs on into the next record.
    template <typename T>
    T value(size_t i) const {
        T v;
        std::memcpy(&v, buf.data() + data_at[i], sizeof v);
        return v;
    }
};

// Sends the queued records as one message and returns its answer; the data comes back inside
// r.buf. The length is taken before the four terminator bytes are added, so it covers the records
// alone. A Requests object serves one exchange, since records appended later would stand behind
// the terminator.
intptr_t exchange(void* window, Requests& r) {
    const size_t length = r.buf.size();
    r.buf.resize(length + 4, 0);  // terminator
    return probe().send(window, FsuipcStandIn::kMessage, length, reinterpret_cast<intptr_t>(r.buf.data()));
}

// Only the second target has a speed and a climb rate. 360 kt and 600 ft/min give round figures
// after 10 s: one nautical mile and 100 ft.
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
    // The high half of 0x3308 is the mark by which the client knows FSUIPC; with another one its
    // open fails with kNotFsuipc.
    EXPECT_EQ(r.value<uint32_t>(1) >> 16, 0xFADEu);
    EXPECT_EQ(fsuipc.client_version(), 1100);
    const int16_t raw = r.value<int16_t>(2);
    // The formula turns -16193..16192 into 0..100 per cent. Integer division cuts off, so raw 0
    // gives 1619300 / 32385 = 50 while raw -1 would already give 49.
    EXPECT_EQ((raw + 16193) * 100 / 32385, 50) << raw;
    EXPECT_EQ(r.value<int32_t>(3), 132000 * 256);
    EXPECT_EQ(r.value<int32_t>(4), 3);
    EXPECT_EQ(r.value<uint16_t>(5), 40);
    EXPECT_EQ(r.value<uint16_t>(6), 2);
    EXPECT_EQ(r.value<int32_t>(7), 7);
    float lat, alt;
    // Within a 40-byte slot the id is at 0, the latitude at 4, the longitude at 8 and the altitude
    // at 12. Read 7 is the first target's slot and read 8 the second's.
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
    // refresh() is not called again, yet the answer must hold the position the model has reached
    // by now.
    Requests again;
    again.read(0xF080 + 40, 40);
    ASSERT_EQ(exchange(window, again), 1);
    std::memcpy(&lat, again.buf.data() + again.data_at[0] + 4, 4);
    std::memcpy(&alt, again.buf.data() + again.data_at[0] + 12, 4);
    // One nautical mile is 1852 m and a degree of latitude about 111131 m, so the target has moved
    // 0.01667 degrees, to 46.91667.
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
        // The buffer is 80 bytes long, more than any case claims, so a write past the claimed
        // length lands on the 0xAB pattern and not outside the vector.
        std::vector<uint8_t> buf(64 + 16, 0xAB);
        const uint32_t head[3] = {c.kind, c.offset, c.n};
        std::memcpy(buf.data(), head, 12);
        EXPECT_EQ(probe().send(window, FsuipcStandIn::kMessage, c.length, reinterpret_cast<intptr_t>(buf.data())), 0) << c.kind;
        // The check starts behind the claimed length, but not before byte 12: the head is copied
        // in full even in the case that claims 10 bytes, and those bytes are not 0xAB.
        for (size_t i = std::max<size_t>(c.length, 12); i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xAB) << "byte " << i << " written";
    }
    EXPECT_EQ(probe().send(window, 0x400, 0, 0), 0) << "other messages are not answered";
    EXPECT_EQ(probe().send(nullptr, FsuipcStandIn::kMessage, 0, 0), 0);
}

// ---- the module's client and the E/WD exchange, against the stand-in ---------------------------

// Result codes of the client (ecam/fsuipc.h).
enum : int32_t { kOk = 0, kAlreadyOpen = 1, kNoWindow = 2, kBadBuffer = 6, kNotFsuipc = 7, kWrongVersion = 8,
                 kNotOpen = 9, kNothingQueued = 10, kRefused = 13, kNoRoom = 15 };

// An FSUIPC that is not the stand-in, for the answers the stand-in never gives: an old version, a
// refusal, a count beyond the table, positions that are not numbers, record headers rewritten.
struct OtherFsuipc {
    // Offset to byte. The reads go through operator[], which gives 0 for an offset nobody has put,
    // so a test sets up just the offsets it cares about.
    std::map<uint32_t, uint8_t> bytes;
    uint32_t version = 0x39990000, simulator = 0xFADE0009;  // 0x3304, 0x3308
    // Returned after the records have been served, so with 0 the client gets a refusal although
    // its buffer was filled.
    intptr_t answer = 1;
    bool rewrite_headers = false;
    void* window = nullptr;

    // The window keeps this object's address as its context and the destructor destroys the
    // window. The object must therefore stay where it is and must not be copied.
    OtherFsuipc() {
        window = orva::platform::posix_create_window("UIPCMAIN", procedure, this);
    }
    ~OtherFsuipc() { orva::platform::posix_destroy_window(window); }
    // Stores the bytes in the machine's own order: on a little-endian machine put16(0x3328,
    // 0x1234) leaves 0x34 at 0x3328 and 0x12 at 0x3329.
    void put(uint32_t offset, const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) bytes[offset + static_cast<uint32_t>(i)] = static_cast<const uint8_t*>(p)[i];
    }
    void put32(uint32_t offset, uint32_t v) { put(offset, &v, 4); }
    void put16(uint32_t offset, uint16_t v) { put(offset, &v, 2); }

    // Serves a message by walking its records. A read is filled from the table 16 bytes behind its
    // start, a write is stored from 12 bytes behind its start, and another kind, such as a
    // terminator's 0, ends the walk. After a 4-byte read at position 0 the next record is looked
    // for at 20.
    static intptr_t procedure(void* context, uint32_t message, uintptr_t length, intptr_t buffer) {
        auto& self = *static_cast<OtherFsuipc*>(context);
        if (message != FsuipcStandIn::kMessage) return 0;
        // The version words are FSUIPC's own: a client's version written to 0x330A does not
        // change what 0x3308 reads.
        self.put32(0x3304, self.version);
        self.put32(0x3308, self.simulator);
        auto* base = reinterpret_cast<uint8_t*>(buffer);
        size_t pos = 0;
        while (pos + 12 <= length) {
            uint32_t head[3];
            std::memcpy(head, base + pos, 12);
            if (head[0] == 1) {
                for (uint32_t i = 0; i < head[2]; ++i) base[pos + 16 + i] = self.bytes[head[1] + i];
                if (self.rewrite_headers) {
                    const uint32_t wild[4] = {1, head[1], 4000, 0x7FFF0000};
                    std::memcpy(base + pos, wild, 16);
                }
                // head was copied before the rewrite, so the walk goes on by the size the client
                // asked for and not by the 4000 now standing in the buffer.
                pos += 16 + head[2];
            } else if (head[0] == 2) {
                self.put(head[1], base + pos + 12, head[2]);
                pos += 12 + head[2];
            } else {
                break;
            }
        }
        return self.answer;
    }
};

// A client session with its own buffer. The probe's client is shared by the tests, so it is closed
// before a session, in case one was left open, and again after it.
struct Client {
    std::vector<uint8_t> buffer = std::vector<uint8_t>(15000);
    int32_t result = -1;
    Client() { probe().close(); }
    // The close runs before the buffer member is destroyed, so the client is no longer open on
    // memory that is gone.
    ~Client() { probe().close(); }
    int32_t open(uint32_t version = 0) { return probe().open(version, &result, buffer.data(), static_cast<uint32_t>(buffer.size())); }
};

TEST(FsuipcClientTest, OpensReadsAndWritesThroughTheStandIn) {
    ASSERT_NE(probe().open, nullptr) << dlerror();
    SimState s;
    AircraftModel m(s);
    m.configure(scenario());
    FsuipcStandIn fsuipc(m);
    Client c;
    EXPECT_EQ(c.open(), 0);
    EXPECT_EQ(c.result, kNoWindow) << "no FSUIPC loaded";
    ASSERT_TRUE(fsuipc.start());

    ASSERT_EQ(c.open(), 1);
    EXPECT_EQ(c.result, kOk);
    EXPECT_EQ(probe().simulator_version(), 9u);
    EXPECT_EQ(fsuipc.client_version(), 1100) << "the client's version is written at open";
    EXPECT_EQ(c.open(), 0);
    EXPECT_EQ(c.result, kAlreadyOpen);

    int32_t zfw = 0;
    char flight[16] = {};
    const uint16_t mark = 0xBEEF;
    EXPECT_EQ(probe().read(0x3BFC, 4, &zfw, &c.result), 1);
    EXPECT_EQ(probe().read(0x3130, 15, flight, &c.result), 1);
    EXPECT_EQ(probe().write(0x0D00, 2, &mark, &c.result), 1);
    EXPECT_EQ(zfw, 0) << "nothing arrives before the process";
    // Counted after the open, whose handshake sends messages of its own.
    const uint32_t before = fsuipc.exchanges();
    ASSERT_EQ(probe().process(&c.result), 1);
    EXPECT_EQ(fsuipc.exchanges(), before + 1) << "one message for the three records";
    EXPECT_EQ(zfw, 132000 * 256);
    EXPECT_STREQ(flight, "ORV123");
    uint16_t back = 0;
    ASSERT_EQ(probe().read(0x0D00, 2, &back, &c.result), 1);
    ASSERT_EQ(probe().process(&c.result), 1);
    EXPECT_EQ(back, mark) << "what a client writes stays in the table";

    EXPECT_EQ(probe().process(&c.result), 0);
    EXPECT_EQ(c.result, kNothingQueued);
    // Two messages since the count was taken: the three records, then the read back. The process
    // with an empty queue added none.
    EXPECT_EQ(fsuipc.exchanges(), before + 2) << "nothing queued: nothing sent";

    probe().close();
    EXPECT_EQ(probe().read(0x3BFC, 4, &zfw, &c.result), 0);
    EXPECT_EQ(c.result, kNotOpen);
    EXPECT_EQ(probe().write(0x0D00, 2, &mark, &c.result), 0);
    EXPECT_EQ(c.result, kNotOpen);
    EXPECT_EQ(probe().process(&c.result), 0);
    EXPECT_EQ(c.result, kNotOpen);

    EXPECT_EQ(c.open(9), 1) << "the simulator asked for";
    probe().close();
    EXPECT_EQ(c.open(7), 0);
    EXPECT_EQ(c.result, kWrongVersion);
    EXPECT_EQ(c.open(), 1) << "a failed open leaves the client closed";
    probe().close();

    // Stopped while open: the message finds no window.
    ASSERT_EQ(c.open(), 1);
    fsuipc.stop();
    // Queueing still succeeds, as the client is open and the window is not needed until process
    // sends the message. The failure is then kRefused and not the kNoWindow of an open.
    EXPECT_EQ(probe().read(0x3BFC, 4, &zfw, &c.result), 1);
    EXPECT_EQ(probe().process(&c.result), 0);
    EXPECT_EQ(c.result, kRefused);
}

TEST(FsuipcClientTest, BufferSizesAndRoom) {
    SimState s;
    AircraftModel m(s);
    FsuipcStandIn fsuipc(m);
    ASSERT_TRUE(fsuipc.start());
    Client c;
    EXPECT_EQ(probe().open(0, &c.result, nullptr, 15000), 0);
    EXPECT_EQ(c.result, kBadBuffer);
    // One byte below the smallest size accepted, which is the 32 used next.
    EXPECT_EQ(probe().open(0, &c.result, c.buffer.data(), 31), 0);
    EXPECT_EQ(c.result, kBadBuffer);

    // 32 bytes: the handshake goes record by record; then a 2-byte read fits (0 + 2 + 20) and a
    // second does not (18 + 2 + 20 = 40).
    std::vector<uint8_t> small(32 + 8, 0xCC);
    ASSERT_EQ(probe().open(0, &c.result, small.data(), 32), 1) << c.result;
    EXPECT_EQ(fsuipc.client_version(), 1100);
    int16_t pitch = 0, roll = 0;
    EXPECT_EQ(probe().read(0x3328, 2, &pitch, &c.result), 1);
    EXPECT_EQ(probe().read(0x332A, 2, &roll, &c.result), 0);
    EXPECT_EQ(c.result, kNoRoom);
    EXPECT_EQ(probe().process(&c.result), 1);
    for (size_t i = 32; i < small.size(); ++i) EXPECT_EQ(small[i], 0xCC) << "byte " << i << " past the buffer";
    const uint8_t bytes[17] = {};
    EXPECT_EQ(probe().write(0x0D00, 17, bytes, &c.result), 0) << "0 + 17 + 16 > 32";
    // 0 + 16 + 16 = 32 fills the buffer exactly and is accepted.
    EXPECT_EQ(probe().write(0x0D00, 16, bytes, &c.result), 1);
    probe().close();

    // A larger buffer is used up to 32512 bytes; a size near 2^32 does not wrap the room test.
    std::vector<uint8_t> large(40000);
    std::vector<uint8_t> into(32512);
    ASSERT_EQ(probe().open(0, &c.result, large.data(), 40000), 1);
    // 32493 + 20 is 32513, one more than the 32512 in use, although the caller's buffer has 40000.
    // The read of 32492 further down fits exactly.
    EXPECT_EQ(probe().read(0x0000, 32512 - 20 + 1, into.data(), &c.result), 0);
    // In 32 bits 0xFFFFFFF0 + 20 comes to 4, which would look as if it fitted.
    EXPECT_EQ(probe().read(0x0000, 0xFFFFFFF0u, into.data(), &c.result), 0);
    EXPECT_EQ(c.result, kNoRoom);
    EXPECT_EQ(probe().read(0x0000, 32512 - 20, into.data(), &c.result), 1);
    EXPECT_EQ(probe().process(&c.result), 1);
}

TEST(FsuipcClientTest, OtherAnswersFailOrStayInTheCallersVariables) {
    Client c;
    {
        // The blocks end one window before the next is created under the same class name, so an
        // open cannot find the previous one.
        OtherFsuipc old;
        old.version = 0x19980004;
        EXPECT_EQ(c.open(), 0);
        EXPECT_EQ(c.result, kNotFsuipc) << "too old";
    }
    {
        OtherFsuipc other;
        other.simulator = 0x12340009;
        EXPECT_EQ(c.open(), 0);
        EXPECT_EQ(c.result, kNotFsuipc) << "not FSUIPC's mark";
    }
    {
        OtherFsuipc refusing;
        refusing.answer = 0;
        EXPECT_EQ(c.open(), 0);
        EXPECT_EQ(c.result, kRefused);
    }
    {
        // The answer rewrites every record's size and destination: the client copies the two
        // bytes it asked for to where it was told, and nothing else anywhere.
        OtherFsuipc hostile;
        hostile.put16(0x3328, 0x1234);
        ASSERT_EQ(c.open(), 1);
        // Switched on after the open, so the handshake runs on unaltered heads and the test looks
        // at the read alone.
        hostile.rewrite_headers = true;
        uint8_t guarded[16];
        std::memset(guarded, 0xCC, sizeof guarded);
        // The destination lies inside the guarded array: bytes 7 and 8 are to be written, and
        // their neighbours 6 and 9 show a copy that is too long or misplaced.
        ASSERT_EQ(probe().read(0x3328, 2, guarded + 7, &c.result), 1);
        ASSERT_EQ(probe().process(&c.result), 1);
        EXPECT_EQ(guarded[7], 0x34);
        EXPECT_EQ(guarded[8], 0x12);
        for (int i : {0, 6, 9, 15}) EXPECT_EQ(guarded[i], 0xCC) << i;
    }
}

TEST(FsuipcExchangeTest, FillsTheSharedValuesFromTheStandIn) {
    SimState s;
    AircraftModel m(s);
    m.configure(scenario());
    FsuipcStandIn fsuipc(m);
    // Puts 77 into the shared values. v itself starts at zero, so a 77 in it came from the
    // module's side and means that the exchange left that value alone.
    probe().mark_values();
    ProbeFsuipcValues v{};
    probe().exchange(&v);
    EXPECT_EQ(v.thrust_lever_percent, 77) << "no FSUIPC: every value stays";
    EXPECT_EQ(v.pushback_state, 77);
    EXPECT_EQ(v.traffic[0].id, 77);

    ASSERT_TRUE(fsuipc.start());
    const uint32_t before = fsuipc.exchanges();
    probe().exchange(&v);
    EXPECT_EQ(fsuipc.exchanges(), before + 3) << "open, the fixed values, the traffic";
    EXPECT_EQ(v.thrust_lever_percent, 50);
    EXPECT_EQ(v.elevator_axis_input, 1200);
    EXPECT_EQ(v.aileron_axis_input, -500);
    EXPECT_EQ(v.zero_fuel_weight_raw, 132000 * 256);
    EXPECT_EQ(v.pushback_state, 3);
    EXPECT_EQ(v.traffic_slot_size, 40);
    ASSERT_EQ(v.traffic_slot_count, 2);
    EXPECT_EQ(v.traffic[0].id, 7);
    EXPECT_FLOAT_EQ(v.traffic[0].latitude, 47.01f);
    EXPECT_FLOAT_EQ(v.traffic[1].altitude_ft, 12000.0f);
    EXPECT_EQ(v.traffic[2].id, 77) << "slots beyond the count are not read";

    // The pilot's lever as the throttle axis gives it: whole percentages come back whole.
    for (double lever : {0.0, 0.05, 0.8, 0.85, 0.86, 0.95, 1.0}) {
        m.configure({{"thrust_lever", lever}});
        probe().exchange(&v);
        // lround and not a plain cast, so a product that falls just short of a whole number does
        // not lower the expected percentage by one.
        EXPECT_EQ(v.thrust_lever_percent, static_cast<int>(std::lround(lever * 100))) << lever;
    }

    m.configure({{"traffic", nlohmann::json::array()}, {"pushback_state", 0}});
    // The earlier exchanges filled the slots, so they are marked again; otherwise an unread slot 0
    // would still show the old target's id 7.
    probe().mark_values();
    probe().exchange(&v);
    EXPECT_EQ(v.traffic_slot_count, 0);
    EXPECT_EQ(v.traffic[0].id, 77) << "a count of 0 reads no slot";
    EXPECT_EQ(v.pushback_state, 0);
}

TEST(FsuipcExchangeTest, SlotCountHeldToTheTableAndTargetsWithoutAPositionSkipped) {
    OtherFsuipc other;
    other.put16(0xF000, 40);
    other.put16(0xF002, 200);
    // 200 targets of 40 bytes reach beyond 16-bit offsets: the last slot starts at 0xF080 + 7960 =
    // 0x10F98, which the table's 32-bit keys can hold.
    for (uint32_t i = 0; i < 200; ++i) {
        const int32_t id = 1000 + static_cast<int32_t>(i);
        const float lat = i == 1 ? std::numeric_limits<float>::quiet_NaN() : 47.0f, lon = 8.0f;
        const float alt = i == 2 ? std::numeric_limits<float>::infinity() : 5000.0f;
        other.put(0xF080 + 40 * i, &id, 4);
        other.put(0xF080 + 40 * i + 4, &lat, 4);
        other.put(0xF080 + 40 * i + 8, &lon, 4);
        other.put(0xF080 + 40 * i + 12, &alt, 4);
    }
    probe().mark_values();
    ProbeFsuipcValues v{};
    probe().exchange(&v);
    // The count is cut to 96, so the last slot filled is 95 with id 1000 + 95.
    EXPECT_EQ(v.traffic_slot_count, 96);
    EXPECT_EQ(v.traffic[0].id, 1000);
    // The slot held 77 before, so the 0 shows that a target without a usable position is cleared
    // and does not keep its former content.
    EXPECT_EQ(v.traffic[1].id, 0) << "latitude not a number: an empty slot";
    EXPECT_EQ(v.traffic[2].id, 0) << "endless altitude";
    EXPECT_EQ(v.traffic[95].id, 1095);

    // The count still says 200; the slot size alone has to stop the reading.
    other.put16(0xF000, 0);
    probe().mark_values();
    probe().exchange(&v);
    EXPECT_EQ(v.traffic_slot_size, 0);
    EXPECT_EQ(v.traffic[0].id, 77) << "a slot size of 0 reads no slot";
}

TEST(PlatformFacadeTest, RegisteredMessagesAgreeAcrossBinaries) {
    SimState s;
    AircraftModel m(s);
    FsuipcStandIn fsuipc(m);  // the host's side publishes its table
    ASSERT_TRUE(fsuipc.start());
    const uint32_t a = orva::platform::register_window_message("ORVA test message");
    // Registered window messages are numbered from 0xC000 upwards. The probe's name differs in
    // case only and must get the same number, or a message sent by one binary would not be known
    // to the other.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(probe().reg("orva TEST message"), a);
    EXPECT_NE(probe().reg("another"), a);
}

TEST(PlatformFacadeTest, KeyboardStateInjectedByTheHost) {
    namespace p = orva::platform;
    // The injected keys belong to the process and not to this test, so they are cleared at both
    // ends.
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
    // Losing the input did not release the key: it was 0 in the failed read and is reported as
    // held again after the acquire.
    EXPECT_EQ(keys[0x4E], 0x80);
    p::posix_keyboard_lose_input(2);  // two re-acquisitions still report the loss
    EXPECT_EQ(probe().kb_state(kb, keys), p::kKeyboardInputLost);
    EXPECT_EQ(probe().kb_acquire(kb), p::kKeyboardInputLost);
    EXPECT_EQ(probe().kb_acquire(kb), p::kKeyboardInputLost);
    EXPECT_EQ(probe().kb_acquire(kb), 0);
    EXPECT_EQ(probe().kb_state(kb, keys), 0);
    p::posix_set_keyboard_available(false);
    EXPECT_EQ(probe().kb_open(reinterpret_cast<void*>(0x1234)), nullptr);
    // Made available again, because the switch outlives this test and a later open would get null.
    p::posix_set_keyboard_available(true);
    p::posix_clear_keys();
}

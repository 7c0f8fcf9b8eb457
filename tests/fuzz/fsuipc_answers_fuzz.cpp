// Any answer FSUIPC may give. The input is read as the answers to the client's messages in turn:
// for each, the result word, then data for every read record found in the buffer (as FSUIPC
// fills them) and bytes written anywhere over the message, headers and terminator included. The
// cockpit's exchange runs on that, and so does the client on its own with buffers of any size and
// records of any offset and size. Checks: nothing is written outside a buffer or a destination
// (the address sanitizer), the values the cockpit keeps stay in their ranges, and no traffic
// target without a position is kept.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ecam/fsuipc.h"
#include "ecam/fsuipc_values.h"
#include "module/shared_state.h"
#include "platform/platform.h"

namespace {

struct Feed {
    const uint8_t* p = nullptr;
    size_t n = 0;
    uint8_t byte() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t{byte()} << (8 * i);
        return v;
    }
};
Feed g_feed;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fsuipc fuzz: %s\n", what);
        std::abort();
    }
}

uint32_t get32(const uint8_t* at) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

// FSUIPC's window: answers the client's message from the feed.
intptr_t answer(void*, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (message != orva::kFsuipcMessage || lparam == 0) return 0;
    auto* buffer = reinterpret_cast<uint8_t*>(lparam);
    // The client terminates its records with a zero word right after them.
    const size_t length = static_cast<size_t>(wparam) + 4;
    const uint8_t mode = g_feed.byte();
    // Read records filled as FSUIPC fills them, from the feed.
    for (size_t at = 0; (mode & 1) != 0 && at + 4 <= length;) {
        const uint32_t kind = get32(buffer + at);
        if (kind == 1 && at + 16 <= length) {
            const uint32_t size = get32(buffer + at + 8);
            if (size > length - at - 16) break;
            for (uint32_t i = 0; i < size; ++i) buffer[at + 16 + i] = g_feed.byte();
            at += 16 + size;
        } else if (kind == 2 && at + 12 <= length) {
            const uint32_t size = get32(buffer + at + 8);
            if (size > length - at - 12) break;
            at += 12 + size;
        } else {
            break;
        }
    }
    // Then bytes anywhere over the message.
    const int edits = g_feed.byte() % 8;
    for (int e = 0; e < edits; ++e) {
        const size_t at = g_feed.u32() % length;
        const size_t n = g_feed.byte() % 16;
        for (size_t i = 0; i < n && at + i < length; ++i) buffer[at + i] = g_feed.byte();
    }
    switch (mode >> 6) {
        case 0: return 1;
        case 1: return 0;
        case 2: return static_cast<intptr_t>(g_feed.u32());
        default: return 1;
    }
}

void check_shared_values() {
    using namespace orva;
    check(state::traffic_slot_count <= kTrafficCapacity, "more traffic slots than the table holds");
    for (int i = 0; i < state::traffic_slot_count && state::traffic_slot_size != 0; ++i) {
        const TrafficRecord& t = state::traffic_table[i];
        if (t.id != 0)
            check(std::isfinite(t.latitude) && std::isfinite(t.longitude) && std::isfinite(t.altitude_ft),
                  "a traffic target kept without a position");
    }
    check(state::thrust_lever_percent >= -51 && state::thrust_lever_percent <= 151, "thrust lever percent out of range");
}

// The client by itself: a buffer of the feed's size (exactly, so an overrun is seen), then
// reads and writes of any offset and size, processed now and then.
void client_alone() {
    using namespace orva;
    const uint32_t size = g_feed.u32() % 40000;
    std::vector<uint8_t> buffer(size);
    int32_t result = -1;
    if (fsuipc_open(g_feed.byte() % 2 == 0 ? 0 : 9, &result, size != 0 ? buffer.data() : nullptr, size) == 0) {
        check(result != kFsuipcOk, "a failed open said ok");
        fsuipc_close();
        return;
    }
    std::vector<std::vector<uint8_t>> destinations;
    const int operations = g_feed.byte() % 24;
    for (int i = 0; i < operations; ++i) {
        const uint8_t op = g_feed.byte();
        const uint32_t offset = g_feed.u32();
        const uint32_t n = (op & 0x80) != 0 ? g_feed.u32() : g_feed.byte();
        if ((op & 3) == 0) {
            // The destination is exactly as large as asked (a huge request is refused first).
            const bool fits = n <= size;
            destinations.emplace_back(fits ? n : 0);
            if (fsuipc_read(offset, n, fits ? destinations.back().data() : nullptr, &result) != 0)
                check(fits, "a read larger than the buffer was queued");
        } else if ((op & 3) == 1) {
            std::vector<uint8_t> source(n <= size ? n : 0, 0x5A);
            if (fsuipc_write(offset, n, n <= size ? source.data() : nullptr, &result) != 0) check(n <= size, "a write larger than the buffer was queued");
        } else {
            fsuipc_process(&result);
        }
    }
    fsuipc_process(&result);
    fsuipc_close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static orva::platform::Window window = orva::platform::posix_create_window("UIPCMAIN", answer, nullptr);
    if (window == nullptr) std::abort();
    g_feed = {data, size};
    const uint8_t plan = g_feed.byte();
    if ((plan & 1) == 0) {
        // The cockpit's exchange, a few draws in a row.
        for (int i = 0; i <= (plan >> 1) % 3; ++i) {
            orva::fsuipc_exchange_shared_values();
            check_shared_values();
        }
    } else {
        client_alone();
    }
    orva::fsuipc_close();
    return 0;
}

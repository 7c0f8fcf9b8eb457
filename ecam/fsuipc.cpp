#include "ecam/fsuipc.h"

#include <cstring>

#include "platform/platform.h"

namespace orva {
namespace {

// Records on the wire, little-endian, packed back to back from the buffer start:
//   read:  kind 1, offset, n, destination (4 bytes), then n data bytes FSUIPC fills
//   write: kind 2, offset, n, then the n bytes to write
// and one 32-bit zero after the last record.
constexpr uint32_t kReadKind = 1;
constexpr uint32_t kWriteKind = 2;
constexpr uint32_t kReadHeader = 16;
constexpr uint32_t kWriteHeader = 12;
constexpr uint32_t kMinimumBuffer = 32;

constexpr uint32_t kVersionOffset = 0x3304;
constexpr uint32_t kSimulatorOffset = 0x3308;
constexpr uint32_t kClientVersionOffset = 0x330A;
constexpr uint32_t kOldestVersion = 0x19980005;
constexpr uint32_t kSimulatorMark = 0xFADE;

// A read the client queued: where its data area lies in the buffer and where it goes.
struct QueuedRead {
    uint32_t data_at;
    uint32_t size;
    void* destination;
};
// Every read takes at least its header, so this many fit into the largest buffer.
constexpr uint32_t kMaxQueuedReads = kFsuipcMaxBuffer / kReadHeader;

struct Client {
    platform::Window window = nullptr;
    uint8_t* buffer = nullptr;  // set while open
    uint32_t used = 0;          // bytes of queued records
    uint32_t capacity = 0;
    uint32_t fsuipc_version = 0;
    uint32_t simulator_version = 0;
    QueuedRead reads[kMaxQueuedReads] = {};
    uint32_t read_count = 0;
};
Client g_client;

alignas(8) uint8_t g_shared_buffer[kFsuipcSharedBufferSize];

int32_t finish(int32_t* result, FsuipcResult code) {
    if (result != nullptr) *result = code;
    return code == kFsuipcOk ? 1 : 0;
}

void put32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }

// Room for a record of `header` + n bytes and the terminator after it, in 64-bit arithmetic so
// no size wraps.
bool fits(uint32_t header, uint32_t n) {
    return uint64_t{g_client.used} + header + n + 4 <= g_client.capacity;
}

}  // namespace

int32_t fsuipc_open(uint32_t simulator_version, int32_t* result, void* buffer, uint32_t size) {
    Client& c = g_client;
    if (c.buffer != nullptr) return finish(result, kFsuipcAlreadyOpen);
    if (buffer == nullptr || size < kMinimumBuffer) return finish(result, kFsuipcBadBuffer);
    c.fsuipc_version = 0;
    c.simulator_version = 0;
    c.window = platform::find_window("UIPCMAIN");
    if (c.window == nullptr) return finish(result, kFsuipcNoWindow);
    c.capacity = size < kFsuipcMaxBuffer ? size : kFsuipcMaxBuffer;
    c.buffer = static_cast<uint8_t*>(buffer);
    c.used = 0;
    c.read_count = 0;

    // The handshake: both versions read, ours written. In one message when the buffer has room for
    // it (58 bytes), else record by record, so every buffer the size check accepts can open.
    uint32_t version = 0, simulator = 0;
    const uint16_t client_version = kFsuipcClientVersion;
    int32_t code = kFsuipcOk;
    auto queue = [&code](auto&& record) {
        if (record()) return true;
        return code == kFsuipcNoRoom && g_client.used != 0 && fsuipc_process(&code) && record();
    };
    if (!queue([&] { return fsuipc_read(kVersionOffset, 4, &version, &code); }) ||
        !queue([&] { return fsuipc_read(kSimulatorOffset, 4, &simulator, &code); }) ||
        !queue([&] { return fsuipc_write(kClientVersionOffset, 2, &client_version, &code); }) ||
        !fsuipc_process(&code)) {
        fsuipc_close();
        return finish(result, static_cast<FsuipcResult>(code));
    }
    if (version < kOldestVersion || (simulator >> 16) != kSimulatorMark) {
        fsuipc_close();
        return finish(result, kFsuipcNotFsuipc);
    }
    c.fsuipc_version = version;
    c.simulator_version = simulator & 0xFFFF;
    if (simulator_version != 0 && simulator_version != c.simulator_version) {
        fsuipc_close();
        return finish(result, kFsuipcWrongVersion);
    }
    return finish(result, kFsuipcOk);
}

int32_t fsuipc_open_shared(int32_t* result) {
    return fsuipc_open(0, result, g_shared_buffer, kFsuipcSharedBufferSize);
}

int32_t fsuipc_read(uint32_t offset, uint32_t size, void* destination, int32_t* result) {
    Client& c = g_client;
    if (c.buffer == nullptr) return finish(result, kFsuipcNotOpen);
    if (!fits(kReadHeader, size) || c.read_count >= kMaxQueuedReads) return finish(result, kFsuipcNoRoom);
    uint8_t* at = c.buffer + c.used;
    put32(at, kReadKind);
    put32(at + 4, offset);
    put32(at + 8, size);
    // The caller's address as the wire has room for it (all of it in the simulator's 32-bit
    // process); the client copies by its own record, not by this field.
    put32(at + 12, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(destination)));
    std::memset(at + kReadHeader, 0, size);
    c.reads[c.read_count++] = {c.used + kReadHeader, size, destination};
    c.used += kReadHeader + size;
    return finish(result, kFsuipcOk);
}

int32_t fsuipc_write(uint32_t offset, uint32_t size, const void* source, int32_t* result) {
    Client& c = g_client;
    if (c.buffer == nullptr) return finish(result, kFsuipcNotOpen);
    if (!fits(kWriteHeader, size)) return finish(result, kFsuipcNoRoom);
    uint8_t* at = c.buffer + c.used;
    put32(at, kWriteKind);
    put32(at + 4, offset);
    put32(at + 8, size);
    if (size != 0) {
        if (source != nullptr)
            std::memcpy(at + kWriteHeader, source, size);
        else
            std::memset(at + kWriteHeader, 0, size);
    }
    c.used += kWriteHeader + size;
    return finish(result, kFsuipcOk);
}

int32_t fsuipc_process(int32_t* result) {
    Client& c = g_client;
    if (c.buffer == nullptr) return finish(result, kFsuipcNotOpen);
    if (c.used == 0) return finish(result, kFsuipcNothingQueued);
    put32(c.buffer + c.used, 0);
    const intptr_t answer = platform::send_message(c.window, kFsuipcMessage, c.used, reinterpret_cast<intptr_t>(c.buffer));
    const uint32_t reads = c.read_count;
    c.used = 0;
    c.read_count = 0;
    if (answer != 1) return finish(result, kFsuipcRefused);
    for (uint32_t i = 0; i < reads; ++i) {
        const QueuedRead& r = c.reads[i];
        if (r.destination != nullptr && r.size != 0) std::memcpy(r.destination, c.buffer + r.data_at, r.size);
    }
    return finish(result, kFsuipcOk);
}

void fsuipc_close() {
    g_client.window = nullptr;
    g_client.buffer = nullptr;
    g_client.used = 0;
    g_client.read_count = 0;
}

uint32_t fsuipc_version() { return g_client.fsuipc_version; }
uint32_t fsuipc_simulator_version() { return g_client.simulator_version; }

}  // namespace orva

// The FSUIPC client: values the simulator offers only through FSUIPC, an outside module in the
// simulator process that answers one window message carrying a buffer of read and write records.
// The client serves one connection at a time and is open only inside one callback:
//
//   int32_t result = 0;
//   char flight[16] = {};
//   if (fsuipc_open_shared(&result)) {
//       if (fsuipc_read(0x3130, 15, flight, &result) && fsuipc_process(&result)) { ... }
//   }
//   fsuipc_close();
//
// Every operation returns 1 on success and 0 on failure and writes a result code (below) into
// *result when result is not null. Nothing is shown to the pilot for any code: a missing FSUIPC
// leaves the values it would have given as they were.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orva {

enum FsuipcResult : int32_t {
    kFsuipcOk = 0,
    kFsuipcAlreadyOpen = 1,
    kFsuipcNoWindow = 2,      // FSUIPC not loaded
    kFsuipcBadBuffer = 6,     // no buffer, or one below 32 bytes
    kFsuipcNotFsuipc = 7,     // too old, or the window is not FSUIPC's
    kFsuipcWrongVersion = 8,  // the simulator is not the one asked for
    kFsuipcNotOpen = 9,
    kFsuipcNothingQueued = 10,
    kFsuipcRefused = 13,      // FSUIPC did not answer 1
    kFsuipcNoRoom = 15,       // the record does not fit into what is left of the buffer
};

inline constexpr uint32_t kFsuipcMessage = 1151;          // 0x47F, sent to the "UIPCMAIN" window
inline constexpr uint32_t kFsuipcMaxBuffer = 32512;       // FSUIPC takes at most this much at once
inline constexpr uint32_t kFsuipcSharedBufferSize = 15000;
inline constexpr uint16_t kFsuipcClientVersion = 1100;    // written to 0x330A at open

// Opens the link: finds FSUIPC's window, checks its version (0x3304 at least 0x19980005, 0xFADE in
// the high word of 0x3308) and, unless simulator_version is 0, the simulator's (low word of 0x3308).
// The buffer holds the request records until the next process; only its first 32512 bytes are used.
int32_t fsuipc_open(uint32_t simulator_version, int32_t* result, void* buffer, uint32_t size);
// The same with the process-wide request buffer and any simulator: what every gauge uses.
int32_t fsuipc_open_shared(int32_t* result);

// Queue a read of `size` bytes at `offset` into `destination` (filled by the next process), or a
// write of a copy of `size` bytes from `source`.
int32_t fsuipc_read(uint32_t offset, uint32_t size, void* destination, int32_t* result);
int32_t fsuipc_write(uint32_t offset, uint32_t size, const void* source, int32_t* result);

// Sends every queued record in one message and copies the answers of the reads to their
// destinations. Only the reads queued since the last process are copied, with the sizes and
// destinations the client kept: an answer that rewrote the buffer's headers cannot send bytes
// anywhere else.
int32_t fsuipc_process(int32_t* result);

// Forgets the window and the buffer; no message is sent.
void fsuipc_close();

// What the last successful open read: 0x3304, and the low word of 0x3308.
uint32_t fsuipc_version();
uint32_t fsuipc_simulator_version();

}  // namespace orva

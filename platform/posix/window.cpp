/*
 * Keeps windows and registered messages in one table per process, so that separately built
 * binaries can find each other's windows and call their procedures. shared_table locates that
 * table through an environment variable, or creates and publishes it when asked to. Only
 * posix_create_window asks for creation; the other functions here return null, 0 or do nothing
 * while no table is published.
 */
#include <strings.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/shared_table.h"

namespace orva::platform {
namespace posix {

SharedTable* shared_table(bool create) {
    // Found once, the host's table lives as long as the process: later calls (every frame, from
    // the keyboard) need not parse the environment again.
    static SharedTable* found = nullptr;
    if (found != nullptr) return found;
    if (const char* v = std::getenv("ORVA_POSIX_SHARED"); v != nullptr) {
        long pid = 0;
        uintptr_t address = 0;
        // Child processes inherit the environment, where the address would mean nothing, so the
        // pid must match. A foreign pid falls through as if nothing were published.
        if (std::sscanf(v, "%ld:%" SCNxPTR, &pid, &address) == 2 && pid == static_cast<long>(getpid()) && address != 0) {
            auto* t = reinterpret_cast<SharedTable*>(address);
            // A table of another layout gives null even with create set, so the published one is
            // not replaced.
            if (t->magic == kSharedMagic && t->size == sizeof(SharedTable)) return found = t;
            return nullptr;
        }
    }
    if (!create) return nullptr;
    // Lives as long as the process: the host's copy of the port is part of the executable.
    static SharedTable table{};
    table.magic = kSharedMagic;
    table.size = sizeof(SharedTable);
    char value[64];
    std::snprintf(value, sizeof value, "%ld:%" PRIxPTR, static_cast<long>(getpid()), reinterpret_cast<uintptr_t>(&table));
    setenv("ORVA_POSIX_SHARED", value, 1);
    return found = &table;
}

}  // namespace posix

Window find_window(const char* class_name) {
    posix::SharedTable* t = posix::shared_table(false);
    if (t == nullptr || class_name == nullptr) return nullptr;
    for (posix::SharedWindow& w : t->windows) {
        // Names compare without regard to case; with duplicates the lowest live slot wins.
        if (w.live != 0 && strncasecmp(w.class_name, class_name, posix::kNameLength) == 0) return &w;
    }
    return nullptr;
}

intptr_t send_message(Window window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    posix::SharedTable* t = posix::shared_table(false);
    if (t == nullptr || window == nullptr) return 0;
    // Only handles that are live entries of the table are called.
    for (posix::SharedWindow& w : t->windows) {
        // The handle is only compared by address, not dereferenced, so a pointer from outside the
        // table yields 0.
        if (&w == window) return (w.live != 0 && w.proc != nullptr) ? w.proc(w.context, message, wparam, lparam) : 0;
    }
    return 0;
}

uint32_t register_window_message(const char* name) {
    posix::SharedTable* t = posix::shared_table(false);
    if (t == nullptr || name == nullptr || name[0] == '\0' || std::strlen(name) >= posix::kNameLength) return 0;
    for (int i = 0; i < posix::kMaxMessages; ++i) {
        char* slot = t->messages[i];
        // Slots fill in order and are not cleared here, so the first empty one proves the name is
        // new. The index gives the id: the third distinct name gets 0xC002, and asking for it
        // again in any case returns the same. A full table returns 0.
        if (slot[0] == '\0') {
            std::snprintf(slot, posix::kNameLength, "%s", name);
            return 0xC000u + static_cast<uint32_t>(i);
        }
        if (strcasecmp(slot, name) == 0) return 0xC000u + static_cast<uint32_t>(i);
    }
    return 0;
}

Window posix_create_window(const char* class_name, WindowProc proc, void* context) {
    posix::SharedTable* t = posix::shared_table(true);
    if (t == nullptr || class_name == nullptr || std::strlen(class_name) >= posix::kNameLength) return nullptr;
    for (posix::SharedWindow& w : t->windows) {
        // Takes the first free slot, including one released by posix_destroy_window; with all 16
        // live the result is null.
        if (w.live == 0) {
            std::snprintf(w.class_name, sizeof w.class_name, "%s", class_name);
            w.proc = proc;
            w.context = context;
            w.live = 1;
            return &w;
        }
    }
    return nullptr;
}

void posix_destroy_window(Window window) {
    posix::SharedTable* t = posix::shared_table(false);
    if (t == nullptr) return;
    for (posix::SharedWindow& w : t->windows) {
        if (&w == window) w = posix::SharedWindow{};
    }
}

}  // namespace orva::platform

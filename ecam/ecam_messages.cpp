#include "ecam/ecam_messages.h"

#include <cmath>
#include <cstring>

#include "module/numeric.h"
#include "module/shared_state.h"
#include "module/sim.h"

namespace orva {
namespace {

constexpr size_t kMemoTextCapacity = sizeof(EcamMemoEntry{}.text);
constexpr size_t kSlotTextCapacity = sizeof(EwdMessageSlots{}.text[0]);
constexpr double kAutoClearSeconds = 10.0;

// Entries hold at most 17 characters: a longer text is compared by what an entry can hold.
bool holds(const EcamMemoEntry& e, const char* text) {
    return std::strncmp(e.text, text, kMemoTextCapacity - 1) == 0;
}

void store(EcamMemoEntry& e, const char* text, int32_t level) {
    copy_bounded(e.text, sizeof e.text, text, kMemoTextCapacity - 1);
    e.level = level;
    e.in_use = 1;
}

}  // namespace

void ecam_memo_update(const char* text, int32_t level, int32_t add) {
    if (text == nullptr) return;
    // Entries hold levels 0..3 only: the display picks its colour by level.
    level = clamp_int(level, kMemoLevelMemo, kMemoLevelWarning);
    EcamMemoEntry* entries = state::ecam_messages_writes::ecam_memo_list.entries;
    if (add != 0) {
        for (int i = 0; i < kEcamMemoCapacity; ++i) {
            if (entries[i].in_use != 0 && holds(entries[i], text)) return;
        }
        for (int i = 0; i < kEcamMemoCapacity; ++i) {
            if (entries[i].in_use == 0) {
                store(entries[i], text, level);
                return;
            }
            if (entries[i].level < level) {
                // Lower-level entries move down one place; the last one falls off the list.
                for (int j = kEcamMemoCapacity - 1; j > i; --j) entries[j] = entries[j - 1];
                store(entries[i], text, level);
                return;
            }
        }
        return;  // ten entries of equal or higher level: no room
    }
    for (int i = 0; i < kEcamMemoCapacity; ++i) {
        if (entries[i].in_use != 0 && holds(entries[i], text)) {
            for (int j = i; j + 1 < kEcamMemoCapacity; ++j) entries[j] = entries[j + 1];
            entries[kEcamMemoCapacity - 1] = EcamMemoEntry{};
            return;
        }
    }
}

void ewd_message_set(const char* text, int32_t slot, double auto_clear_from) {
    if (slot < 0 || slot >= kSideMemoSlots) return;
    EwdMessageSlots& slots = state::ecam_messages_writes::ewd_message_slots;
    copy_bounded(slots.text[slot], kSlotTextCapacity, text, kSlotTextCapacity - 1);
    if (slot < kSideMemoTimedSlots) slots.clear_at_request[slot] = auto_clear_from;
}

bool ewd_message_auto_clear(int32_t slot, double now) {
    if (slot < 0 || slot >= kSideMemoTimedSlots) return false;
    EwdMessageSlots& slots = state::ecam_messages_writes::ewd_message_slots;
    double& stamp = slots.clear_at_request[slot];
    if (stamp == 0.0 || !std::isfinite(now)) return false;  // a clock that is not a number clears nothing
    sim::keep_not_after(stamp, now);
    if (now - stamp < kAutoClearSeconds) return false;
    slots.text[slot][0] = '\0';
    stamp = 0.0;
    return true;
}

}  // namespace orva

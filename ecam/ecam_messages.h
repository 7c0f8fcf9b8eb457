// Posting into the E/WD's memo list and side memo slots.
#pragma once

#include <cstdint>

namespace orva {

// Adds (add != 0) or removes a text of the memo list, keeping it ordered by level.
void ecam_memo_update(const char* text, int32_t level, int32_t add);

// Copies up to 10 characters into side memo slot 0..4; an empty text clears the slot. A poster
// that wants the slot cleared 10 s later passes the simulator time now (slots 0..2); a text posted
// with 0 stays until it is replaced (an earlier text's clearing does not carry over to it).
void ewd_message_set(const char* text, int32_t slot, double auto_clear_from = 0.0);

// Called from a slot's display element: empties a timed slot 10 s after its time stamp.
// Returns true when the slot was cleared.
bool ewd_message_auto_clear(int32_t slot, double now);

}  // namespace orva

// What a gauge decision asks the outside world to do, in order: key events, sounds, settings
// writes and memo list changes. Decisions fill a list; one small routine carries it out.
#pragma once

#include <cstdint>

#include "module/sounds.h"

namespace orva {

struct Action {
    enum class Kind : uint8_t { key, sound, setting, memo_add, memo_remove };
    Kind kind;
    uint32_t id;        // key event identifier or sound index
    int32_t value;      // key event value, setting value or memo level
    const char* text;   // settings key or memo text
};

// How many actions found their list full since load. A decision that lists more than a list holds
// is a fault of that decision: the unit tests fail on any (the fixture checks this count after
// every case, the decision tests each list they build).
uint32_t action_overflows();
void note_action_overflow();

struct Actions {
    static constexpr int kCapacity = 24;
    Action items[kCapacity] = {};
    int count = 0;
    bool overflowed = false;  // an action did not fit: the list holds its first kCapacity

    void key(uint32_t event, int32_t value = 0) { push({Action::Kind::key, event, value, nullptr}); }
    void sound(SoundId s) { push({Action::Kind::sound, static_cast<uint32_t>(s), 0, nullptr}); }
    void setting(const char* name, int32_t value) { push({Action::Kind::setting, 0, value, name}); }
    // A text of the E/WD memo list, at its level (module/ecam_messages.h).
    void memo_add(const char* text, int32_t level) { push({Action::Kind::memo_add, 0, level, text}); }
    void memo_remove(const char* text, int32_t level) { push({Action::Kind::memo_remove, 0, level, text}); }

  private:
    void push(const Action& a) {
        if (count < kCapacity) {
            items[count++] = a;
        } else {
            overflowed = true;
            note_action_overflow();
        }
    }
};

// Sends the key events, plays the sounds, writes the settings and posts the memos, in list order.
void perform(const Actions& actions);

// The body of a mouse handler: the decision fills a list, the list is carried out, the click is
// handled (1).
template <typename Decide>
int32_t click_performs(Decide decide) {
    Actions out;
    decide(out);
    perform(out);
    return 1;
}

}  // namespace orva

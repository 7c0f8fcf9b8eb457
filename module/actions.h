// What a gauge's decision asks the outside world to do, in order: key events, sounds and
// settings writes. Decisions fill a list; one small routine carries it out.
#pragma once

#include <cstdint>

#include "module/sounds.h"

namespace orva {

struct Action {
    enum class Kind : uint8_t { key, sound, setting };
    Kind kind;
    uint32_t id;          // key event identifier or sound index
    int32_t value;        // key event value or setting value
    const char* setting;  // settings key, for Kind::setting
};

struct Actions {
    static constexpr int kCapacity = 24;
    Action items[kCapacity] = {};
    int count = 0;

    void key(uint32_t event, int32_t value = 0) { push({Action::Kind::key, event, value, nullptr}); }
    void sound(SoundId s) { push({Action::Kind::sound, static_cast<uint32_t>(s), 0, nullptr}); }
    void setting(const char* name, int32_t value) { push({Action::Kind::setting, 0, value, name}); }

  private:
    void push(const Action& a) {
        if (count < kCapacity) items[count++] = a;
    }
};

// Sends the key events, plays the sounds and writes the settings, in list order.
void perform(const Actions& actions);

}  // namespace orva

/*
 * Holds the decisions of the transponder panel and the audio control panel, working on state
 * passed in by the caller and reporting through Actions. A squawk entry starts with the clear key,
 * takes four digits and is then sent as one value, after which the window returns to the
 * simulator's code. Two kinds of timed light share one struct but count in opposite directions, so
 * a light must be started for the function that reads it. The audio keys turn the current COM
 * state into selection events.
 */
#include "pedestal/xpndr_logic.h"

#include "module/sim_names.h"
#include "module/sounds.h"

namespace orva::pedestal {
namespace {

// Counted in calls of the light functions, not in time.
constexpr int32_t kLightEvaluations = 18;

}  // namespace

void mode_knob(int32_t& mode, int32_t direction, Actions& out) {
    const int32_t next = mode + (direction < 0 ? -1 : 1);
    // At a stop the knob makes no sound and stores nothing.
    if (next < kXpndrOff || next > kXpndrOn) return;  // against its stop
    mode = next;
    out.sound(kSoundClick);
    out.setting("XPNDR", mode);
}

void clear_key(int32_t mode, SquawkEntry& entry, Actions& out) {
    out.sound(kSoundButtonPress);
    if (mode == kXpndrOff) return;
    // Digits are refused until this flag is set. Old digits may stay in the buffer, as a count of
    // 0 keeps them out of the window.
    entry.in_progress = 1;
    entry.count = 0;
}

void digit_key(int32_t mode, SquawkEntry& entry, int32_t digit, Actions& out) {
    out.sound(kSoundButtonPress);
    if (mode == kXpndrOff || entry.in_progress == 0 || digit < 0 || digit > 7) return;
    // Keeps the index within the four digits even if the count is out of range.
    const int32_t at = clamp_int(entry.count, 0, 3);
    entry.digits[at] = static_cast<char>('0' + digit);
    entry.count = at + 1;
    if (entry.count < 4) return;
    int32_t code = 0;
    // One digit per nibble, hence 16 although the digits are octal: 1, 2, 3, 4 gives 0x1234, the
    // form the window prints with %04x.
    for (char d : entry.digits) code = code * 16 + (d - '0');
    out.key(key::transponder_set, code);
    // Ends the entry: further digits are ignored until the clear key is pressed again.
    entry.in_progress = 0;
}

void ident_key(int32_t mode, TimedLight& ident, Actions& out) {
    if (mode == kXpndrOn) {
        ident.on = 1;
        // This light counts up from 0, so pressing IDENT again while it is lit restarts the full
        // period.
        ident.countdown = 0;
    }
    out.sound(kSoundButtonPress);
}

FixedText<8> code_window_text(const SquawkEntry& entry, uint32_t code_bcd) {
    FixedText<8> t;
    if (entry.in_progress != 0) {
        const int32_t typed = clamp_int(entry.count, 0, 4);
        // Places not yet typed are blank: after 1 and 2 the window holds "12" and two spaces.
        for (int32_t i = 0; i < 4; ++i) t.text[i] = i < typed ? entry.digits[i] : ' ';
        t.text[4] = '\0';
    } else {
        // Four octal digits: a wider value from the simulator would not fit the window.
        format_bounded(t.text, sizeof t.text, "%04x", code_bcd & 0xFFFFu);
    }
    return t;
}

int32_t ident_light(TimedLight& ident) {
    if (ident.on == 0) return 0;
    // Calls 1 to 18 return 1; the 19th passes the limit, switches off and returns 0.
    if (++ident.countdown > kLightEvaluations) {
        ident.on = 0;
        ident.countdown = 0;
    }
    return ident.on;
}

int32_t timed_light(TimedLight& light) {
    // Saved before the countdown, so the call that switches the light off still reports it lit.
    // Started at 18, it is lit for 18 calls.
    const int32_t lit = light.on;
    if (light.on != 0 && --light.countdown <= 0) {
        light.on = 0;
        light.countdown = 0;
    }
    return lit;
}

// ---- audio control panel ------------------------------------------------------------------------
namespace {

// A COM key: both on, the other one stays alone; the other one on, both; this one off, it alone.
void com_key(int32_t own, int32_t other, int32_t both, uint32_t own_alone, uint32_t other_alone, Actions& out) {
    if (both != 0) {
        out.key(other_alone);
        out.key(key::both_com_audio_set, 0);
    } else if (other != 0) {
        out.key(key::both_com_audio_set, 1);
    } else if (own == 0) {
        // Reached with neither COM on. If this one is already on alone, nothing is sent and the
        // key just sounds.
        out.key(own_alone);
    }
    out.sound(kSoundButtonPress);
}

}  // namespace

void com1_key(const AudioSim& s, Actions& out) {
    com_key(s.com1, s.com2, s.both_com, key::com1_audio_select, key::com2_audio_select, out);
}

void com2_key(const AudioSim& s, Actions& out) {
    com_key(s.com2, s.com1, s.both_com, key::com2_audio_select, key::com1_audio_select, out);
}

void voice_key(TimedLight& light, Actions& out) {
    light.on = 1;
    // timed_light counts down, so the full period is loaded here rather than 0.
    light.countdown = kLightEvaluations;
    out.key(key::both_com_audio_set, 1);
    out.key(key::nav1_audio_voice);
    out.key(key::nav2_audio_voice);
    out.key(key::adf_audio_voice);
    out.key(key::marker_audio_set, 0);
    out.sound(kSoundButtonPress);
}

void reset_key(const AudioSim& s, TimedLight& light, Actions& out) {
    light.on = 1;
    light.countdown = kLightEvaluations;
    out.key(key::com1_audio_select);
    // Sent only when both are on. Unlike the voice key, reset leaves COM1 alone and sets the
    // marker audio to 1.
    if (s.both_com != 0) out.key(key::both_com_audio_set, 0);
    out.key(key::nav1_audio_voice);
    out.key(key::nav2_audio_voice);
    out.key(key::adf_audio_voice);
    out.key(key::marker_audio_set, 1);
    out.sound(kSoundButtonPress);
}

void listen_key(uint32_t toggle_event, Actions& out) {
    out.key(toggle_event);
    out.sound(kSoundButtonPress);
}

}  // namespace orva::pedestal

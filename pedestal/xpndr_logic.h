// Transponder and audio control panel decisions. The transponder mode and the code being typed
// exist only here; the code itself and the audio selections are the simulator's.
#pragma once

#include <cstdint>

#include "module/actions.h"
#include "module/numeric.h"

namespace orva::pedestal {

enum TransponderMode : int32_t { kXpndrOff = 0, kXpndrStby = 1, kXpndrOn = 2 };

struct SquawkEntry {
    int32_t in_progress = 0;
    int32_t count = 0;  // digits typed, 0..4
    char digits[4] = {' ', ' ', ' ', ' '};
};

struct TimedLight {
    int32_t on = 0;
    int32_t countdown = 0;
};

// The mode knob: one position left (-1) or right (+1); the mode is stored at every change.
void mode_knob(int32_t& mode, int32_t direction, Actions& out);
// C starts (or restarts) an entry; the digit keys fill it and the fourth sends the code.
void clear_key(int32_t mode, SquawkEntry& entry, Actions& out);
void digit_key(int32_t mode, SquawkEntry& entry, int32_t digit, Actions& out);
// IDENT lights for 18 evaluations of its light, in XPDR only.
void ident_key(int32_t mode, TimedLight& ident, Actions& out);

// The code window: the digits typed so far from the left during an entry, else the simulator's code.
FixedText<8> code_window_text(const SquawkEntry& entry, uint32_t code_bcd);

// One evaluation of the ident light: lit while ident is active; it ends after 18.
int32_t ident_light(TimedLight& ident);
// One evaluation of the VOICE or RESET light: lit on the 18 evaluations after the press.
int32_t timed_light(TimedLight& light);

// ---- audio control panel ------------------------------------------------------------------------
// The COM selections the keys decide on.
struct AudioSim {
    int32_t com1 = 0;      // COM1 listened to
    int32_t com2 = 0;      // COM2 listened to
    int32_t both_com = 0;  // both COM listened to
};

// The COM keys toggle their own receiver while keeping at least one COM receiver on.
void com1_key(const AudioSim& s, Actions& out);
void com2_key(const AudioSim& s, Actions& out);
// VOICE: both COM, the navigation receivers filtered, marker audio off. RESET: COM1 only with the
// marker audio on.
void voice_key(TimedLight& light, Actions& out);
void reset_key(const AudioSim& s, TimedLight& light, Actions& out);
// The receiver keys NAV1, NAV2, ADF and MKRS toggle their audio.
void listen_key(uint32_t toggle_event, Actions& out);

}  // namespace orva::pedestal

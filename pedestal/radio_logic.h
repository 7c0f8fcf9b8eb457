// Radio management panel decisions: the two frequency windows, the dual knob, the transfer key and
// SEL. The COM and NAV frequencies live in the simulator and change only by key events; the ADF
// standby frequency lives here, because the simulator keeps none.
#pragma once

#include <cstdint>

#include "module/actions.h"
#include "module/numeric.h"
#include "module/panel_interface.h"

namespace orva::pedestal {

enum Receiver : int32_t { kCom1 = 0, kCom2 = 1, kNav1 = 2, kNav2 = 3, kAdf = 4, kReceiverCount = 5 };

// The panel's own state, for the life of the module (not stored).
struct RadioPanel {
    int32_t selected = kCom1;
    int32_t adf_standby = 2000;  // tenths of a kilohertz, 1000..16999
    int32_t sel_on[3] = {0, 0, 0};  // SEL flags of NAV1, NAV2, ADF
};

// The simulator's side of one COM or NAV receiver: its tokens and its tuning events.
struct ReceiverTuning {
    panel::Token active;
    panel::Token standby;
    uint32_t whole_dec, whole_inc, fraction_dec, fraction_inc, swap;
};
// Null for the ADF and anything out of range.
const ReceiverTuning* receiver_tuning(int32_t receiver);

// The ADF frequency as the simulator holds it: hundreds, tens and units in one value, thousands
// and tenths in the other.
struct AdfActive {
    uint32_t main = 0;
    uint32_t ext = 0;
};

using FrequencyText = FixedText<8>;

// "1XY.ZW" plus the third kHz digit that four BCD digits leave out (118.025 is held as 1802).
FrequencyText com_nav_frequency_text(uint32_t bcd);
// "0352.50" for 352.5 kHz.
FrequencyText adf_active_text(const AdfActive& adf);
// "0200.00" for a standby of 2000.
FrequencyText adf_standby_text(int32_t tenths);

enum class KnobStep : uint8_t { coarse_down, coarse_up, fine_down, fine_up };

// The ADF standby after one knob step: 10 kHz coarse, 0.5 kHz fine, wrapping within 1000..16999.
int32_t adf_knob_step(int32_t tenths, KnobStep step);

// The ADF active frequency in tenths of a kilohertz, as the standby would hold it.
int32_t adf_tenths(const AdfActive& adf);

// ---- keys and knob ------------------------------------------------------------------------------
void select_receiver(RadioPanel& p, int32_t receiver, Actions& out);
void knob_step(RadioPanel& p, KnobStep step, Actions& out);
// Swaps active and standby of the selected receiver; for the ADF the panel value goes to the
// simulator and the old active frequency becomes the standby.
void transfer_key(RadioPanel& p, const AdfActive& adf, Actions& out);
void sel_key(RadioPanel& p, Actions& out);
void power_switch(Actions& out);

// The SEL light: the selected NAV1, NAV2 or ADF receiver's flag; off for COM.
int32_t sel_light(const RadioPanel& p);

}  // namespace orva::pedestal

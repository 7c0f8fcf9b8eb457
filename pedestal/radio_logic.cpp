/*
 * Decides what the radio panel shows and sends, without touching the simulator itself: values come
 * in as arguments and key events and sounds leave through Actions. COM and NAV actions look up a
 * row of kTuning and send its event, leaving the panel state alone. The ADF has no row; its
 * standby is stepped and swapped in RadioPanel, in tenths of a kilohertz, and turned into packed
 * digits when it is sent. SEL flags are likewise kept in RadioPanel and sent on each change.
 */
#include "pedestal/radio_logic.h"

#include "module/sim_names.h"
#include "module/sounds.h"

namespace orva::pedestal {
namespace {

constexpr int32_t kAdfLowest = 1000;    // 100.0 kHz
constexpr int32_t kAdfHighest = 16999;  // 1699.9 kHz

// Indexed directly by the Receiver value, so the rows must stay in the order COM1, COM2, NAV1,
// NAV2.
constexpr ReceiverTuning kTuning[4] = {
    {var::com1_active, var::com1_standby, key::com1_standby_whole_dec, key::com1_standby_whole_inc,
     key::com1_standby_fraction_dec, key::com1_standby_fraction_inc, key::com1_swap},
    {var::com2_active, var::com2_standby, key::com2_standby_whole_dec, key::com2_standby_whole_inc,
     key::com2_standby_fraction_dec, key::com2_standby_fraction_inc, key::com2_swap},
    {var::nav1_active, var::nav1_standby, key::nav1_standby_whole_dec, key::nav1_standby_whole_inc,
     key::nav1_standby_fraction_dec, key::nav1_standby_fraction_inc, key::nav1_swap},
    {var::nav2_active, var::nav2_standby, key::nav2_standby_whole_dec, key::nav2_standby_whole_inc,
     key::nav2_standby_fraction_dec, key::nav2_standby_fraction_inc, key::nav2_swap},
};

// Same order as RadioPanel::sel_on; both are indexed by selected - kNav1.
constexpr uint32_t kSelEvents[3] = {key::nav1_audio_set, key::nav2_audio_set, key::adf_audio_set};

// Group 0 is the lowest digit: nibble(0x1802, 3) is 1. Nothing limits the result to 9, so callers
// must expect up to 15.
int32_t nibble(uint32_t v, int group) { return static_cast<int32_t>((v >> (4 * group)) & 0xF); }

// Packs the last four decimal digits, one per nibble: 3525 becomes 0x3525. Expects a value that is
// not negative.
uint32_t bcd4(int32_t v) {
    return static_cast<uint32_t>(((v / 1000) % 10) << 12 | ((v / 100) % 10) << 8 | ((v / 10) % 10) << 4 | (v % 10));
}

}  // namespace

const ReceiverTuning* receiver_tuning(int32_t receiver) {
    return receiver >= kCom1 && receiver <= kNav2 ? &kTuning[receiver] : nullptr;
}

FrequencyText com_nav_frequency_text(uint32_t bcd) {
    // Formatted apart and then cut: a digit group above 9 makes the text longer than the window.
    char digits[32];
    // The leading 1 is fixed text, as the value holds just the four digits after it: 0x1802 gives
    // "118.02".
    const size_t n = format_bounded(digits, sizeof digits, "1%d%d.%d%d", nibble(bcd, 3), nibble(bcd, 2),
                                    nibble(bcd, 1), nibble(bcd, 0));
    // Channels are 25 kHz apart, so a last digit of 2 or 7 stands for 25 or 75: "118.02" becomes
    // "118.025", while "118.05" becomes "118.050". The length test makes sure that digits[5] was
    // written.
    const bool quarter = n >= 6 && (digits[5] == '2' || digits[5] == '7');
    FrequencyText t;
    format_bounded(t.text, sizeof t.text, quarter ? "%s5" : "%s0", digits);
    return t;
}

FrequencyText adf_active_text(const AdfActive& adf) {
    char digits[32];
    // With main 0x0234 and ext 0x0105 this gives "1234.5", and the zero added below makes
    // "1234.50".
    format_bounded(digits, sizeof digits, "%d%d%d%d.%d", nibble(adf.ext, 2), nibble(adf.main, 2),
                   nibble(adf.main, 1), nibble(adf.main, 0), nibble(adf.ext, 0));
    FrequencyText t;
    format_bounded(t.text, sizeof t.text, "%s0", digits);
    return t;
}

FrequencyText adf_standby_text(int32_t tenths) {
    char digits[32];
    format_bounded(digits, sizeof digits, "%07.2f", tenths / 10.0);
    FrequencyText t;
    format_bounded(t.text, sizeof t.text, "%s0", digits);  // the window shows the first seven
    return t;
}

// The range holds 16000 values, so a wrap adds or takes 16000 less the step, keeping the offset:
// coarse down from 1050 gives 16950, and coarse up from there gives 1050 again. Fine up from 16995
// gives 1000.
int32_t adf_knob_step(int32_t v, KnobStep step) {
    switch (step) {
        case KnobStep::coarse_down:
            return (v >= 100 && v < 1100) ? v + 15900 : v - 100;
        case KnobStep::coarse_up:
            return v + 100 > kAdfHighest ? v - 15900 : v + 100;
        case KnobStep::fine_down:
            return (v >= 5 && v <= 1004) ? v + 15995 : v - 5;
        case KnobStep::fine_up:
            return v + 5 > kAdfHighest ? v - 15995 : v + 5;
    }
    return v;
}

// Main 0x0352 with ext 0x0005 gives 3000 + 500 + 20 + 5 = 3525.
int32_t adf_tenths(const AdfActive& adf) {
    return nibble(adf.ext, 2) * 10000 + nibble(adf.main, 2) * 1000 + nibble(adf.main, 1) * 100 +
           nibble(adf.main, 0) * 10 + nibble(adf.ext, 0);
}

void select_receiver(RadioPanel& p, int32_t receiver, Actions& out) {
    if (receiver >= kCom1 && receiver < kReceiverCount) p.selected = receiver;
    out.sound(kSoundButtonPress);
}

void knob_step(RadioPanel& p, KnobStep step, Actions& out) {
    if (const ReceiverTuning* r = receiver_tuning(p.selected)) {
        switch (step) {
            case KnobStep::coarse_down: out.key(r->whole_dec); break;
            case KnobStep::coarse_up: out.key(r->whole_inc); break;
            case KnobStep::fine_down: out.key(r->fraction_dec); break;
            case KnobStep::fine_up: out.key(r->fraction_inc); break;
        }
    } else if (p.selected == kAdf) {
        p.adf_standby = adf_knob_step(p.adf_standby, step);
    }
    out.sound(kSoundButtonPress);
}

void transfer_key(RadioPanel& p, const AdfActive& adf, Actions& out) {
    if (const ReceiverTuning* r = receiver_tuning(p.selected)) {
        out.key(r->swap);
    } else if (p.selected == kAdf) {
        // Taken before the next statement overwrites the standby, otherwise the old active
        // frequency would be sent back.
        const int32_t v = clamp_int(p.adf_standby, kAdfLowest, kAdfHighest);
        // A frequency the panel cannot tune (nothing set, or digit groups above 9) comes back
        // inside the knob's range, so the window and the next transfer stay within theirs.
        p.adf_standby = clamp_int(adf_tenths(adf), kAdfLowest, kAdfHighest);
        // Four digits fit the event's value, so the ten-thousands digit, at most 1, is told by the
        // choice of event: 3525 goes out as adf_set with 0x3525, 12345 as adf_set_thousands with
        // 0x2345.
        out.key(v < 10000 ? key::adf_set : key::adf_set_thousands, static_cast<int32_t>(bcd4(v % 10000)));
    }
    out.sound(kSoundButtonPress);
}

void sel_key(RadioPanel& p, Actions& out) {
    if (p.selected >= kNav1 && p.selected <= kAdf) {
        // The range test above keeps the index within 0..2. With a COM receiver selected the key
        // just sounds.
        int32_t& on = p.sel_on[p.selected - kNav1];
        on = on != 0 ? 0 : 1;
        out.key(kSelEvents[p.selected - kNav1], on);
    }
    out.sound(kSoundButtonPress);
}

void power_switch(Actions& out) {
    out.key(key::radio_power_toggle);
    out.sound(kSoundClick);
}

int32_t sel_light(const RadioPanel& p) {
    return (p.selected >= kNav1 && p.selected <= kAdf) ? p.sel_on[p.selected - kNav1] : 0;
}

}  // namespace orva::pedestal

/*
 * Works out a key press purely on the caller's data: ecam_panel_key edits the EcamPanel it is
 * given and queues sounds and the setting in out. EMER CANC, CLR and the keys that pick a page go
 * through page_key_step, which settles pending requests; ALL, TO CONFIG and INTEG LT bypass it. No
 * state is kept between presses.
 */
#include "ecam/page_keys_logic.h"

namespace orva::ecam {
namespace {

// A request that is none or already acknowledged is left alone, so the override is set just when
// something was pending.
void acknowledge(int32_t& request, EcamPanel& p) {
    if (request != kRequestRaised) return;
    request = kRequestAcknowledged;
    p.selection.manual_override = 1;
}

// ENG and F/CTL pressed on their own page go on to the cruise page.
void choose(EcamPanel& p, int32_t page, bool second_press_cruise, Actions& out) {
    // With ENG showing, ENG gives cruise; pressed again, the page differs and ENG returns. PRESS
    // on its own page stays there.
    p.selection.page = second_press_cruise && p.selection.page == page ? kSdCruise : page;
    page_key_step(p, out);
}

}  // namespace

void page_key_step(EcamPanel& p, Actions& out) {
    SdRequests& r = p.requests;
    for (int32_t* request : {&r.tank_fuel, &r.fuel_on_board, &r.oil, &r.vacuum, &r.electrical, &r.hydraulic,
                             &r.engine_off})
        acknowledge(*request, p);
    p.selection.temporary_fctl = 0;
    p.selection.all_cycling = 0;
    out.sound(kSoundButtonPress);
}

void ecam_panel_key(EcamKey key, bool on_ground, EcamPanel& p, Actions& out) {
    switch (key) {
        case EcamKey::integ_lt:
            p.integ_light = p.integ_light != 0 ? 0 : 1;
            out.sound(kSoundClick);
            out.setting("IntegLight", p.integ_light);
            break;
        case EcamKey::to_config:
            if (on_ground) p.checklist_mode = 1;
            out.sound(kSoundButtonPress);
            break;
        case EcamKey::emer_canc:
            p.warning_acknowledged = 1;
            page_key_step(p, out);
            break;
        case EcamKey::eng: choose(p, kSdEng, true, out); break;
        case EcamKey::press: choose(p, kSdPress, false, out); break;
        case EcamKey::elec: choose(p, kSdElec, false, out); break;
        case EcamKey::hyd: choose(p, kSdHyd, false, out); break;
        case EcamKey::fuel: choose(p, kSdFuel, false, out); break;
        case EcamKey::door: choose(p, kSdDoor, false, out); break;
        case EcamKey::wheel: choose(p, kSdWheel, false, out); break;
        case EcamKey::fctl: choose(p, kSdFctl, true, out); break;
        case EcamKey::all:
            p.selection.all_cycling = p.selection.all_cycling != 0 ? 0 : 1;
            out.sound(kSoundButtonPress);
            break;
        case EcamKey::clr:
            // Back to the memo list and to the automatic page: the next update is a first choice.
            p.checklist_mode = 0;
            p.selection.auto_phase = 0;
            page_key_step(p, out);  // its press is CLR's
            // Has to follow page_key_step: with a raised oil request that step sets the override
            // to 1, which CLR must undo.
            p.selection.manual_override = 0;
            break;
    }
}

// Works one way: the battery coming back on does not relight anything.
void integ_light_with_battery(int32_t battery_master, int32_t& integ_light) {
    if (battery_master == 0) integ_light = 0;
}

}  // namespace orva::ecam

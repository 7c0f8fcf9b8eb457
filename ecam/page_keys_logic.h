// ECAM control panel decisions: the page keys, ALL, CLR, TO CONFIG, EMER CANC and the INTEG LT
// switch, on the page selection and page requests the system display shares. Values in, actions
// out; ecam/page_keys.cpp reads the shared state, carries the actions out and stores the values.
#pragma once

#include <cstdint>

#include "ecam/sd_logic.h"
#include "module/actions.h"

namespace orva::ecam {

enum class EcamKey : uint8_t { integ_lt, to_config, emer_canc, eng, press, elec, hyd, fuel, door, wheel, fctl, all, clr };

// What the keys change.
struct EcamPanel {
    SdSelection selection;
    SdRequests requests;
    int32_t checklist_mode = 0;         // ewd_checklist_mode: 0 memo list, 1 take-off checklist
    int32_t warning_acknowledged = 0;   // master_warning_acknowledged
    int32_t integ_light = 0;
};

// A key pressed (clicked or from the keyboard). TO CONFIG works on the ground only.
void ecam_panel_key(EcamKey key, bool on_ground, EcamPanel& panel, Actions& out);

// Shared by EMER CANC, the page keys and CLR: every pending page request acknowledged (and the
// next change of the automatic choice told to leave the page), the temporary F/CTL page and ALL
// ended, the press.
void page_key_step(EcamPanel& panel, Actions& out);

// The battery master off switches the integral lighting off (no setting is written).
void integ_light_with_battery(int32_t battery_master, int32_t& integ_light);

}  // namespace orva::ecam

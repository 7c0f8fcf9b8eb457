// The ECAM control panel's keys, for the keyboard shortcuts too: a key acts as its hot spot does.
#pragma once

#include "ecam/page_keys_logic.h"

namespace orva::page_keys {

void press(ecam::EcamKey key);

}  // namespace orva::page_keys

namespace orva::ecam {

// The keys the keyboard shortcuts work.
inline void integ_light_switch() { page_keys::press(EcamKey::integ_lt); }  // INTEG LT, stored
inline void to_config_key() { page_keys::press(EcamKey::to_config); }      // on the ground only
inline void clr_key() { page_keys::press(EcamKey::clr); }                  // memo list, automatic page
inline void emer_canc_key() { page_keys::press(EcamKey::emer_canc); }      // warning and pending page

}  // namespace orva::ecam

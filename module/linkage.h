// The two records the simulator finds by name in the module.
#pragma once

#include "module/panel_interface.h"

inline constexpr size_t kGaugeCount = 41;

extern "C" {
extern orva::panel::ImportTableRecord ImportTable;
extern orva::panel::LinkageRecord<kGaugeCount> Linkage;
}

namespace orva {

// The seven element-list routines shared by every header: each forwards to the host's service of
// the same role for the first gauge of the linkage list.
void ORVA_STDCALL gauge_query();
void ORVA_STDCALL gauge_install(void* resource_handle);
void ORVA_STDCALL gauge_initialize();
void ORVA_STDCALL gauge_update();
void ORVA_STDCALL gauge_generate(uint32_t phase);
void ORVA_STDCALL gauge_draw();
void ORVA_STDCALL gauge_kill();

}  // namespace orva

// ImportTable and Linkage: what the simulator looks up in the module, and the routines they name.
#include "module/linkage.h"

#include "module/gauge.h"

namespace orva {

// The 41 gauges, each defined in its own file by cockpit name.
namespace baro { extern GaugeHeader header; }  // guidance/baro.cpp
namespace fcu { extern GaugeHeader header; }  // guidance/fcu.cpp
namespace mcp { extern GaugeHeader header; }  // guidance/mcp.cpp
namespace fd { extern GaugeHeader header; }  // guidance/fd.cpp
namespace airspeed { extern GaugeHeader header; }  // pfd/airspeed.cpp
namespace stdby_altimeter { extern GaugeHeader header; }  // pfd/stdby_altimeter.cpp
namespace lights { extern GaugeHeader header; }  // pedestal/lights.cpp
namespace landing_gear { extern GaugeHeader header; }  // pedestal/landing_gear.cpp
namespace gear_lever { extern GaugeHeader header; }  // pedestal/gear_lever.cpp
namespace parking_brake { extern GaugeHeader header; }  // pedestal/parking_brake.cpp
namespace spoilers { extern GaugeHeader header; }  // pedestal/spoilers.cpp
namespace radio { extern GaugeHeader header; }  // pedestal/radio.cpp
namespace xpndr { extern GaugeHeader header; }  // pedestal/xpndr.cpp
namespace audio { extern GaugeHeader header; }  // pedestal/audio.cpp
namespace clock { extern GaugeHeader header; }  // pedestal/clock.cpp
namespace ddrmi { extern GaugeHeader header; }  // pfd/ddrmi.cpp
namespace ewd { extern GaugeHeader header; }  // ecam/ewd.cpp
namespace ewd_for_vc { extern GaugeHeader header; }  // ecam/ewd_for_vc.cpp
namespace flaps { extern GaugeHeader header; }  // pedestal/flaps.cpp
namespace warnings { extern GaugeHeader header; }  // ecam/warnings.cpp
namespace rudder_trim { extern GaugeHeader header; }  // pedestal/rudder_trim.cpp
namespace page_keys { extern GaugeHeader header; }  // ecam/page_keys.cpp
namespace engine_starters { extern GaugeHeader header; }  // overhead/engine_starters.cpp
namespace standby_attitude { extern GaugeHeader header; }  // pfd/standby_attitude.cpp
namespace sd { extern GaugeHeader header; }  // ecam/sd.cpp
namespace throttle { extern GaugeHeader header; }  // guidance/throttle.cpp
namespace sd_bottom { extern GaugeHeader header; }  // ecam/sd_bottom.cpp
namespace alpha_floor { extern GaugeHeader header; }  // guidance/alpha_floor.cpp
namespace heat { extern GaugeHeader header; }  // overhead/heat.cpp
namespace ac_elec { extern GaugeHeader header; }  // overhead/ac_elec.cpp
namespace fuel_hyd { extern GaugeHeader header; }  // overhead/fuel_hyd.cpp
namespace fire { extern GaugeHeader header; }  // overhead/fire.cpp
namespace adirs { extern GaugeHeader header; }  // overhead/adirs.cpp
namespace pfd { extern GaugeHeader header; }  // pfd/pfd.cpp
namespace nd { extern GaugeHeader header; }  // nd/nd.cpp
namespace nd_fake { extern GaugeHeader header; }  // nd/nd_fake.cpp
namespace nd_for_vc { extern GaugeHeader header; }  // nd/nd_for_vc.cpp
namespace chrono { extern GaugeHeader header; }  // pedestal/chrono.cpp
namespace navdata { extern GaugeHeader header; }  // fms/navdata.cpp
namespace mcdu { extern GaugeHeader header; }  // fms/mcdu.cpp
namespace kb { extern GaugeHeader header; }  // fms/kb.cpp

namespace {

// Does nothing, but gives the init slot of Linkage a routine that can be called.
void ORVA_STDCALL module_init() {}
void ORVA_STDCALL module_deinit() {}

// The element-list routines act on the first gauge of the list, as the header routines of this
// header generation do; the host drives every other gauge's tree itself.
ElementHeader* first_root() { return instance_root(Linkage.gauges[0]); }

}  // namespace

// The table pointer starts null in ImportTable and is read again on each call, so a call made
// before the host has filled it does nothing. A service the host left null is skipped in the same
// way. The six routines below keep this pattern.
void ORVA_STDCALL gauge_query() {
    if (auto* t = ImportTable.panels.table; t != nullptr && t->element_list_query != nullptr)
        t->element_list_query(first_root());
}
// The resource handle is passed on untouched; nothing here keeps it or looks into it. first_root()
// is evaluated only once both checks have passed.
void ORVA_STDCALL gauge_install(void* resource_handle) {
    if (auto* t = ImportTable.panels.table; t != nullptr && t->element_list_install != nullptr)
        t->element_list_install(first_root(), resource_handle);
}
// The root is looked up again on each call, not remembered from install, so a changed first entry
// or element list takes effect at once.
void ORVA_STDCALL gauge_initialize() {
    if (auto* t = ImportTable.panels.table; t != nullptr && t->element_list_initialize != nullptr)
        t->element_list_initialize(first_root());
}
// Reaches only the tree under Linkage.gauges[0], whichever header the call came through, because
// all headers built by gauge_header share this one routine.
void ORVA_STDCALL gauge_update() {
    if (auto* t = ImportTable.panels.table; t != nullptr && t->element_list_update != nullptr)
        t->element_list_update(first_root());
}
// The phase is handed on as it came; no value is filtered or given a meaning here.
void ORVA_STDCALL gauge_generate(uint32_t phase) {
    if (auto* t = ImportTable.panels.table; t != nullptr && t->element_list_generate != nullptr)
        t->element_list_generate(first_root(), phase);
}
// The host's service for this role is called element_list_plot, so the names differ here while the
// forwarding is the same.
void ORVA_STDCALL gauge_draw() {
    if (auto* t = ImportTable.panels.table; t != nullptr && t->element_list_plot != nullptr)
        t->element_list_plot(first_root());
}
// Releases nothing itself and leaves both records as they were. Any cleanup is up to the host's
// service, and without one the call has no effect.
void ORVA_STDCALL gauge_kill() {
    if (auto* t = ImportTable.panels.table; t != nullptr && t->element_list_kill != nullptr)
        t->element_list_kill(first_root());
}

}  // namespace orva

#if defined(_WIN32)
// Puts the symbol in the DLL's export table. Together with extern "C", which keeps the C++
// namespace and type decoration off the name, this lets a lookup by plain name find the record.
#define ORVA_EXPORT __declspec(dllexport)
#else
// Keeps the symbol visible to a lookup by name even when the library is built with hidden
// visibility as the default.
#define ORVA_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Must stay writable: the table pointer beside the panels id is null here and is filled in from
// outside, and the gauge routines above read it from this record. The zero pair closes the list.
ORVA_EXPORT orva::panel::ImportTableRecord ImportTable = {
    {orva::panel::kPanelsImportId, nullptr},
    {0, nullptr},
};

// Position matters: the baro header in slot 0 is the one first_root() uses, so putting another
// gauge in front changes which tree the seven shared routines act on. A new gauge needs its extern
// declaration above, an entry before the closing nullptr and a kGaugeCount raised by one.
// Forgetting the count leaves too many initialisers for the array, while dropping an entry without
// lowering it leaves an extra null slot at the end.
ORVA_EXPORT orva::panel::LinkageRecord<kGaugeCount> Linkage = {
    orva::panel::kGaugeModuleId,
    orva::module_init,
    orva::module_deinit,
    0,
    0,
    orva::panel::kLinkageVersion,
    {
        // In the order the simulator lists them.
        &orva::baro::header,
        &orva::fcu::header,
        &orva::mcp::header,
        &orva::fd::header,
        &orva::airspeed::header,
        &orva::stdby_altimeter::header,
        &orva::lights::header,
        &orva::landing_gear::header,
        &orva::gear_lever::header,
        &orva::parking_brake::header,
        &orva::spoilers::header,
        &orva::radio::header,
        &orva::xpndr::header,
        &orva::audio::header,
        &orva::clock::header,
        &orva::ddrmi::header,
        &orva::ewd::header,
        &orva::ewd_for_vc::header,
        &orva::flaps::header,
        &orva::warnings::header,
        &orva::rudder_trim::header,
        &orva::page_keys::header,
        &orva::engine_starters::header,
        &orva::standby_attitude::header,
        &orva::sd::header,
        &orva::throttle::header,
        &orva::sd_bottom::header,
        &orva::alpha_floor::header,
        &orva::heat::header,
        &orva::ac_elec::header,
        &orva::fuel_hyd::header,
        &orva::fire::header,
        &orva::adirs::header,
        &orva::pfd::header,
        &orva::nd::header,
        &orva::nd_fake::header,
        &orva::nd_for_vc::header,
        &orva::chrono::header,
        &orva::navdata::header,
        &orva::mcdu::header,
        &orva::kb::header,
        nullptr,
    },
};

}  // extern "C"

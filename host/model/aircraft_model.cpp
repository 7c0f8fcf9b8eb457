/*
 * Fans configuration, key events and time steps out to a list of systems that share one Aircraft
 * state. The constructor builds the systems and gathers their key handlers into one table, through
 * which a key reaches its single handler. Configuring and stepping visit the systems in list
 * order, and the change counter rises before the state is touched.
 */
#include "host/model/aircraft_model.h"

#include <stdexcept>
#include <string>

#include "host/model/model_math.h"

namespace orva::host {

void KeyTable::on(uint32_t event, Handler handler) {
    // emplace keeps an existing entry and returns false, so a second registration throws instead
    // of replacing the first handler.
    if (!handlers_.emplace(event, std::move(handler)).second) {
        const KeyName* name = find_key(event);
        throw std::logic_error(std::string("key event handled twice: ") + (name != nullptr ? name->name : "?"));
    }
}

bool KeyTable::apply(uint32_t event, uint32_t value) const {
    auto it = handlers_.find(event);
    if (it == handlers_.end()) return false;
    it->second(value);
    return true;
}

double AircraftModel::lat_units(double deg) { return model::lat_units(deg); }
double AircraftModel::lon_units(double deg) { return model::lon_units(deg); }
double AircraftModel::lat_degrees(double units) { return model::lat_degrees(units); }
double AircraftModel::lon_degrees(double units) { return model::lon_degrees(units); }

AircraftModel::AircraftModel(SimState& state) : a_(state) {
#define ORVA_MAKE_SYSTEM(name) systems_.push_back(make_##name(a_));
    // The order of this list fixes the order in which systems configure, settle and step.
    ORVA_MODEL_SYSTEMS(ORVA_MAKE_SYSTEM)
#undef ORVA_MAKE_SYSTEM
    for (auto& s : systems_) s->keys(keys_);
}

AircraftModel::~AircraftModel() = default;

void AircraftModel::configure(const nlohmann::json& a) {
    if (!a.is_object()) return;
    ++changes_;
    for (auto& s : systems_) s->configure(a);
    // Any variable set directly, by name or number, after the systems' own keys.
    if (auto it = a.find("tokens"); it != a.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            const panel::Token token = token_from_text(key);
            if (token <= 0) continue;
            if (value.is_number()) a_.s.set(token, value.get<double>());
            if (value.is_string()) a_.s.set_text(token, value.get<std::string>());
        }
    }
    // A separate last pass, so settling sees the variables set directly above.
    for (auto& s : systems_) s->settle();
}

void AircraftModel::apply_key(uint32_t id, uint32_t value) {
    ++changes_;
    keys_.apply(id, value);  // an event no system handles is recorded by the host's trace only
}

void AircraftModel::step(double dt) {
    // Written negated so that a NaN dt is refused along with zero and negative ones.
    if (!(dt > 0)) return;
    ++changes_;
    a_.take_over_external();
    for (auto& s : systems_) s->step(dt);
}

}  // namespace orva::host

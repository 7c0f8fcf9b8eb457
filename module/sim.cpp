/*
 * Reads simulator variables and sends key events through the host's service table. The typed
 * readers share one path: refresh picks the token's record from a static array, read has the host
 * initialise it on first use and look it up again, and the reader takes the member of var_value
 * that suits the variable. With no table yet, numbers read 0, pointers come back null and key
 * events are dropped uncounted.
 */
#include "module/sim.h"

#include <array>

#include "module/linkage.h"
#include "module/numeric.h"

namespace orva::sim {
namespace {

// One record per token the module reads directly. Tokens of this interface stay well below this.
constexpr int kTokenSlots = 1024;

struct TokenRecord {
    panel::ModuleVar record;
    bool initialized;
};

std::array<TokenRecord, kTokenSlots> g_tokens{};
uint32_t g_key_events_sent = 0;

panel::ModuleVar* refresh(panel::Token token) {
    // Before the host has filled ImportTable there is nothing to read: every variable reads 0.
    if (token <= 0 || token >= kTokenSlots || services() == nullptr) return nullptr;
    TokenRecord& slot = g_tokens[static_cast<size_t>(token)];
    // The id goes in before read, because the record is all the host is given to tell which
    // variable is wanted.
    slot.record.id = token;
    read(slot.record, slot.initialized);
    return &slot.record;
}

}  // namespace

panel::PanelsTable* services() { return ImportTable.panels.table; }

void read(panel::ModuleVar& record, bool& initialized) {
    panel::PanelsTable* host = services();
    if (host == nullptr) return;
    // The null check comes first, so a read made too early leaves the flag clear and the first
    // read with a table still initialises.
    if (!initialized) {
        if (host->initialize_var != nullptr) host->initialize_var(&record);
        initialized = true;
    }
    if (host->lookup_var != nullptr) host->lookup_var(&record);
}

double number(panel::Token token) {
    const panel::ModuleVar* r = refresh(token);
    return r != nullptr ? r->var_value.n : 0.0;
}

int32_t integer(panel::Token token) {
    const panel::ModuleVar* r = refresh(token);
    return r != nullptr ? r->var_value.b : 0;
}

uint32_t bits(panel::Token token) {
    const panel::ModuleVar* r = refresh(token);
    return r != nullptr ? r->var_value.d : 0u;
}

double value(panel::Token token) {
    const panel::ModuleVar* r = refresh(token);
    return r != nullptr ? panel::module_var_number(*r) : 0.0;
}

size_t text(panel::Token token, char* out, size_t capacity) {
    const panel::ModuleVar* r = refresh(token);
    const bool is_text = r != nullptr && r->var_type == panel::kVarPVoid;
    return copy_bounded(out, capacity, is_text ? static_cast<const char*>(r->var_value.p) : nullptr, capacity);
}

void send_key(uint32_t event_id, uint32_t value) {
    panel::PanelsTable* host = services();
    if (host == nullptr || host->trigger_key_event == nullptr) return;
    // Counted before the call, so code the host runs during the event already sees the new count.
    ++g_key_events_sent;
    host->trigger_key_event(event_id, value);
}

uint32_t key_events_sent() { return g_key_events_sent; }

const void* named_variable(const char* name) {
    panel::PanelsTable* host = services();
    if (host == nullptr || host->initialize_var_by_name == nullptr) return nullptr;
    // A full record: the host may write all 28 bytes of it.
    panel::ModuleVar record{};
    host->initialize_var_by_name(&record, name);
    return record.var_ptr;
}

double time_seconds() { return number(var::simulation_time); }

}  // namespace orva::sim

#include "guidance/guidance_actions.h"

#include <array>

#include "guidance/sim_values.h"
#include "module/settings.h"
#include "module/sim.h"

namespace orva::guidance {

void perform(const Actions& actions) {
    for (int i = 0; i < actions.count; ++i) {
        const Action& a = actions.items[i];
        switch (a.kind) {
            case Action::Kind::key:
                sim::send_key(a.id, static_cast<uint32_t>(a.value));
                break;
            case Action::Kind::sound:
                play_sound(static_cast<SoundId>(a.id));
                break;
            case Action::Kind::setting:
                write_setting_int(a.setting, a.value);
                break;
        }
    }
}

namespace {

constexpr int kTokenSlots = 1024;

struct Slot {
    panel::ModuleVar record;
    bool initialized;
};

std::array<Slot, kTokenSlots> g_slots{};

// VAR_TYPE numbers of the host's 8-byte types; everything else sits in the low word.
constexpr int32_t kTypeFloat64 = 33;
constexpr int32_t kTypeSif64 = 32;
constexpr int32_t kTypeSint64 = 31;
constexpr int32_t kTypeUint64 = 30;

}  // namespace

double sim_value(panel::Token token) {
    if (token <= 0 || token >= kTokenSlots) return 0.0;
    Slot& slot = g_slots[static_cast<size_t>(token)];
    slot.record.id = token;
    sim::read(slot.record, slot.initialized);
    const panel::UniversalVar& v = slot.record.var_value;
    switch (slot.record.var_type) {
        case kTypeFloat64:
            return v.n;
        case kTypeSint64:
            return static_cast<double>(static_cast<int64_t>(v.raw));
        case kTypeUint64:
            return static_cast<double>(v.raw);
        case kTypeSif64:
            return static_cast<double>(static_cast<int64_t>(v.raw)) / 4294967296.0;
        case panel::kVarNone:
            // A host that leaves the type unset: an integer leaves the high word zero, a double
            // other than 0 never does.
            return (v.raw >> 32) == 0 ? static_cast<double>(v.b) : v.n;
        default:
            return static_cast<double>(v.b);
    }
}

}  // namespace orva::guidance

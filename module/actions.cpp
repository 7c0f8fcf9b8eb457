/*
 * Carries out a filled action list by walking it from first to last and handing each entry to the
 * service its kind names. It also holds the module-wide count that Actions::push raises when a
 * list is full.
 */
#include "module/actions.h"

#include "ecam/ecam_messages.h"
#include "module/settings.h"
#include "module/sim.h"

namespace orva {
namespace {
uint32_t g_action_overflows = 0;
}  // namespace

uint32_t action_overflows() { return g_action_overflows; }
void note_action_overflow() { ++g_action_overflows; }

void perform(const Actions& actions) {
    for (int i = 0; i < actions.count; ++i) {
        const Action& a = actions.items[i];
        switch (a.kind) {
            case Action::Kind::key:
                // The signed value goes out as its 32-bit pattern, so -1 is sent as 4294967295.
                sim::send_key(a.id, static_cast<uint32_t>(a.value));
                break;
            case Action::Kind::sound:
                play_sound(static_cast<SoundId>(a.id));
                break;
            case Action::Kind::setting:
                write_setting_int(a.text, a.value);
                break;
            case Action::Kind::memo_add:
                ecam_memo_update(a.text, a.value, 1);
                break;
            case Action::Kind::memo_remove:
                ecam_memo_update(a.text, a.value, 0);
                break;
        }
    }
}

}  // namespace orva

// An action list as one readable line, for the decision tests: key events by name (with their
// value when not 0), sounds by role, memos with + or -, settings with =.
#pragma once

#include <cstdio>
#include <string>

#include "module/actions.h"
#include "module/sim_names.h"

namespace module_test {

inline std::string trace(const orva::Actions& a) {
    static const char* sounds[] = {"click", "press", "pull",    "flap",  "cavalry", "clicker", "sign",
                                   "chime", "notch", "beep",    "beep3", "traffic", "retard"};
    std::string out;
    for (int i = 0; i < a.count; ++i) {
        const orva::Action& x = a.items[i];
        if (!out.empty()) out += ' ';
        switch (x.kind) {
            case orva::Action::Kind::key: {
                const orva::KeyName* k = orva::find_key(x.id);
                out += k != nullptr ? k->name : "?";
                if (x.value != 0) out += "=" + std::to_string(x.value);
                break;
            }
            case orva::Action::Kind::sound: out += std::string("sound:") + (x.id < 13 ? sounds[x.id] : "?"); break;
            case orva::Action::Kind::setting: out += std::string(x.text) + "=" + std::to_string(x.value); break;
            case orva::Action::Kind::memo_add: out += std::string("memo+") + x.text; break;
            case orva::Action::Kind::memo_remove: out += std::string("memo-") + x.text; break;
        }
    }
    return out;
}

}  // namespace module_test

// What a decision asked for, as a list to compare: key events with their values, sounds and
// settings writes in order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/actions.h"

namespace action_steps {

using orva::Action;
using orva::Actions;

struct Step {
    Action::Kind kind;
    uint32_t id;
    int32_t value;
    std::string setting;
};

inline Step K(uint32_t id, int32_t value = 0) { return {Action::Kind::key, id, value, {}}; }
inline Step S(orva::SoundId s) { return {Action::Kind::sound, static_cast<uint32_t>(s), 0, {}}; }
inline Step W(const char* key, int32_t value) { return {Action::Kind::setting, 0, value, key}; }

inline void expect_steps(const Actions& a, const std::vector<Step>& want, const std::string& what) {
    ASSERT_EQ(a.count, static_cast<int>(want.size())) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        const Action& got = a.items[i];
        EXPECT_EQ(got.kind, want[i].kind) << what << " #" << i;
        EXPECT_EQ(got.id, want[i].id) << what << " #" << i;
        EXPECT_EQ(got.value, want[i].value) << what << " #" << i;
        if (got.kind == Action::Kind::setting) {
            EXPECT_EQ(std::string(got.text), want[i].setting) << what << " #" << i;
        }
    }
}

}  // namespace action_steps

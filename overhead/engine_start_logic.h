// Engine start panel decisions: the mode selector, the master switches and the automatic start
// sequence. Each takes values and fills an action list, so the rules check without a host;
// overhead/engine_starters.cpp reads the simulator and carries them out.
#pragma once

#include <cstdint>

#include "module/actions.h"

namespace orva::overhead {

inline constexpr int32_t kModeCrank = 0;
inline constexpr int32_t kModeNorm = 1;
inline constexpr int32_t kModeIgnStart = 2;

inline constexpr int32_t kSequenceIdle = 0;
inline constexpr int32_t kSequenceEngine1 = 1;
inline constexpr int32_t kSequenceEngine2 = 2;

// What the start sequence watches, engine 1 then engine 2.
struct EngineStartSim {
    double n1[2] = {0, 0};  // 624, 643, percent
    double n2[2] = {0, 0};  // 625, 644, percent
};

// The selector and the sequence, as the panel keeps them.
struct EngineStartPanel {
    int32_t selector = kModeNorm;
    int32_t sequence = kSequenceIdle;
};

// Mode selector one click toward CRANK / toward IGN START. Reaching IGN START (or clicking up
// while there) with the sequence idle starts the sequence on engine 1.
void mode_selector_down(EngineStartPanel& p, Actions& out);
void mode_selector_up(EngineStartPanel& p, Actions& out);

// Master switch of engine 0 or 1: off when it is on (above 0), on otherwise.
void master_switch_press(int engine, double master, Actions& out);

// One call of the gauge callback: crank engine 1 until it has lit, then engine 2, then back to
// NORM (with the chime when engine 2 ended the sequence above 60 % N1).
void start_sequence_step(const EngineStartSim& s, EngineStartPanel& p, Actions& out);

// The picture of a master switch: 1 on, 0 off, whatever value the simulator serves.
int32_t master_switch_picture(double master);

}  // namespace orva::overhead

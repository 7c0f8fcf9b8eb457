// The hostile simulator: a cockpit flown against a simulator that hands out every value it should
// not. Each round sets up a scenario's cockpit (its module, panel, aircraft and simulator folder,
// with one set of outside parts missing), then, with the simulator paused:
//
//   1. every named token, one at a time, through the hostile values of its kind (not a number,
//      endless, 1e300, 0, negative, 2^31 and beyond, BCD digits above 9, texts null, empty, 5000
//      characters long or unterminated before a page nobody may read), each for a few frames;
//      then the sane values again, and every gauge must come back to its normal picture;
//   2. between tokens, clicks on every hot spot of every placed gauge while a token is hostile;
//   3. a storm: all tokens at once at random, with clicks, windows closed and opened and FSUIPC
//      switched off and on; then a storm of garbage alone, after which the pictures come back.
//
// The values one at a time run with the time standing: every window (normal pictures, a value
// held and the recovery, clicks) replays the same stretch of simulator time from one start.
// On every frame: no text past its element (the host's guards), no element value that is not
// finite, no key event whose value came from one. The settings file holds no such number either.
// Seeded: the same options give the same run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/scenario.h"

namespace orva::host {

struct HostileOptions {
    std::string scenario;  // the cockpit to fly: its timeline and expectations are left out
    RunOptions run;        // out_dir holds a folder per round
    uint32_t seed = 1;
    int rounds = 2;           // round i misses the outside parts of hostile_round_faults(i)
    int hold_frames = 2;      // frames each hostile value stays
    int storm_frames = 120;   // frames of each storm
    int values_per_token = 0; // 0: every hostile value of the token's kind; else that many, by seed
    bool verbose = false;     // a line per token on stdout
    // Findings already known (forwarded to whoever builds that gauge), by key: reported, not
    // counted. One that does not come is said, so the list can be kept true; it fails nothing,
    // as what a round finds also depends on the build (a module that stays loaded between rounds
    // on Linux starts the next one where the last left it; a sanitised one is unloaded).
    std::vector<std::string> known;
};

struct HostileReport {
    std::string error;        // the cockpit could not be set up
    int rounds = 0;
    uint64_t frames = 0;
    uint64_t values = 0;      // token values held (one token at a time)
    uint64_t recoveries = 0;  // times every gauge was back to its normal picture
    uint64_t clicks = 0;
    uint64_t storm_frames = 0;
    uint64_t text_overruns = 0;          // texts written past their element, every time
    uint64_t findings = 0;               // every finding not on the known list, counted
    std::vector<std::string> distinct;   // "[key] words": each kind of finding once, with what caused it
    std::vector<std::string> known;      // the same for the known ones that came
    std::vector<std::string> no_longer_found;  // keys of the known list that did not come
    bool ok() const { return error.empty() && findings == 0; }
};

HostileReport run_hostile_simulator(const HostileOptions& options);

// The outside parts round i goes without: none, then all, then each alone, in turn.
std::vector<std::string> hostile_round_faults(int round);

}  // namespace orva::host

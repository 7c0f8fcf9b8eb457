// What a scenario expects of its own trace (its "expect" section): the key events, sounds,
// settings writes and texts it must show. Checked on every run, whatever build or x87 precision,
// so a run is judged by what it does rather than by the bytes of its trace.
//
//   "expect": {
//     "lines":    [{"type": "key", "name": "ap_loc_hold", "count": 1}, {"type": "sound", "call": "play", "count": 0}],
//     "sequence": [{"type": "setting", "key": "FD", "value": "1"}, {"type": "text", "gauge": "FCU", "text": "090"}]
//   }
//
// An entry is a pattern: a trace line matches when each field of the entry is in it with the same
// value. "lines": each entry must match at least one line, or exactly `count` lines. "sequence":
// the entries must match lines in this order (other lines may lie between).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orva::host {

// False (with the reason) when the section is not of the form above.
bool read_expectations(const nlohmann::json& expect, std::string* why);

// The expectations the trace does not meet, each said in words; empty when it meets them all.
std::vector<std::string> unmet_expectations(const nlohmann::json& expect, const std::vector<std::string>& trace);

}  // namespace orva::host

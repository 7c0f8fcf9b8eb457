// The soak: a scenario's whole flight flown again and again in one cockpit, as a simmer's long
// session, with the cost of each frame of the gauges (element callbacks and gauge callbacks of
// every open gauge, the drawing surfaces taking their calls without pixels; neither the
// aircraft model nor the timeline's events) and what the process holds at the end of the first
// flight and at the end of the last: heap, drawing objects, the host's tables and the trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/scenario.h"

namespace orva::host {

struct SoakOptions {
    std::string scenario;  // its timeline is flown; its pictures, texts and expectations are left out
    RunOptions run;
    uint64_t frames = 100000;
};

// What the process holds at one moment.
struct SoakSample {
    uint64_t frame = 0;
    int64_t heap_bytes = -1;    // in use by the process's allocator; -1 where not known
    int64_t draw_objects = -1;  // the module's live GDI objects (draw_objects.h); -1 where not known
    uint64_t draw_objects_made = 0;
    size_t key_events = 0;      // key events the host keeps (let go of each frame, as a long run does)
    size_t trace_lines = 0;     // trace lines a frame of the last flight left in memory, at most
    size_t problems = 0;        // the host's problem list
    size_t named_variables = 0; // named variables the module registered or looked up
    size_t text_tokens = 0;     // texts and served records of the simulator state
    size_t surfaces = 0;        // drawing surfaces
};

struct SoakFigures {
    std::string error;
    uint64_t frames = 0;
    uint64_t flights = 0;       // started, the last perhaps not to its end
    uint64_t flight_frames = 0; // frames of one flight
    size_t gauges = 0;          // placed and open
    double median_us = 0;
    double p99_us = 0;
    double worst_us = 0;
    uint64_t worst_frame = 0;
    // The worst frame on the thread's own clock (posix; -1 elsewhere): what the gauges cost
    // without the time the machine gave to other work.
    double worst_cpu_us = -1;
    uint64_t worst_cpu_frame = 0;
    SoakSample first;  // at the end of the first flight
    SoakSample last;   // at the end
    std::vector<std::string> growth;  // what grew from first to last, in words
    bool ok() const { return error.empty() && growth.empty(); }
};

SoakFigures run_soak(const SoakOptions& options);

}  // namespace orva::host

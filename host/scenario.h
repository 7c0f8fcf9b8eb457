// Scenarios: a JSON file that says which module and panel to load, how long to fly, what the
// simulator state is at the start and what happens when (values set or ramped, keys held, hot
// spots clicked, windows opened, outside parts switched off, pictures and texts taken). The run
// writes a trace of JSON lines; the format is documented in scenarios/README.md.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/host.h"

namespace orva::host {

struct RunOptions {
    std::string out_dir;          // trace.jsonl, snapshots and the simulator folder "sim/" go here
    std::string module_override;  // when set, used instead of the scenario's "module"
    std::string standin_dir;      // where the stand-in libraries (FSSound) are; empty: none
    std::string sounds_dir;       // holds Sound/*.wav, the cockpit's sounds a scenario's "sounds" list copies
    bool keep_cwd = false;        // do not run inside the simulator folder
    // Beside each snapshot that shows drawing surfaces, "<file>.boxes": where the module's
    // DrawText calls wrote, one "left top right bottom" line per box in picture pixels (posix;
    // the first line is "complete" or "incomplete"). The wine comparison reads them.
    bool text_boxes = false;
    // Drawing surfaces with pixels (posix); without, they take every call and draw nothing, as
    // the benchmarks of a frame's cost measure it (a snapshot then shows no module drawing).
    bool pixels = true;
    // Called once the host is set up and the windows are open (tests reach in here).
    std::function<void(Host&)> on_ready;
    // Called after every frame.
    std::function<void(Host&, uint64_t frame)> on_frame;
};

struct RunResult {
    bool ok = false;
    std::string error;
    uint64_t frames = 0;
    std::vector<std::string> trace;  // the lines written to trace.jsonl
    std::vector<std::string> warnings;
    std::vector<std::string> unmet;  // the scenario's expectations its trace does not meet
};

RunResult run_scenario(const nlohmann::json& scenario, const std::string& scenario_dir, const RunOptions& options);
RunResult run_scenario_file(const std::string& path, const RunOptions& options);

// A scenario file (JSON, comments allowed) and the folder its paths are relative to; nullopt with
// `error` said when it cannot be read or is no object.
std::optional<nlohmann::json> read_scenario_file(const std::string& path, std::string* dir, std::string* error);
// The module a scenario names for this build ("module": a path, or {"posix": ..., "windows": ...}),
// from its folder; empty when it names none.
std::string scenario_module_path(const nlohmann::json& scenario, const std::string& dir);

class Run;
class AircraftModel;
class StandIns;
namespace render {
class GaugeRenderer;
}

// A scenario run one frame at a time by a driver with a clock of its own (the live cockpit):
// the same set-up, timeline and trace as run_scenario, frames for as long as the driver goes on.
class ScenarioRun {
  public:
    ScenarioRun(nlohmann::json scenario, std::string scenario_dir, RunOptions options);
    ~ScenarioRun();
    ScenarioRun(const ScenarioRun&) = delete;
    ScenarioRun& operator=(const ScenarioRun&) = delete;

    // Lays out the simulator folder, loads the module and the panel, opens the windows. False
    // with error() when the scenario cannot run.
    bool start();
    // One frame: the timeline's events of the frame, the gauges, the sound log and settings.
    // False with error() when an event has a value of the wrong type.
    bool frame();
    // Actions of the timeline's form done now, before the next frame's gauges ("set",
    // "key_down", "fault", "open_window", ...): traced as the timeline's are.
    bool apply(const nlohmann::json& event);
    // The simulator's pause: the gauges go on, the simulator time, the model and the timeline
    // stand still.
    void set_paused(bool paused);
    // The flight again from its start, as a simulator that reloads it: the simulator state and
    // the aircraft as the scenario sets them up, the timeline from its first event; the module,
    // its gauges and windows, and the simulator's clock go on.
    void rewind();
    // Closes the windows and writes the end line.
    RunResult finish();
    // Hands over the trace lines written since the last call and lets go of the key events
    // kept so far, so a run without end holds no growing history.
    std::vector<std::string> take_trace();

    const std::string& error() const;
    Host& host();
    AircraftModel& model();
    StandIns& standins();
    Trace& trace();
    render::GaugeRenderer* renderer();  // null in a build without the renderer
    std::string simulator_folder() const;
    // The settings file as the module left it (none with the fault no_settings_file).
    std::optional<std::string> settings_text() const;
    uint64_t length() const;  // the scenario's own length in frames
    const nlohmann::json& scenario() const { return scenario_; }

  private:
    nlohmann::json scenario_;
    std::string dir_;
    RunOptions options_;
    std::unique_ptr<Run> run_;
    std::string error_;
    bool started_ = false;
    bool finished_ = false;
};

// Mouse flags from a scenario: "left", "right", "middle", "left_repeat", "any", a number or a
// hex text. 0 when unreadable.
uint32_t parse_mouse_flags(const nlohmann::json& value);
// A 32-bit number from a JSON number or a text ("0x100bb", "65536"). False when unreadable.
bool parse_u32(const nlohmann::json& value, uint32_t* out);

}  // namespace orva::host

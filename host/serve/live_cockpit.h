// The live cockpit: a scenario flown in real time at the panel's frame rate on a thread of its
// own. Other threads (the web server's) hand it commands — clicks, keys, the few controls a
// panel does not have — and take what it shows: the pictures of its windows, its state, the
// lines of its trace. The cockpit never waits for them: a picture is drawn only when someone
// asks for one, each window keeps only its newest picture, and a client that asks slowly gets
// fewer pictures, never a backlog.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/scenario.h"

namespace orva::host {
struct Runway;
namespace render {
struct Bitmap;
}
}  // namespace orva::host

namespace orva::host::serve {

// An answer for a client: the HTTP status and a JSON body.
struct Reply {
    int status = 200;
    std::string body;
};
Reply error_reply(int status, const std::string& message);

// What a client asks of the cockpit. Each kind reads the fields named beside it.
struct Command {
    enum class Kind { click, release, key, release_keys, pause, throttle, start_at, fault, window };
    Kind kind = Kind::click;
    std::string client;   // every kind: who asks (held buttons and keys are its own)
    int32_t window = -1;  // click (at window pixels), window
    std::string gauge;    // click at the pixels of a placed gauge instead of a window
    int32_t nth = 0;      //   and which placement of it
    int32_t x = 0, y = 0;
    uint32_t flags = 0;   // click: mouse flags (left, right or middle single)
    bool hold = false;    // click: the button stays down until release (repeat hot spots)
    uint32_t scan = 0;    // key: scan code 0..255
    bool on = false;      // key (down), pause, fault, window (open)
    double value = 0;     // throttle: the thrust lever, -1 (full reverse) .. 0 (idle) .. 1 (TOGA)
    std::string name;     // start_at: "runway" or "air"; fault: its name
};

struct LiveOptions {
    nlohmann::json scenario;   // as a scenario file holds it (see scenarios/README.md)
    std::string scenario_dir;  // relative paths of the scenario are relative to this
    RunOptions run;            // out_dir, standin_dir, sounds_dir, module_override
    // A client silent this long lets go of the buttons and keys it holds.
    double lease_seconds = 3.0;
};

struct Picture {
    uint64_t frame = 0;  // frames the cockpit had run when it was drawn
    std::shared_ptr<const std::string> png;
};

// The scenario faults the page switches; "no_fsuipc" changes live, the others restart the
// cockpit as the simulator would start again without the part.
inline constexpr const char* kFaultNames[] = {"no_fsuipc",   "no_sound_files",   "no_sound_library",
                                              "no_database", "no_settings_file", "no_directinput"};

// The aircraft object that puts the aircraft on the runway's threshold ready for take-off
// ("runway") or on a ten-mile final at 3000 ft ("air"), from the scenario's own aircraft object
// (its runway, flight plan, navaids and traffic are kept).
nlohmann::json start_position(const nlohmann::json& aircraft, const Runway& runway, const std::string& at);

class LiveCockpit {
  public:
    explicit LiveCockpit(LiveOptions options);
    ~LiveCockpit();
    LiveCockpit(const LiveCockpit&) = delete;
    LiveCockpit& operator=(const LiveCockpit&) = delete;

    // Starts the cockpit thread and waits until the panel is open. False with *error when the
    // scenario cannot run.
    bool start(std::string* error);
    // Ends the run (windows closed, the trace's end line) and the threads.
    void stop();
    bool running() const;
    std::string failure() const;  // why the cockpit stopped by itself ("" while it runs)

    // The panel as the page lays it out: windows, their sizes and gauges with hot spots (JSON).
    std::shared_ptr<const std::string> panel() const;
    // The state after the newest frame (JSON), once a frame later than `after` has run or the
    // timeout has passed.
    std::shared_ptr<const std::string> state(uint64_t after, std::chrono::milliseconds timeout);
    // Trace lines numbered after `since`, at most `max`, as the text of a JSON array of
    // {"seq": n, "line": {...}}; *next gets the newest number.
    std::string events(uint64_t since, size_t max, uint64_t* next) const;
    // The newest picture of a window by day or at night drawn at or after frame `frame`,
    // waiting up to the timeout for it (then the newest there is). Nullopt for a window that
    // does not exist; a picture without png when none could be drawn in time.
    std::optional<Picture> picture(size_t window, bool night, uint64_t frame, std::chrono::milliseconds timeout);
    // Runs a command on the cockpit thread before its next frame and waits for the reply.
    Reply execute(Command command, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    // A client asked for a frame (or sent a command): what it holds down stays held (see
    // lease_seconds).
    void seen(const std::string& client);

    size_t window_count() const;
    std::string sound_folder() const;  // the simulator folder's Sound directory
    uint64_t frames() const;           // frames run
    uint64_t pictures_drawn() const;
    uint64_t pictures_encoded() const;

  private:
    struct Slot {
        Picture latest;                           // what clients get
        bool wanted = false;                      // a client waits for a picture of wanted_frame
        uint64_t wanted_frame = 0;
        std::shared_ptr<const render::Bitmap> drawn;      // cockpit thread: the newest drawing
        std::shared_ptr<const render::Bitmap> to_encode;  // waiting for the encoder
        uint64_t to_encode_frame = 0;
        bool encoding = false;                    // the encoder is on this slot's picture
        uint64_t encoding_frame = 0;              //   which now stands for this frame
    };
    struct Pending {
        Command command;
        std::shared_ptr<std::promise<Reply>> reply;
    };

    void loop();
    bool open_run(const nlohmann::json& scenario, std::string* error);
    void close_run();
    void run_frame();
    void serve_commands();
    Reply perform(const Command& c);
    Reply click(const Command& c);
    Reply restart_with_fault(const std::string& name, bool on);
    void draw_wanted_pictures();
    void encode_pictures();
    void publish_state();
    void take_trace();
    void let_go_of_silent_clients();
    void build_panel();
    void add_line(const std::string& line);
    bool key(uint32_t scan, bool down, const std::string& client);

    LiveOptions options_;
    // Cockpit thread only.
    std::unique_ptr<ScenarioRun> run_;
    nlohmann::json scenario_;  // as run now: the faults the page switched written in
    std::deque<Pending> waiting_;  // taken from commands_, held back until the next frame
    std::map<uint32_t, std::string> keys_down_;  // scan code -> the client holding it
    std::vector<uint32_t> pressed_this_frame_;
    std::string held_by_;  // the client holding a mouse button ("" none)
    bool holding_ = false;
    std::deque<std::chrono::steady_clock::time_point> frame_times_;
    void* keyboard_ = nullptr;

    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the cockpit thread: commands or pictures to draw
    std::condition_variable frame_cv_;  // clients: a new frame, a new picture
    std::condition_variable encode_cv_;
    std::deque<Pending> commands_;
    size_t held_back_ = 0;  // commands the cockpit holds back until its next frame
    std::vector<Slot> slots_;  // window * 2 + night
    bool draw_now_ = false;
    std::shared_ptr<const std::string> panel_;
    std::shared_ptr<const std::string> state_;
    std::deque<std::pair<uint64_t, std::string>> lines_;
    uint64_t next_seq_ = 1;
    uint64_t frames_ = 0;
    uint64_t generation_ = 0;
    uint64_t drawn_count_ = 0, encoded_count_ = 0;
    std::string sound_folder_;
    std::map<std::string, std::chrono::steady_clock::time_point> leases_;
    bool stop_ = false;
    bool running_ = false;
    std::string failure_;

    std::thread thread_;
    std::thread encoder_;
};

}  // namespace orva::host::serve

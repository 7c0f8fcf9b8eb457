/*
 * Flies one simulated cockpit in real time and lets other threads watch and operate it. One thread
 * owns the run: it performs queued commands, advances frames on a steady clock, draws the window
 * pictures somebody asked for and publishes the state as ready JSON. A second thread turns
 * drawings into PNG, so that encoding does not delay a frame. Callers never touch the run itself:
 * execute() queues a command and waits for its reply, while state(), events() and picture() read
 * what was left for them under one mutex. The order start(), use, stop() matters, since commands
 * are refused unless the cockpit thread is running.
 */
#include "host/serve/live_cockpit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "host/model/aircraft_model.h"
#include "host/render/png.h"
#include "host/render/render.h"
#include "host/trace.h"
#include "module/sim_names.h"
#include "platform/platform.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace orva::host::serve {
namespace {

constexpr size_t kMaxCommandsWaiting = 256;  // more, and a client is told the cockpit is busy
constexpr size_t kTraceLinesKept = 512;      // the page's view of the trace
// The bound ends the walk in build_panel() even when a table has no end_of_list record.
constexpr size_t kMaxMouseRecords = 1024;    // as far as the host reads a mouse table
// The size at which seen() starts to drop entries before it adds one.
constexpr size_t kMaxLeases = 1024;


// The sizes are compared first, so memcmp reads the same number of bytes from both bitmaps.
bool same_pixels(const render::Bitmap& a, const render::Bitmap& b) {
    return a.width == b.width && a.height == b.height && a.pixels.size() == b.pixels.size() &&
           std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size() * sizeof(uint32_t)) == 0;
}

// An empty path stays empty rather than turning into the current directory. If the system cannot
// resolve a path, it comes back as it was given.
std::string absolute(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    const fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

}  // namespace

// The message goes through the JSON writer, so quotes in it, such as those around a gauge's name,
// are escaped.
Reply error_reply(int status, const std::string& message) {
    return Reply{status, json{{"error", message}}.dump()};
}

// Derives the aircraft block for a new start from the scenario's own: keys the start decides are
// removed and set again, the others are kept. Something that is not an object counts as an empty
// one. Any value of `at` other than "runway" means a start in the air.
json start_position(const json& aircraft, const Runway& runway, const std::string& at) {
    json a = aircraft.is_object() ? aircraft : json::object();
    // What a new start sets; the scenario's own tokens would undo it.
    for (const char* k : {"position", "tokens", "ias", "vs_fpm", "on_ground", "gear_down", "flaps", "thrust_lever",
                          "parking_brake", "engines_running"})
        a.erase(k);
    a["engines_running"] = true;
    a["flaps"] = 1;
    a["vs_fpm"] = 0;
    if (at == "runway") {
        // Without a position the model lines the aircraft up on the runway's threshold.
        a["on_ground"] = true;
        a["ias"] = 0;
        a["gear_down"] = true;
        a["thrust_lever"] = 0;
        a["parking_brake"] = true;
        return a;
    }
    a["on_ground"] = false;
    a["ias"] = 180;
    a["gear_down"] = false;
    a["thrust_lever"] = 0.45;
    a["parking_brake"] = false;
    if (runway.present) {
        // Ten miles out on the extended centre line, 3000 ft above the threshold.
        constexpr double kPi = 3.141592653589793;
        // The course from the threshold back to the aircraft, in radians. With a runway heading of
        // 90 it is 270 degrees, due west, so the aircraft flies east towards the threshold.
        const double back = (runway.heading_true + 180.0) * kPi / 180.0;
        const double miles = 10.0;
        const double lat = runway.lat_deg + miles / 60.0 * std::cos(back);
        // A minute of latitude is one nautical mile, hence the 60. Meridians draw together away
        // from the equator, so the cosine of the latitude widens the step in longitude: for
        // heading 90 at latitude 60, 10 miles are 10 / 60 / 0.5 = 0.33 degrees west, and the
        // latitude stays the same.
        const double lon = runway.lon_deg + miles / 60.0 * std::sin(back) / std::cos(runway.lat_deg * kPi / 180.0);
        a["position"] = {{"lat", lat},
                         {"lon", lon},
                         {"alt_ft", runway.elevation_ft + 3000.0},
                         {"heading_true", runway.heading_true}};
    } else {
        a["position"] = {{"alt_ft", 5000.0}};  // where the aircraft is, in the air
    }
    return a;
}

LiveCockpit::LiveCockpit(LiveOptions options) : options_(std::move(options)) {
    // The run changes the current directory to its simulator folder: every path is fixed first.
    options_.scenario_dir = absolute(options_.scenario_dir);
    // The default folder is put in before the path is made absolute, because absolute() leaves an
    // empty path empty.
    options_.run.out_dir = absolute(options_.run.out_dir.empty() ? std::string("out/serve") : options_.run.out_dir);
    options_.run.standin_dir = absolute(options_.run.standin_dir);
    options_.run.sounds_dir = absolute(options_.run.sounds_dir);
    // A flight without a fixed end and with the pilot's own clicks: the scenario's expectations
    // of its trace do not apply (and the trace is not kept whole to judge them).
    options_.scenario.erase("expect");
}

LiveCockpit::~LiveCockpit() { stop(); }

// Opens the run on the cockpit thread itself and blocks until that has worked or failed. A call
// while a thread exists opens nothing and just tells whether it is running. After a failed opening
// the thread is joined again and no encoder is started.
bool LiveCockpit::start(std::string* error) {
    if (thread_.joinable()) return running();
    // Shared with the thread, because this function can return while the thread is still inside
    // set_value(); the thread's copy keeps the promise alive until then.
    auto opened = std::make_shared<std::promise<std::string>>();
    std::future<std::string> result = opened->get_future();
    thread_ = std::thread([this, opened] {
        std::string why;
        if (!open_run(options_.scenario, &why)) {
            // An empty string means success to the waiting side, so a failure without a reason is
            // given one.
            opened->set_value(why.empty() ? std::string("the cockpit did not start") : why);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set before the promise is fulfilled, so a command sent right after start() returns
            // is not refused as "not running".
            running_ = true;
        }
        opened->set_value(std::string());
        loop();
    });
    const std::string why = result.get();
    if (!why.empty()) {
        thread_.join();
        if (error != nullptr) *error = why;
        return false;
    }
    // build_panel() has already queued the first drawings by now. The encoder looks at the slots
    // before it sleeps, so it needs no signal to find them.
    encoder_ = std::thread([this] { encode_pictures(); });
    return true;
}

// Can be called more than once, as the destructor does after an explicit stop(): a thread already
// joined is no longer joinable and is skipped.
void LiveCockpit::stop() {
    {
        // The flag changes under the mutex, so a thread that has just checked it and is about to
        // sleep cannot miss the signals below.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    encode_cv_.notify_all();
    frame_cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (encoder_.joinable()) encoder_.join();
}

bool LiveCockpit::running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

std::string LiveCockpit::failure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

// Starts a run and makes it the current one, along with everything that depends on it. The new run
// stays local until it has started and proved to have a renderer, so a failure leaves run_ and
// scenario_ as they were.
bool LiveCockpit::open_run(const json& scenario, std::string* error) {
    auto run = std::make_unique<ScenarioRun>(scenario, options_.scenario_dir, options_.run);
    if (!run->start()) {
        *error = run->error();
        return false;
    }
    if (run->renderer() == nullptr) {
        *error = "this build of the host has no renderer";
        // The run has already started at this point, so it is finished before it is dropped.
        run->finish();
        return false;
    }
    run_ = std::move(run);
    scenario_ = scenario;
    keyboard_ = platform::keyboard_open(nullptr);
    // Keys and holds belong to the run that received them; a new run begins with none.
    keys_down_.clear();
    pressed_this_frame_.clear();
    holding_ = false;
    held_by_.clear();
    // Comes before publish_state(), which writes the panel's new generation into the state.
    build_panel();
    take_trace();
    publish_state();
    return true;
}

void LiveCockpit::close_run() {
    if (!run_) return;
    // The trace is taken after finish(), so that lines added while finishing still reach the page.
    run_->finish();
    take_trace();
    run_.reset();
}

// ---- the cockpit thread ---------------------------------------------------------------------

void LiveCockpit::loop() {
    // Read once, before the loop; a run opened by a restart continues at the same period.
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(run_->host().frame_period()));
    Clock::time_point next = Clock::now();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Sleeps until the next frame is due, unless a command, a picture of a frame already
            // flown or a stop comes first. Commands held back sit in waiting_, not in commands_,
            // so they do not keep waking the loop.
            wake_.wait_until(lock, next, [&] { return stop_ || !commands_.empty() || draw_now_; });
            if (stop_) break;
        }
        serve_commands();
        draw_wanted_pictures();
        if (!run_) break;  // a restart that failed
        const Clock::time_point now = Clock::now();
        // Woken early by a command or a picture: `next` stays as it is, so serving it does not
        // shift the frame clock.
        if (now < next) continue;
        run_frame();
        if (!run_) break;
        // Behind by more than a few frames (a busy machine): go on from now, no burst of frames.
        next += period;
        // With a period of 50 ms, being up to 200 ms late is made up by frames run back to back.
        // At 250 ms late the backlog is dropped and the next frame is due 50 ms from now.
        if (now - next > 4 * period) next = now + period;
        serve_commands();  // what was held back for this frame
        draw_wanted_pictures();
    }
    close_run();
    std::deque<Pending> left;
    {
        // Clearing running_ and taking the queue happen under one lock. execute() checks running_
        // under the same lock, so no command can slip in after the swap and stay without an
        // answer.
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
        left.swap(commands_);
    }
    for (Pending& p : waiting_) p.reply->set_value(error_reply(503, "the cockpit has stopped"));
    for (Pending& p : left) p.reply->set_value(error_reply(503, "the cockpit has stopped"));
    waiting_.clear();
    // Requests waiting in state() and picture() wake and see that the cockpit has stopped.
    frame_cv_.notify_all();
    // When a failure inside the run set stop_, this signal is what lets the encoder thread leave
    // its wait.
    encode_cv_.notify_all();
}

// Advances the simulation by one frame and publishes the result. A failed frame keeps its error
// for failure() and sets stop_, and the loop leaves at its next check.
void LiveCockpit::run_frame() {
    if (!run_->frame()) {
        std::lock_guard<std::mutex> lock(mutex_);
        failure_ = run_->error();
        stop_ = true;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A copy for the other threads, which may not ask the host themselves.
        frames_ = run_->host().frame_number();
    }
    // The module has now had a frame with these keys down, so releases held back for them may go
    // ahead.
    pressed_this_frame_.clear();
    const Clock::time_point now = Clock::now();
    // The times of about the last two seconds, from which publish_state() works out the real frame
    // rate.
    frame_times_.push_back(now);
    while (frame_times_.size() > 2 && now - frame_times_.front() > std::chrono::seconds(2)) frame_times_.pop_front();
    take_trace();
    // Before publish_state(), so that the state sent out already shows the releases.
    let_go_of_silent_clients();
    publish_state();
}

// Performs the queued commands strictly in order and answers each one. A release that must wait
// for a frame stops the queue, and the loop calls again right after that frame. If down and up of
// scan code 30 arrive together, the first call presses the key, the frame runs with it down, and
// the second call lets it go.
void LiveCockpit::serve_commands() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // waiting_ is used by the cockpit thread alone, so the commands can be worked through
        // without the lock while clients go on queueing.
        for (Pending& p : commands_) waiting_.push_back(std::move(p));
        commands_.clear();
    }
    bool acted = false;
    auto pressed = [&](uint32_t scan) {
        return std::find(pressed_this_frame_.begin(), pressed_this_frame_.end(), scan) != pressed_this_frame_.end();
    };
    // A failed restart leaves no run; the commands behind it stay in waiting_ and loop() answers
    // them with 503.
    while (!waiting_.empty() && run_) {
        const Command& c = waiting_.front().command;
        // A key pressed since the last frame stays down for one frame at least, so the module
        // sees every tap; what follows its release waits with it.
        if (c.kind == Command::Kind::key && !c.on && pressed(c.scan)) break;
        // Waits as a whole if even one of the client's keys was pressed since the last frame.
        if (c.kind == Command::Kind::release_keys) {
            bool fresh = false;
            for (const auto& [scan, owner] : keys_down_)
                if (owner == c.client && pressed(scan)) fresh = true;
            if (fresh) break;
        }
        // `c` refers into the front entry, so the entry is removed only after the command is done
        // and answered.
        Reply r = perform(c);
        waiting_.front().reply->set_value(std::move(r));
        waiting_.pop_front();
        acted = true;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Lets execute() count the held commands towards its limit, since waiting_ itself is not
        // open to other threads.
        held_back_ = waiting_.size();
    }
    if (!run_) return;
    take_trace();
    if (acted) publish_state();  // what a control changed shows before the next frame
}

// Carries out one command on the cockpit thread and makes its reply. `host` belongs to the current
// run: a fault that restarts replaces that run, so its case returns without using `host` again.
Reply LiveCockpit::perform(const Command& c) {
    Host& host = run_->host();
    const uint64_t frame = host.frame_number();
    switch (c.kind) {
        case Command::Kind::click: return click(c);
        case Command::Kind::release: {
            // With nothing held this is still a success; the reply then says released: false.
            const bool was = holding_;
            if (holding_) {
                host.release();
                holding_ = false;
                held_by_.clear();
                TraceLine line("release");
                line.field("frame", frame);
                run_->trace().add(line);
            }
            return Reply{200, json{{"released", was}}.dump()};
        }
        case Command::Kind::key:
            if (!key(c.scan, c.on, c.client)) return error_reply(500, run_->error());
            return Reply{200, json{{"scan", c.scan}, {"down", c.on}}.dump()};
        case Command::Kind::release_keys: {
            // Collected first, because key() erases from keys_down_ and would upset a loop over
            // it.
            std::vector<uint32_t> mine;
            for (const auto& [scan, owner] : keys_down_)
                if (owner == c.client) mine.push_back(scan);
            for (uint32_t scan : mine) key(scan, false, c.client);
            return Reply{200, json{{"released", mine.size()}}.dump()};
        }
        case Command::Kind::pause: {
            run_->set_paused(c.on);
            TraceLine line("pause");
            line.field("frame", frame).field("paused", c.on);
            run_->trace().add(line);
            return Reply{200, json{{"paused", c.on}}.dump()};
        }
        case Command::Kind::throttle: {
            // Both levers, as the throttle axis moves them.
            const json set = {{"set", {{std::to_string(var::engine1_throttle), c.value},
                                       {std::to_string(var::engine2_throttle), c.value}}}};
            if (!run_->apply(set)) return error_reply(500, run_->error());
            return Reply{200, json{{"lever", c.value}}.dump()};
        }
        case Command::Kind::start_at: {
            // Starts from the aircraft as the scenario gives it, not from its present state, so
            // repeated starts give the same result.
            const json a = start_position(scenario_.value("aircraft", json::object()), run_->model().runway(), c.name);
            run_->model().configure(a);
            TraceLine line("start_position");
            line.field("frame", frame).field("at", c.name);
            run_->trace().add(line);
            return Reply{200, json{{"at", c.name}}.dump()};
        }
        case Command::Kind::fault: {
            // Only no_fsuipc can be switched while the run goes on; the other faults need a new
            // run. The fault names an absence, hence the negation: switching it on sets fsuipc to
            // false.
            if (c.name != "no_fsuipc") return restart_with_fault(c.name, c.on);
            if (!run_->apply(json{{"fault", {{"fsuipc", !c.on}}}})) return error_reply(500, run_->error());
            // Remembered in the scenario, so the published state shows it and a later restart
            // keeps it.
            scenario_["faults"][c.name] = c.on;
            return Reply{200, json{{"fault", c.name}, {"on", c.on}, {"restarted", false}}.dump()};
        }
        case Command::Kind::window: {
            std::deque<PanelWindow>& windows = host.windows();
            // The sign is checked before the cast, which would turn -1 into a huge index.
            if (c.window < 0 || static_cast<size_t>(c.window) >= windows.size())
                return error_reply(404, "no window " + std::to_string(c.window));
            PanelWindow& w = windows[static_cast<size_t>(c.window)];
            // A window already in the wanted state is left alone, and the request still succeeds.
            if (w.open != c.on && !run_->apply(json{{c.on ? "open_window" : "close_window", w.section}}))
                return error_reply(500, run_->error());
            publish_state();
            return Reply{200, json{{"window", c.window}, {"open", w.open}}.dump()};
        }
    }
    return error_reply(400, "unknown command");
}

// Finds the gauge in one of two ways. With a gauge name, x and y are taken as the gauge's own
// coordinates and nth picks the placement; without one they are window coordinates, and gauge_at()
// finds the gauge there and converts them.
Reply LiveCockpit::click(const Command& c) {
    Host& host = run_->host();
    GaugeInstance* g = nullptr;
    int32_t gx = c.x, gy = c.y;
    if (!c.gauge.empty()) {
        g = host.find_instance(c.gauge, c.nth);
        if (g == nullptr) return error_reply(404, "no gauge \"" + c.gauge + "\" (placement " + std::to_string(c.nth) + ") on this panel");
    } else {
        std::deque<PanelWindow>& windows = host.windows();
        if (c.window < 0 || static_cast<size_t>(c.window) >= windows.size())
            return error_reply(404, "no window " + std::to_string(c.window));
        PanelWindow& w = windows[static_cast<size_t>(c.window)];
        g = Host::gauge_at(w, c.x, c.y, &gx, &gy);
        if (g == nullptr)
            return error_reply(422, "no gauge at " + std::to_string(c.x) + "," + std::to_string(c.y) + " of window \"" +
                                        w.title + "\"");
    }
    // Checked for both ways of naming the target, since a gauge found by name may sit in a closed
    // window.
    if (g->window != nullptr && !g->window->open)
        return error_reply(409, "window \"" + g->window->title + "\" is closed: open it first");
    // There is one hold at a time, whoever started it; a new click ends the old one first.
    if (holding_) host.release();
    const bool handled = host.click(*g, gx, gy, c.flags, c.hold);
    // A click that no gauge handled is not held, even if the client asked for it. The client is
    // noted so that the hold can end when it falls silent.
    holding_ = handled && c.hold;
    held_by_ = holding_ ? c.client : std::string();
    TraceLine line("click");
    line.field("frame", host.frame_number()).field("target", g->gauge_name).field("x", gx).field("y", gy);
    line.hex("flags", c.flags).field("handled", handled);
    if (holding_) line.field("held", true);
    run_->trace().add(line);
    return Reply{200, json{{"gauge", g->gauge_name}, {"x", gx}, {"y", gy}, {"handled", handled}, {"held", holding_}}.dump()};
}

// Passes a key to the run and keeps the records in step with it; if the run refuses, they stay
// unchanged. A key pressed by a second client belongs to that client from then on.
bool LiveCockpit::key(uint32_t scan, bool down, const std::string& client) {
    if (!run_->apply(json{{down ? "key_down" : "key_up", scan}})) return false;
    if (down) {
        keys_down_[scan] = client;
        pressed_this_frame_.push_back(scan);
    } else {
        keys_down_.erase(scan);
    }
    return true;
}

// Replaces the run by a new one with one fault changed. It works on a copy of the scenario, which
// becomes scenario_ only when open_run() succeeds.
Reply LiveCockpit::restart_with_fault(const std::string& name, bool on) {
    json sc = scenario_;
    if (!sc["faults"].is_object()) sc["faults"] = json::object();
    sc["faults"][name] = on;
    // The settings the module wrote survive, as they would in the simulator folder.
    if (auto text = run_->settings_text()) {
        if (!sc["simulator_folder"].is_object()) sc["simulator_folder"] = json::object();
        sc["simulator_folder"]["settings"] = *text;
    }
    // Read now, like the settings above, because closing the run below discards it.
    const bool paused = run_->host().paused();
    close_run();
    std::string why;
    if (!open_run(sc, &why)) {
        // There is no run to go back to: loop() sees the empty run_ and ends, and clients get this
        // text as the reason.
        std::lock_guard<std::mutex> lock(mutex_);
        failure_ = "restart with " + name + (on ? " on" : " off") + ": " + why;
        stop_ = true;
        return error_reply(500, failure_);
    }
    if (paused) run_->set_paused(true);
    TraceLine line("restart");
    line.field("frame", run_->host().frame_number()).field("fault", name).field("on", on);
    run_->trace().add(line);
    take_trace();
    return Reply{200, json{{"fault", name}, {"on", on}, {"restarted", true}}.dump()};
}

// Ends the hold and the keys of clients whose lease has run out, so a page that was closed
// mid-press does not leave a control stuck. It runs after each successful frame.
void LiveCockpit::let_go_of_silent_clients() {
    const Clock::time_point now = Clock::now();
    const auto lease = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.lease_seconds));
    // A client without any lease counts as silent too. The mutex is held just for the lookup, so
    // it is free when the controls are released.
    auto silent = [&](const std::string& client) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = leases_.find(client);
        return it == leases_.end() || now - it->second > lease;
    };
    if (holding_ && silent(held_by_)) {
        run_->host().release();
        holding_ = false;
        TraceLine line("release");
        line.field("frame", run_->host().frame_number()).field("client_silent", true);
        run_->trace().add(line);
        held_by_.clear();
    }
    std::vector<uint32_t> lapsed;
    for (const auto& [scan, owner] : keys_down_)
        if (silent(owner)) lapsed.push_back(scan);
    // No client is given, as the name matters only when a key goes down.
    for (uint32_t scan : lapsed) key(scan, false, std::string());
    if (!lapsed.empty()) take_trace();
}

// Renews a client's lease. The table is kept bounded because client names come from outside and a
// name may never return.
void LiveCockpit::seen(const std::string& client) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Clock::time_point now = Clock::now();
    if (leases_.size() >= kMaxLeases) {
        // Clients long gone make room; with none gone, the oldest does.
        for (auto it = leases_.begin(); it != leases_.end();)
            it = now - it->second > std::chrono::seconds(60) ? leases_.erase(it) : std::next(it);
        if (leases_.size() >= kMaxLeases)
            leases_.erase(std::min_element(leases_.begin(), leases_.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; }));
    }
    leases_[client] = now;
}

// Moves new trace lines to where events() reads them. The numbers go on across a restart, so a
// client's place in the trace stays valid; the oldest lines fall out first.
void LiveCockpit::take_trace() {
    std::vector<std::string> lines = run_->take_trace();
    if (lines.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::string& l : lines) {
        lines_.emplace_back(next_seq_++, std::move(l));
        if (lines_.size() > kTraceLinesKept) lines_.pop_front();
    }
}

// Describes the windows, gauges and hot spots of a new run as JSON and sets up its picture slots.
// Drawing and describing happen without the lock; only the exchange at the end needs it.
void LiveCockpit::build_panel() {
    Host& host = run_->host();
    render::GaugeRenderer& renderer = *run_->renderer();
    json windows = json::array();
    // Counts gauges of the same name across all windows: if two windows hold one each, they get
    // nth 0 and 1. A click by name uses this number to say which one it means.
    std::map<std::string, int> placements;
    std::vector<std::shared_ptr<const render::Bitmap>> first;
    size_t index = 0;
    for (PanelWindow& w : host.windows()) {
        // The first picture gives the window's size, as the renderer makes it.
        auto picture = std::make_shared<const render::Bitmap>(renderer.render_window(w, false));
        first.push_back(picture);
        json gauges = json::array();
        for (const GaugeInstance* g : w.gauges) {
            json spots = json::array();
            // A gauge without a mouse table is still listed, with no hot spots.
            if (const panel::MouseRect* table = g->header.mouse_rect) {
                for (size_t i = 0; i < kMaxMouseRecords && table[i].rect_type != panel::MouseRectKind::end_of_list; ++i) {
                    const panel::MouseRect& r = table[i];
                    if (r.rect_type != panel::MouseRectKind::child) continue;
                    spots.push_back({r.relative_box.x, r.relative_box.y, r.relative_box.size_x, r.relative_box.size_y,
                                     static_cast<int32_t>(r.cursor), r.mouse_flags});
                }
            }
            gauges.push_back({{"name", g->gauge_name},
                              {"nth", placements[g->gauge_name]++},
                              {"x", g->position.x},
                              {"y", g->position.y},
                              {"width", g->size.x},
                              {"height", g->size.y},
                              {"bitmap_width", g->bitmap_size.x},
                              {"bitmap_height", g->bitmap_size.y},
                              {"hot_spots", spots}});
        }
        windows.push_back({{"index", index++},
                           {"section", w.section},
                           {"title", w.title},
                           {"width", picture->width},
                           {"height", picture->height},
                           {"virtual_cockpit", w.virtual_cockpit},
                           {"gauges", gauges}});
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Tells the encoder that a picture it is working on belongs to slots that are gone, and the
    // pages that the panel is a new one.
    ++generation_;
    json p = {{"generation", generation_},
              {"name", scenario_.value("name", std::string())},
              {"frame_rate", host.frame_rate()},
              {"windows", windows}};
    panel_ = std::make_shared<const std::string>(p.dump());
    // Two slots a window, day then night: window 3 has slots 6 and 7. Wishes in the old slots are
    // lost, but a waiting picture() enters its own again when it wakes.
    slots_.assign(first.size() * 2, Slot{});
    for (size_t i = 0; i < first.size(); ++i) {
        // Only the day drawings exist yet, and they go straight to the encoder. A night picture is
        // first drawn when somebody asks for it.
        slots_[i * 2].drawn = first[i];
        slots_[i * 2].to_encode = first[i];
        slots_[i * 2].to_encode_frame = host.frame_number();
    }
    sound_folder_ = (fs::path(run_->simulator_folder()) / "Sound").string();
    frames_ = host.frame_number();  // a new run counts its frames from 0 again
    encode_cv_.notify_one();
}

// Writes the state as one finished string and swaps the pointer under the lock. A reader still
// holding the previous string keeps it unchanged.
void LiveCockpit::publish_state() {
    Host& host = run_->host();
    SimState& s = host.state();
    json windows = json::array();
    for (const PanelWindow& w : host.windows()) windows.push_back(w.open);
    // The keys as the module's keyboard device reports them.
    json keys = json::array();
    uint8_t table[256] = {};
    if (keyboard_ != nullptr && platform::keyboard_state(keyboard_, table) == 0)
        for (int i = 0; i < 256; ++i)
            if (table[i] & 0x80) keys.push_back(i);
    json faults = json::object();
    const json given = scenario_.value("faults", json::object());
    for (const char* f : kFaultNames) faults[f] = given.is_object() && given.value(f, false);
    double fps = 0.0;
    // N times enclose N - 1 frames: 41 times spread over 2 seconds give 40 / 2 = 20 frames a
    // second. A single time gives no rate, so it stays 0.
    if (frame_times_.size() >= 2) {
        const double span = std::chrono::duration<double>(frame_times_.back() - frame_times_.front()).count();
        if (span > 0) fps = static_cast<double>(frame_times_.size() - 1) / span;
    }
    json st = {{"frame", host.frame_number()},
               {"time", s.time_seconds()},
               {"frame_rate", host.frame_rate()},
               {"fps", std::round(fps * 10.0) / 10.0},
               {"paused", host.paused()},
               {"on_ground", s.number(var::on_ground) != 0.0},
               {"ias", s.number(var::indicated_airspeed)},
               {"altitude", s.number(var::indicated_altitude)},
               {"heading", s.number(var::heading)},
               {"throttle", s.number(var::engine1_throttle)},
               {"held", holding_},
               {"windows", windows},
               {"keys", keys},
               {"faults", faults}};
    std::lock_guard<std::mutex> lock(mutex_);
    st["generation"] = generation_;
    state_ = std::make_shared<const std::string>(st.dump());
    // Wakes the state() calls that wait for a newer frame.
    frame_cv_.notify_all();
}

// Draws the slots that were asked for and whose frame has been reached. A picture nobody requests
// costs nothing.
void LiveCockpit::draw_wanted_pictures() {
    std::vector<size_t> wanted;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Cleared under the same lock that reads the wishes, so a request arriving later sets it
        // again and is not lost.
        draw_now_ = false;
        // A wish for a frame still to come stays in its slot until that frame has run.
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].wanted && slots_[i].wanted_frame <= frames_) {
                slots_[i].wanted = false;
                wanted.push_back(i);
            }
    }
    if (wanted.empty() || !run_) return;
    std::deque<PanelWindow>& windows = run_->host().windows();
    const uint64_t frame = run_->host().frame_number();
    for (size_t i : wanted) {
        // The slot number holds both choices: slot 5 is window 2 at night.
        if (i / 2 >= windows.size()) continue;
        auto b = std::make_shared<const render::Bitmap>(run_->renderer()->render_window(windows[i / 2], i % 2 == 1));
        // Taken only after the drawing is done, so requests and the encoder go on while a window
        // is rendered.
        std::lock_guard<std::mutex> lock(mutex_);
        ++drawn_count_;
        Slot& s = slots_[i];
        if (s.drawn && same_pixels(*s.drawn, *b)) {
            // Nothing changed: the picture there (or on its way) stands for this frame too.
            if (s.to_encode)
                s.to_encode_frame = frame;
            else if (s.encoding)
                s.encoding_frame = frame;
            else
                s.latest.frame = frame;
        } else {
            // One bitmap serves both purposes: `drawn` is kept for the next comparison,
            // `to_encode` is taken by the encoder.
            s.drawn = b;
            s.to_encode = b;
            s.to_encode_frame = frame;
            encode_cv_.notify_one();
        }
    }
    frame_cv_.notify_all();
}

// The encoder thread: each window's newest drawing to PNG; a drawing that waits is replaced by a
// newer one, so a busy encoder falls behind by one picture at most.
void LiveCockpit::encode_pictures() {
    // Where the next search begins, so that a window that keeps changing cannot starve the others.
    // With 4 slots and slot 1 just done, the order is 2, 3, 0, 1.
    size_t next = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        size_t pick = slots_.size();
        encode_cv_.wait(lock, [&] {
            if (stop_) return true;
            for (size_t k = 0; k < slots_.size(); ++k) {
                const size_t i = (next + k) % slots_.size();
                if (slots_[i].to_encode) {
                    pick = i;
                    return true;
                }
            }
            return false;
        });
        if (stop_) return;
        Slot& s = slots_[pick];
        std::shared_ptr<const render::Bitmap> b = std::move(s.to_encode);
        s.to_encode.reset();
        s.encoding = true;
        s.encoding_frame = s.to_encode_frame;
        // Encoding runs without the lock, and a restart may replace the slots meanwhile; comparing
        // this number afterwards shows it.
        const uint64_t generation = generation_;
        lock.unlock();
        const std::vector<uint8_t> bytes = render::encode_png(b->view());
        auto png = std::make_shared<const std::string>(bytes.begin(), bytes.end());
        lock.lock();
        next = pick + 1;
        if (generation != generation_ || pick >= slots_.size()) continue;  // the panel was opened again
        // Looked up again, because the earlier reference may point into slots that were replaced.
        Slot& done = slots_[pick];
        // The frame number is read now, not when encoding began: an unchanged drawing made in the
        // meantime may have raised it.
        done.latest = Picture{done.encoding_frame, std::move(png)};
        done.encoding = false;
        ++encoded_count_;
        frame_cv_.notify_all();
    }
}

// ---- what other threads call ----------------------------------------------------------------

std::shared_ptr<const std::string> LiveCockpit::panel() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return panel_;
}

// Waits for a frame later than `after`: with 41 it returns once 42 has run. When the time is up or
// the cockpit has stopped, it returns the latest state there is.
std::shared_ptr<const std::string> LiveCockpit::state(uint64_t after, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    frame_cv_.wait_for(lock, timeout, [&] { return stop_ || !running_ || frames_ > after; });
    return state_;
}

std::string LiveCockpit::events(uint64_t since, size_t max, uint64_t* next) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out = "[";
    size_t n = 0;
    // The entries are sorted by number, so a search finds the first one after `since`. With 8
    // newer lines and a max of 5, the first 3 of them are skipped.
    auto it = std::lower_bound(lines_.begin(), lines_.end(), since + 1,
                               [](const auto& entry, uint64_t seq) { return entry.first < seq; });
    // The newest `max` of them: a client far behind skips what it missed.
    if (static_cast<size_t>(lines_.end() - it) > max) it = lines_.end() - static_cast<std::ptrdiff_t>(max);
    for (; it != lines_.end(); ++it, ++n) {
        if (n > 0) out += ',';
        // The line is inserted without quotes, as a JSON value in its own right.
        out += "{\"seq\":" + std::to_string(it->first) + ",\"line\":" + it->second + "}";
    }
    out += "]";
    *next = next_seq_ - 1;
    return out;
}

std::optional<Picture> LiveCockpit::picture(size_t window, bool night, uint64_t frame,
                                            std::chrono::milliseconds timeout) {
    // Fixed once, so being woken again and again does not lengthen the wait.
    const Clock::time_point deadline = Clock::now() + timeout;
    const size_t i = window * 2 + (night ? 1 : 0);
    std::unique_lock<std::mutex> lock(mutex_);
    if (i >= slots_.size()) return std::nullopt;
    for (;;) {
        if (i >= slots_.size()) return std::nullopt;  // the panel was opened again, smaller
        // Fetched anew in each round, since the slots may have been replaced during the wait.
        Slot& s = slots_[i];
        if (s.latest.png && s.latest.frame >= frame) return s.latest;
        // No new picture will come; the last one is returned, which may have no PNG at all.
        if (stop_ || !running_) return s.latest;
        // The slot keeps the earliest frame wanted. If one request needs 50 and another 40, it
        // holds 40; the first wakes after that drawing, finds it too old and asks for 50 again.
        if (!s.wanted || frame < s.wanted_frame) s.wanted_frame = frame;
        s.wanted = true;
        // The frame has already run, so the cockpit thread can draw at once. Otherwise the wish
        // waits for its frame, without waking anyone.
        if (s.wanted_frame <= frames_) {
            draw_now_ = true;
            wake_.notify_one();
        }
        // On a timeout the caller gets what there is, perhaps older than asked for; its frame
        // number tells.
        if (frame_cv_.wait_until(lock, deadline) == std::cv_status::timeout) return slots_.size() > i ? slots_[i].latest : Picture{};
    }
}

// Hands a command to the cockpit thread and waits for the reply. It must not be called from that
// thread, which would then wait for itself.
Reply LiveCockpit::execute(Command command, std::chrono::milliseconds timeout) {
    seen(command.client);  // a client that asks for something is there: its lease starts now
    // Shared with the queue, so that the cockpit thread can still answer after this caller has
    // given up.
    auto promise = std::make_shared<std::promise<Reply>>();
    std::future<Reply> reply = promise->get_future();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_ || !running_) return error_reply(503, "the cockpit is not running" + (failure_.empty() ? std::string() : ": " + failure_));
        // Counts the commands not yet picked up and those held back for a frame.
        if (commands_.size() + held_back_ >= kMaxCommandsWaiting)
            return error_reply(503, "the cockpit has " + std::to_string(kMaxCommandsWaiting) + " commands waiting: try again");
        commands_.push_back(Pending{std::move(command), promise});
    }
    wake_.notify_one();
    // Giving up does not withdraw the command: it stays queued and may still be performed after
    // the 504.
    if (reply.wait_for(timeout) != std::future_status::ready)
        return error_reply(504, "the cockpit did not answer within " + std::to_string(timeout.count()) + " ms");
    return reply.get();
}

size_t LiveCockpit::window_count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Each window has a day and a night slot.
    return slots_.size() / 2;
}

std::string LiveCockpit::sound_folder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sound_folder_;
}

uint64_t LiveCockpit::frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

uint64_t LiveCockpit::pictures_drawn() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts the drawings made on request, including those that turned out unchanged; the first
    // ones from build_panel() are not in it.
    return drawn_count_;
}

uint64_t LiveCockpit::pictures_encoded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts only pictures that reached their slot, not one dropped because the panel was opened
    // again.
    return encoded_count_;
}

}  // namespace orva::host::serve

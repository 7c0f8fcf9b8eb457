#include "host/scenario.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "host/environment.h"
#include "host/expectations.h"
#include "host/fpu.h"
#include "host/model/aircraft_model.h"
#include "host/model/keyboard_feed.h"
#include "host/standins.h"
#include "tools/navdata/open_data_import.h"

#if defined(ORVA_HOST_HAVE_RENDER)
#include "host/render/png.h"
#include "host/render/render.h"
#include "host/render/surfaces.h"
#endif

namespace fs = std::filesystem;

namespace orva::host {
namespace {

using json = nlohmann::json;

// Sets simulator variables from a {"token": value} object, each token by its name or number
// (texts or numbers); calls `each` for every variable set, `unknown` for a key that names none.
void set_tokens(SimState& state, const json& object, const std::function<void(int, const json&)>& each,
                const std::function<void(const std::string&)>& unknown) {
    // nlohmann::json keeps object keys sorted, so variables are set, and their trace lines
    // written, in the order of the key texts and not in the order of the file.
    for (auto& [key, value] : object.items()) {
        const panel::Token token = token_from_text(key);
        if (token <= 0) {
            unknown(key);
            continue;
        }
        if (value.is_string())
            state.set_text(token, value.get<std::string>());
        else if (value.is_number())
            state.set(token, value.get<double>());
        each(token, value);
    }
}

// Tells a file that can't be opened (nullopt) from an empty one (an empty text). Binary mode keeps
// the bytes as they are, which the CRC of a picture depends on.
std::optional<std::string> read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces what the file held. The parent folder must exist already, since a stream creates the
// file but not its folders.
bool write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

#if defined(ORVA_HOST_HAVE_RENDER)
// The text boxes of a picture's drawing surfaces, for the comparison with wine's GDI.
void write_text_boxes(const std::string& path, const render::PaintedAreas& painted) {
    // The first line says whether the list of boxes is complete; then comes one box a line as
    // left, top, right, bottom.
    std::string text = painted.complete ? "complete\n" : "incomplete\n";
    for (const raster::ClipRect& b : painted.text_boxes)
        text += std::to_string(b.left) + " " + std::to_string(b.top) + " " + std::to_string(b.right) + " " +
                std::to_string(b.bottom) + "\n";
    write_file(path, text);
}
#endif

// A short WAV file the sound library plays: RIFF/WAVE, 22050 Hz mono 16-bit, a tenth of a second
// of silence. Stands for a sound of the scenario's list that the host has no recording of.
std::string silent_wav() {
    // 22050 samples a second for a tenth of a second is 2205 samples, at two bytes each 4410
    // bytes.
    const uint32_t bytes = 2205 * 2;
    std::string w;
    // Writes the lowest byte first, as RIFF wants it, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(static_cast<char>(v));
        w.push_back(static_cast<char>(v >> 8));
    };
    w += "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header and the samples, here 36 + 4410 = 4446.
    u32(36 + bytes);
    w += "WAVEfmt ";
    u32(16);
    // Format fields in their fixed order: PCM, one channel, sample rate, bytes a second, bytes a
    // sample frame, bits a sample. The byte rate and the frame size must agree with the rest.
    u16(1);
    u16(1);
    u32(22050);
    u32(22050 * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(bytes);
    w.append(bytes, '\0');
    return w;
}

// A file name a scenario gives for something the run writes: relative, without "..", a drive or
// stream colon, a NUL or a part ending in a dot or blank, so it stays inside the run's folders
// and names the same file on every build.
bool stays_inside(const std::string& relative) {
    if (relative.empty() || relative.size() > 255) return false;
    if (relative[0] == '/' || relative[0] == '\\') return false;
    // The length of 2 is given because the set contains a NUL, at which a plain C string would
    // end.
    if (relative.find_first_of(std::string(":\0", 2)) != std::string::npos) return false;
    size_t start = 0;
    // Looks at one part between separators at a time. In "a/../b" the second part runs from 2 to 4
    // and ends in a dot, so the name is refused; an empty part, as in "a//b", passes.
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("/\\", start);
        if (end == std::string::npos) end = relative.size();
        // "..", and any name Windows would cut (trailing dots or blanks, so "..." too).
        if (end > start && (relative[end - 1] == '.' || relative[end - 1] == ' ')) return false;
        start = end + 1;
    }
    return true;
}

// "Sound\\X.wav" -> Sound/X.wav below the folder.
fs::path below(const fs::path& folder, std::string relative) {
    // On POSIX a backslash is an ordinary character of a file name, so without this "Sound\\X.wav"
    // would become one file with a strange name there.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return folder / fs::path(relative);
}

// Collects the key=value lines below a [section] header, whose name is compared without regard to
// case. Keys and values are kept as written, blanks included. The split is at the first equals
// sign, so "A=B=C" gives A the value "B=C", and the last of two equal keys wins.
std::map<std::string, std::string> ini_section(const std::string& text, const std::string& section) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Any line starting with a bracket ends the section before it, even one whose closing
            // bracket is absent.
            const size_t close = line.find(']');
            inside = close != std::string::npos && lower(line.substr(1, close - 1)) == lower(section);
            continue;
        }
        if (!inside) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

// Limit for a run and for a ramp, about 154 hours at 18 frames a second. One more than this serves
// as the frame of an event timed beyond every run.
constexpr uint64_t kMaxFrames = 10'000'000;

// A whole number 0 or more, however the JSON holds it.
std::optional<uint64_t> whole_number(const json& v) {
    // A number read from text without a sign is stored as unsigned, but one put into a json from a
    // signed int in code is not, hence the second test. 5.0 is held as a floating number and is
    // refused.
    if (v.is_number_unsigned()) return v.get<uint64_t>();
    if (v.is_number_integer() && v.get<int64_t>() >= 0) return static_cast<uint64_t>(v.get<int64_t>());
    return std::nullopt;
}

// One entry of the timeline with its own copy of the JSON. The frame is counted on the timeline's
// clock, which stands still during a pause.
struct Event {
    uint64_t frame = 0;
    size_t order = 0;  // position in the timeline: ties keep the file's order
    json body;
};

// A variable moving in a straight line between two values. Both end frames belong to it, and end
// is at least start + 1, so step() can divide by the difference.
struct Ramp {
    panel::Token token;
    double from, to;
    uint64_t start, end;  // frames
};

// A button held down by a click with hold_frames. The release is counted in frames run, not on the
// timeline's clock, so it also comes due during a pause.
struct Click {
    GaugeInstance* gauge = nullptr;
    uint64_t release_frame = 0;
};

}  // namespace

class Run {
  public:
    Run(const json& s, const std::string& dir, const RunOptions& o) : sc_(s), dir_(dir), opt_(o) {}
    RunResult go();

    // The run in steps: start, one frame at a time, finish. A value of the wrong type in the
    // scenario throws json::exception out of any of them (go() turns it into the run's error).
    bool start();
    void step();
    RunResult finish();
    // Applies an event outside the timeline, as if before a frame. One that holds "snapshot",
    // "texts" or "values" does nothing here, because apply_event() leaves those to the pass after
    // a frame.
    void apply_now(const json& e) {
        where_ = "event";
        apply_event(e, false);
    }
    // Frames go on being run while paused and frame_ goes on counting; step() only holds back the
    // ramps, the events and timeline_frame_.
    void set_paused(bool paused) {
        paused_ = paused;
        host_->set_paused(paused);
    }
    // Starts the flight again without loading the module anew. A held button is let go first, then
    // the variables go back and the aircraft is configured on top of them, in the same order as in
    // setup(). frame_ isn't reset, so frame numbers in the trace keep rising.
    void rewind() {
        if (click_) host_->release();
        click_.reset();
        ramps_.clear();
        state_.assign_values(initial_state_);
        if (auto it = sc_.find("aircraft"); it != sc_.end() && it->is_object()) model_->configure(*it);
        timeline_frame_ = 0;
        next_event_ = 0;
    }
    // Key events and trace lines taken so far are let go of (a run without end keeps no history).
    void forget_history() {
        // The count is saved before the list is emptied, so the total on the trace's end line
        // still covers the whole run.
        key_events_before_ += host_->key_events().size();
        host_->clear_key_events();
        trace_.clear();
    }
    RunResult& result() { return result_; }
    Host& host() { return *host_; }
    AircraftModel& model() { return *model_; }
    StandIns& standins() { return *standins_; }
    Trace& trace() { return trace_; }
    uint64_t length() const { return frames_; }
    const fs::path& simulator_folder() const { return sim_; }
    // After an exception: back to the directory the run started in, the trace closed.
    void leave() {
        // The error_code form doesn't throw when the directory can't be entered, which matters on
        // a path taken after another exception. cwd_ is still empty if start() didn't get as far
        // as noting it.
        std::error_code ec;
        if (!cwd_.empty() && !opt_.keep_cwd) fs::current_path(cwd_, ec);
        trace_.close();
    }
    // Reads the file afresh at each call, so it shows what the module has written by now. Nothing
    // comes back when the run has no settings file.
    std::optional<std::string> settings_text() const {
        if (settings_file_.empty()) return std::nullopt;
        return read_file(settings_file_);
    }
#if defined(ORVA_HOST_HAVE_RENDER)
    render::GaugeRenderer* renderer() { return renderer_.get(); }
#endif

  private:
    // Notes the event's place in the file, not in the sorted list, so that an error message leads
    // to the right entry.
    void apply(const Event& e, bool after_frame) {
        where_ = "timeline event " + std::to_string(e.order);
        apply_event(e.body, after_frame);
    }
    bool setup();
    bool lay_out_simulator_folder();
    bool use_installed_folder(const json& folder);
    bool read_navdata_sources(const json& sources, navdata::SourceData& data);
    bool read_timeline(double rate);
    void apply_event(const json& e, bool after_frame);
    void poll_outside_logs();
    void add(TraceLine& line) { trace_.add(line); }
    // A timeline target that does not exist: said in the trace, the run goes on.
    void warn(const std::string& what) {
        TraceLine line("warning");
        line.field("frame", frame_).field("what", what);
        add(line);
        result_.warnings.push_back(what);
    }
    // Relative paths count from the scenario's folder and not from the current directory.
    std::string path_of(const std::string& p) const {
        fs::path q(p);
        return (q.is_absolute() ? q : fs::path(dir_) / q).lexically_normal().string();
    }
    // A fault not mentioned is off. One given as anything but true or false makes value() throw,
    // which ends the run with a message.
    bool fault(const char* name) const {
        auto it = sc_.find("faults");
        return it != sc_.end() && it->is_object() && it->value(name, false);
    }
    GaugeInstance* gauge_of(const json& e);

    // A reference, not a copy: the caller's scenario must live as long as this object, since steps
    // and finish() still read it.
    const json& sc_;
    std::string dir_;
    RunOptions opt_;
    RunResult result_;
    fs::path out_;
    fs::path sim_;
    bool installed_ = false;  // sim_ is an installed folder, used as it stands
    // Declared before the host, so they outlive it: its destructor still calls the module.
    Trace trace_;
#if defined(ORVA_HOST_HAVE_RENDER)
    std::unique_ptr<render::DrawSurfaces> surfaces_;
    std::unique_ptr<render::GaugeRenderer> renderer_;
#endif
    // Declared before the model and the host, which are built on it, so it is destroyed after
    // them.
    SimState state_;
    SimState initial_state_;  // as the set-up left it: where rewind() starts the flight again
    std::unique_ptr<AircraftModel> model_;
    std::unique_ptr<StandIns> standins_;
    std::unique_ptr<Host> host_;
    std::vector<Event> events_;
    std::vector<Ramp> ramps_;
    std::optional<Click> click_;
    uint64_t frames_ = 0;
    uint64_t frame_ = 0;           // frames run: the trace's frame numbers
    uint64_t timeline_frame_ = 0;  // frames run while not paused: the timeline's clock
    // Index of the first event not yet taken; the list is sorted by frame, so those before it are
    // done.
    size_t next_event_ = 0;
    bool paused_ = false;
    uint64_t key_events_before_ = 0;
    fs::path cwd_;
    fs::path sound_log_;
    // Byte offset just behind the last complete line taken from the sound log.
    uintmax_t sound_log_read_ = 0;
    fs::path settings_file_;
    // The ORVA section as last read, against which the next reading is compared.
    std::map<std::string, std::string> settings_seen_;
    std::string where_;  // what is being read, for the message when a value has the wrong type
};

// "installed": a simulator folder the run uses as it stands (an unpacked package, a real
// simulator's folder): nothing is laid out, copied or removed there.
bool Run::use_installed_folder(const json& folder) {
    std::error_code ec;
    // operator[] on a const json needs the key to be present; lay_out_simulator_folder() has
    // checked that before calling.
    const json& where = folder["installed"];
    if (!where.is_string() || !fs::is_directory(path_of(where.get<std::string>()), ec)) {
        result_.error = "simulator_folder.installed: no folder " + (where.is_string() ? path_of(where.get<std::string>()) : "");
        return false;
    }
    // Settings that would add files are refused rather than ignored, so a scenario can't seem to
    // use them.
    for (const char* key : {"settings", "sounds", "navdata", "navdata_files", "navdata_sources"})
        if (folder.contains(key)) {
            result_.error = std::string("simulator_folder.") + key + ": an installed folder is used as it is, nothing is added to it";
            return false;
        }
    for (const char* name : {"no_sound_files", "no_database", "no_settings_file"})
        if (fault(name)) {
            result_.error = std::string("faults.") + name + ": an installed folder is used as it is, nothing is taken out of it";
            return false;
        }
    sim_ = fs::absolute(path_of(where.get<std::string>()), ec).lexically_normal();
    // The settings file is optional here. When there is one, its present content becomes the
    // baseline, so the trace reports changes and not what was there from the start.
    if (const fs::path cfg = sim_ / "Gauges" / "Talvin Gauge Config.cfg"; fs::is_regular_file(cfg, ec)) {
        settings_file_ = cfg;
        if (auto text = read_file(settings_file_)) settings_seen_ = ini_section(*text, "ORVA");
    }
    // Kept in the output folder, so that this log doesn't land in the installed one. An old log is
    // removed because reading starts at byte 0.
    sound_log_ = out_ / "sound.log";
    fs::remove(sound_log_, ec);
    return true;
}

// Builds the folder afresh below the output folder, or hands over to use_installed_folder(). A
// refused name, an absent navdata folder or an unreadable source returns before remove_all, so the
// folder of the previous run is then still there.
bool Run::lay_out_simulator_folder() {
    std::error_code ec;
    const json folder = sc_.value("simulator_folder", json::object());
    if (folder.is_object() && folder.contains("installed")) {
        installed_ = true;
        return use_installed_folder(folder);
    }
    sim_ = out_ / "sim";
    // Names checked before anything is written: none may lead out of the simulator folder.
    for (const json& name : folder.value("sounds", json::array()))
        if (name.is_string() && !stays_inside(name.get<std::string>())) {
            result_.error = "simulator_folder.sounds: \"" + name.get<std::string>() + "\" must be a relative path inside the folder";
            return false;
        }
    // NavData is filled as one flat folder, so these names may hold no separator at all, unlike
    // the sounds.
    if (auto it = folder.find("navdata_files"); it != folder.end() && it->is_object())
        for (auto& [name, text] : it->items())
            if (!stays_inside(name) || name.find_first_of("/\\") != std::string::npos) {
                result_.error = "simulator_folder.navdata_files: \"" + name + "\" must be a plain file name";
                return false;
            }
    if (auto it = folder.find("navdata"); it != folder.end() && it->is_string() && !fault("no_database") &&
        !fs::is_directory(path_of(it->get<std::string>()), ec)) {
        result_.error = "simulator_folder.navdata: no folder " + path_of(it->get<std::string>());
        return false;
    }
    // The source files are read into memory now and written as a database at the end, so a bad one
    // is reported before anything is deleted.
    navdata::SourceData sources;
    if (auto it = folder.find("navdata_sources"); it != folder.end() && !fault("no_database") && !read_navdata_sources(*it, sources)) {
        return false;
    }
    // Clears everything an earlier run left, including settings and sounds the module changed, so
    // each laid-out run starts from the scenario alone.
    fs::remove_all(sim_, ec);
    fs::create_directories(sim_ / "Gauges", ec);
    fs::create_directories(sim_ / "Sound", ec);
    fs::create_directories(sim_ / "NavData", ec);

    // With the fault set, settings_file_ stays empty, and poll_outside_logs() and settings_text()
    // take that as having no file to read.
    if (!fault("no_settings_file")) {
        settings_file_ = sim_ / "Gauges" / "Talvin Gauge Config.cfg";
        write_file(settings_file_, folder.value("settings", std::string("[ORVA]\n")));
        if (auto text = read_file(settings_file_)) settings_seen_ = ini_section(*text, "ORVA");
    }
    if (!fault("no_sound_files")) {
        for (const json& name : folder.value("sounds", json::array()))
            if (name.is_string()) {
                const fs::path file = below(sim_, name.get<std::string>());
                fs::create_directories(file.parent_path(), ec);
                // The cockpit's own sound of that name when the host has it, else silence.
                const fs::path made = opt_.sounds_dir.empty() ? fs::path() : below(opt_.sounds_dir, name.get<std::string>());
                // The copy is the last part of the condition, so a failed copy leads to the silent
                // file just as an absent recording does.
                if (made.empty() || !fs::is_regular_file(made, ec) ||
                    !fs::copy_file(made, file, fs::copy_options::overwrite_existing, ec))
                    write_file(file, silent_wav());
            }
    }
    // Three sources fill NavData one after the other: copied files, then texts from the scenario,
    // then the built database. A text replaces a copied file of the same name, because
    // write_file() truncates.
    if (!fault("no_database")) {
        if (auto it = folder.find("navdata"); it != folder.end() && it->is_string()) {
            // Takes the regular files directly in the folder; subfolders are not followed.
            for (const auto& entry : fs::directory_iterator(path_of(it->get<std::string>()), ec))
                if (entry.is_regular_file()) fs::copy_file(entry.path(), sim_ / "NavData" / entry.path().filename(), ec);
        }
        if (auto it = folder.find("navdata_files"); it != folder.end() && it->is_object()) {
            for (auto& [name, text] : it->items())
                if (text.is_string()) write_file(sim_ / "NavData" / name, text.get<std::string>());
        }
        if (folder.contains("navdata_sources")) {
            navdata::BuildSummary summary;
            std::string error;
            if (!navdata::write_database(sources, (sim_ / "NavData").string(), summary, error)) {
                result_.error = "simulator_folder.navdata_sources: " + error;
                return false;
            }
        }
    }
    sound_log_ = sim_ / "sound.log";
    fs::remove(sound_log_, ec);
    return true;
}

// "navdata_sources": {"nav": path, "fix": path, "apt": path or [paths]}, the open navigation data
// text files the database of NavData is built from, as orva-navdata builds it.
bool Run::read_navdata_sources(const json& sources, navdata::SourceData& data) {
    const std::string where = "simulator_folder.navdata_sources";
    if (!sources.is_object()) {
        result_.error = where + " must be an object of nav, fix and apt";
        return false;
    }
    std::string error;
    // Passes one kind of file to its reader. A key left out counts as success, and a single path
    // is wrapped into a list of one so both forms share the loop. The files are read into the same
    // data.
    auto read = [&](const char* key, bool (*reader)(const std::string&, navdata::SourceData&, std::string&, const navdata::Progress&)) {
        auto it = sources.find(key);
        if (it == sources.end()) return true;
        const json list = it->is_array() ? *it : json::array({*it});
        for (const json& p : list) {
            if (!p.is_string()) {
                result_.error = where + "." + key + " must name files";
                return false;
            }
            if (!reader(path_of(p.get<std::string>()), data, error, {})) {
                result_.error = where + ": " + error;
                return false;
            }
        }
        return true;
    };
    // Unknown keys are looked for before any file is read, so a misspelt "apt" gives a message and
    // not a database without airports.
    for (const auto& [key, value] : sources.items()) {
        if (key != "nav" && key != "fix" && key != "apt") {
            result_.error = where + ": \"" + key + "\" is not one of nav, fix and apt";
            return false;
        }
    }
    // The && stops at the first failure, which leaves the message of the reader that failed in
    // place.
    return read("nav", navdata::read_nav_dat) && read("fix", navdata::read_fix_dat) && read("apt", navdata::read_apt_dat);
}

bool Run::setup() {
    std::error_code ec;
    out_ = opt_.out_dir.empty() ? fs::path(".") : fs::path(opt_.out_dir);
    fs::create_directories(out_, ec);
    // Made absolute now, because start() later changes the current directory and a relative path
    // would then mean another place.
    out_ = fs::absolute(out_, ec);
    if (!lay_out_simulator_folder()) return false;
    if (!trace_.open((out_ / "trace.jsonl").string())) {
        result_.error = "cannot write the trace in " + out_.string();
        return false;
    }

    // The module finds its simulator folder through the registry value and its current
    // directory, its sounds relative to the folder, its stand-in libraries by name.
    set_simulator_folder(fault("no_settings_file") ? std::string() : sim_.string());
    set_environment("ORVA_SIM_FOLDER", sim_.string());
    set_environment("ORVA_SOUND_LOG", sound_log_.string());
    // Without the sound library the module finds no FSSound by name: none is offered or copied
    // (and none left from an earlier run in this process).
    if (!opt_.standin_dir.empty() && !fault("no_sound_library")) {
        const std::string dir = fs::absolute(opt_.standin_dir, ec).string();
        set_environment("ORVA_LIBRARY_DIR", dir);
        // An installed folder is not written into: the libraries are offered from where they are.
        if (installed_)
            offer_libraries_from(dir);
        else
            prepare_standin_libraries(dir, sim_.string());
    } else {
        set_environment("ORVA_LIBRARY_DIR", std::string());
        if (fault("no_sound_library")) restrict_library_search_to_system();
    }

    const double rate = sc_.value("frame_rate", 18.0);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!(rate > 0.0 && rate <= 1000.0)) {
        result_.error = "frame_rate must be above 0 and at most 1000";
        return false;
    }
    // "frames" wins over "duration" when both are given. Without either the run lasts 10 seconds,
    // 180 frames at the default rate.
    if (sc_.contains("frames")) {
        const auto f = whole_number(sc_["frames"]);
        if (!f || *f > kMaxFrames) {
            result_.error = "frames must be a whole number from 0 to " + std::to_string(kMaxFrames);
            return false;
        }
        frames_ = *f;
    } else {
        const double duration = sc_.value("duration", 10.0);
        if (!(duration >= 0.0 && duration * rate <= double(kMaxFrames))) {
            result_.error = "duration must be at least 0 and at most " + std::to_string(kMaxFrames) + " frames long";
            return false;
        }
        // Rounded to the nearest frame: 2.55 seconds at 18 frames a second is 45.9, so 46 frames.
        frames_ = static_cast<uint64_t>(std::llround(duration * rate));
    }
    // The timeline and the expectations are checked before the model and the module exist, so a
    // mistake in them stops the run at once and not after its last frame.
    if (!read_timeline(rate)) return false;
    if (auto it = sc_.find("expect"); it != sc_.end() && !read_expectations(*it, &result_.error)) return false;

    model_ = std::make_unique<AircraftModel>(state_);
    model_->use_navdata((sim_ / "NavData").string());
    // The aircraft comes first and "state" after it, so a variable named there has the last word.
    if (auto it = sc_.find("aircraft"); it != sc_.end() && it->is_object()) model_->configure(*it);
    if (auto it = sc_.find("state"); it != sc_.end() && it->is_object())
        set_tokens(state_, *it, [](int, const json&) {}, [&](const std::string& k) { warn("state: no variable \"" + k + "\""); });

    // The keyboard device: on Windows the stand-in DirectInput of the stand-in folder, loaded
    // before the module asks for it by name.
    if (!opt_.standin_dir.empty()) load_keyboard_standin(fs::absolute(opt_.standin_dir, ec).string());
    standins_ = std::make_unique<StandIns>(*model_);
    standins_->set_fsuipc(!fault("no_fsuipc"));
    standins_->set_keyboard(!fault("no_directinput"));
    // A warning and not an error: scenarios that press no keys still work.
    if (!keyboard_standin_ready())
        result_.warnings.push_back("the stand-in DirectInput (dinput8.dll) is not loaded: the module's keyboard gets no keys (under wine: WINEDLLOVERRIDES=dinput8=n,b)");

    host_ = std::make_unique<Host>(state_);
    host_->set_frame_rate(rate);
    host_->trace = &trace_;
    const std::string reads = sc_.value("trace_reads", std::string("none"));
    // Any text other than "all" and "first" means no reads are traced.
    host_->trace_reads = reads == "all" ? Host::ReadTrace::all
                       : reads == "first" ? Host::ReadTrace::first
                                          : Host::ReadTrace::none;
    // These callbacks reach the model through this object. model_ is declared before host_, so it
    // is still alive while the host is being destroyed.
    host_->on_key = [this](uint32_t id, uint32_t value) { model_->apply_key(id, value); };
    host_->gps = [this] { return model_->gps_block(); };
    host_->on_step = [this](double dt) { model_->step(dt); };
#if defined(ORVA_HOST_HAVE_RENDER)
    surfaces_ = std::make_unique<render::DrawSurfaces>(opt_.pixels);
    renderer_ = std::make_unique<render::GaugeRenderer>(
        [](platform::Library lib, int32_t id, size_t* size) { return platform::library_bitmap(lib, id, size); },
        surfaces_.get());
    host_->surfaces = surfaces_.get();
#endif

    // "module": a path, or {"posix": path, "windows": path} for the two builds of the host.
    std::string module_path = opt_.module_override;
    // The module given in the options goes before the one the scenario names.
    if (module_path.empty()) module_path = scenario_module_path(sc_, dir_);
    if (module_path.empty()) {
        result_.error = "no module: the scenario names none for this build (\"module\") and --module is not given";
        return false;
    }
    std::string error;
    LoadedModule* module = host_->load_module(module_path, &error);
    if (module == nullptr) {
        result_.error = error;
        return false;
    }

    const std::string panel = sc_.value("panel", std::string());
    if (!panel.empty()) {
        auto cfg = read_panel_config(path_of(panel));
        if (!cfg) {
            result_.error = "cannot read the panel configuration " + path_of(panel);
            return false;
        }
        for (const std::string& w : cfg->warnings) result_.warnings.push_back("panel.cfg " + w);
        // The panel names its module by file name; the scenario's module stands for that name.
        for (WindowSection& s : cfg->windows)
            for (GaugeLine& g : s.gauges)
                if (host_->find_module(g.module) == nullptr) g.module = module->name;
        // Comes after the loop above, so that the gauge lines already carry the name of the loaded
        // module.
        host_->load_panel(*cfg, &result_.warnings);
#if defined(ORVA_HOST_HAVE_RENDER)
        renderer_->set_panel_folder(fs::path(path_of(panel)).parent_path().string());
#endif
    } else if (auto it = sc_.find("gauges"); it != sc_.end() && it->is_array()) {
        // Without a panel.cfg: gauge lines of the same form in one window.
        PanelWindow& w = host_->add_window("Main Panel", 0);
        w.visible = true;
        // An unreadable line, or a gauge that can't be placed, becomes a warning, and the
        // remaining lines are still tried.
        for (const json& line : *it) {
            if (!line.is_string()) continue;
            auto g = parse_gauge_line(line.get<std::string>());
            if (!g) {
                result_.warnings.push_back("unreadable gauge line " + line.get<std::string>());
                continue;
            }
            std::string err;
            if (host_->place(*module, g->gauge, w, g->x, g->y, g->width, g->height, g->parameters, &err) == nullptr)
                result_.warnings.push_back(err);
        }
    }
    // A misspelt fault would leave the part switched on without a word.
    if (auto it = sc_.find("faults"); it != sc_.end() && it->is_object())
        for (auto& [name, value] : it->items())
            if (name != "no_fsuipc" && name != "no_sound_files" && name != "no_sound_library" &&
                name != "no_database" && name != "no_settings_file" && name != "no_directinput")
                result_.warnings.push_back("unknown fault \"" + name + "\"");
    for (const std::string& w : result_.warnings) {
        TraceLine line("warning");
        line.field("what", w);
        add(line);
    }

    // Windows: those marked visible, plus the scenario's "open" list ("all" opens every one).
    host_->open_visible_windows();
    if (auto it = sc_.find("open"); it != sc_.end()) {
        if (it->is_string() && it->get<std::string>() == "all") {
            for (PanelWindow& w : host_->windows()) host_->open_window(w);
        } else if (it->is_array()) {
            for (const json& t : *it) {
                if (!t.is_string()) continue;
                if (PanelWindow* w = host_->find_window(t.get<std::string>()))
                    host_->open_window(*w);
                else
                    warn("open: no window \"" + t.get<std::string>() + "\"");
            }
        }
    }

    TraceLine start("start");
    start.field("name", sc_.value("name", std::string())).number("frame_rate", rate, 4).field("frames", frames_);
    // Counted after the windows have been opened, so the start line gives what is open when the
    // first frame begins.
    int open_windows = 0, open_gauges = 0;
    for (const PanelWindow& w : host_->windows())
        if (w.open) {
            ++open_windows;
            open_gauges += static_cast<int>(w.gauges.size());
        }
    start.field("windows", open_windows).field("gauges", open_gauges);
    if (fpu::module_precision() != fpu::Precision::unchanged) start.field("fpu_precision", fpu::name(fpu::module_precision()));
    add(start);
    // Copied after the windows are open, so whatever opening them left in the variables is part of
    // what rewind() restores.
    initial_state_ = state_;
    if (opt_.on_ready) opt_.on_ready(*host_);
    return true;
}

// The timeline, each event on the first frame at or after its time. Read before anything runs:
// a bad frame, time or picture name stops the run with a message.
bool Run::read_timeline(double rate) {
    // Fills events_ in the order of their frames. An event's number is its place in the file,
    // counted from 0, and is used in the messages here and later.
    const json timeline = sc_.value("timeline", json::array());
    if (!timeline.is_array()) {
        result_.error = "timeline must be a list of events";
        return false;
    }
    size_t order = 0;
    for (const json& e : timeline) {
        const std::string where = "timeline event " + std::to_string(order);
        if (!e.is_object()) {
            result_.error = where + " is not an object";
            return false;
        }
        Event ev;
        ev.order = order++;
        ev.body = e;
        // "frame" wins over "time". It may lie past the run's length: finish() then takes the
        // event.
        if (e.contains("frame")) {
            const auto f = whole_number(e["frame"]);
            if (!f) {
                result_.error = where + ": frame must be a whole number, 0 or more";
                return false;
            }
            ev.frame = *f;
        } else {
            // Seconds become the first frame not before them: 0.51 s at 18 is 9.18, so frame 10.
            // The small amount taken off before rounding up absorbs floating error: 0.07 s at 100
            // comes out a hair above 7 and would otherwise land on frame 8.
            const double t = e.value("time", 0.0);
            if (!(t >= 0.0) || !std::isfinite(t)) {
                result_.error = where + ": time must be a number of seconds, 0 or more";
                return false;
            }
            // Past the run's end: the event only takes its pictures and texts after the last frame.
            const double f = std::ceil(t * rate - 1e-9);
            // The upper limit is tested before the cast, because turning a double too large for
            // uint64_t into one is undefined. kMaxFrames + 1 is a frame no run reaches.
            ev.frame = f <= 0.0 ? 0 : f >= double(kMaxFrames) ? kMaxFrames + 1 : static_cast<uint64_t>(f);
        }
        // The picture's path is checked here, once; apply_event() later uses it without another
        // test.
        if (auto it = e.find("snapshot"); it != e.end() && it->is_object()) {
            const json file = it->value("file", json("snapshot.png"));
            if (!file.is_string() || !stays_inside(file.get<std::string>())) {
                result_.error = where + ": the snapshot file must be a relative path inside the output folder";
                return false;
            }
        }
        events_.push_back(std::move(ev));
    }
    // The stable sort keeps events of one frame in the order of the file, which decides who wins
    // when two set the same variable.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return true;
}

// A missing gauge is an ordinary result: it returns null, and the callers answer with a warning,
// an unhandled click or a snapshot marked not ok.
GaugeInstance* Run::gauge_of(const json& e) {
    const std::string name = e.value("gauge", std::string());
    return host_->find_instance(name, e.value("nth", 0));
}

// Carries out the parts of one event in the fixed order below, whatever their order in the JSON.
// step() offers each due event twice, before and after the frame, and the test on the next lines
// lets it through once. The whole event moves: a "set" that shares an event with "snapshot" is
// done after the frame, not before it.
void Run::apply_event(const json& e, bool after_frame) {
    const bool snapshotish = e.contains("snapshot") || e.contains("texts") || e.contains("values");
    if (snapshotish != after_frame) return;

    if (auto it = e.find("set"); it != e.end() && it->is_object()) {
        set_tokens(
            state_, *it,
            [&](int token, const json& value) {
                TraceLine line("set");
                line.field("frame", frame_).field("token", token);
                add_var_name(line, token);
                if (value.is_number()) line.number("value", value.get<double>(), 4);
                else if (value.is_string()) line.field("value", value.get<std::string>());
                add(line);
            },
            [&](const std::string& k) { warn("set: no variable \"" + k + "\""); });
    }
    if (auto it = e.find("ramp"); it != e.end() && it->is_object()) {
        Ramp r;
        const json token = it->value("token", json());
        r.token = token.is_string() ? token_from_text(token.get<std::string>())
                  : token.is_number_integer() ? token.get<int>() : 0;
        // The ramp starts from the variable's value at this moment, so no start value is given in
        // the scenario.
        r.from = state_.kind(r.token) == TokenKind::integer ? double(state_.integer(r.token)) : state_.number(r.token);
        r.to = it->value("to", r.from);
        // Its length in frames: whole and within a run's length, else the ramp is not done.
        std::optional<uint64_t> length;
        // "frames" wins over "seconds", whose default of 1 second is 18 frames at the default
        // rate. A length outside the limits leaves the optional empty, and the test below turns
        // that into a warning.
        if (it->contains("frames")) {
            length = whole_number((*it)["frames"]);
        } else {
            const double frames = it->value("seconds", 1.0) * host_->frame_rate();
            if (frames >= 0.0 && frames <= double(kMaxFrames)) length = static_cast<uint64_t>(std::llround(frames));
        }
        if (r.token <= 0 || !length || *length > kMaxFrames) {
            warn("ramp: " + it->dump() + " needs a token and a length of 0 to " + std::to_string(kMaxFrames) + " frames");
        } else {
            r.start = timeline_frame_;
            // step() moves ramps before it applies events, so one from the timeline first acts on
            // the next frame. From 0 to 100 in 4 frames, begun at frame 10, gives 25, 50, 75 and
            // 100 on frames 11 to 14. A length of 0 is raised to 1 and reaches the end value on
            // the next frame.
            r.end = timeline_frame_ + std::max<uint64_t>(*length, 1);
            ramps_.push_back(r);
        }
    }
    for (const char* action : {"key_down", "key_up"}) {
        auto it = e.find(action);
        if (it == e.end()) continue;
        // The keyboard device has 256 keys: a scan code outside them is not pressed.
        uint32_t scan = 0;
        if (!parse_u32(*it, &scan) || scan > 255) {
            warn(std::string(action) + ": " + it->dump() + " is not a scan code 0..255");
            continue;
        }
        // The fifth letter tells the two actions apart: "key_down" has a d there, "key_up" a u.
        const bool down = action[4] == 'd';
        standins_->key(scan, down);
        TraceLine line("keyboard");
        line.field("frame", frame_).hex("scan", scan).field("down", down);
        add(line);
    }
    if (auto it = e.find("sim_key"); it != e.end() && it->is_object()) {
        uint32_t id = 0, value = 0;
        const json given = it->value("id", json());
        // The id may be a name or a number; the number is tried only when the name isn't known. A
        // value left out counts as 0.
        const bool named = given.is_string() && key_event_from_text(given.get<std::string>(), &id);
        if ((!named && !parse_u32(given, &id)) || !parse_u32(it->value("value", json(0)), &value)) {
            warn("sim_key: " + it->dump() + " has no readable id and value");
        } else {
            // Traced before the model gets the key, so the line stands ahead of anything the key
            // sets off.
            TraceLine line("sim_key");
            line.field("frame", frame_).hex("id", id);
            add_key_name(line, id);
            line.field("value", value);
            add(line);
            model_->apply_key(id, value);
        }
    }
    if (auto it = e.find("click"); it != e.end() && it->is_object()) {
        const json& c = *it;
        const uint32_t flags = parse_mouse_flags(c.value("flags", json("left")));
        if (flags == 0) warn("click: flags " + c.value("flags", json("left")).dump() + " not understood");
        const int32_t x = c.value("x", 0), y = c.value("y", 0);
        const uint64_t hold = c.value("hold_frames", uint64_t{0});
        bool handled = false;
        std::string where;
        // "window" wins over "gauge" when both are given. If the target isn't found the click is
        // still traced, as not handled.
        if (c.contains("window")) {
            where = c.value("window", std::string());
            if (PanelWindow* w = host_->find_window(where)) handled = host_->click_window(*w, x, y, flags, hold > 0);
        } else if (GaugeInstance* g = gauge_of(c)) {
            where = g->gauge_name;
            handled = host_->click(*g, x, y, flags, hold > 0);
        } else {
            where = c.value("gauge", std::string());
        }
        click_.reset();
        // With hold_frames 5 at frame 100 the button is let go at the start of frame 105, before
        // that frame's events.
        if (hold > 0) click_ = Click{nullptr, frame_ + hold};
        TraceLine line("click");
        line.field("frame", frame_).field("target", where).field("x", x).field("y", y).hex("flags", flags);
        line.field("handled", handled);
        add(line);
    }
    for (const char* action : {"open_window", "close_window"}) {
        auto it = e.find(action);
        if (it == e.end() || !it->is_string()) continue;
        const bool open = action[0] == 'o';
        PanelWindow* w = host_->find_window(it->get<std::string>());
        if (w == nullptr) {
            warn("no window \"" + it->get<std::string>() + "\" to " + (open ? "open" : "close"));
            continue;
        }
        if (open)
            host_->open_window(*w);
        else
            host_->close_window(*w);
        TraceLine line("window");
        line.field("frame", frame_).field("title", it->get<std::string>()).field("open", open);
        add(line);
    }
    if (auto it = e.find("pushback"); it != e.end()) {
        // Whole numbers only: 1.0 is held as a floating number and is refused.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 3) {
            warn("pushback: " + it->dump() + " is not 0 (straight), 1 (tail left), 2 (tail right) or 3 (none)");
        } else {
            const int32_t state = it->get<int32_t>();
            model_->set_pushback(state);
            TraceLine line("pushback");
            line.field("frame", frame_).field("state", state);
            add(line);
        }
    }
    if (auto it = e.find("fault"); it != e.end() && it->is_object()) {
        if (it->contains("fsuipc")) {
            // Here true means the link works, the opposite sense of "no_fsuipc" in the scenario's
            // "faults".
            const bool on = it->value("fsuipc", true);
            standins_->set_fsuipc(on);
            TraceLine line("fault");
            line.field("frame", frame_).field("fsuipc", on);
            add(line);
        }
    }
    // Only timeline events come this far, since apply_now() doesn't reach the pass after a frame,
    // so the file name has been through the check in read_timeline(). An unknown window or gauge
    // shows as ok false in the trace line, without a warning.
    if (auto it = e.find("snapshot"); it != e.end() && it->is_object()) {
        const json& s = *it;
        const std::string file = s.value("file", std::string("snapshot.png"));
        const bool night = s.value("night", false);
        bool ok = false;
        std::string target;
        const fs::path path = below(out_, file);  // "a\\b.png" is a folder on every build
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
#if defined(ORVA_HOST_HAVE_RENDER)
        if (s.contains("window")) {
            target = s.value("window", std::string());
            if (PanelWindow* w = host_->find_window(target)) ok = renderer_->write_window_png(*w, night, path.string());
        } else if (GaugeInstance* g = gauge_of(s)) {
            target = g->gauge_name;
            ok = renderer_->write_gauge_png(*g, night, path.string());
        }
#else
        target = s.value("window", s.value("gauge", std::string()));
#endif
        TraceLine line("snapshot");
        line.field("frame", frame_).field("target", target).field("file", file).field("night", night).field("ok", ok);
#if defined(ORVA_HOST_HAVE_RENDER)
        if (ok) {
            // The sum is taken from the file read back, so the trace describes the bytes that are
            // on the disk.
            if (auto bytes = read_file(path)) {
                const uint32_t crc = render::crc32(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
                line.field("bytes", static_cast<uint64_t>(bytes->size())).hex("crc32", crc);
            }
            // A picture with the module's own drawing in it: under wine its texts are wine's.
            const render::PaintedAreas& painted = renderer_->painted();
            if (painted.surfaces > 0) {
                line.field("surfaces", painted.surfaces);
                if (opt_.text_boxes) write_text_boxes(path.string() + ".boxes", painted);
            }
        }
#endif
        add(line);
    }
    // Says once for both actions that the gauge is absent; the two blocks below then pass over a
    // null without a word.
    for (const char* action : {"values", "texts"}) {
        auto it = e.find(action);
        if (it != e.end() && it->is_object() && gauge_of(*it) == nullptr)
            warn(std::string(action) + ": no gauge \"" + it->value("gauge", std::string()) + "\"");
    }
    if (auto it = e.find("values"); it != e.end() && it->is_object()) {
        // Every element's kept values: kind, picture, value(s), hidden.
        if (GaugeInstance* g = gauge_of(*it)) {
            // The traced number is the index in the gauge's element list, the same one "texts"
            // accepts in "elements". Elements without kept values are left out and leave a gap in
            // the numbers.
            for (size_t i = 0; i < g->elements.size(); ++i) {
                const panel::ElementHeader* el = g->elements[i];
                const ElementValues* v = g->find(el);
                if (v == nullptr) continue;
                TraceLine line("value");
                line.field("frame", frame_).field("gauge", g->gauge_name).field("element", static_cast<uint64_t>(i));
                line.field("kind", static_cast<int32_t>(el->element_type));
                // Each kind has its own fields, so the line carries just those that mean something
                // for the element.
                switch (el->element_type) {
                    case panel::ElementKind::icon: line.field("icon", v->icon); break;
                    case panel::ElementKind::needle: line.number("value", v->value, 4).number("angle", v->angle, 4); break;
                    case panel::ElementKind::string: line.field("text", v->text); break;
                    case panel::ElementKind::slider:
                    case panel::ElementKind::moving_image: line.number("x", v->x, 4).number("y", v->y, 4); break;
                    case panel::ElementKind::sprite:
                        line.number("x", v->x, 4).number("y", v->y, 4).number("angle", v->angle, 4);
                        break;
                    default: break;
                }
                line.field("hidden", (v->image_flags & (panel::kImageHidden | panel::kImageHiddenTree)) != 0);
                add(line);
            }
        }
    }
    if (auto it = e.find("texts"); it != e.end() && it->is_object()) {
        if (GaugeInstance* g = gauge_of(*it)) {
            // With a list of "elements" those indexes are traced whatever their kind, and without
            // one the string elements are. An index past the end is dropped, and an element
            // without values gives an empty text.
            std::vector<size_t> chosen;
            if (auto el = it->find("elements"); el != it->end() && el->is_array()) {
                for (const json& i : *el)
                    if (i.is_number_unsigned()) chosen.push_back(i.get<size_t>());
            } else {
                for (size_t i = 0; i < g->elements.size(); ++i)
                    if (g->elements[i]->element_type == panel::ElementKind::string) chosen.push_back(i);
            }
            for (size_t i : chosen) {
                if (i >= g->elements.size()) continue;
                const ElementValues* v = g->find(g->elements[i]);
                TraceLine line("text");
                line.field("frame", frame_).field("gauge", g->gauge_name).field("element", static_cast<uint64_t>(i));
                line.field("text", v != nullptr ? v->text : std::string());
                add(line);
            }
        }
    }
}

// The sound stand-in's log and the settings file, read after every frame: new lines become
// trace lines of the frame.
void Run::poll_outside_logs() {
    std::error_code ec;
    // When there is no log yet, file_size sets ec and the reading is skipped.
    const uintmax_t size = fs::file_size(sound_log_, ec);
    if (!ec && size > sound_log_read_) {
        std::ifstream in(sound_log_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(sound_log_read_));
        std::string line;
        while (std::getline(in, line)) {
            // getline meets the end of the file only if the last line has no newline yet. The
            // offset isn't moved then, so the whole line is taken once it is complete.
            if (in.eof()) break;  // an unfinished line: read again next frame
            // Must come before the \r is cut off: "abc\r\n" is 4 characters from getline plus the
            // newline, 5 bytes in the file. Counting afterwards would put the next read one byte
            // early.
            sound_log_read_ += line.size() + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            TraceLine t("sound");
            t.field("frame", frame_);
            // Parsing without exceptions: a line that isn't JSON gives a discarded value and is
            // traced as raw text, and the run isn't ended by it.
            auto parsed = json::parse(line, nullptr, false);
            if (!parsed.is_discarded() && parsed.is_object()) {
                // Re-emitted in a fixed order so the trace does not depend on the writer.
                for (const char* k : {"call", "handle", "file", "volume", "result"}) {
                    auto f = parsed.find(k);
                    if (f == parsed.end()) continue;
                    if (f->is_string()) t.field(k, f->get<std::string>());
                    else if (f->is_number_integer()) t.field(k, f->get<int64_t>());
                }
            } else {
                t.field("raw", line);
            }
            add(t);
        }
    }
    if (!settings_file_.empty()) {
        if (auto text = read_file(settings_file_)) {
            auto now = ini_section(*text, "ORVA");
            // Reports keys that are new or have another value since the last reading, in sorted
            // order as the map holds them. A key that has gone is not reported.
            for (auto& [k, v] : now) {
                auto it = settings_seen_.find(k);
                if (it != settings_seen_.end() && it->second == v) continue;
                TraceLine t("setting");
                t.field("frame", frame_).field("key", k).field("value", v);
                add(t);
            }
            settings_seen_ = std::move(now);
        }
    }
}

// A value of the wrong type anywhere in the scenario (a text where a number belongs, say) ends
// the run with a message naming the event, never with an uncaught exception.
RunResult Run::go() {
    // Runs everything and returns the result in either case. A false from start() has already put
    // its reason in result_.error; a JSON type error is caught here and given the place noted in
    // where_.
    try {
        if (!start()) return result_;
        while (frame_ < frames_) step();
        return finish();
    } catch (const json::exception& e) {
        leave();
        result_.ok = false;
        result_.error = where_ + ": " + e.what();
        return result_;
    }
}

bool Run::start() {
    // Noted first, since finish() and leave() go back to it.
    cwd_ = fs::current_path();
    where_ = "scenario";
    if (!setup()) {
        trace_.close();
        return false;
    }
    std::error_code ec;
    // Done only after setup(), which still resolves relative paths against the directory the run
    // began in.
    if (!opt_.keep_cwd) fs::current_path(sim_, ec);
    return true;
}

void Run::step() {
    // Ramps first, then the frame's events in timeline order; a pause holds the timeline.
    if (!paused_) {
        // Finished ramps stay in the list and are passed over. When two overlap on one variable
        // the one started later wins, because it is set last.
        for (const Ramp& r : ramps_) {
            if (timeline_frame_ < r.start || timeline_frame_ > r.end) continue;
            const double f = double(timeline_frame_ - r.start) / double(r.end - r.start);
            state_.set(r.token, r.from + (r.to - r.from) * f);
        }
    }
    if (click_ && frame_ >= click_->release_frame) {
        host_->release();
        click_.reset();
    }
    // Marks the end of the events due in this frame. The range from next_event_ to k is gone
    // through twice, before and after the frame, and next_event_ moves on only then. During a
    // pause the range is empty.
    size_t k = next_event_;
    if (!paused_)
        for (; k < events_.size() && events_[k].frame <= timeline_frame_; ++k) apply(events_[k], false);
    host_->frame();
    for (size_t j = next_event_; j < k; ++j) apply(events_[j], true);
    next_event_ = k;
    // After the frame, so that sounds and settings the module wrote in it carry this frame's
    // number.
    poll_outside_logs();
    if (opt_.on_frame) opt_.on_frame(*host_, frame_);
    ++frame_;
    if (!paused_) ++timeline_frame_;
}

// Ends the run and fills the result. Events left over are offered only for the pass after a frame,
// so their pictures show the state of the last frame, and a plain "set" or "click" among them
// isn't carried out.
RunResult Run::finish() {
    // Events past the end still take their pictures and texts.
    for (; next_event_ < events_.size(); ++next_event_) apply(events_[next_event_], true);
    where_ = "end of the run";

    // Closing the windows kills the gauges (code 12): what they release is still traced.
    for (PanelWindow& w : host_->windows())
        if (w.open) host_->close_window(w);
    poll_outside_logs();
    TraceLine end("end");
    // The end line is made before the verdict so the expectations can see it, but added after it,
    // so it stays the last line of the trace.
    end.field("frames", frame_).number("time", state_.time_seconds(), 4);
    // Adds the keys counted before forget_history() emptied the list to those still in it.
    end.field("key_events", static_cast<uint64_t>(key_events_before_ + host_->key_events().size()));
    end.field("fsuipc_exchanges", standins_->fsuipc_exchanges());
    for (const std::string& p : host_->problems()) result_.warnings.push_back(p);
    // The scenario's own expectations, judged on the whole trace (its end line too).
    if (auto it = sc_.find("expect"); it != sc_.end()) {
        std::vector<std::string> lines = trace_.lines();
        lines.push_back(end.str());
        result_.unmet = unmet_expectations(*it, lines);
        TraceLine verdict("expect");
        verdict.field("met", result_.unmet.empty());
        if (!result_.unmet.empty()) verdict.field("unmet", static_cast<uint64_t>(result_.unmet.size()));
        add(verdict);
        for (const std::string& u : result_.unmet) {
            TraceLine line("unmet");
            line.field("what", u);
            add(line);
        }
    }
    add(end);
    std::error_code ec;
    if (!opt_.keep_cwd) fs::current_path(cwd_, ec);
    trace_.close();
    // Says that the run came to its end. Expectations not met are told apart in result_.unmet and
    // don't change this.
    result_.ok = true;
    result_.frames = frame_;
    result_.trace = trace_.lines();
    return result_;
}

// Reads a 32-bit number from a JSON number or text, and writes it out only on success. Floating
// numbers are refused.
bool parse_u32(const json& value, uint32_t* out) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v > 0xFFFFFFFFull) return false;
        *out = static_cast<uint32_t>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        // Negative numbers down to the smallest int32 are taken as their bit pattern, so -1 gives
        // 0xFFFFFFFF.
        if (v < INT32_MIN || v > 0xFFFFFFFFll) return false;
        *out = static_cast<uint32_t>(v);
        return true;
    }
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if (s.empty() || s.size() > 12) return false;
        char* end = nullptr;
        // Base 0 lets the prefix choose: "0x1F" is 31, "10" is ten and "010" is octal, 8. The test
        // after it refuses trailing characters and values over 32 bits; "-1" wraps to a huge
        // number and is refused as well.
        const unsigned long long v = std::strtoull(s.c_str(), &end, 0);
        if (end == s.c_str() || *end != '\0' || v > 0xFFFFFFFFull) return false;
        *out = static_cast<uint32_t>(v);
        return true;
    }
    return false;
}

// Takes one of the names below or a plain number, also one written as text. 0 stands for not
// understood, which is what apply_event() warns about.
uint32_t parse_mouse_flags(const json& value) {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if (s == "left") return panel::kMouseLeftSingle;
        if (s == "right") return panel::kMouseRightSingle;
        if (s == "middle") return panel::kMouseMiddleSingle;
        if (s == "left_repeat") return panel::kMouseLeftRepeat;
        if (s == "any") return panel::kMouseAnySingle;
    }
    uint32_t v = 0;
    return parse_u32(value, &v) ? v : 0;
}

ScenarioRun::ScenarioRun(json scenario, std::string scenario_dir, RunOptions options)
    : scenario_(std::move(scenario)), dir_(std::move(scenario_dir)), options_(std::move(options)) {
    // Built from the members and not the parameters, which have been moved from. Run keeps a
    // reference to scenario_, so the JSON must stay in this object.
    run_ = std::make_unique<Run>(scenario_, dir_, options_);
}

ScenarioRun::~ScenarioRun() {
    // A run dropped halfway is still finished, so its windows are closed and the current directory
    // is put back.
    if (started_ && !finished_) finish();
}

// On failure error() holds the reason, whether setup gave it or a value of the wrong type threw.
// The other calls that reach the host need a true from here.
bool ScenarioRun::start() {
    try {
        started_ = run_->start();
        if (!started_) error_ = run_->result().error;
    } catch (const json::exception& e) {
        error_ = std::string("scenario: ") + e.what();
        started_ = false;
    }
    return started_;
}

// False means an event held a value of the wrong type. The run still counts as started, so
// finish() can close it.
bool ScenarioRun::frame() {
    try {
        run_->step();
        return true;
    } catch (const json::exception& e) {
        error_ = std::string("timeline: ") + e.what();
        return false;
    }
}

bool ScenarioRun::apply(const json& event) {
    try {
        run_->apply_now(event);
        return true;
    } catch (const json::exception& e) {
        error_ = std::string("event: ") + e.what();
        return false;
    }
}

void ScenarioRun::set_paused(bool paused) { run_->set_paused(paused); }
void ScenarioRun::rewind() { run_->rewind(); }

// Works once. Before a successful start, or a second time, it returns a result with just an error
// and leaves the run alone.
RunResult ScenarioRun::finish() {
    if (!started_ || finished_) {
        RunResult r;
        r.error = started_ ? "the run has finished" : "the run has not started";
        return r;
    }
    // Set before the work, so that after an exception the destructor doesn't finish the run a
    // second time.
    finished_ = true;
    try {
        return run_->finish();
    } catch (const json::exception& e) {
        // The exception may have skipped the end of Run::finish(), so the directory and the trace
        // are put in order here.
        run_->leave();
        RunResult r = run_->result();
        r.ok = false;
        r.error = std::string("end of the run: ") + e.what();
        return r;
    }
}

// Hands over the lines gathered since the last call. They are copied before the history is
// dropped, which also empties the host's list of key events.
std::vector<std::string> ScenarioRun::take_trace() {
    std::vector<std::string> lines = run_->trace().lines();
    run_->forget_history();
    return lines;
}

const std::string& ScenarioRun::error() const { return error_; }
// These hand out references into the run, valid after a successful start() and for as long as this
// object lives.
Host& ScenarioRun::host() { return run_->host(); }
AircraftModel& ScenarioRun::model() { return run_->model(); }
StandIns& ScenarioRun::standins() { return run_->standins(); }
Trace& ScenarioRun::trace() { return run_->trace(); }
// Null in a build without rendering, and also before setup has made the renderer, so callers must
// test it.
render::GaugeRenderer* ScenarioRun::renderer() {
#if defined(ORVA_HOST_HAVE_RENDER)
    return run_->renderer();
#else
    return nullptr;
#endif
}
std::string ScenarioRun::simulator_folder() const { return run_->simulator_folder().string(); }
std::optional<std::string> ScenarioRun::settings_text() const { return run_->settings_text(); }
uint64_t ScenarioRun::length() const { return run_->length(); }

RunResult run_scenario(const json& scenario, const std::string& scenario_dir, const RunOptions& options) {
    // The Run lives only inside this call, so its reference to the scenario can't outlast the
    // caller's object.
    Run run(scenario, scenario_dir, options);
    return run.go();
}

// Both pointers must be given: error is written on failure, and dir, the absolute folder of the
// file, on success. Relative paths in the scenario are later resolved against that folder.
std::optional<json> read_scenario_file(const std::string& path, std::string* dir, std::string* error) {
    auto text = read_file(path);
    if (!text) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    // The last two arguments turn exceptions off, so bad JSON comes back as discarded, and let the
    // file contain comments.
    json scenario = json::parse(*text, nullptr, false, true);
    if (scenario.is_discarded() || !scenario.is_object()) {
        *error = path + " is not a JSON object";
        return std::nullopt;
    }
    std::error_code ec;
    *dir = fs::absolute(fs::path(path), ec).parent_path().string();
    return scenario;
}

// "module" is one path for both builds or an object with a path for each. Anything else, or an
// object without this build's key, gives an empty text, which setup() reports as no module.
std::string scenario_module_path(const json& scenario, const std::string& dir) {
    const json m = scenario.value("module", json());
#if defined(_WIN32)
    const char* port = "windows";
#else
    const char* port = "posix";
#endif
    const json p = m.is_object() ? m.value(port, json()) : m;
    if (!p.is_string()) return {};
    const fs::path q(p.get<std::string>());
    return (q.is_absolute() ? q : fs::path(dir) / q).lexically_normal().string();
}

RunResult run_scenario_file(const std::string& path, const RunOptions& options) {
    RunResult r;
    std::string dir;
    const auto scenario = read_scenario_file(path, &dir, &r.error);
    if (!scenario) return r;
    return run_scenario(*scenario, dir, options);
}

}  // namespace orva::host

// The reference panel host: loads gauge modules through their exported records only, places
// gauges on panel windows, drives the service cycle frame by frame, serves the module's calls
// through its service table and routes mouse clicks through the gauges' mouse tables.
//
// The module calls the host through a table without any context argument, so one Host is active
// at a time: the one constructed last (tests create them one after another).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/instance.h"
#include "host/memory.h"
#include "host/model/sim_state.h"
#include "host/panel_config.h"
#include "host/trace.h"
#include "module/panel_interface.h"
#include "platform/platform.h"

namespace orva::host {

struct LoadedModule {
    std::string path;
    std::string name;  // file name without folder and extension: what panel.cfg writes before '!'
    platform::Library library = nullptr;
    panel::ImportTableRecord* import_table = nullptr;
    uint32_t linkage_version = 0;
    std::vector<panel::GaugeHeader*> gauges;  // Linkage order
    bool initialised = false;
};

struct KeyEventRecord {
    uint64_t frame = 0;
    double time = 0.0;
    uint32_t id = 0;
    uint32_t value = 0;
    std::string gauge;  // the gauge whose code or hot spot sent it ("" outside any gauge)
    bool direct = false;  // sent by the host for a hot spot that names the event
};

// Counters of the calls the module made into the service table (the element-list services are
// recorded, not acted on: the host drives every element tree itself).
struct ServiceCounts {
    uint64_t initialize_var = 0;
    uint64_t lookup_var = 0;
    uint64_t initialize_var_by_name = 0;
    uint64_t trigger_key_event = 0;
    uint64_t element_list = 0;
    uint64_t mouse_list = 0;
    uint64_t panel_window_toggle = 0;
    uint64_t other = 0;
};

class Host {
  public:
    explicit Host(SimState& state);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    SimState& state() { return state_; }

    // ---- modules -------------------------------------------------------------------------
    // Loads a module, writes the service table into its ImportTable, reads Linkage and calls the
    // module init routine. Null (and *error set) when the file is not a gauge module.
    LoadedModule* load_module(const std::string& path, std::string* error = nullptr);
    LoadedModule* find_module(std::string_view name);  // by name, case-insensitive
    const std::deque<LoadedModule>& modules() const { return modules_; }
    static panel::GaugeHeader* find_gauge(const LoadedModule& module, std::string_view gauge_name);

    // ---- windows and placement -----------------------------------------------------------
    PanelWindow& add_window(const std::string& title, int32_t ident);
    // Places a gauge: the host's copy of its header gets the parameter text, pixel size (the root
    // bitmap's, scaled to width and height when given; a missing height keeps the aspect) and
    // position. Null with *error when the gauge is unknown.
    GaugeInstance* place(LoadedModule& module, std::string_view gauge_name, PanelWindow& window, int32_t x,
                         int32_t y, std::optional<int32_t> width = std::nullopt,
                         std::optional<int32_t> height = std::nullopt, const std::string& parameters = {},
                         std::string* error = nullptr);
    // Every window and gauge line of a panel.cfg; modules are found by name among the loaded
    // ones. Lines that name an unknown module or gauge are reported and skipped.
    void load_panel(const PanelConfig& config, std::vector<std::string>* errors = nullptr);

    // Opening a window installs its gauges: codes 2 (extra = the module's resource handle) and 3,
    // then 14 with the window's handle. Closing sends 12.
    void open_window(PanelWindow& window);
    void close_window(PanelWindow& window);
    void open_visible_windows();  // the windows marked visible=1, and every virtual cockpit

    PanelWindow* find_window(std::string_view title_or_section);
    PanelWindow* find_window_ident(int32_t ident);
    // The nth placement (0 = first) of a gauge, in window then line order.
    GaugeInstance* find_instance(std::string_view gauge_name, int nth = 0);
    const std::deque<PanelWindow>& windows() const { return windows_; }
    std::deque<PanelWindow>& windows() { return windows_; }
    const std::deque<std::unique_ptr<GaugeInstance>>& instances() const { return instances_; }

    // ---- frames --------------------------------------------------------------------------
    void set_frame_rate(double hz);  // default 18
    double frame_rate() const { return frame_rate_; }
    double frame_period() const;  // seconds per frame, a whole multiple of 2^-20 s
    static constexpr double kTimeQuantum = 1048576.0;  // 2^20 steps per second
    // One frame: simulator time set, held-click repeats, then for every gauge of every open
    // window code 6, element refresh and callbacks in tree order, code 10 and the draw; then
    // the step hook (the aircraft model).
    void frame();
    void run_frames(uint64_t count);
    uint64_t frame_number() const { return frame_; }  // frames completed
    double time() const;                               // simulator time now
    // Paused as the simulator pauses: frames still run every gauge (clicks and keys are
    // answered), but the simulator time stands still and the step hook is not called.
    void set_paused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // ---- mouse ---------------------------------------------------------------------------
    // A click at gauge pixel coordinates (the units of its mouse table). True when a hot spot
    // took it. `hold`: the button stays down; repeat hot spots are called again every frame
    // until release().
    bool click(GaugeInstance& gauge, int32_t x, int32_t y, uint32_t flags, bool hold = false);
    // A click at window pixel coordinates: the topmost gauge under the point, scaled to it.
    bool click_window(PanelWindow& window, int32_t x, int32_t y, uint32_t flags, bool hold = false);
    // The topmost gauge under a point of the window (null when none) and the point in that
    // gauge's pixels, the units of its mouse table.
    static GaugeInstance* gauge_at(const PanelWindow& window, int32_t x, int32_t y, int32_t* gauge_x, int32_t* gauge_y);
    void release();

    // ---- what the module asked of the host ------------------------------------------------
    const std::vector<KeyEventRecord>& key_events() const { return key_events_; }
    void clear_key_events() { key_events_.clear(); }
    const ServiceCounts& service_counts() const { return counts_; }
    // What kept a gauge from being installed (a record in read-only memory), in the order met;
    // each is also a warning line of the trace.
    const std::vector<std::string>& problems() const { return problems_; }
    // Entries of the tables a module fills (named variables and values, key handlers): a long
    // flight must not add to them frame by frame.
    size_t named_entries() const { return named_.size() + named_values_.size() + key_handlers_.size(); }
    // Texts written past their string element (beyond max_string_length and its terminator), every
    // time one was found; the first of each element is also in problems().
    uint64_t text_overruns() const { return text_overruns_; }
    // Publishes a block under a name, as the simulator's GPS publishes its data.
    void register_named(const std::string& name, void* address);

    // Hooks. on_key: the simulator's reaction to a key event (the aircraft model). gps: the
    // block served as "FS2002 GPS DATA" (null while there is none). on_step: called at the end
    // of each frame with the frame's length. on_window_handle: makes the handle code 14 passes.
    std::function<void(uint32_t id, uint32_t value)> on_key;
    std::function<const panel::GpsInfo*()> gps;
    std::function<void(double dt)> on_step;
    // Called at the start of each frame once the simulator time is set, before any gauge runs.
    std::function<void()> on_frame_start;
    std::function<void*(PanelWindow&)> on_window_handle;
    // Both must outlive the host: its destructor kills the gauges and hands the surfaces back.
    SurfaceProvider* surfaces = nullptr;
    Trace* trace = nullptr;  // key events (and whatever the scenario adds) are written here
    // Variable reads the module makes through the table (initialize_var, lookup_var) in the
    // trace: none, the first read of each token, or every read.
    enum class ReadTrace { none, first, all };
    ReadTrace trace_reads = ReadTrace::none;

    // ---- service table entry points (called by the module through the table) --------------
    void service_trigger_key(uint32_t id, uint32_t value);
    void service_initialize_var(panel::ModuleVar* record);
    void service_lookup_var(panel::ModuleVar* record);
    void service_initialize_var_by_name(panel::ModuleVar* record, const char* name);
    int32_t service_panel_window_toggle(uint32_t ident);
    int32_t service_window_visible(uint32_t ident);
    void service_register_var_by_name(void* address, int32_t type, const char* name);
    void service_unregister_var_by_name(const char* name);
    void service_unregister_all();
    int32_t service_window_open_ident(uint32_t ident, bool open);
    // Local named variables (check, register, get and set by id); ids count from 0, -1 = none.
    int32_t service_named_variable(const char* name, bool create);
    double service_named_value(int32_t id) const;
    void service_set_named_value(int32_t id, double value);
    const char* service_named_variable_name(int32_t id) const;
    // Gauge flags (hidden, blinking, ...) of every placement of a gauge, by its name.
    void service_set_gauge_flags(const char* name, uint32_t flags);
    uint32_t service_gauge_flags(const char* name);
    // Key-event handlers of the module (cdecl: id, value, user pointer), told of every key event.
    using KeyHandler = void (*)(uint32_t id, uint32_t value, void* user);
    void service_key_handler(KeyHandler handler, void* user, bool add);
    ServiceCounts& counts() { return counts_; }

    static Host* active();

  private:
    struct Held {
        GaugeInstance* gauge = nullptr;
        const panel::MouseRect* rect = nullptr;
        int32_t x = 0;
        int32_t y = 0;
        uint32_t flags = 0;
        uint64_t pressed_frame = 0;  // repeats start on the frame after the press
    };

    void install(GaugeInstance& g);
    void kill(GaugeInstance& g);
    void run_gauge(GaugeInstance& g);
    void call_gauge(GaugeInstance& g, int32_t code, uint32_t extra);
    // The element tree in drawing order, each record checked writable before the first write;
    // the message naming the first read-only record, empty when all are writable.
    std::string collect_elements(GaugeInstance& g);
    static std::string element_name(const GaugeInstance& g, size_t index);
    void problem(const std::string& what);
    void point_buffers(GaugeInstance& g);
    void refresh_element(GaugeInstance& g, size_t index);
    void check_text_guards(GaugeInstance& g, const panel::ElementHeader* e, ElementValues& v);
    void draw(GaugeInstance& g);
    bool dispatch(GaugeInstance& g, const panel::MouseRect& rect, int32_t x, int32_t y, uint32_t flags);
    void key_event(uint32_t id, uint32_t value, bool direct);
    void trace_read(const panel::ModuleVar& record);
    bool read_before(panel::Token token);

    SimState& state_;
    panel::PanelsTable table_{};
    std::deque<LoadedModule> modules_;
    std::deque<PanelWindow> windows_;
    std::deque<std::unique_ptr<GaugeInstance>> instances_;
    std::map<std::string, void*> named_;
    std::vector<std::pair<std::string, double>> named_values_;
    std::vector<std::pair<KeyHandler, void*>> key_handlers_;
    static constexpr size_t kTokenMarks = 65536;
    std::vector<uint8_t> read_marks_ = std::vector<uint8_t>(kTokenMarks);  // tokens below kTokenMarks read
    std::set<panel::Token> read_tokens_;  // any other
    std::vector<KeyEventRecord> key_events_;
    std::vector<std::string> problems_;
    uint64_t text_overruns_ = 0;
    MemoryProtection memory_;
    ServiceCounts counts_;
    double frame_rate_ = 18.0;
    uint64_t frame_ = 0;
    uint64_t clock_frames_ = 0;  // frames run while not paused: the simulator time counts these
    bool paused_ = false;
    std::optional<double> start_time_;
    GaugeInstance* current_ = nullptr;  // the gauge whose routine is running
    std::optional<Held> held_;
    Host* previous_active_ = nullptr;
};

// The pixel size of a bitmap resource of a module (from its packed DIB), if it has one.
std::optional<panel::PixPoint> bitmap_size(platform::Library library, int32_t id);

}  // namespace orva::host

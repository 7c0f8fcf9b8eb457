// orva-host: the reference panel host on the command line.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/fpu.h"
#include "host/host.h"
#include "host/hostile.h"
#include "host/soak.h"
#include "host/scenario.h"

#if defined(ORVA_HOST_HAVE_RENDER)
#include "host/render/render.h"
#include "host/render/surfaces.h"
#endif
#if defined(ORVA_HOST_HAVE_SERVE)
#include "host/serve/serve_command.h"
#endif

namespace fs = std::filesystem;
using namespace orva;
using namespace orva::host;

namespace {

// Turns a command line into one command of the reference host and its result into an exit status.
// main strips the command word and the option meant for every command, then hands the remaining
// arguments to one cmd_ function, which parses them itself. The commands that fly a scenario fill
// an options record, pass it to a runner declared elsewhere and print its report; list, panel and
// render build a SimState and a Host here and drive them step by step: load the module, place
// gauges, open windows, run frames, draw. Results go to stdout, errors and warnings to stderr. A
// wrong command line returns 2 before any module is loaded, a command that fails returns 1. The
// help text below repeats option defaults and limits that the parsers hold separately, so a change
// to one needs the other.
const char kHelp[] =
    "usage: orva-host COMMAND [ARGUMENTS] [OPTIONS]\n"
    "\n"
    "The reference panel host: loads a gauge module through its exported ImportTable and\n"
    "Linkage, places gauges, runs the service cycle, routes clicks and renders gauges to PNG.\n"
    "\n"
    "Commands:\n"
    "  list MODULE                 list the gauges of a module: number, name, width in mm, root\n"
    "                              bitmap size in pixels, elements, hot spots\n"
    "  run SCENARIO                run a scenario file (JSON, see scenarios/README.md) and write\n"
    "                              trace.jsonl, its snapshots and the simulator folder sim/\n"
    "  render MODULE GAUGE OUT.png install one gauge, run frames, write its picture\n"
    "  panel MODULE PANEL.cfg DIR  place every gauge of a panel.cfg, open every window, run\n"
    "                              frames, write DIR/<window section>.png for each window\n"
    "  hostile SCENARIO            fly a scenario's cockpit against a hostile simulator: every\n"
    "                              token through values it should never have, clicks on every\n"
    "                              hot spot, storms of all at once; checks texts, element\n"
    "                              values, key events and that every picture comes back\n"
    "  soak SCENARIO               fly a scenario's whole flight again and again in one cockpit:\n"
    "                              the median and worst frame of the gauges, and heap, GDI\n"
    "                              objects and the host's tables at the end of the first flight\n"
    "                              and of the last (nothing may grow)\n"
    "  serve [PANEL.cfg]           the live cockpit (Linux): fly the panel in real time and\n"
    "                              click and type on it in a web page (host/serve/README.md);\n"
    "                              without a panel.cfg, the sample cockpit\n"
    "  --help, -h                  this text\n"
    "\n"
    "Options of run:\n"
    "  --out DIR                   output folder (default: out/<scenario file name>)\n"
    "  --module PATH               load this module instead of the scenario's \"module\"\n"
    "  --standins DIR              folder of the stand-in libraries (FSSound); default: the\n"
    "                              folder of this program, or its fssound folder, when\n"
    "                              FSSound is there\n"
    "  --sounds DIR                folder holding Sound/*.wav, the cockpit's sounds that a\n"
    "                              scenario's \"sounds\" list copies; default: the build's\n"
    "                              sounds folder beside this program's folder, when it is there\n"
    "  --quiet                     do not print the summary\n"
    "  --text-boxes                beside each picture with drawing surfaces, FILE.boxes: where the\n"
    "                              module's DrawText calls wrote (the wine comparison reads them)\n"
    "\n"
    "Options of render and panel:\n"
    "  --params TEXT               render: the gauge's parameter text (panel takes the\n"
    "                              parameter texts and sizes of its panel.cfg lines)\n"
    "  --frames N                  frames to run before drawing (default 1)\n"
    "  --rate HZ                   frame rate (default 18)\n"
    "  --width W, --height H       render: placed size in pixels (default: the root bitmap's)\n"
    "  --night                     the night view: elements without the bright flag dimmed\n"
    "  --set TOKEN=VALUE           a simulator variable before the frames (repeatable)\n"
    "\n"
    "Options of hostile (and --out, --module, --standins, --sounds as for run):\n"
    "  --seed N                    the random choices (default 1)\n"
    "  --rounds N                  rounds, each without other outside parts: none, all, then\n"
    "                              each alone (default 2)\n"
    "  --hold N                    frames each hostile value stays (default 2)\n"
    "  --storm N                   frames of each storm (default 120)\n"
    "  --values N                  hostile values per token, chosen by the seed (default: all)\n"
    "  --long                      the long run: 14 rounds, values held 6 frames, storms of\n"
    "                              2000 frames\n"
    "  --known FILE                findings already known, one key a line: reported, not\n"
    "                              failed on; one that does not come is said\n"
    "  --verbose                   a line per token\n"
    "\n"
    "Options of soak (and --out, --module, --standins, --sounds as for run):\n"
    "  --frames N                  frames in all (default 100000)\n"
    "\n"
    "Options of serve:\n"
    "  --scenario FILE             fly this scenario (its module, panel, aircraft, faults and\n"
    "                              timeline); default: on a runway of the sample cockpit\n"
    "  --port N                    the web page's port (default 8018; 0: any free port)\n"
    "  --bind ADDRESS              listen there (default 127.0.0.1, this machine only)\n"
    "  --module PATH, --out DIR, --standins DIR, --sounds DIR   as for run (--out default\n"
    "                              out/serve)\n"
    "  --rate HZ                   the panel's frame rate (default: the scenario's, 18)\n"
    "\n"
    "Option of every command (the 32-bit Windows host only):\n"
    "  --fpu-precision P           every call into the module at x87 precision P: single (24\n"
    "                              bits, as a 3D layer may leave the panel thread), double or\n"
    "                              extended; the host's own code keeps its precision. Default:\n"
    "                              the precision the process has\n"
    "\n"
    "Exit status: 0 on success, 1 on a failed command, 2 on a usage error.\n";

// Gives back the usage-error status itself, so that a command can end with "return usage(...)".
// The few callers that ignore the result (the value lambda of run, parse_draw_options) signal the
// error their own way and their caller returns 2.
int usage(const char* why) {
    std::fprintf(stderr, "orva-host: %s\n(run orva-host --help for the commands)\n", why);
    return 2;
}

// Finds the folder to use when --standins is not given. It looks beside the program first, then in
// its fssound subfolder, and takes the first that holds the library under either its Linux or its
// Windows name. With neither there the result is empty, which leaves the option unset.
std::string default_standins(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::absolute(fs::path(argv0), ec);
    for (const fs::path& dir : {exe.parent_path(), exe.parent_path() / "fssound"}) {
        // The error_code overloads keep an unreadable folder from throwing: it counts as "not
        // there" and the search goes on.
        if (fs::exists(dir / "FSSound.so", ec) || fs::exists(dir / "FSSound.dll", ec)) return dir.string();
    }
    return {};
}

// The build tree's generated sounds: <build>/sounds/Sound beside <build>/host/orva-host.
std::string default_sounds(const char* argv0) {
    std::error_code ec;
    // Two parents up: /b/host/orva-host gives /b/host, then /b, then /b/sounds. The test is on
    // /b/sounds/Sound, but the folder returned is /b/sounds, since --sounds too names the folder
    // that holds Sound.
    const fs::path dir = fs::absolute(fs::path(argv0), ec).parent_path().parent_path() / "sounds";
    return fs::is_directory(dir / "Sound", ec) ? dir.string() : std::string();
}

// Counts the clickable entries of a gauge's mouse table as the module wrote it. Only child entries
// count; entries of other kinds are passed over without ending the walk.
size_t count_hot_spots(const panel::GaugeHeader& g) {
    size_t n = 0;
    if (g.mouse_rect == nullptr) return 0;
    // The table carries no length, only an end marker. The limit of 1024 entries stops the walk
    // when a module's table lacks the marker.
    for (size_t i = 0; i < 1024 && g.mouse_rect[i].rect_type != panel::MouseRectKind::end_of_list; ++i)
        if (g.mouse_rect[i].rect_type == panel::MouseRectKind::child) ++n;
    return n;
}

// Places every gauge of the module in one scratch window, because the bitmap size and the element
// tree are read from a placed instance. The window is never opened and no frame is run. A gauge
// that can't be placed still gets its row, with zeros for those figures, and the exit status stays
// 0.
int cmd_list(const std::vector<std::string>& args) {
    if (args.size() != 1) return usage("list takes one module path");
    SimState state;
    Host host(state);
    std::string error;
    LoadedModule* m = host.load_module(args[0], &error);
    if (m == nullptr) {
        std::fprintf(stderr, "orva-host: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu gauges (linkage version 0x%04x)\n", m->name.c_str(), m->gauges.size(), m->linkage_version);
    PanelWindow& w = host.add_window("list", 0);
    int i = 0;
    for (panel::GaugeHeader* h : m->gauges) {
        ++i;
        // The module's name text, read no further than the host reads names.
        const std::string name = h->gauge_name != nullptr ? std::string(h->gauge_name, strnlen(h->gauge_name, 256)) : "";
        // Declared inside the loop so that each warning carries the reason of its own gauge and
        // not that of an earlier one.
        std::string why;
        GaugeInstance* g = host.place(*m, name, w, 0, 0, std::nullopt, std::nullopt, {}, &why);
        const size_t elements = g != nullptr ? g->elements.size() : 0;
        // The width and the hot spots come from the module's own header, not from the placed
        // instance, so they are right even on the row of a gauge that could not be placed.
        std::printf("%3d  %-18s %4u mm  %4d x %-4d  %3zu elements  %2zu hot spots\n", i,
                    h->gauge_name != nullptr ? name.c_str() : "(unnamed)", h->size_x_mm,
                    g != nullptr ? g->bitmap_size.x : 0, g != nullptr ? g->bitmap_size.y : 0, elements,
                    count_hot_spots(*h));
        if (g == nullptr) {
            // stdout may be buffered while stderr is not; the flush keeps the warning below the
            // row it belongs to when both go to the same place.
            std::fflush(stdout);
            std::fprintf(stderr, "orva-host: warning: %s\n", why.c_str());
        }
    }
    return 0;
}

// Parses the options of run, flies the scenario and maps the result to a status: 1 when the run
// itself failed and also when it completed with an expectation not met, so a script can use the
// status as the test result.
int cmd_run(const std::vector<std::string>& args, const char* argv0) {
    std::string scenario;
    RunOptions opt;
    // The defaults are set before the options are read, so --standins and --sounds simply
    // overwrite them.
    opt.standin_dir = default_standins(argv0);
    opt.sounds_dir = default_sounds(argv0);
    bool quiet = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the option's value and returns it, or prints the usage message and returns
        // null when the option is the last argument. The next argument is taken whatever it looks
        // like: "--out --quiet" names a folder "--quiet".
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                usage((std::string(name) + " needs a value").c_str());
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--out") {
            const std::string* v = value("--out");
            if (v == nullptr) return 2;
            opt.out_dir = *v;
        } else if (a == "--module") {
            const std::string* v = value("--module");
            if (v == nullptr) return 2;
            opt.module_override = *v;
        } else if (a == "--standins") {
            const std::string* v = value("--standins");
            if (v == nullptr) return 2;
            opt.standin_dir = *v;
        } else if (a == "--sounds") {
            const std::string* v = value("--sounds");
            if (v == nullptr) return 2;
            opt.sounds_dir = *v;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--text-boxes") {
            opt.text_boxes = true;
        } else if (!a.empty() && a[0] == '-') {
            return usage(("unknown option " + a).c_str());
        } else if (scenario.empty()) {
            scenario = a;
        } else {
            return usage("run takes one scenario");
        }
    }
    if (scenario.empty()) return usage("run needs a scenario file");
    // For scenarios/takeoff.json the stem is "takeoff" and the folder becomes out/takeoff, so
    // scenarios with different file names don't overwrite each other's output.
    if (opt.out_dir.empty()) opt.out_dir = (fs::path("out") / fs::path(scenario).stem()).string();
    RunResult r = run_scenario_file(scenario, opt);
    // Printed before the check of r.ok, so a failed run shows its warnings as well.
    for (const std::string& w : r.warnings) std::fprintf(stderr, "orva-host: warning: %s\n", w.c_str());
    if (!r.ok) {
        std::fprintf(stderr, "orva-host: %s\n", r.error.c_str());
        return 1;
    }
    // --quiet holds back this line only; warnings, errors and unmet expectations still reach
    // stderr.
    if (!quiet)
        std::printf("ran %llu frames; trace: %s\n", static_cast<unsigned long long>(r.frames),
                    (fs::path(opt.out_dir) / "trace.jsonl").string().c_str());
    for (const std::string& u : r.unmet) std::fprintf(stderr, "orva-host: expectation not met: %s\n", u.c_str());
    return r.unmet.empty() ? 0 : 1;
}

// Declared ahead of its definition, further down, because the parser of hostile already needs it.
bool whole(const std::string& text, long lo, long hi, long* out);

// --out, --module, --standins and --sounds of the commands that fly a scenario's cockpit: true
// when args[i] is one of them with its value (i then moved past the value).
bool cockpit_option(const std::vector<std::string>& args, size_t& i, RunOptions& o) {
    // An option without a value is left alone here, even when its name matches. It then falls
    // through to the caller's own test for a leading dash, which reports it as "unknown option or
    // missing value".
    if (i + 1 >= args.size()) return false;
    const std::string& a = args[i];
    // Picks the field the value goes to; null means that the argument is none of these four and
    // the caller must look at it itself. Neither i nor the options have changed in that case.
    std::string* to = a == "--out"        ? &o.out_dir
                      : a == "--module"   ? &o.module_override
                      : a == "--standins" ? &o.standin_dir
                      : a == "--sounds"   ? &o.sounds_dir
                                          : nullptr;
    if (to == nullptr) return false;
    *to = args[++i];
    return true;
}

// Parses the options of hostile, runs the simulator and prints its report. Two kinds of failure
// give status 1: a cockpit that could not be set up, which prints only the error, and findings
// that are not on the known list, which come after the full report.
int cmd_hostile(const std::vector<std::string>& args, const char* argv0) {
    HostileOptions o;
    o.run.standin_dir = default_standins(argv0);
    o.run.sounds_dir = default_sounds(argv0);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        long n = 0;
        // Reads the option's number into n and steps past it. The && keeps args[++i] from being
        // evaluated when the option is the last argument, so a missing value and a number out of
        // range end in the same usage message.
        auto count = [&](long lo, long hi) { return has_value && whole(args[++i], lo, hi, &n); };
        // Comes before the tests below. When it returns true, i already stands on the value, and
        // the loop's own ++i goes on to the next argument.
        if (cockpit_option(args, i, o.run)) continue;
        if (a == "--seed") {
            // The upper limit is the largest value of a 32-bit long, which is what long is on
            // Windows, so the accepted range is the same on both platforms.
            if (!count(0, 0x7FFFFFFF)) return usage("--seed takes a whole number");
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--rounds") {
            if (!count(1, 1000)) return usage("--rounds must be 1..1000");
            o.rounds = static_cast<int>(n);
        } else if (a == "--hold") {
            if (!count(1, 1000)) return usage("--hold must be 1..1000");
            o.hold_frames = static_cast<int>(n);
        } else if (a == "--storm") {
            if (!count(0, 1000000)) return usage("--storm must be 0..1000000");
            o.storm_frames = static_cast<int>(n);
        } else if (a == "--values") {
            if (!count(1, 100)) return usage("--values must be 1..100");
            o.values_per_token = static_cast<int>(n);
        } else if (a == "--long") {
            // Sets three fields at the place where it stands, so order matters: "--long --rounds
            // 3" runs 3 rounds with the long holds and storms, while "--rounds 3 --long" runs 14.
            o.rounds = 14;
            o.hold_frames = 6;
            o.storm_frames = 2000;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--known" && has_value) {
            // One key a line, as the run prints them between brackets; '#' starts a comment.
            std::ifstream in(args[++i]);
            // A list that can't be opened ends the command. Going on without it would count the
            // known findings as new ones and fail the run for the wrong reason.
            if (!in) return usage(("cannot read " + args[i]).c_str());
            for (std::string line; std::getline(in, line);) {
                // The comment is cut first and the end trimmed after, so "key  # why" becomes
                // "key". The carriage return goes too, for a list with Windows line ends read on
                // Linux. Blanks at the front stay part of the key, and a line left empty is
                // dropped.
                if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
                while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
                if (!line.empty()) o.known.push_back(line);
            }
        } else if (!a.empty() && a[0] == '-') {
            return usage(("unknown option or missing value: " + a).c_str());
        } else if (o.scenario.empty()) {
            o.scenario = a;
        } else {
            return usage("hostile takes one scenario");
        }
    }
    if (o.scenario.empty()) return usage("hostile needs a scenario file");
    if (o.run.out_dir.empty()) o.run.out_dir = (fs::path("out") / "hostile").string();
    const HostileReport r = run_hostile_simulator(o);
    if (!r.error.empty()) {
        std::fprintf(stderr, "orva-host: %s\n", r.error.c_str());
        return 1;
    }
    // uint64_t is unsigned long on some platforms and unsigned long long on others; the cast makes
    // the argument match %llu on both.
    auto n = [](uint64_t v) { return static_cast<unsigned long long>(v); };
    std::printf("hostile simulator: %d rounds, %llu frames: %llu token values held, %llu recoveries, %llu clicks, "
                "%llu storm frames; %llu texts past their element; %llu findings, %zu known\n",
                r.rounds, n(r.frames), n(r.values), n(r.recoveries), n(r.clicks), n(r.storm_frames), n(r.text_overruns),
                n(r.findings), r.known.size());
    for (const std::string& f : r.distinct) std::printf("  %s\n", f.c_str());
    for (const std::string& f : r.known) std::printf("  known: %s\n", f.c_str());
    for (const std::string& k : r.no_longer_found)
        std::printf("  no longer found (take it off the known list): [%s]\n", k.c_str());
    // The error case has returned above, so here only r.findings decides. Known findings and keys
    // that did not come are printed but leave the status at 0.
    return r.ok() ? 0 : 1;
}

// What render and panel read from the command line. One parser fills it for both; each command
// then checks the number of positional arguments and turns down what does not apply to it.
struct DrawOptions {
    std::vector<std::string> positional;
    std::string params;
    long frames = 1;
    double rate = 18.0;
    // 0 means "not given". The parser accepts no size below 1, so 0 can't come from the command
    // line.
    long width = 0, height = 0;
    bool night = false;
    // Token and value of each --set, in the order given; they go into the SimState before the Host
    // is made.
    std::vector<std::pair<int, double>> sets;
};

// Whole numbers and numbers of the command line: the whole text must be the number.
bool whole(const std::string& text, long lo, long hi, long* out) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a value left by an earlier call would
    // make a good number look bad.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Each test catches its own case: no digits at all, text after the number ("12x" stops at x),
    // a number too large for long (errno), and the caller's limits, both of which are allowed
    // values. *out is written only after all of them pass, so a refused text leaves the caller's
    // value as it was.
    if (text.empty() || end == text.c_str() || *end != '\0' || errno != 0 || v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool real(const std::string& text, double* out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also reads "nan" and "inf", and gives infinity for a number such as 1e999; the
    // isfinite test refuses all three. *out stays untouched on failure, as in whole.
    if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// The options render and panel share; false (after a usage message) when one is wrong.
bool parse_draw_options(const std::vector<std::string>& args, DrawOptions* o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        // Prints the message and yields the false that the parser returns, so that each range
        // check below stays a single statement.
        auto bad = [&](const char* what) {
            usage(what);
            return false;
        };
        // has_value is part of each condition, so an option at the very end of the line skips its
        // branch and is reported by the test for a leading dash further down.
        if (a == "--params" && has_value) {
            o->params = args[++i];
        } else if (a == "--frames" && has_value) {
            if (!whole(args[++i], 0, 100000, &o->frames)) return bad("--frames must be 0..100000");
        } else if (a == "--rate" && has_value) {
            if (!real(args[++i], &o->rate) || !(o->rate > 0.0 && o->rate <= 1000.0))
                return bad("--rate must be above 0 and at most 1000");
        } else if (a == "--width" && has_value) {
            if (!whole(args[++i], 1, 16384, &o->width)) return bad("--width must be 1..16384");
        } else if (a == "--height" && has_value) {
            if (!whole(args[++i], 1, 16384, &o->height)) return bad("--height must be 1..16384");
        } else if (a == "--night") {
            o->night = true;
        } else if (a == "--set" && has_value) {
            // Split at the first '=': "105=-2.5" gives the token 105 and the value -2.5. A second
            // '=' lands in the value, where real refuses it. The token must be a whole number from
            // 1 up, so a name is refused as well.
            const std::string kv = args[++i];
            const size_t eq = kv.find('=');
            long token = 0;
            double value = 0.0;
            if (eq == std::string::npos || !whole(kv.substr(0, eq), 1, 0x7FFFFFFF, &token) ||
                !real(kv.substr(eq + 1), &value))
                return bad("--set takes TOKEN=VALUE (a token number and a number)");
            o->sets.emplace_back(static_cast<int>(token), value);
        } else if (!a.empty() && a[0] == '-') {
            usage(("unknown option or missing value: " + a).c_str());
            return false;
        } else {
            // Collected without a limit; the commands compare the count with the three they need.
            o->positional.push_back(a);
        }
    }
    return true;
}

// Draws every window of a panel.cfg after a number of frames. The order is fixed by what each step
// needs: simulator values, module, panel, open windows, frames, pictures. One window that can't be
// written does not stop the others, but it makes the status 1.
int cmd_panel(const std::vector<std::string>& args) {
    DrawOptions o;
    if (!parse_draw_options(args, &o)) return 2;
    if (o.positional.size() != 3) return usage("panel takes MODULE PANEL.cfg DIR");
    // The parser accepts these options because render shares it. Here they are refused aloud, as
    // the panel.cfg gives each gauge its own text and size and the options would otherwise have no
    // effect.
    if (!o.params.empty() || o.width != 0 || o.height != 0)
        return usage("panel takes parameter texts and sizes from the panel.cfg, not --params, --width or --height");
#if defined(ORVA_HOST_HAVE_RENDER)
    auto cfg = read_panel_config(o.positional[1]);
    if (!cfg) {
        std::fprintf(stderr, "orva-host: cannot read %s\n", o.positional[1].c_str());
        return 1;
    }
    for (const std::string& w : cfg->warnings) std::fprintf(stderr, "orva-host: warning: panel.cfg %s\n", w.c_str());
    render::DrawSurfaces surfaces;  // outlives the host, which hands its surfaces back
    SimState state;
    for (auto& [token, value] : o.sets) state.set(token, value);
    Host host(state);
    host.set_frame_rate(o.rate);
    // Set before any gauge is placed. Without a provider, static elements that ask for a drawing
    // surface get none and the module draws nothing on them.
    host.surfaces = &surfaces;
    std::string error;
    LoadedModule* m = host.load_module(o.positional[0], &error);
    if (m == nullptr) {
        std::fprintf(stderr, "orva-host: %s\n", error.c_str());
        return 1;
    }
    // A line whose module is not loaded is pointed at the one from the command line, so a
    // panel.cfg that knows the module by another name still finds its gauges. This must come
    // before load_panel, which works from these lines.
    for (WindowSection& s : cfg->windows)
        for (GaugeLine& g : s.gauges)
            if (host.find_module(g.module) == nullptr) g.module = m->name;
    std::vector<std::string> errors;
    host.load_panel(*cfg, &errors);
    // Not fatal: the command goes on and draws the panel with what could be loaded.
    for (const std::string& e : errors) std::fprintf(stderr, "orva-host: warning: %s\n", e.c_str());
    for (PanelWindow& w : host.windows()) host.open_window(w);
    host.run_frames(static_cast<uint64_t>(o.frames));
    for (const std::string& p : host.problems()) std::fprintf(stderr, "orva-host: warning: %s\n", p.c_str());
    // The renderer gets the same surfaces object as the host, since what the module drew on its
    // surfaces during the frames is kept there. The lambda lets it fetch bitmaps out of the
    // module's library by number.
    render::GaugeRenderer renderer(
        [](platform::Library lib, int32_t id, size_t* size) { return platform::library_bitmap(lib, id, size); },
        &surfaces);
    renderer.set_panel_folder(fs::path(o.positional[1]).parent_path().string());
    std::error_code ec;
    // The result is not looked at here: if the folder can't be made, the writes below fail and
    // each reports its own file.
    fs::create_directories(o.positional[2], ec);
    int failed = 0;
    for (PanelWindow& w : host.windows()) {
        const std::string file = (fs::path(o.positional[2]) / (w.section + ".png")).string();
        if (renderer.write_window_png(w, o.night, file)) {
            std::printf("%s (%s): %s\n", w.title.c_str(), w.section.c_str(), file.c_str());
        } else {
            std::fprintf(stderr, "orva-host: cannot write %s\n", file.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
#else
    std::fprintf(stderr, "orva-host: this build has no renderer\n");
    return 1;
#endif
}

// Installs a single gauge in a window of its own and draws it. Unlike panel, which carries on with
// what it has, it stops with status 1 at the first step that fails, as there is nothing else to
// draw.
int cmd_render(const std::vector<std::string>& args) {
    DrawOptions o;
    if (!parse_draw_options(args, &o)) return 2;
    const std::vector<std::string>& positional = o.positional;
    if (positional.size() != 3) return usage("render takes MODULE GAUGE OUT.png");
    const long frames = o.frames, width = o.width, height = o.height;
    const double rate = o.rate;
    const bool night = o.night;
    const std::string& params = o.params;
    const auto& sets = o.sets;
#if defined(ORVA_HOST_HAVE_RENDER)
    render::DrawSurfaces surfaces;  // outlives the host, which hands its surfaces back
    SimState state;
    for (auto& [token, value] : sets) state.set(token, value);
    Host host(state);
    host.set_frame_rate(rate);
    host.surfaces = &surfaces;
    std::string error;
    LoadedModule* m = host.load_module(positional[0], &error);
    if (m == nullptr) {
        std::fprintf(stderr, "orva-host: %s\n", error.c_str());
        return 1;
    }
    PanelWindow& w = host.add_window("render", 0);
    // Left empty when the size was not given, which tells place to use its own default. Width and
    // height are independent: one may be given without the other.
    std::optional<int32_t> ow, oh;
    if (width > 0) ow = static_cast<int32_t>(width);
    if (height > 0) oh = static_cast<int32_t>(height);
    GaugeInstance* g = host.place(*m, positional[1], w, 0, 0, ow, oh, params, &error);
    if (g == nullptr) {
        std::fprintf(stderr, "orva-host: %s\n", error.c_str());
        return 1;
    }
    host.open_window(w);
    // place can succeed and the gauge still not be installed, so this is checked again once its
    // window is open. The reasons are in the host's problems, not in error.
    if (!g->installed) {
        for (const std::string& p : host.problems()) std::fprintf(stderr, "orva-host: %s\n", p.c_str());
        return 1;
    }
    host.run_frames(static_cast<uint64_t>(frames));
    render::GaugeRenderer renderer(
        [](platform::Library lib, int32_t id, size_t* size) { return platform::library_bitmap(lib, id, size); },
        &surfaces);
    // With a placed size the window is drawn, where the gauge stands at that size; without one the
    // gauge is drawn by itself. One of the two options is enough to choose the window.
    const bool ok = (ow || oh) ? renderer.write_window_png(w, night, positional[2])
                               : renderer.write_gauge_png(*g, night, positional[2]);
    if (!ok) {
        std::fprintf(stderr, "orva-host: cannot write %s\n", positional[2].c_str());
        return 1;
    }
    return 0;
#else
    std::fprintf(stderr, "orva-host: this build has no renderer\n");
    return 1;
#endif
}

// Same shape as hostile: the shared cockpit options first, then its own, then one scenario. Status
// 1 means that the run could not be done or that f.ok() refused its figures; in the second case
// the figures are printed all the same.
int cmd_soak(const std::vector<std::string>& args, const char* argv0) {
    SoakOptions o;
    o.run.standin_dir = default_standins(argv0);
    o.run.sounds_dir = default_sounds(argv0);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        long n = 0;
        if (cockpit_option(args, i, o.run)) continue;
        if (a == "--frames") {
            if (!has_value || !whole(args[++i], 1, 100000000, &n)) return usage("--frames must be 1..100000000");
            o.frames = static_cast<uint64_t>(n);
        } else if (!a.empty() && a[0] == '-') {
            return usage(("unknown option or missing value: " + a).c_str());
        } else if (o.scenario.empty()) {
            o.scenario = a;
        } else {
            return usage("soak takes one scenario");
        }
    }
    if (o.scenario.empty()) return usage("soak needs a scenario file");
    if (o.run.out_dir.empty()) o.run.out_dir = (fs::path("out") / "soak").string();
    const SoakFigures f = run_soak(o);
    if (!f.error.empty()) {
        std::fprintf(stderr, "orva-host: %s\n", f.error.c_str());
        return 1;
    }
    auto n = [](uint64_t v) { return static_cast<unsigned long long>(v); };
    auto l = [](int64_t v) { return static_cast<long long>(v); };
    std::printf("soak: %llu frames, %llu flights of %llu frames, %zu gauges open\n", n(f.frames), n(f.flights),
                n(f.flight_frames), f.gauges);
    std::printf("frame of the gauges: median %.2f us, 99th percentile %.2f us, worst %.2f us (frame %llu)\n", f.median_us,
                f.p99_us, f.worst_us, n(f.worst_frame));
    // A negative figure means that there is no reading of the thread's own clock, and the line is
    // left out.
    if (f.worst_cpu_us >= 0)
        std::printf("worst frame on the thread's own clock: %.2f us (frame %llu)\n", f.worst_cpu_us, n(f.worst_cpu_frame));
    // Both snapshots go through one format, so the two lines can be compared figure by figure. The
    // pairs hold pointers, which is why s is read with ->.
    for (const auto& [what, s] : {std::pair{"end of the first flight", &f.first}, std::pair{"end", &f.last}})
        std::printf("%s (frame %llu): heap %lld bytes, GDI objects %lld (made %llu), key events kept %zu, trace lines of a "
                    "frame at most %zu, problems %zu, named variables %zu, simulator texts and records %zu, surfaces %zu\n",
                    what, n(s->frame), l(s->heap_bytes), l(s->draw_objects), n(s->draw_objects_made), s->key_events,
                    s->trace_lines, s->problems, s->named_variables, s->text_tokens, s->surfaces);
    for (const std::string& g : f.growth) std::printf("  grew: %s\n", g.c_str());
    return f.ok() ? 0 : 1;
}

}  // namespace

// Picks the command and runs it. Help and the precision option are dealt with first because they
// apply whatever the command is; what is left in args belongs to the command alone.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage("no command");
    // A copy, not a reference: the erase on the next line moves the following argument into
    // args[0].
    const std::string cmd = args[0];
    args.erase(args.begin());
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // Help wins wherever it stands after the command, before any other argument is checked, so
    // even a faulty command line can ask for it.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
    // The module's x87 precision, for whatever command follows.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--fpu-precision") continue;
        fpu::Precision p;
        // The value is checked before the build is, so a misspelt precision gets the list of names
        // on every platform.
        if (i + 1 >= args.size() || !fpu::parse(args[i + 1], &p))
            return usage("--fpu-precision takes single, double or extended");
        if (!fpu::available())
            return usage("--fpu-precision applies to the 32-bit Windows host: this build's module computes with SSE");
        // Set before the command starts, because the commands load the module and call into it.
        fpu::set_module_precision(p);
        // Takes out the option and its value, which the command's parser would refuse as unknown:
        // with i = 1, "a.json --fpu-precision single --quiet" becomes "a.json --quiet". The loop
        // ends here, as the erase has shifted the later arguments; a second such option stays in
        // and is left to the command.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        break;
    }
    if (cmd == "list") return cmd_list(args);
    if (cmd == "run") return cmd_run(args, argv[0]);
    if (cmd == "render") return cmd_render(args);
    if (cmd == "panel") return cmd_panel(args);
    if (cmd == "hostile") return cmd_hostile(args, argv[0]);
    if (cmd == "soak") return cmd_soak(args, argv[0]);
    if (cmd == "serve") {
#if defined(ORVA_HOST_HAVE_SERVE)
        // The same default folders as for the other scenario commands go in as arguments, as serve
        // parses its own options.
        return serve::serve_command(args, default_standins(argv[0]), default_sounds(argv[0]), argv[0]);
#else
        std::fprintf(stderr, "orva-host: this build has no live cockpit (serve runs on Linux)\n");
        return 1;
#endif
    }
    return usage(("unknown command " + cmd).c_str());
}

/*
 * Turns the command line into a running cockpit with a web server and keeps both up until a stop
 * signal arrives or the cockpit ends by itself. Options and a scenario, read from a file or built
 * in, are merged into one LiveOptions before anything starts, so mistakes found there cost no
 * cleanup. The cockpit then starts before the server that refers to it, and they end in the
 * reverse order. The main thread does no flying or serving: it only waits. Exit status 2 means a
 * bad command line, 1 a failure, 0 a normal end.
 */
#include "host/serve/serve_command.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/serve/cockpit_server.h"
#include "host/serve/live_cockpit.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace orva::host::serve {
namespace {

int usage(const std::string& why) {
    std::fprintf(stderr, "orva-host: %s\n(run orva-host --help for the commands)\n", why.c_str());
    return 2;
}

// The module beside the program or one folder up (build/native/host/orva-host and
// build/native/ORVA.so).
std::string module_near(const char* program) {
    // The error_code overloads make a missing file or unreadable folder count as "not here"
    // instead of throwing. The nearer folder is tried first; an empty result leaves it to the
    // caller to ask for --module.
    std::error_code ec;
    const fs::path exe = fs::absolute(fs::path(program), ec);
    for (const fs::path& dir : {exe.parent_path(), exe.parent_path().parent_path()})
        if (fs::is_regular_file(dir / "ORVA.so", ec)) return (dir / "ORVA.so").string();
    return {};
}

// True only when the entire text is a decimal number within lo..hi; *out is untouched otherwise.
// With 0..65535, "8080" passes, "80x" stops at the x and "70000" is out of range.
bool whole(const std::string& text, long lo, long hi, long* out) {
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so an older error would otherwise
    // reject a good number. Empty text needs its own test below, because there *end is already the
    // terminator.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || v < lo || v > hi) return false;
    *out = v;
    return true;
}

}  // namespace

// Names neither a panel nor a module; serve_command adds those. In the raw string the double
// backslashes reach the JSON parser, which turns each into one.
json default_live_scenario() {
    return json::parse(R"({
      "name": "live cockpit",
      "frame_rate": 18,
      "open": "all",
      "aircraft": {
        "on_ground": true, "engines_running": true, "flaps": 1, "parking_brake": true, "magvar": 2.0,
        "time": {"hour": 10, "minute": 0, "utc_offset_hours": 1},
        "fuel_kg": {"left": 5000, "right": 5000, "centre": 2000},
        "zero_fuel_weight_lb": 132000, "flight_number": "ORV001",
        "runway": {"ident": "27", "lat": 47.0, "lon": 8.0, "elevation_ft": 1312, "heading_true": 270,
                   "length_m": 3000, "ils": {"ident": "IORV", "frequency_mhz": 110.30, "course": 268}},
        "navaids": [{"ident": "ORV", "kind": "vor", "frequency_mhz": 113.60, "lat": 47.05, "lon": 7.6}],
        "flight_plan": [{"ident": "RW27", "lat": 47.0, "lon": 8.0, "alt_ft": 1312},
                        {"ident": "ORVWA", "lat": 47.05, "lon": 7.75, "alt_ft": 5000},
                        {"ident": "ORVWB", "lat": 47.2, "lon": 7.5, "alt_ft": 9000}]
      },
      "simulator_folder": {
        "settings": "[ORVA]\n",
        "sounds": ["Sound\\MURN_ORVA_CLICK.wav", "Sound\\Button_Press.wav", "Sound\\Button_Pull.wav",
                   "Sound\\MURN_ORVA_set_flap.wav", "Sound\\MURN_ORVA_Cavalry_Charge.wav", "Sound\\MURN_ORVA_Clicker.wav",
                   "Sound\\MURN_ORVA_SIGN.wav", "Sound\\MURN_ORVA_CHIME.wav", "Sound\\notch.wav", "Sound\\beep.wav",
                   "Sound\\beep3.wav", "Sound\\traffic.wav", "Sound\\MURN_ORVA_Retard.wav"]
      }
    })");
}

int serve_command(const std::vector<std::string>& args, const std::string& default_standins,
                  const std::string& default_sounds, const char* program) {
    std::string panel, scenario_file, module, out = "out/serve", sounds = default_sounds, standins = default_standins;
    ServerOptions server_options;
    double rate = 0.0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        long n = 0;
        // A known option given last has no value, fails this kind of test and falls through to the
        // "missing value" message. Otherwise the next argument is taken as the value even if it
        // starts with a dash.
        if (a == "--scenario" && has_value) {
            scenario_file = args[++i];
        } else if (a == "--port" && has_value) {
            if (!whole(args[++i], 0, 65535, &n)) return usage("--port must be 0..65535 (0: any free port)");
            server_options.port = static_cast<int>(n);
        } else if (a == "--bind" && has_value) {
            server_options.address = args[++i];
        } else if (a == "--module" && has_value) {
            module = args[++i];
        } else if (a == "--out" && has_value) {
            out = args[++i];
        } else if (a == "--sounds" && has_value) {
            sounds = args[++i];
        } else if (a == "--standins" && has_value) {
            standins = args[++i];
        } else if (a == "--rate" && has_value) {
            char* end = nullptr;
            rate = std::strtod(args[++i].c_str(), &end);
            // Written as a negated range so that "nan", for which every comparison is false, is
            // refused too. Empty text parses as 0 and fails the same test.
            if (*end != '\0' || !(rate > 0.0 && rate <= 1000.0)) return usage("--rate must be above 0 and at most 1000");
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option or missing value: " + a);
        } else if (panel.empty()) {
            panel = a;
        } else {
            return usage("serve takes one panel.cfg");
        }
    }

    LiveOptions live;
    std::error_code ec;
    if (!scenario_file.empty()) {
        std::ifstream in(scenario_file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Parses without exceptions and allows comments in the file; bad JSON comes back as a
        // discarded value, tested below together with a file that did not open.
        live.scenario = json::parse(text.str(), nullptr, false, true);
        if (!in || live.scenario.is_discarded() || !live.scenario.is_object()) {
            std::fprintf(stderr, "orva-host: %s is not a readable JSON object\n", scenario_file.c_str());
            return 1;
        }
        live.scenario_dir = fs::absolute(scenario_file, ec).parent_path().string();
    } else {
        live.scenario = default_live_scenario();
        live.scenario_dir = fs::current_path(ec).string();
    }
    if (!panel.empty()) {
        // Made absolute because a path on the command line is relative to the current folder,
        // while relative paths in the scenario are relative to scenario_dir. The panel given here
        // also replaces the scenario's own gauges.
        live.scenario["panel"] = fs::absolute(panel, ec).string();
        live.scenario.erase("gauges");
    } else if (!live.scenario.contains("panel") && !live.scenario.contains("gauges")) {
#if defined(ORVA_SOURCE_DIR)
        const fs::path sample = fs::path(ORVA_SOURCE_DIR) / "cockpit" / "panel.cfg";
        if (fs::is_regular_file(sample, ec)) live.scenario["panel"] = sample.string();
#endif
        if (!live.scenario.contains("panel")) return usage("serve needs a panel.cfg (or a scenario that names one)");
    }
    // --module wins, then the scenario's "module", and only then the search near the program. When
    // the scenario names it, module stays empty and so does the override.
    if (module.empty() && !live.scenario.contains("module")) module = module_near(program);
    if (module.empty() && !live.scenario.contains("module"))
        return usage("no module: give --module PATH (ORVA.so is not beside the program)");
    if (!live.scenario.contains("open")) live.scenario["open"] = "all";
    // 0 stands for "no --rate given", which is unambiguous since the option accepts only values
    // above 0.
    if (rate > 0.0) live.scenario["frame_rate"] = rate;
    live.run.out_dir = out;
    live.run.module_override = module.empty() ? std::string() : fs::absolute(module, ec).string();
    live.run.standin_dir = standins;
    live.run.sounds_dir = sounds;
    if (!sounds.empty() && !fs::is_directory(sounds, ec)) {
        std::fprintf(stderr, "orva-host: --sounds: no folder %s\n", sounds.c_str());
        return 1;
    }

    // SIGINT and SIGTERM are taken by this thread alone: every thread started below inherits
    // the mask.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // Blocking also keeps a signal pending until sigtimedwait takes it: Ctrl+C during the
    // cockpit's start does not kill the process but ends the wait loop on its first pass.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    LiveCockpit cockpit(live);
    std::string error;
    if (!cockpit.start(&error)) {
        std::fprintf(stderr, "orva-host: %s\n", error.c_str());
        return 1;
    }
    CockpitServer server(cockpit, server_options);
    if (!server.bind(&error)) {
        std::fprintf(stderr, "orva-host: %s\n", error.c_str());
        cockpit.stop();
        return 1;
    }
    // The port comes from the server, not the options, because port 0 lets the system choose one.
    // The flush shows the address at once even when stdout is a pipe.
    std::printf("orva-host: live cockpit at http://%s:%d/ (Ctrl+C stops it)\n", server_options.address.c_str(),
                server.port());
    std::fflush(stdout);
    std::thread web([&server] { server.run(); });
    for (;;) {
        const timespec tick{0, 200 * 1000 * 1000};
        // Times out after 200 ms with -1, so a cockpit that stopped by itself is noticed about
        // five times a second without a signal.
        const int sig = sigtimedwait(&stop_signals, nullptr, &tick);
        if (sig == SIGINT || sig == SIGTERM || !cockpit.running()) break;
    }
    // The web thread must be finished before the cockpit stops, since the server works on a
    // reference to it.
    server.stop();
    web.join();
    // Read before stop(), so it tells why the cockpit ended by itself; after a signal to a running
    // cockpit it is empty and the status is 0.
    const std::string failure = cockpit.failure();
    cockpit.stop();
    if (!failure.empty()) {
        std::fprintf(stderr, "orva-host: the cockpit stopped: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}

}  // namespace orva::host::serve

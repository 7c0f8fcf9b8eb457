// Engines: the running engine and its throttle; spool-up, EGT, fuel flow, reversers, oil and
// vibration follow N1 and N2. Masters, starters and the start itself: engine_start.cpp.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

struct EngineTokens {
    panel::Token master, throttle, n1, n2, egt, fuel_flow, reverser, vibration, oil_pressure;
};
constexpr EngineTokens kEngine[2] = {
    {var::engine1_master, var::engine1_throttle, var::engine1_n1, var::engine1_n2, var::engine1_egt,
     var::engine1_fuel_flow, var::engine1_reverser, var::engine1_vibration, var::engine1_oil_pressure},
    {var::engine2_master, var::engine2_throttle, var::engine2_n1, var::engine2_n2, var::engine2_egt,
     var::engine2_fuel_flow, var::engine2_reverser, var::engine2_vibration, var::engine2_oil_pressure},
};

// Shares engine_lit and engine_starting with the start system, which writes N1, N2, EGT and fuel
// flow while an engine is starting or unlit; step() writes them only for a lit engine past its
// start, so the two don't fight over a value.
class Engines final : public System {
  public:
    explicit Engines(Aircraft& a) : System(a) {
        // An engine already turning at 50 % N2 or more counts as lit, so it runs even when the
        // scenario has no "engines_running".
        for (int e = 0; e < 2; ++e) a_.engine_lit[e] = s_.number(kEngine[e].n2) >= 50.0;
        a_.lever = s_.number(var::engine1_throttle);
    }

    void keys(KeyTable& k) override {
        k.on(key::throttle_cut, [this](uint32_t) {
            s_.set_number(var::engine1_throttle, 0);
            s_.set_number(var::engine2_throttle, 0);
        });
        // The protections' thrust commands.
        k.on(key::throttle_full, [this](uint32_t) {
            s_.set_number(var::engine1_throttle, 1);
            s_.set_number(var::engine2_throttle, 1);
        });
        k.on(key::throttle_increase, [this](uint32_t) {
            for (panel::Token t : {var::engine1_throttle, var::engine2_throttle})
                s_.set_number(t, clamp(s_.number(t) + 0.05, -1, 1));
        });
    }

    void configure(const nlohmann::json& a) override {
        const bool running = flag(a, "engines_running", true);
        // Without the key the loop doesn't run, and the lit state found in the constructor stays.
        for (int e = 0; e < 2 && a.contains("engines_running"); ++e) {
            const EngineTokens& t = kEngine[e];
            a_.engine_lit[e] = running;
            s_.set_number(t.master, running ? 1.0 : 0.0);
            s_.set_number(t.n1, running ? 20.5 : 0.0);
            s_.set_number(t.n2, running ? 62.0 : 0.0);
            // EGT is kept in degrees Rankine: 450 °C becomes 723.15 * 1.8 = 1301.67.
            s_.set_number(t.egt, running ? (450.0 + 273.15) * 1.8 : (15.0 + 273.15) * 1.8);
            s_.set_number(t.fuel_flow, running ? 650.0 : 0.0);
        }
        if (a.contains("thrust_lever")) {
            a_.lever = clamp(num(a, "thrust_lever", 0), -1, 1);
            s_.set_number(var::engine1_throttle, a_.lever);
            s_.set_number(var::engine2_throttle, a_.lever);
        }
    }

    void step(double dt) override {
        for (int e = 0; e < 2; ++e) {
            const EngineTokens& tk = kEngine[e];
            const bool running = a_.engine_lit[e] && !a_.engine_starting[e];
            double n1 = s_.number(tk.n1);
            const double t = clamp(s_.number(tk.throttle), -1, 1);
            if (running) {
                // Reverse gives at most 70 % of the forward range: throttle -1 makes f 0.7 and the
                // N1 target 20.5 + 55.65 = 76.15.
                const double f = t >= 0 ? t : -t * 0.7;
                const double n1_target = 20.5 + f * 79.5;
                n1 = lag(n1, n1_target, n1_target > n1 ? 2.5 : 2.0, dt);
                // N2 follows the N1 target, not the lagging N1: 62 at idle, 62 + 79.5 * 0.45 =
                // 97.8 at full throttle.
                const double n2 = lag(s_.number(tk.n2), 62.0 + (n1_target - 20.5) * 0.45, 3.0, dt);
                // EGT and fuel flow follow the N1 reached, so they trail the lever. At k = 0.5 the
                // flow is 650 + 7350 * 0.25 = 2487.5.
                const double k = clamp((n1 - 20.5) / 79.5, 0, 1);
                s_.set_number(tk.egt, lag(s_.number(tk.egt), (420.0 + 273.15) * 1.8 + k * 330.0 * 1.8, 3.0, dt));
                s_.set_number(tk.fuel_flow, n2 < 50 ? 300.0 + n2 * 6.0 : 650.0 + 7350.0 * k * k);
                s_.set_number(tk.n1, n1);
                s_.set_number(tk.n2, n2);
            }
            // Read again because an engine that isn't running skipped the block above; its
            // reverser, vibration and oil pressure still need updating.
            const double n2 = s_.number(tk.n2);
            s_.set_number(tk.reverser,
                          toward(s_.number(tk.reverser), (t < 0 && s_.number(var::on_ground) != 0) ? 1.0 : 0.0, 1.0, dt));
            s_.set_number(tk.vibration, a_.engine_lit[e] ? 0.4 + n1 / 100.0 * 0.6 : 0.0);
            // A lit engine at 62 % N2 shows 9920 + 14000 = 23920; an unlit one falls to 0 with its
            // N2.
            const double oil = std::min(40000.0, n2 / 100.0 * 16000.0 + (a_.engine_lit[e] ? 14000.0 : 0.0));
            s_.set_number(tk.oil_pressure, s_.number(var::oil_pressure_failure) != 0 ? 0.0 : oil);
        }
    }

};

}  // namespace

std::unique_ptr<System> make_engines(Aircraft& a) { return std::make_unique<Engines>(a); }

}  // namespace orva::host

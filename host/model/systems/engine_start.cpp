// Engine start and shut-down: the master switches (HP fuel valve and ignition), the starters and
// the start itself, from cranking through light-off to idle; a master off or no fuel at the
// engine shuts it down and it spools down. The running engine is the engines system's.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

struct StartTokens {
    panel::Token master, n1, n2, egt, fuel_flow;
};
constexpr StartTokens kEngine[2] = {
    {var::engine1_master, var::engine1_n1, var::engine1_n2, var::engine1_egt, var::engine1_fuel_flow},
    {var::engine2_master, var::engine2_n1, var::engine2_n2, var::engine2_egt, var::engine2_fuel_flow},
};

// The start schedule, N2 in percent.
constexpr double kStarterN2 = 25.0;     // the starter alone cranks the core toward this
constexpr double kCrankTau = 8.0;       // seconds
constexpr double kLightOffN2 = 16.0;    // ignition lights the fuel from here up
constexpr double kIdleN2 = 62.0;        // where the running engine takes over
constexpr double kStartDoneN2 = 61.5;
constexpr double kAccelTau = 9.0;       // light-off to idle in about 25 s
constexpr double kStartEgtPeakC = 640.0;
constexpr double kIdleEgtC = 420.0;

class EngineStart final : public System {
  public:
    using System::System;

    void keys(KeyTable& k) override {
        on_off(k, key::engine1_master_on, key::engine1_master_off, var::engine1_master);
        on_off(k, key::engine2_master_on, key::engine2_master_off, var::engine2_master);
        // The start valve stays open for a second after each command: the start sequence sends
        // it on every call while it cranks an engine.
        k.on(key::engine1_starter, [this](uint32_t) { starter_[0] = 1.0; });
        k.on(key::engine2_starter, [this](uint32_t) { starter_[1] = 1.0; });
    }

    void settle() override {
        for (int e = 0; e < 2; ++e) a_.engine_starting[e] = false;
    }

    void step(double dt) override {
        const double ambient_r = (s_.number(var::static_air_temperature) + 273.15) * 1.8;
        for (int e = 0; e < 2; ++e) {
            const StartTokens& tk = kEngine[e];
            bool& lit = a_.engine_lit[e];
            bool& starting = a_.engine_starting[e];
            const bool master = s_.number(tk.master) > 0;
            const bool cranking = starter_[e] > 0 && a_.dc_power;
            starter_[e] = std::max(0.0, starter_[e] - dt);
            double n2 = s_.number(tk.n2);

            if (lit && (!master || !a_.fuel_at_engine[e])) lit = starting = false;  // HP valve shut or dry
            if (!lit && master && a_.fuel_at_engine[e] && a_.dc_power && n2 >= kLightOffN2) lit = starting = true;
            if (lit && !starting) continue;  // running: the engines system moves it

            if (starting) {
                n2 = lag(n2, kIdleN2 + 2.0, kAccelTau, dt);
                if (n2 >= kStartDoneN2) starting = false;
                const double share = clamp((n2 - 20.0) / (kIdleN2 - 20.0), 0, 1);
                s_.set_number(tk.n1, 5.0 + share * 15.5);
                const double egt_c = kStartEgtPeakC - share * (kStartEgtPeakC - kIdleEgtC);
                s_.set_number(tk.egt, lag(s_.number(tk.egt), (egt_c + 273.15) * 1.8, 4.0, dt));
                s_.set_number(tk.fuel_flow, 300.0 + n2 * 6.0);
            } else {
                n2 = cranking ? lag(n2, kStarterN2, kCrankTau, dt) : lag(n2, 0.0, 10.0, dt);
                s_.set_number(tk.n1, n2 * 0.25);
                s_.set_number(tk.egt, lag(s_.number(tk.egt), ambient_r, 8.0, dt));
                s_.set_number(tk.fuel_flow, 0.0);
            }
            s_.set_number(tk.n2, n2);
        }
    }

  private:
    double starter_[2] = {0, 0};  // seconds of start valve left open
};

}  // namespace

std::unique_ptr<System> make_engine_start(Aircraft& a) { return std::make_unique<EngineStart>(a); }

}  // namespace orva::host

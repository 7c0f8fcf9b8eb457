// Hydraulics: the green system from engine 1's pump, the blue one from its electric pump, which
// runs on AC once an engine runs; each reservoir gives a tenth of its content to its pressurised
// system. Pressures and levels a scenario sets itself stay as it set them.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

constexpr double kSystemPsi = 3000.0;
constexpr double kLowPressurePsi = 1450.0;
constexpr double kReservoirFull = 0.8;  // at rest

class Hydraulics final : public System {
  public:
    explicit Hydraulics(Aircraft& a)
        : System(a), green_(a.s, var::green_hydraulic_pressure), blue_(a.s, var::blue_hydraulic_pressure),
          available_(a.s, var::hydraulics_available), green_level_(a.s, var::green_hydraulic_reservoir),
          blue_level_(a.s, var::blue_hydraulic_reservoir) {}

    void settle() override { derive(0.0); }
    void step(double dt) override { derive(dt); }

  private:
    void derive(double dt) {
        auto running = [this](int e) { return a_.engine_lit[e] && !a_.engine_starting[e]; };
        const double green = running(0) ? kSystemPsi : 0.0;
        const double blue = a_.ac_power && (running(0) || running(1)) ? kSystemPsi : 0.0;
        green_.write(s_, dt > 0 ? lag(green_.last(), green, 1.0, dt) : green);
        blue_.write(s_, dt > 0 ? lag(blue_.last(), blue, 1.5, dt) : blue);
        available_.write(s_, green_.last() >= kLowPressurePsi || blue_.last() >= kLowPressurePsi ? 1.0 : 0.0);
        green_level_.write(s_, kReservoirFull - 0.1 * s_.number(var::green_hydraulic_pressure) / kSystemPsi);
        blue_level_.write(s_, kReservoirFull - 0.1 * s_.number(var::blue_hydraulic_pressure) / kSystemPsi);
    }

    Derived green_, blue_, available_, green_level_, blue_level_;
};

}  // namespace

std::unique_ptr<System> make_hydraulics(Aircraft& a) { return std::make_unique<Hydraulics>(a); }

}  // namespace orva::host

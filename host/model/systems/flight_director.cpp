// Flight director: the commands of the bars, from what the autoflight laws ask for and the
// attitude now. The pitch bar stands 2 pixels per degree of pitch to go below the centre when the
// nose must come down (the sphere's own scale); the roll bar 1.5 pixels per degree of bank to go,
// left of the centre when the aircraft must roll left. Both within 30 pixels; centred on the
// ground and with no mode engaged. A command a scenario sets stays set.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class FlightDirector final : public System {
  public:
    explicit FlightDirector(Aircraft& a) : System(a), pitch_(a.s, var::fd_pitch), bank_(a.s, var::fd_bank) {}

    void settle() override { step(0.0); }

    void step(double) override {
        const Aircraft::Flight& f = a_.f;
        const Aircraft::Guidance& g = a_.guidance;
        double pitch_bar = 0, roll_bar = 0;
        if (s_.number(var::on_ground) == 0) {
            if (g.vertical) {
                const double wanted = path_angle(g.vs_fpm, tas_for(f.ias, f.alt_ft)) + angle_of_attack(s_, f.ias);
                pitch_bar = clamp((f.pitch - wanted) * 2.0, -30, 30);
            }
            roll_bar = clamp((f.bank - (g.lateral ? g.bank : 0.0)) * 1.5, -30, 30);
        }
        pitch_.write(s_, pitch_bar);
        bank_.write(s_, roll_bar);
    }

  private:
    Derived pitch_, bank_;
};

}  // namespace

std::unique_ptr<System> make_flight_director(Aircraft& a) { return std::make_unique<FlightDirector>(a); }

}  // namespace orva::host

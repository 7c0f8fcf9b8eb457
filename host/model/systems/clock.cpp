// Clock: the simulator time and the local and UTC hours and minutes that follow from it.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

class Clock final : public System {
  public:
    using System::System;

    void configure(const nlohmann::json& a) override {
        if (auto it = a.find("time"); it != a.end() && it->is_object()) {
            start_s_ = num(*it, "hour", 12) * 3600.0 + num(*it, "minute", 0) * 60.0;
            utc_offset_s_ = num(*it, "utc_offset_hours", 0) * 3600.0;
        }
    }
    void settle() override { update(); }
    void step(double dt) override {
        s_.advance_time(dt);
        update();
    }

  private:
    void update() {
        const double t = start_s_ + s_.time_seconds();
        const double day = std::fmod(std::max(0.0, t), 86400.0);
        s_.set_number(var::local_hour, std::floor(day / 3600.0));
        s_.set_number(var::local_minute, std::floor(std::fmod(day, 3600.0) / 60.0));
        const double utc = std::fmod(std::max(0.0, t - utc_offset_s_ + 86400.0), 86400.0);
        s_.set_number(var::utc_hour, std::floor(utc / 3600.0));
        s_.set_number(var::utc_minute, std::floor(std::fmod(utc, 3600.0) / 60.0));
    }

    double start_s_ = 12 * 3600.0;  // local time of day at simulator time 0
    double utc_offset_s_ = 0;
};

}  // namespace

std::unique_ptr<System> make_clock(Aircraft& a) { return std::make_unique<Clock>(a); }

}  // namespace orva::host

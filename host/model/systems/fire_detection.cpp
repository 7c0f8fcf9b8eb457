// Fire detection: the loops of each engine report a fire burning there (`engine1_fire`,
// `engine2_fire`). A fire burns until it is put out: by a scenario setting the token back to 0,
// or by the fire agents (`Aircraft::fire`). Shutting the engine down does not put it out.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

constexpr panel::Token kFireToken[2] = {var::engine1_fire, var::engine2_fire};

class FireDetection final : public System {
  public:
    using System::System;

    // "engine_fire": [1] lights a fire in engine 1 from the start.
    void configure(const nlohmann::json& a) override {
        auto it = a.find("engine_fire");
        if (it == a.end() || !it->is_array()) return;
        for (int e = 0; e < 2; ++e) a_.fire[e] = false;
        for (const auto& n : *it)
            if (n.is_number_integer() && (n == 1 || n == 2)) a_.fire[n.get<int>() - 1] = true;
        write();
    }
    // A scenario's own tokens.
    void settle() override {
        for (int e = 0; e < 2; ++e) a_.fire[e] = s_.number(kFireToken[e]) != 0;
        write();
    }
    void step(double) override {
        // A token set from outside since the last step lights or puts out that fire.
        for (int e = 0; e < 2; ++e)
            if (s_.number(kFireToken[e]) != written_[e]) a_.fire[e] = s_.number(kFireToken[e]) != 0;
        write();
    }

  private:
    void write() {
        for (int e = 0; e < 2; ++e) {
            written_[e] = a_.fire[e] ? 1.0 : 0.0;
            s_.set_number(kFireToken[e], written_[e]);
        }
    }
    double written_[2] = {0, 0};
};

}  // namespace

std::unique_ptr<System> make_fire_detection(Aircraft& a) { return std::make_unique<FireDetection>(a); }

}  // namespace orva::host

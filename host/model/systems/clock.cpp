// Clock: the simulator time, the local and UTC hours and minutes that follow from it, and the
// date the cockpit clock shows in its second mode (day.month). The clock's setting keys move the
// hour and the minute in time mode, the day and the month in date mode, each wrapping by itself.
#include "host/model/model_math.h"
#include "host/model/system.h"

namespace orva::host {
namespace {

using namespace model;

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

class Clock final : public System {
  public:
    using System::System;

    void keys(KeyTable& k) override {
        k.on(key::clock_left_key, [this](uint32_t) { start_s_ += local_field(3600.0, 24.0) == 23.0 ? -23 * 3600.0 : 3600.0; update(); });
        k.on(key::clock_right_key, [this](uint32_t) { start_s_ += local_field(60.0, 60.0) == 59.0 ? -59 * 60.0 : 60.0; update(); });
        k.on(key::clock_left_key_second_mode, [this](uint32_t) { date_step(1, 0); });
        k.on(key::clock_right_key_second_mode, [this](uint32_t) { date_step(0, 1); });
    }

    void configure(const nlohmann::json& a) override {
        if (auto it = a.find("time"); it != a.end() && it->is_object()) {
            start_s_ = num(*it, "hour", 12) * 3600.0 + num(*it, "minute", 0) * 60.0;
            utc_offset_s_ = num(*it, "utc_offset_hours", 0) * 3600.0;
            month_ = static_cast<int>(clamp(num(*it, "month", month_), 1, 12));
            day_ = static_cast<int>(clamp(num(*it, "day", day_), 1, kMonthDays[month_ - 1]));
        }
    }
    void settle() override { update(); }
    void step(double dt) override {
        s_.advance_time(dt);
        update();
    }

  private:
    double local_seconds() const { return start_s_ + s_.time_seconds(); }
    // The local hour (unit 3600, 24 of them) or minute (60, 60) now.
    double local_field(double unit, double count) const {
        return std::floor(std::fmod(std::fmod(std::max(0.0, local_seconds()), 86400.0), unit * count) / unit);
    }

    void date_step(int days, int months) {
        if (months != 0) {
            month_ = month_ % 12 + 1;
            day_ = std::min(day_, kMonthDays[month_ - 1]);
        }
        if (days != 0) day_ = day_ % kMonthDays[month_ - 1] + 1;
        update();
    }

    void update() {
        const double t = local_seconds();
        const double day = std::fmod(std::max(0.0, t), 86400.0);
        s_.set_number(var::local_hour, std::floor(day / 3600.0));
        s_.set_number(var::local_minute, std::floor(std::fmod(day, 3600.0) / 60.0));
        const double utc = std::fmod(std::max(0.0, t - utc_offset_s_ + 86400.0), 86400.0);
        s_.set_number(var::utc_hour, std::floor(utc / 3600.0));
        s_.set_number(var::utc_minute, std::floor(std::fmod(utc, 3600.0) / 60.0));
        // The days that passed since the start move the date on.
        int doy = day_ - 1;
        for (int m = 0; m < month_ - 1; ++m) doy += kMonthDays[m];
        // Whole years dropped before the count becomes an integer: a time that is no number, or
        // millions of years on, still gives a date.
        const double days = std::floor(std::max(0.0, t) / 86400.0);
        doy = (doy + static_cast<int>(std::isfinite(days) ? std::fmod(days, 365.0) : 0.0)) % 365;
        int month = 0;
        while (doy >= kMonthDays[month]) doy -= kMonthDays[month++];
        s_.set_number(var::clock_second_value, (doy + 1) + (month + 1) / 100.0);
    }

    double start_s_ = 12 * 3600.0;  // local time of day at simulator time 0
    double utc_offset_s_ = 0;
    int day_ = 1, month_ = 1;       // local date at simulator time 0
};

}  // namespace

std::unique_ptr<System> make_clock(Aircraft& a) { return std::make_unique<Clock>(a); }

}  // namespace orva::host

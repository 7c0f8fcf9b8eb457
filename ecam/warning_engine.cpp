/*
 * Watches the aircraft for warning conditions and keeps the memo list, the side memos, the master
 * warning and caution, the checklists and the system page requests in step with them.
 * warning_engine_service reads the simulator into WarningInputs, runs warning_engine_step on them
 * and then performs the key events it collected. The step posts a text only when its condition
 * starts or ends, with latches in WarningState, but works out the master lights afresh on each
 * pass. memo_line then gives each display line from the start banner, a checklist or the memo
 * list.
 */
#include "ecam/warning_engine.h"

#include <cmath>
#include <cstring>

#include "ecam/ecam_messages.h"
#include "module/shared_state.h"
#include "module/sim.h"
#include "module/sim_names.h"

namespace orva::ecam {
namespace {

struct MemoText {
    const char* text;
    int32_t level;
};
// By Memo, in its order.
constexpr MemoText kMemo[] = {
    {"TRAFFIC", kMemoLevelWarning},       {"CONFIG", kMemoLevelCaution},
    {"HIGH AIRSPEED", kMemoLevelAdvisory}, {"RELEASE BRAKES", kMemoLevelWarning},
    {"SPOILERS ARMED", kMemoLevelMemo},   {"UNSUFFICENT FUEL", kMemoLevelCaution},
    {"LOW FUEL", kMemoLevelWarning},      {"ENGINE 1 OFF", kMemoLevelWarning},
    {"ENGINE 1 FIRE", kMemoLevelWarning}, {"ENGINE 2 OFF", kMemoLevelWarning},
    {"ENGINE 2 FIRE", kMemoLevelWarning}, {"HIGH GROUND SPEED", kMemoLevelAdvisory},
    {"DOOR", kMemoLevelWarning},          {"MAX TIRES SPEED", kMemoLevelWarning},
    {"STALL WARNING", kMemoLevelCaution}, {"STALL", kMemoLevelWarning},
    {"OVERSPEED", kMemoLevelWarning},     {"GEAR DOWN LOCKED", kMemoLevelMemo},
    {"GEAR DOWN", kMemoLevelWarning},     {"SEAT BELT", kMemoLevelMemo},
    {"NO SMOKING", kMemoLevelMemo},       {"BATTERY", kMemoLevelCaution},
    {"ELEC FAILURE", kMemoLevelWarning},  {"VACUUM", kMemoLevelWarning},
    {"OIL PRESSURE", kMemoLevelWarning},  {"HYDRAULICS", kMemoLevelWarning},
    {"ELAC DISC", kMemoLevelCaution},
};
// Catches a missing or extra row, but not two rows in the wrong order: the enum value is the
// index, so each text must stand at its own place.
static_assert(sizeof kMemo / sizeof kMemo[0] == static_cast<size_t>(Memo::count));

struct SideText {
    const char* text;
    // The message slot the text is written to. The three slots differ, so one side memo cannot
    // overwrite another.
    int32_t slot;
};
constexpr SideText kSide[] = {{"AUTOLAND", 0}, {"SPEED BRK", 3}, {"PRK BRK", 4}};
static_assert(sizeof kSide / sizeof kSide[0] == static_cast<size_t>(SideMemo::count));

constexpr double kSixtyKnots = 30.86;        // m/s
constexpr double kThirtyKnots = 15.43;
constexpr double kTyreLimit = 100.32;        // 195 kt
// 3276.8 per step, so most lever positions are not whole numbers: position 3 is 9830.4.
constexpr double kFlapStep = 16384.0 / 5.0;  // one handle step

// Latched list changes: a text goes in once when its condition starts and out once when it ends.
class Poster {
  public:
    // Holds only a reference. The latches live in WarningState, which is why a new Poster on each
    // step still knows what is posted.
    explicit Poster(WarningState& st) : st_(st) {}
    bool posted(Memo m) const { return st_.posted[static_cast<int>(m)]; }
    void add(Memo m) {
        bool& latch = st_.posted[static_cast<int>(m)];
        if (latch) return;
        ecam_memo_update(kMemo[static_cast<int>(m)].text, kMemo[static_cast<int>(m)].level, 1);
        latch = true;
    }
    // Passes the same text and level as add did, with 0 in place of 1. Without the latch check it
    // would ask for a removal on every step in which the condition is absent.
    void remove(Memo m) {
        bool& latch = st_.posted[static_cast<int>(m)];
        if (!latch) return;
        ecam_memo_update(kMemo[static_cast<int>(m)].text, kMemo[static_cast<int>(m)].level, 0);
        latch = false;
    }
    void post(Memo m, bool on) { on ? add(m) : remove(m); }
    // A side memo slot written once when its condition starts and emptied once when it ends.
    void side(SideMemo m, bool on) {
        bool& latch = st_.side_posted[static_cast<int>(m)];
        // Equal means nothing has changed, so a slot is not rewritten on each step.
        if (on == latch) return;
        const SideText& t = kSide[static_cast<int>(m)];
        // Posted without a time: these texts stay until their condition ends.
        ewd_message_set(on ? t.text : "", t.slot);
        latch = on;
    }

  private:
    WarningState& st_;
};

// Only raises the flag. The step clears it at its start, so a condition must call this on every
// pass for as long as it lasts.
void warning() { state::ewd_writes::master_warning_active = 1; }
void caution() { state::ewd_writes::master_caution_active = 1; }

// A page request raised: 0 becomes 1; an acknowledged request (2) stays.
void request(int32_t& page) {
    if (page == 0) page = 1;
}

// Allows just under one unit either way, because a whole-number reading cannot hit a step exactly:
// 6554 still counts as position 2, which is 6553.6.
bool handle_at(double position, int k) { return std::fabs(position - k * kFlapStep) < 1.0; }

// The six-setting flap sequence: the lever's first position gives the second flap setting
// below 210 kt and the first above it.
void flap_sequence(const WarningInputs& in, WarningState& st, Actions& out) {
    // Compares the lever with its place on the previous step (p) and remembers the setting last
    // asked for (m). The memory of m lets the tests tell a lever moved by this function's own key
    // events from one moved by the pilot.
    const double h = in.flap_handle, v = in.airspeed;
    double& p = st.flap_previous;
    double& m = st.flap_commanded;
    // Leaving zero at 180 kt records setting 2 and sends flaps_2; at 220 kt setting 1 is recorded
    // and no key is sent.
    if (handle_at(h, 1) && p == 0.0) {
        if (v >= 210.0) {
            m = kFlapStep;
        } else {
            m = 2 * kFlapStep;
            out.key(key::flaps_2);
        }
    }
    // If the lever goes from 1 to 2 because of the flaps_2 sent above, m is already at 2 and
    // nothing follows. Otherwise the move asks for setting 3.
    if (handle_at(h, 2) && handle_at(p, 1) && !handle_at(m, 2)) {
        m = 3 * kFlapStep;
        out.key(key::flaps_3);
    }
    // With m at the first step, the move from 2 to 1 was asked for by flaps_1 and must not retract
    // the flaps.
    if (handle_at(h, 1) && handle_at(p, 2) && m != kFlapStep && v < 210.0) {
        m = 0;
        out.key(key::flaps_up);
    }
    if (handle_at(h, 2) && handle_at(p, 3)) {
        if (v > 210.0) {
            m = kFlapStep;
            out.key(key::flaps_1);
        } else {
            m = 2 * kFlapStep;
        }
    }
    // Stored after the tests that look for a lever movement, so that each movement is seen in one
    // step only.
    p = h;
    // Depends on the lever's place and not on a movement, so it also acts when the speed passes
    // 210 kt with the lever resting at 2. The test on m spares a request for setting 3 made in
    // this same step.
    if (handle_at(h, 2) && v > 210.0 && !handle_at(m, 3)) {
        m = kFlapStep;
        out.key(key::flaps_1);
    }
}

}  // namespace

// One state for the whole module, created on first use. The step and memo_line's landing checklist
// both rely on it.
WarningState& warning_state() {
    static WarningState s;
    return s;
}

void warning_engine_step(const WarningInputs& in, WarningState& st, Actions& out) {
    namespace s = state::ewd_writes;
    Poster memo(st);
    const double* t = in.flap_detents;
    const double flaps = in.flap_position, ias = in.airspeed, now = in.now;
    // Throttle readings are fractions, and the thresholds below are in percent.
    const double lever1 = in.throttle[0] * 100.0, lever2 = in.throttle[1] * 100.0;
    const bool on_ground = in.on_ground != 0;
    const bool moving = in.along_speed > 1.0;

    // Cleared before any test, so a light goes out by itself on the first step in which no
    // condition raises it.
    s::master_caution_active = 0;
    s::master_warning_active = 0;
    s::ecam_takeoff_state = 0;

    // Take-off roll, take-off checklist; the landing checklist once on final.
    if (in.ground_speed > kSixtyKnots && on_ground && (lever1 > 80.0 || lever2 > 80.0)) {
        // Set again on each step of the roll, whereas the checklist mode set beside it stays until
        // the aircraft climbs away.
        s::ecam_takeoff_state = 1;
        s::ewd_checklist_mode = 1;
    }
    if (s::ewd_checklist_mode == 1 && in.radio_height > 10.0) s::ewd_checklist_mode = 0;
    // The gear test looks at gear[0] alone, the nose leg, and any extension counts. Flaps beyond
    // detent 4 are enough without it.
    if (in.radio_height < 1000.0 && in.vertical_speed < 0.0 && (flaps > t[4] || in.gear[0] > 0.0) && lever1 < 80.0 &&
        lever2 < 80.0) {
        s::landing_checklist_active = 1;
        s::ewd_checklist_mode = 2;
    }

    memo.side(SideMemo::autoland, in.autoland_active != 0);

    if (in.traffic_alert != 0) warning();
    memo.post(Memo::traffic, in.traffic_alert != 0);

    // Landed and slowed below 60 kt, or going around.
    if (s::ewd_checklist_mode == 2 &&
        ((on_ground && in.ground_speed < kSixtyKnots) || (in.vertical_speed > 0.0 && lever1 > 80.0 && lever2 >= 80.0))) {
        s::ewd_checklist_mode = 0;
        s::landing_checklist_active = 0;
    }

    // CONFIG: take-off flaps or trim out of range, or a flap setting over its speed.
    const bool config =
        s::ecam_takeoff_state != 0
            ? (flaps >= t[4] || flaps <= t[2] || in.pitch_trim > 0.03 || in.pitch_trim < -0.03)
            : ((flaps > t[5] && ias > 177.0) || (flaps > t[4] && ias > 185.0) || (flaps > t[3] && ias > 200.0) ||
               (flaps > t[2] && ias > 215.0) || (flaps > t[1] && ias > 230.0));
    // The memo appears at once and the caution follows a second later: a setting wrong from 100 s
    // on lights it from 101 s. Passing briefly through a bad flap setting therefore does not light
    // it.
    if (config) {
        if (!memo.posted(Memo::config)) {
            memo.add(Memo::config);
            st.config_since = now;
        } else {
            sim::keep_not_after(st.config_since, now);
            if (now - st.config_since >= 1.0) caution();
        }
    } else {
        st.config_since = 0;
        memo.remove(Memo::config);
    }

    memo.post(Memo::high_airspeed, ias > 250.0 && in.altitude < 10000.0);

    // The sequence is written for six flap positions; with another count the lever is left alone
    // and no key is sent.
    if (in.flap_position_count == 6) flap_sequence(in, st, out);

    // The side memo needs the brake fully set, while RELEASE BRAKES below answers to any value
    // above 0.
    memo.side(SideMemo::parking_brake, in.parking_brake == 32767.0);
    const bool release_brakes = in.pushback_state != 3 && in.parking_brake > 0.0;
    if (release_brakes) warning();
    memo.post(Memo::release_brakes, release_brakes);
    // Both sides must agree, so spoilers raised unequally do not count as speed brake.
    memo.side(SideMemo::speed_brake, in.spoiler[0] > 10.0 && in.spoiler[0] == in.spoiler[1]);
    memo.post(Memo::spoilers_armed, in.spoilers_armed != 0);

    // Fuel: a caution from 3000 kg down to 1000 kg, a warning below.
    const int32_t fuel_kg = fuel_on_board_kg(in.tank[0], in.tank[1], in.tank[2]);
    if (fuel_kg < 3000) {
        if (fuel_kg >= 1000) caution();
        // The check for LOW FUEL keeps the milder text from coming back beside the stronger one
        // while fuel stays below 1000 kg.
        if (!memo.posted(Memo::unsufficent_fuel) && !memo.posted(Memo::low_fuel)) memo.add(Memo::unsufficent_fuel);
    } else {
        memo.remove(Memo::unsufficent_fuel);
    }
    if (fuel_kg < 1000) {
        warning();
        if (!memo.posted(Memo::low_fuel)) {
            // When the first reading is already below 1000 kg, the caution text was added a few
            // lines earlier in this step; removing it here leaves only LOW FUEL.
            memo.remove(Memo::unsufficent_fuel);
            memo.add(Memo::low_fuel);
        }
    } else {
        memo.remove(Memo::low_fuel);
    }

    // Each engine: off while moving (kept until it spools up again), fire, running.
    constexpr Memo kOff[2] = {Memo::engine1_off, Memo::engine2_off};
    constexpr Memo kFire[2] = {Memo::engine1_fire, Memo::engine2_fire};
    // Pointers into the shared state, so one loop can serve both engines.
    int32_t* running[2] = {&s::engine1_running, &s::engine2_running};
    for (int e = 0; e < 2; ++e) {
        // Below 10 at standstill neither branch runs and the memo stays as it was. An engine shut
        // down at the stand posts nothing, and a failure posted while moving is not withdrawn by
        // stopping.
        if (in.n1[e] >= 10.0) {
            memo.remove(kOff[e]);
        } else if (moving) {
            warning();
            request(s::sd_request_engine_off);
            memo.add(kOff[e]);
        }
        if (in.fire[e] != 0) warning();
        memo.post(kFire[e], in.fire[e] != 0);
        *running[e] = in.n1[e] >= 1.0 ? 1 : 0;
    }

    memo.post(Memo::high_ground_speed,
              on_ground && s::ecam_takeoff_state == 0 && in.ground_speed > kThirtyKnots && in.ground_speed < kTyreLimit);

    // An open door matters only with at least one engine above 10, so boarding with the engines
    // off gives no warning.
    const bool door = (in.door[0] != 0.0 || in.door[1] != 0.0 || in.door[2] != 0.0) && (in.n1[0] > 10.0 || in.n1[1] > 10.0);
    if (door) warning();
    memo.post(Memo::door, door);

    // Takes over above the limit where HIGH GROUND SPEED ends, so the two texts are not posted
    // together. Unlike that memo, it also applies during the take-off roll.
    const bool tyres = on_ground && in.ground_speed > kTyreLimit;
    if (tyres) warning();
    memo.post(Memo::max_tires_speed, tyres);

    if (in.stall_margin < in.stall_warning_threshold) {
        caution();
        // The same exchange as with the fuel texts: STALL replaces STALL WARNING, and the milder
        // text stays out while the stronger one is posted.
        if (!memo.posted(Memo::stall_warning) && !memo.posted(Memo::stall)) memo.add(Memo::stall_warning);
    } else {
        memo.remove(Memo::stall_warning);
    }
    if (in.stall_warning != 0) {
        warning();
        if (!memo.posted(Memo::stall)) {
            memo.remove(Memo::stall_warning);
            memo.add(Memo::stall);
        }
    } else {
        memo.remove(Memo::stall);
    }

    if (in.overspeed_warning != 0) warning();
    memo.post(Memo::overspeed, in.overspeed_warning != 0);

    // Gear down and locked, and the gear out above 250 kt (which hides the memo while it lasts).
    st.gear_down_locked = in.gear[0] == 16383.0 && in.gear[1] == 16383.0 && in.gear[2] == 16383.0 ? 1 : 0;
    memo.post(Memo::gear_down_locked, st.gear_down_locked != 0);
    if (ias > 250.0 && (in.gear[0] > 0.0 || in.gear[1] > 0.0 || in.gear[2] > 0.0)) {
        // Has to follow the post above, which adds the memo again for as long as the gear is
        // locked.
        memo.remove(Memo::gear_down_locked);
        warning();
        memo.add(Memo::gear_down);
    } else {
        memo.remove(Memo::gear_down);
    }

    memo.post(Memo::seat_belt, in.seat_belt_sign != 0);
    memo.post(Memo::no_smoking, in.no_smoking_sign != 0);

    // BATTERY: both generators off for 20 s with both engines running and no start in progress.
    if (s::engine1_running != 0 && s::engine2_running != 0 && in.engine_start_sequence == 0 && in.generator[0] == 0 &&
        in.generator[1] == 0) {
        // A flag of its own marks the timing as started, so the start time needs no reserved
        // value. Generators lost at 200 s post BATTERY at 220 s, and a break in the condition
        // starts the count again.
        if (!st.battery_timing) {
            st.battery_timing = true;
            st.battery_since = now;
        }
        sim::keep_not_after(st.battery_since, now);
        if (now - st.battery_since >= 20.0) memo.add(Memo::battery);
    } else {
        memo.remove(Memo::battery);
        st.battery_timing = false;
        st.battery_since = 0;
    }

    if (in.electrical_failure != 0) {
        // On the ground the memo is posted without the master warning.
        if (!on_ground) warning();
        memo.add(Memo::elec_failure);
    } else {
        memo.remove(Memo::elec_failure);
    }
    // Reads the latches, so it must come after both memos are settled. Dropping to 0 also forgets
    // an acknowledgement, so the next failure can raise the page again.
    if (!memo.posted(Memo::elec_failure) && !memo.posted(Memo::battery))
        s::sd_request_electrical = 0;
    else
        request(s::sd_request_electrical);

    // Vacuum, oil pressure and hydraulics: a warning and their system page while moving.
    const struct {
        bool failed;
        Memo memo;
        // A reference, so that writing it changes the shared request itself.
        int32_t& page;
    } systems[] = {
        {in.vacuum_failure != 0, Memo::vacuum, s::sd_request_vacuum},
        {in.oil_pressure_failure != 0, Memo::oil_pressure, s::sd_request_oil},
        {in.hydraulics < 1.0, Memo::hydraulics, s::sd_request_hydraulic},
    };
    for (const auto& sys : systems) {
        if (sys.failed) {
            // At standstill the memo still appears, but without a warning or a new page request. A
            // request raised earlier stays until the failure ends.
            if (moving) {
                warning();
                request(sys.page);
            }
            memo.add(sys.memo);
        } else {
            sys.page = 0;
            memo.remove(sys.memo);
        }
    }

    memo.post(Memo::elac_disc, in.elac_engaged == 0);
}

}  // namespace orva::ecam

// ---- against the simulator ----------------------------------------------------------------------
namespace orva::ecam {
namespace {

// Characters without the terminator; buffers and limits below add 1 where it is needed.
constexpr size_t kLineLength = 17;  // what a memo line shows

ChecklistInputs g_checklist;
// 0 means the banner has not started yet.
double g_banner_start = 0;
bool g_banner_done = false;

// The last reading of each input that starts or ends a checklist, within what the simulator can
// give. One outside it (no number, beyond every flight) says nothing and the last one stands: a
// frame of garbage on final would start or end a checklist that is kept until the next landing.
struct Readings {
    double ground_speed = 0, throttle[2] = {0, 0}, radio_height = 0, flap = 0, flap_handle = 0, vertical_speed = 0;
    double gear[3] = {0, 0, 0};
};
// Starts at zero, so an input reads 0 until its first plausible value arrives.
Readings g_last;

double reading_or_last(panel::Token token, double lowest, double highest, double& last) {
    const double v = sim::value(token);
    // Something that is not a number fails both comparisons, so it needs no test of its own.
    if (v >= lowest && v <= highest) last = v;
    return last;
}

constexpr double kTravel = 16384.0;  // flap and gear positions, 0 up to fully out

WarningInputs read_warning_inputs() {
    WarningInputs in;
    in.now = sim::time_seconds();
    in.on_ground = sim::flag(var::on_ground);
    in.ground_speed = reading_or_last(var::ground_speed, -1000.0, 1000.0, g_last.ground_speed);
    in.along_speed = sim::value(var::ground_velocity_along);
    // The wide limits only keep out garbage: a normal lever stays well inside -2 to 2.
    in.throttle[0] = reading_or_last(var::engine1_throttle, -2.0, 2.0, g_last.throttle[0]);
    in.throttle[1] = reading_or_last(var::engine2_throttle, -2.0, 2.0, g_last.throttle[1]);
    in.radio_height = reading_or_last(var::radio_height, -1000.0, 100000.0, g_last.radio_height);
    in.flap_position = reading_or_last(var::flaps_position, 0.0, kTravel, g_last.flap);
    in.flap_handle = reading_or_last(var::flaps_handle, 0.0, kTravel, g_last.flap_handle);
    in.vertical_speed = reading_or_last(var::vertical_speed, -1e7, 1e7, g_last.vertical_speed);
    in.pitch_trim = sim::value(var::pitch_trim);
    in.airspeed = sim::value(var::indicated_airspeed);
    in.altitude = sim::value(var::indicated_altitude);
    in.parking_brake = sim::value(var::parking_brake);
    in.spoiler[0] = sim::value(var::left_spoiler);
    in.spoiler[1] = sim::value(var::right_spoiler);
    in.spoilers_armed = sim::flag(var::spoilers_armed);
    // Index 0 is the right tank here, whereas for the spoilers and doors it is the left side.
    in.tank[0] = sim::value(var::right_fuel_quantity);
    in.tank[1] = sim::value(var::left_fuel_quantity);
    in.tank[2] = sim::value(var::centre_fuel_quantity);
    in.n1[0] = sim::value(var::engine1_n1);
    in.n1[1] = sim::value(var::engine2_n1);
    in.fire[0] = sim::flag(var::engine1_fire);
    in.fire[1] = sim::flag(var::engine2_fire);
    in.door[0] = sim::value(var::left_door);
    in.door[1] = sim::value(var::right_door);
    in.door[2] = sim::value(var::rear_door);
    in.stall_margin = sim::value(var::stall_margin);
    in.stall_warning = sim::flag(var::stall_warning);
    in.overspeed_warning = sim::flag(var::overspeed_warning);
    // Nose, left, right: the landing checklist test relies on the nose leg coming first.
    in.gear[0] = reading_or_last(var::nose_gear, 0.0, kTravel, g_last.gear[0]);
    in.gear[1] = reading_or_last(var::left_gear, 0.0, kTravel, g_last.gear[1]);
    in.gear[2] = reading_or_last(var::right_gear, 0.0, kTravel, g_last.gear[2]);
    in.generator[0] = sim::flag(var::generator1);
    in.generator[1] = sim::flag(var::generator2);
    in.electrical_failure = sim::flag(var::electrical_failure);
    in.vacuum_failure = sim::flag(var::vacuum_failure);
    in.oil_pressure_failure = sim::flag(var::oil_pressure_failure);
    in.hydraulics = sim::value(var::hydraulics_available);
    in.autoland_active = state::autoland_active;
    in.traffic_alert = state::traffic_alert;
    in.seat_belt_sign = state::seat_belt_sign;
    in.no_smoking_sign = state::no_smoking_sign;
    in.engine_start_sequence = state::engine_start_sequence;
    in.elac_engaged = state::elac_engaged;
    in.pushback_state = state::pushback_state;
    in.flap_position_count = state::flap_position_count;
    // Copied so that the step works from its arguments; memo_line reads the shared thresholds
    // directly.
    for (int i = 0; i < 6; ++i) in.flap_detents[i] = state::flap_detent_thresholds[i];
    in.stall_warning_threshold = state::stall_warning_threshold;
    return in;
}

Readout line(const char* text, uint32_t colour) {
    Readout r;
    copy_bounded(r.text.text, kLineLength + 1, text, kLineLength);
    r.colour = colour;
    return r;
}

// A checklist item: green with a closing blank when done, cyan without it when not.
Readout item(const char* text, bool done, bool blank_when_done) {
    Readout r = line(text, done ? kGreen : kCyan);
    if (done && blank_when_done) {
        const size_t n = strnlen(r.text.text, kLineLength);
        // Leaves room for the blank and the terminator: a 15-character item gets its blank at
        // index 15 and the terminator at 16. A full line of 17 is left as it is.
        if (n < kLineLength) {
            r.text.text[n] = ' ';
            r.text.text[n + 1] = '\0';
        }
    }
    return r;
}

uint32_t level_colour(int32_t level) {
    switch (level) {
        case kMemoLevelAdvisory: return kYellow;
        case kMemoLevelCaution: return kAmber;
        case kMemoLevelWarning: return kRed;
        // Plain memos, and levels not listed here, are shown in green.
        default: return kGreen;
    }
}

}  // namespace

void warning_engine_service() {
    const WarningInputs in = read_warning_inputs();
    // The checklist lines are drawn from this copy, so between two service calls they show the
    // values of the last one.
    g_checklist.autobrake = sim::integer(var::autobrake);
    g_checklist.landing_lights = sim::flag(var::landing_lights);
    g_checklist.flap_position = in.flap_position;
    g_checklist.spoilers_armed = in.spoilers_armed;
    Actions out;
    warning_engine_step(in, warning_state(), out);
    // Key events go out only after the step is complete, so none of them can alter a decision
    // within it.
    perform(out);
}

void banner_tick(double now) {
    // The first tick sets the start. With a start at 50 s the banner ends on the first tick from
    // 53 s on.
    if (g_banner_start == 0.0) g_banner_start = now;
    sim::keep_not_after(g_banner_start, now);
    if (now - g_banner_start >= 3.0) g_banner_done = true;
}

void banner_restart() { g_banner_done = false; }

// With the latches cleared, a condition that still holds posts its text again on the next step.
void warning_engine_reset() {
    warning_state() = {};
    g_checklist = {};
    g_banner_start = 0;
    g_banner_done = false;
}

Readout memo_line(int32_t n) {
    // Also guards the two arrays below, which are indexed with n unchecked.
    if (n < 0 || n > 4) return line("", kGreen);
    if (!g_banner_done) {
        static constexpr const char* kBanner[5] = {"- TALVIN GAUGE -", "ORVA GAUGES", "ENGINE/WARNING", "",
                                                   "SELF TEST PASSED"};
        return line(kBanner[n], n == 0 ? kYellow : kGreen);
    }
    const double* t = state::flap_detent_thresholds;
    const ChecklistInputs& c = g_checklist;
    // A master warning sets the checklist aside so that the memo list with its cause can be seen;
    // the mode itself is kept and the checklist returns afterwards.
    const int32_t mode = state::master_warning_active != 0 ? 0 : state::ewd_checklist_mode;
    if (mode == 1) {
        switch (n) {
            case 0: return line("TO CHECKLIST", kWhite);
            case 1: return item("AUTOBRK......RTO", c.autobrake == 0, false);
            // The same open range between detents 2 and 4 that the CONFIG test accepts for
            // take-off; change both together, or an item shown as done could still raise CONFIG.
            case 2: return item("FLAPS........TO", c.flap_position > t[2] && c.flap_position < t[4], false);
            case 3: return item("LDG LIGHTS...ON", c.landing_lights != 0, true);
            default: return item("SIGNS........ON", state::seat_belt_sign != 0 && state::no_smoking_sign != 0, true);
        }
    }
    if (mode == 2) {
        switch (n) {
            case 0: return line("LDG CHECKLIST", kWhite);
            // Uses the result of the last step, which needs all three legs at exactly 16383, so a
            // gear still travelling stays cyan.
            case 1: return item("GEAR.......DOWN", warning_state().gear_down_locked != 0, true);
            case 2: return item("FLAPS......LDG", c.flap_position >= t[4], false);
            case 3: return item("SPOILERS...ARMED", c.spoilers_armed != 0, true);
            default: return item("LDG LIGHTS.ON", c.landing_lights != 0, true);
        }
    }
    const EcamMemoEntry& e = state::ecam_memo_list.entries[n];
    // A free entry gives an empty line, whatever text it may still hold.
    if (e.in_use == 0) return line("", kGreen);
    return line(e.text, level_colour(e.level));
}

}  // namespace orva::ecam

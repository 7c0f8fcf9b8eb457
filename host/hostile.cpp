#include "host/hostile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "host/memory.h"
#include "host/standins.h"
#include "module/sim_names.h"

#if defined(ORVA_HOST_HAVE_RENDER)
#include "host/render/surfaces.h"
#endif

namespace fs = std::filesystem;

namespace orva::host {
namespace {

using json = nlohmann::json;

// ---- what a hostile simulator hands out ---------------------------------------------------

enum class Form : uint8_t { number, raw, text };
enum class TextCase : uint8_t { null, empty, long_text, unterminated, format };

struct HostileValue {
    const char* name;
    Form form;
    double number;
    int32_t var_type;
    uint64_t raw;
    TextCase text;
    // Garbage means no value at all (not a number, endless, beyond every range, digits that are
    // none): nothing a gauge shows or keeps may stay of it once the sane value is back. The
    // others (0, -1, a flag of 2) are values a gauge may act on, and what it latched stays.
    bool garbage;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr HostileValue num(const char* name, double v, bool garbage = true) {
    return {name, Form::number, v, 0, 0, TextCase::null, garbage};
}
constexpr HostileValue raw(const char* name, int32_t type, uint64_t bits, bool garbage = true) {
    return {name, Form::raw, 0, type, bits, TextCase::null, garbage};
}
constexpr HostileValue text(const char* name, TextCase c, bool garbage = true) { return {name, Form::text, 0, 0, 0, c, garbage}; }
constexpr bool kValue = false;  // a value a gauge may act on

// A double's bits served in place of an integer: a simulator that sends the wrong kind.
constexpr uint64_t kNaNBits = 0x7FF8000000000000ull;

constexpr HostileValue kReals[] = {
    num("NaN", kNaN),           num("+inf", kInf),          num("-inf", -kInf),
    num("1e300", 1e300),        num("-1e300", -1e300),      num("0", 0.0, kValue),
    num("-1", -1.0, kValue),    num("-1e6", -1e6),          num("2^31", 2147483648.0),
    num("-2^31-1", -2147483649.0), num("2^63", 9.3e18),     num("4.9e-324", 4.9e-324, kValue),
};
// A flag is on or off whatever number it holds (on when not 0): a gauge may act on each of these,
// and what a switch turned on and off leaves (a disconnect message) stays.
constexpr HostileValue kFlags[] = {
    num("NaN", kNaN, kValue), num("+inf", kInf, kValue), num("-inf", -kInf, kValue), num("1e300", 1e300, kValue),
    num("-1", -1.0, kValue),  num("2", 2.0, kValue),     num("0.5", 0.5, kValue),    num("-0", -0.0, kValue),
};
constexpr HostileValue kIntegers[] = {
    raw("2^31", panel::kVarSint32, 0x80000000ull),  raw("2^31-1", panel::kVarSint32, 0x7FFFFFFFull),
    raw("-1", panel::kVarSint32, 0xFFFFFFFFull),    raw("0", panel::kVarSint32, 0, kValue),
    raw("2^32+1 (high word set)", panel::kVarSint32, 0x100000001ull),
    raw("NaN as a double", panel::kVarFloat64, kNaNBits),
};
constexpr HostileValue kBcd[] = {
    raw("0xFFFF", panel::kVarVar32, 0xFFFFull),          raw("0xABCD", panel::kVarVar32, 0xABCDull),
    raw("0x1A9F", panel::kVarVar32, 0x1A9Full),          raw("0xFFFFFFFF", panel::kVarVar32, 0xFFFFFFFFull),
    raw("0x80000000", panel::kVarVar32, 0x80000000ull),  raw("0x99999999", panel::kVarVar32, 0x99999999ull),
    raw("0", panel::kVarVar32, 0, kValue),               raw("0x1090 with the high word set", panel::kVarVar32, 0x500001090ull),
    raw("NaN as a double", panel::kVarFloat64, kNaNBits),
};
constexpr HostileValue kTexts[] = {
    text("null", TextCase::null, kValue),  // no text: as empty
    text("empty", TextCase::empty, kValue),
    text("5000 characters", TextCase::long_text),
    text("unterminated at a page end", TextCase::unterminated),
    text("format characters", TextCase::format),
};

struct ValueList {
    const HostileValue* begin;
    size_t size;
};

ValueList values_of(VarKind kind) {
    switch (kind) {
        case VarKind::real: return {kReals, std::size(kReals)};
        case VarKind::flag: return {kFlags, std::size(kFlags)};
        case VarKind::integer: return {kIntegers, std::size(kIntegers)};
        case VarKind::bcd: return {kBcd, std::size(kBcd)};
        case VarKind::text: return {kTexts, std::size(kTexts)};
    }
    return {kReals, std::size(kReals)};
}

// The texts a hostile simulator points at, alive for a round.
class TextBank {
  public:
    // The unterminated text is longer than any bound a careful reader copies within, so only a
    // reader that looks for its terminator reaches the page after it.
    TextBank() : unterminated_(kUnterminated) {
        long_.assign(5000, 'W');
        if (unterminated_.data() != nullptr) std::memset(unterminated_.data(), 'X', kUnterminated);
    }
    const char* pointer(TextCase c) const {
        switch (c) {
            case TextCase::null: return nullptr;
            case TextCase::empty: return "";
            case TextCase::long_text: return long_.c_str();
            case TextCase::unterminated: return unterminated_.data();
            case TextCase::format: return "%s%n%x%99999d\xff\x01\t\r\n";
        }
        return nullptr;
    }

  private:
    static constexpr size_t kUnterminated = 256;
    std::string long_;
    GuardedBytes unterminated_;
};

struct Assignment {
    panel::Token token;
    HostileValue value;
};

// The simulator's time may jump forward or back by any amount (a flight reloaded, a long pause):
// what ends or starts anew then is the clock's doing. Only a time that is no number is garbage.
bool garbage(panel::Token token, const HostileValue& v) {
    if (token == var::simulation_time) return v.form == Form::number && !std::isfinite(v.number);
    return v.garbage;
}

void put(SimState& s, const Assignment& a, const TextBank& texts) {
    switch (a.value.form) {
        case Form::number: s.set_number(a.token, a.value.number); break;
        case Form::raw: s.serve_raw(a.token, a.value.var_type, a.value.raw); break;
        case Form::text: s.serve_text_pointer(a.token, texts.pointer(a.value.text)); break;
    }
}

std::string describe(const Assignment& a) {
    const VarName* row = find_var(a.token);
    return std::string(row != nullptr ? row->name : "token") + " = " + a.value.name;
}

// ---- pictures -------------------------------------------------------------------------------

// What a gauge shows, one hash per element in drawing order: an element hidden (itself or by its
// tree) shows nothing; the others their picture, needle angle, positions, text and colours, and a
// drawing surface its pixels.
using Picture = std::vector<uint64_t>;

struct Hash {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void u64(uint64_t v) { bytes(&v, sizeof v); }
    // Non-finite values are the finite checks' business: here each class is one picture.
    void real(double v) {
        if (std::isnan(v)) return u64(0x7FF8000000000001ull);
        if (v == 0.0) v = 0.0;
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }
};

// What each element of a placement shows with sane values. A light that blinks goes back and
// forth between its pictures; an element that goes on to new pictures without coming back (a
// hand that turns with the time) moves on its own and is held to none.
constexpr size_t kMaxPictures = 4;

struct ElementNormal {
    std::vector<uint64_t> seen;  // in the order they came
    uint64_t last = 0;
    bool came_back = false;
    bool moves() const { return seen.size() > kMaxPictures || (seen.size() > 1 && !came_back); }
    bool shows(uint64_t h) const { return moves() || std::find(seen.begin(), seen.end(), h) != seen.end(); }
};

struct Placement {
    GaugeInstance* gauge;
    std::vector<int> parent;  // index of each element's parent in drawing order, -1 for the root
    std::vector<ElementNormal> normal;

    void learn(const Picture& now) {
        normal.resize(now.size());
        for (size_t i = 0; i < now.size(); ++i) {
            ElementNormal& n = normal[i];
            if (!n.seen.empty() && now[i] == n.last) continue;
            if (std::find(n.seen.begin(), n.seen.end(), now[i]) != n.seen.end())
                n.came_back = true;
            else if (n.seen.size() <= kMaxPictures)
                n.seen.push_back(now[i]);
            n.last = now[i];
        }
    }
    // The first element that shows another picture than it did with sane values, or -1.
    int differs(const Picture& now) const {
        for (size_t i = 0; i < now.size(); ++i)
            if (i >= normal.size() || !normal[i].shows(now[i])) return static_cast<int>(i);
        return -1;
    }
};

std::vector<int> parents_of(const GaugeInstance& g) {
    std::map<const panel::ElementHeader*, int> index;
    for (size_t i = 0; i < g.elements.size(); ++i) index[g.elements[i]] = static_cast<int>(i);
    std::vector<int> parent(g.elements.size(), -1);
    for (size_t i = 0; i < g.elements.size(); ++i) {
        auto it = index.find(g.elements[i]->previous_element);
        if (i > 0 && it != index.end()) parent[i] = it->second;
    }
    return parent;
}

class Pictures {
  public:
    explicit Pictures(Host& host) {
#if defined(ORVA_HOST_HAVE_RENDER)
        surfaces_ = dynamic_cast<const render::DrawSurfaces*>(host.surfaces);
#else
        (void)host;
#endif
    }

    Picture of(const Placement& p) const {
        const GaugeInstance& g = *p.gauge;
        Picture out(g.elements.size(), 0);
        std::vector<char> tree_hidden(g.elements.size(), 0);
        for (size_t i = 0; i < g.elements.size(); ++i) {
            const panel::ElementHeader* e = g.elements[i];
            const ElementValues* v = g.find(e);
            const uint32_t flags = v != nullptr ? v->image_flags : e->image_flags;
            tree_hidden[i] = (flags & panel::kImageHiddenTree) != 0 || (p.parent[i] >= 0 && tree_hidden[p.parent[i]]);
            Hash h;
            h.u64(static_cast<uint64_t>(e->element_type));
            if (tree_hidden[i] || (flags & panel::kImageHidden) != 0 || v == nullptr) {
                out[i] = h.h;
                continue;
            }
            h.u64(flags & panel::kImageBright);
            switch (e->element_type) {
                case panel::ElementKind::needle: h.real(v->angle); break;
                case panel::ElementKind::icon: h.u64(static_cast<uint64_t>(v->icon)); break;
                case panel::ElementKind::string: {
                    const auto* s = reinterpret_cast<const panel::ElementString*>(e);
                    h.bytes(v->text.data(), v->text.size());
                    h.u64(s->fg_color);
                    h.u64(s->bg_color);
                    h.u64(s->use_user_color != 0 ? s->user_color : 0xFFFFFFFFFull);
                    break;
                }
                case panel::ElementKind::slider:
                case panel::ElementKind::moving_image:
                    h.real(v->x);
                    h.real(v->y);
                    break;
                case panel::ElementKind::sprite:
                    h.real(v->x);
                    h.real(v->y);
                    h.real(v->angle);
                    break;
                case panel::ElementKind::static_image: surface(v->surface_hdc, h); break;
                default: break;
            }
            out[i] = h.h;
        }
        return out;
    }

  private:
    void surface(void* hdc, Hash& h) const {
#if defined(ORVA_HOST_HAVE_RENDER)
        raster::ImageView view{};
        if (hdc == nullptr || surfaces_ == nullptr || !surfaces_->pixels(hdc, &view)) return;
        for (int32_t y = 0; y < view.height; ++y) h.bytes(view.pixels + size_t(y) * view.stride, size_t(view.width) * 4);
#else
        (void)hdc;
        (void)h;
#endif
    }

#if defined(ORVA_HOST_HAVE_RENDER)
    const render::DrawSurfaces* surfaces_ = nullptr;
#endif
};

std::string kind_name(const panel::ElementHeader* e) { return panel::element_kind_name(e->element_type); }

// What an element shows now, in words.
std::string showing(const GaugeInstance& g, size_t i) {
    const ElementValues* v = g.find(g.elements[i]);
    if (v == nullptr) return "nothing";
    if ((v->image_flags & (panel::kImageHidden | panel::kImageHiddenTree)) != 0) return "hidden";
    char out[96];
    switch (g.elements[i]->element_type) {
        case panel::ElementKind::needle: std::snprintf(out, sizeof out, "the angle %.1f", v->angle); break;
        case panel::ElementKind::icon: std::snprintf(out, sizeof out, "picture %d", v->icon); break;
        case panel::ElementKind::string: return "\"" + v->text + "\"";
        case panel::ElementKind::sprite: std::snprintf(out, sizeof out, "%g, %g at %g", v->x, v->y, v->angle); break;
        default: std::snprintf(out, sizeof out, "%g, %g", v->x, v->y); break;
    }
    return out;
}

std::string element_words(const GaugeInstance& g, size_t i) {
    const panel::ElementHeader* e = g.elements[i];
    return g.gauge_name + " element " + std::to_string(i) + " (" + kind_name(e) + " at " + std::to_string(e->position.x) +
           "," + std::to_string(e->position.y) + ")";
}

// ---- hot spots ------------------------------------------------------------------------------

struct HotSpot {
    GaugeInstance* gauge;
    int32_t x, y;
    uint32_t flags;
    bool hold;
};

std::vector<HotSpot> hot_spots_of(const std::vector<Placement>& placements) {
    std::vector<HotSpot> out;
    for (const Placement& p : placements) {
        const panel::MouseRect* table = p.gauge->header.mouse_rect;
        if (table == nullptr) continue;
        for (size_t i = 0; i < 1024 && table[i].rect_type != panel::MouseRectKind::end_of_list; ++i) {
            const panel::MouseRect& r = table[i];
            if (r.rect_type != panel::MouseRectKind::child || (r.mouse_function == nullptr && r.event_id == 0)) continue;
            const panel::PixBox& b = r.relative_box;
            if (b.size_x <= 0 || b.size_y <= 0) continue;
            // The middle and two corners: knobs turn by the side of the box that was clicked.
            const int32_t xs[] = {b.x + b.size_x / 2, b.x, b.x + b.size_x - 1};
            const int32_t ys[] = {b.y + b.size_y / 2, b.y, b.y + b.size_y - 1};
            for (uint32_t flag : {panel::kMouseLeftSingle, panel::kMouseRightSingle, panel::kMouseMiddleSingle}) {
                if ((r.mouse_flags & flag) == 0) continue;
                for (int k = 0; k < 3; ++k) out.push_back({p.gauge, xs[k], ys[k], flag, false});
            }
            if ((r.mouse_flags & panel::kMouseDownRepeat) != 0)
                out.push_back({p.gauge, xs[0], ys[0], panel::kMouseLeftRepeat, true});
        }
    }
    return out;
}

// ---- the checks ---------------------------------------------------------------------------

// Each kind of finding once, by its key, in words with what caused it the first time, and how
// often it came. A key on the known list is reported and not counted against the run.
class Findings {
  public:
    explicit Findings(const std::vector<std::string>& known) : known_(known.begin(), known.end()) {}
    void add(const std::string& key, const std::string& detail) {
        auto [it, fresh] = index_.emplace(key, entries_.size());
        if (fresh) entries_.push_back({key, detail, 0, known_.count(key) != 0});
        ++entries_[it->second].times;
        if (!entries_[it->second].known) ++count_;
    }
    uint64_t count() const { return count_; }
    void report(HostileReport& r) const {
        r.findings = count_;
        for (const Entry& e : entries_) {
            std::string line = "[" + e.key + "] " + e.detail;
            if (e.times > 1) line += " (" + std::to_string(e.times) + " times)";
            (e.known ? r.known : r.distinct).push_back(line);
        }
        for (const std::string& k : known_)
            if (index_.count(k) == 0) r.no_longer_found.push_back(k);
    }

  private:
    struct Entry {
        std::string key;
        std::string detail;
        uint64_t times;
        bool known;
    };
    std::set<std::string> known_;
    uint64_t count_ = 0;
    std::map<std::string, size_t> index_;
    std::vector<Entry> entries_;
};

bool finite_value(const ElementValues& v, panel::ElementKind kind, const char** which) {
    auto bad = [&](double x, const char* name) {
        if (std::isfinite(x)) return false;
        *which = name;
        return true;
    };
    switch (kind) {
        case panel::ElementKind::needle: return !(bad(v.value, "value") || bad(v.angle, "angle"));
        case panel::ElementKind::string:
        case panel::ElementKind::icon: return !bad(v.value, "value");
        case panel::ElementKind::slider:
        case panel::ElementKind::moving_image: return !(bad(v.x, "x") || bad(v.y, "y"));
        case panel::ElementKind::sprite: return !(bad(v.x, "x") || bad(v.y, "y") || bad(v.angle, "angle"));
        default: return true;
    }
}

// The x86 conversion of a number that is not finite (or beyond the 32-bit range) to an integer.
constexpr uint32_t kIntegerIndefinite = 0x80000000u;

// A whole value of the settings file that reads as a number that is not finite.
bool non_finite_setting(const std::string& value) {
    std::string v = value;
    while (!v.empty() && (v.back() == ' ' || v.back() == '\r' || v.back() == '\t')) v.pop_back();
    size_t start = 0;
    while (start < v.size() && (v[start] == ' ' || v[start] == '\t')) ++start;
    v = v.substr(start);
    if (v.empty()) return false;
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    return end != v.c_str() && *end == '\0' && !std::isfinite(d);
}

const char* const kFaultNames[] = {"no_fsuipc", "no_sound_files", "no_database", "no_settings_file", "no_sound_library"};

// ---- one round ------------------------------------------------------------------------------

constexpr int kWarmUpFrames = 60;    // past the settings load (2 s after the FCU's first update)
constexpr int kSettleFrames = 4;
constexpr int kNormalFrames = 20;    // a blinking light shows both of its pictures
constexpr int kRecoveryFrames = 24;
constexpr int kTokensPerClickBatch = 4;
constexpr int kQuietFrames = 540;    // 30 s: longer than any timed message lasts
constexpr int kAfterClicksFrames = 90;

class Round {
  public:
    Round(const HostileOptions& o, int index, HostileReport& report, Findings& findings)
        : o_(o), index_(index), report_(report), findings_(findings), rng_(o.seed * 7919u + static_cast<uint32_t>(index)) {}

    bool fly(const json& base, const std::string& dir);

  private:
    void frame(const std::string& activity);
    void frames(int n, const std::string& activity) {
        for (int i = 0; i < n; ++i) frame(activity);
    }
    void check(const std::string& activity);
    void set_active(std::vector<Assignment> active) {
        host().state().assign_values(sane_);
        active_ = std::move(active);
    }
    void restore() { set_active({}); }
    void reopen_windows() {
        for (PanelWindow& w : host().windows())
            if (!w.open) host().open_window(w);
    }
    void learn_normal();
    bool expect_recovery(const std::string& after, bool garbage);
    void click_batch(const Assignment& hostile);
    void click(const HotSpot& h, const std::string& activity);
    void storm(bool with_clicks);
    HostileValue random_value(VarKind kind);
    std::optional<HostileValue> random_garbage(panel::Token token, VarKind kind);
    Host& host() { return run_->host(); }

    const HostileOptions& o_;
    int index_;
    HostileReport& report_;
    Findings& findings_;
    std::mt19937 rng_;
    std::unique_ptr<ScenarioRun> run_;
    std::unique_ptr<Pictures> pictures_;
    TextBank texts_;
    SimState sane_;
    std::vector<Assignment> active_;
    std::vector<Placement> placements_;
    std::vector<HotSpot> hot_spots_;
    size_t next_hot_spot_ = 0;
    size_t problems_seen_ = 0;
    bool replay_time_ = false;  // each window's time runs from t0_
    double t0_ = 0.0;
    int window_frame_ = 0;
    bool fsuipc_on_ = true;
};

void Round::frame(const std::string& activity) {
    run_->frame();
    ++report_.frames;
    check(activity);
}

void Round::check(const std::string& activity) {
    Host& h = host();
    const auto& problems = h.problems();
    for (; problems_seen_ < problems.size(); ++problems_seen_)
        findings_.add("host " + problems[problems_seen_], problems[problems_seen_] + " (while " + activity + ")");
    for (const Placement& p : placements_) {
        const GaugeInstance& g = *p.gauge;
        if (!g.installed) continue;
        for (size_t i = 0; i < g.elements.size(); ++i) {
            const ElementValues* v = g.find(g.elements[i]);
            const char* which = nullptr;
            if (v == nullptr || finite_value(*v, g.elements[i]->element_type, &which)) continue;
            findings_.add("non-finite " + g.gauge_name + " element " + std::to_string(i) + " " + which,
                          element_words(g, i) + ": " + which + " not finite (while " + activity + ")");
        }
    }
    for (const KeyEventRecord& k : h.key_events()) {
        const KeyName* row = find_key(k.id);
        const std::string name = row != nullptr ? row->name : std::to_string(k.id);
        if (row != nullptr && std::strncmp(row->value, "none", 4) == 0 && k.value != 0) {
            findings_.add("key value " + name, k.gauge + " sent " + name + " with the value " + std::to_string(k.value) +
                                                   ", an event that takes none (while " + activity + ")");
        } else if (k.value == kIntegerIndefinite) {
            findings_.add("key indefinite " + name, k.gauge + " sent " + name + " with 0x80000000, a number that was not " +
                                                        "finite or beyond the integers (while " + activity + ")");
        }
    }
    // Nothing of the run piles up: key events and trace lines are let go of once looked at.
    run_->take_trace();
    report_.text_overruns = h.text_overruns();
}

void Round::learn_normal() {
    window_frame_ = 0;
    frames(kSettleFrames, "the sane values");
    for (Placement& p : placements_) p.normal.clear();
    for (int f = 0; f < kNormalFrames; ++f) {
        frame("the sane values");
        for (Placement& p : placements_) p.learn(pictures_->of(p));
    }
}

// Whether every placement shows its normal picture again within kRecoveryFrames of the sane
// values; each that does not is a finding (after garbage), and what it shows is the new normal.
bool Round::expect_recovery(const std::string& after, bool garbage) {
    std::vector<Placement*> waiting;
    for (Placement& p : placements_) waiting.push_back(&p);
    const int limit = garbage ? kRecoveryFrames : kSettleFrames;
    for (int f = 0; f < limit && !waiting.empty(); ++f) {
        frame("the sane values again after " + after);
        std::erase_if(waiting, [&](Placement* p) { return p->differs(pictures_->of(*p)) < 0; });
    }
    if (waiting.empty()) {
        if (garbage) ++report_.recoveries;
        return true;
    }
    if (garbage) {
        for (Placement* p : waiting) {
            const int i = p->differs(pictures_->of(*p));
            if (i < 0) continue;
            findings_.add("recovery " + p->gauge->gauge_name + " element " + std::to_string(i),
                          element_words(*p->gauge, static_cast<size_t>(i)) + " did not come back to its picture within " +
                              std::to_string(kRecoveryFrames) + " frames of the sane values after " + after + ": it shows " +
                              showing(*p->gauge, static_cast<size_t>(i)));
        }
    }
    sane_ = host().state();
    learn_normal();
    return false;
}

void Round::click(const HotSpot& s, const std::string& activity) {
    if (!s.gauge->installed) return;
    host().click(*s.gauge, s.x, s.y, s.flags, s.hold);
    ++report_.clicks;
    frame(activity);
    if (s.hold) {
        frame(activity);
        host().release();
    }
}

// The next hot spots in turn, while one token is hostile; then that token sane again, every
// window open, and what the clicks changed is the new normal.
void Round::click_batch(const Assignment& hostile) {
    const size_t batches = (std::size(kVarNames) + kTokensPerClickBatch - 1) / kTokensPerClickBatch;
    const size_t per_batch = hot_spots_.empty() ? 0 : (hot_spots_.size() + batches - 1) / batches;
    window_frame_ = 0;
    set_active({hostile});
    const std::string activity = "clicks with " + describe(hostile);
    for (size_t i = 0; i < per_batch && !hot_spots_.empty(); ++i) {
        click(hot_spots_[next_hot_spot_], activity);
        next_hot_spot_ = (next_hot_spot_ + 1) % hot_spots_.size();
    }
    active_.clear();
    SimState& s = host().state();
    s.clear_served_as_is();
    s.set(hostile.token, sane_.number(hostile.token));
    if (s.kind(hostile.token) == TokenKind::text) s.set_text(hostile.token, sane_.text(hostile.token));
    reopen_windows();
    // What the clicks set going (a trim running back to zero) ends before the new normal.
    frames(kAfterClicksFrames, "the sane values after clicks");
    sane_ = s;
    learn_normal();
}

HostileValue Round::random_value(VarKind kind) {
    const ValueList list = values_of(kind);
    if (kind == VarKind::real && rng_() % 4 == 0) {
        // Any bit pattern: payloads of NaNs, subnormals, numbers of every size. One of a size a
        // flight can have is a value a gauge may act on.
        const uint64_t bits = (uint64_t{rng_()} << 32) | rng_();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return num("random bits", v, !(std::fabs(v) < 1e6));
    }
    return list.begin[rng_() % list.size];
}

// Garbage of the token's kind at random, or none when its kind has none (a flag of any value is
// one a gauge acts on).
std::optional<HostileValue> Round::random_garbage(panel::Token token, VarKind kind) {
    const ValueList list = values_of(kind);
    bool any = kind == VarKind::real;
    for (size_t i = 0; i < list.size && !any; ++i) any = garbage(token, list.begin[i]);
    if (!any) return std::nullopt;
    for (;;) {
        const HostileValue v = random_value(kind);
        if (garbage(token, v)) return v;
    }
}

// Every token at random at once, frame after frame; with clicks, windows closed and opened and
// FSUIPC switched off and on, or values alone (after which the pictures must come back).
void Round::storm(bool with_clicks) {
    const std::string activity = with_clicks ? "the storm with clicks" : "the storm of values";
    StandIns& standins = run_->standins();
    for (int f = 0; f < o_.storm_frames; ++f) {
        if (f % 6 == 0) {
            const uint32_t share = 1 + rng_() % 100;  // percent of the tokens made hostile
            std::vector<Assignment> active;
            for (const VarName& row : kVarNames)
                if (rng_() % 100 < share) {
                    // After values alone every picture must come back: they are garbage only, as
                    // values a gauge acts on (on the ground and stopped, a time that jumps) may
                    // rightly leave what it latched.
                    if (with_clicks) {
                        active.push_back({row.token, random_value(row.kind)});
                    } else if (auto v = random_garbage(row.token, row.kind)) {
                        active.push_back({row.token, *v});
                    }
                }
            set_active(std::move(active));
        }
        if (with_clicks) {
            if (!hot_spots_.empty() && rng_() % 3 == 0) click(hot_spots_[rng_() % hot_spots_.size()], activity);
            if (rng_() % 40 == 0) {
                auto& windows = host().windows();
                PanelWindow& w = windows[rng_() % windows.size()];
                if (w.open) host().close_window(w);
                else host().open_window(w);
            }
            if (rng_() % 30 == 0) standins.set_fsuipc(!standins.fsuipc());
        }
        frame(activity);
        ++report_.storm_frames;
    }
    standins.set_fsuipc(fsuipc_on_);
    restore();
    reopen_windows();
}

bool Round::fly(const json& base, const std::string& dir) {
    json scenario = base;
    scenario.erase("timeline");
    scenario.erase("expect");
    scenario["frames"] = 10000000;
    scenario["open"] = "all";
    scenario["trace_reads"] = "none";
    json faults = json::object();
    for (const std::string& f : hostile_round_faults(index_)) faults[f] = true;
    fsuipc_on_ = !faults.contains("no_fsuipc");
    scenario["faults"] = faults;
    RunOptions options = o_.run;
    options.out_dir = (fs::path(o_.run.out_dir) / ("round-" + std::to_string(index_))).string();
    run_ = std::make_unique<ScenarioRun>(scenario, dir, options);
    if (!run_->start()) {
        report_.error = "round " + std::to_string(index_) + ": " + run_->error();
        return false;
    }
    Host& h = host();
    for (auto& g : h.instances()) placements_.push_back({g.get(), parents_of(*g), {}});
    pictures_ = std::make_unique<Pictures>(h);
    hot_spots_ = hot_spots_of(placements_);
    std::shuffle(hot_spots_.begin(), hot_spots_.end(), rng_);
    frames(kWarmUpFrames, "the cockpit's start");

    // The simulator stops moving the aircraft. For the values one at a time every window (the
    // normal pictures learnt, a value held and the sane values back, a batch of clicks) runs the
    // same stretch of time from the same start: what a gauge shows then is what its values make
    // of it, not the clock's doing (a timed message that ends). Hostile times come in as values.
    h.on_step = nullptr;
    run_->set_paused(true);
    // The hostile values are put in at the start of every frame, after the host set the time.
    t0_ = h.time();
    replay_time_ = true;
    h.on_frame_start = [this] {
        if (replay_time_) host().state().set_time(t0_ + window_frame_++ * host().frame_period());
        for (const Assignment& a : active_) put(host().state(), a, texts_);
    };
    sane_ = h.state();
    learn_normal();

    std::vector<const VarName*> tokens;
    for (const VarName& row : kVarNames) tokens.push_back(&row);
    std::shuffle(tokens.begin(), tokens.end(), rng_);
    for (size_t k = 0; k < tokens.size(); ++k) {
        const VarName& row = *tokens[k];
        const ValueList list = values_of(row.kind);
        std::vector<const HostileValue*> chosen;
        for (size_t i = 0; i < list.size; ++i) chosen.push_back(&list.begin[i]);
        if (o_.values_per_token > 0 && static_cast<size_t>(o_.values_per_token) < chosen.size()) {
            std::shuffle(chosen.begin(), chosen.end(), rng_);
            chosen.resize(static_cast<size_t>(o_.values_per_token));
        }
        if (o_.verbose) std::printf("round %d: %s (%zu values)\n", index_, row.name, chosen.size());
        for (const HostileValue* v : chosen) {
            const Assignment a{row.token, *v};
            window_frame_ = 0;
            set_active({a});
            frames(o_.hold_frames, describe(a));
            ++report_.values;
            restore();
            expect_recovery(describe(a), garbage(row.token, *v));
        }
        if (k % kTokensPerClickBatch == 0) click_batch({row.token, *chosen[rng_() % chosen.size()]});
    }

    // The storms with the time going on (and jumping), after a quiet time once the clicks are
    // over, so that nothing timed the clicks started ends while the pictures are compared.
    run_->set_paused(false);
    replay_time_ = false;
    storm(true);
    frames(kQuietFrames, "the sane values");
    sane_ = h.state();
    learn_normal();
    storm(false);
    expect_recovery("the storm of values", true);

    // The settings the module wrote hold no number that is not one.
    if (auto text = run_->settings_text()) {
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos && non_finite_setting(line.substr(eq + 1)))
                findings_.add("setting " + line.substr(0, eq), "the settings file holds " + line + " after round " +
                                                                   std::to_string(index_));
        }
    }
    h.on_frame_start = nullptr;
    RunResult r = run_->finish();
    check("the cockpit's close");
    if (!r.ok) report_.error = "round " + std::to_string(index_) + ": " + r.error;
    ++report_.rounds;
    return r.ok;
}

}  // namespace

std::vector<std::string> hostile_round_faults(int round) {
    // None, all of them, then each alone. (On Windows a process that lost the sound library keeps
    // it lost: the rounds after the second run without it.)
    constexpr int kSingles = static_cast<int>(std::size(kFaultNames));
    const int i = round % (kSingles + 2);
    if (i == 0) return {};
    if (i == 1) return {std::begin(kFaultNames), std::end(kFaultNames)};
    return {kFaultNames[i - 2]};
}

HostileReport run_hostile_simulator(const HostileOptions& o) {
    HostileReport report;
    std::string dir;
    const auto base = read_scenario_file(o.scenario, &dir, &report.error);
    if (!base) return report;
    Findings findings(o.known);
    for (int i = 0; i < o.rounds; ++i) {
        Round round(o, i, report, findings);
        if (!round.fly(*base, dir)) break;
    }
    findings.report(report);
    return report;
}

}  // namespace orva::host

/*
 * Puts the cockpit on HTTP: page files, JSON state and events, window pictures and sounds go out,
 * and POST bodies come in as commands. The constructor sets limits, error answers and routes;
 * after that bind() has to succeed before run(), which blocks until stop() is called from another
 * thread. A connection first passes the admission count, then its requests go through the
 * pre-routing check to a route, where input is checked before the cockpit is called. Handlers run
 * on several pool threads at once, so the cockpit they share must take calls from more than one
 * thread. Errors leave as JSON with a status that says what kind they are.
 */
#include "host/serve/cockpit_server.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "module/panel_interface.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace orva::host::serve {
namespace {

// Caps the events one state answer asks the cockpit for; "next" in that answer tells the client
// where to go on.
constexpr size_t kMaxEventsPerAnswer = 200;
// 16 << 20 is 16,777,216 bytes; a file of exactly that size is still served. The bound matters
// because a sound is read into memory whole before it is sent.
constexpr uintmax_t kMaxSoundFile = 16u << 20;

// Set on the threads that turn connections away: every request there is answered 503.
thread_local bool t_turn_away = false;

// A fixed number of workers for the connections; beyond them and a short queue, a connection
// is handed to a thread that answers "too many connections" at once, so a crowd of clients
// gets a clear answer instead of a growing wait.
class Workers : public httplib::TaskQueue {
  public:
    // The limit counts running and waiting connections together: 8 workers and 16 queued give 24.
    // The two doorman threads are extra and never do normal work.
    Workers(size_t workers, size_t queued, std::atomic<uint64_t>* turned_away)
        : pool_(workers), doorman_(2), limit_(workers + queued), turned_away_(turned_away) {}

    // httplib hands over one task per connection, not per request, so a client that keeps its
    // connection open holds its worker for all the requests it makes on it.
    void enqueue(std::function<void()> fn) override {
        // fetch_add returns the count before this connection: with a limit of 24, the values 0 to
        // 23 are let in and 24 is refused. Counting first and taking it back on refusal avoids a
        // gap between test and count.
        if (outstanding_.fetch_add(1) < limit_) {
            pool_.enqueue([this, fn = std::move(fn)] {
                fn();
                // The place is given back only when the connection is done, so waiting connections
                // count against the limit too.
                outstanding_.fetch_sub(1);
            });
            return;
        }
        // A refused connection gives its place back at once, since it is served by the doorman and
        // must not keep others out of the main pool.
        outstanding_.fetch_sub(1);
        turned_away_->fetch_add(1);
        doorman_.enqueue([fn = std::move(fn)] {
            // The flag is the only thing that tells the pre-routing handler this connection was
            // refused; it has to be set before fn() reads the first request and stay set until the
            // last.
            t_turn_away = true;
            fn();
            t_turn_away = false;
        });
    }
    // httplib calls this when listening ends. Each pool finishes its tasks and joins its threads,
    // so no task is left to touch outstanding_ when this object is destroyed.
    void shutdown() override {
        pool_.shutdown();
        doorman_.shutdown();
    }

  private:
    httplib::ThreadPool pool_;
    httplib::ThreadPool doorman_;
    size_t limit_;
    std::atomic<size_t> outstanding_{0};
    // Points at the counter in Impl, because httplib owns this queue and deletes it when listening
    // ends, while the count must still be readable then.
    std::atomic<uint64_t>* turned_away_;
};

// "no-store" keeps browsers from answering a later request with an old state or an old command
// result.
void send(httplib::Response& res, const Reply& r) {
    res.status = r.status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(r.body, "application/json");
}

void fail(httplib::Response& res, int status, const std::string& message) { send(res, error_reply(status, message)); }

// A whole number of the query, `fallback` when it is not there; false when it is not one.
bool query_number(const httplib::Request& req, const char* name, uint64_t fallback, uint64_t* out) {
    // A missing parameter is no error and yields the fallback; one that is present but empty is
    // refused below.
    if (!req.has_param(name)) {
        *out = fallback;
        return true;
    }
    const std::string v = req.get_param_value(name);
    // Nineteen digits are at most 9,999,999,999,999,999,999, which is below 2^64, so the sum below
    // cannot overflow. Leading zeros count towards the nineteen.
    if (v.empty() || v.size() > 19) return false;
    uint64_t n = 0;
    for (char ch : v) {
        if (ch < '0' || ch > '9') return false;
        // Builds the number digit by digit: "120" goes 1, 12, 120. A sign, a space or a point has
        // already been refused above.
        n = n * 10 + static_cast<uint64_t>(ch - '0');
    }
    *out = n;
    return true;
}

// Client ids name a page; they only have to be short and plain.
bool plain_id(const std::string& s) {
    // An empty id passes, as the loop then has nothing to refuse; that is what makes the client id
    // optional. The cast to unsigned char is needed because isalnum is undefined for negative
    // values.
    if (s.size() > 64) return false;
    for (char ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') return false;
    return true;
}

// The JSON object of a POST body, or an answer saying what is wrong with it.
class Body {
  public:
    // Either ok_ ends up true or an error answer has been written to res, so a caller that finds
    // the body false just returns.
    Body(const httplib::Request& req, httplib::Response& res) : res_(res) {
        const std::string type = req.get_header_value("Content-Type");
        // Only the start is compared, so "application/json; charset=utf-8" is accepted as well.
        if (type.rfind("application/json", 0) != 0) {
            fail(res, 415, "the body must be JSON (Content-Type: application/json)");
            return;
        }
        // The last argument turns exceptions off: broken JSON comes back as a discarded value and
        // is answered 400 here, rather than reaching the exception handler as a 500.
        value_ = json::parse(req.body, nullptr, false);
        if (value_.is_discarded() || !value_.is_object()) {
            fail(res, 400, "the body is not a JSON object");
            return;
        }
        ok_ = true;
    }
    explicit operator bool() const { return ok_; }

    // Like the other readers, it answers 400 itself when it returns false. A value that is absent
    // and not required leaves *out alone, so the caller's initial value is the default.
    bool whole(const char* name, int64_t lo, int64_t hi, int64_t* out, bool required = true) {
        auto it = value_.find(name);
        if (it == value_.end() && !required) return true;
        // The order counts: the type is tested before get(), which would throw on a text. 2.0 is
        // refused although it is whole, because JSON parsing stores it as a floating-point number.
        if (it == value_.end() || !it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi)
            return bad(std::string("\"") + name + "\" must be a whole number from " + std::to_string(lo) + " to " +
                       std::to_string(hi));
        *out = it->get<int64_t>();
        return true;
    }
    // Always required, and whole numbers are accepted too. The range test is written as a negated
    // "inside" so that a NaN, which fails both comparisons, would be refused.
    bool real(const char* name, double lo, double hi, double* out) {
        auto it = value_.find(name);
        if (it == value_.end() || !it->is_number() || !(it->get<double>() >= lo && it->get<double>() <= hi))
            return bad(std::string("\"") + name + "\" must be a number from " + json(lo).dump() + " to " + json(hi).dump());
        *out = it->get<double>();
        return true;
    }
    // An absent flag silently becomes the fallback. Handlers for which the flag is the whole point
    // of the request therefore call has() first.
    bool flag(const char* name, bool fallback, bool* out) {
        auto it = value_.find(name);
        if (it == value_.end()) {
            *out = fallback;
            return true;
        }
        if (!it->is_boolean()) return bad(std::string("\"") + name + "\" must be true or false");
        *out = it->get<bool>();
        return true;
    }
    // The length is counted in bytes of UTF-8, so a text with accented letters reaches the limit
    // with fewer than 256 characters.
    bool text(const char* name, std::string* out, bool required = true) {
        auto it = value_.find(name);
        if (it == value_.end() && !required) return true;
        if (it == value_.end() || !it->is_string() || it->get<std::string>().size() > 256)
            return bad(std::string("\"") + name + "\" must be a text of at most 256 characters");
        *out = it->get<std::string>();
        return true;
    }
    // The id may be left out, but one that is given must meet the same rule as the "client" query
    // parameter of /api/state.
    bool client(std::string* out) {
        if (!text("client", out, false)) return false;
        if (!plain_id(*out)) return bad("\"client\" must be at most 64 letters, digits, '-' or '_'");
        return true;
    }
    bool has(const char* name) const { return value_.contains(name); }

  private:
    // Returning false lets handlers chain their checks with ||: the first one that fails ends the
    // chain, so just one error answer is written.
    bool bad(const std::string& message) {
        fail(res_, 400, message);
        return false;
    }
    httplib::Response& res_;
    json value_;
    bool ok_ = false;
};

// Works byte by byte and is used only to compare file names and extensions without regard to case.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

struct CockpitServer::Impl {
    LiveCockpit& cockpit;
    ServerOptions options;
    httplib::Server server;
    std::atomic<uint64_t> turned_away{0};
    // True from the moment run() is entered until listening has ended; together with stopping it
    // settles a run() and a stop() that happen at the same time.
    std::atomic<bool> in_run{false};
    std::atomic<bool> stopping{false};
    // The port really bound, which differs from options.port when that is 0; it stays 0 until
    // bind() has been called.
    int port = 0;

    Impl(LiveCockpit& c, ServerOptions o) : cockpit(c), options(std::move(o)) {}

    void routes();
    void window_picture(const httplib::Request& req, httplib::Response& res);
    void sound(const httplib::Request& req, httplib::Response& res);
    void post(const char* path, std::function<void(Body&, httplib::Response&)> handler);
    bool window_index(const std::string& text, httplib::Response& res, int32_t* out);
    void execute(httplib::Response& res, Command c) { send(res, cockpit.execute(std::move(c))); }
};

CockpitServer::CockpitServer(LiveCockpit& cockpit, ServerOptions options)
    : impl_(std::make_unique<Impl>(cockpit, std::move(options))) {
    // A client that goes away in the middle of an answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    Impl& s = *impl_;
    // httplib calls this when it starts to listen and takes ownership of the result, hence the
    // plain new.
    s.server.new_task_queue = [&s] { return new Workers(s.options.workers, s.options.queued, &s.turned_away); };
    s.server.set_payload_max_length(s.options.max_body);
    s.server.set_keep_alive_max_count(1000);  // a page asks for frames all the time
    // An idle connection holds a worker, so it is dropped after two seconds to free the place for
    // another client.
    s.server.set_keep_alive_timeout(2);
    s.server.set_read_timeout(2, 0);
    s.server.set_write_timeout(5, 0);
    // Runs before every route. Unhandled lets the request go on to its route; Handled ends it with
    // the 503 written here.
    s.server.set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
        if (!t_turn_away) return httplib::Server::HandlerResponse::Unhandled;
        res.set_header("Connection", "close");
        res.set_header("Retry-After", "1");
        fail(res, 503, "too many connections: try again in a moment");
        return httplib::Server::HandlerResponse::Handled;
    });
    // httplib calls this for error statuses, including those a handler set on purpose. Those
    // already have a body and are left as they are; only bare statuses from the library get a
    // message here.
    s.server.set_error_handler([&s](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return;
        std::string message;
        switch (res.status) {
            case 404: message = "no such path: " + req.method + " " + req.path; break;
            case 413: message = "the body is larger than " + std::to_string(s.options.max_body) + " bytes"; break;
            case 414: message = "the address is too long"; break;
            case 400: message = "the request could not be read"; break;
            case 405: message = req.method + " is not taken at " + req.path; break;
            default: message = "the request failed with status " + std::to_string(res.status); break;
        }
        res.set_content(json{{"error", message}}.dump(), "application/json");
    });
    s.server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
            // An exception_ptr can only be looked into by throwing it again. What is not a
            // std::exception keeps the text "unknown error".
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        fail(res, 500, "the request failed: " + what);
    });
    s.routes();
}

CockpitServer::~CockpitServer() { stop(); }

bool CockpitServer::bind(std::string* error) {
    Impl& s = *impl_;
    // Port 0 asks the system for a free port; the call returns the one chosen, or a negative
    // number when it fails.
    if (s.options.port == 0) {
        s.port = s.server.bind_to_any_port(s.options.address);
        if (s.port > 0) return true;
    } else if (s.server.bind_to_port(s.options.address, s.options.port)) {
        s.port = s.options.port;
        return true;
    }
    if (error != nullptr)
        *error = "cannot listen on " + s.options.address + ":" + std::to_string(s.options.port) +
                 " (in use, or not an address of this machine)";
    return false;
}

int CockpitServer::port() const { return impl_->port; }

void CockpitServer::run() {
    Impl& s = *impl_;
    // The order is needed: run() sets in_run before it reads stopping, and stop() sets stopping
    // before it reads in_run. So either run() sees the stop and never listens, or stop() sees the
    // run and waits for it.
    s.in_run = true;
    if (!s.stopping) s.server.listen_after_bind();
    s.in_run = false;
}

void CockpitServer::stop() {
    Impl& s = *impl_;
    // Never reset, so a run() that comes after stop() returns at once. The wait below lasts about
    // two seconds at most (2000 steps of 1 ms) and ends early when run() gives up listening by
    // itself.
    s.stopping = true;
    // run() may be on its way into listening: wait for it to listen, then stop it.
    for (int i = 0; i < 2000 && s.in_run && !s.server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (s.server.is_running()) s.server.stop();
}
uint64_t CockpitServer::turned_away() const { return impl_->turned_away.load(); }

// Registers a path for POST with a checked body, and for GET with a 405 that names the right
// method. The path is captured as a pointer, so it must be a string literal or live as long as the
// server.
void CockpitServer::Impl::post(const char* path, std::function<void(Body&, httplib::Response&)> handler) {
    server.Post(path, [handler](const httplib::Request& req, httplib::Response& res) {
        Body body(req, res);
        if (body) handler(body, res);
    });
    server.Get(path, [path](const httplib::Request&, httplib::Response& res) {
        fail(res, 405, std::string(path) + " takes POST");
    });
}

bool CockpitServer::Impl::window_index(const std::string& text, httplib::Response& res, int32_t* out) {
    const size_t count = cockpit.window_count();
    // The text comes from a \d+ group in the route, so it holds only digits. The length test comes
    // first and keeps stoul to values up to 999999, which cannot overflow; with 3 windows, "2"
    // passes and "3" is answered 404.
    if (text.size() > 6 || std::stoul(text) >= count) {
        fail(res, 404, "no window " + text + ": the panel has " + std::to_string(count) + " (0 to " +
                           std::to_string(count == 0 ? 0 : count - 1) + ")");
        return false;
    }
    *out = static_cast<int32_t>(std::stoul(text));
    return true;
}

void CockpitServer::Impl::routes() {
    for (size_t i = 0; i < kPageFileCount; ++i) {
        // The lambda captures a reference to the array element itself, not to a loop copy, so it
        // stays valid after the loop. "no-cache" lets a browser keep the file but makes it ask
        // again before using it.
        const PageFile& f = kPageFiles[i];
        auto serve_file = [&f](const httplib::Request&, httplib::Response& res) {
            res.set_header("Cache-Control", "no-cache");
            res.set_content(reinterpret_cast<const char*>(f.data), f.size, f.content_type);
        };
        server.Get(f.path, serve_file);
        if (std::string(f.path) == "/index.html") server.Get("/", serve_file);
    }
    server.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });

    server.Get("/api/panel", [this](const httplib::Request&, httplib::Response& res) {
        auto p = cockpit.panel();
        if (!p) return fail(res, 503, "the cockpit has not started");
        send(res, Reply{200, *p});
    });

    server.Get("/api/state", [this](const httplib::Request& req, httplib::Response& res) {
        uint64_t after = 0, since = 0;
        if (!query_number(req, "after", 0, &after) || !query_number(req, "since", 0, &since))
            return fail(res, 400, "\"after\" and \"since\" must be whole numbers");
        const std::string client = req.get_param_value("client");
        if (!plain_id(client)) return fail(res, 400, "\"client\" must be at most 64 letters, digits, '-' or '_'");
        cockpit.seen(client);
        // options.wait is handed to the cockpit with the frame the client already has, and this
        // handler's worker is occupied until the call returns. Events are read afterwards, so they
        // include those that came in meanwhile.
        auto state = cockpit.state(after, options.wait);
        if (!state) return fail(res, 503, "the cockpit has not started");
        uint64_t next = 0;
        const std::string events = cockpit.events(since, kMaxEventsPerAnswer, &next);
        // State and events are JSON text already and are joined as they are. The failure is plain
        // text, so it goes through json().dump() to get its quotes and escapes.
        std::string body = "{\"state\":" + *state + ",\"events\":" + events + ",\"next\":" + std::to_string(next);
        body += ",\"running\":" + std::string(cockpit.running() ? "true" : "false");
        body += ",\"failure\":" + json(cockpit.failure()).dump() + "}";
        send(res, Reply{200, std::move(body)});
    });

    server.Get(R"(/api/window/(\d+)\.png)",
               [this](const httplib::Request& req, httplib::Response& res) { window_picture(req, res); });

    server.Get("/api/sounds", [this](const httplib::Request&, httplib::Response& res) {
        json names = json::array();
        std::error_code ec;
        // With an error_code, a folder that cannot be opened gives an empty list instead of an
        // exception. Directory order is unspecified, hence the sort.
        for (const auto& e : fs::directory_iterator(cockpit.sound_folder(), ec))
            if (e.is_regular_file(ec) && lower(e.path().extension().string()) == ".wav")
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        send(res, Reply{200, names.dump()});
    });
    server.Get(R"(/sound/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) { sound(req, res); });

    post("/api/click", [this](Body& b, httplib::Response& res) {
        Command c;
        c.kind = Command::Kind::click;
        int64_t x = 0, y = 0, window = -1, nth = 0;
        std::string button = "left";
        // A click names its target by gauge or by window; when both are sent, the gauge wins and
        // the window stays at -1. "nth" may be left out and is then 0.
        if (b.has("gauge")) {
            if (!b.text("gauge", &c.gauge) || !b.whole("nth", 0, 1023, &nth, false)) return;
            c.nth = static_cast<int32_t>(nth);
        } else if (!b.whole("window", 0, 9999, &window)) {
            return;
        }
        // Both coordinates are required and may be negative. The button defaults to "left" and
        // "hold" to false.
        if (!b.whole("x", -16384, 16384, &x) || !b.whole("y", -16384, 16384, &y) || !b.text("button", &button, false) ||
            !b.flag("hold", false, &c.hold) || !b.client(&c.client))
            return;
        if (button == "left")
            c.flags = panel::kMouseLeftSingle;
        else if (button == "right")
            c.flags = panel::kMouseRightSingle;
        else if (button == "middle")
            c.flags = panel::kMouseMiddleSingle;
        else
            return fail(res, 400, "\"button\" must be \"left\", \"right\" or \"middle\"");
        c.window = static_cast<int32_t>(window);
        c.x = static_cast<int32_t>(x);
        c.y = static_cast<int32_t>(y);
        execute(res, std::move(c));
    });
    post("/api/release", [this](Body& b, httplib::Response& res) {
        Command c;
        c.kind = Command::Kind::release;
        if (b.client(&c.client)) execute(res, std::move(c));
    });
    post("/api/key", [this](Body& b, httplib::Response& res) {
        Command c;
        c.kind = Command::Kind::key;
        int64_t scan = 0;
        if (!b.whole("scan", 0, 255, &scan) || !b.flag("down", true, &c.on) || !b.client(&c.client)) return;
        c.scan = static_cast<uint32_t>(scan);
        execute(res, std::move(c));
    });
    post("/api/keys/release", [this](Body& b, httplib::Response& res) {
        Command c;
        c.kind = Command::Kind::release_keys;
        if (b.client(&c.client)) execute(res, std::move(c));
    });
    post("/api/pause", [this](Body& b, httplib::Response& res) {
        Command c;
        c.kind = Command::Kind::pause;
        // Without this test an empty object would take the fallback false and count as a request
        // to go on.
        if (!b.has("paused")) return fail(res, 400, "\"paused\" must be true or false");
        if (b.flag("paused", false, &c.on)) execute(res, std::move(c));
    });
    post("/api/throttle", [this](Body& b, httplib::Response& res) {
        Command c;
        c.kind = Command::Kind::throttle;
        if (b.real("lever", -1.0, 1.0, &c.value)) execute(res, std::move(c));
    });
    post("/api/start", [this](Body& b, httplib::Response& res) {
        Command c;
        c.kind = Command::Kind::start_at;
        if (!b.text("at", &c.name)) return;
        if (c.name != "runway" && c.name != "air") return fail(res, 400, "\"at\" must be \"runway\" or \"air\"");
        execute(res, std::move(c));
    });
    post("/api/fault", [this](Body& b, httplib::Response& res) {
        Command c;
        c.kind = Command::Kind::fault;
        if (!b.text("name", &c.name)) return;
        if (!b.has("on")) return fail(res, 400, "\"on\" must be true or false");
        if (!b.flag("on", false, &c.on)) return;
        bool known = false;
        std::string names;
        // Runs through the whole list even after a match, because it also builds the list of names
        // for the error message.
        for (const char* f : kFaultNames) {
            known = known || c.name == f;
            names += std::string(names.empty() ? "" : ", ") + f;
        }
        if (!known) return fail(res, 400, "no fault \"" + c.name + "\": the faults are " + names);
        execute(res, std::move(c));
    });
    // Registered directly rather than through post(), whose handlers do not get the request and so
    // could not read the window number from the path.
    server.Post(R"(/api/window/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        Body b(req, res);
        if (!b) return;
        Command c;
        c.kind = Command::Kind::window;
        if (!window_index(req.matches[1], res, &c.window)) return;
        // The fallback below is true, so without this test a body lacking "open" would open the
        // window.
        if (!b.has("open")) return fail(res, 400, "\"open\" must be true or false");
        if (b.flag("open", true, &c.on)) execute(res, std::move(c));
    });
}

void CockpitServer::Impl::window_picture(const httplib::Request& req, httplib::Response& res) {
    int32_t window = 0;
    if (!window_index(req.matches[1], res, &window)) return;
    uint64_t night = 0, frame = 0;
    // Both parameters are optional and default to 0, which means the day picture for "night". 2 is
    // refused here, not taken as true.
    if (!query_number(req, "night", 0, &night) || night > 1 || !query_number(req, "frame", 0, &frame))
        return fail(res, 400, "\"night\" must be 0 or 1 and \"frame\" a whole number");
    const auto picture = cockpit.picture(static_cast<size_t>(window), night == 1, frame, options.wait);
    // Two different failures: no picture object means the window does not exist (404), while an
    // object without PNG data means there is nothing to show yet and the client should ask again
    // (503).
    if (!picture) return fail(res, 404, "no window " + std::to_string(window));
    if (!picture->png) return fail(res, 503, "no picture of window " + std::to_string(window) + " yet: try again");
    res.set_header("Cache-Control", "no-store");
    // Tells the client which frame the picture belongs to, since the image itself does not say.
    res.set_header("X-Frame", std::to_string(picture->frame));
    res.set_content(*picture->png, "image/png");
}

// A file of the simulator folder's Sound directory, by its name as the module gives it (the
// simulator's file names do not tell case apart). Only names the folder holds are served.
void CockpitServer::Impl::sound(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(cockpit.sound_folder(), ec)) {
        // The requested name is only compared with the folder's entries and never joined to a
        // path. If two names differ only in case, the one the directory lists first is served.
        if (lower(e.path().filename().string()) != lower(name) || !e.is_regular_file(ec)) continue;
        // When the size cannot be read, file_size returns the largest uintmax_t, so such a file is
        // turned down here too.
        if (fs::file_size(e.path(), ec) > kMaxSoundFile) return fail(res, 413, "sound " + name + " is too large to serve");
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        res.set_header("Cache-Control", "no-cache");
        res.set_content(bytes.str(), "audio/wav");
        return;
    }
    fail(res, 404, "no sound " + name + " in the simulator's Sound folder");
}

}  // namespace orva::host::serve

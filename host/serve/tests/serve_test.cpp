// The live cockpit with the real module and a real server on a free port of this machine, driven
// the way a page drives it: clicks, keys and controls posted, frames and pictures fetched.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "host/model/aircraft_model.h"
#include "host/serve/cockpit_server.h"
#include "host/serve/live_cockpit.h"
#include "host/serve/serve_command.h"
#include "module/sim_names.h"

namespace orva::host::serve {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// FCU: 322,0 on the main panel; its AP1 pushbutton at 154,52 (26 x 21) and the HDG/TRK button
// at 182,38; the heading knob's increasing side (a repeat hot spot) at 93,40 (15 x 33).
constexpr int kAp1X = 322 + 154 + 13, kAp1Y = 52 + 10;

// A real PCM WAV file: a short 440 Hz tone.
std::string tone_wav() {
    const uint32_t rate = 22050, samples = 2205;
    std::string w;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(static_cast<char>(v));
        w.push_back(static_cast<char>(v >> 8));
    };
    w += "RIFF";
    u32(36 + samples * 2);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
    return w;
}

// Pixels of a PNG as our encoder writes it (RGB, filter 0 on every row): 0x00RRGGBB.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Image decode(const std::string& png) {
    Image img;
    std::string idat;
    size_t p = 8;
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    while (p + 8 <= png.size()) {
        const uint32_t len = be32(p);
        const std::string type = png.substr(p + 4, 4);
        if (type == "IHDR") {
            img.width = static_cast<int>(be32(p + 8));
            img.height = static_cast<int>(be32(p + 12));
        } else if (type == "IDAT") {
            idat += png.substr(p + 8, len);
        }
        p += 12 + len;
    }
    std::vector<unsigned char> raw(static_cast<size_t>(img.height) * (img.width * 3 + 1));
    uLongf size = raw.size();
    if (img.width <= 0 || uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK)
        return Image{};
    img.pixels.resize(static_cast<size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y) {
        const unsigned char* row = raw.data() + static_cast<size_t>(y) * (img.width * 3 + 1);
        if (row[0] != 0) return Image{};
        for (int x = 0; x < img.width; ++x)
            img.pixels[static_cast<size_t>(y) * img.width + x] =
                (uint32_t(row[1 + x * 3]) << 16) | (uint32_t(row[2 + x * 3]) << 8) | row[3 + x * 3];
    }
    return img;
}

// Pixels of a box where green clearly outshines red and blue: a lit lamp's bars.
int green_pixels(const Image& img, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t p = img.at(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (g > 150 && g > r + 60 && g > b + 60) ++n;
        }
    return n;
}

struct Answer {
    int status = 0;
    json body;
    std::string text;
    std::string header(const char* name) const { return headers.count(name) ? headers.at(name) : std::string(); }
    std::map<std::string, std::string> headers;
};

class LiveCockpitTest : public ::testing::Test {
  protected:
    void start(json changes = json::object(), ServerOptions server_options = {}, double lease = 3.0) {
        LiveOptions o;
        o.scenario = default_live_scenario();
        o.scenario["panel"] = std::string(ORVA_SOURCE_DIR) + "/cockpit/panel.cfg";
        o.scenario["frame_rate"] = 36;  // real time at twice the panel rate: shorter tests
        o.scenario.merge_patch(changes);
        o.scenario_dir = ORVA_SOURCE_DIR;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        out = fs::path(ORVA_BINARY_DIR) / "serve_tests" / name;
        fs::remove_all(out);
        fs::create_directories(out / "sounds" / "Sound");
        std::ofstream(out / "sounds" / "Sound" / "Button_Press.wav", std::ios::binary) << tone_wav();
        o.run.out_dir = out.string();
        o.run.module_override = ORVA_MODULE_PATH;
        o.run.standin_dir = ORVA_STANDIN_DIR;
        o.run.sounds_dir = (out / "sounds").string();
        o.lease_seconds = lease;
        cockpit = std::make_unique<LiveCockpit>(o);
        std::string error;
        ASSERT_TRUE(cockpit->start(&error)) << error;
        server_options.port = 0;
        server = std::make_unique<CockpitServer>(*cockpit, server_options);
        ASSERT_TRUE(server->bind(&error)) << error;
        web = std::thread([this] { server->run(); });
    }
    void TearDown() override {
        if (server) server->stop();
        if (web.joinable()) web.join();
        if (cockpit) cockpit->stop();
    }

    Answer request(const std::string& method, const std::string& path, const std::string& body = {},
                   const std::string& type = "application/json") {
        httplib::Client c("127.0.0.1", server->port());
        c.set_read_timeout(5, 0);
        httplib::Result r = method == "GET" ? c.Get(path) : c.Post(path, body, type);
        Answer a;
        if (!r) return a;
        a.status = r->status;
        a.text = r->body;
        for (const auto& [k, v] : r->headers) a.headers[k] = v;
        if (r->get_header_value("Content-Type") == "application/json") a.body = json::parse(r->body, nullptr, false);
        return a;
    }
    Answer post(const std::string& path, const json& body) { return request("POST", path, body.dump()); }
    json state(uint64_t after = 0, uint64_t since = 0, const std::string& client = "test") {
        return request("GET", "/api/state?after=" + std::to_string(after) + "&since=" + std::to_string(since) +
                                  "&client=" + client)
            .body;
    }
    // Waits (polling as a page does) until a trace line satisfies `match`; the line, or null.
    json wait_for_line(const std::function<bool(const json&)>& match, double seconds = 3.0) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        uint64_t since = 0, frame = 0;
        while (Clock::now() < end) {
            const json s = state(frame, since);
            if (!s.is_object()) break;
            for (const json& e : s["events"])
                if (match(e["line"])) return e["line"];
            since = s["next"].get<uint64_t>();
            frame = s["state"]["frame"].get<uint64_t>();
        }
        return nullptr;
    }
    json wait_for_state(const std::function<bool(const json&)>& match, double seconds = 3.0,
                        const std::string& client = "test") {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        uint64_t frame = 0;
        while (Clock::now() < end) {
            const json s = state(frame, 0, client);
            if (!s.is_object()) break;
            if (match(s["state"])) return s["state"];
            frame = s["state"]["frame"].get<uint64_t>();
        }
        return nullptr;
    }
    Image picture(int window, uint64_t frame, uint64_t* drawn = nullptr) {
        const Answer a = request("GET", "/api/window/" + std::to_string(window) + ".png?frame=" + std::to_string(frame));
        EXPECT_EQ(a.status, 200) << a.text;
        if (drawn != nullptr) *drawn = std::stoull(a.header("X-Frame").empty() ? "0" : a.header("X-Frame"));
        return decode(a.text);
    }

    fs::path out;
    std::unique_ptr<LiveCockpit> cockpit;
    std::unique_ptr<CockpitServer> server;
    std::thread web;
};

TEST(StartPosition, PutsTheAircraftOnTheThresholdOrOnATenMileFinal) {
    Runway rw;
    rw.present = true;
    rw.lat_deg = 47.0;
    rw.lon_deg = 8.0;
    rw.elevation_ft = 1312;
    rw.heading_true = 270;
    const json scenario_aircraft = {{"position", {{"lat", 1}, {"lon", 2}}}, {"flight_plan", json::array({1, 2})},
                                    {"ias", 250}, {"tokens", {{std::to_string(var::indicated_airspeed), 250}}}};
    const json ground = start_position(scenario_aircraft, rw, "runway");
    EXPECT_FALSE(ground.contains("position"));  // the model lines up on the threshold
    EXPECT_FALSE(ground.contains("tokens"));
    EXPECT_EQ(ground["on_ground"], true);
    EXPECT_EQ(ground["ias"], 0);
    EXPECT_EQ(ground["parking_brake"], true);
    EXPECT_EQ(ground["flight_plan"].size(), 2u);  // the scenario's plan is kept

    const json air = start_position(scenario_aircraft, rw, "air");
    EXPECT_EQ(air["on_ground"], false);
    EXPECT_EQ(air["gear_down"], false);
    // Landing west: ten miles east of the threshold, on the centre line, 3000 ft above it.
    EXPECT_NEAR(air["position"]["lat"].get<double>(), 47.0, 1e-9);
    EXPECT_NEAR((air["position"]["lon"].get<double>() - 8.0) * 60.0 * std::cos(47.0 * 3.141592653589793 / 180), 10.0, 1e-6);
    EXPECT_EQ(air["position"]["alt_ft"], 4312.0);
    EXPECT_EQ(air["position"]["heading_true"], 270.0);

    const json nowhere = start_position(json::object(), Runway{}, "air");
    EXPECT_EQ(nowhere["position"], (json{{"alt_ft", 5000.0}}));  // in the air where it is
}

TEST_F(LiveCockpitTest, Ap1ClickLightsTheLampInTheNextPictureAndTracesTheKeyEventAndSound) {
    start();
    // On the ground AP1 does not engage: the model's start in the air first.
    ASSERT_EQ(post("/api/start", {{"at", "air"}}).status, 200);
    const json airborne = wait_for_state([](const json& s) { return s["on_ground"] == false; });
    ASSERT_TRUE(airborne.is_object());
    const uint64_t before_frame = airborne["frame"].get<uint64_t>();
    const Image before = picture(0, before_frame);
    ASSERT_GT(before.width, 0);
    EXPECT_LT(green_pixels(before, 476, 52, 26, 21), 5);

    const Answer click = post("/api/click", {{"window", 0}, {"x", kAp1X}, {"y", kAp1Y}, {"client", "test"}});
    ASSERT_EQ(click.status, 200) << click.text;
    EXPECT_EQ(click.body["gauge"], "FCU");
    EXPECT_EQ(click.body["x"], 167);
    EXPECT_EQ(click.body["handled"], true);

    const json key = wait_for_line([](const json& l) { return l["type"] == "key" && l["name"] == "ap_master_toggle"; });
    ASSERT_TRUE(key.is_object());
    EXPECT_EQ(key["gauge"], "FCU");
    const json sound = wait_for_line([](const json& l) {
        return l["type"] == "sound" && l["call"] == "play" && l["file"] == "Sound\\Button_Press.wav";
    });
    ASSERT_TRUE(sound.is_object());
    EXPECT_EQ(sound["result"], 1);

    // The first picture drawn after the frame that read the engaged autopilot.
    uint64_t drawn = 0;
    const Image after = picture(0, key["frame"].get<uint64_t>() + 2, &drawn);
    EXPECT_GE(drawn, key["frame"].get<uint64_t>() + 2);
    EXPECT_GT(green_pixels(after, 476, 52, 26, 21), 20);

    // The page plays what the Sound folder holds, by the name the module uses.
    const Answer wav = request("GET", "/sound/button_press.wav");
    EXPECT_EQ(wav.status, 200);
    EXPECT_EQ(wav.text, tone_wav());
    // The scenario's thirteen names: the tone where the sounds folder has it, silence elsewhere.
    const json listed = request("GET", "/api/sounds").body;
    EXPECT_EQ(listed.size(), 13u);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Button_Press.wav"), listed.end());
}

TEST_F(LiveCockpitTest, BadRequestsGetClearErrorsAndTheCockpitFliesOn) {
    start();
    const uint64_t frames_before = cockpit->frames();
    struct Case {
        const char* method;
        const char* path;
        std::string body;
        const char* type;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"GET", "/api/window/9.png", "", "", 404, "no window 9: the panel has 4 (0 to 3)"},
        {"GET", "/api/window/0.png?night=2", "", "", 400, "\"night\" must be 0 or 1"},
        {"GET", "/api/state?after=x", "", "", 400, "whole numbers"},
        {"GET", "/api/state?client=%3Cscript%3E", "", "", 400, "\"client\""},
        {"POST", "/api/click", R"({"window":0,"x":5,"y":490})", "application/json", 422,
         "no gauge at 5,490 of window \"Main Panel\""},
        {"POST", "/api/click", R"({"window":7,"x":5,"y":5})", "application/json", 404, "no window 7"},
        {"POST", "/api/click", R"({"gauge":"Wipers","x":5,"y":5})", "application/json", 404, "no gauge \"Wipers\""},
        {"POST", "/api/click", R"({"window":0,"x":"5","y":5})", "application/json", 400, "\"x\" must be a whole number"},
        {"POST", "/api/click", R"({"window":0,"x":5,"y":5,"button":"side"})", "application/json", 400, "\"button\""},
        {"POST", "/api/click", R"({"window":0,"x":5,)", "application/json", 400, "not a JSON object"},
        {"POST", "/api/click", R"([1,2])", "application/json", 400, "not a JSON object"},
        {"POST", "/api/click", R"({"window":0,"x":5,"y":5})", "text/plain", 415, "must be JSON"},
        {"POST", "/api/key", R"({"scan":300})", "application/json", 400, "\"scan\" must be a whole number from 0 to 255"},
        {"POST", "/api/throttle", R"({"lever":1e400})", "application/json", 400, "not a JSON object"},
        {"POST", "/api/throttle", R"({"lever":2})", "application/json", 400, "\"lever\" must be a number from -1"},
        {"POST", "/api/start", R"({"at":"moon"})", "application/json", 400, "\"runway\" or \"air\""},
        {"POST", "/api/fault", R"({"name":"no_wings","on":true})", "application/json", 400, "no fault \"no_wings\""},
        {"POST", "/api/pause", R"({})", "application/json", 400, "\"paused\""},
        {"POST", "/api/window/1", R"({"open":"yes"})", "application/json", 400, "\"open\" must be true or false"},
        {"POST", "/api/click", std::string(200 * 1024, ' '), "application/json", 413, "larger than 65536 bytes"},
        {"GET", "/api/click", "", "", 405, "takes POST"},
        {"GET", "/nowhere", "", "", 404, "no such path: GET /nowhere"},
        {"GET", "/sound/passwd", "", "", 404, "no sound passwd"},
        {"GET", "/sound/..%2F..%2Fetc%2Fpasswd", "", "", 404, "no such path"},
    };
    for (const Case& c : cases) {
        const Answer a = request(c.method, c.path, c.body, c.type);
        EXPECT_EQ(a.status, c.status) << c.method << " " << c.path << ": " << a.text;
        const std::string said = a.body.is_object() ? a.body.value("error", std::string()) : a.text;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.method << " " << c.path << ": " << a.text;
    }
    // A click on a gauge where no hot spot is: answered, not taken.
    const Answer display = post("/api/click", {{"window", 0}, {"x", 150}, {"y", 200}});
    EXPECT_EQ(display.status, 200);
    EXPECT_EQ(display.body["gauge"], "PFD");
    EXPECT_EQ(display.body["handled"], false);
    // A closed window takes no clicks until it opens again.
    ASSERT_EQ(post("/api/window/1", {{"open", false}}).status, 200);
    EXPECT_EQ(post("/api/click", {{"window", 1}, {"x", 10}, {"y", 10}}).status, 409);
    EXPECT_EQ(post("/api/window/1", {{"open", true}}).body["open"], true);

    EXPECT_TRUE(cockpit->running());
    EXPECT_TRUE(wait_for_state([&](const json& s) { return s["frame"].get<uint64_t>() > frames_before + 20; }).is_object());
}

TEST_F(LiveCockpitTest, ManyClientsAtOnceAreTurnedAwayClearlyWhileTheCockpitFliesOn) {
    ServerOptions small;
    small.workers = 4;
    small.queued = 2;
    start(json::object(), small);
    const uint64_t first = cockpit->frames();
    const auto t0 = Clock::now();
    // Forty clients each waiting for a frame that will not come within the wait.
    std::atomic<int> served{0}, turned_away{0}, other{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 40; ++i)
        clients.emplace_back([&] {
            httplib::Client c("127.0.0.1", server->port());
            c.set_read_timeout(10, 0);
            auto r = c.Get("/api/state?after=100000000");
            if (r && r->status == 200)
                ++served;
            else if (r && r->status == 503 && r->body.find("too many connections") != std::string::npos)
                ++turned_away;
            else
                ++other;
        });
    for (std::thread& t : clients) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    EXPECT_GT(turned_away.load(), 0);
    EXPECT_GE(served.load(), 6);
    EXPECT_EQ(other.load(), 0);
    EXPECT_GT(server->turned_away(), 0u);
    // The cockpit kept its rate through the crowd (36 frames a second, a generous margin).
    EXPECT_GT(static_cast<double>(cockpit->frames() - first), seconds * 36 * 0.6);
    // And a client afterwards is served as ever.
    EXPECT_EQ(request("GET", "/api/panel").status, 200);
}

TEST_F(LiveCockpitTest, ASlowClientGetsFewerButFreshPicturesAndAStuckOneHoldsUpNobody) {
    start();
    auto loop = [&](std::chrono::milliseconds pause, std::chrono::milliseconds length, int* pictures, bool* fresh) {
        httplib::Client c("127.0.0.1", server->port());
        c.set_read_timeout(5, 0);
        const auto end = Clock::now() + length;
        uint64_t frame = 0;
        while (Clock::now() < end) {
            auto s = c.Get("/api/state?client=loop&after=" + std::to_string(frame));
            if (!s || s->status != 200) break;
            frame = json::parse(s->body)["state"]["frame"].get<uint64_t>();
            auto p = c.Get("/api/window/0.png?frame=" + std::to_string(frame));
            if (!p || p->status != 200) break;
            // Never an old picture from a queue: the one drawn for the frame just seen or later.
            if (std::stoull(p->get_header_value("X-Frame")) < frame) *fresh = false;
            ++*pictures;
            std::this_thread::sleep_for(pause);
        }
    };
    // The fast client alone first: the pictures this machine makes in half a second (a changing
    // cockpit is drawn and encoded several times slower in a sanitised build).
    int alone = 0;
    bool alone_fresh = true;
    loop(std::chrono::milliseconds(0), std::chrono::milliseconds(500), &alone, &alone_fresh);
    EXPECT_TRUE(alone_fresh);

    // A client that sends requests and never reads the answers.
    const int stuck = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server->port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(stuck, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::string pipelined;
    for (int i = 0; i < 64; ++i) pipelined += "GET /api/window/0.png HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_GT(::send(stuck, pipelined.data(), pipelined.size(), 0), 0);

    int fast = 0, slow = 0;
    bool fast_fresh = true, slow_fresh = true;
    const uint64_t first = cockpit->frames();
    std::thread a([&] { loop(std::chrono::milliseconds(0), std::chrono::milliseconds(1500), &fast, &fast_fresh); });
    std::thread b([&] { loop(std::chrono::milliseconds(300), std::chrono::milliseconds(1500), &slow, &slow_fresh); });
    a.join();
    b.join();
    const uint64_t frames = cockpit->frames() - first;
    close(stuck);
    EXPECT_TRUE(fast_fresh);
    EXPECT_TRUE(slow_fresh);
    // The fast client a picture for most frames, or at least as many in the 1.5 s as it got alone
    // in 0.5 s where pictures take longer than frames; the slow one a picture each time it comes
    // back.
    EXPECT_GE(static_cast<uint64_t>(fast), std::min<uint64_t>(frames / 3, static_cast<uint64_t>(alone)));
    EXPECT_GT(fast, 2 * slow);
    EXPECT_GT(frames, 20u);
    EXPECT_LE(slow, 6);
    EXPECT_GT(slow, 2);
}

TEST_F(LiveCockpitTest, KeysReachTheKeyboardDeviceAndATapLastsOneFrameAtLeast) {
    start();
    // Shift held by a client that has not asked for a frame yet: its command starts its lease, so
    // the frames that pass before its first request (watched by another page) keep the key down.
    const uint64_t pressed_at = cockpit->frames();
    ASSERT_EQ(post("/api/key", {{"scan", 0x2A}, {"down", true}, {"client", "test"}}).status, 200);
    const json later = wait_for_state([&](const json& s) { return s["frame"].get<uint64_t>() > pressed_at + 3; }, 3.0, "watcher");
    ASSERT_TRUE(later.is_object());
    EXPECT_EQ(later["keys"], json::array({0x2A}));
    // A tap whose release comes before the next frame: down on one frame, up on a later one.
    httplib::Client c("127.0.0.1", server->port());
    c.Post("/api/key", json{{"scan", 0x02}, {"down", true}, {"client", "test"}}.dump(), "application/json");
    c.Post("/api/key", json{{"scan", 0x02}, {"down", false}, {"client", "test"}}.dump(), "application/json");
    const json down = wait_for_line([](const json& l) { return l["type"] == "keyboard" && l["scan"] == "0x2" && l["down"] == true; });
    const json up = wait_for_line([](const json& l) { return l["type"] == "keyboard" && l["scan"] == "0x2" && l["down"] == false; });
    ASSERT_TRUE(down.is_object());
    ASSERT_TRUE(up.is_object());
    EXPECT_GT(up["frame"].get<uint64_t>(), down["frame"].get<uint64_t>());
    // The page lost the focus: what it held goes up.
    EXPECT_EQ(post("/api/keys/release", {{"client", "test"}}).body["released"], 1);
    EXPECT_TRUE(wait_for_state([](const json& s) { return s["keys"].empty(); }).is_object());
}

TEST_F(LiveCockpitTest, AHeldKnobRepeatsUntilReleasedOrItsClientFallsSilent) {
    start(json::object(), ServerOptions{}, 0.5);
    auto heading_keys = [&](uint64_t since) {
        int n = 0;
        const json s = state(0, since);
        for (const json& e : s["events"])
            if (e["line"]["type"] == "key" && e["line"]["gauge"] == "FCU") ++n;
        return n;
    };
    // Held by a client that keeps asking for frames: the knob turns on every frame.
    const uint64_t mark = state()["next"].get<uint64_t>();
    const Answer hold = post("/api/click", {{"gauge", "FCU"}, {"x", 100}, {"y", 55}, {"hold", true}, {"client", "page"}});
    ASSERT_EQ(hold.status, 200) << hold.text;
    EXPECT_EQ(hold.body["held"], true);
    const auto end = Clock::now() + std::chrono::milliseconds(800);
    while (Clock::now() < end) state(cockpit->frames(), 0, "page");
    const int turned = heading_keys(mark);
    EXPECT_GT(turned, 15);
    EXPECT_EQ(post("/api/release", {{"client", "page"}}).body["released"], true);
    const uint64_t after_release = state()["next"].get<uint64_t>();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(heading_keys(after_release), 0);

    // Held by a client that went away: let go once its lease runs out.
    ASSERT_EQ(post("/api/click", {{"gauge", "FCU"}, {"x", 100}, {"y", 55}, {"hold", true}, {"client", "gone"}}).body["held"],
              true);
    const json released = wait_for_line([](const json& l) { return l["type"] == "release" && l.contains("client_silent"); });
    EXPECT_TRUE(released.is_object());
}

TEST_F(LiveCockpitTest, PauseHoldsTheClockButNotThePanel) {
    start();
    ASSERT_EQ(post("/api/pause", {{"paused", true}}).status, 200);
    const json paused = wait_for_state([](const json& s) { return s["paused"] == true; });
    ASSERT_TRUE(paused.is_object());
    const json later = wait_for_state([&](const json& s) { return s["frame"].get<uint64_t>() > paused["frame"].get<uint64_t>() + 10; });
    ASSERT_TRUE(later.is_object());
    EXPECT_EQ(later["time"], paused["time"]);
    // The panel still answers: the HDG/TRK button while paused.
    EXPECT_EQ(post("/api/click", {{"gauge", "FCU"}, {"x", 188}, {"y", 44}}).body["handled"], true);
    ASSERT_EQ(post("/api/pause", {{"paused", false}}).status, 200);
    const json running = wait_for_state([&](const json& s) { return s["paused"] == false && s["time"].get<double>() > paused["time"].get<double>() + 0.2; });
    EXPECT_TRUE(running.is_object());
    // The thrust levers and the two starts.
    ASSERT_EQ(post("/api/throttle", {{"lever", 0.25}}).status, 200);
    EXPECT_TRUE(wait_for_state([](const json& s) { return s["throttle"] == 0.25; }).is_object());
    ASSERT_EQ(post("/api/start", {{"at", "air"}}).status, 200);
    EXPECT_TRUE(wait_for_state([](const json& s) { return s["on_ground"] == false && s["altitude"].get<double>() > 4000; }).is_object());
    ASSERT_EQ(post("/api/start", {{"at", "runway"}}).status, 200);
    EXPECT_TRUE(wait_for_state([](const json& s) { return s["on_ground"] == true && s["ias"] == 0.0; }).is_object());
}

TEST_F(LiveCockpitTest, FaultsSwitchLiveOrRestartTheCockpitKeepingItsSettings) {
    start();
    const Answer fsuipc = post("/api/fault", {{"name", "no_fsuipc"}, {"on", true}});
    ASSERT_EQ(fsuipc.status, 200) << fsuipc.text;
    EXPECT_EQ(fsuipc.body["restarted"], false);
    EXPECT_TRUE(wait_for_line([](const json& l) { return l["type"] == "fault" && l["fsuipc"] == false; }).is_object());
    EXPECT_EQ(state()["state"]["faults"]["no_fsuipc"], true);

    // A setting the module writes (HDG/TRK), then a restart without the navigation database.
    ASSERT_EQ(post("/api/click", {{"gauge", "FCU"}, {"x", 188}, {"y", 44}}).body["handled"], true);
    ASSERT_TRUE(wait_for_line([](const json& l) { return l["type"] == "setting" && l["key"] == "HdgTrackMode"; }).is_object());
    const Answer restart = post("/api/fault", {{"name", "no_database"}, {"on", true}});
    ASSERT_EQ(restart.status, 200) << restart.text;
    EXPECT_EQ(restart.body["restarted"], true);
    const json again = wait_for_state([](const json& s) { return s["generation"] == 2 && s["frame"].get<uint64_t>() > 5; });
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["faults"]["no_database"], true);
    EXPECT_EQ(again["faults"]["no_fsuipc"], true);  // still off after the restart
    EXPECT_EQ(json::parse(request("GET", "/api/panel").text)["generation"], 2);
    std::ifstream settings(out / "sim" / "Gauges" / "Talvin Gauge Config.cfg");
    std::stringstream text;
    text << settings.rdbuf();
    EXPECT_NE(text.str().find("HdgTrackMode=1"), std::string::npos) << text.str();
    EXPECT_EQ(picture(0, 1).width, 1024);
}

}  // namespace
}  // namespace orva::host::serve

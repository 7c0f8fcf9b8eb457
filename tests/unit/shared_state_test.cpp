// One writer per shared value: the sources name a writer's names (`state::<writer>_writes::`) only
// in that writer's files, and nothing outside the declarations reaches the storage behind them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/unit/module_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace state = orva::state;
using module_test::read_file;
using module_test::shared;

struct Writer {
    const char* name;                   // as in `state::<name>_writes`
    std::vector<std::string_view> files;  // path prefixes of its files, from the source folder
};

// The writers of module/shared_state.h and their files. A writer's new file with another name
// goes here.
const std::vector<Writer>& writers() {
    static const std::vector<Writer> table = {
        {"fcu", {"guidance/fcu", "guidance/autoflight"}},
        {"efis", {"guidance/efis", "guidance/mcp", "guidance/baro", "guidance/fd"}},
        {"pfd", {"pfd/"}},
        {"nd", {"nd/"}},
        {"navdata", {"fms/navdata"}},
        {"mcdu", {"fms/mcdu"}},
        {"settings", {"module/settings"}},
        {"chrono", {"pedestal/chrono"}},
        {"ewd", {"ecam/ewd", "ecam/warning_engine"}},
        {"ecam_messages", {"ecam/ecam_messages"}},
        {"fsuipc", {"ecam/fsuipc"}},
        {"sd", {"ecam/sd"}},
        {"ecam_panel", {"ecam/page_keys", "ecam/warnings"}},
        {"engine_start", {"overhead/engine_start"}},
        {"adirs", {"overhead/adirs"}},
        {"lights", {"pedestal/lights"}},
        {"xpndr", {"pedestal/xpndr"}},
    };
    return table;
}

const Writer* find_writer(const std::string& name) {
    for (const Writer& w : writers())
        if (name == w.name) return &w;
    return nullptr;
}

bool starts_with_any(const std::string& path, const std::vector<std::string_view>& prefixes) {
    for (std::string_view p : prefixes)
        if (path.compare(0, p.size(), p) == 0) return true;
    return false;
}

// The module's sources: the framework and every gauge folder.
std::vector<std::string> module_sources() {
    std::vector<std::string> out;
    const fs::path top = ORVA_SOURCE_DIR;
    for (const char* folder : {"module", "guidance", "pfd", "nd", "ecam", "overhead", "fms", "pedestal"}) {
        for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                out.push_back(fs::relative(entry.path(), top).generic_string());
        }
    }
    return out;
}

TEST(SharedState, WritersNamesAppearOnlyInTheirOwnFiles) {
    const std::regex writes(R"(\b([a-z_]+)_writes\b)");
    const std::vector<std::string> sources = module_sources();
    ASSERT_GT(sources.size(), 40u);
    int uses = 0;
    for (const std::string& path : sources) {
        if (path == "module/shared_state.h") continue;
        const std::string text = read_file(fs::path(ORVA_SOURCE_DIR) / path);
        for (std::sregex_iterator m(text.begin(), text.end(), writes), end; m != end; ++m) {
            const std::string name = (*m)[1];
            const Writer* w = find_writer(name);
            ASSERT_NE(w, nullptr) << path << " names state::" << name << "_writes, which is no writer";
            EXPECT_TRUE(starts_with_any(path, w->files)) << path << " writes through state::" << name << "_writes";
            ++uses;
        }
        EXPECT_EQ(text.find("detail::values"), std::string::npos) << path;
        EXPECT_EQ(text.find("detail::tables"), std::string::npos) << path;
    }
    EXPECT_GT(uses, 10);  // the walk found the writers that exist
}

TEST(SharedState, EveryNameViewsTheValueOfItsOwnName) {
    const std::string header = read_file(fs::path(ORVA_SOURCE_DIR) / "module/shared_state.h");
    for (const Writer& w : writers())
        EXPECT_NE(header.find("namespace " + std::string(w.name) + "_writes {"), std::string::npos) << w.name;
    // `inline constexpr auto& nd_mode = detail::values.nd_mode;`: a line copied from its neighbour
    // and not fully renamed would let a writer change another value.
    const std::regex view(R"(inline constexpr (const )?auto& (\w+) = detail::(values|tables)\.([\w.]+);)");
    int views = 0;
    for (std::sregex_iterator m(header.begin(), header.end(), view), end; m != end; ++m) {
        const std::string name = (*m)[2];
        const std::string path = (*m)[4];
        const std::string last = path.substr(path.rfind('.') == std::string::npos ? 0 : path.rfind('.') + 1);
        EXPECT_EQ(last, name) << m->str();
        ++views;
    }
    EXPECT_GT(views, 200);
}

TEST(SharedState, TheFixtureSetsAndResetsEveryValue) {
    module_test::reset_shared_state();
    shared(state::nd_mode) = 4;
    shared(state::mcdu_selection) = 3;
    shared(state::flight_plan)[3].leg_course_deg = 90;
    EXPECT_EQ(state::nd_mode, 4);
    module_test::reset_shared_state();
    EXPECT_EQ(state::nd_mode, 2);
    EXPECT_EQ(state::mcdu_selection, -1);
    EXPECT_EQ(state::elac_engaged, 1);
    EXPECT_EQ(state::stall_warning_threshold, 25000.0);
    EXPECT_EQ(state::flight_plan[3].leg_course_deg, 0);
}

}  // namespace

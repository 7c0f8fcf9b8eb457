// The scenes' bytes are what scene_crcs.h says; the Windows build checks the same table under wine
// (scenes_check_main.cpp), so both builds draw identical images.
#include <gtest/gtest.h>

#include <cstdio>

#include "host/render/tests/scene_crcs.h"
#include "host/render/tests/scenes.h"

namespace orva::host::render::scenes {
namespace {

TEST(Scenes, PngBytesMatchTheTableBothBuildsCheck) {
    const std::vector<SceneResult> results = render_all();
    ASSERT_EQ(results.size(), std::size(kExpected));
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].name, kExpected[i].name);
        char got[16];
        std::snprintf(got, sizeof got, "0x%08Xu", results[i].crc);
        EXPECT_EQ(results[i].crc, kExpected[i].crc) << results[i].name << " is now " << got;
    }
}

TEST(Scenes, DrawingTwiceGivesTheSameBytes) {
    const auto a = render_all();
    const auto b = render_all();
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].crc, b[i].crc) << a[i].name;
}

}  // namespace
}  // namespace orva::host::render::scenes

// A gauge's element tree and mouse table as a panel builder reads them: elements in drawing order
// below the background, hot spots in table order.
#pragma once

#include <string>
#include <vector>

#include "tests/unit/module_fixture.h"

namespace gauge_layout {

using orva::panel::Cursor;
using orva::panel::ElementKind;

// Compares a gauge's real element tree and mouse table with a layout a test writes down.
// expect_layout finds the gauge by name, checks the background, then walks the children and the
// hot spots in step with the expected lists, so order matters in both. Fatal checks guard the
// counts and entry kinds on which the later reads depend.
struct Element {
    ElementKind kind;
    int32_t x, y;
    int32_t bitmap;    // -1 for strings
    int32_t pictures;  // icons; characters for strings
};

struct HotSpot {
    int32_t x, y, w, h;
    Cursor cursor;
    uint32_t flags;
    uint32_t key;  // 0: a handler of the module
};

// The expected gauge; tooltip is compared with the help id of the mouse table's parent entry.
struct Gauge {
    const char* name;
    uint32_t width_mm;
    int32_t background;
    int32_t tooltip;
    std::vector<Element> elements;
    std::vector<HotSpot> hot_spots;
};

inline void expect_layout(const Gauge& want) {
    using namespace orva;
    SCOPED_TRACE(want.name);
    panel::GaugeHeader* g = module_test::gauge(want.name);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->size_x_mm, want.width_mm);
    panel::ElementHeader* root = *g->elements_list;
    EXPECT_EQ(root->element_type, ElementKind::static_image);
    EXPECT_EQ(root->resource_id, want.background);
    const std::vector<panel::ElementHeader*> children = module_test::root_children(g);
    ASSERT_EQ(children.size(), want.elements.size());
    for (size_t i = 0; i < children.size(); ++i) {
        const panel::ElementHeader* e = children[i];
        const Element& w = want.elements[i];
        SCOPED_TRACE("element " + std::to_string(i));
        EXPECT_EQ(e->element_type, w.kind);
        EXPECT_EQ(e->position.x, w.x);
        EXPECT_EQ(e->position.y, w.y);
        // A string has no bitmap, so its character limit is compared and the bitmap field is
        // ignored.
        if (w.kind == ElementKind::string) {
            EXPECT_EQ(reinterpret_cast<const panel::ElementString*>(e)->max_string_length, w.pictures);
        } else {
            EXPECT_EQ(e->resource_id, w.bitmap);
        }
        if (w.kind == ElementKind::icon) {
            EXPECT_EQ(reinterpret_cast<const panel::ElementIcon*>(e)->num_icons, w.pictures);
        }
    }
    const panel::MouseRect* r = g->mouse_rect;
    ASSERT_EQ(r->rect_type, panel::MouseRectKind::parent);
    EXPECT_EQ(r->help_id, want.tooltip);
    ++r;
    for (const HotSpot& w : want.hot_spots) {
        SCOPED_TRACE("hot spot " + std::to_string(w.x) + "," + std::to_string(w.y));
        // Stops at the first entry that is no child, so a table shorter than the list is not read
        // past its end.
        ASSERT_EQ(r->rect_type, panel::MouseRectKind::child);
        EXPECT_EQ(r->relative_box.x, w.x);
        EXPECT_EQ(r->relative_box.y, w.y);
        EXPECT_EQ(r->relative_box.size_x, w.w);
        EXPECT_EQ(r->relative_box.size_y, w.h);
        EXPECT_EQ(r->cursor, w.cursor);
        EXPECT_EQ(r->mouse_flags, w.flags);
        EXPECT_EQ(r->event_id, w.key);
        // A spot has either a key event or a handler: key 0 demands a handler, any other key
        // demands none.
        EXPECT_EQ(r->mouse_function == nullptr, w.key != 0);
        ++r;
    }
    // Catches surplus hot spots, since one more child would stand here.
    EXPECT_EQ(r->rect_type, panel::MouseRectKind::end_of_parent);
}

}  // namespace gauge_layout

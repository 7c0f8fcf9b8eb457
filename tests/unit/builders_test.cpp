// The typed builders put every value where the host reads it.
#include <gtest/gtest.h>

#include <cstring>

#include "module/gauge.h"

namespace {

using namespace orva;
using namespace orva::panel;

// Builds a small gauge at compile time with one element of each kind under a static background, a
// mouse table and a header, then checks that every value given to a builder ends up in the field
// the host reads. The elements point to the header and the header reaches them through root, so
// the header is declared first and defined last. The tests then read the finished structures,
// mostly without calling anything. Most numbers are arbitrary but differ from each other, so that
// swapped fields show up.
double ORVA_STDCALL needle_cb(ElementNeedle*) { return 1.0; }
double ORVA_STDCALL string_cb(ElementString*) { return 2.0; }
double ORVA_STDCALL slider_cb(ElementSlider*) { return 3.0; }
double ORVA_STDCALL icon_cb(ElementIcon*) { return 4.0; }
double ORVA_STDCALL moving_cb(ElementMovingImage*) { return 5.0; }
double ORVA_STDCALL sprite_cb(ElementSprite*) { return 6.0; }
int32_t ORVA_STDCALL handler(MouseEvent*, uint32_t) { return 1; }
void ORVA_STDCALL callback(GaugeHeader*, int32_t, uint32_t) {}

// The elements need the header's address before its definition, which in turn needs root and the
// mouse table; this declaration breaks the circle.
extern GaugeHeader header;
// constinit makes the compiler reject any builder that cannot run at compile time, so no object
// here depends on the order of run-time initialisation.
constinit Nonlinearity kTable[] = {nl(10, 20, 0.0), nl(30, 40, 100.0)};
constinit ElementNeedle a_needle = needle(header, {.bitmap = 8208, .x = 34, .y = 35, .pivot_x = 2, .pivot_y = 3,
                                                   .table = kTable, .callback = needle_cb, .token = 61,
                                                   .max_degrees_per_tick = 6});

// The simulator writes into tables and mouse tables: a const one must not compile.
template <class Table>
concept needle_takes = requires(Table& t) { NeedleSpec{.bitmap = 0, .x = 0, .y = 0, .pivot_x = 0, .pivot_y = 0, .table = t}; };
// The accepting check keeps the rejecting one honest: a misspelt field in the concept would make
// both false and be noticed here.
static_assert(needle_takes<Nonlinearity[2]>);
static_assert(!needle_takes<const Nonlinearity[2]>);
template <class Mouse>
concept header_takes = requires(Mouse& m, ElementHeader*& root) { gauge_header("G", root, 10, m, nullptr); };
// The same pair of checks for the mouse table passed to gauge_header.
static_assert(header_takes<MouseRect[3]>);
static_assert(!header_takes<const MouseRect[3]>);
constinit ElementString a_string =
    string(header, {.x = 4, .y = 5, .width = 30, .height = 16, .length = 3, .callback = string_cb, .font = "Quartz",
                    .weight = 700, .fg = rgb(255, 135, 50), .bg = rgb(95, 25, 20), .draw_flags = 0x24,
                    .tokens = {116, 118, 0}});
constinit ElementSlider a_slider =
    slider(header, {.bitmap = 4848, .x = 200, .y = 110, .scale_y = 50.0, .callback_y = slider_cb, .token_y = 850});
constinit ElementIcon an_icon =
    icon(header, {.bitmap = 7664, .x = 32, .y = 0, .pictures = 2, .callback = icon_cb, .image_flags = 0x3});
constinit ElementMovingImage a_moving = moving_image(
    header, {.bitmap = 4300, .x = 1, .y = 2, .min_y = -20.0, .max_y = 20.0, .callback_y = moving_cb});
constinit ElementSprite a_sprite = sprite(header, {.bitmap = 7632, .x = 0, .y = 0, .centre_x = 41, .centre_y = 41,
                                                   .scale_0 = -1.0, .callback_x = sprite_cb, .callback_0 = sprite_cb});
// The null pointer ends the list. The order must agree with the kinds array in the first test,
// which compares the two by index.
constinit ElementHeader* children[] = {&a_needle.header, &a_string.header, &a_slider.header, &an_icon.header,
                                       &a_moving.header, &a_sprite.header, nullptr};
constinit ElementStatic background = static_image(header, {.bitmap = 8192, .children = children});
// The header keeps the address of this pointer, not its value, so it has to be a variable that
// lives as long as the header.
constinit ElementHeader* root = &background.header;
// The parent opens a group that mouse_end closes; mouse_terminator ends the whole table. The tests
// address the entries by index, so a new one belongs before mouse_end and shifts those after it.
constinit MouseRect mouse[] = {
    mouse_parent(43778),
    mouse_key({1, 2, 3, 4}, Cursor::hand, kMouseLeftSingle, key::gear_toggle),
    mouse_handler({5, 6, 7, 8}, Cursor::up, kMouseLeftRepeat, handler),
    mouse_handler({9, 10, 11, 12}, Cursor::down, kMouseAnySingle, handler),
    mouse_end(),
    mouse_terminator(),
};
constinit GaugeHeader header = gauge_header("Test Gauge", root, 69, mouse, callback);

TEST(Builders, ElementsCarryKindBitmapPositionOwnerAndTree) {
    EXPECT_EQ(background.header.element_type, ElementKind::static_image);
    // The background was built without image flags, so this is the builder's default.
    EXPECT_EQ(background.header.image_flags, kImageTransparent);
    EXPECT_EQ(background.header.next_element, children);
    EXPECT_EQ(*header.elements_list, &background.header);
    const ElementKind kinds[] = {ElementKind::needle, ElementKind::string, ElementKind::slider,
                                 ElementKind::icon, ElementKind::moving_image, ElementKind::sprite};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(children[i]->element_type, kinds[i]) << i;
        EXPECT_EQ(children[i]->gauge_header, &header) << i;
    }
    // A string element has no bitmap, and -1 marks that in the resource field.
    EXPECT_EQ(a_string.header.resource_id, -1);
}

TEST(Builders, KindFieldsLandWhereTheHostReadsThem) {
    EXPECT_EQ(a_needle.header.position.x, 34);
    // The pivot lands in the header's offset; the sprite's centre uses the same field.
    EXPECT_EQ(a_needle.header.ofs.y, 3);
    EXPECT_EQ(a_needle.nonlinearity_table, kTable);
    // Taken from the array type of the table, not given in the spec, so it follows when entries
    // are added.
    EXPECT_EQ(a_needle.nonlinearity_table_size, 2u);
    EXPECT_EQ(a_needle.source_var.id, 61);
    EXPECT_EQ(a_needle.update_cb(&a_needle), 1.0);

    EXPECT_STREQ(a_string.font_name, "Quartz");
    EXPECT_EQ(a_string.font_weight, 700);
    // rgb(255, 135, 50) is FF, 87 and 32 in hexadecimal, stored with blue highest: 0x3287FF.
    EXPECT_EQ(a_string.fg_color, 0x3287FFu);  // red in the low byte
    EXPECT_EQ(a_string.bg_color, 0x14195Fu);
    EXPECT_EQ(a_string.max_string_length, 3);
    EXPECT_EQ(a_string.img_size.x, 30);
    EXPECT_EQ(a_string.draw_text_flags, 0x24u);
    EXPECT_EQ(a_string.source_var[1].id, 118);
    EXPECT_EQ(a_string.string, nullptr);  // the host provides the buffer

    EXPECT_EQ(a_slider.scale_y, 50.0);
    EXPECT_EQ(a_slider.source_var_y.id, 850);
    // Callbacks left out of a spec stay null; the sprite's y callback is checked the same way
    // below.
    EXPECT_EQ(a_slider.update_x_cb, nullptr);

    EXPECT_EQ(an_icon.num_icons, 2);
    EXPECT_EQ(an_icon.header.image_flags, 0x3u);
    // Not set in the spec: the builder fills in 1.0, as it does for the sprite's texture scale,
    // because a zero-filled field would mean a size of nothing.
    EXPECT_EQ(an_icon.scale, 1.0);

    EXPECT_EQ(a_moving.min_y, -20.0);
    EXPECT_EQ(a_moving.max_y, 20.0);
    EXPECT_NE(a_moving.update_y_cb, nullptr);

    EXPECT_EQ(a_sprite.header.ofs.x, 41);
    EXPECT_EQ(a_sprite.scale_0, -1.0);
    EXPECT_EQ(a_sprite.texture_scale_x, 1.0f);
    EXPECT_EQ(a_sprite.update_y_cb, nullptr);
}

TEST(Builders, MouseTableIsParentChildrenEndAndTerminator) {
    EXPECT_EQ(mouse[0].rect_type, MouseRectKind::parent);
    EXPECT_EQ(mouse[0].help_id, 43778);
    EXPECT_EQ(mouse[0].cursor, Cursor::none);
    // An area either sends a key event or calls a function. The key area has a null function, and
    // the handler areas have event 0.
    EXPECT_EQ(mouse[1].event_id, key::gear_toggle);
    EXPECT_EQ(mouse[1].mouse_function, nullptr);
    // Two bits together, 0x20000000 and 0x00200000.
    EXPECT_EQ(mouse[2].mouse_flags, 0x20200000u);
    EXPECT_EQ(mouse[2].event_id, 0u);
    // The top three bits, 0x80000000, 0x40000000 and 0x20000000, set together.
    EXPECT_EQ(mouse[3].mouse_flags, 0xE0000000u);
    // The last number of {9, 10, 11, 12}; the box is given as position first and size second.
    EXPECT_EQ(mouse[3].relative_box.size_y, 12);
    EXPECT_EQ(mouse[4].rect_type, MouseRectKind::end_of_parent);
    EXPECT_EQ(mouse[5].rect_type, MouseRectKind::end_of_list);
}

TEST(Builders, HeaderNamesItsRoutinesAndLeavesHostFieldsZero) {
    EXPECT_EQ(header.gauge_header_version, 0x320u);
    EXPECT_STREQ(header.gauge_name, "Test Gauge");
    EXPECT_EQ(header.size_x_mm, 69u);
    EXPECT_EQ(header.mouse_rect, mouse);
    EXPECT_EQ(header.gauge_callback, callback);
    // gauge_header sets this routine itself; it is not among the arguments.
    EXPECT_EQ(header.install_routine, gauge_install);
    EXPECT_EQ(header.parameters, nullptr);
    EXPECT_EQ(header.size_y_mm, 0u);
    EXPECT_EQ(header.flags, 0u);
}

// Setting and clearing must touch the hidden bit alone and leave the other flags of the element as
// they were.
TEST(Builders, HiddenFlagSetAndCleared) {
    ElementHeader e{};
    e.image_flags = kImageOnScreen | kImageBright;
    set_hidden(&e, true);
    EXPECT_EQ(e.image_flags, kImageOnScreen | kImageBright | kImageHidden);
    set_hidden(&e, false);
    EXPECT_EQ(e.image_flags, kImageOnScreen | kImageBright);
    // A null element must be ignored; there is nothing to compare, so reaching the end is the
    // check.
    set_hidden(nullptr, true);
}

}  // namespace

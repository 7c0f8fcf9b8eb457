// ND Fake: 212 x 209 pixels, 212 mm. A reduced display without a callback: a fixed rose or arc
// picture, the range labels, the glide slope and the two bottom corner blocks.
#include "module/gauge.h"
#include "module/shared_state.h"
#include "nd/nd_elements.h"

namespace orva::nd_fake {

namespace {

using namespace orva::nd;

// The fixed arc stands in for the plan as well.
double ORVA_STDCALL compass_picture(panel::ElementIcon*) { return state::nd_display_kind == 0 ? 0 : 1; }

}  // namespace

// The elements below take the header and the header takes the root element, so the header is
// declared here and defined last. The elements are constinit, so they can use no more of it than
// its address while they are initialised.
extern GaugeHeader header;

constinit panel::ElementIcon gs_scale = glide_slope_scale_icon(header);
constinit panel::ElementSlider gs_diamond = glide_slope_diamond_slider(header);
// The callback returns only 0 or 1, which keeps it within the two pictures: display kind 0 gives
// 0, kinds 1 and 2 both give 1.
constinit panel::ElementIcon compass =
    icon(header, {.bitmap = 5472, .x = 0, .y = 0, .pictures = 2, .callback = compass_picture, .image_flags = kLitOverlay});
constinit panel::ElementIcon arc_ranges = arc_range_labels_icon(header);
constinit panel::ElementIcon rose_ranges = rose_range_labels_icon(header, rose_range_labels_vc);
constinit panel::ElementString right_distance_text = right_distance_field(header);
constinit panel::ElementString right_station_text = right_station_field(header);
constinit panel::ElementString right_source_text = right_source_field(header);
constinit panel::ElementString left_distance_text = left_distance_field(header);
constinit panel::ElementString left_station_text = left_station_field(header);
constinit panel::ElementString left_source_text = left_source_field(header);
constinit panel::ElementIcon right_source_symbol = right_symbol_icon(header);
constinit panel::ElementIcon left_source_symbol = left_symbol_icon(header);
constinit panel::ElementIcon arc_outline = arc_frame_icon(header);
constinit panel::ElementIcon rose_outline = rose_frame_icon(header);

// The list carries no count and ends at the null pointer, so a further element has to go in front
// of it.
constinit ElementHeader* children[] = {
    &gs_scale.header,           &gs_diamond.header,          &compass.header,           &arc_ranges.header,
    &rose_ranges.header,        &right_distance_text.header, &right_station_text.header, &right_source_text.header,
    &left_distance_text.header, &left_station_text.header,   &left_source_text.header,  &right_source_symbol.header,
    &left_source_symbol.header, &arc_outline.header,         &rose_outline.header,      nullptr,
};

constinit panel::ElementStatic background = static_image(header, {.bitmap = 5120, .image_flags = 0x5, .children = children});
constinit ElementHeader* root = &background.header;

// Only the parent entry and the closing entries: the table defines no area of its own.
constinit panel::MouseRect mouse[] = {
    mouse_parent(0),
    mouse_end(),
    mouse_terminator(),
};

// The null in last place is where ND for VC passes its empty callback. The definition comes after
// root and mouse because it uses both.
constinit GaugeHeader header = gauge_header("ND Fake", root, 212, mouse, nullptr);

}  // namespace orva::nd_fake

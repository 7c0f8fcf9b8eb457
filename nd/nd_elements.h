// The 52 elements of the navigation display, in drawing order, shared by `ND` and `ND for VC`
// (each gauge holds its own records, built by NdElements), and the element callbacks that
// `ND Fake` reuses. Everything on the display is self-lit: every element carries the bright flag.
#pragma once

#include "module/gauge.h"

namespace orva::nd {

// ---- element callbacks --------------------------------------------------------------------------
// Upper layer.
double ORVA_STDCALL glide_slope_scale(panel::ElementIcon* e);
// Returns the deviation that the slider record scales into pixels, and 0 while the glide slope is
// hidden.
double ORVA_STDCALL glide_slope_diamond(panel::ElementSlider* e);
double ORVA_STDCALL plan_compass(panel::ElementIcon* e);
// Sprite callbacks of the arc return degrees that the record multiplies by its scale_0 before the
// host turns the bitmap. The sign of an angle can therefore be judged only together with the scale
// given in NdElements.
double ORVA_STDCALL arc_card(panel::ElementSprite* e);
double ORVA_STDCALL arc_range_labels(panel::ElementIcon* e);
// Needle callbacks of the rose return the final angle, as their records carry no scale. Apart from
// this card, they include the -90 offset that their bitmaps need.
double ORVA_STDCALL rose_card(panel::ElementNeedle* e);
double ORVA_STDCALL rose_range_labels(panel::ElementIcon* e);     // rose and plan
double ORVA_STDCALL rose_range_labels_vc(panel::ElementIcon* e);  // rose only
double ORVA_STDCALL adf_arc(panel::ElementSprite* e);
double ORVA_STDCALL adf_rose(panel::ElementNeedle* e);
double ORVA_STDCALL vor1_arc(panel::ElementSprite* e);
double ORVA_STDCALL vor2_arc(panel::ElementSprite* e);
double ORVA_STDCALL vor2_rose(panel::ElementNeedle* e);
double ORVA_STDCALL vor1_rose(panel::ElementNeedle* e);
// This and deviation_bar_shift drive one sprite, the first giving its rotation and the second its
// sideways movement. Only this one sets the visibility.
double ORVA_STDCALL deviation_bar_angle(panel::ElementSprite* e);
double ORVA_STDCALL deviation_bar_shift(panel::ElementSprite* e);
double ORVA_STDCALL course_pointer(panel::ElementNeedle* e);
// The magenta and cyan marks are separate records at the same place; the heading hold flag decides
// which of the two is visible.
double ORVA_STDCALL arc_heading_target_magenta(panel::ElementSprite* e);
double ORVA_STDCALL arc_heading_target_cyan(panel::ElementSprite* e);
double ORVA_STDCALL arc_track(panel::ElementSprite* e);
double ORVA_STDCALL rose_heading_target_magenta(panel::ElementNeedle* e);
double ORVA_STDCALL rose_heading_target_cyan(panel::ElementNeedle* e);
double ORVA_STDCALL rose_track(panel::ElementNeedle* e);
double ORVA_STDCALL arc_frame(panel::ElementIcon* e);
double ORVA_STDCALL rose_frame(panel::ElementIcon* e);
// Data fields.
double ORVA_STDCALL gs_label(panel::ElementString* e);
// String callbacks write their text into the element and return the number behind it, or 0 where
// there is only text.
double ORVA_STDCALL ground_speed(panel::ElementString* e);
double ORVA_STDCALL tas_label(panel::ElementString* e);
double ORVA_STDCALL true_airspeed(panel::ElementString* e);
double ORVA_STDCALL wind_direction(panel::ElementString* e);
double ORVA_STDCALL wind_slash(panel::ElementString* e);
double ORVA_STDCALL wind_speed(panel::ElementString* e);
double ORVA_STDCALL waypoint_ident(panel::ElementString* e);
double ORVA_STDCALL waypoint_bearing(panel::ElementString* e);
double ORVA_STDCALL waypoint_distance(panel::ElementString* e);
double ORVA_STDCALL waypoint_eta(panel::ElementString* e);     // computes the times the MCDU reads
double ORVA_STDCALL waypoint_eta_vc(panel::ElementString* e);  // shows the last one computed
double ORVA_STDCALL vor_receiver(panel::ElementString* e);
double ORVA_STDCALL vor_frequency(panel::ElementString* e);
double ORVA_STDCALL vor_course(panel::ElementString* e);
double ORVA_STDCALL vor_ident(panel::ElementString* e);
double ORVA_STDCALL ils_ident(panel::ElementString* e);
double ORVA_STDCALL ils_course(panel::ElementString* e);
double ORVA_STDCALL chronometer(panel::ElementString* e);     // the ND's elapsed time
double ORVA_STDCALL chronometer_vc(panel::ElementString* e);  // the VC display's own copy
double ORVA_STDCALL left_source(panel::ElementString* e);
double ORVA_STDCALL left_station(panel::ElementString* e);
double ORVA_STDCALL left_distance(panel::ElementString* e);
double ORVA_STDCALL right_source(panel::ElementString* e);
double ORVA_STDCALL right_station(panel::ElementString* e);
double ORVA_STDCALL right_distance(panel::ElementString* e);
double ORVA_STDCALL left_symbol(panel::ElementIcon* e);
double ORVA_STDCALL right_symbol(panel::ElementIcon* e);
double ORVA_STDCALL wind_arrow(panel::ElementNeedle* e);

// The chronometers' kept seconds, 0 at load (tests).
int32_t& nd_chrono_elapsed();
// Both functions return a reference to the live counter, so a caller can set it as well as read
// it.
int32_t& vc_chrono_elapsed();

// ---- element records ----------------------------------------------------------------------------
inline constexpr uint32_t kLit = panel::kImageBright;
// For bitmaps laid over the map: the transparent flag lets the picture beneath show through. The
// data fields use kLit instead and paint their own background.
inline constexpr uint32_t kLitOverlay = panel::kImageTransparent | panel::kImageBright;
// The map surface: a device-independent bitmap the host makes, erased and drawn each frame.
inline constexpr uint32_t kMapSurfaceFlags = panel::kImageErase | panel::kImageBright | panel::kImageDibSection;
// Bitmap number of the map surface record, distinct from 5120, which the background uses.
inline constexpr int32_t kMapSurfaceBitmap = 5121;

inline constexpr uint32_t kWhite = rgb(255, 255, 255);
inline constexpr uint32_t kGreen = rgb(64, 255, 64);
// Replaces the near-black default of field, so that the chronometer stands out as a coloured box.
inline constexpr uint32_t kChronoBackground = rgb(30, 90, 90);

// A data field: Glass Gauge, weight 400, character set 1, centred on one line (0x25).
constexpr panel::ElementString field(GaugeHeader& owner, int32_t x, int32_t y, int32_t width, int32_t height,
                                     uint16_t length, panel::StringCallback callback, uint32_t fg,
                                     uint32_t bg = rgb(8, 8, 8)) {
    // The length is the number of characters the field holds and has to suit the text its callback
    // writes: 3 for a speed, 5 for a clock time. Everything the fields have in common is set here,
    // so a change reaches every data field of both displays.
    return string(owner, {.x = x, .y = y, .width = width, .height = height, .length = length, .callback = callback,
                          .fg = fg, .bg = bg, .draw_flags = kDtCenter | kDtVCenter | kDtSingleLine, .charset = 1,
                          .image_flags = kLit});
}

// Bottom corners (also on ND Fake).
constexpr panel::ElementString left_source_field(GaugeHeader& o) { return field(o, 10, 180, 20, 8, 4, left_source, kWhite); }
// The corner rows are 8 pixels high and follow each other at y 180, 188 and 196, so a taller row
// would run into the next.
constexpr panel::ElementString left_station_field(GaugeHeader& o) { return field(o, 10, 188, 30, 8, 6, left_station, kWhite); }
constexpr panel::ElementString left_distance_field(GaugeHeader& o) { return field(o, 10, 196, 30, 8, 6, left_distance, kGreen); }
// Starts at 172 and is 20 wide, while the two rows below start at 162 and are 30 wide. All three
// end at x 192, just left of the symbol at 193.
constexpr panel::ElementString right_source_field(GaugeHeader& o) { return field(o, 172, 180, 20, 8, 4, right_source, kWhite); }
constexpr panel::ElementString right_station_field(GaugeHeader& o) { return field(o, 162, 188, 30, 8, 6, right_station, kWhite); }
constexpr panel::ElementString right_distance_field(GaugeHeader& o) { return field(o, 162, 196, 30, 8, 6, right_distance, kGreen); }
// The callback picks one of three pictures, numbered from 0, or hides the icon. Both corners use
// the same bitmap, so a new picture order must suit left_symbol and right_symbol alike.
constexpr panel::ElementIcon left_symbol_icon(GaugeHeader& o) {
    return icon(o, {.bitmap = 5424, .x = 0, .y = 180, .pictures = 3, .callback = left_symbol, .image_flags = kLitOverlay});
}
constexpr panel::ElementIcon right_symbol_icon(GaugeHeader& o) {
    return icon(o, {.bitmap = 5424, .x = 193, .y = 180, .pictures = 3, .callback = right_symbol, .image_flags = kLitOverlay});
}
constexpr panel::ElementIcon glide_slope_scale_icon(GaugeHeader& o) {
    return icon(o, {.bitmap = 4816, .x = 201, .y = 56, .pictures = 1, .callback = glide_slope_scale, .image_flags = kLitOverlay});
}
// The callback's value is multiplied by 50 to give pixels from the resting place at y 110: a
// deviation of 0.5 moves the diamond 25 pixels.
constexpr panel::ElementSlider glide_slope_diamond_slider(GaugeHeader& o) {
    return slider(o, {.bitmap = 4848, .x = 200, .y = 110, .scale_y = 50.0, .callback_y = glide_slope_diamond,
                      .image_flags = kLitOverlay});
}
// The six pictures match the 0 to 5 that the range callbacks return. Another range needs another
// picture here and a wider clamp there.
constexpr panel::ElementIcon arc_range_labels_icon(GaugeHeader& o) {
    return icon(o, {.bitmap = 5440, .x = 8, .y = 123, .pictures = 6, .callback = arc_range_labels, .image_flags = kLitOverlay});
}
// The callback is a parameter because the displays differ on whether the labels also appear in the
// plan view.
constexpr panel::ElementIcon rose_range_labels_icon(GaugeHeader& o, panel::IconCallback callback) {
    return icon(o, {.bitmap = 5456, .x = 47, .y = 128, .pictures = 6, .callback = callback, .image_flags = kLitOverlay});
}
constexpr panel::ElementIcon arc_frame_icon(GaugeHeader& o) {
    return icon(o, {.bitmap = 5264, .x = 0, .y = 0, .pictures = 1, .callback = arc_frame, .image_flags = kLitOverlay});
}
constexpr panel::ElementIcon rose_frame_icon(GaugeHeader& o) {
    return icon(o, {.bitmap = 5136, .x = 0, .y = 0, .pictures = 1, .callback = rose_frame, .image_flags = kLitOverlay});
}

// What the two full displays do differently.
struct NdVariant {
    // The ND passes the callback that computes and stores the arrival time; the VC display passes
    // one that only shows the stored value.
    panel::StringCallback eta;
    // Decides whether the range labels are visible in the plan view as well as on the rose.
    panel::IconCallback rose_range_labels;
    // Each callback is tied to its own elapsed counter, so two displays sharing one would also
    // share the count.
    panel::StringCallback chronometer;
};
// The waypoint_eta callback writes shared state and belongs to this variant alone. Giving it to a
// second display would break the rule that those times have a single writer.
inline constexpr NdVariant kNdVariant{waypoint_eta, rose_range_labels, chronometer};
inline constexpr NdVariant kNdForVcVariant{waypoint_eta_vc, rose_range_labels_vc, chronometer_vc};

// Holds every record of one display together with the list that links them. The list and the
// background point into the object itself, so it must stay where it was built: a copy would still
// point at the records of the original. Both displays get the same layout from the constructor and
// differ only in the three callbacks of the variant.
struct NdElements {
    // Must remain the first child, because map_surface_of takes the first entry of the list as the
    // drawing surface. With another element in front, the kind check would fail or the map would
    // be drawn on the wrong image.
    panel::ElementStatic map_surface;
    panel::ElementIcon gs_scale;
    panel::ElementSlider gs_diamond;
    panel::ElementIcon plan_rose;
    // Arc, rose and plan elements sit in the same list, and their callbacks hide those that do not
    // belong to the current picture. Switching the display kind therefore never rebuilds the tree.
    panel::ElementSprite arc_compass;
    panel::ElementIcon arc_ranges;
    panel::ElementNeedle rose_compass;
    panel::ElementIcon rose_ranges;
    panel::ElementSprite adf_arc_pointer;
    panel::ElementNeedle adf_rose_pointer;
    panel::ElementSprite vor1_arc_pointer;
    panel::ElementSprite vor2_arc_pointer;
    panel::ElementNeedle vor2_rose_pointer;
    panel::ElementNeedle vor1_rose_pointer;
    // The only record here with two callbacks: one turns the bar to the course, the other moves it
    // sideways by the deviation.
    panel::ElementSprite deviation;
    panel::ElementNeedle course;
    panel::ElementSprite arc_target_magenta;
    panel::ElementSprite arc_target_cyan;
    panel::ElementSprite arc_track_mark;
    panel::ElementNeedle rose_target_magenta;
    panel::ElementNeedle rose_target_cyan;
    panel::ElementNeedle rose_track_mark;
    // The fields from here to the wind speed fill the upper left corner, with speeds in the first
    // row and wind in the second. Their callbacks never hide them, so they appear in every mode.
    panel::ElementString gs_text_label;
    panel::ElementString gs_value;
    panel::ElementString tas_text_label;
    panel::ElementString tas_value;
    panel::ElementString wind_direction_value;
    panel::ElementString wind_slash_label;
    panel::ElementString wind_speed_value;
    // The waypoint, VOR and ILS fields share the upper right corner. For example, the waypoint
    // ident covers x 135 to 170 and the ILS ident x 151 to 200, both at y 0. They stay readable
    // only because each block is shown in different modes.
    panel::ElementString wpt_ident;
    panel::ElementString wpt_bearing;
    panel::ElementString wpt_distance;
    panel::ElementString wpt_eta;
    panel::ElementString vor_receiver_name;
    panel::ElementString vor_frequency_value;
    panel::ElementString vor_course_value;
    panel::ElementString vor_ident_value;
    panel::ElementString ils_ident_value;
    panel::ElementString ils_course_value;
    // Uses the variant's callback and, unlike the other fields, a background colour of its own.
    panel::ElementString chrono;
    panel::ElementString left_source_text;
    panel::ElementString left_station_text;
    panel::ElementString left_distance_text;
    panel::ElementString right_source_text;
    panel::ElementString right_station_text;
    panel::ElementString right_distance_text;
    panel::ElementIcon left_source_symbol;
    panel::ElementIcon right_source_symbol;
    panel::ElementNeedle wind;
    // The frames come last in the list, after the cards and pointers they surround.
    panel::ElementIcon arc_outline;
    panel::ElementIcon rose_outline;
    // Room for 51 elements and the closing null that ends the list. A new element needs a larger
    // array as well as an entry in the initializer; without the null the host would read past the
    // end.
    ElementHeader* children[52];
    // Root of the tree: nd.cpp hands its header to the gauge, and the host reaches the other
    // records through the children list. It is declared after that list because members are
    // initialized in the order of declaration.
    panel::ElementStatic background;

    // It is constexpr so that a gauge can build its records as constinit data, ready before any
    // code runs. The gauge header is passed on as a reference and its contents must not be read
    // here: nd.cpp defines it after the elements, since the header in turn needs their root.
    constexpr NdElements(GaugeHeader& o, const NdVariant& v)
        : map_surface(static_image(o, {.bitmap = kMapSurfaceBitmap, .image_flags = kMapSurfaceFlags})),
          gs_scale(glide_slope_scale_icon(o)),
          gs_diamond(glide_slope_diamond_slider(o)),
          plan_rose(icon(o, {.bitmap = 5520, .x = 0, .y = 9, .pictures = 1, .callback = plan_compass, .image_flags = kLitOverlay})),
          arc_compass(arc_sprite(o, 5280, arc_card, 1.0)),
          arc_ranges(arc_range_labels_icon(o)),
          rose_compass(rose_needle(o, 5152, 100, 100, rose_card)),
          rose_ranges(rose_range_labels_icon(o, v.rose_range_labels)),
          adf_arc_pointer(arc_sprite(o, 5376, adf_arc, -1.0)),
          adf_rose_pointer(rose_needle(o, 5360, 78, 45, adf_rose)),
          vor1_arc_pointer(arc_sprite(o, 5392, vor1_arc, -1.0)),
          vor2_arc_pointer(arc_sprite(o, 5408, vor2_arc, -1.0)),
          vor2_rose_pointer(rose_needle(o, 5248, 78, 45, vor2_rose)),
          vor1_rose_pointer(rose_needle(o, 5504, 78, 45, vor1_rose)),
          // The bar lies 43 px off the course pointer at full deviation, on the side the course
          // lies: the host turns a sprite anticlockwise and moves it along its turned axes, where
          // the bar's own y axis points to the right of the course.
          deviation(sprite(o, {.bitmap = 5232, .x = 22, .y = 31, .centre_x = 100, .centre_y = 109, .scale_y = 43.0,
                               .scale_0 = -1.0, .callback_y = deviation_bar_shift, .callback_0 = deviation_bar_angle,
                               .image_flags = kLitOverlay})),
          course(rose_needle(o, 5216, 78, 45, course_pointer)),
          arc_target_magenta(arc_sprite(o, 5296, arc_heading_target_magenta, 1.0)),
          arc_target_cyan(arc_sprite(o, 5312, arc_heading_target_cyan, 1.0)),
          arc_track_mark(arc_sprite(o, 5328, arc_track, -1.0)),
          rose_target_magenta(rose_needle(o, 5168, 0, 3, rose_heading_target_magenta)),
          rose_target_cyan(rose_needle(o, 5344, 0, 3, rose_heading_target_cyan)),
          rose_track_mark(rose_needle(o, 5184, 0, 3, rose_track)),
          gs_text_label(field(o, 0, 3, 10, 8, 2, gs_label, kWhite)),
          gs_value(field(o, 9, 0, 21, 11, 3, ground_speed, kGreen)),
          tas_text_label(field(o, 32, 3, 15, 8, 3, tas_label, kWhite)),
          tas_value(field(o, 47, 0, 21, 11, 3, true_airspeed, kGreen)),
          wind_direction_value(field(o, 0, 10, 21, 11, 3, wind_direction, kGreen)),
          wind_slash_label(field(o, 21, 10, 7, 11, 1, wind_slash, kWhite)),
          wind_speed_value(field(o, 28, 10, 21, 11, 3, wind_speed, kGreen)),
          wpt_ident(field(o, 135, 0, 35, 11, 5, waypoint_ident, kWhite)),
          wpt_bearing(field(o, 172, 0, 28, 11, 4, waypoint_bearing, kGreen)),
          wpt_distance(field(o, 165, 10, 35, 11, 5, waypoint_distance, kGreen)),
          wpt_eta(field(o, 175, 20, 25, 8, 5, v.eta, kGreen)),
          vor_receiver_name(field(o, 128, 0, 28, 11, 4, vor_receiver, kWhite)),
          vor_frequency_value(field(o, 158, 0, 42, 11, 6, vor_frequency, kWhite)),
          vor_course_value(field(o, 151, 10, 49, 11, 7, vor_course, kWhite)),
          vor_ident_value(field(o, 179, 20, 21, 11, 3, vor_ident, kWhite)),
          ils_ident_value(field(o, 151, 0, 49, 11, 7, ils_ident, kWhite)),
          ils_course_value(field(o, 151, 10, 49, 11, 7, ils_course, kWhite)),
          chrono(field(o, 0, 171, 25, 8, 5, v.chronometer, kGreen, kChronoBackground)),
          left_source_text(left_source_field(o)),
          left_station_text(left_station_field(o)),
          left_distance_text(left_distance_field(o)),
          right_source_text(right_source_field(o)),
          right_station_text(right_station_field(o)),
          right_distance_text(right_distance_field(o)),
          left_source_symbol(left_symbol_icon(o)),
          right_source_symbol(right_symbol_icon(o)),
          wind(needle(o, {.bitmap = 5200, .x = 10, .y = 30, .pivot_x = 4, .pivot_y = 7, .callback = wind_arrow,
                          .image_flags = kLitOverlay})),
          arc_outline(arc_frame_icon(o)),
          rose_outline(rose_frame_icon(o)),
          children{&map_surface.header,
                   &gs_scale.header,
                   &gs_diamond.header,
                   &plan_rose.header,
                   &arc_compass.header,
                   &arc_ranges.header,
                   &rose_compass.header,
                   &rose_ranges.header,
                   &adf_arc_pointer.header,
                   &adf_rose_pointer.header,
                   &vor1_arc_pointer.header,
                   &vor2_arc_pointer.header,
                   &vor2_rose_pointer.header,
                   &vor1_rose_pointer.header,
                   &deviation.header,
                   &course.header,
                   &arc_target_magenta.header,
                   &arc_target_cyan.header,
                   &arc_track_mark.header,
                   &rose_target_magenta.header,
                   &rose_target_cyan.header,
                   &rose_track_mark.header,
                   &gs_text_label.header,
                   &gs_value.header,
                   &tas_text_label.header,
                   &tas_value.header,
                   &wind_direction_value.header,
                   &wind_slash_label.header,
                   &wind_speed_value.header,
                   &wpt_ident.header,
                   &wpt_bearing.header,
                   &wpt_distance.header,
                   &wpt_eta.header,
                   &vor_receiver_name.header,
                   &vor_frequency_value.header,
                   &vor_course_value.header,
                   &vor_ident_value.header,
                   &ils_ident_value.header,
                   &ils_course_value.header,
                   &chrono.header,
                   &left_source_text.header,
                   &left_station_text.header,
                   &left_distance_text.header,
                   &right_source_text.header,
                   &right_station_text.header,
                   &right_distance_text.header,
                   &left_source_symbol.header,
                   &right_source_symbol.header,
                   &wind.header,
                   &arc_outline.header,
                   &rose_outline.header,
                   nullptr},
          background(static_image(o, {.bitmap = 5120, .image_flags = kLitOverlay, .children = children})) {}

  private:
    // A card or pointer of the arc, turned about the aircraft at 100,178 through the display mask.
    static constexpr panel::ElementSprite arc_sprite(GaugeHeader& o, int32_t bitmap, panel::SpriteCallback angle,
                                                     double rotation_scale) {
        // The scale sets the direction, as the host turns sprites anticlockwise. Cards and heading
        // targets pass 1.0; bearing pointers and the track mark pass -1.0, so a station at
        // relative bearing 30 is drawn 30 degrees clockwise of the top. The centre at y 178 puts
        // the aircraft near the bottom edge, leaving most of the picture for what lies ahead.
        return sprite(o, {.bitmap = bitmap, .x = 0, .y = 0, .centre_x = 100, .centre_y = 178, .scale_0 = rotation_scale,
                          .callback_0 = angle, .image_flags = kLitOverlay});
    }
    // A card or pointer of the rose, turned about the aircraft at 100,109.
    static constexpr panel::ElementNeedle rose_needle(GaugeHeader& o, int32_t bitmap, int32_t pivot_x, int32_t pivot_y,
                                                      panel::NeedleCallback angle) {
        // The pivot is the point of the bitmap that is laid on 100,109 and stays there as the
        // needle turns. It depends on the size of the bitmap: 100,100 for the card, 78,45 for the
        // pointers and 0,3 for the small marks. A replaced bitmap of another size needs a new
        // pivot, or it would swing off centre.
        return needle(o, {.bitmap = bitmap, .x = 100, .y = 109, .pivot_x = pivot_x, .pivot_y = pivot_y,
                          .callback = angle, .image_flags = kLitOverlay});
    }
};

// The drawing surface of a display instance: the root's first child.
panel::ElementStatic* map_surface_of(GaugeHeader* instance);

}  // namespace orva::nd

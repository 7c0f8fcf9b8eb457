// Shared flight arithmetic and text utilities.
#pragma once

#include <cstddef>

#include "module/text_utils.h"

namespace orva {

double ias_for_mach(double mach);  // IAS now x M / Mcur; 0 when Mcur is not above 0 or not finite
double cabin_altitude_ft();
double cabin_vertical_speed();

int nearly_equal(double a, double b);  // |a - b| < 1

// Distance (NM) and course angle (radians) from position 1 to position 2, degrees in.
void great_circle(double lat1, double lon1, double lat2, double lon2, double* distance_nm, double* course_rad);

// The same from one position to many: the origin's sine and cosine are taken once, and a target's
// as well when it is met again (`Point`). `to` gives the distance and the two terms whose atan2 is
// great_circle's course angle (anticlockwise from north with east-positive longitudes).
class GreatCircleFrom {
  public:
    struct Point {
        double sin_lat;
        double cos_lat;
        double sin_lon;  // the difference of longitudes from these, with no sine of it to take
        double cos_lon;
    };
    static Point point(double lat_deg, double lon_deg);

    struct Way {
        double k;         // cosine of the angle between the two positions
        double course_y;  // course angle = atan2(course_y, course_x)
        double course_x;
        double distance_nm() const;  // the angle x 10800 / pi (arccos(k), well taken near 0): great_circle's distance
        // The distance times the sine (east) and the cosine (north) of the clockwise true
        // course: where the point lies on a map about the origin. Within 600 NM without an arctangent or a
        // square root (a series of the angle over its sine), so a map can place thousands a frame.
        struct Offset {
            double east_nm;
            double north_nm;
        };
        Offset offset_nm() const;
    };

    GreatCircleFrom(double lat_deg, double lon_deg) : from_(point(lat_deg, lon_deg)) {}
    Way to(const Point& p) const;
    Way to(double lat_deg, double lon_deg) const { return to(point(lat_deg, lon_deg)); }

  private:
    Point from_;
};

}  // namespace orva

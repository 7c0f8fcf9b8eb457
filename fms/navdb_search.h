// The nearby search: the database items inside a box around the aircraft, read only from the part
// of the index that lies in the box (the index is sorted by longitude), the nearest kept when more
// fall inside than the table holds.
#pragma once

#include "fms/navaid_records.h"
#include "fms/navdb.h"

namespace orva::navdb {

struct SearchArea {
    double south;  // degrees; south <= north
    double north;
    double west;  // degrees; a box across the antimeridian has east > 180 or west < -180
    double east;
    double centre_latitude;  // the aircraft: the cap keeps the items nearest to it
    double centre_longitude;
    double centre_cos;  // cosine of the centre latitude
    bool empty;         // nothing can be inside (a position that is not a number)
};

// The box `range_nm` to each side of the position: half-height range / R, half-width
// range / (R cos latitude), R = 6 367 311.808 m. A box that reaches a pole spans every longitude.
SearchArea area_around(double latitude, double longitude, double range_nm);
SearchArea area_of_box(double south, double north, double west, double east, double centre_latitude,
                       double centre_longitude);

// The box's longitudes as at most two ranges inside [-180, 180], west to east (the wrapped part
// east of 180 W first, as the index holds it).
struct LongitudeRanges {
    int count;
    double west[2];
    double east[2];
};
LongitudeRanges longitude_ranges(const SearchArea& area);
bool in_area(const SearchArea& area, const LongitudeRanges& ranges, double latitude, double longitude);
// Smaller is nearer the centre (flat earth around it, scaled by the cosine of its latitude).
double distance_key(const SearchArea& area, double latitude, double longitude);

// Items in the box, in index order, at most `capacity` (up to 5000), keeping the nearest when more
// are inside. An airport is kept once: at the first of its index lines met. An item code of an
// unknown kind inside the box ends the search with what was found before it. Returns the count.
int nearby_search(Database& db, const SearchArea& area, NavaidRecord* out, int capacity);

}  // namespace orva::navdb

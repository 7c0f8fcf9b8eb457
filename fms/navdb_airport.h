// One airport from the database: its runway ends (apt.dat) and the ILS that serve them.
#pragma once

#include <cstddef>

#include "fms/navaid_records.h"
#include "fms/navdb.h"

namespace orva::navdb {

// The runway lines of the airport whose ident field is `ident` (blanks around both ignored), two
// ends per line, end A first; the airport's lines are consecutive. At most `capacity` ends.
int airport_runways(Database& db, const char* ident, RunwayEndRecord* out, int capacity);

// Both ends of one apt.dat line; false for a line that cannot be read (too few fields, a position
// without its hemisphere, degree sign or apostrophes).
bool parse_runway_line(const char* line, size_t length, RunwayEndRecord& end_a, RunwayEndRecord& end_b);

// " N47°27'30.00'": degrees, minutes, seconds, negative for `negative` (S or W) as second letter.
bool parse_position(const char* field, size_t length, char negative, double& out);

// The ILS within 4 NM of the first runway end whose course is a runway end's heading and whose
// name holds its ident: appended to `ils` (at most `capacity`), the end's ILS index set to it.
int ils_for_runways(Database& db, RunwayEndRecord* runways, int runway_count, NavaidRecord* ils, int capacity);

inline constexpr int kIlsWorkingCapacity = 100;

}  // namespace orva::navdb

// The navigation database files of the cockpit: opened by the NavData gauge at its draw, closed
// at its post-install; the MCDU's AIRPORT INFO page reads the same open files.
#pragma once

#include "fms/navdb.h"

namespace orva::navdata {

// Opens the five files under "<simulator folder>\NavData" once the settings service has found
// the simulator folder; false (nothing opened, tried again at the next call) before that. A file
// that does not open, or a data file without a data line, marks the database unavailable for the
// module's life (its other files stay open for AIRPORT INFO).
bool open_database();
void close_database();
// Closed and usable again, as at module load (for tests).
void reset_database();
// The open files, or null while they are closed.
navdb::Database* database();
// A file was missing or empty at an open: the nearby search finds nothing.
bool database_unavailable();

// The runway ends of the airport `ident` (apt.dat) and the ILS that serve them, into the shared
// tables `airport_runways` and `airport_ils`; returns the runway-end count, 0 when the files are
// closed or the airport is not there. The ILS come from the nearby search: none in an unavailable
// database.
int search_airport(const char* ident);

}  // namespace orva::navdata

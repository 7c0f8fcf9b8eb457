/*
 * Keeps one navigation database behind an open flag: database() hands it out only between an open
 * and the next close, and airport searches fill the shared tables from it.
 */
#include "fms/navdata_database.h"

#include "fms/navdb_airport.h"
#include "module/settings.h"
#include "module/shared_state.h"

namespace orva::navdata {
namespace {

navdb::Database g_database;
bool g_open = false;
bool g_unavailable = false;

}  // namespace

bool open_database() {
    if (g_open) return true;
    if (state::settings_file_found == 0) return false;
    // A failed open still sets g_open, so later calls return at once instead of retrying the
    // files; a close allows another try, but g_unavailable stays set.
    if (!navdb::open(g_database, simulator_folder())) g_unavailable = true;
    g_open = true;
    return true;
}

void close_database() {
    navdb::close(g_database);
    g_open = false;
}

void reset_database() {
    close_database();
    g_unavailable = false;
}

navdb::Database* database() { return g_open ? &g_database : nullptr; }

bool database_unavailable() { return g_unavailable; }

int search_airport(const char* ident) {
    namespace out = state::navdata_writes;
    int runways = 0;
    int ils = 0;
    if (g_open) {
        runways = navdb::airport_runways(g_database, ident, out::airport_runways, kAirportRecordCapacity);
        if (!g_unavailable) ils = navdb::ils_for_runways(g_database, out::airport_runways, runways, out::airport_ils, kAirportRecordCapacity);
    }
    // Written even when the files are closed, so both counts drop to 0.
    out::airport_runway_count = runways;
    out::airport_ils_count = ils;
    return runways;
}

}  // namespace orva::navdata

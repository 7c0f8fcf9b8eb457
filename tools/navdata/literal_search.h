// The nearby search as the database's definition states it, with nothing to make it fast: the
// index from its first line to the first line east of the box, one read per data line, every
// airport ident compared with those before it, then the nearest `capacity` kept. The fast search
// must give exactly its entries; tests and the benchmark hold the two side by side.
#pragma once

#include <vector>

#include "fms/navdb.h"
#include "fms/navdb_search.h"

namespace orva::navdata {

std::vector<NavaidRecord> literal_search(navdb::Database& db, const navdb::SearchArea& area, int capacity);

}  // namespace orva::navdata

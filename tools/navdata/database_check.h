// Checking a database folder as the module will read it: fixed line lengths and one line end
// style per file, the index readable and sorted, record numbers inside their files, field counts
// and widths, an airport's lines together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/navdata/open_data_import.h"

namespace orva::navdata {

struct CheckReport {
    std::vector<std::string> facts;     // what was found ("vor.dat: 7221 lines of 62 bytes, \r\n")
    std::vector<std::string> problems;  // the first few of each kind, with file and line number
    int64_t problem_count = 0;          // all of them
};

// `folder` holds the five files (the simulator's NavData folder).
void check_database(const std::string& folder, CheckReport& report, const Progress& progress = {});

}  // namespace orva::navdata

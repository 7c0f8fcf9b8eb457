// The radio stations of a navigation database folder (the module's five files): every VOR, ILS
// localizer and NDB with its position and its frequency as a receiver is tuned to it, and for an
// ILS the runway end it serves from the airport lines.
#pragma once

#include <string>
#include <vector>

#include "host/model/system.h"

namespace orva::host {

// Empty when the folder holds no readable index or no VOR and NDB files.
std::vector<Navaid> database_stations(const std::string& navdata_folder);

// NDB frequencies as the ADF holds them: 352.5 kHz is 0x352 in 16 and 0x005 in 18, 1234.5 kHz
// 0x234 and 0x105.
void adf_bcd(double khz, uint32_t& bcd, uint32_t& bcd_ext);

}  // namespace orva::host

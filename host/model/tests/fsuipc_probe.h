// What the probe library's E/WD exchange leaves in the module's shared values, handed to the test.
#pragma once

#include <cstdint>

#include "ecam/traffic_record.h"

struct ProbeFsuipcValues {
    int16_t thrust_lever_percent, elevator_axis_input, aileron_axis_input;
    int32_t zero_fuel_weight_raw, pushback_state;
    uint16_t traffic_slot_size, traffic_slot_count;
    orva::TrafficRecord traffic[orva::kTrafficCapacity];
};

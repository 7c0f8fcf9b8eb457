// Loads a gauge module file and checks that every record the simulator writes into lies in a
// section the loader leaves writable: ImportTable, every gauge header, every element record of
// every gauge's tree, every non-linearity table, failure list and mouse table. A const record
// sits in read-only memory, where the simulator's first write (a needle's angles at install)
// faults. Shared by the native test (ELF segments) and the Windows program (PE sections).
#pragma once

#include "tests/module_check.h"

namespace orva::check {

struct RecordCounts {
    int headers = 0;
    int elements = 0;
    int tables = 0;  // non-linearity tables
    int mouse_tables = 0;
    int failure_lists = 0;
};

// Every record that is not writable is a failure naming the gauge, the element and the section.
Result check_writable_records(const char* path, RecordCounts* counts = nullptr);

}  // namespace orva::check

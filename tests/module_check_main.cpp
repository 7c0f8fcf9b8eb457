// Windows test program: checks the real ORVA.gau loaded with LoadLibrary: its gauge table, or
// with --writable that every record the simulator writes into lies in a writable section.
#include <cstdio>
#include <cstring>

#include "tests/module_check.h"
#include "tests/writable_records.h"

int main(int argc, char** argv) {
    const bool writable = argc > 1 && std::strcmp(argv[1], "--writable") == 0;
    const int first = writable ? 2 : 1;
    const char* path = argc > first ? argv[first] : "ORVA.gau";
    orva::check::RecordCounts counts;
    orva::check::Result r = writable ? orva::check::check_writable_records(path, &counts)
                                     : orva::check::check_module_file(path);
    for (const std::string& f : r.failures) std::printf("FAIL: %s\n", f.c_str());
    if (writable)
        std::printf("%d headers, %d elements, %d non-linearity tables, %d mouse tables\n", counts.headers,
                    counts.elements, counts.tables, counts.mouse_tables);
    std::printf("%d checks, %zu failed\n", r.checks, r.failures.size());
    return r.ok() && r.checks > 0 ? 0 : 1;
}

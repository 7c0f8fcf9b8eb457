// Windows test program: checks the real ORVA.gau loaded with LoadLibrary.
#include <cstdio>

#include "tests/module_check.h"

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "ORVA.gau";
    orva::check::Result r = orva::check::check_module_file(path);
    for (const std::string& f : r.failures) std::printf("FAIL: %s\n", f.c_str());
    std::printf("%d checks, %zu failed\n", r.checks, r.failures.size());
    return r.ok() ? 0 : 1;
}

#include <gtest/gtest.h>

#include "tests/module_check.h"

TEST(ModuleFile, LoadsThroughItsExportedRecordsAndListsTheCockpit) {
    orva::check::Result r = orva::check::check_module_file(ORVA_MODULE_PATH);
    for (const std::string& f : r.failures) ADD_FAILURE() << f;
    EXPECT_GT(r.checks, 41 * 15);
}

TEST(ModuleFile, MissingFileFailsToLoad) {
    orva::check::Result r = orva::check::check_module_file("/nonexistent/ORVA.so");
    EXPECT_FALSE(r.ok());
}

#include <gtest/gtest.h>

#include "tests/module_check.h"
#include "tests/writable_records.h"

TEST(ModuleFile, LoadsThroughItsExportedRecordsAndListsTheCockpit) {
    orva::check::Result r = orva::check::check_module_file(ORVA_MODULE_PATH);
    for (const std::string& f : r.failures) ADD_FAILURE() << f;
    EXPECT_GT(r.checks, 41 * 15);
}

TEST(ModuleFile, MissingFileFailsToLoad) {
    orva::check::Result r = orva::check::check_module_file("/nonexistent/ORVA.so");
    EXPECT_FALSE(r.ok());
}

// The simulator writes into element records, headers, mouse tables and non-linearity tables (each
// entry's angle at install): every one of them must lie in memory the loader leaves writable.
TEST(ModuleFile, EveryRecordTheSimulatorWritesIsWritable) {
    orva::check::RecordCounts n;
    orva::check::Result r = orva::check::check_writable_records(ORVA_MODULE_PATH, &n);
    for (const std::string& f : r.failures) ADD_FAILURE() << f;
    EXPECT_EQ(n.headers, 41);
    EXPECT_EQ(n.mouse_tables, 41);
    EXPECT_GE(n.elements, 41);
    EXPECT_GE(n.tables, 1);  // the Baro knob at least
    EXPECT_EQ(r.checks, 1 + n.headers + n.mouse_tables + n.elements + n.tables + n.failure_lists);
}

#ifdef ORVA_TEST_MODULE_PATH
// The same check on a module with one table declared const finds exactly that table.
TEST(ModuleFile, AConstNonlinearityTableIsFoundInReadOnlyMemory) {
    orva::check::Result r = orva::check::check_writable_records(ORVA_TEST_MODULE_PATH);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_NE(r.failures[0].find("gauge \"Read-only Needle\" element 1 (needle at 30,30) non-linearity table"),
              std::string::npos)
        << r.failures[0];
    EXPECT_NE(r.failures[0].find("read-only segment"), std::string::npos) << r.failures[0];
}
#endif

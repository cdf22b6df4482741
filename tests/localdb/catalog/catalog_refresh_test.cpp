// Catalog::refresh: another connection's committed DDL is seen, and the data version check in
// front of it stays one prepared statement however often it runs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/metadata_schema.h"
#include "localdb/catalog/metadata_writer.h"
#include "tests/support/temp_folder.h"

namespace localdb {
namespace {

// Counts the compilations of PRAGMA data_version: SQLite asks the authorizer while it
// prepares a statement, never while it runs one.
int authorize(void* count, int action, const char* name, const char*, const char*, const char*) {
    if (action == SQLITE_PRAGMA && name && std::string(name) == "data_version") ++*static_cast<int*>(count);
    return SQLITE_OK;
}

TEST(CatalogRefresh, SeesOtherConnectionsDdlAndKeepsItsCheckPrepared) {
    const ruko::test::TempFolder folder("ruko-catalogrefresh");
    ASSERT_TRUE(folder.ok());
    const std::string file = folder.file("db");
    sqlite3* mine = nullptr;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &mine), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    OraError err;
    ASSERT_TRUE(createMetadataSchema(mine, err)) << err.text();
    {
        Catalog catalog(mine);
        int compiled = 0;
        sqlite3_set_authorizer(mine, authorize, &compiled);
        ASSERT_TRUE(catalog.refresh(err)) << err.text();
        std::int64_t first = catalog.loadedChange();
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(catalog.refresh(err)) << err.text();
        EXPECT_EQ(catalog.loadedChange(), first);
        EXPECT_LE(compiled, 1);

        ASSERT_TRUE(bumpChangeCounter(other, err)) << err.text();
        ASSERT_TRUE(catalog.refresh(err)) << err.text();
        EXPECT_EQ(catalog.loadedChange(), first + 1);
        EXPECT_LE(compiled, 1);
        sqlite3_set_authorizer(mine, nullptr, nullptr);
    }
    EXPECT_EQ(sqlite3_close(mine), SQLITE_OK);
    EXPECT_EQ(sqlite3_close(other), SQLITE_OK);
}

}  // namespace
}  // namespace localdb

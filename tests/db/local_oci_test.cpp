// The local provider at the level of the OCI calls: handles, describe, defines and the
// diagnostics that the session class relies on.
#include "db/local/local_oci.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

using namespace oci;

const OraText* text(const char* s) { return reinterpret_cast<const OraText*>(s); }

class LocalOciTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(api.OCIEnvNlsCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                                      OCI_AL32UTF8_ID, OCI_AL32UTF8_ID),
                  OCI_SUCCESS);
        void* h = nullptr;
        ASSERT_EQ(api.OCIHandleAlloc(env, &h, OCI_HTYPE_ERROR, 0, nullptr), OCI_SUCCESS);
        err = static_cast<OCIError*>(h);
        ASSERT_EQ(api.OCIHandleAlloc(env, &h, OCI_HTYPE_STMT, 0, nullptr), OCI_SUCCESS);
        stmt = static_cast<OCIStmt*>(h);
        const std::string service = folder.service();
        ASSERT_EQ(api.OCILogon(env, err, &svc, text("SCOTT"), 5, text("tiger"), 5, text(service.c_str()),
                               static_cast<ub4>(service.size())),
                  OCI_SUCCESS)
            << message();
    }
    // Everything under the environment goes with it, whatever was left open.
    void TearDown() override { EXPECT_EQ(api.OCIHandleFree(env, OCI_HTYPE_ENV), OCI_SUCCESS); }

    std::string message(sb4* code = nullptr) {
        OraText buf[1024] = {};
        sb4 c = 0;
        if (api.OCIErrorGet(err, 1, nullptr, &c, buf, sizeof buf, OCI_HTYPE_ERROR) != OCI_SUCCESS)
            return "(none)";
        if (code != nullptr) *code = c;
        return reinterpret_cast<const char*>(buf);
    }

    sword run(const char* sql, ub4 iters) {
        sword rc = api.OCIStmtPrepare(stmt, err, text(sql), static_cast<ub4>(std::strlen(sql)),
                                      OCI_NTV_SYNTAX, OCI_DEFAULT);
        return rc != OCI_SUCCESS
                   ? rc
                   : api.OCIStmtExecute(svc, stmt, err, iters, 0, nullptr, nullptr, OCI_DEFAULT);
    }

    const OciApi& api = localdb::localOciApi();
    ruko::test::TempFolder folder;
    OCIEnv* env = nullptr;
    OCIError* err = nullptr;
    OCISvcCtx* svc = nullptr;
    OCIStmt* stmt = nullptr;
};

TEST_F(LocalOciTest, DescribesUntilThePositionIsPastTheLastColumn) {
    ASSERT_EQ(run("SELECT 1 AS ONE, 'ab' AS TWO FROM DUAL", 0), OCI_SUCCESS) << message();
    void* param = nullptr;
    ASSERT_EQ(api.OCIParamGet(stmt, OCI_HTYPE_STMT, err, &param, 2), OCI_SUCCESS) << message();
    ub2 type = 0;
    ub2 size = 0;
    OraText* name = nullptr;
    ub4 nameLength = 0;
    ASSERT_EQ(api.OCIAttrGet(param, OCI_DTYPE_PARAM, &type, nullptr, OCI_ATTR_DATA_TYPE, err), OCI_SUCCESS);
    ASSERT_EQ(api.OCIAttrGet(param, OCI_DTYPE_PARAM, &size, nullptr, OCI_ATTR_DATA_SIZE, err), OCI_SUCCESS);
    ASSERT_EQ(api.OCIAttrGet(param, OCI_DTYPE_PARAM, &name, &nameLength, OCI_ATTR_NAME, err), OCI_SUCCESS);
    EXPECT_TRUE(type == SQLT_AFC || type == SQLT_CHR) << type;
    EXPECT_EQ(size, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name), nameLength), "TWO");
    EXPECT_EQ(api.OCIDescriptorFree(param, OCI_DTYPE_PARAM), OCI_SUCCESS);

    EXPECT_EQ(api.OCIParamGet(stmt, OCI_HTYPE_STMT, err, &param, 3), OCI_ERROR);
    sb4 code = 0;
    EXPECT_EQ(message(&code), "ORA-24334: no descriptor for this position");
    EXPECT_EQ(code, 24334);
}

TEST_F(LocalOciTest, NullWithoutIndicatorStillDeliversTheRow) {
    ASSERT_EQ(run("SELECT NULL, 'abc' FROM DUAL", 0), OCI_SUCCESS) << message();
    char first[8] = "x";
    char second[8] = {};
    OCIDefine* d1 = nullptr;
    OCIDefine* d2 = nullptr;
    ASSERT_EQ(api.OCIDefineByPos(stmt, &d1, err, 1, first, sizeof first, SQLT_STR, nullptr, nullptr, nullptr,
                                 OCI_DEFAULT),
              OCI_SUCCESS);
    ASSERT_EQ(api.OCIDefineByPos(stmt, &d2, err, 2, second, sizeof second, SQLT_STR, nullptr, nullptr,
                                 nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    sb4 code = 0;
    EXPECT_EQ(api.OCIStmtFetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_ERROR);
    EXPECT_EQ(message(&code), "ORA-01405: fetched column value is NULL");
    EXPECT_EQ(code, 1405);
    EXPECT_STREQ(first, "");
    EXPECT_STREQ(second, "abc");
    EXPECT_EQ(api.OCIStmtFetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_NO_DATA);
}

TEST_F(LocalOciTest, TruncationCutsOnACharacterAndWarns) {
    const char* sql = "SELECT '\xC3\xA4\xC3\xB6\xC3\xBC' FROM DUAL";  // three two-byte letters
    ASSERT_EQ(api.OCIStmtPrepare(stmt, err, text(sql), static_cast<ub4>(std::strlen(sql)), OCI_NTV_SYNTAX,
                                 OCI_DEFAULT),
              OCI_SUCCESS);
    char value[6] = {};  // room for two letters and the terminator, or five bytes
    sb2 indicator = 0;
    ub2 length = 0;
    OCIDefine* d = nullptr;
    ASSERT_EQ(api.OCIDefineByPos(stmt, &d, err, 1, value, sizeof value, SQLT_STR, &indicator, &length,
                                 nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    // One iteration of a query also fetches its first row.
    ASSERT_EQ(api.OCIStmtExecute(svc, stmt, err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS_WITH_INFO)
        << message();
    EXPECT_EQ(message(), "ORA-01406: fetched column value was truncated");
    EXPECT_STREQ(value, "\xC3\xA4\xC3\xB6");
    EXPECT_EQ(length, 4);
    EXPECT_EQ(indicator, 6);
}

TEST_F(LocalOciTest, IntegerDefinesAreExactAndRefuseWhatDoesNotFit) {
    // 2^53 + 1 has no double; 12345678901234567890 is past 64 bits; 127.9 cuts to 127.
    ASSERT_EQ(run("SELECT 9007199254740993, -9223372036854775808, 127.9, 12345678901234567890, 128 FROM DUAL", 0),
              OCI_SUCCESS)
        << message();
    std::int64_t big = 0, lowest = 0;
    std::int8_t small = 0, tooBig = 0, overflow = 0;
    OCIDefine* d[5] = {};
    void* targets[] = {&big, &lowest, &small, &tooBig, &overflow};
    const sb4 sizes[] = {8, 8, 1, 8, 1};
    for (ub4 k = 0; k < 5; ++k)
        ASSERT_EQ(api.OCIDefineByPos(stmt, &d[k], err, k + 1, targets[k], sizes[k], SQLT_INT, nullptr, nullptr,
                                     nullptr, OCI_DEFAULT),
                  OCI_SUCCESS);
    sb4 code = 0;
    EXPECT_EQ(api.OCIStmtFetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_ERROR);
    EXPECT_EQ(message(&code), "ORA-01455: converting column overflows integer datatype");
    EXPECT_EQ(big, 9007199254740993);
    EXPECT_EQ(lowest, INT64_MIN);
    EXPECT_EQ(small, 127);
}

TEST_F(LocalOciTest, NumberTextsArriveWhole) {
    // The longest texts of a number: a sign, the point and 40 digits; an integer of 38 digits.
    ASSERT_EQ(run("SELECT -1/3, 12345678901234567890123456789012345678 FROM DUAL", 0), OCI_SUCCESS) << message();
    char third[64] = {}, whole[64] = {};
    OCIDefine* d1 = nullptr;
    OCIDefine* d2 = nullptr;
    ASSERT_EQ(api.OCIDefineByPos(stmt, &d1, err, 1, third, sizeof third, SQLT_STR, nullptr, nullptr, nullptr,
                                 OCI_DEFAULT),
              OCI_SUCCESS);
    ASSERT_EQ(api.OCIDefineByPos(stmt, &d2, err, 2, whole, sizeof whole, SQLT_STR, nullptr, nullptr, nullptr,
                                 OCI_DEFAULT),
              OCI_SUCCESS);
    ASSERT_EQ(api.OCIStmtFetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS) << message();
    EXPECT_STREQ(third, "-.3333333333333333333333333333333333333333");
    EXPECT_STREQ(whole, "12345678901234567890123456789012345678");
}

TEST_F(LocalOciTest, NonQueryNeedsAnIterationAndFetchNeedsAQuery) {
    EXPECT_EQ(run("COMMIT", 0), OCI_ERROR);
    EXPECT_EQ(message(), "ORA-24333: zero iteration count");
    EXPECT_EQ(api.OCIStmtFetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_ERROR);
    EXPECT_EQ(message(), "ORA-01002: fetch out of sequence");
}

TEST_F(LocalOciTest, WrongHandlesAreRefused) {
    EXPECT_EQ(api.OCIStmtPrepare(reinterpret_cast<OCIStmt*>(err), err, text("SELECT 1 FROM DUAL"), 18,
                                 OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_INVALID_HANDLE);
    EXPECT_EQ(api.OCIHandleFree(stmt, OCI_HTYPE_ERROR), OCI_INVALID_HANDLE);
    EXPECT_EQ(api.OCIHandleAlloc(stmt, reinterpret_cast<void**>(&stmt), OCI_HTYPE_STMT, 0, nullptr),
              OCI_INVALID_HANDLE);
}

TEST(LocalService, NamesAndFiles) {
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    EXPECT_TRUE(localdb::isLocalService("local"));
    EXPECT_TRUE(localdb::isLocalService("local:/x/y.db"));
    EXPECT_FALSE(localdb::isLocalService("LOCAL"));
    EXPECT_FALSE(localdb::isLocalService("orcl"));
    EXPECT_FALSE(localdb::isLocalService(""));
    EXPECT_EQ(localdb::localDatabasePath("local:/x/y.db"), "/x/y.db");
    EXPECT_EQ(localdb::localDatabasePath("orcl"), "");
    ASSERT_EQ(::setenv("XDG_DATA_HOME", "/data", 1), 0);
    EXPECT_EQ(localdb::localDatabasePath("local"), "/data/DERN/Ruko/local.db");
    ASSERT_EQ(::setenv("XDG_DATA_HOME", "relative", 1), 0);
    ASSERT_EQ(::setenv("HOME", "/home/u", 1), 0);
    EXPECT_EQ(localdb::localDatabasePath("local"), "/home/u/.local/share/DERN/Ruko/local.db");
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace

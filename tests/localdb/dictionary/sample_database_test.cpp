// The sample database: built by its builder into place (or not at all), and by rukosql from the
// script in the repository, with the users, objects and rows the README promises.
#include "localdb/sample/sample_database.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/localdb/dictionary/dictionary_fixture.h"

namespace ruko_test {
namespace {

namespace fs = std::filesystem;

// The names in a folder, sorted.
std::vector<std::string> folderEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void expectSampleContents(const std::string& path) {
    localdb::OraError err;
    auto scott = localdb::Session::logon(path, "SCOTT", "tiger", err);
    ASSERT_TRUE(scott) << err.text();
    auto hr = localdb::Session::logon(path, "HR", "hr", err);
    ASSERT_TRUE(hr) << err.text();
    auto system = localdb::Session::logon(path, "SYSTEM", "manager", err);
    ASSERT_TRUE(system) << err.text();
    EXPECT_EQ(query(*system, "SELECT COUNT(*) FROM DBA_EXTENTS WHERE ROWNUM < 2"), Rows{"1"});
    EXPECT_EQ(query(*hr, "SELECT COUNT(*) FROM DBA_EXTENTS"),
              Rows{"ORA-00942: table or view does not exist"});

    EXPECT_EQ(query(*scott, "SELECT COUNT(*) , COUNT(DISTINCT EMPNO) , COUNT(NOTE) FROM ORDER_HISTORY"),
              Rows{"100000\t10\t90000"});
    EXPECT_EQ(query(*scott, "SELECT COMMENTS FROM USER_TAB_COMMENTS WHERE TABLE_NAME = 'EMP'"),
              Rows{"従業員 (employees)"});
    // Every column type, trailing blanks kept, CHAR padded, NULLs.
    EXPECT_EQ(query(*scott,
                    "SELECT DATA_TYPE FROM USER_TAB_COLUMNS WHERE TABLE_NAME IN ( 'TYPE_SAMPLE' , "
                    "'IMAGE_SAMPLE' ) GROUP BY DATA_TYPE ORDER BY 1"),
              (Rows{"CHAR", "DATE", "FLOAT", "LONG", "LONG RAW", "NUMBER", "RAW", "VARCHAR2"}));
    EXPECT_EQ(query(*scott,
                    "SELECT '[' || TEXT_VAR || ']' , '[' || TEXT_FIXED || ']' FROM TYPE_SAMPLE WHERE ID = 2"),
              Rows{"[trailing blanks   ]\t[X         ]"});
    EXPECT_EQ(
        query(*scott, "SELECT COUNT(*) FROM TYPE_SAMPLE WHERE ID = 3 AND TEXT_VAR IS NULL AND NOTES IS NULL"),
        Rows{"1"});
    EXPECT_EQ(query(*scott,
                    "SELECT TO_CHAR( UPDATED_AT , 'YYYY-MM-DD HH24:MI:SS' ) , TO_CHAR( CREATED_ON , "
                    "'YYYY-MM-DD HH24:MI:SS' ) FROM TYPE_SAMPLE WHERE ID = 1"),
              Rows{"2024-01-15 13:45:30\t2024-01-15 00:00:00"});
    // Keys of every kind, one foreign key across the schemas.
    EXPECT_EQ(
        query(*hr,
              "SELECT CONSTRAINT_TYPE , COUNT(*) FROM USER_CONSTRAINTS GROUP BY CONSTRAINT_TYPE ORDER BY 1"),
        (Rows{"C\t6", "P\t4", "R\t5", "U\t1"}));
    EXPECT_EQ(query(*hr,
                    "SELECT R_OWNER , R_CONSTRAINT_NAME , DELETE_RULE FROM USER_CONSTRAINTS WHERE "
                    "CONSTRAINT_NAME = 'EMP_SCOTT_DEPT_FK'"),
              Rows{"SCOTT\tPK_DEPT\tCASCADE"});
    EXPECT_EQ(query(*scott,
                    "SELECT INDEX_NAME FROM USER_INDEXES WHERE INDEX_NAME NOT IN ( SELECT CONSTRAINT_NAME "
                    "FROM USER_CONSTRAINTS ) ORDER BY 1"),
              (Rows{"IX_EMP_DEPT_JOB", "IX_EMP_ENAME", "IX_ORDER_DATE", "UX_DEPT_DNAME"}));
    // Views, sequences, synonyms, stored code and triggers.
    EXPECT_EQ(
        query(*system,
              "SELECT OBJECT_TYPE , COUNT(*) FROM ALL_OBJECTS WHERE OWNER IN ( 'SCOTT' , 'HR' , "
              "'PUBLIC' ) AND OBJECT_TYPE NOT IN ( 'TABLE' , 'INDEX' ) GROUP BY OBJECT_TYPE ORDER BY 1"),
        (Rows{"FUNCTION\t1", "PACKAGE\t1", "PACKAGE BODY\t1", "PROCEDURE\t1", "SEQUENCE\t4", "SYNONYM\t5",
              "TRIGGER\t3", "VIEW\t3"}));
    EXPECT_EQ(
        query(*system,
              "SELECT OWNER , SYNONYM_NAME , TABLE_OWNER , TABLE_NAME FROM ALL_SYNONYMS ORDER BY 1 , 2"),
        (Rows{"HR\tSCOTT_DEPT\tSCOTT\tDEPT", "PUBLIC\tDEPT\tSCOTT\tDEPT", "PUBLIC\tEMP\tSCOTT\tEMP",
              "PUBLIC\tREGIONS\tHR\tREGIONS", "SCOTT\tSTAFF\tSCOTT\tEMP"}));
    EXPECT_EQ(query(*scott, "SELECT TRIGGER_NAME , WHEN_CLAUSE FROM USER_TRIGGERS ORDER BY 1"),
              (Rows{"DEPT_AUDIT\tNULL", "EMP_SAL_LIMIT\tNEW.SAL > 10000"}));
    EXPECT_EQ(
        query(*scott, "SELECT NUM_ROWS FROM USER_TABLES WHERE TABLE_NAME IN ( 'DEPT' , 'EMP' ) ORDER BY 1"),
        (Rows{"5", "15"}));
    EXPECT_EQ(query(*hr, "SELECT COUNT(*) FROM DEPT"), Rows{"5"});
}

TEST(SampleDatabaseTest, BuilderPutsACompleteDatabaseInPlace) {
    TempDatabase tmp;
    const std::string path = tmp.dir() + "/data/ruko.db";
    localdb::OraError err;
    ASSERT_TRUE(localdb::buildSampleDatabase(path, err)) << err.text();
    EXPECT_EQ(folderEntries(tmp.dir() + "/data"), std::vector<std::string>{"ruko.db"});
    expectSampleContents(path);

    // An existing database is never replaced.
    struct stat before {
    }, after{};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_TRUE(localdb::buildSampleDatabase(path, err)) << err.text();
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(SampleDatabaseTest, FailedOrInterruptedBuildLeavesNothingAtThePath) {
    TempDatabase tmp;
    // A folder that cannot be written to: the build fails and reports it.
    const std::string locked = tmp.dir() + "/locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    localdb::OraError err;
    if (access(locked.c_str(), W_OK) != 0) {
        EXPECT_FALSE(localdb::buildSampleDatabase(locked + "/ruko.db", err));
        EXPECT_NE(err.code, 0);
        EXPECT_FALSE(fs::exists(locked + "/ruko.db"));
    }
    fs::permissions(locked, fs::perms::owner_all);

    // A build killed half-way leaves no database where the program looks for one.
    const std::string path = tmp.dir() + "/ruko.db";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        localdb::OraError childErr;
        localdb::buildSampleDatabase(path, childErr);
        _exit(0);
    }
    usleep(150000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        EXPECT_FALSE(fs::exists(path));
    }
    ASSERT_TRUE(localdb::buildSampleDatabase(path, err)) << err.text();
    EXPECT_TRUE(fs::exists(path));
}

TEST(SampleDatabaseTest, AKilledBuildsFolderGoesAtTheNextBuildARunningOneStays) {
    TempDatabase tmp;
    const std::string abandoned = tmp.dir() + "/.ruko-sample-dead01";
    const std::string running = tmp.dir() + "/.ruko-sample-live01";
    fs::create_directories(abandoned);
    fs::create_directories(running);
    std::ofstream(abandoned + "/sample.db") << "half a database";
    // A build of another process holds its folder locked.
    int fd = open(running.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    localdb::OraError err;
    ASSERT_TRUE(localdb::buildSampleDatabase(tmp.dir() + "/ruko.db", err)) << err.text();
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(running));
    close(fd);
    EXPECT_EQ(folderEntries(tmp.dir()), (std::vector<std::string>{".ruko-sample-live01", "ruko.db"}));
}

TEST(SampleDatabaseTest, RukosqlBuildsItFromTheScript) {
    const char* bin = std::getenv("RUKO_BINARY_DIR");
    const char* src = std::getenv("RUKO_SOURCE_DIR");
    ASSERT_TRUE(bin && src);
    TempDatabase tmp;
    const std::string cmd = std::string("'") + bin + "/tools/rukosql' '" + tmp.path() + "' SYSTEM/manager '" +
                            src + "/localdb/sample/sample_database.sql' > '" + tmp.dir() + "/out.txt' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream out(tmp.dir() + "/out.txt");
    ASSERT_EQ(status, 0) << std::string(std::istreambuf_iterator<char>(out),
                                        std::istreambuf_iterator<char>());
    expectSampleContents(tmp.path());
}

}  // namespace
}  // namespace ruko_test

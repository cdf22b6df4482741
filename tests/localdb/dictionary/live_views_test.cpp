// V$SESSION and V$LOCKED_OBJECT across processes: a child process logs on and locks a row;
// the parent sees its session and its lock, and sees both go when the child is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/sql_text.h"
#include "core/catalog_queries/folder_queries.h"
#include "localdb/session/process_info.h"
#include "tests/localdb/dictionary/dictionary_fixture.h"

namespace ruko_test {
namespace {

using ruko::fillLiterals;
using namespace catalog;

// Runs in the child: logs on as APP, locks KING's row and reports on `ready`, then waits to
// be killed. Never returns.
[[noreturn]] void holdLock(const std::string& path, int ready) {
    localdb::OraError err;
    auto app = localdb::Session::logon(path, "APP", "app", err);
    char ok = 'n';
    if (app) {
        auto stmt = app->prepare("SELECT ENAME FROM EMP WHERE EMPNO = 7839 FOR UPDATE", err);
        if (stmt && stmt->execute(err)) ok = 'y';
    }
    if (write(ready, &ok, 1) != 1) _exit(2);
    for (;;) pause();
}

TEST(LiveViewsTest, SessionsAndLocksOfAnotherProcessComeAndGo) {
    TempDatabase db;
    buildFixture(db);
    auto system = db.logon("SYSTEM", "manager");
    ASSERT_TRUE(system);
    const std::string me = localdb::currentProcess().osUser;
    const std::string mine = std::to_string(getpid());

    EXPECT_EQ(query(*system, "SELECT USERNAME , STATUS , TYPE , SERVER FROM V$SESSION"),
              Rows{"SYSTEM\tACTIVE\tUSER\tDEDICATED"});
    EXPECT_EQ(query(*system, "SELECT OSUSER , PROCESS , SCHEMANAME FROM V$SESSION"),
              Rows{me + "\t" + mine + "\tSYSTEM"});
    EXPECT_EQ(query(*system, "SELECT COUNT(*) FROM V$SESSION WHERE LOGON_TIME IS NOT NULL AND SID > 0"),
              Rows{"1"});

    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        holdLock(db.path(), pipefd[1]);
    }
    close(pipefd[1]);
    char ok = 0;
    ASSERT_EQ(read(pipefd[0], &ok, 1), 1);
    close(pipefd[0]);
    ASSERT_EQ(ok, 'y');

    const std::string childPid = std::to_string(child);
    EXPECT_EQ(query(*system, "SELECT USERNAME , STATUS , PROCESS FROM V$SESSION ORDER BY SID"),
              (Rows{"SYSTEM\tACTIVE\t" + mine, "APP\tINACTIVE\t" + childPid}));
    EXPECT_EQ(
        query(
            *system,
            "SELECT OBJ.OBJECT_NAME , LCK.ORACLE_USERNAME , LCK.OS_USER_NAME , LCK.PROCESS , LCK.LOCKED_MODE "
            "FROM V$LOCKED_OBJECT LCK , ALL_OBJECTS OBJ WHERE OBJ.OBJECT_ID = LCK.OBJECT_ID"),
        Rows{"EMP\tAPP\t" + me + "\t" + childPid + "\t3"});
    EXPECT_EQ(query(*system,
                    "SELECT COUNT(*) FROM V$LOCKED_OBJECT L , V$SESSION S WHERE S.SID = L.SESSION_ID AND "
                    "S.USERNAME = 'APP'"),
              Rows{"1"});
    // The browser's LOCK folder: the OS users of the sessions, then the objects they lock.
    EXPECT_EQ(query(*system, fillLiterals(kLockListA.text, {me})),
              Rows{"EMP\t0\tAPP\t0\t0\t0\t0\t0\tNULL\tNULL\tNULL\tNULL"});

    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(query(*system, "SELECT USERNAME FROM V$SESSION"), Rows{"SYSTEM"});
    EXPECT_EQ(query(*system, "SELECT COUNT(*) FROM V$LOCKED_OBJECT"), Rows{"0"});
}

}  // namespace
}  // namespace ruko_test

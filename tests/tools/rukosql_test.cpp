// rukosql as a program: exit status, error lines, -c, query output, the two logon forms,
// passwords from standard input, CONNECT, and statements run as soon as they are complete.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

// Starts the rukosql program as a child process and compares its exit status and the text it
// writes with what each script should give. The fixture runs it to completion with files as its
// three streams, PipedRukosql talks to it over pipes while it is still running, and the last test
// puts it on a pseudo-terminal. Runs within one test share the fixture's database path, so a later
// run sees what an earlier one committed, and several tests use a second run to tell commit from
// rollback. Child processes must be waited for before their output files or their effect on the
// database are checked.
extern char** environ;

namespace {

// `status` holds the exit code, or -1 when the program could not be started or was ended by a
// signal, so neither case can pass for one of the expected codes 0, 1 and 2.
struct RunResult {
    int status = -1;
    std::string out, err;
};

// Reads in binary mode so that CR LF and LF stay distinct, which the CSV and DDL checks depend on.
// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// GoogleTest builds a new fixture object for each test, so the database path is shared between the
// runs of one test only.
class RukosqlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        db_ = folder_.file();
    }

    // Runs rukosql with `args`; `script` goes to its standard input.
    RunResult rukosql(std::vector<std::string> args, const std::string& script = "") {
        // Each run reuses these three names and overwrites the files of the run before, so the
        // output is copied into the RunResult before returning.
        std::string in = folder_.file("stdin.sql"), out = folder_.file("stdout.txt"),
                    err = folder_.file("stderr.txt");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the child opens it.
        std::ofstream(in, std::ios::binary) << script;
        args.insert(args.begin(), std::string(RUKOSQL));
        std::vector<char*> argv;
        // The pointers lead into the strings of `args`, so the program path has to be inserted
        // before this loop and the vector must not change until the spawn is done.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard input is a plain file here, not a terminal: rukosql takes a password left out
        // of the logon from its first line, and the script ends at the end of the file even
        // without EXIT.
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        // With files instead of pipes the child cannot block on a full pipe while the parent sits
        // in waitpid. O_TRUNC drops what a previous run left.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        RunResult run;
        // posix_spawn takes argv[0] as a path without searching PATH, and returns an error number
        // on failure; `status` then keeps its -1.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            // WEXITSTATUS has a meaning only after a normal exit, hence the test with WIFEXITED
            // first.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = readFile(out);
        run.err = readFile(err);
        return run;
    }
    RunResult script(const std::string& text, bool continueOnError = false) {
        std::vector<std::string> args;
        if (continueOnError) args.push_back("-c");
        args.insert(args.end(), {db_, "scott/tiger"});
        return rukosql(args, text);
    }

    ruko::test::TempFolder folder_{"ruko-rukosql"};
    std::string db_;
};

TEST_F(RukosqlTest, TheFirstErrorStopsTheScriptWithItsLine) {
    RunResult r = script(
        "PROMPT starting\n"
        "commit;\n"
        "\n"
        "alter session\n"
        "  set cursor_sharing = 'EXACT';\n"
        "PROMPT never\n"
        "HELLO;\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "starting\n");
    EXPECT_EQ(r.err, "line 5: ORA-02248: invalid option for ALTER SESSION\n");
}

TEST_F(RukosqlTest, ContinueOnErrorReportsEveryError) {
    RunResult r = script(
        "HELLO;\n"
        "PROMPT after the first\n"
        "-- a comment\n"
        "alter session set nls_date_format = '';\n"
        "commit work now\n"
        "/\n",
        true);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "after the first\n");
    EXPECT_EQ(r.err,
              "line 1: ORA-00900: invalid SQL statement\n"
              "line 4: ORA-01821: date format not recognized\n"
              "line 5: ORA-00933: SQL command not properly ended\n");
}

TEST_F(RukosqlTest, ScriptFileAndLogonErrors) {
    // The script can also be given as a third argument; EXIT in it ends the run with status 0 and
    // leaves the rest unread.
    std::string file = folder_.file("script.sql");
    std::ofstream(file) << "PROMPT from a file\nexit\nPROMPT not after exit\n";
    RunResult r = rukosql({db_, "scott/tiger", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "from a file\n");

    r = rukosql({db_, "scott/lion"}, "PROMPT x\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // A failed logon has no "line n:" in front, since no statement of the script has been reached.
    // The next check makes sure that the rejected password is not echoed.
    EXPECT_EQ(r.err, "ORA-01017: invalid username/password; logon denied\n");
    EXPECT_EQ(r.err.find("lion"), std::string::npos);

    r = rukosql({db_, "scott/tiger", folder_.file("missing.sql")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing.sql"), std::string::npos) << r.err;

    // Status 2 stands for a wrong number of arguments, apart from the 1 of a failed logon, script
    // file or statement. In the last call -c is not counted, and "extra" is one argument too many.
    EXPECT_EQ(rukosql({}).status, 2);
    EXPECT_EQ(rukosql({db_}).status, 2);
    EXPECT_EQ(rukosql({"-c", db_, "scott/tiger", file, "extra"}).status, 2);
}

TEST_F(RukosqlTest, QueriesPrintNamesThenTabSeparatedRowsThenAnEmptyLine) {
    RunResult r = script(
        "select 1 as n, null as e, 'a b' as s from dual;\n"
        "create table t (id number, d date);\n"
        "insert into t values (1, to_date('2024-01-31 10:20:30', 'YYYY-MM-DD HH24:MI:SS'));\n"
        "insert into t values (2, null);\n"
        "alter session set nls_date_format = 'DD.MM.YYYY HH24:MI';\n"
        "select id, d from t order by id;\n"
        "select id from t where id > 5\n"
        "/\n"
        "create or replace procedure p is\n"
        "begin\n"
        "  null;\n"
        "end;\n"
        "/\n"
        "select object_name from user_objects where object_type = 'PROCEDURE';\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Only queries print anything. A null is an empty field whose tab stays, as in "2\t"; the
    // changed date format drops the seconds of 10:20:30; and the query without rows still prints
    // its name line and the empty line.
    EXPECT_EQ(r.out,
              "N\tE\tS\n1\t\ta b\n\n"
              "ID\tD\n1\t31.01.2024 10:20\n2\t\n\n"
              "ID\n\n"
              "OBJECT_NAME\nP\n\n");
    // The work was committed at the end of the script.
    r = script("select count(*) from t;\n");
    EXPECT_EQ(r.out, "COUNT(*)\n2\n\n");
}

TEST_F(RukosqlTest, AStoppedScriptRollsBackItsOpenWork) {
    RunResult r = script(
        "create table t (id number constraint t_pk primary key);\n"
        "insert into t values (1);\n"
        "insert into nosuch values (1);\n"
        "insert into t values (2);\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "line 3: ORA-00942: table or view does not exist\n");
    r = script("select count(*) from t;\n");
    EXPECT_EQ(r.out, "COUNT(*)\n0\n\n") << "the DDL committed, the insert was rolled back";

    // Inserting the key 1 again succeeds only because the earlier row was rolled back; otherwise
    // the primary key would reject it.
    r = script(
        "insert into t values (1);\n"
        "insert into t\n"
        "  values (1, 2);\n"
        "insert into t values (2);\n",
        true);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.substr(0, 17), "line 3: ORA-00913") << r.err;
    r = script("select id from t order by id;\n");
    EXPECT_EQ(r.out, "ID\n1\n2\n\n") << "with -c the script goes on and commits";
}

}  // namespace

namespace {

// The DDL command writes the CREATE script of the named objects (work before it committed
// first), and rukosql replays that script into another database: "/" ends the stored code,
// SET DEFINE, PROMPT-free comment lines and the banner are understood.
TEST_F(RukosqlTest, TheDdlCommandWritesAScriptThatReplays) {
    const std::string out = folder_.file("scott.sql");
    RunResult r = script(
        "create table t (id number(4) constraint t_pk primary key, name varchar2(10 char) default 'x');\n"
        "create index t_name on t (name desc);\n"
        "comment on table t is 'it''s';\n"
        "insert into t values (1, 'a&b');\n"
        "create or replace procedure p is\nbegin\n  null;\nend;\n/\n"
        "REM the script of both, with their data\n"
        "DDL t, scott.p TO '" + out + "' DATA OWNER STORAGE\n");
    // A fatal check, since everything below reads the file that this script writes.
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = readFile(out);
    // SQL*Plus would take the & in 'a&b' for a substitution variable, so the script has to switch
    // DEFINE off for the value to survive a replay. The searched texts include CR LF, the line
    // ending of the generated file.
    EXPECT_NE(text.find("SET DEFINE OFF\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"NAME\"\tVARCHAR2( 10 CHAR )\tDEFAULT\t'x'\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SELECT 1 , 'a&b' FROM DUAL\r\n"), std::string::npos) << text;
    // Without being asked for it, the command must not write statements that drop the objects
    // first.
    EXPECT_EQ(text.find("DROP "), std::string::npos) << text;

    // Nothing in the test creates copy.db beforehand: the logon on this new path has to give a
    // database in which scott can run the script.
    const std::string copy = folder_.file("copy.db");
    r = rukosql({copy, "scott/tiger", out});
    ASSERT_EQ(r.status, 0) << r.err;
    r = rukosql({copy, "scott/tiger"},
                "select id, name from t;\n"
                "select comments from user_tab_comments where table_name = 'T';\n"
                "select column_name, descend from user_ind_columns where index_name = 'T_NAME';\n"
                "select count(*) from user_source where name = 'P';\n");
    // USER_SOURCE has one row for each source line, and the procedure has four: its heading,
    // BEGIN, NULL and END. The doubled quote in 'it''s' comes back as a single one.
    EXPECT_EQ(r.out,
              "ID\tNAME\n1\ta&b\n\n"
              "COMMENTS\nit's\n\n"
              "COLUMN_NAME\tDESCEND\nNAME\tDESC\n\n"
              "COUNT(*)\n4\n\n");
}

TEST_F(RukosqlTest, ABadDdlCommandIsAnErrorOfItsLine) {
    RunResult r = script("PROMPT one\nDDL nothing TO 'x.sql'\nPROMPT never\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "one\n");
    // An unquoted name is put in upper case and, having no owner, is looked up under the logged-on
    // user, so "nothing" becomes SCOTT.NOTHING.
    EXPECT_EQ(r.err, "line 2: DDL: object SCOTT.NOTHING does not exist\n");

    // This database has no table t either, so the message also shows that the file name is checked
    // before the object is looked up.
    r = script("DDL t TO nowhere\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "line 1: DDL: the file name must be given as a quoted text after TO\n");
}

TEST_F(RukosqlTest, UnloadAndLoadCarryRowsThroughAFile) {
    const std::string file = folder_.file("t.csv");
    RunResult r = script(
        "create table t (id number primary key, name varchar2(20), d date);\n"
        "insert into t values (1, 'a,\"b\"', to_date('2024-05-06', 'YYYY-MM-DD'));\n"
        "insert into t values (2, '二行\n目', null);\n"
        "UNLOAD t TO '" +
        file +
        "'\n"
        "UNLOAD scott.t TO '" +
        folder_.file("none.csv") +
        "' HEADER OFF SEPARATOR TAB DELIMITER NONE LIMIT 1\n"
        "create table u (id number primary key, name varchar2(20), d date);\n"
        "insert into u values (2, 'old', null);\n"
        "LOAD u FROM '" +
        file +
        "' KEY ID COMMIT EVERY\n"
        "select id, name, to_char(d, 'YYYY-MM-DD') d from u order by id;\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Table u already holds a row with ID 2, which a plain insert would collide with; KEY ID makes
    // the load replace 'old' instead. Both file rows count as loaded.
    EXPECT_EQ(r.out,
              "2 rows written\n1 rows written\n2 rows "
              "loaded\nID\tNAME\tD\n1\ta,\"b\"\t2024-05-06\n2\t二行\n目\t\n\n");
    // Numbers are written bare, texts and dates in quotes with inner quotes doubled, and a null as
    // nothing at all. The line feed inside the text is written as CR LF, yet the query above gets
    // it back as a single LF.
    EXPECT_EQ(readFile(file),
              "\"ID\",\"NAME\",\"D\"\r\n1,\"a,\"\"b\"\"\",\"2024/05/06 00:00:00\"\r\n2,\"二行\r\n目\",\r\n");
    // LIMIT 1 keeps only the first row and HEADER OFF leaves out the names. With DELIMITER NONE
    // the quotes in the value are neither wrapped nor doubled.
    EXPECT_EQ(readFile(folder_.file("none.csv")), "1\ta,\"b\"\t2024/05/06 00:00:00\r\n");
}

TEST_F(RukosqlTest, AFailedLoadIsAnErrorOfItsLineAndMinusCGoesOn) {
    const std::string file = folder_.file("bad.csv");
    // The key 1 occurs twice, so the first row can be inserted and the second violates the primary
    // key.
    std::ofstream(file, std::ios::binary) << "ID\r\n1\r\n1\r\n";
    RunResult r = script(
        "create table t (id number constraint t_pk primary key);\n"
        "LOAD t FROM '" +
            file +
            "'\n"
            "LOAD nothing FROM '" +
            file +
            "'\n"
            "UNLOAD t TO 'x.csv' LIMIT\n"
            "select count(*) from t;\n",
        true);
    EXPECT_EQ(r.status, 0);
    // The count of 0 shows that the failed load also took back its first row. None of the failing
    // commands prints a "rows loaded" or "rows written" line.
    EXPECT_EQ(r.out, "COUNT(*)\n0\n\n");
    EXPECT_EQ(r.err,
              "line 2: ORA-00001: unique constraint (SCOTT.T_PK) violated\n"
              "line 3: LOAD: table or view SCOTT.NOTHING does not exist\n"
              "line 4: usage: UNLOAD [owner.]name TO 'file' [HEADER ON|OFF] [SEPARATOR COMMA|TAB] "
              "[DELIMITER DOUBLE|SINGLE|NONE] [LIMIT n] [ENCODING UTF8|UTF8BOM|CP932]\n");
}

}  // namespace

namespace {

// rukosql on pipes for standard input and output, its errors going to a file.
class PipedRukosql {
  public:
    // If the pipes or the spawn fail, pid_ stays or becomes -1, so a test has to check started()
    // before using the object.
    explicit PipedRukosql(std::vector<std::string> args, const std::string& errFile) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        args.insert(args.begin(), std::string(RUKOSQL));
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // adddup2 places the pipe ends on the child's standard streams; the actions are carried
        // out in the order in which they are added.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The child must not keep the writing end of its own input, or it would never see the end
        // of that input after closeInput().
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the child's ends. As long as it held out[1], a read would not report
        // the end of the output once the child is gone, and readUntil would sit out its time
        // limit.
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    // Closing the input lets a child that is still reading come to its end, and closing the output
    // keeps it from blocking on a full pipe; only then is it waited for. After wait() pid_ is -1
    // and nothing is waited for twice.
    ~PipedRukosql() {
        closeInput();
        if (fromChild_ >= 0) close(fromChild_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool started() const { return pid_ > 0; }
    // The leading :: is needed because this method hides the system call of the same name.
    // ASSERT_EQ returns from this method only, so the calling test goes on after a failed or short
    // write.
    void write(const std::string& text) { ASSERT_EQ(::write(toChild_, text.data(), text.size()), ssize_t(text.size())); }
    // May be called repeatedly: the -1 keeps a later call, or the destructor, from closing a
    // descriptor number that has been reused since.
    void closeInput() {
        if (toChild_ >= 0) close(toChild_);
        toChild_ = -1;
    }
    // Reads until the output read so far ends with `expected` or nothing more comes for a
    // long while (a guard against a hang, not a measure of speed); returns what was read.
    std::string readUntil(const std::string& expected) {
        std::string got;
        char buf[256];
        // The size is tested first because the subtraction would wrap around on shorter text.
        // compare gives 0 on a match, which ends the loop. Only the very end is compared, so
        // `expected` must be the last text the program writes before it waits.
        while (got.size() < expected.size() || got.compare(got.size() - expected.size(), expected.size(), expected)) {
            pollfd p{fromChild_, POLLIN, 0};
            // The 30 seconds apply to each wait, not to the whole call, and start again whenever
            // something arrives.
            if (poll(&p, 1, 30000) <= 0) break;
            ssize_t n = read(fromChild_, buf, sizeof buf);
            // 0 means that the child has closed its output, which is how a call with text that
            // never comes returns at once after QUIT.
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }
    // Does not close the input, so the child must already have been told to end, or this blocks.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
};

TEST_F(RukosqlTest, EachStatementRunsAsSoonAsItIsCompleteOnAPipeThatStaysOpen) {
    PipedRukosql run({db_, "scott"}, folder_.file("stderr.txt"));
    ASSERT_TRUE(run.started());
    // The password is the first line when standard input is not a terminal.
    run.write("tiger\ncreate table t (id number);\ninsert into t values (7);\nselect id from t;\n");
    // The answer arrives while the pipe is still open, so the query cannot have waited for the end
    // of input. CREATE and INSERT print nothing.
    EXPECT_EQ(run.readUntil("ID\n7\n\n"), "ID\n7\n\n");
    // Without a semicolon the statement stays open after these two lines; the "/" sent next
    // completes it, and 7 + 1 gives 8.
    run.write("select id + 1 as n\n  from t\n");
    run.write("/\nPROMPT done\n");
    EXPECT_EQ(run.readUntil("done\n"), "N\n8\n\ndone\n");
    run.write("quit\n");
    EXPECT_EQ(run.readUntil("never"), "") << "QUIT ends it while the pipe stays open";
    EXPECT_EQ(run.wait(), 0);
    EXPECT_EQ(readFile(folder_.file("stderr.txt")), "");
    EXPECT_EQ(script("select count(*) from t;\n").out, "COUNT(*)\n1\n\n") << "QUIT committed";
}

TEST_F(RukosqlTest, LogonThroughTheSessionClassAndPasswordsOffTheCommandLine) {
    // This form puts user, password and database into one argument, with "local:" in front of the
    // path.
    RunResult r = rukosql({"scott/tiger@local:" + db_}, "select user as u from dual;\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "U\nSCOTT\n\n");

    // Without /PASSWORD and without a terminal, the first line is the password and the lines
    // after it keep their numbers.
    r = rukosql({"scott@local:" + db_}, "tiger\nselect user as u from dual;\nHELLO;\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "U\nSCOTT\n\n");
    EXPECT_EQ(r.err, "line 3: ORA-00900: invalid SQL statement\n");
    r = rukosql({db_, "scott"}, "tiger\nselect 1 as n from dual;\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "N\n1\n\n");

    // Empty input leaves no line to take the password from, which is an error of its own before
    // any logon.
    r = rukosql({db_, "scott"}, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rukosql: no password given\n");
    r = rukosql({"scott/lion@local:" + db_}, "PROMPT x\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("ORA-01017"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("lion"), std::string::npos);
    // The database is part of the logon here, so one script file is all that may follow.
    // script.sql is not created, yet the status is 2 and not the 1 of a missing file.
    EXPECT_EQ(rukosql({"scott/tiger@local:" + db_, "script.sql", "extra"}).status, 2);
}

TEST_F(RukosqlTest, ConnectInsideAScriptCommitsAndLogsOnAnew) {
    RunResult r = rukosql({"-c", db_, "system/manager"},
                          "create user app identified by secret;\n"
                          "grant create session, create table to app;\n"
                          "create table sys_t (id number);\n"
                          "insert into sys_t values (1);\n"
                          "connect app\n"
                          "secret\n"
                          "select user as u from dual;\n"
                          "CONN system/manager\n"
                          "select user as u, count(*) as c from sys_t;\n"
                          "connect app/wrong\n"
                          "select 1 from dual;\n"
                          "connect app/secret@local:" + db_ + "\n"
                          "select user as u from dual;\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "U\nAPP\n\nU\tC\nSYSTEM\t1\n\nU\nAPP\n\n");
    EXPECT_EQ(r.err,
              "line 10: ORA-01017: invalid username/password; logon denied\n"
              "line 11: SP2-0640: Not connected\n");
}

TEST_F(RukosqlTest, AByteOrderMarkCrLineEndsAndAFailingQuery) {
    // The lone CR and the CR LF both end lines, and the last query runs although no line end
    // follows its semicolon.
    RunResult r = script("\xEF\xBB\xBFselect 1 as n from dual;\rselect\r2 as m from dual;\r\nselect 3 as k from dual;");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "N\n1\n\nM\n2\n\nK\n3\n\n");
    // The query fails at its first row: only the error is printed, not the line of names.
    r = script("select to_number('x') as n from dual;\nselect 1 / 0 as n\nfrom dual;\n", true);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "line 1: ORA-01722: invalid number\n"
              "line 2: ORA-01476: divisor is equal to zero\n");
}

}  // namespace

namespace {

// On a terminal rukosql prompts "SQL> " between statements and numbers the lines that
// continue one. The terminal's echo and output processing are off so that only rukosql's
// output is read.
TEST_F(RukosqlTest, OnATerminalItPromptsAndNumbersContinuationLines) {
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    // grantpt and unlockpt must both come before the slave side can be opened.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // ptsname returns a pointer to storage that a later call may overwrite, so the name is copied.
    const std::string slaveName = ptsname(master);
    int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios mode{};
    ASSERT_EQ(tcgetattr(slave, &mode), 0);
    mode.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
    mode.c_oflag &= static_cast<tcflag_t>(~OPOST);
    // Set before the child starts, so no early input is echoed and LF is not turned into CR LF in
    // what is read.
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &mode), 0);

    std::vector<std::string> args = {std::string(RUKOSQL), db_, "scott/tiger"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Input and output are both the terminal; standard error is left as inherited and is not read
    // through `master`.
    posix_spawn_file_actions_adddup2(&actions, slave, 0);
    posix_spawn_file_actions_adddup2(&actions, slave, 1);
    posix_spawn_file_actions_addclose(&actions, master);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies. With this one closed, reading from `master` can end when the
    // child does.
    close(slave);

    // Works like PipedRukosql::readUntil, on the master side of the terminal.
    auto readUntil = [&](const std::string& expected) {
        std::string got;
        char buf[256];
        while (got.size() < expected.size() ||
               got.compare(got.size() - expected.size(), expected.size(), expected)) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 30000) <= 0) break;
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    };
    auto type = [&](const std::string& text) {
        ASSERT_EQ(write(master, text.data(), text.size()), ssize_t(text.size()));
    };
    // The prompt has no line end, so receiving it also shows that rukosql flushes it before
    // waiting for input.
    EXPECT_EQ(readUntil("SQL> "), "SQL> ");
    type("select 1 as n\n");
    EXPECT_EQ(readUntil("  2  "), "  2  ");
    // An empty line does not end the statement; it is counted, and the next prompt shows 3.
    type("\n");
    EXPECT_EQ(readUntil("  3  "), "  3  ");
    type("from dual;\n");
    EXPECT_EQ(readUntil("SQL> "), "N\n1\n\nSQL> ");
    type("exit\n");
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(master);
}

}  // namespace

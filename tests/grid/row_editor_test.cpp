// The row editor on a local database with two sessions: entering a row locks it (another
// session's lock is refused with ORA-00054 naming the holder) and re-reads it, leaving it
// unchanged releases it, writes go whole to the row's ROWID or insert the new line, a failed
// write keeps the typed values, and a failed delete is rolled back.
#include "grid/row_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "grid/grid_statements.h"

namespace grid {
namespace {

class RowEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("ruko_row_editor_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        service_ = "local:" + (dir_ / "ruko.db").string();
        ASSERT_EQ(dba_.Logon("SYSTEM", "manager", service_.c_str()), 0) << dba_.GetErrorText();
        for (const char* sql :
             {"CREATE USER SCOTT IDENTIFIED BY tiger", "GRANT CONNECT, RESOURCE TO SCOTT",
              "CREATE TABLE SCOTT.T (ID NUMBER, NAME VARCHAR2(4000))",
              "INSERT INTO SCOTT.T VALUES (1, 'one  ')", "INSERT INTO SCOTT.T VALUES (2, 'two')", "COMMIT"})
            ASSERT_EQ(dba_.Execute(sql), 0) << sql << ": " << dba_.GetErrorText();
        ASSERT_EQ(a_.Logon("SCOTT", "tiger", service_.c_str()), 0) << a_.GetErrorText();
        ASSERT_EQ(b_.Logon("SCOTT", "tiger", service_.c_str()), 0) << b_.GetErrorText();
    }

    void TearDown() override {
        a_.Logoff();
        b_.Logoff();
        dba_.Logoff();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // The rows of SCOTT.T as the grid loads them (ROWID first), ordered by ID, then the new line.
    void load(RowStore& store) {
        store.reset(3);
        COciCursor c;
        ASSERT_EQ(
            a_.OpenCursor("SELECT ROWID , TO_CHAR( \"ID\" ) , \"NAME\" FROM \"SCOTT\".\"T\" ORDER BY ID", c),
            0);
        std::uint32_t n = 0;
        while (a_.Fetch(c) == 0) {
            store.beginRow(++n);
            for (int i = 0; i < 3; ++i) {
                if (a_.IsNull(c, i))
                    store.addNull();
                else
                    store.addCell(a_.GetText(c, i));
            }
            store.endRow();
        }
        a_.CloseCursor(c);
        store.appendNewLine();
    }

    EditTarget target(bool trim = true, int version = 190) {
        EditTarget t;
        t.table = {"SCOTT", "T", {{"ID", true}, {"NAME", false}}, trim};
        t.reselect =
            buildGridStatements("SCOTT", "T", {{"ID", "NUMBER"}, {"NAME", "VARCHAR2"}}, "", true).reselect;
        t.serverVersion = version;
        return t;
    }

    // What session `s` reads for the row with ID `id` ("<none>" when there is none).
    std::string nameOf(COciSession& s, int id) {
        COciCursor c;
        if (s.OpenCursor("SELECT NAME FROM SCOTT.T WHERE ID = " + std::to_string(id), c) != 0)
            return s.GetErrorText();
        std::string out = "<none>";
        if (s.Fetch(c) == 0) out = s.IsNull(c, 0) ? "<null>" : s.GetText(c, 0);
        s.CloseCursorKeepingStatus(c);
        return out;
    }

    // Whether session `s` can lock the row with ID `id` now (released again at once).
    bool canLock(COciSession& s, int id) { return lockError(s, id) == 0; }
    // The error number of locking the row with ID `id` now; 0 when it could be locked.
    int lockError(COciSession& s, int id) {
        COciCursor c;
        const bool ok =
            s.OpenCursor("SELECT ID FROM SCOTT.T WHERE ID = " + std::to_string(id) + " FOR UPDATE NOWAIT",
                         c) == 0;
        const int code = ok ? 0 : s.GetErrorCode();
        if (ok) s.CloseCursor(c);
        s.Rollback();
        return code;
    }

    std::filesystem::path dir_;
    std::string service_;
    COciSession dba_, a_, b_;
};

TEST_F(RowEditorTest, EnteringLocksAndRereadsAnUnchangedRowIsReleased) {
    RowStore store;
    load(store);
    ASSERT_EQ(dba_.Execute("UPDATE SCOTT.T SET NAME = 'changed  ' WHERE ID = 1"), 0);
    ASSERT_EQ(dba_.Commit(), 0);
    RowEditor editor(a_);
    editor.setTarget(target());
    ASSERT_TRUE(editor.enter(store, 0)) << editor.error();
    EXPECT_EQ(store.cell(0, 2), "changed") << "the current value, trimmed";
    EXPECT_EQ(lockError(b_, 1), 54);
    editor.release();
    EXPECT_TRUE(canLock(b_, 1)) << b_.GetErrorText();

    // Trailing blanks stay while "RTrim" is off.
    RowEditor untrimmed(a_);
    untrimmed.setTarget(target(false));
    ASSERT_TRUE(untrimmed.enter(store, 0));
    EXPECT_EQ(store.cell(0, 2), "changed  ");
    untrimmed.release();
}

TEST_F(RowEditorTest, ALockedRowIsRefusedNamingItsHolder) {
    RowStore store;
    load(store);
    RowEditor first(a_);
    first.setTarget(target());
    ASSERT_TRUE(first.enter(store, 1));
    RowStore other;
    load(other);
    // A session that reads V$LOCKED_OBJECT and V$SESSION (the DBA) is told who holds the row.
    RowEditor second(dba_);
    second.setTarget(target());
    EXPECT_FALSE(second.enter(other, 1));
    EXPECT_EQ(second.error().rfind("ORA-00054", 0), 0u) << second.error();
    EXPECT_NE(second.error().find("\nロック中のセッション: ユーザー SCOTT / マシン "), std::string::npos)
        << second.error();
    EXPECT_NE(second.error().find(" / プログラム "), std::string::npos) << second.error();
    // One that cannot read them gets the plain error.
    RowEditor third(b_);
    third.setTarget(target());
    EXPECT_FALSE(third.enter(other, 1));
    EXPECT_EQ(third.error().rfind("ORA-00054", 0), 0u) << third.error();
    EXPECT_EQ(third.error().find('\n'), std::string::npos) << third.error();
    // The other row is free.
    EXPECT_TRUE(third.enter(other, 0)) << third.error();
    third.release();
    first.release();
}

TEST_F(RowEditorTest, WritesGoWholeToTheRowOrFailKeepingTheTypedValues) {
    struct Case {
        const char* label;
        const char* id;
        std::string name;
        bool trim;
        bool ok;
        const char* stored;  // NAME of ID 1 afterwards
    } cases[] = {
        {"trailing blanks trimmed", "1", "uno  ", true, true, "uno"},
        {"trailing blanks kept", "1", "uno  ", false, true, "uno  "},
        {"a cleared cell writes NULL", "1", "", true, true, "<null>"},
        {"1,5 is a string the server refuses", "1,5", "x", true, false, "one  "},
        {"20,000 characters are refused, not cut", "1", std::string(20000, 'y'), true, false, "one  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(dba_.Execute("UPDATE SCOTT.T SET NAME = 'one  ' WHERE ID = 1"), 0);
        ASSERT_EQ(dba_.Commit(), 0);
        RowStore store;
        load(store);
        RowEditor editor(a_);
        editor.setTarget(target(c.trim));
        ASSERT_TRUE(editor.enter(store, 0)) << editor.error();
        store.setCell(0, 1, std::string_view(c.id));
        store.setCell(0, 2, std::string_view(c.name));
        EXPECT_EQ(editor.write(store, 0, 0), c.ok) << editor.error();
        if (!c.ok) {
            EXPECT_FALSE(editor.error().empty());
            EXPECT_EQ(store.cell(0, 1), c.id) << "the typed values stay";
            EXPECT_EQ(store.cell(0, 2), c.name);
            EXPECT_FALSE(canLock(b_, 1)) << "the row stays locked";
            editor.release();
        } else {
            EXPECT_TRUE(canLock(b_, 1)) << "committed";
        }
        EXPECT_EQ(nameOf(b_, 1), c.stored);
    }
}

TEST_F(RowEditorTest, TheNewLineIsInsertedWithItsRowidOrWithoutBeforeOracle8) {
    for (const int version : {190, 73}) {
        SCOPED_TRACE(version);
        RowStore store;
        load(store);
        RowEditor editor(a_);
        editor.setTarget(target(true, version));
        const std::size_t line = store.rowCount() - 1;
        const std::string id = std::to_string(version);
        store.setCell(line, 1, std::string_view(id));
        store.setCell(line, 2, std::string_view("new"));
        ASSERT_TRUE(editor.write(store, line, 3)) << editor.error();
        EXPECT_FALSE(store.isNewLine(line));
        EXPECT_EQ(store.number(line), 3u);
        EXPECT_EQ(RowEditor::hasRowid(store, line), version >= 80);
        EXPECT_EQ(nameOf(b_, version), "new");
        if (version >= 80) {
            ASSERT_TRUE(editor.enter(store, line)) << editor.error();
            editor.release();
        }
    }
}

TEST_F(RowEditorTest, DeletesWaitForTheCallerAndAFailureUndoesThemAll) {
    RowStore store;
    load(store);
    RowEditor editor(a_);
    editor.setTarget(target());
    const std::size_t both[] = {0, 1};
    EXPECT_EQ(editor.deleteRows(store, both), 2);
    a_.Rollback();
    EXPECT_EQ(nameOf(b_, 2), "two") << "rolled back";

    // A row without a ROWID among them: the ones before it are undone too.
    store.setCell(1, 0, std::nullopt);
    EXPECT_EQ(editor.deleteRows(store, both), -1);
    EXPECT_EQ(editor.error(), kNoRowidText);
    EXPECT_EQ(nameOf(b_, 1), "one  ");
    EXPECT_TRUE(canLock(b_, 1)) << "nothing stays uncommitted";
}

}  // namespace
}  // namespace grid

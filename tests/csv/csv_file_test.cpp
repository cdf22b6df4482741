// The CSV export and load on local databases: the edge cases of the files, the commits, the
// keys, the encodings and the round trip of the sample database's type table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/sql_text.h"
#include "core/catalog_queries/detail_queries.h"
#include "csv/csv_export.h"
#include "csv/csv_load.h"
#include "db/oci_session.h"
#include "db/row_loop.h"
#include "localdb/sample/sample_database.h"
#include "tests/support/temp_folder.h"

namespace csv {
namespace {

// Exports and loads CSV files on a local database in a temporary folder and compares exact file
// bytes and table rows. The fixture fills T with three rows that bring trailing blanks, NULLs and
// Japanese text with quotes, and fixes the session's date format, which export and load then
// share. Tests pass an export description or a CSV text in, check the result struct and then query
// the table. The last test sends the sample database's type table through both directions. Files
// are opened in binary mode so that CR LF stays as written.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every row of `sql` as tab-joined texts ("<NULL>" for NULL).
std::vector<std::string> rowsOf(COciSession& s, const std::string& sql) {
    std::vector<std::string> rows;
    const int rc = ruko::db::forEachRow(s, sql, [&](COciCursor& c) {
        std::string row;
        for (int i = 0; i < s.GetColumnCount(c); ++i)
            row += (i ? "\t" : "") + std::string(s.IsNull(c, i) ? "<NULL>" : s.GetText(c, i));
        rows.push_back(row);
    });
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value; after an error the caller gets the rows read so far.
    EXPECT_EQ(rc, 0) << sql << ": " << s.GetErrorText();
    return rows;
}

class CsvFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        const std::string service = folder_.service();
        ASSERT_EQ(session_.Logon("SYSTEM", "manager", service.c_str()), 0) << session_.GetErrorText();
        // The commit comes before the tests start, so a load that rolls back leaves these rows in
        // place. CODE is padded to four bytes: A gains three blanks, while か, three bytes in
        // UTF-8, gains one. The date format is set last because the insert spells out its own.
        for (const char* sql : {
                 "CREATE TABLE T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40), CODE CHAR(4), D DATE)",
                 "INSERT INTO T VALUES (1, 'one  ', 'A', TO_DATE('2024-01-02 03:04:05', 'YYYY-MM-DD "
                 "HH24:MI:SS'))",
                 "INSERT INTO T VALUES (2, NULL, NULL, NULL)",
                 "INSERT INTO T VALUES (3, '日本語, \"引用\"', 'か', NULL)",
                 "COMMIT",
                 "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY/MM/DD HH24:MI:SS'",
             })
            run(sql);
    }

    void run(const std::string& sql) {
        ASSERT_EQ(session_.Execute(sql), 0) << sql << ": " << session_.GetErrorText();
    }

    // Describes T in full for an export. The trailing ORDER BY fixes the row order that exact file
    // comparisons rely on, and a limit of -1 means no limit.
    ExportSpec spec(CsvFormat format, int limit = -1) {
        ExportSpec s;
        s.columns = {{"ID", "NUMBER", ""}, {"NAME", "VARCHAR2", ""}, {"CODE", "CHAR", ""}, {"D", "DATE", ""}};
        s.query = exportQuery(s.columns, "SYSTEM", "T", " ORDER BY \"ID\"");
        s.format = format;
        s.rowLimit = limit;
        return s;
    }

    std::vector<TableColumn> list() const {
        return {
            {"ID", "NUMBER", true}, {"NAME", "VARCHAR2", true}, {"CODE", "CHAR", true}, {"D", "DATE", true}};
    }

    LoadResult load(const std::string& text, LoadOptions options, const std::string& table = "T") {
        const std::string path = folder_.file("in.csv");
        writeFile(path, text);
        return loadCsvFile(session_, "SYSTEM", table, list(), options, path);
    }

    ruko::test::TempFolder folder_{"ruko-csv"};
    // Declared after the folder and so destroyed before it, while the database files still exist.
    COciSession session_;
};

TEST_F(CsvFileTest, ExportFiles) {
    struct Case {
        CsvFormat format;
        int limit;
        int rows;
        std::string file;
    };
    // Format members run header, separator, delimiter, encoding. In the first case NAME loses its
    // two trailing blanks while the CHAR column keeps its padding, and row 2 with three NULLs
    // comes out as 2,,, without delimiters.
    const Case cases[] = {
        {{0, 0, 0, Encoding::Utf8},
         -1,
         3,
         "\"ID\",\"NAME\",\"CODE\",\"D\"\r\n1,\"one\",\"A   \",\"2024/01/02 03:04:05\"\r\n2,,,\r\n"
         "3,\"日本語, \"\"引用\"\"\",\"か \",\r\n"},
        // Header off, TAB, no delimiter.
        {{1, 1, 2, Encoding::Utf8}, 2, 2, "1\tone\tA   \t2024/01/02 03:04:05\r\n2\t\t\t\r\n"},
        // A limit of 0: the header line only.
        {{0, 0, 1, Encoding::Utf8}, 0, 0, "'ID','NAME','CODE','D'\r\n"},
    };
    for (const Case& c : cases) {
        const std::string path = folder_.file("out.csv");
        const ExportResult r = writeCsvFile(session_, spec(c.format, c.limit), path);
        EXPECT_EQ(r.outcome, ExportResult::Outcome::Done) << r.error;
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_EQ(readFile(path), c.file);
    }
}

TEST_F(CsvFileTest, ExportFailuresAreReported) {
    ExportSpec s = spec({0, 0, 2, Encoding::Utf8});
    // The column list stays valid, so the header, which is built from it, is already written when
    // the query fails.
    s.query = "SELECT NOPE FROM T";
    const std::string path = folder_.file("out.csv");
    ExportResult r = writeCsvFile(session_, s, path);
    EXPECT_EQ(r.outcome, ExportResult::Outcome::QueryFailed);
    EXPECT_NE(r.error.find("ORA-"), std::string::npos) << r.error;
    EXPECT_EQ(readFile(path), "ID,NAME,CODE,D\r\n");  // the header stays

    EXPECT_EQ(writeCsvFile(session_, spec({}), folder_.file("no/such/dir.csv")).outcome,
              ExportResult::Outcome::FileNotOpened);

    // A character that CP932 lacks stops the export at its row; nothing of that row is written.
    run("INSERT INTO T VALUES (4, 'emoji 😀', NULL, NULL)");
    // The header is off, so the three line ends counted below stand for rows 1 to 3 in full.
    r = writeCsvFile(session_, spec({1, 0, 0, Encoding::Cp932}), path);
    EXPECT_EQ(r.outcome, ExportResult::Outcome::NotConvertible);
    EXPECT_EQ(r.rows, 3);
    const std::string written = readFile(path);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3);
}

TEST_F(CsvFileTest, EachEncodingWritesAndReadsJapaneseText) {
    struct Case {
        Encoding encoding;
        std::string bytes;  // the file's line of row 3
    };
    // The row's bytes are the same with and without a mark, since the mark stands once at the
    // file's start. In CP932 か takes two bytes but still has one blank after it: the padding was
    // made in the database, before the conversion.
    const Case cases[] = {
        {Encoding::Utf8, "3,\"日本語, \"\"引用\"\"\",\"か \",\r\n"},
        {Encoding::Utf8Bom, "3,\"日本語, \"\"引用\"\"\",\"か \",\r\n"},
        {Encoding::Cp932, "3,\"\x93\xFA\x96\x7B\x8C\xEA, \"\"\x88\xF8\x97\x70\"\"\",\"\x82\xA9 \",\r\n"},
    };
    const std::vector<std::string> original = rowsOf(session_, "SELECT * FROM T ORDER BY ID");
    for (const Case& c : cases) {
        const std::string path = folder_.file("enc.csv");
        ASSERT_EQ(writeCsvFile(session_, spec({0, 0, 0, c.encoding}), path).outcome,
                  ExportResult::Outcome::Done);
        const std::string file = readFile(path);
        EXPECT_EQ(file.starts_with("\xEF\xBB\xBF"), c.encoding == Encoding::Utf8Bom);
        EXPECT_TRUE(file.ends_with(c.bytes)) << encodingName(c.encoding);

        run("CREATE TABLE U (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40), CODE CHAR(4), D DATE)");
        LoadOptions options;
        options.format = {0, 0, 0, c.encoding};
        // With the load's own trimming off, blanks missing from U can only have been lost in the
        // export.
        options.rtrim = false;
        LoadResult r = loadCsvFile(session_, "SYSTEM", "U", list(), options, path);
        ASSERT_EQ(r.outcome, LoadResult::Outcome::Done) << r.error;
        EXPECT_EQ(r.rows, 3);
        std::vector<std::string> loaded = rowsOf(session_, "SELECT * FROM U ORDER BY ID");
        // VARCHAR2 lost its trailing blanks in the export ("RTrim").
        std::vector<std::string> expected = original;
        expected[0].replace(expected[0].find("one  "), 5, "one");
        EXPECT_EQ(loaded, expected) << encodingName(c.encoding);
        // A file with a byte-order mark reads as UTF-8 whatever the setting says.
        if (c.encoding == Encoding::Utf8Bom) {
            run("DELETE FROM U");
            options.format.encoding = Encoding::Cp932;
            r = loadCsvFile(session_, "SYSTEM", "U", list(), options, path);
            EXPECT_EQ(r.outcome, LoadResult::Outcome::Done) << r.error;
            EXPECT_EQ(rowsOf(session_, "SELECT * FROM U ORDER BY ID"), expected);
        }
        run("DROP TABLE U");
    }
    // A CP932 file read as UTF-8 stops at its line and loads nothing.
    LoadOptions options;
    options.format.header = 1;
    run("DELETE FROM T");
    // Committed first, because a failed load rolls back and would bring the deleted rows back with
    // it.
    run("COMMIT");
    const LoadResult r = load("5,\"ok\",,\r\n6,\"\x93\xFA\",,\r\n", options);
    EXPECT_EQ(r.outcome, LoadResult::Outcome::NotReadable);
    EXPECT_EQ(r.line, 2);
    EXPECT_TRUE(rowsOf(session_, "SELECT * FROM T").empty());
}

TEST_F(CsvFileTest, CommitEveryHundredWithAFailureAtLine250) {
    run("DELETE FROM T");
    run("COMMIT");
    std::string file;
    for (int i = 1; i <= 300; ++i)
        file += (i == 250 ? "1" : std::to_string(i)) + ",x,,\r\n";  // 250: a duplicate key
    LoadOptions options;
    options.format.header = 1;
    options.commit = 1;
    const LoadResult r = load(file, options);
    EXPECT_EQ(r.outcome, LoadResult::Outcome::StatementFailed);
    EXPECT_EQ(r.rows, 249);
    EXPECT_EQ(r.committed, 200);
    EXPECT_EQ(r.line, 250);
    EXPECT_NE(r.error.find("ORA-00001"), std::string::npos) << r.error;
    EXPECT_EQ(rowsOf(session_, "SELECT COUNT(*) , MAX(ID) FROM T"), (std::vector<std::string>{"200\t200"}));

    // Once at the end: a failure rolls everything back.
    run("DELETE FROM T");
    run("COMMIT");
    options.commit = 0;
    // The row count tells how far the load got, not what remains: 249 were inserted and none is
    // kept.
    EXPECT_EQ(load(file, options).rows, 249);
    EXPECT_EQ(rowsOf(session_, "SELECT COUNT(*) FROM T"), (std::vector<std::string>{"0"}));
}

TEST_F(CsvFileTest, KeysUpdateInsertAndLeaveRows) {
    LoadOptions options;
    // Five key slots, with unused ones empty. The default format expects a header line, and its
    // headings decide which column each field goes to.
    options.keys = {"id", "", "", "", ""};
    // Headings in another case than the keys; row 1 updated, row 9 inserted.
    LoadResult r = load("\"ID\",\"NAME\"\r\n1,\"uno\"\r\n9,\"nine\"\r\n", options);
    ASSERT_EQ(r.outcome, LoadResult::Outcome::Done) << r.error;
    EXPECT_EQ(r.rows, 2);
    // An update touches the file's columns alone, so row 1 keeps its CODE; the inserted row 9 gets
    // NULL there.
    EXPECT_EQ(rowsOf(session_, "SELECT ID, NAME, CODE FROM T ORDER BY ID"),
              (std::vector<std::string>{"1\tuno\tA   ", "2\t<NULL>\t<NULL>", "3\t日本語, \"引用\"\tか ",
                                        "9\tnine\t<NULL>"}));

    // An empty key value is tested with IS NULL: the row whose NAME is NULL is updated.
    options.keys = {"NAME", "", "", "", ""};
    // Row 2 is the one row without a NAME, so it is hit, and its new CODE is padded to four.
    r = load("NAME,CODE\r\n,\"ZZ\"\r\n", options);
    ASSERT_EQ(r.outcome, LoadResult::Outcome::Done) << r.error;
    EXPECT_EQ(rowsOf(session_, "SELECT CODE FROM T WHERE ID = 2"), (std::vector<std::string>{"ZZ  "}));

    // Every column a key: a matching row is left as it is and counted, another inserted.
    options.keys = {"ID", "CODE", "", "", ""};
    // ZZ must match the stored value with its two blanks, or row 2 would count as new and break
    // the primary key.
    r = load("ID,CODE\r\n2,ZZ\r\n10,Q\r\n", options);
    ASSERT_EQ(r.outcome, LoadResult::Outcome::Done) << r.error;
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(rowsOf(session_, "SELECT ID, CODE FROM T WHERE ID IN (2, 10) ORDER BY ID"),
              (std::vector<std::string>{"2\tZZ  ", "10\tQ   "}));

    // A failed UPDATE hands over its text.
    options.keys = {"ID", "", "", "", ""};
    // Row 1 exists, so the load chooses the UPDATE, and the bad date makes it fail. The statement
    // handed over has the values written in as literals.
    r = load("ID,D\r\n1,\"not a date\"\r\n", options);
    EXPECT_EQ(r.outcome, LoadResult::Outcome::StatementFailed);
    EXPECT_EQ(r.statement, "UPDATE \"SYSTEM\".\"T\" SET \"D\" = 'not a date' WHERE \"ID\" = '1'");
}

TEST_F(CsvFileTest, PriorityOneSkipsTheNamesAndTakesTheMarkedColumns) {
    run("DELETE FROM T");
    LoadOptions options;
    options.priority = 1;
    const std::string path = folder_.file("in.csv");
    // The first line matches no column of T, so the load can succeed just by skipping it and
    // filling columns by position.
    writeFile(path, "\"whatever\",\"names\"\r\n7,\"seven\"\r\n");
    std::vector<TableColumn> marked = list();
    marked[2].marked = marked[3].marked = false;
    const LoadResult r = loadCsvFile(session_, "SYSTEM", "T", marked, options, path);
    ASSERT_EQ(r.outcome, LoadResult::Outcome::Done) << r.error;
    EXPECT_EQ(rowsOf(session_, "SELECT ID, NAME FROM T"), (std::vector<std::string>{"7\tseven"}));
}

TEST(CsvRoundTrip, TypeSampleAndAwkwardValuesComeBackIdentical) {
    ruko::test::TempFolder folder("ruko-csv-sample");
    ASSERT_TRUE(folder.ok());
    localdb::OraError err;
    ASSERT_TRUE(localdb::buildSampleDatabase(folder.file(), err)) << err.text();
    COciSession s;
    const std::string service = folder.service();
    ASSERT_EQ(s.Logon("SCOTT", "tiger", service.c_str()), 0) << s.GetErrorText();
    // Rows with both kinds of quote, the separators and different line ends. The export writes LF
    // as CR LF and the reader drops one CR before a line end, so a stored CR LF and a last lone CR
    // survive the trip. WHERE 1 = 0 copies the columns without rows.
    for (const char* sql : {
             "INSERT INTO TYPE_SAMPLE (ID, TEXT_VAR, TEXT_FIXED, NOTES) VALUES (10, 'a \"quoted\", 2 parts', "
             "'x''y', 'line 1\nline 2\r\nline 3\r')",
             "INSERT INTO TYPE_SAMPLE (ID, TEXT_VAR, NOTES) VALUES (11, '日本語	TAB', '''single'' "
             "\"double\"')",
             "CREATE TABLE TYPE_COPY AS SELECT * FROM TYPE_SAMPLE WHERE 1 = 0",
             "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY/MM/DD HH24:MI:SS'",
         })
        ASSERT_EQ(s.Execute(sql), 0) << sql << ": " << s.GetErrorText();

    ExportSpec spec;
    std::vector<TableColumn> list;
    using catalog::kTableColumns;
    ASSERT_EQ(ruko::db::forEachRow(s, ruko::fillLiterals(kTableColumns.text, {"SCOTT", "TYPE_SAMPLE"}),
                                   [&](COciCursor& c) {
                                       const std::string name =
                                           s.GetText(c, catalog::columnIndex(kTableColumns, "COLUMN_NAME"));
                                       const std::string type =
                                           s.GetText(c, catalog::columnIndex(kTableColumns, "DATA_TYPE"));
                                       spec.columns.push_back({name, type, ""});
                                       list.push_back({name, type, true});
                                   }),
              0);
    ASSERT_EQ(spec.columns.size(), 11u);
    spec.query = exportQuery(spec.columns, "SCOTT", "TYPE_SAMPLE", "");
    spec.rtrim = false;
    for (const int delimiter : {0, 1}) {
        for (const Encoding encoding : {Encoding::Utf8, Encoding::Cp932}) {
            // One number serves as separator and delimiter: 0 pairs the comma with double quotes,
            // 1 the TAB with single quotes, so both awkward rows meet their own special
            // characters.
            spec.format = {0, delimiter, delimiter, encoding};
            const std::string path = folder.file("types.csv");
            const ExportResult written = writeCsvFile(s, spec, path);
            ASSERT_EQ(written.outcome, ExportResult::Outcome::Done) << written.error;
            EXPECT_EQ(written.rows, 6);
            LoadOptions options;
            options.format = spec.format;
            options.rtrim = false;
            const LoadResult loaded = loadCsvFile(s, "SCOTT", "TYPE_COPY", list, options, path);
            ASSERT_EQ(loaded.outcome, LoadResult::Outcome::Done) << loaded.error << " line " << loaded.line;
            EXPECT_EQ(loaded.rows, 6);
            const std::vector<std::string> original = rowsOf(s, "SELECT * FROM TYPE_SAMPLE ORDER BY ID");
            const std::vector<std::string> copy = rowsOf(s, "SELECT * FROM TYPE_COPY ORDER BY ID");
            ASSERT_EQ(copy.size(), original.size());
            for (std::size_t i = 0; i < copy.size(); ++i)
                EXPECT_EQ(copy[i], original[i]) << "row " << i << ", delimiter " << delimiter;
            // Without this the next round would add its rows to these and compare 12 with 6.
            ASSERT_EQ(s.Execute("DELETE FROM TYPE_COPY"), 0);
        }
    }
}

}  // namespace
}  // namespace csv

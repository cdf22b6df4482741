// The CSV text without a database: the export's lines, the readers' fields and the load's
// values and statements.
#include <gtest/gtest.h>

#include <sstream>

#include "csv/csv_command.h"
#include "csv/csv_export.h"
#include "csv/csv_load.h"
#include "csv/csv_reader.h"
#include "csv/load_choices.h"

namespace csv {
namespace {

// Checks the rules of the CSV text without a database by comparing exact strings. On the way out,
// headings, a query and data fields are formed from a column list; on the way in, LineSource
// decodes and counts lines, DataRecordReader cuts them into fields, and StatementBuilder turns a
// record into insert, count and update statements. Command parsing and key choices follow. In a
// format, header 0 writes headings and 1 leaves them out; separator 0 is a comma and 1 a TAB;
// delimiter 0 is a double quote, 1 a single quote and 2 none.
CsvFormat format(int header, int separator, int delimiter) {
    return {header, separator, delimiter, Encoding::Utf8};
}

const std::vector<CsvColumn> kColumns = {
    {"ID", "NUMBER", "番号"}, {"NAME", "VARCHAR2", ""}, {"CODE", "CHAR", "符号"}};

TEST(CsvExportLines, HeaderEnclosesEveryHeadingAndPrefersComments) {
    EXPECT_EQ(headerLine(kColumns, format(0, 0, 0), false), "\"ID\",\"NAME\",\"CODE\"\r\n");
    EXPECT_EQ(headerLine(kColumns, format(0, 1, 2), false), "ID\tNAME\tCODE\r\n");
    // A column without a comment keeps its name.
    EXPECT_EQ(headerLine(kColumns, format(0, 0, 1), true), "'番号','NAME','符号'\r\n");
}

TEST(CsvExportLines, QueryTurnsDatesAndNumbersToTextAndQuotesNames) {
    const std::vector<CsvColumn> columns = {
        {"ID", "NUMBER", ""}, {"D", "DATE", ""}, {"A\"B", "VARCHAR2", ""}};
    // Dates go through TO_CHAR and so follow the session's date format. A quote inside a name is
    // doubled, and the text after the table is appended as given, down to its last blank.
    EXPECT_EQ(
        exportQuery(columns, "APP", "T", " WHERE \"ID\" = 1 "),
        "SELECT TO_CHAR( \"ID\" ) , TO_CHAR( \"D\" ) , \"A\"\"B\" FROM \"APP\".\"T\" WHERE \"ID\" = 1 ");
}

TEST(CsvExportLines, DataFields) {
    struct Case {
        const char* value;
        bool isNull;
        const char* type;
        CsvFormat format;
        bool rtrim;
        const char* field;
        // Counts fields which the reader would split or misread: without a delimiter, a value that
        // holds the separator or a line break.
        int unreadable;
    };
    // 12,5 shows the rule for numbers: with a comma separator it needs quotes, with a TAB it does
    // not, and with no delimiter it is written as it is and counted as unreadable.
    const Case cases[] = {
        {"", true, "VARCHAR2", format(0, 0, 0), true, "", 0},                  // NULL: nothing at all
        {"12.5", false, "NUMBER", format(0, 0, 0), true, "12.5", 0},           // never enclosed
        {"12.5", false, "number", format(0, 0, 1), true, "12.5", 0},           // ignoring case
        {"12,5", false, "NUMBER", format(0, 0, 0), true, "\"12,5\"", 0},       // a decimal comma
        {"12,5", false, "NUMBER", format(0, 1, 0), true, "12,5", 0},           // TAB separates
        {"12,5", false, "NUMBER", format(0, 0, 2), true, "12,5", 1},           // cannot be read back
        {"ab  ", false, "VARCHAR2", format(0, 0, 0), true, "\"ab\"", 0},       // RTrim: VARCHAR2
        {"ab  ", false, "CHAR", format(0, 0, 0), true, "\"ab  \"", 0},         // CHAR keeps blanks
        {"ab \t", false, "VARCHAR2", format(0, 0, 0), false, "\"ab \t\"", 0},  // RTrim off
        {"say \"hi\"", false, "VARCHAR2", format(0, 0, 0), true, "\"say \"\"hi\"\"\"", 0},
        {"it's", false, "VARCHAR2", format(0, 0, 1), true, "'it''s'", 0},
        {"it's \"x\"", false, "VARCHAR2", format(0, 0, 1), true, "'it''s \"x\"'", 0},
        {"a\nb", false, "VARCHAR2", format(0, 0, 0), true, "\"a\r\nb\"", 0},  // LF as CR LF
        {"a,b", false, "VARCHAR2", format(0, 0, 2), true, "a,b", 1},          // cannot be read back
        {"a,b", false, "VARCHAR2", format(0, 1, 2), true, "a,b", 0},          // TAB separates
        {"a\tb", false, "VARCHAR2", format(0, 1, 2), true, "a\tb", 1},
        {"a\nb", false, "VARCHAR2", format(0, 1, 2), true, "a\r\nb", 1},
        {"2024/01/02", false, "DATE", format(0, 0, 0), true, "\"2024/01/02\"", 0},
    };
    for (const Case& c : cases) {
        std::string line;
        int unreadable = 0;
        appendDataField(line, c.value, c.isNull, c.type, c.format, c.rtrim, unreadable);
        EXPECT_EQ(line, c.field) << c.value << " " << c.type;
        EXPECT_EQ(unreadable, c.unreadable) << c.value << " " << c.type;
    }
}

// The fields of the first record of `file`, reading `count` of them.
std::vector<std::string> fieldsOf(const std::string& file, const CsvFormat& f, int count,
                                  int* nextLine = nullptr) {
    std::istringstream in(file);
    LineSource lines(in, f.encoding);
    DataRecordReader reader(lines, f);
    std::vector<std::string> fields;
    if (!reader.nextRecord()) return {"<no record>"};
    for (int i = 0; i < count; ++i) fields.push_back(reader.nextField());
    // Asking for the next record also passes over fields not read so far; its starting line shows
    // how many lines the first one took.
    if (nextLine != nullptr) *nextLine = reader.nextRecord() ? reader.recordLine() : 0;
    return fields;
}

TEST(CsvReader, DataFields) {
    using V = std::vector<std::string>;
    struct Case {
        const char* file;
        CsvFormat format;
        int count;
        V fields;
        int nextLine;  // where the next record starts; 0: none
    };
    const Case cases[] = {
        {"1,\"a\",b\r\n2\r\n", format(0, 0, 0), 3, {"1", "a", "b"}, 2},
        {"\r\nx\r\n", format(0, 0, 0), 2, {"", ""}, 2},                            // an empty line
        {"\"\",x\r\n", format(0, 0, 0), 2, {"", "x"}, 0},                          // two delimiters: empty
        {"\"a,b\",c\r\n", format(0, 0, 0), 2, {"a,b", "c"}, 0},                    // separator inside
        {"\"say \"\"hi\"\"\",z\r\n", format(0, 0, 0), 2, {"say \"hi\"", "z"}, 0},  // doubled: one
        {"'it''s',\"q\"\r\n", format(0, 0, 1), 2, {"it's", "\"q\""}, 0},
        {"\"ab\"cd\",e\r\n", format(0, 0, 0), 2, {"ab\"cd", "e"}, 0},                      // never doubled
        {"\"l1\r\nl2\r\nl3\",x\r\nnext\r\n", format(0, 0, 0), 2, {"l1\nl2\nl3", "x"}, 4},  // multi-line
        {"\"a\rb\r\r\nc\",d\n", format(0, 0, 0), 2, {"a\rb\r\nc", "d"}, 0},                // what was removed
        // Never closed: the record takes the rest of the file, the delimiter is then ordinary.
        {"\"open,x\r\nrest\r\nend", format(0, 0, 0), 2, {"open", "x\nrest\nend"}, 0},
        {"\"a,b\",c\r\n", format(0, 0, 2), 3, {"\"a", "b\"", "c"}, 0},  // none: ordinary
        {"\"a\r\nb\"\r\n", format(0, 0, 2), 1, {"\"a"}, 2},             // none: not joined
        {"a\tb,c\r\n", format(0, 1, 0), 3, {"a", "b,c", ""}, 0},        // TAB; missing: empty
        {"a,b,c,d\r\n", format(0, 0, 0), 2, {"a", "b"}, 0},             // extra ignored
        {"a,\"x\r\nb\r\n", format(0, 0, 0), 1, {"a"}, 2},               // an unread field never joins lines
    };
    for (const Case& c : cases) {
        int nextLine = -1;
        EXPECT_EQ(fieldsOf(c.file, c.format, c.count, &nextLine), c.fields) << c.file;
        EXPECT_EQ(nextLine, c.nextLine) << c.file;
    }
}

TEST(CsvReader, RecordLongerThanTheOldBufferIsReadWhole) {
    const std::string big(200000, 'x');
    const std::string file = "\"" + big + "\r\n" + big + "\",2\r\n";
    EXPECT_EQ(fieldsOf(file, format(0, 0, 0), 2), (std::vector<std::string>{big + "\n" + big, "2"}));
}

TEST(CsvReader, HeaderEndsAtTheFirstEmptyHeadingAndTakesAtMostTheListsCount) {
    using V = std::vector<std::string>;
    // The last argument caps the headings: three with a cap of 2 give two. An empty heading ends
    // the list before that, so ID,,NAME gives ID alone and NAME is not reached.
    EXPECT_EQ(splitHeader("\"ID\",\"NAME\",\"X\"", format(0, 0, 0), 2), (V{"ID", "NAME"}));
    EXPECT_EQ(splitHeader("ID,,NAME", format(0, 0, 0), 5), (V{"ID"}));
    EXPECT_EQ(splitHeader(",ID", format(0, 0, 0), 5), V{});
    EXPECT_EQ(splitHeader("\"A\"\"B\"\tC", format(0, 1, 0), 5), (V{"A\"B", "C"}));
}

TEST(CsvReader, EncodingsAndByteOrderMark) {
    struct Case {
        std::string file;
        Encoding asked;
        std::string first;
        bool failed;
    };
    // A byte-order mark outranks the encoding asked for. In CP932 the bytes 81 5C make one
    // character, so 5C counts as a backslash only where it doesn't follow a lead byte.
    const Case cases[] = {
        {"\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC\r\n", Encoding::Cp932, "日本", false},  // a mark: UTF-8
        {"\x93\xFA\x96\x7B\r\n", Encoding::Cp932, "日本", false},
        {"\xE6\x97\xA5\xE6\x9C\xAC\r\n", Encoding::Utf8, "日本", false},
        {"\x93\xFA\x96\x7B\r\n", Encoding::Utf8, "", true},   // not UTF-8: stops, nothing guessed
        {"\x5C\x81\x5C\r\n", Encoding::Cp932, "\\―", false},  // a trail byte 0x5C is no backslash
    };
    for (const Case& c : cases) {
        std::istringstream in(c.file);
        LineSource lines(in, c.asked);
        std::string line;
        EXPECT_EQ(lines.next(line), !c.failed) << c.first;
        EXPECT_EQ(lines.failed(), c.failed) << c.first;
        if (!c.failed) {
            EXPECT_EQ(line, c.first);
        }
        // The failing line is counted as well, so an error can name it.
        EXPECT_EQ(lines.lineNumber(), 1);
    }
}

TEST(CsvLoadValues, EmptyIsNullAndOnlyTextLosesTrailingSpace) {
    struct Case {
        const char* field;
        bool number;
        bool rtrim;
        Value value;
    };
    // Trimming needs both the option and a column that is not a number: the blanks of -12.5E+3
    // stay, those of O'Brien go. An empty field is NULL for either kind.
    const Case cases[] = {
        {"", true, true, std::nullopt},
        {"", false, true, std::nullopt},
        {" -12.5E+3 ", true, true, " -12.5E+3 "},  // the server reads a number's blanks
        {"1--", true, true, "1--"},                // bound: never part of the statement
        {"O'Brien  ", false, true, "O'Brien"},
        {"O'Brien  ", false, false, "O'Brien  "},
    };
    for (const Case& c : cases) EXPECT_EQ(loadValue(c.field, c.number, c.rtrim), c.value) << c.field;
}

TEST(CsvLoadStatements, ValuesAreBoundKeysMatchIgnoringCaseAndEmptyKeysTestNull) {
    const std::vector<TableColumn> list = {
        {"ID", "NUMBER", true}, {"Name", "VARCHAR2", true}, {"QTY", "NUMBER", false}};
    // With true the columns are those the file's header names, marked or not, so QTY is taken;
    // with false the marked ones of the list are, which makes two. Names keep the file's spelling:
    // id stays in lower case in the SQL.
    const std::vector<LoadColumn> columns = loadColumns({"id", "Name", "QTY"}, list, true);
    // The number flag needs the list's exact name; keys do not.
    EXPECT_FALSE(columns[0].number);
    EXPECT_TRUE(columns[2].number);
    EXPECT_EQ(loadColumns({}, list, false).size(), 2u);

    using Values = std::vector<Value>;
    const StatementBuilder keyed("APP", "T", columns, {"ID", "", "", "", ""});
    ASSERT_TRUE(keyed.keyCheck());
    // The NULL key becomes IS NULL and uses no placeholder, so the count binds nothing and the
    // update numbers its SET values :1 and :2. The insert binds the NULL like any value.
    RecordStatements s = keyed.build({std::nullopt, "a'b", "3"});
    EXPECT_EQ(s.insert.sql,
              "INSERT INTO \"APP\".\"T\" ( \"id\" , \"Name\" , \"QTY\" ) VALUES (:1 , :2 , :3 )");
    EXPECT_EQ(s.insert.values, (Values{std::nullopt, "a'b", "3"}));
    EXPECT_EQ(s.count.sql, "SELECT COUNT( * ) FROM \"APP\".\"T\" WHERE \"id\" IS NULL");
    EXPECT_EQ(s.count.values, Values{});
    EXPECT_EQ(s.update.sql, "UPDATE \"APP\".\"T\" SET \"Name\" = :1 , \"QTY\" = :2 WHERE \"id\" IS NULL");
    EXPECT_EQ(s.update.values, (Values{"a'b", "3"}));
    EXPECT_EQ(keyed.shownUpdate({"7", "a'b", std::nullopt}),
              "UPDATE \"APP\".\"T\" SET \"Name\" = 'a''b' , \"QTY\" = NULL WHERE \"id\" = '7'");

    // Keys are given as qty, id, but the conditions follow the file's column order.
    const StatementBuilder twoKeys("APP", "T", columns, {"qty", "id", "", "", ""});
    s = twoKeys.build({"1", "x", "2"});
    EXPECT_EQ(s.count.sql, "SELECT COUNT( * ) FROM \"APP\".\"T\" WHERE \"id\" = :1 AND \"QTY\" = :2");
    EXPECT_EQ(s.count.values, (Values{"1", "2"}));
    // SET values are numbered first and keys after them, so the bound list is x, 1, 2 and not the
    // order of the record.
    EXPECT_EQ(s.update.sql, "UPDATE \"APP\".\"T\" SET \"Name\" = :1 WHERE \"id\" = :2 AND \"QTY\" = :3");
    EXPECT_EQ(s.update.values, (Values{"x", "1", "2"}));

    // A CHAR key is compared with a literal (blank-padded), the others bound.
    const std::vector<LoadColumn> fixed =
        loadColumns({"ID", "CODE"}, {{"ID", "NUMBER", true}, {"CODE", "CHAR", true}}, true);
    // The literal takes no placeholder, so the bound values hold ID alone even though CODE is the
    // first key.
    s = StatementBuilder("APP", "T", fixed, {"CODE", "ID", "", "", ""}).build({"1", "it's"});
    EXPECT_EQ(s.count.sql, "SELECT COUNT( * ) FROM \"APP\".\"T\" WHERE \"ID\" = :1 AND \"CODE\" = 'it''s'");
    EXPECT_EQ(s.count.values, Values{"1"});

    // Every column a key: there is nothing to update.
    const StatementBuilder allKeys("APP", "T", columns, {"qty", "NAME", "Id", "", ""});
    // The empty text is the sign for a load to leave a matching row as it is.
    EXPECT_EQ(allKeys.build({"1", "a", std::nullopt}).update.sql, "");

    // A first key slot that names no column: no key check.
    EXPECT_FALSE(StatementBuilder("APP", "T", columns, {"NOPE", "ID", "", "", ""}).keyCheck());
    // A column name from the file stays one identifier.
    EXPECT_EQ(StatementBuilder("A", "T", {{"x\" , \"y", false}}, {}).build({"1"}).insert.sql,
              "INSERT INTO \"A\".\"T\" ( \"x\"\" , \"\"y\" ) VALUES (:1 )");
}

TEST(CsvCommandParse, WordsAndDefaults) {
    std::string error;
    // Names without quotes go to upper case, and a name without an owner gets the one passed in;
    // the file name stays as typed.
    std::optional<CsvCommand> c = parseCsvCommand("UNLOAD emp TO 'e.csv'", "APP", error);
    ASSERT_TRUE(c) << error;
    EXPECT_FALSE(c->load);
    EXPECT_EQ(c->owner + "." + c->name + " " + c->file, "APP.EMP e.csv");
    EXPECT_TRUE(c->format.header == 0 && c->format.separator == 0 && c->format.delimiter == 0 &&
                c->format.encoding == Encoding::Utf8 && c->rowLimit == -1);

    // Keywords work in either case and a last semicolon is accepted. hr becomes HR, the quoted
    // name keeps its case, a doubled quote in the file name becomes one, and limit 0 is a real
    // limit, apart from -1 for none.
    c = parseCsvCommand(
        "unload hr.\"Mixed\" to 'it''s.csv' header off separator tab delimiter none limit 0 "
        "encoding utf8bom;",
        "APP", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->owner + "." + c->name + " " + c->file, "HR.Mixed it's.csv");
    EXPECT_TRUE(c->format.header == 1 && c->format.separator == 1 && c->format.delimiter == 2 &&
                c->format.encoding == Encoding::Utf8Bom && c->rowLimit == 0);

    c = parseCsvCommand("LOAD t FROM 'f' KEY a, \"b\" DELIMITER SINGLE COMMIT EVERY ENCODING CP932", "APP",
                        error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->load && c->commit == 1 && c->format.delimiter == 1 &&
                c->format.encoding == Encoding::Cp932);
    EXPECT_EQ(c->keys, (std::vector<std::string>{"A", "b"}));

    // Wrong because of a missing part, an unquoted or empty file name, a word that belongs to the
    // other command, an unusable choice, or a sixth key where five fit.
    for (const char* bad :
         {"UNLOAD", "UNLOAD t", "UNLOAD t TO f", "UNLOAD t FROM 'f'", "UNLOAD t TO 'f' LIMIT x",
          "UNLOAD t TO 'f' KEY a", "LOAD t FROM 'f' LIMIT 3", "LOAD t FROM 'f' KEY",
          "LOAD t FROM 'f' KEY a, b, c, d, e, f", "LOAD t FROM 'f' COMMIT NEVER",
          "UNLOAD t TO 'f' ENCODING LATIN1", "UNLOAD t TO ''"}) {
        EXPECT_FALSE(parseCsvCommand(bad, "APP", error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_TRUE(isCsvCommand(" load t from 'x'"));
    EXPECT_FALSE(isCsvCommand("LOADER t"));
}

TEST(CsvLoadDialogLogic, KeysMoveUpOverGapsAndChoicesFollowItemOrder) {
    using Keys = std::array<std::string, kKeySlots>;
    // Blanks round a key are cut and later keys move up in order: E goes from the fifth slot to
    // the second. A slot with just a TAB counts as empty.
    EXPECT_EQ(closeKeyGaps({"", " B ", "", "", "E"}), (Keys{"B", "E", "", "", ""}));
    EXPECT_EQ(closeKeyGaps({"", "", "", "", "E"}), (Keys{"E", "", "", "", ""}));
    EXPECT_EQ(closeKeyGaps({"A", "\t", "C", "", ""}), (Keys{"A", "C", "", "", ""}));
    const std::vector<grid::ConditionColumn> marked = {{"10", "ALPHA", "NUMBER"}, {"2", "ZULU", "CHAR"}};
    EXPECT_EQ(keyChoices(marked, true), (std::vector<std::string>{"ALPHA", "ZULU"}));
    // The first member is compared as a number: 2 comes before 10, where text order would put 10
    // first.
    EXPECT_EQ(keyChoices(marked, false), (std::vector<std::string>{"ZULU", "ALPHA"}));
}

}  // namespace
}  // namespace csv

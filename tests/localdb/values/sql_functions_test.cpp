// The SQL functions through SQLite itself: results, NULL rules and ORA- errors, and that no
// argument of any kind crashes a function.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "localdb/functions/register_functions.h"
#include "localdb/types/number_arith.h"
#include "localdb/types/number_bytes.h"

namespace localdb {
namespace {

// Runs SQL expressions on an in-memory SQLite connection that carries the Oracle-style functions
// and compares one text form of each result with the expected one. Every test gets its own
// connection, opened in SetUp and closed in TearDown, so no state passes between tests. A table
// row hands its expression to eval, which prepares, steps, renders and finalizes it; values and
// error messages both come back as plain strings, so one EXPECT_EQ serves for either. The last
// test builds its calls from kOracleFunctions instead and looks for exceptions and internal errors
// rather than for exact results.
class SqlFunctions : public ::testing::Test {
  protected:
    // A failed ASSERT here makes the framework skip the test body but still run TearDown, so eval
    // is never called on a connection without the functions.
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        OraError err;
        // The error text is streamed only if registration returns false.
        ASSERT_TRUE(registerOracleFunctions(db_, nullptr, err)) << err.text();
    }
    // sqlite3_close refuses to close while a statement is still open, so eval has to finalize each
    // one it prepares. Closing a null handle does nothing.
    void TearDown() override { sqlite3_close(db_); }

    // The first column of the first row as text ("NULL" for NULL, "n:" and Oracle's text for
    // a NUMBER, "i:" and "r:" for SQLite's own INTEGER and REAL), or the error message.
    std::string eval(const std::string& expr) {
        // A failed prepare leaves this null, so the early return below has nothing to finalize.
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT " + expr;
        // Mistakes SQLite finds while compiling, such as an unknown function name, end here. Their
        // message is returned like a result and shows up in the failed comparison.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(db_);
        std::string out;
        // A SELECT without FROM gives one row, so a single step runs the function; an error it
        // raises makes this step return something other than SQLITE_ROW.
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            // The type must be read before sqlite3_column_text, which may convert the value in
            // place and leave the type undefined.
            const int type = sqlite3_column_type(st, 0);
            // NULL is split off first because sqlite3_column_text returns a null pointer for it,
            // which std::string must not be built from.
            if (type == SQLITE_NULL)
                out = "NULL";
            else
                out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // The prefix keeps equal digits of different types apart: an INTEGER 3 gives "i:3", a
            // NUMBER 3 gives "n:3" and the text '3' gives "3".
            if (type == SQLITE_INTEGER) out = "i:" + out;
            if (type == SQLITE_FLOAT) out = "r:" + out;
            Decimal number;
            // Bytes that do not decode as a NUMBER keep the text already copied into out. As out
            // owns that copy, asking for the blob now cannot invalidate it.
            if (type == SQLITE_BLOB &&
                decodeNumber(static_cast<const unsigned char*>(sqlite3_column_blob(st, 0)),
                             static_cast<std::size_t>(sqlite3_column_bytes(st, 0)), number))
                out = "n:" + decimalText(number);
        } else {
            // The message belongs to the connection and a later call may replace it, so it is
            // copied before the statement is finalized.
            out = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* db_ = nullptr;
};

// Looks every row up again by its own names. The Oracle lookup must give back the very same row,
// so two rows sharing an Oracle name would fail here: the lookup can return only one of them.
TEST_F(SqlFunctions, EveryTableRowIsRegistered) {
    for (const FunctionSignature& s : kOracleFunctions) {
        EXPECT_NE(findFunctionSignature(s.sqliteName), nullptr);
        // A row may have no Oracle name; such a function is looked up by its SQLite name alone.
        if (s.oracleName) {
            EXPECT_EQ(findOracleFunction(s.oracleName), &s);
        }
    }
    EXPECT_EQ(findOracleFunction("NO_SUCH"), nullptr);
}

TEST_F(SqlFunctions, ConversionsFollowOracle) {
    struct Case {
        const char* expr;
        const char* result;
    };
    // A fraction has no zero before the point, and the space before 1,234.50 is the place of the
    // sign. A two-digit year can fall in either century: 99 gives 1999, 20 gives 2020. A NULL
    // format gives NULL, and so does an empty text. In the last rows 4097 goes into a ROWID and
    // comes back when the same first number is given; another number gives -1, not an error.
    const Case cases[] = {
        {"ora_to_char(0.5)", ".5"},
        {"ora_to_char(-12)", "-12"},
        {"ora_to_char(1234.5, '9,999.00')", " 1,234.50"},
        {"ora_to_char('2020-03-05 14:07:09', 'YYYY/MM/DD HH24:MI')", "2020/03/05 14:07"},
        {"ora_to_char('abc')", "abc"},
        {"ora_to_char(5, NULL)", "NULL"},
        {"ora_to_char_date('2020-03-05 14:07:09')", "20-03-05"},
        {"ora_to_char_date('2020-03-05 14:07:09', 'FMDay, DD Month YYYY')", "Thursday, 5 March 2020"},
        {"ora_to_char_number('12.50')", "12.5"},
        {"ora_to_date('2020/03/05 14:07:09', 'YYYY/MM/DD HH24:MI:SS')", "2020-03-05 14:07:09"},
        {"ora_to_date('20-03-05')", "2020-03-05 00:00:00"},
        {"ora_to_date(20200305, 'YYYYMMDD')", "2020-03-05 00:00:00"},
        {"ora_to_date('', 'YYYY')", "NULL"},
        {"ora_to_number(' 12 ')", "n:12"},
        {"ora_to_number('1,234.5', '9,999.9')", "n:1234.5"},
        {"ora_to_number(7)", "n:7"},
        {"ora_num('-.5')", "n:-.5"},
        {"ora_num('')", "NULL"},
        {"ora_text_to_date('99-12-31')", "1999-12-31 00:00:00"},
        {"ora_rowid(63388, 4097)", "AAAPecAAEAAAAABAAB"},
        {"ora_rowid_rid('AAAPecAAEAAAAABAAB', 63388)", "i:4097"},
        {"ora_rowid_rid('AAAPecAAEAAAAABAAB', 5)", "i:-1"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports all wrong rows, each named
    // by its expression.
    for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.result) << c.expr;
}

// Operands of every kind, on both sides of the fast paths' bounds: native integers, small and
// large NUMBERs, texts, NULLs and malformed bytes.
TEST_F(SqlFunctions, ArithmeticTakesEveryOperandKind) {
    struct Case {
        const char* expr;
        const char* result;
    };
    // Results must stay exact where 64-bit integers end: 38 nines plus 1 gives 39 digits, and
    // negating -9223372036854775808 gives a value one above the largest native integer. The bytes
    // x'C102' are taken as the NUMBER 1, so adding 1 gives 2, while x'C101' is refused and x''
    // counts as NULL. ora_native gives INTEGER for a whole number that fits and REAL for 2.5; with
    // 1 as second argument, 1e20 comes back as exact text, hence no prefix.
    const Case cases[] = {
        {"ora_add(ora_num('1.5'), 2)", "n:3.5"},
        {"ora_add('1.5', ora_num(2))", "n:3.5"},
        {"ora_add(x'C102', 1)", "n:2"},
        {"ora_sub(ora_num('-.01'), ora_num('.99'))", "n:-1"},
        {"ora_sub(ora_num('100'), ora_num('.01'))", "n:99.99"},
        {"ora_add(ora_num('12345678901234567890'), 1)", "n:12345678901234567891"},
        {"ora_add(ora_num('99999999999999999999999999999999999999'), 1)",
         "n:100000000000000000000000000000000000000"},
        {"ora_mul(9223372036854775807, 9223372036854775807)", "n:85070591730234615847396907784232501249"},
        {"ora_mul(ora_num('.000000000000000001'), ora_num('.000000000000000001'))",
         "n:.000000000000000000000000000000000001"},
        {"ora_neg(ora_num('-99.99'))", "n:99.99"},
        {"ora_neg(ora_sub(-9223372036854775807, 1))", "n:9223372036854775808"},
        {"ora_neg(0)", "n:0"},
        {"ora_add(NULL, 1)", "NULL"},
        {"ora_add(x'', 1)", "NULL"},
        {"ora_add(x'C101', 1)", "ORA-01722: invalid number"},
        {"ora_mul(ora_num('1e125'), 10)", "ORA-01426: numeric overflow"},
        {"ora_native(ora_num(42))", "i:42"},
        {"ora_native(ora_num('-7'))", "i:-7"},
        {"ora_native(ora_num('2.5'))", "r:2.5"},
        {"ora_native(ora_num('1e20'), 1)", "100000000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.result) << c.expr;
}

TEST_F(SqlFunctions, ConversionErrorsAreOracleTexts) {
    struct Case {
        const char* expr;
        const char* error;
    };
    // The whole message is compared, including the offending value where Oracle quotes it, as in
    // '-4' for ora_sqrt(-4). '2020-02-30' fits its format but names no real day, so it gets the
    // month error and not a format error. ora_text_to_date uses a default format without a time,
    // so the trailing 10:00:00 is left over and refused.
    const Case cases[] = {
        {"ora_num('abc')", "ORA-01722: invalid number"},
        {"ora_to_number('12x')", "ORA-01722: invalid number"},
        {"ora_to_char(5, 'xyz')", "ORA-01481: invalid number format model"},
        {"ora_to_char_date('2020-03-05 00:00:00', 'YYYY-QQ-X')", "ORA-01821: date format not recognized"},
        {"ora_to_date('2020-02-30', 'YYYY-MM-DD')", "ORA-01839: date not valid for month specified"},
        {"ora_text_to_date('2020-03-05 10:00:00')",
         "ORA-01830: date format picture ends before converting entire input string"},
        {"ora_rowid_rid('not a rowid', 1)", "ORA-01410: invalid ROWID"},
        {"ora_to_char_date(5)", "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"ora_div(1, 0)", "ORA-01476: divisor is equal to zero"},
        {"ora_sqrt(-4)", "ORA-01428: argument '-4' is out of range"},
        {"ora_instr('abc', 'b', 1, 0)", "ORA-01428: argument '0' is out of range"},
        {"ora_trim('xxaxx', 'xy')", "ORA-30001: trim set should have only one character"},
        {"ora_add_months('9999-12-01 00:00:00', 1)",
         "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.error) << c.expr;
}

TEST_F(SqlFunctions, TextFunctions) {
    struct Case {
        const char* expr;
        const char* result;
    };
    // ora_substrb counts bytes: 日 takes bytes 1 to 3 and 本 takes 4 to 6, so bytes 2 to 6 hold a
    // cut character, turned into two spaces, and then 本. A negative start in ora_instr searches
    // backwards: -3 is position 13, the matches from there are at 5 and 2, and the second is 2.
    // Fractions in positions are cut off, so 2.9 and 1.9 mean 2 and 1. A result with no characters
    // left is NULL, as after trimming 'xxxx'. In ora_concat_all the "1.5" is 1 followed by .5.
    const Case cases[] = {
        {"ora_substr('日本語テキスト', 2, 3)", "本語テ"},
        {"ora_substr('abc', 5)", "NULL"},
        {"ora_substr('abc', 2.9, 1.9)", "b"},
        {"ora_substrb('日本語', 2, 5)", "  本"},
        {"ora_instr('CORPORATE FLOOR', 'OR', -3, 2)", "n:2"},
        {"ora_length('日本語')", "n:3"},
        {"ora_lengthb('日本語')", "n:9"},
        {"ora_length('')", "NULL"},
        {"ora_length(12.5)", "n:4"},
        {"ora_upper('déjà')", "DÉJÀ"},
        {"ora_lower('ÀB')", "àb"},
        {"ora_initcap('hello wORLD')", "Hello World"},
        {"ora_lpad('7', 3, '0')", "007"},
        {"ora_rpad('日本', 3, '*')", "日本*"},
        {"ora_lpad('abc', -1)", "NULL"},
        {"ora_lpad('abc', 2, NULL)", "NULL"},
        {"ora_trim('  a  ')", "a"},
        {"ora_trim('xxaxx', 'x', 'LEADING')", "axx"},
        {"ora_trim('xxaxx', 'x', 'TRAILING')", "xxa"},
        {"ora_trim('xxxx', 'x')", "NULL"},
        {"ora_ltrim('xyxabc', 'xy')", "abc"},
        {"ora_rtrim('abc   ')", "abc"},
        {"ora_replace('a-b-c', '-')", "abc"},
        {"ora_replace('a-b-c', NULL, 'x')", "a-b-c"},
        {"ora_replace('aaa', 'a', NULL)", "NULL"},
        {"ora_concat('a', NULL)", "a"},
        {"ora_concat(NULL, NULL)", "NULL"},
        {"ora_concat_all('a', NULL, 1, '', 0.5)", "a1.5"},
        {"ora_char_cmp('a  ', 'a')", "i:0"},
        {"ora_char_cmp('a', 'b')", "i:-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.result) << c.expr;
}

TEST_F(SqlFunctions, NumberFunctions) {
    struct Case {
        const char* expr;
        const char* result;
    };
    // Halves round away from zero, and on the decimal digits: 2.675 gives 2.68, although the
    // nearest double lies just below 2.675. ora_trunc(-2.7) goes towards zero, ora_floor(-1.2)
    // goes down. ora_mod takes the sign of its first argument and returns that argument when the
    // divisor is 0. The smallest 64-bit integer with -1 is listed because native division of the
    // two overflows. The first argument of ora_greatest decides the comparison: 3 makes '10' a
    // number, while '3' compares as text and beats '10'.
    const Case cases[] = {
        {"ora_abs(-9223372036854775808)", "n:9223372036854775808"},
        {"ora_abs('-3')", "n:3"},
        {"ora_round(2.675, 2)", "n:2.68"},
        {"ora_round(1250, -2)", "n:1300"},
        {"ora_round(-2.5)", "n:-3"},
        {"ora_trunc(-2.7)", "n:-2"},
        {"ora_trunc(15.79, 1)", "n:15.7"},
        {"ora_round(1.5, NULL)", "NULL"},
        {"ora_round('2020-08-19 14:37:41')", "2020-08-20 00:00:00"},
        {"ora_trunc('2020-08-19 14:37:41', 'MM')", "2020-08-01 00:00:00"},
        {"ora_mod(11, 4)", "n:3"},
        {"ora_mod(-11, 4)", "n:-3"},
        {"ora_mod(11, 0)", "n:11"},
        {"ora_mod(-9223372036854775808, -1)", "n:0"},
        {"ora_mod(11.5, 2)", "n:1.5"},
        {"ora_ceil(1.2)", "n:2"},
        {"ora_floor(-1.2)", "n:-2"},
        {"ora_sign(-0.1)", "n:-1"},
        {"ora_power(2, 10)", "n:1024"},
        {"ora_power(2, 0.5)", "n:1.41421356237309504880168872420969807857"},
        {"ora_power(10, 400)", "ORA-01426: numeric overflow"},
        {"ora_power(-8, 0.5)", "ORA-01428: argument '-8' is out of range"},
        {"ora_sqrt(16)", "n:4"},
        {"ora_div(7, 2)", "n:3.5"},
        {"ora_div(8, 2)", "n:4"},
        {"ora_div(-9223372036854775808, -1)", "n:9223372036854775808"},
        {"ora_greatest(3, '10', 2)", "n:10"},
        {"ora_greatest('3', '10', '2')", "3"},
        {"ora_least(3, NULL)", "NULL"},
        {"ora_least('b', 'a', 'c')", "a"},
        {"ora_greatest(1, 'x')", "ORA-01722: invalid number"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.result) << c.expr;
}

TEST_F(SqlFunctions, NullHandlingAndDecode) {
    struct Case {
        const char* expr;
        const char* result;
    };
    // An empty text counts as NULL, but 0 does not. ora_decode lets NULL match NULL, which = does
    // not, and the first search value sets the comparison: with 1 there, '2' is converted and
    // matches 2, while 'x' fails. An argument left after the pairs is the default; without one, no
    // match gives NULL. ora_coalesce returns its pick unconverted, so 3 stays an INTEGER.
    const Case cases[] = {
        {"ora_nvl(NULL, 'x')", "x"},
        {"ora_nvl('', 'x')", "x"},
        {"ora_nvl('a', 'x')", "a"},
        {"ora_nvl2(NULL, 'y', 'n')", "n"},
        {"ora_nvl2(0, 'y', 'n')", "y"},
        {"ora_decode(NULL, NULL, 'null', 'other')", "null"},
        {"ora_decode(2, 1, 'one', 2, 'two')", "two"},
        {"ora_decode('2', 1, 'one', 2, 'two')", "two"},
        {"ora_decode(3, 1, 'one', 2, 'two')", "NULL"},
        {"ora_decode(3, 1, 'one', 'other')", "other"},
        {"ora_decode('a', 'A', 1, 'a', 2)", "i:2"},
        {"ora_decode('x', 1, 'one')", "ORA-01722: invalid number"},
        {"ora_coalesce(NULL, '', 3, 4)", "i:3"},
        {"ora_coalesce(NULL, NULL)", "NULL"},
        {"ora_user()", "NULL"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.result) << c.expr;
}

TEST_F(SqlFunctions, DateFunctions) {
    struct Case {
        const char* expr;
        const char* result;
    };
    // A day the target month lacks becomes its last day: January 31 plus one month is February 29
    // in 2020. ora_months_between counts two month ends as whole months, so March 31 and February
    // 29 are exactly 1 apart. Date arithmetic is in days: 0.5 adds twelve hours and takes 14:07:09
    // to 02:07:09 the next day. The current time cannot be predicted, so only its length is
    // checked, the 19 characters of a date with time.
    const Case cases[] = {
        {"ora_add_months('2020-01-31 10:00:00', 1)", "2020-02-29 10:00:00"},
        {"ora_add_months('2020-01-31 10:00:00', 1.9)", "2020-02-29 10:00:00"},
        {"ora_add_months('20-01-31', -1)", "2019-12-31 00:00:00"},
        {"ora_months_between('2020-03-31 00:00:00', '2020-02-29 00:00:00')", "n:1"},
        {"ora_last_day('2020-02-10 08:00:00')", "2020-02-29 08:00:00"},
        {"ora_round_date('2020-08-19 14:37:41', 'YYYY')", "2021-01-01 00:00:00"},
        {"ora_trunc_date('2020-08-19 14:37:41')", "2020-08-19 00:00:00"},
        {"ora_trunc_date('2020-08-19 14:37:41', 'XX')", "ORA-01821: date format not recognized"},
        {"ora_date_add('2020-03-05 14:07:09', 0.5)", "2020-03-06 02:07:09"},
        {"ora_date_sub('2020-03-01 00:00:00', 1)", "2020-02-29 00:00:00"},
        {"ora_date_diff('2020-03-06 12:00:00', '2020-03-05 00:00:00')", "n:1.5"},
        {"ora_date_diff('2020-03-06 00:00:00', '2020-03-05 00:00:00')", "n:1"},
        {"ora_date_add(NULL, 1)", "NULL"},
        {"length(ora_sysdate())", "i:19"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.result) << c.expr;
}

TEST_F(SqlFunctions, AssignChecksColumns) {
    // After the value come the source type, column type, length, precision and scale, then the
    // three names that the length error quotes.
    EXPECT_EQ(eval("ora_assign('ABCDEFGHIJKL', 1, 1, 10, NULL, NULL, 'SCOTT', 'EMP', 'ENAME')"),
              "ORA-12899: value too large for column \"SCOTT\".\"EMP\".\"ENAME\" (actual: 12, maximum: 10)");
    // With column type 96 a short text is filled with blanks up to the length, here from 2 to 4.
    EXPECT_EQ(eval("ora_assign('ab', 1, 96, 4, NULL, NULL, 'S', 'T', 'C')"), "ab  ");
    // With scale 0 the value is rounded to 124, which fits in three digits.
    EXPECT_EQ(eval("ora_assign(123.89, 2, 2, 22, 3, 0, 'S', 'T', 'C')"), "n:124");
    // Precision 4 with scale 2 leaves two digits before the point, and 123 needs three.
    EXPECT_EQ(eval("ora_assign(123.89, 2, 2, 22, 4, 2, 'S', 'T', 'C')"),
              "ORA-01438: value larger than specified precision allowed for this column");
    EXPECT_EQ(eval("ora_assign('x1', 1, 2, 22, NULL, NULL, 'S', 'T', 'C')"), "ORA-01722: invalid number");
    EXPECT_EQ(eval("ora_assign('20-03-05', 1, 12, 7, NULL, NULL, 'S', 'T', 'C')"), "2020-03-05 00:00:00");
    EXPECT_EQ(eval("ora_assign('', 1, 1, 10, NULL, NULL, 'S', 'T', 'C')"), "NULL");
    // Four hex digits make two bytes, just the column's length. hex() turns them into text, which
    // eval can show reliably.
    EXPECT_EQ(eval("hex(ora_assign('0aff', 1, 23, 2, NULL, NULL, 'S', 'T', 'C'))"), "0AFF");
}

// A NUMBER into a NUMBER column: kept as it is where it fits, else rounded or refused; the
// shortcut is for NUMBER (or unknown) sources only, so RAW and malformed bytes still fail.
TEST_F(SqlFunctions, AssignNumberKeepsOnlyWhatFits) {
    struct Case {
        const char* value;
        const char* rest;  // source type, column type, length, precision, scale
        const char* result;
    };
    // The value is rounded first and measured afterwards: with precision 5 and scale 2 the limit
    // is 999.99, so 999.995 becomes 1000.00 and is refused. A negative scale rounds left of the
    // point, 12350 to 12400. Without a scale, the precision counts significant digits and rounds
    // instead of failing: 123 with precision 1 gives 100. The bytes of ora_num('1') are a valid
    // NUMBER, but source type 23 still refuses them.
    const Case cases[] = {
        {"ora_num('123.45')", "2, 2, 22, 5, 2", "n:123.45"},
        {"ora_num('-999.99')", "2, 2, 22, 5, 2", "n:-999.99"},
        {"ora_num('123.455')", "2, 2, 22, 5, 2", "n:123.46"},
        {"ora_num('-123.455')", "2, 2, 22, 5, 2", "n:-123.46"},
        {"ora_num('1000')", "2, 2, 22, 5, 2",
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"ora_num('999.995')", "2, 2, 22, 5, 2",
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"ora_num('-.5')", "2, 2, 22, 1, 0", "n:-1"},
        {"ora_num('12350')", "0, 2, 22, 5, -2", "n:12400"},
        {"ora_num('12300')", "0, 2, 22, 5, -2", "n:12300"},
        {"ora_num('2.5')", "2, 2, 22, NULL, 0", "n:3"},
        {"ora_num('1e125')", "2, 2, 22, NULL, NULL", "n:1E+125"},
        {"ora_num('123')", "2, 2, 22, 1, NULL", "n:100"},
        {"ora_num('0')", "2, 2, 22, 1, 0", "n:0"},
        {"ora_num('1.5')", "2, 1, 10, NULL, NULL", "1.5"},
        {"ora_num('1')", "23, 2, 22, NULL, NULL",
         "ORA-00932: inconsistent datatypes: expected NUMBER got BINARY"},
        {"x'C10201'", "0, 2, 22, NULL, NULL",
         "ORA-00932: inconsistent datatypes: expected NUMBER got BINARY"},
    };
    for (const Case& c : cases) {
        const std::string expr = std::string("ora_assign(") + c.value + ", " + c.rest + ", 'S', 'T', 'C')";
        EXPECT_EQ(eval(expr), c.result) << expr;
    }
}

// Every function with every kind of argument in every position: Oracle errors are fine; crashes,
// internal errors and sanitizer reports are not.
TEST_F(SqlFunctions, NoArgumentCrashesAnyFunction) {
    // The values aim at limits: the ends of the 64-bit range, doubles far beyond what a NUMBER
    // holds, the first and last dates, and a text cut after two bytes of a three-byte UTF-8
    // character.
    const char* values[] = {"NULL",
                            "''",
                            "0",
                            "-1",
                            "9223372036854775807",
                            "-9223372036854775808",
                            "1e308",
                            "-1e308",
                            "0.5",
                            "'abc'",
                            "'日本語'",
                            "x'FF00'",
                            "x''",
                            "'2020-02-29 23:59:59'",
                            "'\xE6\x97'",
                            "'9999-12-31 23:59:59'",
                            "'0001-01-01 00:00:00'",
                            "'YYYY'",
                            "'99'"};
    for (const FunctionSignature& s : kOracleFunctions) {
        // The cap bounds the number of calls for functions with long argument lists. A function
        // that needs more than four arguments is not called by this loop.
        const int maxArgs = s.maxArgs > 4 ? 4 : s.maxArgs;
        for (int n = s.minArgs; n <= maxArgs; ++n) {
            for (const char* v : values) {
                // With no arguments there is no position to vary, but one pass is still needed to
                // make the call.
                for (int pos = 0; pos < (n == 0 ? 1 : n); ++pos) {
                    std::string expr = std::string(s.sqliteName) + "(";
                    for (int k = 0; k < n; ++k) {
                        if (k) expr += ", ";
                        // The other positions get ordinary values, so the odd one is tried in
                        // otherwise plausible company: three arguments with NULL at position 1
                        // give ('abc', NULL, 2).
                        expr += k == pos ? v : (k == 0 ? "'abc'" : "2");
                    }
                    expr += ")";
                    std::string result;
                    try {
                        result = eval(expr);
                    } catch (...) {
                        // Catching here names the expression at fault and lets the remaining
                        // combinations run.
                        ADD_FAILURE() << "exception from " << expr;
                    }
                    // rfind with position 0 can match only at the start, so this rejects results
                    // that begin with the internal error code and accepts other Oracle errors.
                    EXPECT_EQ(result.rfind("ORA-00600", 0), std::string::npos) << expr << ": " << result;
                }
            }
        }
    }
    // A huge length is held to 32767 bytes instead of being allocated or refused; the blanks and
    // the x take one byte each.
    EXPECT_EQ(eval("ora_lpad('x', 1e300)").size(), 32767u);
}

}  // namespace
}  // namespace localdb

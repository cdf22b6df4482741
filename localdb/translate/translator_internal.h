// Pieces shared by the translator's source files: the state of one query block and of one
// expression context, and small text helpers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/sql_text.h"
#include "localdb/translate/translator.h"

namespace localdb {

// How the expressions of a hierarchical block, or of its START WITH and CONNECT BY, read the
// hierarchy (translator_hierarchy.cpp).
struct HierarchyRefs {
    bool nocycle = false;
    // Set inside START WITH and CONNECT BY: CONNECT_BY_ROOT and SYS_CONNECT_BY_PATH are refused.
    bool inClause = false;
    std::string levelSql;               // LEVEL as a NUMBER
    std::string rownumSql;              // CONNECT BY over DUAL: ROWNUM (elsewhere refused there)
    std::string isLeafSql, isCycleSql;  // set for the block's own expressions when they use them
    Scope* priorScope = nullptr;        // CONNECT BY: the parent row that PRIOR reads
    // PRIOR, CONNECT_BY_ROOT and SYS_CONNECT_BY_PATH nodes of the block, each with the column of
    // the tree that holds its value (nodes of the same text share one).
    struct Derived {
        const Expr* node;
        std::size_t column;
    };
    std::vector<Derived> derived;
    std::vector<std::string> derivedSql;
    std::vector<SqlType> derivedType;
};

struct Translator::Block {
    Scope scope;
    const HierarchyRefs* hier = nullptr;  // set for a hierarchical block
    bool grouped = false;
    std::vector<std::string> groupSql;                    // GROUP BY expressions as translated
    std::string rownumSql;                                // ROWNUM once the block numbers its rows
    std::vector<std::pair<const FromItem*, int>> leaves;  // FROM items -> source index
    // JOIN ... USING and NATURAL JOIN nodes -> the source of their merged columns.
    std::vector<std::pair<const FromItem*, int>> merged;
    // The SQLite text of each ANSI join tree of the FROM list, made before the block's other
    // clauses read the columns (a FULL join moves its sides' columns into a derived table).
    std::vector<std::pair<const FromItem*, std::string>> joinSql;
    // Values the block reads from its FROM beyond the sources' columns (a hierarchy's LEVEL and
    // its like): numbering the rows carries them too.
    std::vector<std::string*> carried;
    bool hasAnsi = false;
    // The block is the whole of the statement's own query: its select items leave the
    // statement, so a rank's native INTEGER may stand there (Value::integerSql).
    bool leavesStatement = false;
    // GROUP BY ROLLUP, CUBE or GROUPING SETS (translator_grouping_sets.cpp): the number of the
    // set a row belongs to, each set's expressions (indexes into groupSql), the text that reads
    // each expression (NULL in the sets without it), the FROM item of the set numbers, and the
    // order of the rows without ORDER BY.
    std::string setIdSql;
    std::vector<std::vector<int>> sets;
    std::vector<std::string> groupReadSql;
    std::string setsFrom;
    std::string setsOrder;
};

// The WHERE clause of one query block, sorted out: the ROWNUM bounds, the plain conditions,
// and Oracle's (+) join conditions, each with the source it pads and the sources it joins.
struct Translator::BlockWhere {
    struct OuterCond {
        int padded;
        std::vector<int> others;
        std::string sql;
    };
    RownumBounds bounds;
    std::vector<std::string> plain;
    std::vector<OuterCond> outer;
};

struct Translator::Context {
    Block* block = nullptr;  // null outside a query block (VALUES, table expressions)
    Scope* scope = nullptr;
    bool aggregatesAllowed = false;
    bool inAggregate = false;
    bool analyticAllowed = false;     // select list and ORDER BY of a block: OVER (...) may stand here
    bool outerJoinAllowed = false;    // a top-level WHERE conjunct of a comma join
    bool inAnsiOn = false;            // an ON condition: (+) is ORA-25156
    bool inOrIn = false;              // under OR or IN: (+) is ORA-01719
    bool inlineStrings = false;       // select items, LIKE patterns: string literals written in place
    bool valueOnly = false;           // DEFAULT values: column references are ORA-00984
    const TableDef* table = nullptr;  // table expressions: the table
    std::vector<int>* columnIds = nullptr;
    const HierarchyRefs* hier = nullptr;  // inside START WITH, CONNECT BY (else the block's)
};

bool isAggregateName(std::string_view upperName);
// The functions that exist only with OVER (...): ROW_NUMBER, RANK, LAG, ...
bool isAnalyticOnlyName(std::string_view upperName);
// The SQL of `v` converted to `target` as Oracle converts the later arguments of NVL, NVL2 and
// DECODE to the type of the first (ORA-00932 between a number and a date).
bool convertedTo(const Value& v, const SqlType& target, int offset, std::string& sql, OraError& err);
// A LOB where Oracle takes none (comparisons, ORDER BY, GROUP BY, DISTINCT): ORA-00932 "expected -
// got CLOB" (or BLOB) in err, true. False for any other type.
bool lobRefused(const SqlType& t, int offset, OraError& err);
// Values WITH TIME ZONE where equal instants in different offsets would have to merge into one
// row (GROUP BY, DISTINCT, UNION, MIN, MAX): ORA-03001 naming the construct.
bool zonedRefused(const SqlType& t, std::string_view construct, int offset, OraError& err);
// The sort key of a value WITH TIME ZONE: its instant, as UTC text.
std::string instantKey(const std::string& sql);
// `v` where a value WITH LOCAL TIME ZONE meets it (a comparison, a difference): the UTC text of
// its instant, as the type is stored. A DATE, TIMESTAMP or text is read as the session's local
// time, a value WITH TIME ZONE keeps its instant; another type is ORA-00932 when evaluated.
std::string ltzOperand(const Value& v);
// An interval's text as Oracle prints it (to its type's precisions).
std::string intervalAsText(const Value& v);
// `v` where an interval of `kind`'s kind is compared with it: a text read as one; a value of
// another type fails with ORA-00932 when it is read.
std::string intervalOperand(const Value& v, const SqlType& kind);
// True when `a op b` is interval arithmetic or comparison: an interval operand, or the
// difference of two datetimes of which one is a TIMESTAMP.
bool involvesInterval(BinaryOp op, const SqlType& a, const SqlType& b);
// The type of SUM and AVG of intervals: nine digits of days (or years) and of the fraction.
SqlType intervalAggregateType(const SqlType& t);
// NUMTODSINTERVAL, NUMTOYMINTERVAL, TO_DSINTERVAL or TO_YMINTERVAL.
bool isIntervalFunction(const FunctionExpr& e);
// AT TIME ZONE, AT LOCAL, FROM_TZ, SYS_EXTRACT_UTC, TO_TIMESTAMP_TZ or TZ_OFFSET.
bool isZoneFunction(const FunctionExpr& e);
// EMPTY_CLOB, EMPTY_BLOB, TO_CLOB, TO_BLOB, HEXTORAW or DBMS_LOB.<name>.
bool isLobFunction(const FunctionExpr& e);
// An expression of a grouped block outside its groups: ORA-00979, or ORA-00937 when the block
// has no GROUP BY. Returns false.
bool groupError(const QueryBlock& qb, int offset, OraError& err);
// The operands of the top-level ANDs of a condition.
void splitConjuncts(const Expr* e, std::vector<const Expr*>& out);
// True when the expression (not looking into subqueries) holds an aggregate call / ROWNUM.
bool containsAggregate(const Expr* e);
bool containsRownum(const Expr* e);
// Calls `f` with each direct operand of `e` (null ones included), not looking into subqueries.
void forEachChildExpr(const Expr& e, const std::function<void(const Expr*)>& f);
// True when the expression reads no column (literals, binds, operators and functions of them).
bool isConstantExpr(const Expr* e);
// The type of function `name`'s result where it does not follow the widest text argument
// (`widest`) nor the signature's type; `type` is left as it is otherwise.
void resultSize(std::string_view name, std::size_t argCount, const SqlType* first, std::uint32_t widest,
                SqlType& type);
// BINARY_FLOAT and BINARY_DOUBLE (translator_binary.cpp).
// A number literal with the suffix f or d: its type and storage SQL (false: no suffix; an error
// in err when it does not read, ORA-01426 with an empty sql when it overflows).
bool binaryLiteralValue(std::string_view text, SqlType& type, std::string& sql, OraError& err);
// BINARY_FLOAT_NAN, BINARY_FLOAT_INFINITY, BINARY_DOUBLE_NAN, BINARY_DOUBLE_INFINITY.
bool binaryConstant(std::string_view upperName, Value& out);
// The type a binary value meets another in (BINARY_DOUBLE over BINARY_FLOAT over the rest), and
// the SQL of `v` converted to it.
SqlType binaryCommonType(const SqlType& a, const SqlType& b);
std::string binaryOf(const Value& v, const SqlType& target);
// Alternatives of one result (CASE, NVL, COALESCE): a binary one among others of another type
// (which the engine does not convert yet) is refused with ORA-03001 naming `construct`.
bool binaryAlternatives(const std::vector<SqlType>& types, const std::vector<int>& offsets,
                        std::string_view construct, OraError& err);
// An analytic function's binary arguments: MIN, MAX, FIRST_VALUE, LAST_VALUE, COUNT, LAG and LEAD
// pass a binary value as it is; any other is refused with ORA-03001.
bool binaryAnalyticArgs(std::string_view name, const std::vector<Value>& args, int offset, OraError& err);
// TO_CHAR of a binary value.
std::string binaryAsText(const Value& v);
// An arithmetic operator or comparison with a binary operand.
bool binaryOperator(BinaryOp op, const Value& a, const Value& b, int offset, Value& out, OraError& err);
bool binaryNegate(const Value& v, Value& out);
// TO_BINARY_FLOAT, TO_BINARY_DOUBLE, and a function called with a binary argument; `handled` is
// false when the call is neither (the caller goes on).
bool binaryCall(std::string_view name, const std::vector<Value>& args, int offset, Value& out, OraError& err,
                bool& handled);

}  // namespace localdb

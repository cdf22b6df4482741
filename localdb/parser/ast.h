// The syntax tree of Oracle queries and DML statements.
//
// Every node lives in the SyntaxTree's arena: nodes are plain structs, trivially destructible,
// linked by raw pointers that stay valid as long as the tree lives; lists are arena arrays of
// pointers. Texts (names, literal values) are views into the statement or into the arena, so
// the statement text must outlive the tree too. Building a tree costs a few arena bumps per
// node and no heap allocation per node.
//
// Every node keeps the byte span [offset, end) of its text in the statement, so that errors can
// point at it and unaliased select items can be named by their text (expressionName()).
//
// A node's kind decides which of its fields are set; fields of other kinds stay null/empty.
//
// Expressions, FROM items, query blocks and queries carry their subtree's height (1 for a
// leaf): the parser refuses trees higher than kMaxTreeHeight, so stages that walk a tree
// recursively never recurse deeper than that.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "localdb/common/interval_qualifier.h"

namespace localdb {

constexpr int kMaxTreeHeight = 1000;

// A bump allocator for tree nodes; frees everything at once when destroyed.
class Arena {
  public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena();

    void* allocate(std::size_t size, std::size_t align);
    template <class T>
    T* make() {
        static_assert(std::is_trivially_destructible_v<T>, "arena nodes are never destroyed one by one");
        return new (allocate(sizeof(T), alignof(T))) T();
    }
    // A copy of `text` that lives as long as the arena.
    std::string_view copy(std::string_view text);

  private:
    struct Block {
        Block* next;
        std::size_t size;
    };
    Block* head_ = nullptr;
    char* cursor_ = nullptr;
    char* limit_ = nullptr;
};

// A read-only list of node pointers in the arena.
template <class T>
struct List {
    T* const* items = nullptr;
    std::uint32_t count = 0;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* operator[](std::size_t i) const {
        assert(i < count);
        return items[i];
    }
    T* const* begin() const { return items; }
    T* const* end() const { return items + count; }
};

// A name as Oracle keeps it: unquoted names upper-cased, quoted ones as written inside the
// quotes (a doubled quote read as one). An absent name has offset -1 and an empty value.
struct Name {
    std::string_view value;
    bool quoted = false;
    int offset = -1;
    int end = -1;

    bool present() const { return offset >= 0; }
};

struct Query;
struct QueryBlock;

// ---------------------------------------------------------------------------------------------
// Expressions and conditions

enum class ExprKind : std::uint8_t {
    Literal,     // LiteralExpr
    Column,      // ColumnExpr: column, qualified column, pseudo-column, seq.NEXTVAL
    Bind,        // BindExpr
    Unary,       // UnaryExpr: -x, +x, NOT c
    Binary,      // BinaryExpr: arithmetic, ||, comparisons, AND, OR
    Function,    // FunctionExpr
    Case,        // CaseExpr
    Subquery,    // SubqueryExpr: a scalar subquery
    Exists,      // ExistsExpr
    InList,      // InListExpr: x [NOT] IN (a, b, ...)
    InSubquery,  // InSubqueryExpr: x [NOT] IN (SELECT ...)
    Between,     // BetweenExpr
    Like,        // LikeExpr
    IsNull,      // IsNullExpr
    Quantified,  // QuantifiedExpr: x op ANY|SOME|ALL (list or subquery)
    Row,         // RowExpr: (a, b) as the left side of IN or a comparison
    Default,     // DefaultExpr: the keyword DEFAULT as a whole VALUES item or SET value
};

struct Expr {
    ExprKind kind;
    std::uint16_t height = 1;
    int offset = 0;  // [offset, end): the expression's text in the statement
    int end = 0;

    explicit Expr(ExprKind k) : kind(k) {}
    // True for nodes that are conditions (TRUE/FALSE/UNKNOWN) rather than values.
    bool isCondition() const;

    template <class T>
    const T& as() const {
        assert(kind == T::kKind);
        return static_cast<const T&>(*this);
    }
    template <class T>
    T& as() {
        assert(kind == T::kKind);
        return static_cast<T&>(*this);
    }
};

enum class LiteralKind : std::uint8_t {
    Null,       // NULL
    String,     // 'text'; value is the text without quotes ('' read as ')
    Integer,    // 123; value = text
    Number,     // 1.5, .5, 1e10; value = text
    Date,       // DATE 'YYYY-MM-DD'; value is the quoted text's content
    Timestamp,  // TIMESTAMP 'YYYY-MM-DD HH24:MI:SS[.FF]'; value is the quoted text's content
    Interval,   // INTERVAL 'text' qualifier; value is the quoted text's content
};

struct LiteralExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Literal;
    LiteralExpr() : Expr(kKind) {}
    LiteralKind literal = LiteralKind::Null;
    std::string_view text;       // the literal as written (quotes and DATE keyword included)
    std::string_view value;      // see LiteralKind
    IntervalQualifier interval;  // of an Interval literal
};

// Names that act as pseudo-columns when written unquoted as the last part of a reference.
enum class PseudoColumn : std::uint8_t {
    None,
    Rownum,
    Rowid,
    User,
    Sysdate,
    Uid,
    Level,
    Nextval,
    Currval,
    ConnectByIsLeaf,   // CONNECT_BY_ISLEAF
    ConnectByIsCycle,  // CONNECT_BY_ISCYCLE
};

struct ColumnExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Column;
    ColumnExpr() : Expr(kKind) {}
    // parts[0..count): schema.table.column, table.column or column; seq.NEXTVAL is {SEQ, NEXTVAL}
    // and owner.seq.NEXTVAL {OWNER, SEQ, NEXTVAL}.
    Name parts[3];
    std::uint8_t count = 0;
    bool outerJoin = false;  // followed by (+)
    PseudoColumn pseudo = PseudoColumn::None;

    const Name& column() const { return parts[count - 1]; }
};

struct BindExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Bind;
    BindExpr() : Expr(kKind) {}
    std::string_view name;  // without the colon: "1" for :1, "NAME" for :name (as written, not folded)
    int position = 0;       // 0-based order of appearance in the statement (Oracle binds by it)
};

// Prior and ConnectByRoot are the hierarchical operators PRIOR x and CONNECT_BY_ROOT x.
enum class UnaryOp : std::uint8_t { Negate, Plus, Not, Prior, ConnectByRoot };

struct UnaryExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Unary;
    UnaryExpr() : Expr(kKind) {}
    UnaryOp op = UnaryOp::Negate;
    Expr* operand = nullptr;
};

enum class BinaryOp : std::uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    Concat,  // values
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,  // comparisons
    And,
    Or,  // conditions
};

// The operator as SQL writes it ("+", "||", "<>", "AND", ...); the same text in Oracle and SQLite.
const char* binaryOperatorText(BinaryOp op);

struct BinaryExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Binary;
    BinaryExpr() : Expr(kKind) {}
    BinaryOp op = BinaryOp::Add;
    int opOffset = 0;  // offset of the operator token
    Expr* left = nullptr;
    Expr* right = nullptr;
};

enum class TrimSide : std::uint8_t { None, Leading, Trailing, Both };

struct OrderItem;
struct WindowSpec;

struct FunctionExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Function;
    FunctionExpr() : Expr(kKind) {}
    // parts[0..count): function, package.function or schema.package.function.
    Name parts[3];
    std::uint8_t count = 0;
    bool distinct = false;  // COUNT(DISTINCT x)
    bool star = false;      // COUNT(*): args is empty
    // A condition written as a call: REGEXP_LIKE(...).
    bool condition = false;
    // TRIM([LEADING|TRAILING|BOTH] [set] FROM source): trimFrom is set, args is {set, source}
    // or {source}. Plain TRIM(source) has trimFrom false and side None.
    TrimSide trimSide = TrimSide::None;
    bool trimFrom = false;
    // EXTRACT(field FROM source): the field's name upper-cased; args is {source}.
    std::string_view extractField;
    // CAST(expr AS type): the type's OraType code (0: no CAST), with its length, precision and
    // scale as a column of that type keeps them (column_assign.h); args is {expr}.
    std::uint16_t castType = 0;
    // value AT TIME ZONE zone (args {value, zone}) or value AT LOCAL (args {value}), named
    // "AT TIME ZONE", which no function can be.
    bool atTimeZone = false;
    int castLength = 0;
    int castPrecision = -1;
    int castScale = -1;
    bool castNational = false;  // NCHAR, NVARCHAR2, NCLOB: castLength counts characters
    List<Expr> args;
    // name(args) OVER (...): the analytic clause, null for a plain call.
    WindowSpec* over = nullptr;
    // FIRST_VALUE(x IGNORE NULLS), also written after the parenthesis; RESPECT NULLS is the default.
    bool ignoreNulls = false;
    bool respectNulls = false;
    // LISTAGG(...) WITHIN GROUP (ORDER BY ...): withinGroup set and its order.
    bool withinGroup = false;
    List<OrderItem> groupOrder;

    const Name& name() const { return parts[count - 1]; }
};

struct WhenClause {
    int offset = 0;
    int end = 0;
    Expr* when = nullptr;  // a value (simple CASE) or a condition (searched CASE)
    Expr* then = nullptr;
};

struct CaseExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Case;
    CaseExpr() : Expr(kKind) {}
    Expr* operand = nullptr;  // set for a simple CASE, null for a searched CASE
    List<WhenClause> whens;
    Expr* elseExpr = nullptr;
};

struct SubqueryExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Subquery;
    SubqueryExpr() : Expr(kKind) {}
    Query* query = nullptr;
};

struct ExistsExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Exists;
    ExistsExpr() : Expr(kKind) {}
    Query* query = nullptr;
};

struct InListExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::InList;
    InListExpr() : Expr(kKind) {}
    bool negated = false;
    Expr* left = nullptr;  // a value or a RowExpr
    List<Expr> items;      // values, or RowExprs when left is a RowExpr
};

struct InSubqueryExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::InSubquery;
    InSubqueryExpr() : Expr(kKind) {}
    bool negated = false;
    Expr* left = nullptr;  // a value or a RowExpr
    Query* query = nullptr;
};

struct BetweenExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Between;
    BetweenExpr() : Expr(kKind) {}
    bool negated = false;
    Expr* operand = nullptr;
    Expr* low = nullptr;
    Expr* high = nullptr;
};

struct LikeExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Like;
    LikeExpr() : Expr(kKind) {}
    bool negated = false;
    Expr* operand = nullptr;
    Expr* pattern = nullptr;
    Expr* escape = nullptr;  // null without ESCAPE
};

struct IsNullExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::IsNull;
    IsNullExpr() : Expr(kKind) {}
    bool negated = false;  // IS NOT NULL
    Expr* operand = nullptr;
};

enum class Quantifier : std::uint8_t { Any, All };  // SOME is ANY

struct QuantifiedExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Quantified;
    QuantifiedExpr() : Expr(kKind) {}
    BinaryOp op = BinaryOp::Equal;  // a comparison
    Quantifier quantifier = Quantifier::Any;
    Expr* left = nullptr;
    List<Expr> items;        // x = ANY (1, 2): set, query null
    Query* query = nullptr;  // x = ANY (SELECT ...): set, items empty
};

struct RowExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Row;
    RowExpr() : Expr(kKind) {}
    List<Expr> items;  // two or more
};

// DEFAULT in INSERT's and MERGE's VALUES (...) or as an UPDATE SET value, and nowhere else: the
// column's default expression, its identity's next number, or NULL.
struct DefaultExpr : Expr {
    static constexpr ExprKind kKind = ExprKind::Default;
    DefaultExpr() : Expr(kKind) {}
};

// ---------------------------------------------------------------------------------------------
// Queries

struct SelectItem {
    int offset = 0;  // [offset, end): the item's text, alias excluded
    int end = 0;
    // `*` (qualifierCount 0) or `t.*` / `schema.t.*`: star set, expr null.
    bool star = false;
    Name qualifier[2];
    std::uint8_t qualifierCount = 0;
    Expr* expr = nullptr;
    Name alias;  // present with [AS] alias
};

enum class FromKind : std::uint8_t {
    Table,     // schema.name[@dblink] [alias]
    Subquery,  // (query) [alias]
    Join,      // left JOIN right ON condition, left CROSS JOIN right
};

enum class JoinKind : std::uint8_t { Inner, Left, Right, Full, Cross };

struct FromItem {
    FromKind kind = FromKind::Table;
    std::uint16_t height = 1;
    int offset = 0;
    int end = 0;
    Name alias;
    // Table
    Name schema;  // absent when unqualified
    Name name;
    Name dblink;  // absent without @; dotted links keep each part folded, joined by '.'
    // Subquery
    Query* query = nullptr;
    // Join
    JoinKind join = JoinKind::Inner;
    FromItem* left = nullptr;
    FromItem* right = nullptr;
    Expr* on = nullptr;       // null for CROSS JOIN, USING and NATURAL
    List<Name> usingColumns;  // JOIN ... USING (a, b): the names; empty otherwise
    bool natural = false;     // NATURAL JOIN: the columns both sides name alike
};

// One grouping set of GROUP BY ROLLUP, CUBE or GROUPING SETS: expressions of QueryBlock::groupBy.
struct GroupingSet {
    List<Expr> exprs;  // empty for the grand total ()
};

// [START WITH condition] CONNECT BY [NOCYCLE] condition, in either order.
struct Hierarchy {
    int offset = 0;
    int end = 0;
    Expr* startWith = nullptr;  // null without START WITH: every row is a root
    Expr* connectBy = nullptr;
    bool nocycle = false;
};

struct QueryBlock {
    std::uint16_t height = 1;
    int offset = 0;  // from SELECT to the end of the block (HAVING/GROUP BY included)
    int end = 0;
    bool distinct = false;  // DISTINCT or UNIQUE
    List<SelectItem> select;
    List<FromItem> from;  // comma-separated items; each may be a join tree
    Expr* where = nullptr;
    Hierarchy* hierarchy = nullptr;  // set for a hierarchical query
    List<Expr> groupBy;
    // With ROLLUP, CUBE, GROUPING SETS or (): the grouping sets the clause stands for, in
    // Oracle's order and with their duplicates (groupBy then lists every expression mentioned);
    // empty for a plain GROUP BY.
    List<GroupingSet> groupingSets;
    Expr* having = nullptr;
};

enum class SetOp : std::uint8_t { None, Union, UnionAll, Minus, Intersect };

// One operand of a compound query: a query block, or a parenthesized query.
struct QueryTerm {
    int offset = 0;
    int end = 0;
    SetOp op = SetOp::None;  // how this term joins the terms before it; None for the first
    QueryBlock* block = nullptr;
    Query* nested = nullptr;  // set instead of block for "( query )"
};

enum class NullsOrder : std::uint8_t { Default, First, Last };

struct OrderItem {
    int offset = 0;
    int end = 0;
    Expr* expr = nullptr;  // a position is an Integer literal, an alias a one-part ColumnExpr
    bool descending = false;
    NullsOrder nulls = NullsOrder::Default;
};

// The analytic clause OVER ([PARTITION BY ...] [ORDER BY ... [ROWS|RANGE frame]]). A frame
// written as one bound ("ROWS 2 PRECEDING") has that bound as start and CURRENT ROW as end.
enum class FrameUnit : std::uint8_t { None, Rows, Range };
enum class FrameBoundKind : std::uint8_t {
    UnboundedPreceding,
    Preceding,
    CurrentRow,
    Following,
    UnboundedFollowing
};

struct FrameBound {
    FrameBoundKind kind = FrameBoundKind::CurrentRow;
    Expr* offset = nullptr;  // the value of "value PRECEDING|FOLLOWING"
    int position = 0;        // offset of the bound's first token
};

struct WindowSpec {
    int offset = 0;  // [offset, end): from OVER to the closing parenthesis
    int end = 0;
    List<Expr> partitionBy;
    List<OrderItem> orderBy;
    FrameUnit unit = FrameUnit::None;
    int unitOffset = 0;
    FrameBound start;
    FrameBound finish;
};

struct ForUpdate {
    int offset = 0;
    int end = 0;
    List<Expr> columns;  // OF columns (ColumnExpr), empty without OF
    bool nowait = false;
    int waitSeconds = -1;  // WAIT n; -1 without
    bool skipLocked = false;
};

struct CommonTable {
    int offset = 0;
    int end = 0;
    Name name;
    List<Name> columns;  // WITH name (a, b) AS (...): empty without a column list
    Query* query = nullptr;
};

// A full query: [WITH ...] term {set-op term} [ORDER BY ...] [FOR UPDATE ...].
// Oracle's set operators have equal precedence and bind left to right, so the terms are a
// flat list applied in order.
struct Query {
    std::uint16_t height = 1;
    int offset = 0;
    int end = 0;
    List<CommonTable> with;
    List<QueryTerm> terms;  // at least one
    List<OrderItem> orderBy;
    bool orderSiblings = false;  // ORDER SIBLINGS BY: orderBy orders the siblings of a hierarchy
    Expr* offsetRows = nullptr;  // OFFSET n ROWS
    Expr* fetchRows = nullptr;   // FETCH FIRST n ROWS ONLY
    bool fetchPercent = false;   // FETCH FIRST n PERCENT ROWS
    bool withTies = false;       // FETCH ... WITH TIES
    ForUpdate* forUpdate = nullptr;

    bool isCompound() const { return terms.size() > 1; }
};

// ---------------------------------------------------------------------------------------------
// Statements

// The table of a DML statement.
struct DmlTarget {
    int offset = 0;
    int end = 0;
    Name schema;
    Name name;
    Name dblink;
    Name alias;
};

struct Returning {
    int offset = 0;
    int end = 0;
    List<Expr> values;  // RETURNING values
    List<Expr> into;    // INTO binds (BindExpr)
};

struct InsertStatement {
    DmlTarget target;
    List<Expr> columns;  // ColumnExpr; empty without a column list
    List<Expr> values;   // VALUES (...): set, query null
    Query* query = nullptr;
    Returning* returning = nullptr;
};

struct Assignment {
    int offset = 0;
    int end = 0;
    Expr* column = nullptr;  // ColumnExpr; null for SET (a, b) = (subquery)
    List<Expr> columns;      // SET (a, b) = (subquery): the ColumnExprs, value a SubqueryExpr
    Expr* value = nullptr;
};

struct UpdateStatement {
    DmlTarget target;
    List<Assignment> assignments;
    Expr* where = nullptr;
    Returning* returning = nullptr;
};

struct DeleteStatement {
    DmlTarget target;
    Expr* where = nullptr;
    Returning* returning = nullptr;
};

// MERGE INTO target USING source ON (condition) WHEN MATCHED THEN UPDATE ... WHEN NOT MATCHED
// THEN INSERT ...: either branch may be absent, not both.
struct MergeStatement {
    DmlTarget target;
    FromItem* source = nullptr;  // a table or an inline view, with its alias
    Expr* on = nullptr;
    bool matched = false;  // WHEN MATCHED THEN UPDATE SET assignments [WHERE] [DELETE WHERE]
    int matchedOffset = 0;
    List<Assignment> assignments;
    Expr* updateWhere = nullptr;
    Expr* deleteWhere = nullptr;
    bool notMatched = false;  // WHEN NOT MATCHED THEN INSERT [(columns)] VALUES (values) [WHERE]
    int notMatchedOffset = 0;
    List<Expr> insertColumns;  // ColumnExpr; empty without a column list
    List<Expr> insertValues;
    Expr* insertWhere = nullptr;
};

enum class AstStatementKind : std::uint8_t { Query, Insert, Update, Delete, Merge };

struct AstStatement {
    AstStatementKind kind = AstStatementKind::Query;
    int offset = 0;
    int end = 0;
    Query* query = nullptr;
    InsertStatement* insert = nullptr;
    UpdateStatement* update = nullptr;
    DeleteStatement* del = nullptr;
    MergeStatement* merge = nullptr;
};

// ---------------------------------------------------------------------------------------------

// The result of a parse: the root that the entry point produced, and the arena holding it.
struct SyntaxTree {
    std::string_view sql;  // the parsed text (not owned)
    Arena arena;
    AstStatement* statement = nullptr;  // parseStatement
    Query* query = nullptr;             // parseQuery; also set by parseStatement for a query
    Expr* expression = nullptr;         // parseExpression and parseCondition
    int bindCount = 0;                  // bind placeholders in order of appearance

    std::string_view text(int offset, int end) const { return sql.substr(offset, end - offset); }
    template <class Node>
    std::string_view text(const Node& node) const {
        return text(node.offset, node.end);
    }
};

// The name Oracle gives an unaliased select item that is not a plain column: its text with
// blanks and comments removed and everything outside double quotes upper-cased
// ("count( * )" -> "COUNT(*)", "a + b" -> "A+B", "'x'" -> "'X'").
std::string expressionName(std::string_view text);

}  // namespace localdb

// The binder and translator of queries and DML: syntax tree in, SQLite text and types out.
//
// One Translator walks one statement (and the stored texts of the views it names). It binds
// every name against the catalog and the enclosing scopes, types every expression, applies
// Oracle's comparison, conversion, NULL and join rules, and writes the SQLite text. Literals
// of the statement become SQLite parameters (cursor sharing) unless their value shapes the
// text; those are written in place and listed in `inlined`.
//
// Internal to the compiler.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "localdb/binder/scope.h"
#include "localdb/binder/sql_type.h"
#include "localdb/common/ora_error.h"
#include "localdb/parser/ast.h"
#include "localdb/translate/compiled_statement.h"

namespace localdb {

struct HierarchyRefs;
struct SessionContext;
struct SharingKey;
struct TableDef;

// A translated expression.
struct Value {
    std::string sql;
    SqlType type;
    bool aggregate = false;  // holds an aggregate call of the block
    bool ungrouped = false;  // refers to a column of a grouped block outside GROUP BY
    bool plainColumn = false;
    bool nullable = true;
    const Source* rowidOf = nullptr;  // set when the value is the ROWID of a table source
    // A dictionary view's number: the metadata's own INTEGER behind the NUMBER in `sql`, which
    // equality compares directly so that the metadata's indexes serve lookups and joins.
    std::string nativeSql;
    // A rank, row number or count: the SQLite INTEGER that `sql` wraps in ora_num. A select item
    // of the statement's own query hands it out as it is (fetch prints an INTEGER as the NUMBER
    // it equals); everywhere else the NUMBER in `sql` is what compares, sorts and computes.
    std::string integerSql;
    // A stored table's NUMBER(p) column of at most 18 digits: every value is a whole number
    // that SQLite's 64-bit INTEGERs hold exactly.
    bool wholeColumn = false;
};

// A translated query: its SQLite text (columns named "c1".."cn") and result columns.
struct QueryResult {
    std::string sql;
    std::vector<ScopeColumn> columns;  // name, type, nullable (sql unused)
    // FETCH ... WITH TIES and PERCENT: the query's ORDER BY over its result's columns ("c1" or a
    // hidden "k1" after them), for the window functions that number the rows; empty without one.
    std::string limitOrder;
};

// Comparisons of ROWNUM with values in a WHERE clause, as the LIMIT of the rows numbered.
struct RownumBounds {
    std::vector<std::string> lows, highs;  // SQL of the smallest and largest number allowed
    bool empty() const { return lows.empty() && highs.empty(); }
    std::string limit() const;
};

class Translator {
  public:
    // `key` is null when the text's literals are not the statement's (stored texts, table
    // expressions): they are then always written in place.
    Translator(SessionContext& ctx, const SyntaxTree& tree, const SharingKey* key, CompiledStatement& out,
               std::vector<int>& inlined);

    bool statement(OraError& err);
    bool query(const Query& q, Scope* parent, QueryResult& out, OraError& err);
    // A table expression (CHECK condition or DEFAULT value) over `table` with columns written
    // as prefix + "C<k>".
    bool tableExpression(const TableDef& table, const Expr& e, bool condition, std::string_view prefix,
                         std::string& sql, std::vector<int>& columnIds, SqlType& type, OraError& err);

  private:
    struct Block;
    struct BlockWhere;
    struct Context;

    // Expressions.
    bool expr(const Expr& e, Context& c, Value& out, OraError& err);
    bool condition(const Expr& e, Context& c, Value& out, OraError& err);
    bool literal(const LiteralExpr& e, Context& c, Value& out, OraError& err);
    bool column(const ColumnExpr& e, Context& c, Value& out, OraError& err);
    bool binary(const BinaryExpr& e, Context& c, Value& out, OraError& err);
    bool function(const FunctionExpr& e, Context& c, Value& out, OraError& err);
    bool aggregate(const FunctionExpr& e, Context& c, Value& out, OraError& err);
    // name(...) OVER (...), as SQLite's window functions (translator_analytic.cpp).
    bool analytic(const FunctionExpr& e, Context& c, Value& out, OraError& err);
    // The PARTITION BY, ORDER BY and frame texts of an analytic clause, each empty when absent.
    bool windowClause(const WindowSpec& w, Context& c, Value& out, std::string& partition, std::string& order,
                      std::string& frame, OraError& err);
    // One bound's text; an offset is multiplied by `factor` (the unit of a RANGE key).
    bool frameBound(const FrameBound& b, long long factor, std::string& sql, OraError& err);
    // LISTAGG(value [, delimiter]) WITHIN GROUP (ORDER BY ...), the aggregate and (with
    // `window` its OVER text) the analytic form.
    bool listagg(const FunctionExpr& e, Context& c, const std::string& window, Value& out, OraError& err);
    bool extract(const FunctionExpr& e, Context& c, Value& out, OraError& err);
    bool cast(const FunctionExpr& e, Context& c, Value& out, OraError& err);
    bool caseExpr(const CaseExpr& e, Context& c, Value& out, OraError& err);
    // NULLIF(a, b): NULL when a equals b by the comparison rules, else a.
    bool nullIf(const FunctionExpr& e, Context& c, Value& out, OraError& err);
    bool clock(std::string_view name, const Expr* precision, Value& out, OraError& err);
    bool lobFunction(const FunctionExpr& e, Context& c, Value& out, OraError& err);
    // AT TIME ZONE, AT LOCAL, FROM_TZ, SYS_EXTRACT_UTC, TO_TIMESTAMP_TZ, TZ_OFFSET
    // (translator_zone.cpp).
    bool zoneFunction(const FunctionExpr& e, Context& c, Value& out, OraError& err);
    // INTERVAL literals, arithmetic and comparisons, CAST, functions and EXTRACT
    // (translator_interval.cpp).
    bool intervalLiteral(const LiteralExpr& e, Value& out, OraError& err);
    bool intervalBinary(const BinaryExpr& e, const Value& a, const Value& b, Value& out, OraError& err);
    bool intervalCast(const FunctionExpr& e, const Value& source, Value& out, OraError& err);
    bool intervalFunction(const FunctionExpr& e, Context& c, Value& out, OraError& err);
    bool intervalExtract(const FunctionExpr& e, const Value& source, Value& out, OraError& err);
    // GREATEST or LEAST (SQLite function `fn`) where an argument is an interval: each converts to
    // the first's type, as Oracle converts them.
    bool intervalExtremum(const FunctionExpr& e, const std::string& fn, const std::vector<Value>& args,
                          Value& out, OraError& err);
    bool inList(const InListExpr& e, Context& c, Value& out, OraError& err);
    bool inSubquery(const InSubqueryExpr& e, Context& c, Value& out, OraError& err);
    bool quantified(const QuantifiedExpr& e, Context& c, Value& out, OraError& err);
    bool subquery(const Query& q, Context& c, QueryResult& out, OraError& err);
    // Adds `e` to `bounds` when it compares ROWNUM with a value (isBound set).
    bool rownumBound(const Expr& e, Context& c, RownumBounds& bounds, bool& isBound, OraError& err);
    void compare(BinaryOp op, const Value& a, const Value& b, Value& out);
    std::string asNumber(const Value& v);
    void concatParts(const Expr& e, Context& c, std::vector<const Expr*>& parts);

    // Queries.
    bool term(const QueryTerm& t, Scope* parent, QueryResult& out, OraError& err);
    // OFFSET and FETCH FIRST of `q` around its translation.
    bool rowLimit(const Query& q, QueryResult& out, OraError& err);
    // A query block; `owner` is its query when the block is the whole of it (ORDER BY and FOR
    // UPDATE then belong to the block), else null.
    bool block(const QueryBlock& b, const Query* owner, Scope* parent, QueryResult& out, OraError& err);
    // The clauses of a block, in the order block() translates them.
    bool fromItem(const FromItem& f, Block& b, bool ansi, OraError& err);
    bool addSource(const FromItem& f, Block& b, bool ansi, OraError& err);
    bool viewSource(const std::string& text, const std::vector<std::string>& names, Source& s, OraError& err);
    bool whereClause(const QueryBlock& qb, Block& b, BlockWhere& w, OraError& err);
    bool whereConjuncts(const std::vector<const Expr*>& conjuncts, Block& b, BlockWhere& w, OraError& err);
    // The FROM text: the comma list with the (+) joins of `w` (a lone padded table's conditions
    // move to w.plain).
    bool fromClause(const QueryBlock& qb, Block& b, BlockWhere& w, std::string& from, OraError& err);
    bool joinText(const FromItem& f, Block& b, std::string& out, OraError& err);
    // The columns USING or NATURAL names, as pairs of (source, column) indexes of each side.
    struct MergedPair {
        std::string name;
        int leftSource, leftColumn, rightSource, rightColumn;
    };
    bool mergedPairs(const FromItem& f, Block& b, std::vector<MergedPair>& pairs, OraError& err);
    // The source of the merged columns of a USING or NATURAL join, its sides' columns hidden.
    bool mergeColumns(const FromItem& f, Block& b, const std::vector<MergedPair>& pairs, OraError& err);
    // The columns `*` gives for a FROM item: merged columns first, then each side's.
    void starColumns(const FromItem& f, const Block& b, std::vector<const ScopeColumn*>& out);
    // Numbers the rows of FROM and WHERE for ROWNUM, limited by `bounds`: both become one
    // derived table that the block's columns then read, with the numbers when `numbered` (all
    // but the first rows of an ordered inline view that the statement's query only projects).
    void numberRows(Block& b, const RownumBounds& bounds, bool numbered, std::string& from,
                    std::string& where);
    bool groupByClause(const QueryBlock& qb, Block& b, std::string& out, OraError& err);
    // GROUP BY with grouping sets, and GROUPING, GROUPING_ID and GROUP_ID of such a block.
    bool groupingSetsClause(const QueryBlock& qb, Block& b, std::string& out, OraError& err);
    bool groupingFunction(const FunctionExpr& e, Context& c, Value& out, OraError& err);
    // DUMP and VSIZE, which read the argument's Oracle type, and the condition LNNVL.
    bool typeFunction(const FunctionExpr& e, Context& c, Value& out, OraError& err);
    bool selectList(const QueryBlock& qb, Block& b, QueryResult& out, std::string& select,
                    std::vector<std::string>& itemSql, OraError& err);
    bool havingClause(const QueryBlock& qb, Block& b, std::string& out, OraError& err);
    // `keys` (when set) receives each item's key over the result: "c<n>" for a position or a
    // select-list name, else the expression's SQL.
    bool blockOrderBy(const QueryBlock& qb, const Query& owner, Block& b, const QueryResult& result,
                      const std::vector<std::string>& itemSql, std::string& out, OraError& err,
                      std::vector<std::string>* keys = nullptr);
    // FOR UPDATE: the RIDs of the rows to lock, as hidden columns after the visible ones.
    bool forUpdateColumns(const QueryBlock& qb, const Query& owner, Block& b, const QueryResult& out,
                          std::string& select, OraError& err);
    // A hierarchical block (START WITH, CONNECT BY): its FROM and join conditions become one
    // source in tree order, whose rows the rest of WHERE (`w`) then filters (translator_hierarchy).
    bool hierarchy(const QueryBlock& qb, const Query* owner, Block& b, HierarchyRefs& h, BlockWhere& w,
                   std::string& from, OraError& err);
    // LEVEL, CONNECT_BY_ISLEAF and CONNECT_BY_ISCYCLE; PRIOR and CONNECT_BY_ROOT; SYS_CONNECT_BY_PATH.
    bool hierarchyPseudo(const ColumnExpr& e, Context& c, Value& out, OraError& err);
    bool hierarchyOperator(const UnaryExpr& e, Context& c, Value& out, OraError& err);
    bool connectByPath(const FunctionExpr& e, Context& c, Value& out, OraError& err);
    // ORDER BY of a compound query.
    bool orderBy(const Query& q, const QueryResult& result, std::string& out, OraError& err,
                 std::vector<std::string>* keys = nullptr);
    std::string newAlias();

    // DML.
    bool insert(const InsertStatement& s, OraError& err);
    bool update(const UpdateStatement& s, OraError& err);
    bool remove(const DeleteStatement& s, OraError& err);
    // The lock query of an UPDATE or DELETE of `target` (aliased t0) with `where` ("" for every row).
    void lockRowsOf(const std::string& target, const std::string& where);
    bool merge(const MergeStatement& s, OraError& err);
    // INSERT's column list as indexes into the table's columns (all of them without a list).
    // A GENERATED ALWAYS identity column may be named only with DEFAULT as its item of `values`
    // (null for INSERT ... SELECT).
    bool insertColumns(const List<Expr>& columns, const DmlTarget& target, const TableDef& table,
                       const List<Expr>* values, std::vector<int>& given, OraError& err);
    // The value DEFAULT gives `col`: its identity's next number, its default expression or NULL.
    bool columnDefault(const TableDef& table, const ColumnDef& col, std::string& sql, SqlType& type,
                       OraError& err);
    // The columns and assigned values of an inserted row: `values` of the `given` columns, the
    // others' DEFAULT (a NOT NULL one without a DEFAULT gets NULL, to fail).
    bool insertRow(const TableDef& table, const std::vector<int>& given,
                   const std::vector<std::string>& values, const std::vector<SqlType>& types,
                   std::string& columns, std::string& list, OraError& err);
    // The table a DML statement writes; the privilege checked is that of out_.dml, set before.
    bool dmlTarget(const DmlTarget& t, const TableDef*& table, OraError& err);
    // The table of UPDATE or DELETE (which take no RETURNING here) as the one source "t0" of
    // `scope`.
    bool rowsTarget(const DmlTarget& t, const Returning* returning, const TableDef*& table, Scope& scope,
                    OraError& err);
    // The WHERE clause of UPDATE or DELETE over `target` ("T<n>" AS "t0"), ROWNUM bounds included.
    bool dmlWhere(const Expr* where, Scope& scope, const std::string& target, std::string& out,
                  OraError& err);
    // UPDATE's SET over the target, the first source of `scope`: "C1" = ..., ("C2", "C3") = (...).
    // With `constants`, the SET's values that are the same on every row (a literal, a bind
    // variable) are also given there as the column and its assigned value's SQL, and `perRow`
    // has the SET without them.
    struct ConstantSet {
        std::string column, value;
    };
    bool setClause(const List<Assignment>& assignments, const TableDef& table, Scope& scope,
                   std::string& sets, OraError& err, std::vector<ConstantSet>* constants = nullptr,
                   std::string* perRow = nullptr);
    std::string assign(const std::string& valueSql, const SqlType& from, const TableDef& table,
                       const ColumnDef& col, bool update);

    // Literals and parameters.
    void param(const ParamRef& p, std::string& sql);
    int literalIndex(int offset) const;

    SessionContext& ctx_;
    const SyntaxTree* tree_;
    const SharingKey* key_;
    CompiledStatement& out_;
    std::vector<int>& inlined_;
    std::deque<SyntaxTree> viewTrees_;  // parsed texts of the views the statement reads
    std::deque<std::string> viewTexts_;
    // Where unqualified names resolve: the session's current schema, or while a view's stored
    // text is bound, the view owner's.
    std::string schema_;
    // Whose privileges the statement uses: the session user, or while a view's stored text is
    // bound, the view owner.
    std::string user_;
    int aliases_ = 0;
    int viewDepth_ = 0;
    bool inlineAll_ = false;    // literals are written in place (grouped blocks, stored texts)
    bool undescribed_ = false;  // the rows of INSERT ... SELECT: their types are never described
    struct With {
        std::string name;
        QueryResult result;
        std::string sqlName;
    };
    std::vector<With> with_;
    // The blocks with grouping sets whose select list, HAVING or ORDER BY is being translated:
    // their subqueries read a grouping column as the block does.
    std::vector<const Block*> setBlocks_;
    // The SQL of the stored tables' columns that make a Value::wholeColumn.
    std::unordered_set<std::string> wholeColumns_;
};

}  // namespace localdb

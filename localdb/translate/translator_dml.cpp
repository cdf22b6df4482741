// The translator's statements: queries, INSERT, UPDATE, DELETE, and table expressions.
#include <cstdlib>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/privileges.h"
#include "localdb/execution/session_context.h"
#include "localdb/translate/expression_api.h"
#include "localdb/translate/translator_internal.h"

namespace localdb {

namespace {

// The column as Oracle's messages write it: ("HR"."EMP"."ID").
std::string quotedColumn(const TableDef& t, const ColumnDef& c) {
    return "(\"" + t.owner + "\".\"" + t.name + "\".\"" + c.name + "\")";
}

}  // namespace

// Without a sharing key the translation is for one text alone, and inlineAll_ is set. The current
// schema and the user are kept apart: names are resolved from schema_, while privileges are those
// of user_.
Translator::Translator(SessionContext& ctx, const SyntaxTree& tree, const SharingKey* key,
                       CompiledStatement& out, std::vector<int>& inlined)
    : ctx_(ctx),
      tree_(&tree),
      key_(key),
      out_(out),
      inlined_(inlined),
      schema_(ctx.currentSchema()),
      user_(ctx.user),
      inlineAll_(key == nullptr) {}

// Builds the SQL that converts a value to a column's type and checks it. A source that ora_assign
// does not take directly is first rewritten to a plainer type and passed in again; each such step
// yields a type that its own test no longer matches, so the recursion ends. A TIMESTAMP WITH LOCAL
// TIME ZONE going into a VARCHAR2 column first becomes a TIMESTAMP through ora_ltz_at, then text
// through ora_to_char_ts.
std::string assignmentSql(const std::string& valueSql, const SqlType& from, const TableDef& table,
                          const ColumnDef& col, bool update) {
    // An interval reaches a text column as Oracle prints it.
    if (from.isInterval() && (col.typeCode == kOraVarchar2 || col.typeCode == kOraChar ||
                              col.typeCode == kOraLong || col.typeCode == kOraClob)) {
        Value v;
        v.sql = valueSql;
        v.type = from;
        return assignmentSql(intervalAsText(v), SqlType::varchar2(29), table, col, update);
    }
    // A value WITH LOCAL TIME ZONE goes elsewhere as the session's local time (WITH TIME ZONE: in
    // the session's time zone), and anything goes into one through ora_ltz_of.
    if (from.isTimestampLtz() && col.typeCode != kOraTimestampLtz) {
        const bool zoned = col.typeCode == kOraTimestampTz;
        return assignmentSql((zoned ? "ora_ltz_tstz(" : "ora_ltz_at(") + valueSql + ")",
                             zoned ? SqlType::timestampTz(from.scale) : SqlType::timestamp(from.scale), table,
                             col, update);
    }
    // NULL is left out, since it has no time to shift; it goes on to ora_assign with the source
    // code 0.
    if (col.typeCode == kOraTimestampLtz && !from.isTimestampLtz() && !from.isNull &&
        (from.isDatetime() || from.isCharacter()))
        return assignmentSql("ora_ltz_of(" + valueSql + ", " + std::to_string(from.code) + ")",
                             SqlType::timestampLtz(9), table, col, update);
    // A timestamp becomes text with FF to its own precision, which the assignment does not know.
    // A value WITH TIME ZONE goes into a DATE or TIMESTAMP as its own local time, the zone dropped.
    const bool timestampText =
        (from.isTimestamp() || from.isTimestampTz()) &&
        (col.typeCode == kOraVarchar2 || col.typeCode == kOraChar || col.typeCode == kOraLong);
    // Text keeps the zone, and a WITH TIME ZONE column needs it, so neither of them counts as a
    // target that drops it.
    const bool zoned = from.isTimestampTz() && !timestampText && col.typeCode != kOraTimestampTz;
    // The column's type is asked first, because ora_tstz_of takes the source as it is, with its
    // own code. In the zoned case the first 29 characters are the local time, and cutting there
    // drops the zone.
    const std::string value = col.typeCode == kOraTimestampTz
                                  ? "ora_tstz_of(" + valueSql + ", " + std::to_string(from.code) + ")"
                              : timestampText
                                  ? "ora_to_char_ts(" + valueSql + ", " + std::to_string(from.scale) + ")"
                              : zoned ? "substr(" + valueSql + ", 1, 29)"
                                      : valueSql;
    // ora_assign must be told the type of the value as converted just above, not that of the
    // original: text for a formatted timestamp, TIMESTAMP once the zone is cut off.
    const std::uint16_t fromCode = from.isNull     ? std::uint16_t{0}
                                   : timestampText ? std::uint16_t{kOraVarchar2}
                                   : zoned         ? std::uint16_t{kOraTimestamp}
                                                   : from.code;
    // The sign of the length tells its unit: VARCHAR2(10 CHAR) is passed as -10, VARCHAR2(10 BYTE)
    // as 10. The table's and column's names go along as the last three arguments.
    std::string sql = "ora_assign(" + value + ", " + std::to_string(fromCode) + ", " +
                      std::to_string(col.typeCode) + ", " +
                      std::to_string(col.charSemantics && col.charLength > 0 ? -col.charLength : col.length) +
                      ", " + std::to_string(col.precision) + ", " + std::to_string(col.scale) + ", " +
                      ruko::sqlLiteral(table.owner) + ", " + ruko::sqlLiteral(table.name) + ", " +
                      ruko::sqlLiteral(col.name) + ")";
    // The NULL test goes around the conversion, so it judges the value that would be stored and
    // not the one written in the statement.
    if (col.nullable) return sql;
    std::string message = update ? "ORA-01407: cannot update " + quotedColumn(table, col) + " to NULL"
                                 : "ORA-01400: cannot insert NULL into " + quotedColumn(table, col);
    return "ora_not_null(" + sql + ", " + ruko::sqlLiteral(message) + ")";
}

std::string Translator::assign(const std::string& valueSql, const SqlType& from, const TableDef& table,
                               const ColumnDef& col, bool update) {
    return assignmentSql(valueSql, from, table, col, update);
}

// Resolves and checks the target of a DML statement. out_.dml must be set before the call, as it
// selects the privilege to ask for: anything other than Insert and Update needs DELETE. The table
// and the plan's fields are filled in only after the checks have passed.
bool Translator::dmlTarget(const DmlTarget& t, const TableDef*& table, OraError& err) {
    if (t.dblink.present()) {
        err = oraError(2019, "connection description for remote database not found", t.dblink.offset);
        return false;
    }
    ResolvedObject obj;
    std::string_view owner = t.schema.present() ? t.schema.value : std::string_view();
    // The error comes from the catalog, but its position is put on the table's name. With no
    // catalog at all no table can exist, which is ORA-00942.
    if (!ctx_.catalog || !ctx_.catalog->resolve(schema_, user_, owner, t.name.value, obj, err)) {
        if (!ctx_.catalog) err = oraError(942);
        err.offset = t.name.offset;
        return false;
    }
    // Dictionary objects are refused before the kind of object is looked at, so a dictionary view
    // gives ORA-01031 and not the view's ORA-01732.
    if (obj.dictionary) {
        err = oraError(1031, t.name.offset);
        return false;
    }
    if (obj.type == ObjectType::View) {
        err = oraError(1732, "data manipulation operation not legal on this view", t.name.offset);
        return false;
    }
    if (obj.type != ObjectType::Table || !obj.table) {
        err = oraError(942, t.name.offset);
        return false;
    }
    // The overflow segment of an index-organized table is a table of its own in the catalog, but
    // its rows are changed through the main table.
    if (obj.table->overflowOf) {
        err = oraError(25191, t.name.offset);
        return false;
    }
    // The privilege the statement's kind needs, as the schema whose text this is holds it.
    const unsigned need = out_.dml == DmlKind::Insert   ? kPrivInsert
                          : out_.dml == DmlKind::Update ? kPrivUpdate
                                                        : kPrivDelete;
    if (!checkObjectAccess(ctx_.catalog->privilegesOf(user_), user_, obj, need, err)) {
        err.offset = t.name.offset;
        return false;
    }
    table = obj.table;
    out_.kind = PlanKind::Dml;
    out_.targetObjectId = table->objectId;
    // A foreign key referencing a key of its own table is checked at the statement's end.
    for (const ConstraintDef* c : ctx_.catalog->constraintsOf(table->owner, table->name)) {
        // 'R' is the dictionary's code for a foreign key. A disabled one is not enforced and so
        // asks for no check at the end.
        if (c->type != 'R' || !c->enabled) continue;
        const ConstraintDef* key = ctx_.catalog->findConstraint(c->rOwner, c->rConstraintName);
        // With EMP.MGR referencing EMP's own key, one statement may insert an employee before the
        // manager's row; checked row by row, that would fail although the finished statement is
        // valid.
        if (key && key->tableId == table->objectId) out_.endChecks = true;
    }
    return true;
}

// Fills given with the indexes of the target columns in the statement's order, so that given[k]
// belongs to the k-th value. values is null for INSERT ... SELECT, which has no DEFAULT keyword to
// excuse a GENERATED ALWAYS column.
bool Translator::insertColumns(const List<Expr>& columns, const DmlTarget& target, const TableDef& table,
                               const List<Expr>* values, std::vector<int>& given, OraError& err) {
    // A value for a GENERATED ALWAYS identity column is refused, even a NULL; DEFAULT is not one.
    auto alwaysIdentity = [&](std::size_t i, int offset) {
        if (table.columns[i].identity != 'A') return false;
        // The column being looked at will take the next place in given, so its value is at
        // given.size(). The test must therefore come before the push_back.
        const std::size_t k = given.size();
        if (values && k < values->size() && (*values)[k]->kind == ExprKind::Default) return false;
        err = oraError(32795, "cannot insert into a generated always identity column", offset);
        return true;
    };
    if (columns.empty()) {
        // Without a column list the values go to all columns in table order. No name stands in the
        // text to point at, hence the offset -1.
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            if (alwaysIdentity(i, -1)) return false;
            given.push_back(static_cast<int>(i));
        }
        return true;
    }
    for (Expr* e : columns) {
        const auto& ce = e->as<ColumnExpr>();
        std::string_view name = ce.column().value;
        int found = -1;
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            if (table.columns[i].name == name) found = static_cast<int>(i);
        // A name alone needs just a matching column. With two parts the first must be the table's
        // name or the target's alias; three parts are refused.
        if (found < 0 || ce.count > 1) {
            std::string_view parts[3];
            for (int i = 0; i < ce.count; ++i) parts[i] = ce.parts[i].value;
            if (found < 0 || ce.count > 2 ||
                (ce.count == 2 && parts[0] != table.name &&
                 !(target.alias.present() && parts[0] == target.alias.value))) {
                err = oraError(904, referenceText(parts, ce.count) + ": invalid identifier", e->offset);
                return false;
            }
        }
        // A column named twice is ORA-00957. The index is compared, so EMP.ID and ID count as the
        // same column.
        for (int g : given)
            if (g == found) {
                err = oraError(957, e->offset);
                return false;
            }
        if (alwaysIdentity(static_cast<std::size_t>(found), e->offset)) return false;
        given.push_back(found);
    }
    return true;
}

// Gives SQL and a type that still have to go through assign. An identity column takes its
// sequence's next number, a column without a default takes NULL, and any other has its default's
// text translated as an expression.
bool Translator::columnDefault(const TableDef& table, const ColumnDef& col, std::string& sql, SqlType& type,
                               OraError& err) {
    if (col.identity) {
        // The number is drawn when the statement runs and not while it is translated, so a
        // translation that is run again gets new numbers.
        sql = "ora_nextval(" + std::to_string(col.identitySequence) + ")";
        type = SqlType::number();
        return true;
    }
    if (col.defaultText.empty()) {
        sql = "NULL";
        type = SqlType::null();
        return true;
    }
    TranslatedTableExpression def;
    if (!translateTableExpression(ctx_, table, col.defaultText, TableExpressionKind::Value, "", def, err))
        return false;
    sql = def.sqlite;
    type = def.type;
    return true;
}

// Writes the column list and the value list side by side. values and types are parallel to given,
// but the output follows the table's order: for a table (A, B, C) and INSERT (C, A), given is {2,
// 0}, and A is written first, then B if it needs a value, then C.
bool Translator::insertRow(const TableDef& table, const std::vector<int>& given,
                           const std::vector<std::string>& values, const std::vector<SqlType>& types,
                           std::string& columns, std::string& list, OraError& err) {
    std::vector<char> isGiven(table.columns.size(), 0);
    std::vector<std::string> valueOf(table.columns.size());
    std::vector<SqlType> typeOf(table.columns.size(), SqlType::null());
    for (std::size_t k = 0; k < given.size(); ++k) {
        std::size_t i = static_cast<std::size_t>(given[k]);
        isGiven[i] = 1;
        valueOf[i] = values[k];
        typeOf[i] = types[k];
    }
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnDef& col = table.columns[i];
        std::string value = valueOf[i];
        SqlType type = typeOf[i];
        if (!isGiven[i]) {
            // A column without a default is left to SQLite's NULL, unless NOT NULL makes it fail.
            if (!col.identity && col.defaultText.empty() && col.nullable) continue;
            // An omitted NOT NULL column without a default gets here too: its default is NULL, and
            // the assign below wraps that in the check that raises ORA-01400.
            if (!columnDefault(table, col, value, type, err)) return false;
        } else if (col.identity == 'N' || col.defaultOnNull) {
            // ON NULL: the default (an identity's next number) also takes the place of a NULL.
            std::string fallback;
            SqlType fallbackType;
            if (!columnDefault(table, col, fallback, fallbackType, err)) return false;
            // The copy is nullable so that a NULL passes through the inner assign and reaches
            // coalesce. With the column's own definition, NOT NULL would raise ORA-01400 before
            // the default could take its place; the assign after this branch still makes that
            // check.
            ColumnDef open = col;
            open.nullable = true;
            // Both sides assigned, so the row's value is of the column's own type either way.
            value = "coalesce(" + assign(value, type, table, open, false) + ", " +
                    assign(fallback, fallbackType, table, open, false) + ")";
            // Both branches of the coalesce are already converted, so the last assign starts from
            // the column's own type.
            type = SqlType::ofColumn(col);
        }
        columns += (columns.empty() ? "" : ", ") + ruko::sqlIdentifier(col.sqliteName());
        list += (list.empty() ? "" : ", ") + assign(value, type, table, col, false);
    }
    // The rows of an index-organized table get their RIDs from its own counter.
    if (table.indexOrganized) {
        // This also means that an index-organized table has at least one column in the list, so
        // insert does not write DEFAULT VALUES for it.
        columns += (columns.empty() ? "" : ", ") + std::string("\"RID\"");
        list += (list.empty() ? "" : ", ") + ("ora_iot_rid(" + std::to_string(table.objectId) + ")");
    }
    return true;
}

// Resolves the target, then the columns, then the values or the query, and lets insertRow merge
// these with the defaults. out_.dml is set first because dmlTarget chooses the privilege by it.
bool Translator::insert(const InsertStatement& s, OraError& err) {
    const TableDef* table = nullptr;
    out_.dml = DmlKind::Insert;
    if (!dmlTarget(s.target, table, err)) return false;
    // The columns given, in order, as indexes into the table's columns.
    std::vector<int> given;
    if (!insertColumns(s.columns, s.target, *table, s.query ? nullptr : &s.values, given, err)) return false;
    if (s.returning) {
        // The leading number of the server's version decides whether RETURNING exists at all;
        // before 8, and after a query, the word is a syntax error, ORA-00933.
        if (std::atoi(ctx_.serverVersion.c_str()) < 8 || s.query) {
            err = oraError(933, s.returning->offset);
            return false;
        }
        // The one form taken is RETURNING ROWID INTO a single bind; its position is recorded so
        // that the execution can fill it.
        const Expr* v = s.returning->values.size() == 1 ? s.returning->values[0] : nullptr;
        if (!v || v->kind != ExprKind::Column || v->as<ColumnExpr>().pseudo != PseudoColumn::Rowid ||
            s.returning->into.size() != 1 || s.returning->into[0]->kind != ExprKind::Bind) {
            err = oraError(22816, "unsupported feature with RETURNING clause", s.returning->offset);
            return false;
        }
        out_.returningBind = s.returning->into[0]->as<BindExpr>().position;
    }
    // The value of every column given; the others take their DEFAULT or NULL.
    std::vector<std::string> values(given.size());
    std::vector<SqlType> types(given.size(), SqlType::null());
    QueryResult source;
    if (s.query) {
        // The rows' literals may all be parameters: nobody describes them, so the lengths of
        // their texts do not matter and statements of many rows share one translation.
        undescribed_ = true;
        bool ok = query(*s.query, nullptr, source, err);
        // Cleared before the result is looked at, so a failed query does not leave the flag set
        // for what this translator does next.
        undescribed_ = false;
        if (!ok) return false;
        // Fewer query columns than target columns is ORA-00947, more is ORA-00913.
        if (source.columns.size() != given.size()) {
            err = oraError(source.columns.size() < given.size() ? 947 : 913, s.query->offset);
            return false;
        }
        for (std::size_t k = 0; k < given.size(); ++k) {
            // The query's output columns are called c1, c2 and so on, and it is read below under
            // the alias q, so given[0] takes "q"."c1".
            values[k] = "\"q\".\"c" + std::to_string(k + 1) + "\"";
            types[k] = source.columns[k].type;
        }
    } else {
        // Counted while given still has a place for each DEFAULT; the loop below shortens it. An
        // empty VALUES list has no expression to point at, so the error goes to the end of the
        // target.
        if (s.values.size() != given.size()) {
            err = oraError(s.values.size() < given.size() ? 947 : 913,
                           s.values.empty() ? s.target.end : s.values[0]->offset);
            return false;
        }
        // A column given DEFAULT is built as one not given.
        Scope empty;
        // named, values and types grow together, so they stay parallel without the DEFAULT
        // entries. For (A, B, C) VALUES (1, DEFAULT, 3), given goes from {0, 1, 2} to {0, 2}, and
        // insertRow finds B not given.
        std::vector<int> named;
        values.clear();
        types.clear();
        for (std::size_t k = 0; k < given.size(); ++k) {
            if (s.values[k]->kind == ExprKind::Default) continue;
            Context c;
            // The scope has no sources, so a column name in VALUES has nothing to refer to.
            c.scope = &empty;
            Value v;
            if (!expr(*s.values[k], c, v, err)) return false;
            named.push_back(given[k]);
            values.push_back(v.sql);
            types.push_back(v.type);
        }
        given = std::move(named);
    }
    std::string columns, list;
    if (!insertRow(*table, given, values, types, columns, list, err)) return false;
    std::string target = ruko::sqlIdentifier(table->sqliteName());
    // Happens when every column is omitted or DEFAULT, nullable and without a default of its own.
    // SQLite does not accept an empty column list, but has this form for a row of defaults.
    if (columns.empty()) {
        out_.sql = "INSERT INTO " + target + " DEFAULT VALUES";
    } else if (s.query) {
        out_.sql = "INSERT INTO " + target + " (" + columns + ") SELECT " + list + " FROM (" + source.sql +
                   ") AS \"q\" WHERE 1";
    } else {
        out_.sql = "INSERT INTO " + target + " (" + columns + ") VALUES (" + list + ")";
    }
    return true;
}

// Writes the condition with its leading " WHERE ", or nothing when there is none, so callers
// append it straight to the target. The target must carry the alias "t0", which the ROWNUM form
// uses by name.
bool Translator::dmlWhere(const Expr* where, Scope& scope, const std::string& target, std::string& out,
                          OraError& err) {
    out.clear();
    if (!where) return true;
    std::vector<const Expr*> conjuncts;
    splitConjuncts(where, conjuncts);
    RownumBounds bounds;
    std::string rest;
    // Each part joined by AND is either a bound on ROWNUM, which is collected in bounds, or an
    // ordinary condition, which goes into rest. SQLite has no ROWNUM, so a bound must not reach
    // the condition's text.
    for (const Expr* e : conjuncts) {
        Context c;
        c.scope = &scope;
        bool isBound = false;
        if (!rownumBound(*e, c, bounds, isBound, err)) return false;
        if (isBound) continue;
        Value v;
        if (!condition(*e, c, v, err)) return false;
        rest += (rest.empty() ? "" : " AND ") + v.sql;
    }
    // With no bound, each conjunct went into rest, so it cannot be empty here. For SAL > 100 AND
    // ROWNUM <= 5, rest holds the test of SAL, and the statement is limited to RIDs picked by a
    // subquery that applies this test and a LIMIT.
    if (bounds.empty()) {
        out = " WHERE " + rest;
        return true;
    }
    // The first rows that pass the rest of the condition, as ROWNUM numbers them.
    out = " WHERE \"t0\".\"RID\" IN (SELECT \"t0\".\"RID\" FROM " + target +
          (rest.empty() ? "" : " WHERE " + rest) + " LIMIT " + bounds.limit() + ")";
    return true;
}

// Common start of UPDATE and DELETE: checks the target and puts it into scope as the first source.
// A bad target is reported before an unsupported RETURNING.
bool Translator::rowsTarget(const DmlTarget& t, const Returning* returning, const TableDef*& table,
                            Scope& scope, OraError& err) {
    if (!dmlTarget(t, table, err)) return false;
    if (returning) {
        err = oraError(22816, "unsupported feature with RETURNING clause", returning->offset);
        return false;
    }
    Source src;
    // Must agree with the AS "t0" that update and remove add to the table, since the columns' SQL
    // below is qualified with it.
    src.sqlAlias = "t0";
    src.alias = t.alias.present() ? std::string(t.alias.value) : std::string();
    src.owner = table->owner;
    src.objectName = table->name;
    src.objectId = table->objectId;
    src.ridSql = "\"t0\".\"RID\"";
    // One scope column for each table column, in the same order; setClause turns a resolved column
    // back into a table index by relying on this.
    for (const ColumnDef& c : table->columns)
        src.columns.push_back(ScopeColumn{c.name, SqlType::ofColumn(c),
                                          "\"t0\"." + ruko::sqlIdentifier(c.sqliteName()), c.nullable});
    scope.sources.push_back(std::move(src));
    return true;
}

// Translates the SET list. sets receives all the assignments. If constants is given, single
// assignments of a literal or bind go there as well, and perRow receives the others, so the two
// together cover the same columns as sets. The target must be the scope's first source.
bool Translator::setClause(const List<Assignment>& assignments, const TableDef& table, Scope& scope,
                           std::string& sets, OraError& err, std::vector<ConstantSet>* constants,
                           std::string* perRow) {
    std::vector<int> assigned;
    // The column of the target (scope's first source) that `e` names; the other sources (MERGE's
    // source) are seen by the values only.
    Scope targetOnly;
    // A copy, so resolved columns point into this scope and not into the caller's; the index is
    // worked out against the same copy.
    targetOnly.sources.push_back(scope.sources[0]);
    auto targetColumn = [&](const Expr* e, std::size_t& k) {
        const auto& ce = e->as<ColumnExpr>();
        std::string_view parts[3];
        for (int i = 0; i < ce.count; ++i) parts[i] = ce.parts[i].value;
        ResolvedColumn rc;
        bool found = false;
        if (!resolveColumn(targetOnly, parts, ce.count, rc, found, err)) return false;
        if (!found) {
            err = oraError(904, referenceText(parts, ce.count) + ": invalid identifier", e->offset);
            return false;
        }
        // The resolved column is a pointer into the source's columns, so its distance from the
        // first is its index, and it serves for table.columns because both have the same order.
        k = static_cast<std::size_t>(rc.column - targetOnly.sources[0].columns.data());
        // Tested before the value is looked at, so SET ID = DEFAULT is refused as well.
        if (table.columns[k].identity == 'A') {
            err = oraError(32796, "cannot update a generated always identity column", e->offset);
            return false;
        }
        // One list serves the whole clause, so SET A = 1, (A, B) = (...) is found to assign A
        // twice.
        for (int g : assigned)
            if (g == static_cast<int>(k)) {
                err = oraError(957, e->offset);
                return false;
            }
        assigned.push_back(static_cast<int>(k));
        return true;
    };
    for (Assignment* a : assignments) {
        Context c;
        c.scope = &scope;
        // An empty column list marks the single form, column = value; the list form is handled
        // after it.
        if (a->columns.empty()) {
            std::size_t k = 0;
            if (!targetColumn(a->column, k)) return false;
            const ColumnDef& col = table.columns[k];
            Value v;
            // DEFAULT is not an expression to evaluate: it stands for the column's default, or
            // NULL if there is none. Either way a failure has filled err.
            if (a->value->kind == ExprKind::Default ? !columnDefault(table, col, v.sql, v.type, err)
                                                    : !expr(*a->value, c, v, err))
                return false;
            const std::string column = ruko::sqlIdentifier(col.sqliteName());
            const std::string value = assign(v.sql, v.type, table, col, true);
            sets += (sets.empty() ? "" : ", ") + column + " = " + value;
            // A literal or a bind is the same on every row. DEFAULT is not counted as one, since
            // it can be a call to ora_nextval.
            if (constants && (a->value->kind == ExprKind::Literal || a->value->kind == ExprKind::Bind))
                constants->push_back({column, value});
            else if (perRow)
                *perRow += (perRow->empty() ? "" : ", ") + column + " = " + value;
            continue;
        }
        // (a, b) = (subquery): one row gives the values, none gives NULLs, a second one is
        // ORA-01427 - read as one aggregate row over at most two rows of the subquery.
        std::vector<std::size_t> columns;
        for (const Expr* e : a->columns) {
            std::size_t k = 0;
            if (!targetColumn(e, k)) return false;
            columns.push_back(k);
        }
        QueryResult r;
        // The subquery gets the scope of the row being updated, so it may refer to the target's
        // columns.
        if (!subquery(*a->value->as<SubqueryExpr>().query, c, r, err)) return false;
        if (r.columns.size() != columns.size()) {
            err = oraError(r.columns.size() < columns.size() ? 947 : 913, a->value->offset);
            return false;
        }
        std::string names, values;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const ColumnDef& col = table.columns[columns[i]];
            // Over a single row max gives that row's value, and over none it gives NULL, as Oracle
            // does for an empty subquery.
            std::string v = "max(\"c" + std::to_string(i + 1) + "\")";
            // The test for a second row is needed on one column only, since its error fails the
            // whole statement.
            if (i == 0)
                v = "CASE WHEN count(*) > 1 THEN ora_not_null(NULL, "
                    "'ORA-01427: single-row subquery returns more than one row') ELSE " +
                    v + " END";
            names += (i ? ", " : "") + ruko::sqlIdentifier(col.sqliteName());
            values += (i ? ", " : "") + assign(v, r.columns[i].type, table, col, true);
        }
        // Two rows are enough to tell that there is more than one, so the LIMIT spares reading the
        // rest of the subquery.
        const std::string set =
            "(" + names + ") = (SELECT " + values + " FROM (SELECT * FROM (" + r.sql + ") LIMIT 2))";
        sets += (sets.empty() ? "" : ", ") + set;
        if (perRow) *perRow += (perRow->empty() ? "" : ", ") + set;
    }
    return true;
}

// Prepares the query that finds the rows to lock, from the same target and condition as the
// statement itself, so both select by the same text. Call it after the WHERE is translated, when
// out_.params is complete, since the parameters are copied here. Without a condition the span from
// the lowest to the highest RID stands for the whole table; for an empty table both ends are NULL.
void Translator::lockRowsOf(const std::string& target, const std::string& where) {
    out_.lockParams = out_.params;
    out_.lockSpan = where.empty();
    // Each of min and max in a query of its own, which SQLite answers from the ends of the key.
    out_.lockSql = out_.lockSpan ? "SELECT (SELECT min(\"t0\".\"RID\") FROM " + target +
                                       "), (SELECT max(\"t0\".\"RID\") FROM " + target + ")"
                                 : "SELECT \"t0\".\"RID\" FROM " + target + where;
}

// Translates SET, then WHERE, and writes the statement with every value in place. If some values
// are constant, a second form with these in parameters becomes the statement, and the first is
// kept as the fallback.
bool Translator::update(const UpdateStatement& s, OraError& err) {
    out_.dml = DmlKind::Update;
    const TableDef* table = nullptr;
    Scope scope;
    if (!rowsTarget(s.target, s.returning, table, scope, err)) return false;
    std::string sets, perRow;
    std::vector<ConstantSet> constants;
    if (!setClause(s.assignments, *table, scope, sets, err, &constants, &perRow)) return false;
    std::string target = ruko::sqlIdentifier(table->sqliteName()) + " AS \"t0\"";
    std::string where;
    if (!dmlWhere(s.where, scope, target, where, err)) return false;
    out_.sql = "UPDATE " + target + " SET " + sets + where;
    lockRowsOf(target, where);
    if (constants.empty()) return true;
    // The values the same on every row are assigned once, before the UPDATE, and given to it in
    // parameters after the statement's own: a function called on every row costs its call, and
    // SQLite journals every page a statement with a function call changes, in case the call
    // fails half-way. When an assignment fails, the UPDATE runs as written instead, so that it
    // fails only if it has a row (Oracle assigns row by row).
    out_.presetFallbackSql = out_.sql;
    // Counted after both clauses are translated, because a parameter added later would take the
    // same slot. A statement with two parameters of its own starts at ?3.
    out_.presetFirstSlot = static_cast<int>(out_.params.size()) + 1;
    int slot = out_.presetFirstSlot;
    // The n-th column of the preset SELECT belongs to the n-th slot, so both texts are built in
    // one loop. For SET A = 1, B = C, D = 2 with first slot 3, perRow starts with B and gains A =
    // ?3 and D = ?4. The changed order does no harm, as SQLite evaluates all right-hand sides
    // before it assigns.
    for (const ConstantSet& c : constants) {
        out_.presetSql += (out_.presetSql.empty() ? "SELECT " : ", ") + c.value;
        perRow += (perRow.empty() ? "" : ", ") + c.column + " = ?" + std::to_string(slot++);
    }
    out_.sql = "UPDATE " + target + " SET " + perRow + where;
    return true;
}

// Same path as update without a SET clause: target, condition, statement, then the query for the
// rows to lock, which uses the same alias and condition.
bool Translator::remove(const DeleteStatement& s, OraError& err) {
    out_.dml = DmlKind::Delete;
    const TableDef* table = nullptr;
    Scope scope;
    if (!rowsTarget(s.target, s.returning, table, scope, err)) return false;
    std::string target = ruko::sqlIdentifier(table->sqliteName()) + " AS \"t0\"";
    std::string where;
    if (!dmlWhere(s.where, scope, target, where, err)) return false;
    out_.sql = "DELETE FROM " + target + where;
    lockRowsOf(target, where);
    return true;
}

// Entry point for a parsed statement. The DML branches fill in out_ themselves and return; if none
// of them is set, the statement is taken to be a query, and its text and output columns are
// recorded here.
bool Translator::statement(OraError& err) {
    const auto& st = *tree_->statement;
    out_.bindCount = tree_->bindCount;
    if (st.insert) return insert(*st.insert, err);
    if (st.update) return update(*st.update, err);
    if (st.del) return remove(*st.del, err);
    if (st.merge) return merge(*st.merge, err);
    QueryResult r;
    if (!query(*st.query, nullptr, r, err)) return false;
    out_.kind = PlanKind::Query;
    out_.sql = std::move(r.sql);
    // columns and outputs stay parallel: the first describes the column to the client, the second
    // says how its stored value is turned into output. Types without a form of their own, such as
    // NUMBER and text, are Plain.
    for (const ScopeColumn& c : r.columns) {
        out_.columns.push_back(describeType(c.type, c.name, c.nullable));
        out_.outputs.push_back(c.type.isDate()                                  ? OutputKind::Date
                               : c.type.isTimestamp() || c.type.isTimestampTz() ? OutputKind::Timestamp
                               : c.type.isTimestampLtz()                        ? OutputKind::TimestampLtz
                               : c.type.isRaw()                                 ? OutputKind::Raw
                               : c.type.isInterval()                            ? OutputKind::Interval
                               : c.type.isBinary()                              ? OutputKind::Binary
                                                                                : OutputKind::Plain);
    }
    return true;
}

// Translates an expression that sees one row of one table, such as a default or a condition. sql
// and type are written only on success.
bool Translator::tableExpression(const TableDef& table, const Expr& e, bool isCondition,
                                 std::string_view prefix, std::string& sql, std::vector<int>& columnIds,
                                 SqlType& type, OraError& err) {
    Scope scope;
    Source src;
    src.objectName = table.name;
    src.owner = table.owner;
    // The prefix is put before the quoted name as it stands, so it has to bring its own dot: NEW.
    // gives NEW."ID", and an empty one leaves the bare column.
    for (const ColumnDef& c : table.columns)
        src.columns.push_back(ScopeColumn{c.name, SqlType::ofColumn(c),
                                          std::string(prefix) + ruko::sqlIdentifier(c.sqliteName()),
                                          c.nullable});
    scope.sources.push_back(std::move(src));
    // The context carries the table and the caller's columnIds along with the scope, and valueOnly
    // marks an expression that must give a value and not a condition.
    Context c;
    c.scope = &scope;
    c.table = &table;
    c.columnIds = &columnIds;
    c.valueOnly = !isCondition;
    Value v;
    if (!expr(e, c, v, err)) return false;
    sql = std::move(v.sql);
    type = v.type;
    return true;
}

}  // namespace localdb

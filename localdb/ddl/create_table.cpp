// CREATE TABLE: columns with types, defaults and inline constraints, out-of-line constraints,
// storage clauses.
#include <sqlite3.h>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/ddl/column_types.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/ddl/enforcement.h"
#include "localdb/ddl/table_parts.h"
#include "localdb/session/session_context.h"
#include "localdb/translate/compile_statement.h"
#include "localdb/translate/expression_api.h"

namespace localdb {

namespace {

struct ColumnSpec {
    ColumnDef def;
    int offset = 0;
    int defaultOffset = 0;
};

}  // namespace

// DEFAULT value: the text from its first token to the start of what follows it at depth 0
// (a constraint, "," or the closing ")"), blanks and line breaks before that included, as
// Oracle keeps it.
bool parseDefaultText(TokenCursor& p, std::string& out, int& offset, OraError& err) {
    if (p.atEnd() || p.peek().kind == TokenKind::Comma || p.peek().kind == TokenKind::RightParen)
        return p.fail(936, err);
    offset = p.offset();
    int depth = 0;
    p.take();
    for (;;) {
        const Token& t = p.peek();
        if (t.kind == TokenKind::End) break;
        if (depth == 0 && (t.kind == TokenKind::Comma || t.kind == TokenKind::RightParen)) break;
        if (depth == 0 && (t.isKeyword("CONSTRAINT") || t.isKeyword("NOT") || t.isKeyword("NULL") ||
                           t.isKeyword("PRIMARY") || t.isKeyword("UNIQUE") || t.isKeyword("CHECK") ||
                           t.isKeyword("REFERENCES")))
            break;
        if (t.kind == TokenKind::LeftParen) ++depth;
        if (t.kind == TokenKind::RightParen) --depth;
        p.take();
    }
    int end = p.offset();
    if (p.atEnd()) end = static_cast<int>(p.sql().size());
    out =
        std::string(p.sql().substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(end - offset)));
    return true;
}

// A column definition: name, type, DEFAULT and inline constraints (also used by ALTER TABLE).
bool parseColumnDefinition(TokenCursor& p, ColumnDef& column, int& defaultOffset,
                           std::vector<ConstraintSpec>& constraints, bool typeRequired, OraError& err) {
    if (!p.name(column.name, err, 904)) return false;
    bool hasType = p.peek().kind == TokenKind::Identifier && !p.isKeyword("DEFAULT") &&
                   !startsConstraint(p) && !p.isKeyword("NOT") && !p.isKeyword("NULL") &&
                   !p.isKeyword("REFERENCES");
    if (hasType) {
        if (!parseColumnType(p, column, err)) return false;
    } else if (typeRequired) {
        return p.fail(902, err);
    } else {
        column.dataType.clear();
    }
    if (p.accept("DEFAULT") && !parseDefaultText(p, column.defaultText, defaultOffset, err)) return false;
    return parseInlineConstraints(p, column.name, constraints, err);
}

// Checks a DEFAULT value by translating it against the table (ORA-00984 for a column, ...).
bool checkDefault(SessionContext& ctx, const TableDef& table, const ColumnDef& column, int offset,
                  OraError& err) {
    if (column.defaultText.empty()) return true;
    TranslatedTableExpression out;
    if (translateTableExpression(ctx, table, column.defaultText, TableExpressionKind::Value, "", out, err))
        return true;
    if (err.offset >= 0) err.offset += offset;
    return false;
}

bool writeColumn(DdlRun& run, std::int64_t objectId, const ColumnDef& c, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(
            run.db,
            "INSERT INTO md_columns (OBJECT_ID, COLUMN_ID, COLUMN_NAME, DATA_TYPE, TYPE_CODE, DATA_LENGTH, "
            "DATA_PRECISION, DATA_SCALE, NULLABLE, DATA_DEFAULT, CHAR_LENGTH, CHAR_USED) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
            err))
        return false;
    q.bind(1, objectId);
    q.bind(2, c.id);
    q.bind(3, c.name);
    q.bind(4, c.dataType);
    q.bind(5, static_cast<int>(c.typeCode));
    q.bind(6, c.length);
    if (c.precision >= 0)
        q.bind(7, c.precision);
    else
        q.bindNull(7);
    if (c.scale != -1)
        q.bind(8, c.scale);
    else
        q.bindNull(8);
    q.bind(9, c.nullable ? "Y" : "N");
    q.bindOrNull(10, c.defaultText);
    q.bind(11, c.charLength);
    bool character = c.typeCode == kOraVarchar2 || c.typeCode == kOraChar;
    if (character)
        q.bind(12, c.charSemantics ? "C" : "B");
    else
        q.bindNull(12);
    return q.run(err);
}

namespace {

class CreateTable final : public DdlAction {
  public:
    std::string owner, name;
    std::vector<ColumnSpec> columns;
    std::vector<ConstraintSpec> constraints;
    StorageClause storage;
    std::string query;  // CREATE TABLE ... AS query
    int queryOffset = 0;

    bool run(DdlRun& run, OraError& err) override {
        if (!run.targetSchema(owner, err)) return false;
        if (!query.empty() && !describeColumns(run, err)) return false;
        TableDef table;
        table.owner = owner;
        table.name = name;
        std::int64_t id = 0;
        if (!run.addObject(owner, name, "TABLE", kTableSpace, false, id, err)) return false;
        table.objectId = id;
        int longs = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            ColumnDef c = columns[i].def;
            c.id = static_cast<int>(i + 1);
            for (const ColumnDef& earlier : table.columns)
                if (earlier.name == c.name) {
                    err = oraError(957, columns[i].offset);
                    return false;
                }
            if (c.typeCode == kOraLong || c.typeCode == kOraLongRaw) ++longs;
            table.columns.push_back(c);
        }
        if (longs > 1) {
            err = oraError(1754, "a table may contain only one column of type LONG");
            return false;
        }
        if (table.columns.size() > 1000) {
            err = oraError(1792, "maximum number of columns in a table or view is 1000");
            return false;
        }
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (!checkDefault(run.ctx, table, table.columns[i], columns[i].defaultOffset, err)) return false;
        // NOT NULL and primary key columns are NOT NULL in the SQLite table from the start.
        for (const ConstraintSpec& s : constraints) {
            if (s.disabled || (s.type != 'N' && s.type != 'P')) continue;
            for (const std::string& n : s.columns) {
                const ColumnDef* c = columnOrError(table, n, s.offset, err);
                if (!c) return false;
                const_cast<ColumnDef*>(c)->nullable = false;
            }
        }
        SqliteStmt t;
        if (!t.prepare(run.db, "INSERT INTO md_tables (OBJECT_ID) VALUES (?1)", err)) return false;
        t.bind(1, id);
        if (!t.run(err)) return false;
        for (const ColumnDef& c : table.columns)
            if (!writeColumn(run, id, c, err)) return false;
        if (!writeStorage(run, id, storage, false, err)) return false;
        if (!createDataTable(run, table, err)) return false;
        for (ConstraintSpec& s : constraints) {
            bool nullability = false;
            if (!addConstraint(run, table, s, true, nullability, err)) return false;
        }
        if (!rebuildTriggersAround(run, id, err)) return false;
        if (!query.empty() && !copyRows(run, err)) return false;
        return revalidateViews(run, true, err);
    }

  private:
    // The columns of CREATE TABLE ... AS: those of the query, under the names given or its own.
    bool describeColumns(DdlRun& run, OraError& err) {
        if (run.ctx.catalog && !run.ctx.catalog->refresh(err)) return false;
        std::vector<ColumnDesc> described;
        if (!describeQuery(run.ctx, query, described, err)) {
            if (err.offset >= 0) err.offset += queryOffset;
            return false;
        }
        if (!columns.empty() && columns.size() != described.size()) {
            err = oraError(1730, "invalid number of column names specified");
            return false;
        }
        for (std::size_t i = 0; i < described.size(); ++i) {
            const ColumnDesc& d = described[i];
            if (columns.size() <= i && d.name.find_first_of("()+-*/|,' ") != std::string::npos) {
                err = oraError(998, "must name this expression with a column alias");
                return false;
            }
            if (columns.size() <= i) {
                ColumnSpec spec;
                spec.def.name = d.name;
                columns.push_back(spec);
            }
            ColumnDef& c = columns[i].def;
            c.nullable = true;
            c.typeCode = d.type;
            c.precision = -1;
            c.scale = -1;
            switch (d.type) {
                case kOraNumber:
                    c.length = 22;
                    if (d.scale == -127 && d.precision > 0) {
                        c.dataType = "FLOAT";
                        c.precision = d.precision;
                    } else {
                        c.dataType = "NUMBER";
                        if (d.precision > 0) {
                            c.precision = d.precision;
                            c.scale = d.scale;
                        }
                    }
                    break;
                case kOraDate:
                    c.dataType = "DATE";
                    c.length = 7;
                    break;
                case kOraChar:
                    c.dataType = "CHAR";
                    c.length = static_cast<int>(d.size);
                    break;
                case kOraLong:
                    c.dataType = "LONG";
                    c.length = 0;
                    break;
                case kOraRaw:
                    c.dataType = "RAW";
                    c.length = static_cast<int>(d.size);
                    break;
                case kOraLongRaw:
                    c.dataType = "LONG RAW";
                    c.length = 0;
                    break;
                default:
                    c.dataType = "VARCHAR2";
                    c.typeCode = kOraVarchar2;
                    c.length = d.size > 0 ? static_cast<int>(d.size) : 4000;
                    break;
            }
            if (c.typeCode == kOraVarchar2 || c.typeCode == kOraChar) c.charLength = c.length;
            // A query column that is NOT NULL keeps that constraint in the new table.
            if (!d.nullable) {
                ConstraintSpec nn;
                nn.type = 'N';
                nn.columns = {c.name};
                constraints.push_back(nn);
            }
        }
        return true;
    }

    // Fills the new table through the compiler, in this DDL's own transaction.
    bool copyRows(DdlRun& run, OraError& err) {
        if (run.ctx.catalog) {
            run.ctx.catalog->invalidate();
            if (!run.ctx.catalog->refresh(err)) return false;
        }
        std::string insert = "INSERT INTO " + quotedName(owner) + "." + quotedName(name) + " " + query;
        std::unique_ptr<Statement> stmt = compileStatement(run.ctx, insert, err);
        if (!stmt) {
            if (err.offset >= 0) err.offset = -1;
            return false;
        }
        return stmt->execute(err);
    }
};

}  // namespace

DdlActionPtr parseCreateTable(TokenCursor& p, OraError& err) {
    auto a = std::make_unique<CreateTable>();
    if (!p.qualifiedName(a->owner, a->name, err)) return nullptr;
    // CREATE TABLE t [(names)] [attributes] AS query
    std::size_t mark = p.position();
    std::vector<std::string> names;
    bool namesOnly = p.peek().kind == TokenKind::LeftParen;
    if (namesOnly) {
        OraError ignored;
        namesOnly = p.nameList(names, ignored);
    }
    if (namesOnly || p.peek().kind != TokenKind::LeftParen) {
        if (!parseStorageClause(p, a->storage, err)) return nullptr;
        if (p.accept("AS")) {
            if (p.atEnd()) {
                p.fail(928, err);
                return nullptr;
            }
            a->queryOffset = p.offset();
            a->query = std::string(p.sql().substr(static_cast<std::size_t>(a->queryOffset)));
            for (const std::string& n : names) {
                ColumnSpec spec;
                spec.def.name = n;
                a->columns.push_back(spec);
            }
            return a;
        }
        p.seek(mark);
        a->storage = StorageClause{};
    }
    if (!p.expect(TokenKind::LeftParen, err)) return nullptr;
    do {
        if (startsConstraint(p)) {
            ConstraintSpec spec;
            if (!parseOutOfLineConstraint(p, spec, err)) return nullptr;
            a->constraints.push_back(std::move(spec));
            continue;
        }
        ColumnSpec col;
        col.offset = p.offset();
        if (!parseColumnDefinition(p, col.def, col.defaultOffset, a->constraints, true, err)) return nullptr;
        a->columns.push_back(std::move(col));
    } while (p.accept(TokenKind::Comma));
    if (!p.expect(TokenKind::RightParen, err)) return nullptr;
    if (a->columns.empty()) {
        p.fail(904, err);
        return nullptr;
    }
    if (!parseStorageClause(p, a->storage, err)) return nullptr;
    if (!p.expectEnd(err)) return nullptr;
    return a;
}

}  // namespace localdb

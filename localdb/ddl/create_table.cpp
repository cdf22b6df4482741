// CREATE TABLE: columns with types, defaults and inline constraints, out-of-line constraints,
// storage clauses.
#include <sqlite3.h>

#include "base/sql_text.h"
#include "localdb/catalog/catalog.h"
#include "localdb/catalog/metadata_writer.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/ddl/columns.h"
#include "localdb/ddl/constraints.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/ddl/enforcement.h"
#include "localdb/ddl/enforcement_cache.h"
#include "localdb/ddl/identity.h"
#include "localdb/ddl/organization.h"
#include "localdb/ddl/view_status.h"
#include "localdb/execution/session_context.h"
#include "localdb/parser/column_types.h"
#include "localdb/parser/interval_grammar.h"
#include "localdb/translate/compile_statement.h"
#include "localdb/translate/expression_api.h"

namespace localdb {

namespace {

// Carries out one CREATE TABLE statement. The record is a private base, so its fields read as the
// action's own, and run edits them: column specs and derived NOT NULL constraints are appended,
// which makes an action good for one run. A TableDef is first built and checked in memory, then
// written as metadata rows, then made into the data table, and only then given its constraints.
// For CREATE TABLE ... AS, describeColumns supplies the columns before all this and copyRows fills
// the table after it. A step that fails sets err and ends the run.
class CreateTable final : public DdlAction, CreateTableRecord {
  public:
    explicit CreateTable(CreateTableRecord r) : CreateTableRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (!run.targetSchema(owner, err, "TABLE")) return false;
        // Has to come first for a query: the loops below read the columns it fills in.
        if (!query.empty() && !describeColumns(run, err)) return false;
        TableDef table;
        table.owner = owner;
        table.name = name;
        std::int64_t id = 0;
        if (!run.addObject(owner, name, "TABLE", kTableSpace, false, id, err)) return false;
        table.objectId = id;
        int longs = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            ColumnDef c(columns[i].def);
            // Ids count from 1 while the vector counts from 0, so the third column has id 3 at
            // index 2. Both vectors keep the same order, which the later loops rely on when they
            // pair columns[i] with table.columns[i].
            c.id = static_cast<int>(i + 1);
            for (const ColumnDef& earlier : table.columns)
                if (earlier.name == c.name) {
                    err = oraError(957, columns[i].offset);
                    return false;
                }
            // LONG and LONG RAW share one limit: a table with one of each counts 2 and is refused.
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
        if (!checkLobItems(table, lobItems, err)) return false;
        // A separate pass, so that each default is checked against a table that already holds all
        // its columns.
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (!checkDefault(run.ctx, table, table.columns[i], columns[i].defaultOffset, err)) return false;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!columns[i].identity) continue;
            // A reference into the table, not a copy, so changes made to the column here reach the
            // metadata row written below.
            ColumnDef& c = table.columns[i];
            if (!checkIdentityColumn(table, c, columns[i].identityOffset, err) ||
                !createIdentity(run, table, c, *columns[i].identity, err))
                return false;
            // The NOT NULL joins the constraint list, so this must happen before the loops that
            // clear nullable flags and add constraints.
            addIdentityNotNull(c.name, constraints);
        }
        for (const ColumnDef& c : table.columns)
            if (c.defaultOnNull && !addDefaultOnNullNotNull(c.name, constraints, err)) return false;
        if (indexOrganized && !organizeByKey(table, storage, constraints, organizationOffset, err))
            return false;
        // NOT NULL and primary key columns are NOT NULL in the SQLite table from the start.
        for (const ConstraintSpec& s : constraints) {
            // A disabled constraint holds nothing, so its columns stay nullable; the other
            // constraint types don't affect nullability.
            if (s.disabled || (s.type != 'N' && s.type != 'P')) continue;
            for (const std::string& n : s.columns) {
                const ColumnDef* c = columnOrError(table, n, s.offset, err);
                if (!c) return false;
                // The column belongs to the local, non-const table, so writing through the cast is
                // legal. The flag must be set before insertColumnRow and createDataTable take the
                // table.
                const_cast<ColumnDef*>(c)->nullable = false;
            }
        }
        if (!insertTableRow(run.db, id, err)) return false;
        for (const ColumnDef& c : table.columns)
            if (!insertColumnRow(run.db, id, c, err)) return false;
        if (!writeStorageRow(run.db, id, storage, false, err)) return false;
        if (!createDataTable(run, table, err)) return false;
        for (ConstraintSpec& s : constraints) {
            bool nullability = false;
            // addConstraint needs the metadata rows and the data table, hence its place after
            // both. Its nullability result can be ignored: the flags were set above, so no rebuild
            // is due.
            if (!addConstraint(run, table, s, true, nullability, err)) return false;
        }
        if (indexOrganized && !recordOrganization(run, table, *this, err)) return false;
        if (!forgetTriggersAround(run, id, err)) return false;
        if (!query.empty() && !copyRows(run, id, err)) return false;
        return revalidateViews(run, true, err);
    }

  private:
    // The columns of CREATE TABLE ... AS: those of the query, under the names given or its own.
    bool describeColumns(DdlRun& run, OraError& err) {
        if (run.ctx.catalog && !run.ctx.catalog->refresh(err)) return false;
        std::vector<ColumnDesc> described;
        if (!describeQuery(run.ctx, query, described, err)) {
            // The offset counts from the start of the query; adding queryOffset makes it count
            // within the whole statement: 7 in a query starting at 30 becomes 37. A negative
            // offset means no position and stays.
            if (err.offset >= 0) err.offset += queryOffset;
            return false;
        }
        if (!columns.empty() && columns.size() != described.size()) {
            err = oraError(1730, "invalid number of column names specified");
            return false;
        }
        for (std::size_t i = 0; i < described.size(); ++i) {
            const ColumnDesc& d = described[i];
            // The name list is either empty or complete, so a missing entry means the query must
            // name the column. An expression such as A+1 gives no usable name.
            if (columns.size() <= i && d.name.find_first_of("()+-*/|,' ") != std::string::npos) {
                err = oraError(998, "must name this expression with a column alias");
                return false;
            }
            if (columns.size() <= i) {
                ColumnSpec spec;
                spec.def.name = d.name;
                columns.push_back(spec);
            }
            // Taken after the push_back above, which may move the vector's elements.
            ColumnDefinition& c = columns[i].def;
            c.typeCode = d.type;
            c.precision = -1;
            c.scale = -1;
            switch (d.type) {
                case kOraNumber:
                    c.length = 22;
                    // Scale -127 with a positive precision marks a FLOAT: precision 126 is kept
                    // and scale stays -1. Otherwise precision 10, scale 2 gives NUMBER with both,
                    // and precision 0 leaves both at -1, a NUMBER without limits.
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
                case kOraClob:
                case kOraBlob:
                    c.dataType = d.type == kOraClob ? "CLOB" : "BLOB";
                    c.length = 4000;
                    break;
                case kOraTimestamp:
                case kOraTimestampTz:
                case kOraTimestampLtz:
                    c.dataType = timestampTypeName(d.type, d.scale);
                    c.length = timestampTypeLength(d.type);
                    c.scale = d.scale;
                    break;
                case kOraIntervalDs:
                case kOraIntervalYm:
                    c.dataType = intervalTypeName(d.type == kOraIntervalDs, d.precision, d.scale);
                    c.length = d.type == kOraIntervalDs ? 11 : 5;
                    c.precision = d.precision;
                    c.scale = d.type == kOraIntervalDs ? d.scale : 0;
                    break;
                case kOraChar:
                    c.dataType = "CHAR";
                    c.length = static_cast<int>(d.size);
                    break;
                case kOraBinaryFloat:
                case kOraBinaryDouble:
                    c.dataType = d.type == kOraBinaryFloat ? "BINARY_FLOAT" : "BINARY_DOUBLE";
                    c.length = d.type == kOraBinaryFloat ? 4 : 8;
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
                    // Types without a case above are stored as VARCHAR2, and typeCode is replaced
                    // to match. A size of 0 becomes 4000.
                    c.dataType = "VARCHAR2";
                    c.typeCode = kOraVarchar2;
                    c.length = d.size > 0 ? static_cast<int>(d.size) : 4000;
                    break;
            }
            // Must follow the switch, whose default branch can turn the type into VARCHAR2.
            if (c.typeCode == kOraVarchar2 || c.typeCode == kOraChar) c.charLength = c.length;
            nationalColumn(d, c);
            // A query column that is NOT NULL keeps that constraint in the new table.
            if (!d.nullable) {
                ConstraintSpec nn;
                nn.type = 'N';
                // Uses the new table's column name, which may differ from the query's.
                nn.columns = {c.name};
                constraints.push_back(nn);
            }
        }
        return true;
    }

    // Fills the new table through the compiler, in this DDL's own transaction.
    bool copyRows(DdlRun& run, std::int64_t id, OraError& err) {
        if (run.ctx.catalog) {
            // The catalog was last refreshed before the table existed; without this the INSERT
            // could be compiled against that older state.
            run.ctx.catalog->invalidate();
            if (!run.ctx.catalog->refresh(err)) return false;
        }
        // No column list is given, so values go in by position, the order in which describeColumns
        // laid out the columns.
        std::string insert =
            "INSERT INTO " + ruko::sqlIdentifier(owner) + "." + ruko::sqlIdentifier(name) + " " + query;
        std::unique_ptr<Statement> stmt = compileStatement(run.ctx, insert, err);
        if (!stmt) {
            // The position refers to the INSERT built here, not to the user's text, so it is
            // dropped.
            if (err.offset >= 0) err.offset = -1;
            return false;
        }
        EnforcementCheck enforced(run.ctx);
        // Enforcement is set up before the rows go in, and a failure there skips the execution.
        return enforced.ensure({id}, err) && stmt->execute(err);
    }
};

}  // namespace

DdlActionPtr makeAction(CreateTableRecord record) { return std::make_unique<CreateTable>(std::move(record)); }

}  // namespace localdb

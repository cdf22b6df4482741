// CREATE INDEX, CREATE VIEW, CREATE and ALTER SEQUENCE, CREATE SYNONYM and COMMENT.
#include <sqlite3.h>

#include <utility>

#include "base/sql_text.h"
#include "localdb/catalog/metadata_reader.h"
#include "localdb/catalog/metadata_writer.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/common/ora_types.h"
#include "localdb/ddl/columns.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/ddl/enforcement.h"
#include "localdb/ddl/enforcement_cache.h"
#include "localdb/ddl/identity.h"
#include "localdb/ddl/indexes.h"
#include "localdb/ddl/sequence_rows.h"
#include "localdb/ddl/sequences.h"
#include "localdb/ddl/view_status.h"
#include "localdb/execution/session_context.h"
#include "localdb/parser/column_types.h"
#include "localdb/parser/interval_grammar.h"
#include "localdb/parser/unimplemented.h"
#include "localdb/translate/expression_api.h"

namespace localdb {

namespace {

// ---- CREATE INDEX ----

class CreateIndex final : public DdlAction, CreateIndexRecord {
  public:
    explicit CreateIndex(CreateIndexRecord r) : CreateIndexRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (!run.targetSchema(owner, err)) return false;
        if (tableOwner.empty()) tableOwner = run.ctx.currentSchema();
        // An index constrains the table's writes (a unique one refuses rows): only its owner
        // or a DBA makes one.
        if (!run.targetSchema(tableOwner, err)) return false;
        TableDef table;
        if (!run.readTable(tableOwner, tableName, table, err)) return false;
        std::vector<int> ids;
        for (const std::string& c : columns) {
            const ColumnDef* col = columnOrError(table, c, columnsOffset, err);
            if (!col) return false;
            for (int id : ids)
                if (id == col->id) {
                    err = oraError(957, columnsOffset);
                    return false;
                }
            if (col->typeCode == kOraLong || col->typeCode == kOraLongRaw) {
                err = oraError(2327, "cannot create index on expression with datatype LONG");
                return false;
            }
            // Its keys are compared as stored text, not by the instant that Oracle compares.
            if (unique && col->typeCode == kOraTimestampTz) {
                err = unimplementedFeature("UNIQUE INDEX on a TIMESTAMP WITH TIME ZONE column", columnsOffset);
                return false;
            }
            ids.push_back(col->id);
        }
        bool sameList = false;
        OraError readErr;
        readIndexes(
            run.db, table.objectId, [&](IndexDef&& d) { sameList = sameList || d.columnIds == ids; },
            readErr);
        if (readErr) {
            err = readErr;
            return false;
        }
        if (sameList) {
            err = oraError(1408, "such column list already indexed");
            return false;
        }
        std::int64_t id = 0;
        if (!createIndex(run, table, owner, name, ids, descending, unique, false, storage, id, err)) {
            if (err.message.find("UNIQUE constraint failed") != std::string::npos)
                err = oraError(1452, "cannot CREATE UNIQUE INDEX; duplicate keys found");
            return false;
        }
        return run.touch(table.objectId, err) && (!unique || forgetTriggers(run, table.objectId, err));
    }
};

// ---- CREATE VIEW ----

std::string typeName(const ColumnDesc& d, int& length, int& precision, int& scale, std::uint16_t& code) {
    code = d.type;
    precision = -1;
    scale = -1;
    switch (d.type) {
        case kOraNumber:
            length = 22;
            if (d.scale == -127 && d.precision > 0) {
                precision = d.precision;
                return "FLOAT";
            }
            if (d.precision > 0) {
                precision = d.precision;
                scale = d.scale;
            } else if (d.scale != -127 && d.scale != 0) {
                scale = d.scale;
            }
            return "NUMBER";
        case kOraDate:
            length = 7;
            return "DATE";
        case kOraClob:
        case kOraBlob:
            length = 4000;
            return d.type == kOraClob ? "CLOB" : "BLOB";
        case kOraTimestamp:
        case kOraTimestampTz:
        case kOraTimestampLtz:
            length = timestampTypeLength(d.type);
            scale = d.scale;
            return timestampTypeName(d.type, d.scale);
        case kOraIntervalDs:
        case kOraIntervalYm:
            length = d.type == kOraIntervalDs ? 11 : 5;
            precision = d.precision;
            scale = d.type == kOraIntervalDs ? d.scale : 0;
            return intervalTypeName(d.type == kOraIntervalDs, d.precision, d.scale);
        case kOraChar:
            length = static_cast<int>(d.size);
            return "CHAR";
        case kOraBinaryFloat:
        case kOraBinaryDouble:
            length = d.type == kOraBinaryFloat ? 4 : 8;
            return d.type == kOraBinaryFloat ? "BINARY_FLOAT" : "BINARY_DOUBLE";
        case kOraLong:
            length = 0;
            return "LONG";
        case kOraRaw:
            length = static_cast<int>(d.size);
            return "RAW";
        case kOraLongRaw:
            length = 0;
            return "LONG RAW";
        case kOraRowid:
        case kOraRowidDesc:
            code = kOraRowid;
            length = 10;
            return "ROWID";
        default:
            code = kOraVarchar2;
            length = static_cast<int>(d.size);
            return "VARCHAR2";
    }
}

// Describes a query as its view owner sees it: unqualified names resolve in the owner's schema
// and the owner's privileges count.
bool describeAs(DdlRun& run, const std::string& owner, const std::string& text, std::vector<ColumnDesc>& cols,
                OraError& err) {
    std::string user = std::exchange(run.ctx.user, owner);
    std::string schema = std::exchange(run.ctx.schema, owner);
    bool ok = describeQuery(run.ctx, text, cols, err);
    run.ctx.user = std::move(user);
    run.ctx.schema = std::move(schema);
    return ok;
}

class CreateView final : public DdlAction, CreateViewRecord {
  public:
    explicit CreateView(CreateViewRecord r) : CreateViewRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (!run.targetSchema(owner, err, "VIEW")) return false;
        if (run.ctx.catalog && !run.ctx.catalog->refresh(err)) return false;
        std::vector<ColumnDesc> cols;
        if (!describeAs(run, owner, query, cols, err)) {
            if (err.offset >= 0) err.offset += queryOffset;
            return false;
        }
        if (!aliases.empty()) {
            if (aliases.size() != cols.size()) {
                err = oraError(1730, "invalid number of column names specified");
                return false;
            }
            for (std::size_t i = 0; i < cols.size(); ++i) cols[i].name = aliases[i];
        }
        for (std::size_t i = 0; i < cols.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (cols[i].name == cols[j].name) {
                    err = oraError(957);
                    return false;
                }
        std::string text = query;
        if (starOffset >= 0) {
            std::string list;
            for (std::size_t i = 0; i < cols.size(); ++i)
                list += (i ? "," : "") + ruko::sqlIdentifier(cols[i].name);
            text = query.substr(0, static_cast<std::size_t>(starOffset)) + list +
                   query.substr(static_cast<std::size_t>(starOffset) + 1);
        }
        ObjectHit hit;
        if (!run.findObject(owner, name, kTableSpace, hit, err)) return false;
        std::int64_t id = hit.id;
        if (id && (!replace || hit.type != "VIEW")) {
            err = oraError(955);
            return false;
        }
        if (id) {
            if (!run.touch(id, err)) return false;
            if (!deleteColumnRows(run.db, id, err) || !deleteTableConstraintRows(run.db, id, err))
                return false;
        } else if (!run.addObject(owner, name, "VIEW", kTableSpace, false, id, err)) {
            return false;
        }
        if (!writeViewRow(run.db, id, text, err)) return false;
        // Comments of columns the new query no longer has go with them.
        if (!deleteColumnCommentsAfter(run.db, id, static_cast<int>(cols.size()), err)) return false;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            ColumnDef c;
            c.id = static_cast<int>(i + 1);
            c.name = cols[i].name;
            c.dataType = typeName(cols[i], c.length, c.precision, c.scale, c.typeCode);
            c.nullable = cols[i].nullable;
            if (c.typeCode == kOraVarchar2 || c.typeCode == kOraChar) c.charLength = c.length;
            nationalColumn(cols[i], c);
            if (!insertColumnRow(run.db, id, c, err)) return false;
        }
        if (option) {
            std::string cname = optionName;
            bool generated = cname.empty();
            if (generated && !run.systemConstraintName(cname, err)) return false;
            if (!insertViewConstraintRow(run.db, owner, cname, option, id, generated, err)) {
                if (err.message.find("UNIQUE") != std::string::npos) err = oraError(2264);
                return false;
            }
        }
        return true;
    }
};

// ---- CREATE / ALTER SEQUENCE ----

class CreateSequence final : public DdlAction, CreateSequenceRecord {
  public:
    explicit CreateSequence(CreateSequenceRecord r) : CreateSequenceRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (!run.targetSchema(owner, err, "SEQUENCE")) return false;
        SequenceRow s;
        if (!newSequenceRow(options, s, err)) return false;
        std::int64_t id = 0;
        return run.addObject(owner, name, "SEQUENCE", kTableSpace, false, id, err) &&
               writeSequenceRow(run.db, id, s, true, err);
    }
};

class AlterSequence final : public DdlAction, AlterSequenceRecord {
  public:
    explicit AlterSequence(AlterSequenceRecord r) : AlterSequenceRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (!run.targetSchema(owner, err)) return false;
        ObjectHit hit;
        if (!run.findObject(owner, name, kTableSpace, hit, err)) return false;
        if (!hit.id || hit.type != "SEQUENCE") {
            err = oraError(2289);
            return false;
        }
        bool identity = false;
        if (!isIdentitySequence(run, hit.id, identity, err)) return false;
        if (identity) {
            err = oraError(32793, "cannot alter a system-generated sequence");
            return false;
        }
        SequenceRow s;
        bool found = false;
        OraError readErr;
        readSequences(
            run.db, hit.id,
            [&](SequenceDef&& d) {
                found = parseSequenceNumber(d.minValue, s.minValue) &&
                        parseSequenceNumber(d.maxValue, s.maxValue) &&
                        parseSequenceNumber(d.incrementBy, s.increment) &&
                        parseSequenceNumber(d.lastNumber, s.last);
                s.cache = d.cacheSize;
                s.cycle = d.cycle;
                s.order = d.order;
            },
            readErr);
        if (readErr) {
            err = readErr;
            return false;
        }
        SqliteStmt q;
        if (!q.prepare(run.db, "SELECT NEXT_VALUE FROM md_sequences WHERE OBJECT_ID = ?1", err)) return false;
        q.bind(1, hit.id);
        if (!found || !q.step(err) || !parseSequenceNumber(q.text(0), s.next)) {
            if (!err) err = oraError(2289);
            return false;
        }
        // The number after the last one handed out follows the new increment.
        SequenceNumber lastGiven = s.next - s.increment;
        applyLimits(s, options);
        s.next = lastGiven + s.increment;
        if (!validateSequence(s, err)) return false;
        if (s.next - s.increment > s.maxValue && s.increment > 0) {
            err = oraError(4009, "MAXVALUE cannot be made to be less than the current value");
            return false;
        }
        if (s.next - s.increment < s.minValue && s.increment < 0) {
            err = oraError(4007, "MINVALUE cannot be made to exceed the current value");
            return false;
        }
        // The cache is given up: the next number handed out starts a new block.
        s.last = s.next;
        return writeSequenceRow(run.db, hit.id, s, false, err) && run.touch(hit.id, err);
    }
};

// ---- CREATE SYNONYM ----

class CreateSynonym final : public DdlAction, CreateSynonymRecord {
  public:
    explicit CreateSynonym(CreateSynonymRecord r) : CreateSynonymRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (isPublic) {
            if (!run.requireSystem("CREATE PUBLIC SYNONYM", err)) return false;
            owner = "PUBLIC";
        } else if (!run.targetSchema(owner, err, "SYNONYM")) {
            return false;
        }
        if (targetOwner.empty() && dbLink.empty()) targetOwner = isPublic ? run.ctx.currentSchema() : owner;
        ObjectHit hit;
        if (!run.findObject(owner, name, kTableSpace, hit, err)) return false;
        std::int64_t id = hit.id;
        if (id && (!replace || hit.type != "SYNONYM")) {
            err = oraError(955);
            return false;
        }
        if (id) {
            if (!run.touch(id, err)) return false;
        } else if (!run.addObject(owner, name, "SYNONYM", kTableSpace, false, id, err)) {
            return false;
        }
        return writeSynonymRow(run.db, id, targetOwner, targetName, dbLink, err);
    }
};

// ---- COMMENT ----

class Comment final : public DdlAction, CommentRecord {
  public:
    explicit Comment(CommentRecord r) : CommentRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (!run.targetSchema(owner, err)) return false;
        ObjectHit hit;
        if (!run.findObject(owner, table, kTableSpace, hit, err)) return false;
        if (!hit.id || (hit.type != "TABLE" && hit.type != "VIEW")) {
            err = oraError(942);
            return false;
        }
        if (!column) return writeTableComment(run.db, hit.id, text, err);
        SqliteStmt c;
        if (!c.prepare(run.db, "SELECT COLUMN_ID FROM md_columns WHERE OBJECT_ID = ?1 AND COLUMN_NAME = ?2",
                       err))
            return false;
        c.bind(1, hit.id);
        c.bind(2, columnName);
        if (!c.step(err)) {
            if (!err) err = oraError(904, quotedName(columnName) + ": invalid identifier");
            return false;
        }
        return writeColumnComment(run.db, hit.id, c.integer(0), text, err);
    }
};

}  // namespace

bool revalidateViews(DdlRun& run, bool onlyInvalid, OraError& err) {
    SqliteStmt q;
    if (!q.prepare(
            run.db,
            // From the views to their objects (CROSS JOIN keeps that order): no view, no scan; the
            // invalid ones alone from the partial index of invalid objects.
            onlyInvalid ? "SELECT o.OBJECT_ID, o.OWNER, v.TEXT, o.STATUS FROM md_objects o CROSS JOIN md_views v "
                          "ON v.OBJECT_ID = o.OBJECT_ID WHERE o.STATUS <> 'VALID' ORDER BY o.OBJECT_ID"
                        : "SELECT o.OBJECT_ID, o.OWNER, v.TEXT, o.STATUS FROM md_views v CROSS JOIN md_objects o "
                          "ON o.OBJECT_ID = v.OBJECT_ID ORDER BY v.OBJECT_ID",
            err))
        return false;
    struct View {
        std::int64_t id;
        std::string owner, text, status;
    };
    std::vector<View> views;
    while (q.step(err)) views.push_back({q.int64(0), q.text(1), q.text(2), q.text(3)});
    if (err) return false;
    if (views.empty()) return true;
    // The views are described against the metadata as this DDL has left it.
    if (run.ctx.catalog) {
        run.ctx.catalog->invalidate();
        if (!run.ctx.catalog->refresh(err)) return false;
    }
    for (const View& v : views) {
        std::vector<ColumnDesc> cols;
        OraError ignored;
        const char* status = describeAs(run, v.owner, v.text, cols, ignored) ? "VALID" : "INVALID";
        if (v.status == status) continue;
        if (!setObjectStatus(run.db, v.id, status, err)) return false;
    }
    return true;
}

DdlActionPtr makeAction(CreateViewRecord record) { return std::make_unique<CreateView>(std::move(record)); }
DdlActionPtr makeAction(CreateSynonymRecord record) {
    return std::make_unique<CreateSynonym>(std::move(record));
}
DdlActionPtr makeAction(CommentRecord record) { return std::make_unique<Comment>(std::move(record)); }

DdlActionPtr makeAction(CreateIndexRecord record) { return std::make_unique<CreateIndex>(std::move(record)); }
DdlActionPtr makeAction(CreateSequenceRecord record) {
    return std::make_unique<CreateSequence>(std::move(record));
}
DdlActionPtr makeAction(AlterSequenceRecord record) {
    return std::make_unique<AlterSequence>(std::move(record));
}

}  // namespace localdb

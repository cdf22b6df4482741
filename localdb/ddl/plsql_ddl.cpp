// CREATE [OR REPLACE] PROCEDURE, FUNCTION, PACKAGE [BODY] and TRIGGER: stored with their source
// as ALL_SOURCE and ALL_TRIGGERS show it, never compiled or run.
#include <sqlite3.h>

#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/ddl/ddl_action.h"
#include "localdb/session/session_context.h"

namespace localdb {

namespace {

std::string rtrimmed(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r' || s[end - 1] == '\n'))
        --end;
    return std::string(s.substr(0, end));
}

bool writeSource(DdlRun& run, std::int64_t id, const std::string& source, OraError& err) {
    SqliteStmt del;
    if (!del.prepare(run.db, "DELETE FROM md_source WHERE OBJECT_ID = ?1", err)) return false;
    del.bind(1, id);
    if (!del.run(err)) return false;
    SqliteStmt ins;
    if (!ins.prepare(run.db, "INSERT INTO md_source (OBJECT_ID, LINE, TEXT) VALUES (?1, ?2, ?3)", err))
        return false;
    int line = 0;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t nl = source.find('\n', start);
        std::size_t end = nl == std::string::npos ? source.size() : nl + 1;
        ins.reset();
        ins.bind(1, id);
        ins.bind(2, ++line);
        ins.bind(3, std::string_view(source).substr(start, end - start));
        if (!ins.run(err)) return false;
        start = end;
    }
    return true;
}

struct TriggerSpec {
    std::string tableOwner, tableName;
    std::string type, event, referencing = "REFERENCING NEW AS NEW OLD AS OLD", whenClause, description, body;
};

class CreatePlsql final : public DdlAction {
  public:
    bool replace = false;
    std::string kind;  // OBJECT_TYPE
    std::string owner, name;
    std::string source;
    bool isTrigger = false;
    TriggerSpec trigger;

    bool run(DdlRun& run, OraError& err) override {
        if (!run.targetSchema(owner, err)) return false;
        int space = kind == "PACKAGE BODY" ? kBodySpace : isTrigger ? kTriggerSpace : kTableSpace;
        std::int64_t tableId = 0;
        if (isTrigger) {
            if (trigger.tableOwner.empty()) trigger.tableOwner = owner;
            if (!run.targetSchema(trigger.tableOwner, err)) return false;
            ObjectHit table;
            if (!run.findObject(trigger.tableOwner, trigger.tableName, kTableSpace, table, err)) return false;
            if (!table.id || (table.type != "TABLE" && table.type != "VIEW")) {
                err = oraError(942);
                return false;
            }
            tableId = table.id;
        }
        ObjectHit hit;
        if (!run.findObject(owner, name, space, hit, err)) return false;
        std::int64_t id = hit.id;
        if (id && (!replace || hit.type != kind)) {
            if (isTrigger && !replace)
                err = oraError(4081, "trigger '" + name + "' already exists");
            else
                err = oraError(955);
            return false;
        }
        if (id) {
            if (!run.touch(id, err)) return false;
        } else if (!run.addObject(owner, name, kind, space, false, id, err)) {
            return false;
        }
        if (!writeSource(run, id, source, err)) return false;
        if (kind == "PACKAGE BODY") {
            // A body without its specification does not compile: stored, and INVALID.
            ObjectHit spec;
            if (!run.findObject(owner, name, kTableSpace, spec, err)) return false;
            SqliteStmt st;
            if (!st.prepare(run.db, "UPDATE md_objects SET STATUS = ?2 WHERE OBJECT_ID = ?1", err))
                return false;
            st.bind(1, id);
            st.bind(2, spec.id && spec.type == "PACKAGE" ? "VALID" : "INVALID");
            if (!st.run(err)) return false;
        }
        if (!isTrigger) return true;
        SqliteStmt q;
        if (!q.prepare(
                run.db,
                "INSERT OR REPLACE INTO md_triggers (OBJECT_ID, TABLE_ID, TRIGGER_TYPE, TRIGGERING_EVENT, "
                "BASE_OBJECT_TYPE, REFERENCING_NAMES, WHEN_CLAUSE, DESCRIPTION, TRIGGER_BODY) "
                "VALUES (?1, ?2, ?3, ?4, 'TABLE', ?5, ?6, ?7, ?8)",
                err))
            return false;
        q.bind(1, id);
        q.bind(2, tableId);
        q.bind(3, trigger.type);
        q.bind(4, trigger.event);
        q.bind(5, trigger.referencing);
        q.bindOrNull(6, trigger.whenClause);
        q.bind(7, trigger.description);
        q.bind(8, trigger.body);
        return q.run(err);
    }
};

// The header of a trigger, up to its body (DECLARE or BEGIN).
bool parseTriggerHeader(TokenCursor& p, CreatePlsql& a, int nameOffset, OraError& err) {
    TriggerSpec& t = a.trigger;
    std::string timing;
    if (p.accept("BEFORE"))
        timing = "BEFORE";
    else if (p.accept("AFTER"))
        timing = "AFTER";
    else if (p.acceptAll({"INSTEAD", "OF"}))
        timing = "INSTEAD OF";
    else
        return p.fail(969, "missing ON keyword", err);
    do {
        if (p.accept("INSERT"))
            t.event += t.event.empty() ? "INSERT" : " OR INSERT";
        else if (p.accept("DELETE"))
            t.event += t.event.empty() ? "DELETE" : " OR DELETE";
        else if (p.accept("UPDATE")) {
            t.event += t.event.empty() ? "UPDATE" : " OR UPDATE";
            if (p.accept("OF")) {
                do {
                    std::string c;
                    if (!p.name(c, err, 904)) return false;
                } while (p.accept(TokenKind::Comma));
            }
        } else {
            return p.fail(969, "missing ON keyword", err);
        }
    } while (p.accept("OR"));
    if (!p.expect("ON", err, 969)) return false;
    if (!p.qualifiedName(t.tableOwner, t.tableName, err, 942)) return false;
    int headerEnd = p.peek(0).offset;
    std::string newName = "NEW", oldName = "OLD";
    if (p.accept("REFERENCING")) {
        for (;;) {
            bool isNew = p.isKeyword("NEW");
            if (!p.accept("NEW") && !p.accept("OLD") && !p.accept("PARENT")) break;
            p.accept("AS");
            std::string alias;
            if (!p.name(alias, err, 904)) return false;
            (isNew ? newName : oldName) = alias;
        }
        headerEnd = p.peek(0).offset;
    }
    t.referencing = "REFERENCING NEW AS " + newName + " OLD AS " + oldName;
    bool row = false;
    if (p.acceptAll({"FOR", "EACH", "ROW"})) {
        row = true;
        headerEnd = p.peek(0).offset;
    }
    // The description ends with the last header token (FOR EACH ROW, or the table or its
    // REFERENCING clause), then a line feed.
    std::size_t lastEnd = static_cast<std::size_t>(headerEnd);
    while (lastEnd > 0 && (p.sql()[lastEnd - 1] == ' ' || p.sql()[lastEnd - 1] == '\t' ||
                           p.sql()[lastEnd - 1] == '\n' || p.sql()[lastEnd - 1] == '\r'))
        --lastEnd;
    t.description = std::string(p.sql().substr(static_cast<std::size_t>(nameOffset),
                                               lastEnd - static_cast<std::size_t>(nameOffset))) +
                    "\n";
    t.type = timing == "INSTEAD OF" ? "INSTEAD OF" : timing + (row ? " EACH ROW" : " STATEMENT");
    if (p.accept("WHEN")) {
        std::string_view inner;
        if (!p.parenthesised(inner, err)) return false;
        t.whenClause = std::string(inner);
    }
    if (!p.isKeyword("DECLARE") && !p.isKeyword("BEGIN"))
        return p.fail(
            p.atEnd() ? 921 : 6550,
            "line 1, column 1:\nPLS-00103: Encountered the symbol \"" + std::string(p.peek().text) + "\"",
            err);
    t.body = rtrimmed(p.sql().substr(static_cast<std::size_t>(p.offset())));
    return true;
}

}  // namespace

DdlActionPtr parseCreatePlsql(TokenCursor& p, bool replace, OraError& err) {
    auto a = std::make_unique<CreatePlsql>();
    a->replace = replace;
    int unitStart = p.offset();
    if (p.accept("PROCEDURE")) {
        a->kind = "PROCEDURE";
    } else if (p.accept("FUNCTION")) {
        a->kind = "FUNCTION";
    } else if (p.accept("PACKAGE")) {
        a->kind = p.accept("BODY") ? "PACKAGE BODY" : "PACKAGE";
    } else if (p.accept("TRIGGER")) {
        a->kind = "TRIGGER";
        a->isTrigger = true;
    }
    int nameOffset = p.offset();
    if (!p.qualifiedName(a->owner, a->name, err)) return nullptr;
    if (a->isTrigger) {
        if (!parseTriggerHeader(p, *a, nameOffset, err)) return nullptr;
    } else if (p.atEnd()) {
        p.fail(6550, "line 1, column 1:\nPLS-00103: Encountered the symbol \"end-of-file\"", err);
        return nullptr;
    }
    a->source = rtrimmed(p.sql().substr(static_cast<std::size_t>(unitStart)));
    return a;
}

}  // namespace localdb

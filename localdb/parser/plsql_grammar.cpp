// The grammar of CREATE [OR REPLACE] PROCEDURE, FUNCTION, PACKAGE [BODY] and TRIGGER: the
// header is read as far as the object needs it, the rest is kept as written.
#include "localdb/parser/ddl_grammar.h"

namespace localdb {

namespace {

std::string rtrimmed(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r' || s[end - 1] == '\n'))
        --end;
    return std::string(s.substr(0, end));
}

// The header of a trigger, up to its body (DECLARE or BEGIN).
bool parseTriggerHeader(TokenCursor& p, CreatePlsqlRecord& a, int nameOffset, OraError& err) {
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

bool parseCreatePlsql(TokenCursor& p, bool replace, DdlRecord& out, OraError& err) {
    CreatePlsqlRecord* a = &out.emplace<CreatePlsqlRecord>();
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
    if (!p.qualifiedName(a->owner, a->name, err)) return false;
    if (a->isTrigger) {
        if (!parseTriggerHeader(p, *a, nameOffset, err)) return false;
    } else if (p.atEnd()) {
        p.fail(6550, "line 1, column 1:\nPLS-00103: Encountered the symbol \"end-of-file\"", err);
        return false;
    }
    a->source = rtrimmed(p.sql().substr(static_cast<std::size_t>(unitStart)));
    return true;
}

}  // namespace localdb

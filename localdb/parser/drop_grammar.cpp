// The grammar of DROP, TRUNCATE and RENAME.
#include "localdb/parser/ddl_grammar.h"

namespace localdb {

bool parseDrop(TokenCursor& p, DdlRecord& out, OraError& err) {
    DropRecord* a = &out.emplace<DropRecord>();
    if (p.accept("USER")) return parseDropUser(p, out, err);
    if (p.accept("ROLE")) return parseRole(p, false, out, err);
    if (p.accept("TABLE"))
        a->what = "TABLE";
    else if (p.accept("VIEW"))
        a->what = "VIEW";
    else if (p.accept("INDEX"))
        a->what = "INDEX";
    else if (p.accept("SEQUENCE"))
        a->what = "SEQUENCE";
    else if (p.accept("SYNONYM"))
        a->what = "SYNONYM";
    else if (p.acceptAll({"PUBLIC", "SYNONYM"}))
        a->what = "PUBLIC SYNONYM";
    else if (p.accept("PROCEDURE"))
        a->what = "PROCEDURE";
    else if (p.accept("FUNCTION"))
        a->what = "FUNCTION";
    else if (p.acceptAll({"PACKAGE", "BODY"}))
        a->what = "PACKAGE BODY";
    else if (p.accept("PACKAGE"))
        a->what = "PACKAGE";
    else if (p.accept("TRIGGER"))
        a->what = "TRIGGER";
    else {
        p.fail(950, "invalid DROP option", err);
        return false;
    }
    if (!p.qualifiedName(a->owner, a->name, err)) return false;
    if (a->what == "PUBLIC SYNONYM" && !a->owner.empty()) {
        p.fail(933, err);
        return false;
    }
    if (a->what == "TABLE") {
        a->cascade = p.acceptAll({"CASCADE", "CONSTRAINTS"});
        p.accept("PURGE");
    } else if (a->what == "VIEW") {
        p.acceptAll({"CASCADE", "CONSTRAINTS"});
    } else if (a->what == "SYNONYM" || a->what == "PUBLIC SYNONYM") {
        p.accept("FORCE");
    }
    if (!p.expectEnd(err)) return false;
    return true;
}

bool parseTruncate(TokenCursor& p, DdlRecord& out, OraError& err) {
    TruncateRecord* a = &out.emplace<TruncateRecord>();
    if (!p.expect("TABLE", err)) return false;
    if (!p.qualifiedName(a->owner, a->name, err)) return false;
    if (p.accept("DROP") || p.accept("REUSE")) {
        if (!p.expect("STORAGE", err)) return false;
    }
    if (!p.expectEnd(err)) return false;
    return true;
}

bool parseRename(TokenCursor& p, DdlRecord& out, OraError& err) {
    RenameRecord* a = &out.emplace<RenameRecord>();
    if (!p.name(a->from, err) || !p.expect("TO", err) || !p.name(a->to, err)) return false;
    if (!p.expectEnd(err)) return false;
    return true;
}

}  // namespace localdb

// The grammar of CREATE TABLE, ALTER TABLE and CREATE INDEX, with the parts they share:
// column definitions, DEFAULT texts, constraint and storage clauses.
#include "localdb/parser/column_types.h"
#include "localdb/parser/ddl_grammar.h"
#include "localdb/parser/unimplemented.h"

namespace localdb {

namespace {

// Fails with `given`, an error the cursor does not make.
bool refuse(OraError given, OraError& err) {
    err = std::move(given);
    return false;
}

// The clauses the table statements share, defined further down.

// Reads any number of PCTFREE, PCTUSED, INITRANS, MAXTRANS, TABLESPACE, STORAGE (...),
// LOGGING, NOLOGGING, COMPUTE STATISTICS, SEGMENT CREATION and similar attributes.
bool parseStorageClause(TokenCursor& p, StorageSpec& out, OraError& err);

// An out-of-line constraint ([CONSTRAINT name] PRIMARY KEY (...) | UNIQUE (...) | CHECK (...) |
// FOREIGN KEY (...) REFERENCES ...) with its state clauses.
bool parseOutOfLineConstraint(TokenCursor& p, ConstraintSpec& out, OraError& err);
// True when the next tokens start an out-of-line constraint.
bool startsConstraint(const TokenCursor& p);
// Inline constraints after a column's type and default; each is appended to `out` with the
// column as its only column.
bool parseInlineConstraints(TokenCursor& p, const std::string& column, std::vector<ConstraintSpec>& out,
                            OraError& err);

// A DEFAULT value after the word DEFAULT: its text from the first token to what follows it
// (a constraint, "," or ")"), blanks and line breaks before that included, as Oracle keeps it.
bool parseDefaultText(TokenCursor& p, std::string& out, int& offset, OraError& err);
// A column definition: name, type (optional when `typeRequired` is false, as in MODIFY),
// DEFAULT [ON NULL] as written or an identity clause, inline constraints appended to `constraints`.
bool parseColumnDefinition(TokenCursor& p, ColumnDefinition& column, int& defaultOffset,
                           std::optional<IdentitySpec>& identity, int& identityOffset,
                           std::vector<ConstraintSpec>& constraints, bool typeRequired, OraError& err);

// After GENERATED: [ALWAYS | BY DEFAULT [ON NULL]] AS IDENTITY [(options)], or the AS (expr) of
// a virtual column, which the engine does not have.
bool parseIdentityClause(TokenCursor& p, bool modify, std::optional<IdentitySpec>& out, OraError& err) {
    IdentitySpec spec;
    if (p.acceptAll({"BY", "DEFAULT"})) {
        // BY DEFAULT clears always, which also rules out the virtual column test below: after it,
        // AS ( fails for want of IDENTITY.
        spec.always = false;
        spec.onNull = p.acceptAll({"ON", "NULL"});
    } else {
        p.accept("ALWAYS");
    }
    if (!p.expect("AS", err)) return false;
    if (p.peek().kind == TokenKind::LeftParen && spec.always)
        return refuse(unimplementedFeature("virtual columns", p.offset()), err);
    if (!p.expect("IDENTITY", err)) return false;
    // The options stand in parentheses, or without them as the dictionary's DDL writes them.
    const bool parens = p.accept(TokenKind::LeftParen);
    // The same options are read under a different kind for ALTER TABLE MODIFY, so
    // parseSequenceOptions can tell a change of an identity column from its creation.
    if (!parseSequenceOptions(p, spec.options,
                              modify ? SequenceOptionsKind::IdentityModify : SequenceOptionsKind::Identity,
                              err))
        return false;
    if (parens && !p.expect(TokenKind::RightParen, err)) return false;
    // The result is set only once the whole clause has been read, so an identity that holds a
    // value means a complete clause.
    out = spec;
    return true;
}

bool intAttribute(TokenCursor& p, std::optional<int>& out, OraError& err) {
    // The number goes through a local, so an attribute that fails to parse leaves out as it was. A
    // value in out shows that the attribute was written.
    std::int64_t v = 0;
    if (!p.integer(v, err, 2017)) return false;
    out = static_cast<int>(v);
    return true;
}

// Inside STORAGE ( ... ) a parameter may come without its value, directly followed by ")" or
// the next parameter: scripts written from a dictionary print a NULL (PCTINCREASE of a locally
// managed segment) as nothing. The parameter then keeps its default.
bool valueOmitted(const TokenCursor& p) {
    if (p.peek().kind == TokenKind::RightParen) return true;
    // These are the words that parseStorageParens knows as parameters, FREELIST being the first
    // word of FREELIST GROUPS. A parameter added there belongs here too; otherwise its name,
    // standing after an omitted value, would be read as that value.
    for (const char* k : {"INITIAL", "NEXT", "MINEXTENTS", "MAXEXTENTS", "PCTINCREASE", "FREELISTS",
                          "FREELIST", "MAXSIZE", "BUFFER_POOL", "FLASH_CACHE", "CELL_FLASH_CACHE"})
        if (p.isKeyword(k)) return true;
    return false;
}

// A constraint's state: ENABLE, DISABLE, VALIDATE, NOVALIDATE, USING INDEX attributes.
bool constraintState(TokenCursor& p, ConstraintSpec& spec, OraError& err) {
    // The states may come in any order and number. The loop ends with success at the first token
    // that is no state, so a constraint without any state passes as well.
    for (;;) {
        if (p.accept("ENABLE") || p.accept("VALIDATE") || p.accept("NOVALIDATE") || p.accept("NORELY") ||
            p.accept("RELY")) {
            continue;
        }
        if (p.accept("DISABLE")) {
            spec.disabled = true;
            continue;
        }
        // The two words have to match as a pair: in UNIQUE NOT NULL the NOT starts the next inline
        // constraint and must be left for it.
        if (p.acceptAll({"NOT", "DEFERRABLE"}) || p.acceptAll({"INITIALLY", "IMMEDIATE"})) continue;
        if (p.acceptAll({"USING", "INDEX"})) {
            // Only primary key and unique constraints take index attributes here, so callers must
            // set spec.type before they come to this method.
            if (spec.type != 'P' && spec.type != 'U') return p.fail(922, err);
            if (!parseStorageClause(p, spec.indexStorage, err)) return false;
            continue;
        }
        return true;
    }
}

bool references(TokenCursor& p, ConstraintSpec& spec, OraError& err) {
    if (!p.qualifiedName(spec.refOwner, spec.refTable, err)) return false;
    // The column list is optional. Without it refColumns stays empty, and the reference names just
    // the table.
    if (p.peek().kind == TokenKind::LeftParen && !p.nameList(spec.refColumns, err)) return false;
    // CASCADE and SET NULL are the two rules understood. Without ON DELETE the rule keeps its
    // initial value; with any other word after it the clause fails with 905.
    if (p.acceptAll({"ON", "DELETE"})) {
        if (p.accept("CASCADE"))
            spec.deleteRule = "CASCADE";
        else if (p.acceptAll({"SET", "NULL"}))
            spec.deleteRule = "SET NULL";
        else
            return p.fail(905, err);
    }
    return true;
}

bool checkBody(TokenCursor& p, ConstraintSpec& spec, OraError& err) {
    // The offset is that of the first token inside the parenthesis: for CHECK (a > 0) it points at
    // a, where the text kept in spec.check begins. It has to be taken before parenthesised moves
    // the cursor past the condition.
    if (p.peek().kind == TokenKind::LeftParen) spec.checkOffset = p.peek(1).offset;
    std::string_view inner;
    if (!p.parenthesised(inner, err)) return false;
    spec.check = std::string(inner);
    return true;
}

bool constraintName(TokenCursor& p, ConstraintSpec& spec, OraError& err) {
    // Taken before the optional CONSTRAINT word, so the offset marks the start of the constraint,
    // named or not. An unnamed one succeeds with an empty name, which parseInlineConstraints tests
    // later.
    spec.offset = p.offset();
    if (p.accept("CONSTRAINT")) return p.name(spec.name, err, 902);
    return true;
}

bool parseStorageClause(TokenCursor& p, StorageSpec& out, OraError& err) {
    // Attributes may come in any order, and a repeated one overwrites the earlier value. The first
    // token that is no attribute ends the loop with success and stays unread, so reading nothing
    // at all is also a success; a caller that needs at least one attribute must compare cursor
    // positions, as parseAlterTable does.
    for (;;) {
        if (p.accept("PCTFREE")) {
            if (!intAttribute(p, out.pctFree, err)) return false;
        } else if (p.accept("PCTUSED")) {
            if (!intAttribute(p, out.pctUsed, err)) return false;
        } else if (p.accept("INITRANS")) {
            if (!intAttribute(p, out.iniTrans, err)) return false;
        } else if (p.accept("MAXTRANS")) {
            if (!intAttribute(p, out.maxTrans, err)) return false;
        } else if (p.accept("TABLESPACE")) {
            std::string ts;
            if (!p.name(ts, err, 2216)) return false;
            out.tablespace = ts;
        } else if (p.accept("STORAGE")) {
            if (!parseStorageParens(p, out, err)) return false;
        } else if (p.accept("COMPRESS")) {
            // Key compression of an index or an index-organized table: COMPRESS [prefix length].
            std::int64_t ignored;
            // The prefix length is optional, so a number is read only when one follows. It is
            // checked as an integer and then dropped.
            if (p.peek().kind == TokenKind::Integer && !p.integer(ignored, err)) return false;
        } else if (p.accept("LOGGING") || p.accept("NOLOGGING") || p.accept("NOCOMPRESS") ||
                   p.accept("CACHE") || p.accept("NOCACHE") || p.accept("MONITORING") ||
                   p.accept("NOMONITORING") || p.accept("NOPARALLEL") || p.accept("NOSORT") ||
                   p.accept("REVERSE") || p.acceptAll({"COMPUTE", "STATISTICS"})) {
            // These attributes are accepted so that scripts carrying them parse, but nothing about
            // them is recorded in out.
            continue;
        } else if (p.acceptAll({"SEGMENT", "CREATION"})) {
            // One of the two words must follow. Which of them it was is not kept.
            if (!p.accept("IMMEDIATE") && !p.expect("DEFERRED", err, 922)) return false;
        } else if (p.accept("PARALLEL")) {
            std::int64_t ignored;
            if (p.peek().kind == TokenKind::Integer && !p.integer(ignored, err)) return false;
        } else {
            return true;
        }
    }
}

bool startsConstraint(const TokenCursor& p) {
    // This only looks ahead and takes nothing. NOT, NULL and REFERENCES are absent because they
    // can open an inline constraint but not an out-of-line one; callers looking for the end of a
    // column's type test for them separately.
    return p.isKeyword("CONSTRAINT") || p.isKeyword("PRIMARY") || p.isKeyword("UNIQUE") ||
           p.isKeyword("CHECK") || p.isKeyword("FOREIGN");
}

bool parseOutOfLineConstraint(TokenCursor& p, ConstraintSpec& spec, OraError& err) {
    // The name comes first, then the kind, the body and last the states. Each branch sets
    // spec.type before constraintState runs, since USING INDEX is judged by it.
    if (!constraintName(p, spec, err)) return false;
    if (p.acceptAll({"PRIMARY", "KEY"})) {
        spec.type = 'P';
        if (!p.nameList(spec.columns, err)) return false;
    } else if (p.accept("UNIQUE")) {
        spec.type = 'U';
        if (!p.nameList(spec.columns, err)) return false;
    } else if (p.accept("CHECK")) {
        spec.type = 'C';
        if (!checkBody(p, spec, err)) return false;
    } else if (p.acceptAll({"FOREIGN", "KEY"})) {
        spec.type = 'R';
        if (!p.nameList(spec.columns, err)) return false;
        if (!p.expect("REFERENCES", err)) return false;
        if (!references(p, spec, err)) return false;
    } else {
        // Reached after CONSTRAINT name when no known kind follows, as in CONSTRAINT c NOT NULL,
        // which is valid only as an inline constraint.
        return p.fail(902, err);
    }
    return constraintState(p, spec, err);
}

bool parseInlineConstraints(TokenCursor& p, const std::string& column, std::vector<ConstraintSpec>& out,
                            OraError& err) {
    for (;;) {
        ConstraintSpec spec;
        // The position is kept so that a round which finds no constraint can hand the cursor back
        // unmoved.
        std::size_t start = p.position();
        if (!constraintName(p, spec, err)) return false;
        spec.columns = {column};
        if (p.acceptAll({"NOT", "NULL"})) {
            spec.type = 'N';
        } else if (p.accept("NULL")) {
            // A plain NULL adds no constraint to the list, so there is nothing that a name could
            // belong to and a named one is an error.
            if (!spec.name.empty()) return p.fail(902, err);
            continue;
        } else if (p.acceptAll({"PRIMARY", "KEY"})) {
            spec.type = 'P';
        } else if (p.accept("UNIQUE")) {
            spec.type = 'U';
        } else if (p.accept("CHECK")) {
            spec.type = 'C';
            // A check is recorded without columns, unlike the other kinds, which keep the column
            // they follow as their only one. What it refers to stands in its condition text.
            spec.columns.clear();
            if (!checkBody(p, spec, err)) return false;
        } else if (p.accept("REFERENCES")) {
            spec.type = 'R';
            if (!references(p, spec, err)) return false;
        } else {
            // Once CONSTRAINT and a name have been read, a constraint must follow. Without a name
            // this is the normal end of the list.
            if (!spec.name.empty()) return p.fail(902, err);
            p.seek(start);
            return true;
        }
        // States belong to the constraint just read, so they are taken before the next round looks
        // for another: in PRIMARY KEY DISABLE CHECK (a > 0) only the key is disabled.
        if (!constraintState(p, spec, err)) return false;
        out.push_back(std::move(spec));
    }
}

// DEFAULT value: the text from its first token to the start of what follows it at depth 0
// (a constraint, "," or the closing ")"), blanks and line breaks before that included, as
// Oracle keeps it.
bool parseDefaultText(TokenCursor& p, std::string& out, int& offset, OraError& err) {
    if (p.atEnd() || p.peek().kind == TokenKind::Comma || p.peek().kind == TokenKind::RightParen)
        return p.fail(936, err);
    offset = p.offset();
    int depth = 0;
    // The first token is taken without the tests below, because in DEFAULT NULL the word NULL is
    // the value and not the start of a constraint.
    p.take();
    for (;;) {
        const Token& t = p.peek();
        if (t.kind == TokenKind::End) break;
        // Below the top level a comma is part of the value: in DEFAULT nvl(a, 1), b the first
        // comma stands at depth 1 and is kept, while the second stands at depth 0 and ends the
        // text.
        if (depth == 0 && (t.kind == TokenKind::Comma || t.kind == TokenKind::RightParen)) break;
        // Stopping here keeps an identity clause out of the default's text and lets
        // parseColumnDefinition report that the two cannot be combined.
        if (depth == 0 && t.isKeyword("GENERATED")) break;
        if (depth == 0 && (t.isKeyword("CONSTRAINT") || t.isKeyword("NOT") || t.isKeyword("NULL") ||
                           t.isKeyword("PRIMARY") || t.isKeyword("UNIQUE") || t.isKeyword("CHECK") ||
                           t.isKeyword("REFERENCES")))
            break;
        if (t.kind == TokenKind::LeftParen) ++depth;
        if (t.kind == TokenKind::RightParen) --depth;
        p.take();
    }
    // The text runs up to the start of the next token: from DEFAULT 5, two blanks and NOT NULL it
    // keeps the 5 with both blanks. When no token is left, the end of the statement text is used,
    // so trailing blanks are kept there as well.
    int end = p.offset();
    if (p.atEnd()) end = static_cast<int>(p.sql().size());
    out =
        std::string(p.sql().substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(end - offset)));
    return true;
}

// A column definition: name, type, DEFAULT and inline constraints (also used by ALTER TABLE).
bool parseColumnDefinition(TokenCursor& p, ColumnDefinition& column, int& defaultOffset,
                           std::optional<IdentitySpec>& identity, int& identityOffset,
                           std::vector<ConstraintSpec>& constraints, bool typeRequired, OraError& err) {
    if (!p.name(column.name, err, 904)) return false;
    // An identifier after the name counts as the type unless it opens one of the other clauses. A
    // new clause word that may follow the name must be added here and in the like test of
    // parseAlterTable, or it would be handed to parseColumnType.
    bool hasType = p.peek().kind == TokenKind::Identifier && !p.isKeyword("DEFAULT") &&
                   !startsConstraint(p) && !p.isKeyword("NOT") && !p.isKeyword("NULL") &&
                   !p.isKeyword("REFERENCES") && !p.isKeyword("GENERATED");
    if (hasType) {
        if (!parseColumnType(p, column, err)) return false;
    } else if (typeRequired) {
        return p.fail(902, err);
    } else {
        // An empty dataType tells the reader of the record that no type was written.
        column.dataType.clear();
    }
    if (p.accept("DEFAULT")) {
        // ON NULL has to be taken before the value, or its words would become part of the
        // default's text.
        column.defaultOnNull = p.acceptAll({"ON", "NULL"});
        if (!parseDefaultText(p, column.defaultText, defaultOffset, err)) return false;
    }
    if (p.isKeyword("GENERATED")) {
        identityOffset = p.offset();
        p.take();
        // The clause is looked for after the default, so both can be seen together here. The error
        // points at GENERATED, not at the default.
        if (!column.defaultText.empty())
            return refuse(oraError(30674, "identity column cannot have a default value", identityOffset),
                          err);
        if (!parseIdentityClause(p, false, identity, err)) return false;
    }
    // The inline constraints come last. They are appended to the caller's list, which may already
    // hold those of earlier columns.
    return parseInlineConstraints(p, column.name, constraints, err);
}

// ORGANIZATION HEAP | INDEX [PCTTHRESHOLD n] [INCLUDING column] [OVERFLOW [attributes]], with
// the segment attributes that may stand between them.
bool parseOrganization(TokenCursor& p, CreateTableRecord& table, OraError& err) {
    table.organizationOffset = p.offset();
    // The caller has already seen the word ORGANIZATION, so it is taken without a test.
    p.take();
    // A heap table leaves indexOrganized as it is and reads nothing more; attributes that follow
    // are left to the caller's loop.
    if (p.accept("HEAP")) return true;
    if (p.isKeyword("EXTERNAL")) return refuse(unimplementedFeature("external tables", p.offset()), err);
    if (!p.expect("INDEX", err, 922)) return false;
    table.indexOrganized = true;
    for (;;) {
        // Attributes read here belong to the table's own segment. Those directly after OVERFLOW go
        // to overflowStorage instead, so their place in the text decides which segment they
        // describe: in TABLESPACE a OVERFLOW TABLESPACE b the table gets A and the overflow gets
        // B.
        if (!parseStorageClause(p, table.storage, err)) return false;
        if (p.accept("PCTTHRESHOLD")) {
            if (!intAttribute(p, table.pctThreshold, err)) return false;
        } else if (p.accept("INCLUDING")) {
            if (!p.name(table.including, err, 904)) return false;
        } else if (p.isKeyword("MAPPING")) {
            return refuse(unimplementedFeature("mapping tables", p.offset()), err);
        } else if (p.accept("NOMAPPING")) {
            continue;
        } else if (p.accept("OVERFLOW")) {
            table.overflow = true;
            if (!parseStorageClause(p, table.overflowStorage, err)) return false;
        } else {
            return true;
        }
    }
}

}  // namespace

bool parseStorageParens(TokenCursor& p, StorageSpec& out, OraError& err) {
    if (!p.expect(TokenKind::LeftParen, err)) return false;
    // The loop ends by taking the closing parenthesis, so an empty STORAGE () is accepted and
    // changes nothing.
    while (!p.accept(TokenKind::RightParen)) {
        std::int64_t v = 0;
        // Running out of text inside the parentheses is reported as 907, a missing right
        // parenthesis; any other token that is no word gives 922.
        if (p.peek().kind != TokenKind::Identifier) return p.fail(p.atEnd() ? 907 : 922, err);
        std::string word = identifierName(p.peek());
        bool sized = word == "INITIAL" || word == "NEXT" || word == "MINEXTENTS" || word == "MAXEXTENTS" ||
                     word == "PCTINCREASE";
        // These words are taken here because valueOmitted must look at the token behind them. The
        // other parameters are still unread at this point and are taken by accept in their own
        // branches below.
        if (sized) {
            p.take();
            // The field stays unset. In STORAGE (PCTINCREASE FREELISTS 1) the word PCTINCREASE is
            // dropped and the next round reads FREELISTS with its 1.
            if (valueOmitted(p)) continue;
        }
        if (word == "INITIAL") {
            if (!p.size(v, err)) return false;
            out.initial = v;
        } else if (word == "NEXT") {
            if (!p.size(v, err)) return false;
            out.next = v;
        } else if (word == "MINEXTENTS") {
            if (!p.integer(v, err)) return false;
            out.minExtents = v;
        } else if (word == "MAXEXTENTS") {
            // UNLIMITED is turned into a number, so maxExtents needs no separate flag for it.
            if (p.accept("UNLIMITED"))
                v = 2147483645;
            else if (!p.integer(v, err))
                return false;
            out.maxExtents = v;
        } else if (word == "PCTINCREASE") {
            if (!intAttribute(p, out.pctIncrease, err)) return false;
        } else if (p.accept("FREELISTS") || p.acceptAll({"FREELIST", "GROUPS"}) || p.accept("MAXSIZE")) {
            // From here on the parameters are checked for their form only; their values are not
            // stored.
            if (!p.accept("UNLIMITED") && !p.size(v, err)) return false;
        } else if (p.accept("BUFFER_POOL")) {
            if (!p.accept("KEEP") && !p.accept("RECYCLE") && !p.accept("DEFAULT")) return p.fail(922, err);
        } else if (p.accept("FLASH_CACHE") || p.accept("CELL_FLASH_CACHE")) {
            if (!p.accept("KEEP") && !p.accept("NONE") && !p.accept("DEFAULT")) return p.fail(922, err);
        } else {
            return p.fail(922, err);
        }
    }
    return true;
}

bool parseCreateTable(TokenCursor& p, DdlRecord& out, OraError& err) {
    // The record is created inside out and filled through the pointer, so after a failure out
    // holds a partly filled record. Emplacing another record in out would leave the pointer
    // dangling.
    CreateTableRecord* a = &out.emplace<CreateTableRecord>();
    if (!p.qualifiedName(a->owner, a->name, err)) return false;
    // CREATE TABLE t [(names)] [attributes] AS query
    std::size_t mark = p.position();
    std::vector<std::string> names;
    // An opening parenthesis may start bare names for a query, (a, b) AS SELECT, or column
    // definitions, (a NUMBER, b DATE). The list of names is tried first, and its error is dropped
    // because failing only means that definitions may stand there.
    bool namesOnly = p.peek().kind == TokenKind::LeftParen;
    if (namesOnly) {
        OraError ignored;
        namesOnly = p.nameList(names, ignored);
    }
    if (namesOnly || p.peek().kind != TokenKind::LeftParen) {
        if (!parseStorageClause(p, a->storage, err)) return false;
        if (p.accept("AS")) {
            if (p.atEnd()) {
                p.fail(928, err);
                return false;
            }
            // The query is kept as raw text from its first token to the end of the statement. It
            // is not parsed here, which is why this path returns without expectEnd.
            a->queryOffset = p.offset();
            a->query = std::string(p.sql().substr(static_cast<std::size_t>(a->queryOffset)));
            // These columns carry a name only. Without a list of names, columns stays empty, which
            // is allowed on this path as it returns before the test for a table without columns.
            for (const std::string& n : names) {
                ColumnSpec spec;
                spec.def.name = n;
                a->columns.push_back(spec);
            }
            return true;
        }
        // No AS followed, so the trial is undone: the cursor goes back to the opening parenthesis,
        // and attributes read on the way are dropped so that they don't mix with those after the
        // column list.
        p.seek(mark);
        a->storage = StorageSpec{};
    }
    if (!p.expect(TokenKind::LeftParen, err)) return false;
    do {
        if (startsConstraint(p)) {
            ConstraintSpec spec;
            if (!parseOutOfLineConstraint(p, spec, err)) return false;
            a->constraints.push_back(std::move(spec));
            // In a do-while loop, continue jumps to the condition, so the comma after the
            // constraint is still taken there.
            continue;
        }
        ColumnSpec col;
        col.offset = p.offset();
        // Inline constraints go into the same list as the out-of-line ones, so the table's
        // constraints stand in the order in which they were written.
        if (!parseColumnDefinition(p, col.def, col.defaultOffset, col.identity, col.identityOffset,
                                   a->constraints, true, err))
            return false;
        a->columns.push_back(std::move(col));
    } while (p.accept(TokenKind::Comma));
    if (!p.expect(TokenKind::RightParen, err)) return false;
    // A list made up of constraints alone gets through the loop above and is refused here.
    if (a->columns.empty()) {
        p.fail(904, err);
        return false;
    }
    // Attributes, LOB clauses and ORGANIZATION may alternate in any order. The loop ends at the
    // first token that starts none of them, and expectEnd then rejects whatever is left.
    for (;;) {
        if (!parseStorageClause(p, a->storage, err)) return false;
        if (p.accept("LOB")) {
            if (!parseLobStorage(p, false, a->lobItems, err)) return false;
            continue;
        }
        if (!p.isKeyword("ORGANIZATION")) break;
        if (!parseOrganization(p, *a, err)) return false;
    }
    if (!p.expectEnd(err)) return false;
    return true;
}

bool parseAlterTable(TokenCursor& p, DdlRecord& out, OraError& err) {
    AlterTableRecord* a = &out.emplace<AlterTableRecord>();
    if (!p.qualifiedName(a->owner, a->name, err)) return false;
    if (p.accept("ADD")) {
        a->kind = AlterTableRecord::Kind::Add;
        // Parentheses are optional, but a comma continues the list only inside them. ADD a NUMBER,
        // b NUMBER therefore stops at the comma and fails at expectEnd.
        bool parens = p.peek().kind == TokenKind::LeftParen;
        if (parens) p.take();
        do {
            if (startsConstraint(p)) {
                ConstraintSpec spec;
                if (!parseOutOfLineConstraint(p, spec, err)) return false;
                a->constraints.push_back(std::move(spec));
            } else {
                // Unlike in CREATE TABLE, inline constraints stay with the change of their column;
                // only out-of-line ones go to the record's own list.
                ColumnChange change;
                change.offset = p.offset();
                if (!parseColumnDefinition(p, change.def, change.defaultOffset, change.identity,
                                           change.identityOffset, change.constraints, true, err))
                    return false;
                a->columns.push_back(std::move(change));
            }
        } while (parens && p.accept(TokenKind::Comma));
        if (parens && !p.expect(TokenKind::RightParen, err)) return false;
        while (p.accept("LOB"))
            if (!parseLobStorage(p, false, a->lobItems, err)) return false;
    } else if (p.isKeyword("MODIFY") && p.isKeyword("LOB", 1) && p.peek(2).kind == TokenKind::LeftParen) {
        a->kind = AlterTableRecord::Kind::Storage;
        p.take();
        p.take();
        if (!parseLobStorage(p, true, a->lobItems, err)) return false;
    } else if (!p.isKeyword("CONSTRAINT", 1) && p.accept("MODIFY")) {
        a->kind = AlterTableRecord::Kind::Modify;
        bool parens = p.peek().kind == TokenKind::LeftParen;
        if (parens) p.take();
        do {
            ColumnChange change;
            change.offset = p.offset();
            if (!p.name(change.def.name, err, 904)) return false;
            if (p.isKeyword("DROP") && p.isKeyword("IDENTITY", 1)) {
                p.take();
                p.take();
                change.dropIdentity = true;
                a->columns.push_back(std::move(change));
                // Nothing else is read for this column; continue goes to the loop's condition,
                // which takes a comma if there is one.
                continue;
            }
            // The clauses are read here and not by parseColumnDefinition, since a change may omit
            // the type, reads identity options in their MODIFY form and refuses DEFAULT ON NULL.
            bool hasType = p.peek().kind == TokenKind::Identifier && !p.isKeyword("DEFAULT") &&
                           !startsConstraint(p) && !p.isKeyword("NOT") && !p.isKeyword("NULL") &&
                           !p.isKeyword("REFERENCES") && !p.isKeyword("GENERATED");
            if (hasType && !parseColumnType(p, change.def, err)) return false;
            if (!hasType) change.def.dataType.clear();
            if (p.isKeyword("GENERATED")) {
                change.identityOffset = p.offset();
                p.take();
                if (!parseIdentityClause(p, true, change.identity, err)) return false;
            }
            if (p.accept("DEFAULT")) {
                change.hasDefault = true;
                if (p.isKeyword("ON") && p.isKeyword("NULL", 1))
                    return refuse(unimplementedFeature("DEFAULT ON NULL in ALTER TABLE MODIFY", p.offset()),
                                  err);
                if (!parseDefaultText(p, change.def.defaultText, change.defaultOffset, err)) return false;
            }
            for (;;) {
                // NULL must be tested before parseInlineConstraints runs, because that method
                // takes the word without leaving a trace, and the wish to make the column nullable
                // would be lost.
                if (p.accept("NULL")) {
                    change.makeNull = true;
                    continue;
                }
                std::size_t before = change.constraints.size();
                if (!parseInlineConstraints(p, change.def.name, change.constraints, err)) return false;
                // No new constraint in this round means that nothing more belongs to the column.
                if (change.constraints.size() == before) break;
            }
            a->columns.push_back(std::move(change));
        } while (parens && p.accept(TokenKind::Comma));
        if (parens && !p.expect(TokenKind::RightParen, err)) return false;
    } else if (p.accept("DROP")) {
        if (p.accept("CONSTRAINT")) {
            a->kind = AlterTableRecord::Kind::DropConstraint;
            if (!p.name(a->constraintName, err, 902)) return false;
        } else if (p.acceptAll({"PRIMARY", "KEY"})) {
            a->kind = AlterTableRecord::Kind::DropPrimaryKey;
        } else {
            p.fail(905, err);
            return false;
        }
        a->cascade = p.accept("CASCADE");
        if (p.accept("KEEP") || p.accept("DROP")) p.expect("INDEX", err);
    } else if ((p.isKeyword("ENABLE") || p.isKeyword("DISABLE")) && p.isKeyword("ALL", 1)) {
        a->kind = AlterTableRecord::Kind::TriggersStatus;
        // When ENABLE is absent the word must be DISABLE, as the branch's condition has shown, so
        // it is taken untested; the take after it skips ALL.
        a->enable = p.accept("ENABLE");
        if (!a->enable) p.take();
        p.take();
        if (!p.expect("TRIGGERS", err, 905)) return false;
    } else if (p.isKeyword("ENABLE") || p.isKeyword("DISABLE") ||
               (p.isKeyword("MODIFY") && p.isKeyword("CONSTRAINT", 1))) {
        a->kind = AlterTableRecord::Kind::SetStatus;
        // Two word orders lead to the same record: MODIFY CONSTRAINT c DISABLE gives the name
        // first, DISABLE CONSTRAINT c gives it last. The flag decides on which side of the state
        // the name is read.
        bool modify = p.accept("MODIFY");
        if (modify) {
            p.take();
            if (!p.name(a->constraintName, err, 902)) return false;
        }
        if (p.accept("ENABLE"))
            a->enable = true;
        else if (p.accept("DISABLE"))
            a->enable = false;
        else {
            p.fail(905, err);
            return false;
        }
        // Either word is accepted, but neither is recorded.
        if (!p.accept("VALIDATE")) p.accept("NOVALIDATE");
        if (!modify) {
            if (!p.expect("CONSTRAINT", err)) return false;
            if (!p.name(a->constraintName, err, 902)) return false;
        }
        a->cascade = p.accept("CASCADE");
    } else if (p.accept("RENAME")) {
        if (!p.expect("TO", err)) return false;
        a->kind = AlterTableRecord::Kind::RenameTo;
        if (!p.name(a->newName, err)) return false;
    } else {
        a->kind = AlterTableRecord::Kind::Storage;
        std::size_t start = p.position();
        if (!parseStorageClause(p, a->storage, err)) return false;
        // parseStorageClause succeeds even when it reads nothing, so an unmoved cursor is the only
        // sign of an unknown option. An ALTER TABLE that ends after the table's name gives 921
        // instead.
        if (p.position() == start) {
            p.fail(p.atEnd() ? 921 : 1735, "invalid ALTER TABLE option", err);
            return false;
        }
    }
    if (!p.expectEnd(err)) return false;
    return true;
}

bool parseCreateIndex(TokenCursor& p, bool unique, DdlRecord& out, OraError& err) {
    CreateIndexRecord* a = &out.emplace<CreateIndexRecord>();
    a->unique = unique;
    if (!p.qualifiedName(a->owner, a->name, err)) return false;
    if (!p.expect("ON", err)) return false;
    if (!p.qualifiedName(a->tableOwner, a->tableName, err)) return false;
    // The offset is that of the opening parenthesis, not of the first column.
    a->columnsOffset = p.offset();
    if (!p.expect(TokenKind::LeftParen, err)) return false;
    do {
        std::string c;
        if (!p.name(c, err, 904)) return false;
        a->columns.push_back(c);
        // Each column adds one entry to descending, so both lists have equal length and share
        // their indexes: (a, b DESC) gives false, true. ASC is the default and is merely skipped.
        bool desc = p.accept("DESC");
        if (!desc) p.accept("ASC");
        a->descending.push_back(desc);
    } while (p.accept(TokenKind::Comma));
    if (!p.expect(TokenKind::RightParen, err)) return false;
    if (!parseStorageClause(p, a->storage, err)) return false;
    if (!p.expectEnd(err)) return false;
    return true;
}

}  // namespace localdb

// Splitting a SQL*Plus-style script into the statements and commands it holds.
//
// Rules, as SQL*Plus reads a script:
//  - a SQL statement ends with ";" at the end of a line (only blanks or a "--" comment may
//    follow it on that line), or with a line holding only "/"; a ";" inside a quoted text, a
//    quoted name or a comment does not end it, and a ";" inside a line stays in the statement;
//  - a PL/SQL unit (CREATE [OR REPLACE] [EDITIONABLE|NONEDITIONABLE] PROCEDURE, FUNCTION,
//    PACKAGE [BODY], TRIGGER, TYPE, and blocks starting with DECLARE or BEGIN) ends only with
//    a "/" line; its text keeps the final "END;";
//  - between statements: "--" and "/* */" comments and blank lines are skipped; lines
//    starting with SET, PROMPT, REM or REMARK, SPOOL, WHENEVER, SHOW, DEFINE, UNDEFINE,
//    COLUMN, TTITLE, BTITLE, BREAK, CLEAR (and rukosql's DDL, UNLOAD and LOAD) are client commands of one line; EXIT and QUIT end
//    the script; COMMIT and ROLLBACK may stand alone on a line without ";";
//  - a "/" line with no statement before it is ignored (SQL*Plus would run the previous
//    statement again);
//  - blank lines inside a statement belong to it;
//  - a statement left without its terminator at the end of the script still runs.
// Substitution variables (&name) are never replaced: text reaches the engine as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace localdb {

struct ScriptItem {
    enum class Kind {
        Sql,      // a statement for the engine, without its terminator
        Prompt,   // PROMPT: `text` is what to print
        Command,  // another SQL*Plus command, accepted and left without effect
        Exit,     // EXIT or QUIT: the script ends here
    };
    Kind kind = Kind::Sql;
    std::string text;
    int line = 1;  // 1-based line of the item's first character
};

std::vector<ScriptItem> splitScript(std::string_view script);

}  // namespace localdb

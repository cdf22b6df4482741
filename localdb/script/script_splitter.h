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
//    COLUMN, TTITLE, BTITLE, BREAK, CLEAR, CONNECT or CONN (and rukosql's DDL, UNLOAD and LOAD) are client commands of one line; EXIT and QUIT end
//    the script; COMMIT and ROLLBACK may stand alone on a line without ";";
//  - a "/" line with no statement before it is ignored (SQL*Plus would run the previous
//    statement again);
//  - blank lines inside a statement belong to it;
//  - a statement left without its terminator at the end of the script still runs;
//  - a UTF-8 byte-order mark at the start of the first line is skipped.
// Substitution variables (&name) are never replaced: text reaches the engine as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "localdb/script/script_lines.h"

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

// The splitter fed one line at a time, so that a statement can run as soon as it is complete
// (typed or piped scripts).
class ScriptSplitter {
  public:
    // Where the reading within a statement stands at the end of a line.
    enum class Scan { Code, Text, QuotedName, AltQuote, BlockComment };

    // Reads the next line (its line end removed) and appends the items it completes. Lines
    // after EXIT or QUIT are ignored.
    void feedLine(std::string_view line, std::vector<ScriptItem>& items);
    // The end of the script: a statement left without its terminator is completed.
    void finish(std::vector<ScriptItem>& items);
    // The number of lines of the statement being read; 0 between statements.
    int openLines() const;
    // EXIT or QUIT was read, or finish was called.
    bool ended() const { return ended_; }
    // A line of the input read by someone else: counted, not read.
    void skipLine() { ++lineNo_; }

  private:
    void finishStatement(std::string text, std::vector<ScriptItem>& items);

    std::string buffer_;           // the statement read so far
    int bufferLine_ = 0;           // its first line; 0: no statement open
    bool betweenComment_ = false;  // inside a /* */ comment between statements
    Scan state_ = Scan::Code;
    char altClose_ = 0;
    int lineNo_ = 0;
    bool ended_ = false;
};

// The whole of `script` split at once.
std::vector<ScriptItem> splitScript(std::string_view script);

}  // namespace localdb

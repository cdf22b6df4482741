// Reading and running the DDL command.
#include "ddl/ddl_command.h"

#include <fstream>
#include <sstream>

#include "base/ascii_case.h"
#include "base/command_tokens.h"
#include "core/catalog_queries/script_queries.h"
#include "ddl/script_writer.h"

namespace ddlscript {

namespace {

using Token = ruko::CommandToken;
using Tokens = ruko::CommandTokens;

// Turns a line of text into a parsed command, and that command into a script file. The parser
// reads its tokens with a lookahead of one and fills a DdlCommand. The runner looks up the named
// objects in the catalog, opens the file and passes both to ScriptWriter through a ScriptContext.
// A step that fails sets the error text and returns an empty optional or false, and the steps
// after it are not run.
bool isName(const Token& t) { return t.isName(); }

}  // namespace

bool isDdlCommand(std::string_view line) {
    Tokens tokens(line);
    const Token first = tokens.next();
    return first.kind == Token::Kind::Word && first.text == "DDL";
}

std::optional<DdlCommand> parseDdlCommand(std::string_view text, std::string_view user, std::string& error) {
    static constexpr const char* kUsage =
        "usage: DDL [owner.]name[, name ...] TO 'file' [DROP] [DEPENDENT] [DATA] [DATAONLY] [COMMIT100] "
        "[STORAGE] [OWNER]";
    Tokens tokens(text);
    Token t = tokens.next();
    if (t.kind != Token::Kind::Word || t.text != "DDL") {
        error = kUsage;
        return std::nullopt;
    }
    DdlCommand command;
    bool ownerSet = false;
    while (true) {
        t = tokens.next();
        if (!isName(t)) {
            error = kUsage;
            return std::nullopt;
        }
        Token name = t;
        t = tokens.next();
        // The owner is worked out afresh for each name, so a bare name after a qualified one falls
        // back to the user. For user HR, `DDL SCOTT.A, B TO 'f'` yields SCOTT and then HR and is
        // refused below.
        std::string owner = std::string(user);
        // What the first name means is known only from the token after it: a point makes it the
        // owner, and the object's name is read next.
        if (t.kind == Token::Kind::Point) {
            owner = name.text;
            name = tokens.next();
            if (!isName(name)) {
                error = kUsage;
                return std::nullopt;
            }
            t = tokens.next();
        }
        if (ownerSet && owner != command.owner) {
            error = "DDL: all objects must belong to one owner";
            return std::nullopt;
        }
        command.owner = owner;
        ownerSet = true;
        command.names.push_back(name.text);
        if (t.kind != Token::Kind::Comma) break;
    }
    // The loop ends with the token after the last name still in t, so it is tested here without
    // reading on.
    if (t.kind != Token::Kind::Word || t.text != "TO") {
        error = kUsage;
        return std::nullopt;
    }
    t = tokens.next();
    if (t.kind != Token::Kind::Text || t.text.empty()) {
        error = "DDL: the file name must be given as a quoted text after TO";
        return std::nullopt;
    }
    command.file = t.text;
    // Every flag is listed because a member left out would take its own default instead of false;
    // a new option needs its entry here too.
    ScriptOptions named{false, false, false, false, false, false, false};
    bool anyWord = false;
    for (t = tokens.next(); t.kind != Token::Kind::End; t = tokens.next()) {
        bool* option = nullptr;
        if (t.kind == Token::Kind::Word) {
            if (t.text == "DROP") option = &named.dropStatements;
            if (t.text == "DEPENDENT") option = &named.dropDependent;
            if (t.text == "DATA") option = &named.insertData;
            if (t.text == "DATAONLY") option = &named.insertOnly;
            if (t.text == "COMMIT100") option = &named.commitEvery100;
            if (t.text == "STORAGE") option = &named.storage;
            if (t.text == "OWNER") option = &named.ownerPrefix;
        }
        // The pointer stays null for an unlisted word and also for a token that is not a word,
        // such as a quoted text.
        if (option == nullptr) {
            error = "DDL: unknown option " + t.text;
            return std::nullopt;
        }
        *option = true;
        anyWord = true;
    }
    // The named options replace the defaults as a whole: `DROP DATA` leaves dropStatements and
    // insertData on and the other five off.
    if (anyWord) command.options = named;
    return command;
}

std::optional<std::vector<ScriptObject>> resolveObjects(COciSession& session, const DdlCommand& command,
                                                        std::string& error) {
    using catalog::columnIndex;
    using catalog::kDdlObjectTypes;
    std::vector<std::string_view> names(command.names.begin(), command.names.end());
    std::ostringstream sink;
    // The context is needed here just to build and run the query, so it gets a throwaway output
    // and an empty object list.
    ScriptOutput none(sink, false);
    ScriptContext context(session, none, command.owner, {}, {});
    std::vector<ScriptObject> found;
    if (context.rows(context.listQuery(kDdlObjectTypes, names), [&](COciCursor& c) {
            found.push_back({context.text(c, columnIndex(kDdlObjectTypes, "OBJECT_NAME")),
                             context.text(c, columnIndex(kDdlObjectTypes, "OBJECT_TYPE"))});
        }) != 0) {
        error = session.GetErrorText();
        return std::nullopt;
    }
    std::vector<ScriptObject> objects;
    // Walking the names rather than the rows gives the result the order of the command and exposes
    // a name that has no row.
    for (const std::string& name : command.names) {
        bool any = false;
        for (const ScriptObject& object : found) {
            if (object.name != name) continue;
            any = true;
            // With `A, A` the second pass meets the same rows again; comparing name and type keeps
            // them from being added twice.
            bool taken = false;
            for (const ScriptObject& already : objects)
                taken = taken || (already.name == object.name && already.type == object.type);
            if (!taken) objects.push_back(object);
        }
        if (!any) {
            error = "DDL: object " + command.owner + "." + name + " does not exist";
            return std::nullopt;
        }
    }
    return objects;
}

bool runDdlCommand(COciSession& session, const DdlCommand& command, const std::tm& now, std::string& error) {
    // This comes before the file is opened, because trunc empties an existing file: an unknown
    // name leaves the old script untouched.
    std::optional<std::vector<ScriptObject>> objects = resolveObjects(session, command, error);
    if (!objects) return false;
    std::ofstream file(command.file, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "DDL: cannot write " + command.file;
        return false;
    }
    ScriptOutput out(file, true);
    ScriptContext context(session, out, command.owner, std::move(*objects), command.options);
    ScriptWriter(context).write(now);
    // Closing flushes the last buffered text, and a failed flush sets the stream's fail state, so
    // the test has to follow the close. Errors from earlier writes are still set then as well.
    file.close();
    if (!file) {
        error = "DDL: cannot write " + command.file;
        return false;
    }
    return true;
}

}  // namespace ddlscript

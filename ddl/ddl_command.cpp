// Reading and running the DDL command.
#include "ddl/ddl_command.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "base/ascii_case.h"
#include "core/catalog_queries/script_queries.h"
#include "ddl/script_writer.h"

namespace ddlscript {

namespace {

struct Token {
    enum class Kind { Word, Name, Text, Point, Comma, End, Bad } kind = Kind::End;
    std::string text;  // a word in capitals; a quoted name or text without its quotes
};

bool isWordChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

class Tokens {
  public:
    explicit Tokens(std::string_view text) : text_(text) {}

    Token next() {
        while (at_ < text_.size() &&
               (std::isspace(static_cast<unsigned char>(text_[at_])) || text_[at_] == ';'))
            ++at_;
        if (at_ >= text_.size()) return {};
        const char c = text_[at_];
        if (c == '.' || c == ',') {
            ++at_;
            return {c == '.' ? Token::Kind::Point : Token::Kind::Comma, std::string(1, c)};
        }
        if (c == '"' || c == '\'') return quoted(c);
        if (!isWordChar(c)) return {Token::Kind::Bad, std::string(1, c)};
        const std::size_t from = at_;
        while (at_ < text_.size() && isWordChar(text_[at_])) ++at_;
        return {Token::Kind::Word, ruko::asciiUpperText(text_.substr(from, at_ - from))};
    }

  private:
    // A quoted name or text; a doubled quote stands for one.
    Token quoted(char quote) {
        std::string out;
        for (++at_; at_ < text_.size(); ++at_) {
            if (text_[at_] != quote) {
                out += text_[at_];
            } else if (at_ + 1 < text_.size() && text_[at_ + 1] == quote) {
                out += quote;
                ++at_;
            } else {
                ++at_;
                return {quote == '"' ? Token::Kind::Name : Token::Kind::Text, out};
            }
        }
        return {Token::Kind::Bad, std::string(1, quote)};
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

bool isName(const Token& t) { return t.kind == Token::Kind::Word || t.kind == Token::Kind::Name; }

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
        std::string owner = std::string(user);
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
        if (option == nullptr) {
            error = "DDL: unknown option " + t.text;
            return std::nullopt;
        }
        *option = true;
        anyWord = true;
    }
    if (anyWord) command.options = named;
    return command;
}

std::optional<std::vector<ScriptObject>> resolveObjects(COciSession& session, const DdlCommand& command,
                                                        std::string& error) {
    using catalog::columnIndex;
    using catalog::kDdlObjectTypes;
    std::vector<std::string_view> names(command.names.begin(), command.names.end());
    std::ostringstream sink;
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
    for (const std::string& name : command.names) {
        bool any = false;
        for (const ScriptObject& object : found) {
            if (object.name != name) continue;
            any = true;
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
    file.close();
    if (!file) {
        error = "DDL: cannot write " + command.file;
        return false;
    }
    return true;
}

}  // namespace ddlscript

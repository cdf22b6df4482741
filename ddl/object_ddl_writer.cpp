// Views, sequences and synonyms.
#include "ddl/object_ddl_writer.h"

#include <cctype>

#include "base/ascii_case.h"
#include "core/catalog_queries/script_queries.h"

namespace ddlscript {

namespace {

using catalog::columnIndex;
using catalog::kDdlSequences;
using catalog::kDdlSynonyms;
using catalog::kDdlViews;

// Writes the CREATE statements of views, sequences and synonyms. Each writer puts out its heading,
// stops if no object of its type is chosen, and otherwise runs one list query. Sequences and
// synonyms are written row by row as they are fetched. Views are collected first, because their
// order depends on the texts of all of them, then sorted by a textual search for each other's
// names and written together.
bool isNameChar(char c) {
    // Passing a negative char to isalnum is undefined, hence the cast. Bytes from 0x80 up count as
    // name characters, so a name next to a multibyte character is not taken for a whole word.
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

// Whether `text` names `name`: as a quoted name, or as a word when the name is in capitals.
bool names(std::string_view text, std::string_view name) {
    // This search is exact in case and covers the whole text, so a quoted name inside a comment or
    // a string literal counts too.
    if (text.find(ScriptContext::quoted(name)) != std::string_view::npos) return true;
    // An unquoted word is read in capitals, so a name with small letters can be meant only by its
    // quoted form, already searched for above.
    if (ruko::asciiUpperText(name) != name) return false;
    const std::string upper = ruko::asciiUpperText(text);
    for (std::size_t at = 0; (at = upper.find(name, at)) != std::string::npos; ++at) {
        // A neighbouring name character means a longer word: EMP is not found in `from emp_v` but
        // is in `from emp e`. The quote is tested because `"Emp"` becomes `"EMP"` in the
        // upper-case copy although it is a different name.
        const bool before = at > 0 && (isNameChar(upper[at - 1]) || upper[at - 1] == '"');
        const std::size_t end = at + name.size();
        const bool after = end < upper.size() && (isNameChar(upper[end]) || upper[end] == '"');
        if (!before && !after) return true;
    }
    return false;
}

}  // namespace

// The search restarts at the first view after each pick, so a view follows as soon as its last
// dependency is out. If A names C and B names neither, the list A, B, C gives B, then C, then A.
std::vector<ViewText> inCreationOrder(std::vector<ViewText> views) {
    std::vector<ViewText> ordered;
    std::vector<bool> done(views.size(), false);
    // Each round takes the first view whose named views are all written; a circle takes the
    // first one left.
    while (ordered.size() < views.size()) {
        // The list's size stands for "nothing picked yet" and also ends the search loops once a
        // view is found.
        std::size_t pick = views.size();
        for (std::size_t i = 0; i < views.size() && pick == views.size(); ++i) {
            if (done[i]) continue;
            bool ready = true;
            for (std::size_t j = 0; j < views.size() && ready; ++j)
                if (j != i && !done[j] && names(views[i].text, views[j].name)) ready = false;
            if (ready) pick = i;
        }
        // No view is ready when the remaining ones wait on a circle. Taking one anyway makes each
        // round add a view, without which the outer loop would not end.
        if (pick == views.size())
            for (std::size_t i = 0; i < views.size() && pick == views.size(); ++i)
                if (!done[i]) pick = i;
        done[pick] = true;
        ordered.push_back(views[pick]);
    }
    return ordered;
}

void ObjectDdlWriter::writeViews() {
    constexpr int kName = columnIndex(kDdlViews, "VIEW_NAME");
    constexpr int kText = columnIndex(kDdlViews, "TEXT");
    context_.heading("ビューを作成する");
    const std::vector<std::string_view> chosen = context_.namesOf("VIEW");
    if (chosen.empty()) return;
    std::vector<ViewText> views;
    context_.rows(context_.listQuery(kDdlViews, chosen), [&](COciCursor& c) {
        // trimRight returns a view of its argument, so the result is copied into a string at once.
        // Trimming puts the closing semicolon directly after the last word.
        views.push_back({context_.text(c, kName), std::string(trimRight(context_.text(c, kText)))});
    });
    std::string text;
    for (const ViewText& view : inCreationOrder(std::move(views)))
        text += "CREATE OR REPLACE VIEW " + context_.qualified(context_.owner(), view.name) + " AS\n" +
                view.text + ";\n";
    context_.write(text);
}

void ObjectDdlWriter::writeSequences() {
    context_.heading("シーケンスを作成する");
    const std::vector<std::string_view> chosen = context_.namesOf("SEQUENCE");
    if (chosen.empty()) return;
    COciSession& session = context_.session();
    context_.rows(context_.listQuery(kDdlSequences, chosen), [&](COciCursor& c) {
        auto value = [&](int column) { return context_.text(c, column); };
        std::string text =
            "CREATE SEQUENCE " +
            context_.qualified(context_.owner(), value(columnIndex(kDdlSequences, "SEQUENCE_NAME")));
        // The limits are copied as text, since a sequence's MAXVALUE can have 28 digits, far more
        // than an int holds.
        text += " MINVALUE " + value(columnIndex(kDdlSequences, "MIN_VALUE"));
        text += " MAXVALUE " + value(columnIndex(kDdlSequences, "MAX_VALUE"));
        text += " INCREMENT BY " + value(columnIndex(kDdlSequences, "INCREMENT_BY"));
        // LAST_NUMBER lies past the values already cached, so the new sequence may skip some
        // numbers but does not start among those handed out.
        text += " START WITH " + value(columnIndex(kDdlSequences, "LAST_NUMBER"));
        constexpr int kCache = columnIndex(kDdlSequences, "CACHE_SIZE");
        // A cache size of 0 means no caching; CACHE 0 is not valid SQL, so it becomes NOCACHE.
        text += session.GetInt(c, kCache) != 0 ? " CACHE " + value(kCache) : std::string(" NOCACHE");
        text += value(columnIndex(kDdlSequences, "ORDER_FLAG")).starts_with('Y') ? " ORDER" : " NOORDER";
        text += value(columnIndex(kDdlSequences, "CYCLE_FLAG")).starts_with('Y') ? " CYCLE" : " NOCYCLE";
        text += ";\n";
        context_.write(text);
    });
}

void ObjectDdlWriter::writeSynonyms() {
    constexpr int kName = columnIndex(kDdlSynonyms, "SYNONYM_NAME");
    constexpr int kTableOwner = columnIndex(kDdlSynonyms, "TABLE_OWNER");
    constexpr int kTable = columnIndex(kDdlSynonyms, "TABLE_NAME");
    constexpr int kLink = columnIndex(kDdlSynonyms, "DB_LINK");
    context_.heading("シノニムを作成する");
    const std::vector<std::string_view> chosen = context_.namesOf("SYNONYM");
    if (chosen.empty()) return;
    context_.rows(context_.listQuery(kDdlSynonyms, chosen), [&](COciCursor& c) {
        const std::string name = context_.text(c, kName);
        // The public form leaves out the schema even when the owner option is on.
        std::string text = context_.ownerIsPublic()
                               ? "CREATE PUBLIC SYNONYM " + ScriptContext::quoted(name)
                               : "CREATE SYNONYM " + context_.qualified(context_.owner(), name);
        text += " FOR " + ScriptContext::quoted(context_.text(c, kTableOwner)) + "." +
                ScriptContext::quoted(context_.text(c, kTable));
        // Both branches end the statement; a null link must be caught first, or an empty name
        // would follow the @.
        text +=
            context_.isNull(c, kLink) ? ";\n" : "@" + ScriptContext::quoted(context_.text(c, kLink)) + ";\n";
        context_.write(text);
    });
}

}  // namespace ddlscript

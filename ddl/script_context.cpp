// The conventions shared by the section writers.
#include "ddl/script_context.h"

#include <utility>

#include "base/ascii_case.h"
#include "base/sql_text.h"

namespace ddlscript {

// Holds what the section writers share: the session, the output, the owner, the chosen objects and
// the options. Writers ask it for the names of one type, pass those to listQuery to get a finished
// query, and build their statements with its quoting and prefix rules. The session and output are
// the caller's.
ScriptContext::ScriptContext(COciSession& session, ScriptOutput& out, std::string owner,
                             std::vector<ScriptObject> objects, ScriptOptions options)
    : session_(session),
      out_(out),
      owner_(std::move(owner)),
      objects_(std::move(objects)),
      options_(options) {}

bool ScriptContext::ownerIsPublic() const { return ruko::equalsIgnoringCase(owner_, "PUBLIC"); }

void ScriptContext::heading(std::string_view title) {
    std::string text = "--\n--  ";
    text += title;
    text += "\n--\n";
    write(text);
}

// The views point into objects_, so they must not outlive the context. Types match exactly:
// "PACKAGE" does not bring in a "PACKAGE BODY".
std::vector<std::string_view> ScriptContext::namesOf(std::string_view type) const {
    std::vector<std::string_view> names;
    for (const ScriptObject& object : objects_)
        if (object.type == type) names.push_back(object.name);
    return names;
}

std::string ScriptContext::quoted(std::string_view name) { return ruko::sqlIdentifier(name); }

std::string ScriptContext::prefix(std::string_view owner) const {
    return options_.ownerPrefix ? quoted(owner) + "." : std::string();
}

std::string ScriptContext::qualified(std::string_view owner, std::string_view name) const {
    return prefix(owner) + quoted(name);
}

std::string ScriptContext::listQuery(const catalog::CatalogQuery& query,
                                     std::span<const std::string_view> names) const {
    const std::string text = catalog::withNameLists(query.text, names.size());
    // The lists are counted in the original text, where the marker is still unexpanded.
    std::size_t lists = 0;
    for (std::size_t at = 0;
         (at = std::string_view(query.text).find("IN ( %s )", at)) != std::string_view::npos; ++at)
        ++lists;
    std::vector<std::string_view> values;
    values.reserve(1 + lists * names.size());
    // The owner's placeholder must come first in the query, followed by the lists. Two lists and
    // the names A and B give owner, A, B, A, B: 1 + 2 * 2 = 5 values.
    values.push_back(owner_);
    for (std::size_t i = 0; i < lists; ++i) values.insert(values.end(), names.begin(), names.end());
    return ruko::fillLiterals(text, std::span<const std::string_view>(values));
}

std::string_view trimRight(std::string_view text) {
    std::size_t end = text.size();
    // Text of nothing but blanks shrinks to an empty view.
    while (end > 0) {
        const char c = text[end - 1];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') break;
        --end;
    }
    return text.substr(0, end);
}

}  // namespace ddlscript

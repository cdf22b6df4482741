// What every section writer of a CREATE script shares: the main session, the output, the
// selected owner, the chosen objects in list order, the options, and the conventions of the
// script (section headings, name lists, owner prefixes, quoted names).
//
// Invariants: every name written into the script passes through quoted() (a double quote
// inside a name is doubled, so the script recreates exactly that name); every value that goes
// into a catalog query is filled as a literal (base/sql_text.h); a query that cannot be opened
// or fails while fetching leaves its part of the script out and reports nothing.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/catalog_queries/catalog_query.h"
#include "db/oci_session.h"
#include "db/row_loop.h"
#include "ddl/script_options.h"
#include "ddl/script_output.h"

namespace ddlscript {

class ScriptContext {
  public:
    ScriptContext(COciSession& session, ScriptOutput& out, std::string owner,
                  std::vector<ScriptObject> objects, ScriptOptions options);

    COciSession& session() { return session_; }
    const std::string& owner() const { return owner_; }
    const ScriptOptions& options() const { return options_; }
    const std::vector<ScriptObject>& objects() const { return objects_; }
    bool ownerIsPublic() const;

    void write(std::string_view text) { out_.write(text); }
    // "--", "--  title" and "--", each on its own line.
    void heading(std::string_view title);

    // The names of the chosen objects whose type is exactly `type`, in list order.
    std::vector<std::string_view> namesOf(std::string_view type) const;
    // `name` in double quotes, inner double quotes doubled.
    static std::string quoted(std::string_view name);
    // The owner prefix: quoted(owner) and a point with the owner option on, else empty.
    std::string prefix(std::string_view owner) const;
    // prefix(owner) followed by quoted(name).
    std::string qualified(std::string_view owner, std::string_view name) const;

    // `query` with its name lists written for `names` and filled: the selected owner first,
    // then the names once for every "IN ( %s )" of the text.
    std::string listQuery(const catalog::CatalogQuery& query, std::span<const std::string_view> names) const;

    // Reads every row of `sql`; 0 when all rows were read, 1 when the query failed.
    template <typename OnRow>
    int rows(std::string_view sql, OnRow&& onRow) {
        return ruko::db::forEachRow(session_, sql, std::forward<OnRow>(onRow));
    }
    // The value of column `column` of the current row as text, NULL as "".
    std::string text(COciCursor& cursor, int column) { return session_.GetText(cursor, column); }
    bool isNull(const COciCursor& cursor, int column) const { return session_.IsNull(cursor, column); }

  private:
    COciSession& session_;
    ScriptOutput& out_;
    std::string owner_;
    std::vector<ScriptObject> objects_;
    ScriptOptions options_;
};

// `text` without its trailing white space (blank, TAB, CR, LF, VT, FF).
std::string_view trimRight(std::string_view text);

}  // namespace ddlscript

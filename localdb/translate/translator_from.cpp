// The sources of a FROM clause: tables, views (their stored texts bound in their owner's
// schema), data dictionary views, inline views and WITH queries, each as one Source of the
// block's scope whose columns read "c1".."cn" of its SQLite text.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/privileges.h"
#include "localdb/catalog/dictionary_view.h"
#include "localdb/execution/session_context.h"
#include "localdb/parser/parser.h"
#include "localdb/translate/translator_internal.h"

namespace localdb {

std::string Translator::newAlias() { return "t" + std::to_string(++aliases_); }

bool Translator::viewSource(const std::string& text, const std::vector<std::string>& names, Source& s,
                            OraError& err) {
    if (viewDepth_ >= 16) {
        err = oraError(1731, "circular view definition encountered");
        return false;
    }
    viewTexts_.push_back(text);
    viewTrees_.emplace_back();
    SyntaxTree& tree = viewTrees_.back();
    if (!parseQuery(viewTexts_.back(), tree, err)) {
        err = oraError(4063, "view \"" + s.owner + "\".\"" + s.objectName + "\" has errors");
        return false;
    }
    const SyntaxTree* saved = tree_;
    const SharingKey* savedKey = key_;
    // The view's text sees neither the session's schema nor the statement's WITH names, and
    // runs with its owner's privileges.
    std::string savedSchema = std::move(schema_);
    std::string savedUser = std::move(user_);
    std::vector<With> savedWith = std::move(with_);
    with_.clear();
    tree_ = &tree;
    key_ = nullptr;
    schema_ = s.owner;
    user_ = s.owner;
    ++viewDepth_;
    QueryResult r;
    bool ok = query(*tree.query, nullptr, r, err);
    --viewDepth_;
    tree_ = saved;
    key_ = savedKey;
    schema_ = std::move(savedSchema);
    user_ = std::move(savedUser);
    with_ = std::move(savedWith);
    if (!ok) {
        err = oraError(4063, "view \"" + s.owner + "\".\"" + s.objectName + "\" has errors");
        return false;
    }
    s.fromSql = "(" + r.sql + ") AS " + ruko::sqlIdentifier(s.sqlAlias);
    for (std::size_t k = 0; k < r.columns.size(); ++k) {
        ScopeColumn col = r.columns[k];
        if (k < names.size()) col.name = names[k];
        col.sql = ruko::sqlIdentifier(s.sqlAlias) + ".\"c" + std::to_string(k + 1) + "\"";
        s.columns.push_back(std::move(col));
    }
    return true;
}

bool Translator::addSource(const FromItem& f, Block& b, bool ansi, OraError& err) {
    Source s;
    s.sqlAlias = newAlias();
    s.alias = f.alias.present() ? std::string(f.alias.value) : std::string();
    s.ansiJoined = ansi;
    std::string q = ruko::sqlIdentifier(s.sqlAlias);
    if (f.kind == FromKind::Subquery) {
        if (!ctx_.inlineViews) {
            err = oraError(903, f.offset);
            return false;
        }
        QueryResult r;
        if (!query(*f.query, nullptr, r, err)) return false;
        s.fromSql = "(" + r.sql + ") AS " + q;
        for (std::size_t k = 0; k < r.columns.size(); ++k) {
            ScopeColumn col = r.columns[k];
            col.sql = q + ".\"c" + std::to_string(k + 1) + "\"";
            s.columns.push_back(std::move(col));
        }
        b.leaves.emplace_back(&f, static_cast<int>(b.scope.sources.size()));
        b.scope.sources.push_back(std::move(s));
        return true;
    }
    if (f.dblink.present()) {
        err = oraError(2019, "connection description for remote database not found", f.dblink.offset);
        return false;
    }
    std::string_view owner = f.schema.present() ? f.schema.value : std::string_view();
    std::string_view name = f.name.value;
    const With* with = nullptr;
    if (owner.empty())
        for (auto it = with_.rbegin(); it != with_.rend(); ++it)
            if (it->name == name) {
                with = &*it;
                break;
            }
    if (with) {
        s.objectName = with->name;
        s.fromSql = ruko::sqlIdentifier(with->sqlName) + " AS " + q;
        for (std::size_t k = 0; k < with->result.columns.size(); ++k) {
            ScopeColumn col = with->result.columns[k];
            col.sql = q + ".\"c" + std::to_string(k + 1) + "\"";
            s.columns.push_back(std::move(col));
        }
    } else {
        ResolvedObject obj;
        if (!ctx_.catalog || !ctx_.catalog->resolve(schema_, user_, owner, name, obj, err)) {
            if (!ctx_.catalog) err = oraError(942);
            err.offset = f.name.offset;
            return false;
        }
        // Reading needs SELECT, held by the schema whose text this is (a view's owner inside it).
        if (obj.type != ObjectType::Sequence &&
            !checkObjectAccess(ctx_.catalog->privilegesOf(user_), user_, obj, kPrivSelect, err)) {
            err.offset = f.name.offset;
            return false;
        }
        s.owner = obj.owner;
        s.objectName = obj.name;
        if (obj.type == ObjectType::Table && obj.table) {
            if (obj.table->overflowOf) {
                err = oraError(25191, f.name.offset);
                return false;
            }
            s.objectId = obj.table->objectId;
            s.fromSql = ruko::sqlIdentifier(obj.table->sqliteName()) + " AS " + q;
            s.ridSql = q + ".\"RID\"";
            for (const ColumnDef& c : obj.table->columns) {
                s.columns.push_back(ScopeColumn{c.name, SqlType::ofColumn(c),
                                                q + "." + ruko::sqlIdentifier(c.sqliteName()), c.nullable});
                // NUMBER(p) with p <= 18 and scale 0 (not a negative one, not FLOAT's binary one).
                if (c.typeCode == kOraNumber && c.dataType == "NUMBER" && c.precision >= 1 &&
                    c.precision <= 18 && c.scale == 0)
                    wholeColumns_.insert(s.columns.back().sql);
            }
        } else if (obj.dictionary) {
            s.fromSql = ruko::sqlIdentifier(obj.dictionary->sqliteName) + " AS " + q;
            // The metadata's numbers are SQLite INTEGERs (texts past 64 bits): shown as NUMBERs.
            for (const ColumnDesc& d : obj.dictionary->columns) {
                std::string ref = q + "." + ruko::sqlIdentifier(d.name);
                if (d.type == kOraNumber) ref = "ora_num(" + ref + ")";
                s.columns.push_back(ScopeColumn{d.name, SqlType::ofDesc(d), std::move(ref), d.nullable});
            }
        } else if (obj.type == ObjectType::View && obj.view) {
            if (!viewSource(obj.view->text, obj.view->columns, s, err)) {
                err.offset = f.name.offset;
                return false;
            }
        } else if (obj.type == ObjectType::Sequence) {
            err = oraError(2201, "sequence not allowed here", f.name.offset);
            return false;
        } else {
            err = oraError(942, f.name.offset);
            return false;
        }
    }
    b.leaves.emplace_back(&f, static_cast<int>(b.scope.sources.size()));
    b.scope.sources.push_back(std::move(s));
    return true;
}

bool Translator::fromItem(const FromItem& f, Block& b, bool ansi, OraError& err) {
    if (f.kind != FromKind::Join) return addSource(f, b, ansi, err);
    b.hasAnsi = true;
    return fromItem(*f.left, b, true, err) && fromItem(*f.right, b, true, err);
}

}  // namespace localdb

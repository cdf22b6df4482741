// The select list of a query block: stars expanded over the block's sources, each item
// translated, typed and named as Oracle describes it, written as "c1".."cn".
#include <algorithm>
#include <string>
#include <vector>

#include "localdb/parser/unimplemented.h"
#include "localdb/translate/translator_internal.h"

namespace localdb {

namespace {

// The name an unaliased select item gets.
std::string itemName(const SyntaxTree& tree, const SelectItem& item) {
    if (item.alias.present()) return std::string(item.alias.value);
    const Expr* e = item.expr;
    if (e->kind == ExprKind::Column) {
        const auto& c = e->as<ColumnExpr>();
        if (c.pseudo == PseudoColumn::Nextval) return "NEXTVAL";
        if (c.pseudo == PseudoColumn::Currval) return "CURRVAL";
        if (c.pseudo == PseudoColumn::Rowid) return "ROWID";
        return std::string(c.column().value);
    }
    return expressionName(tree.text(item.offset, item.end));
}

}  // namespace

bool Translator::selectList(const QueryBlock& qb, Block& b, QueryResult& out, std::string& select,
                            std::vector<std::string>& itemSql, OraError& err) {
    // `sql` is what the block's other clauses compare the item with; `selected` is what the
    // select list writes (a rank's INTEGER in a block whose items leave the statement).
    auto addItem = [&](const std::string& sql, ScopeColumn col, const std::string* selected = nullptr) {
        col.joined = ScopeColumn::Joined::No;  // a merged side's column is a plain one outside the block
        itemSql.push_back(sql);
        select += (select.empty() ? "" : ", ") + (selected ? *selected : sql) + " AS \"c" +
                  std::to_string(itemSql.size()) + "\"";
        out.columns.push_back(std::move(col));
    };
    for (SelectItem* item : qb.select) {
        if (item->star) {
            std::string_view q[2];
            for (int i = 0; i < item->qualifierCount; ++i) q[i] = item->qualifier[i].value;
            int only = -1;
            if (item->qualifierCount) {
                only = findSource(b.scope, q, item->qualifierCount);
                if (only < 0) {
                    err = oraError(904, referenceText(q, item->qualifierCount) + ": invalid identifier",
                                   item->offset);
                    return false;
                }
            }
            // `*`: the FROM items left to right, a USING or NATURAL join's merged columns before
            // its sides' other columns.
            std::vector<const ScopeColumn*> columns;
            if (only >= 0) {
                for (const ScopeColumn& col : b.scope.sources[static_cast<std::size_t>(only)].columns) {
                    // Which columns Oracle's t.* gives beside a merged one is not pinned down here:
                    // refused rather than guessed.
                    if (col.joined != ScopeColumn::Joined::No) {
                        err = unimplementedFeature("qualified * of a table joined by USING or NATURAL",
                                                   item->offset);
                        return false;
                    }
                    columns.push_back(&col);
                }
            } else {
                for (const FromItem* f : qb.from) starColumns(*f, b, columns);
            }
            for (const ScopeColumn* col : columns) {
                const auto found = std::find(b.groupSql.begin(), b.groupSql.end(), col->sql);
                if (b.grouped && found == b.groupSql.end()) return groupError(qb, item->offset, err);
                addItem(b.groupReadSql.empty() || !b.grouped ? col->sql
                                                             : b.groupReadSql[found - b.groupSql.begin()],
                        *col);
            }
            continue;
        }
        Context c;
        c.block = &b;
        c.scope = &b.scope;
        c.aggregatesAllowed = true;
        c.analyticAllowed = true;
        c.inlineStrings = !undescribed_;
        Value v;
        if (!expr(*item->expr, c, v, err)) return false;
        if (b.grouped && v.ungrouped) return groupError(qb, item->expr->offset, err);
        addItem(v.sql, ScopeColumn{itemName(*tree_, *item), v.type, {}, v.plainColumn ? v.nullable : true},
                b.leavesStatement && !v.integerSql.empty() ? &v.integerSql : nullptr);
    }
    return true;
}

}  // namespace localdb

// The translator's queries: FROM sources and joins (ANSI and Oracle's (+)), ROWNUM, grouping,
// ordering, set operations, FOR UPDATE.
#include <algorithm>
#include <cstdlib>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/dictionary_view.h"
#include "localdb/execution/session_context.h"
#include "localdb/parser/parser.h"
#include "localdb/translate/translator_internal.h"

namespace localdb {

namespace {

bool isRownum(const Expr* e) {
    return e && e->kind == ExprKind::Column && e->as<ColumnExpr>().pseudo == PseudoColumn::Rownum &&
           e->as<ColumnExpr>().count == 1;
}

BinaryOp flip(BinaryOp op) {
    switch (op) {
        case BinaryOp::Less:
            return BinaryOp::Greater;
        case BinaryOp::LessEqual:
            return BinaryOp::GreaterEqual;
        case BinaryOp::Greater:
            return BinaryOp::Less;
        case BinaryOp::GreaterEqual:
            return BinaryOp::LessEqual;
        default:
            return op;
    }
}

bool isComparison(BinaryOp op) { return op >= BinaryOp::Equal && op <= BinaryOp::GreaterEqual; }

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

constexpr const char* kNoLimit = "9223372036854775807";

}  // namespace

void splitConjuncts(const Expr* e, std::vector<const Expr*>& out) {
    if (!e) return;
    if (e->kind == ExprKind::Binary && e->as<BinaryExpr>().op == BinaryOp::And) {
        splitConjuncts(e->as<BinaryExpr>().left, out);
        splitConjuncts(e->as<BinaryExpr>().right, out);
        return;
    }
    out.push_back(e);
}

bool Translator::rownumBound(const Expr& e, Context& c, RownumBounds& bounds, bool& isBound, OraError& err) {
    isBound = false;
    if (e.kind != ExprKind::Binary || !isComparison(e.as<BinaryExpr>().op)) return true;
    const auto& be = e.as<BinaryExpr>();
    const Expr* bound = nullptr;
    BinaryOp op = be.op;
    if (isRownum(be.left) && isConstantExpr(be.right)) bound = be.right;
    if (isRownum(be.right) && isConstantExpr(be.left)) bound = be.left, op = flip(op);
    if (!bound) return true;
    Value v;
    if (!expr(*bound, c, v, err)) return false;
    std::string k = asNumber(v);
    switch (op) {
        case BinaryOp::Less:
            bounds.highs.push_back("(ora_ceil(" + k + ") - 1)");
            break;
        case BinaryOp::LessEqual:
            bounds.highs.push_back("ora_floor(" + k + ")");
            break;
        case BinaryOp::Equal:
            bounds.highs.push_back("(CASE WHEN " + k + " = 1 THEN 1 ELSE 0 END)");
            break;
        case BinaryOp::Greater:
            bounds.lows.push_back("(ora_floor(" + k + ") + 1)");
            break;
        case BinaryOp::GreaterEqual:
            bounds.lows.push_back("ora_ceil(" + k + ")");
            break;
        default:
            bounds.highs.push_back("(CASE WHEN " + k + " >= 1 AND " + k + " = ora_floor(" + k + ") THEN " +
                                   k + " - 1 ELSE " + kNoLimit + " END)");
            break;
    }
    isBound = true;
    return true;
}

std::string RownumBounds::limit() const {
    // Rows pass while every bound holds for the next number: none when the first (1) fails,
    // else up to the smallest upper bound.
    std::string lo = "1";
    if (!lows.empty()) {
        lo = "max(1";
        for (const std::string& l : lows) lo += ", " + l;
        lo += ")";
    }
    std::string hi = "-1";
    if (!highs.empty()) {
        hi = "min(" + std::string(kNoLimit);
        for (const std::string& h : highs) hi += ", " + h;
        hi += ")";
        hi = "coalesce(max(0, " + hi + "), 0)";
    }
    return "(CASE WHEN coalesce(" + lo + ", 2) <= 1 THEN " + hi + " ELSE 0 END)";
}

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
    // The view's text sees neither the session's schema nor the statement's WITH names.
    std::string savedSchema = std::move(schema_);
    std::vector<With> savedWith = std::move(with_);
    with_.clear();
    tree_ = &tree;
    key_ = nullptr;
    schema_ = s.owner;
    ++viewDepth_;
    QueryResult r;
    bool ok = query(*tree.query, nullptr, r, err);
    --viewDepth_;
    tree_ = saved;
    key_ = savedKey;
    schema_ = std::move(savedSchema);
    with_ = std::move(savedWith);
    if (!ok) {
        err = oraError(4063, "view \"" + s.owner + "\".\"" + s.objectName + "\" has errors");
        return false;
    }
    s.fromSql = "(" + r.sql + ") AS " + quoteIdent(s.sqlAlias);
    for (std::size_t k = 0; k < r.columns.size(); ++k) {
        ScopeColumn col = r.columns[k];
        if (k < names.size()) col.name = names[k];
        col.sql = quoteIdent(s.sqlAlias) + ".\"c" + std::to_string(k + 1) + "\"";
        s.columns.push_back(std::move(col));
    }
    return true;
}

bool Translator::addSource(const FromItem& f, Block& b, bool ansi, OraError& err) {
    Source s;
    s.sqlAlias = newAlias();
    s.alias = f.alias.present() ? std::string(f.alias.value) : std::string();
    s.ansiJoined = ansi;
    std::string q = quoteIdent(s.sqlAlias);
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
        s.fromSql = quoteIdent(with->sqlName) + " AS " + q;
        for (std::size_t k = 0; k < with->result.columns.size(); ++k) {
            ScopeColumn col = with->result.columns[k];
            col.sql = q + ".\"c" + std::to_string(k + 1) + "\"";
            s.columns.push_back(std::move(col));
        }
    } else {
        ResolvedObject obj;
        if (!ctx_.catalog || !ctx_.catalog->resolve(schema_, owner, name, obj, err)) {
            if (!ctx_.catalog) err = oraError(942);
            err.offset = f.name.offset;
            return false;
        }
        s.owner = obj.owner;
        s.objectName = obj.name;
        if (obj.type == ObjectType::Table && obj.table) {
            s.objectId = obj.table->objectId;
            s.fromSql = quoteIdent(obj.table->sqliteName()) + " AS " + q;
            s.ridSql = q + ".\"RID\"";
            for (const ColumnDef& c : obj.table->columns)
                s.columns.push_back(ScopeColumn{c.name, SqlType::ofColumn(c),
                                                q + "." + quoteIdent(c.sqliteName()), c.nullable});
        } else if (obj.dictionary) {
            s.fromSql = quoteIdent(obj.dictionary->sqliteName) + " AS " + q;
            for (const ColumnDesc& d : obj.dictionary->columns)
                s.columns.push_back(
                    ScopeColumn{d.name, SqlType::ofDesc(d), q + "." + quoteIdent(d.name), d.nullable});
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

bool Translator::joinText(const FromItem& f, Block& b, std::string& out, OraError& err) {
    if (f.kind != FromKind::Join) {
        for (const auto& [item, index] : b.leaves)
            if (item == &f) {
                out = b.scope.sources[static_cast<std::size_t>(index)].fromSql;
                return true;
            }
        err = oraError(600, "internal error code, arguments: [join source]");
        return false;
    }
    std::string left, right;
    if (!joinText(*f.left, b, left, err) || !joinText(*f.right, b, right, err)) return false;
    if (f.left->kind == FromKind::Join) left = "(" + left + ")";
    if (f.right->kind == FromKind::Join) right = "(" + right + ")";
    std::string onSql;
    if (f.on) {
        Context c;
        c.block = &b;
        c.scope = &b.scope;
        c.inAnsiOn = true;
        Value v;
        if (!condition(*f.on, c, v, err)) return false;
        onSql = v.sql;
    }
    std::string on = onSql.empty() ? std::string() : " ON " + onSql;
    switch (f.join) {
        case JoinKind::Cross:
            out = left + " CROSS JOIN " + right + on;
            return true;
        case JoinKind::Inner:
            out = left + " JOIN " + right + on;
            return true;
        case JoinKind::Left:
            out = left + " LEFT JOIN " + right + on;
            return true;
        case JoinKind::Right:
            // SQLite has no RIGHT JOIN: the same join with the sides exchanged.
            out = right + " LEFT JOIN " + left + on;
            return true;
        case JoinKind::Full:
            break;
    }
    // SQLite has no FULL JOIN: the left join, plus the right side's rows without a partner,
    // as one derived table whose columns the sources of both sides now read.
    std::vector<int> leftSources, rightSources;
    auto collect = [&](const FromItem& root, std::vector<int>& into, auto&& self) -> void {
        if (root.kind != FromKind::Join) {
            for (const auto& [item, index] : b.leaves)
                if (item == &root) into.push_back(index);
            return;
        }
        self(*root.left, into, self);
        self(*root.right, into, self);
    };
    collect(*f.left, leftSources, collect);
    collect(*f.right, rightSources, collect);
    std::string qa = quoteIdent(newAlias());
    std::string firstList, secondList;
    int k = 0;
    auto addColumns = [&](const std::vector<int>& sources, bool nullInSecond) {
        for (int si : sources) {
            Source& s = b.scope.sources[static_cast<std::size_t>(si)];
            auto one = [&](std::string& sql) {
                std::string name = "f" + std::to_string(++k);
                if (!firstList.empty()) {
                    firstList += ", ";
                    secondList += ", ";
                }
                firstList += sql + " AS \"" + name + "\"";
                secondList += nullInSecond ? std::string("NULL") : sql;
                sql = qa + ".\"" + name + "\"";
            };
            for (ScopeColumn& col : s.columns) one(col.sql);
            if (!s.ridSql.empty()) one(s.ridSql);
        }
    };
    std::string cond = onSql.empty() ? std::string("1") : onSql;
    std::string firstFrom = left + " LEFT JOIN " + right + " ON " + cond;
    std::string secondFrom = right + " WHERE NOT EXISTS (SELECT 1 FROM " + left + " WHERE " + cond + ")";
    addColumns(leftSources, true);
    addColumns(rightSources, false);
    out = "(SELECT " + firstList + " FROM " + firstFrom + " UNION ALL SELECT " + secondList + " FROM " +
          secondFrom + ") AS " + qa;
    return true;
}

bool Translator::block(const QueryBlock& qb, const Query* owner, Scope* parent, QueryResult& out,
                       OraError& err) {
    Block b;
    b.scope.parent = parent;
    for (FromItem* f : qb.from)
        if (!fromItem(*f, b, false, err)) return false;

    bool hasAggregate = containsAggregate(qb.having);
    bool needsRownum = containsRownum(qb.having);
    for (SelectItem* item : qb.select) {
        hasAggregate = hasAggregate || containsAggregate(item->expr);
        needsRownum = needsRownum || containsRownum(item->expr);
    }
    if (owner && !owner->isCompound())
        for (OrderItem* o : owner->orderBy) {
            hasAggregate = hasAggregate || containsAggregate(o->expr);
            needsRownum = needsRownum || containsRownum(o->expr);
        }
    b.grouped = !qb.groupBy.empty() || hasAggregate || qb.having;
    bool savedInline = inlineAll_;
    if (b.grouped) inlineAll_ = true;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{inlineAll_, savedInline};

    // WHERE: ROWNUM bounds, outer-join conditions, the rest.
    std::vector<const Expr*> conjuncts;
    splitConjuncts(qb.where, conjuncts);
    RownumBounds bounds;
    std::vector<std::string> plainWhere;
    struct OuterCond {
        int padded;
        std::vector<int> others;
        std::string sql;
    };
    std::vector<OuterCond> outer;
    for (const Expr* e : conjuncts) {
        bool isBound = false;
        {
            Context c;
            c.block = &b;
            c.scope = &b.scope;
            if (!rownumBound(*e, c, bounds, isBound, err)) return false;
        }
        if (isBound) continue;
        if (containsRownum(e)) {
            err = oraError(976, "specified pseudocolumn or operator not allowed here", e->offset);
            return false;
        }
        Context c;
        c.block = &b;
        c.scope = &b.scope;
        c.outerJoinAllowed = true;
        b.scope.touched.clear();
        b.scope.marked.clear();
        Value v;
        if (!condition(*e, c, v, err)) return false;
        if (b.scope.marked.empty()) {
            plainWhere.push_back(v.sql);
            continue;
        }
        if (b.hasAnsi) {
            err = oraError(25156, e->offset);
            return false;
        }
        if (b.scope.marked.size() > 1) {
            err = oraError(1468, e->offset);
            return false;
        }
        OuterCond oc;
        oc.padded = b.scope.marked[0];
        for (int t : b.scope.touched)
            if (t != oc.padded) oc.others.push_back(t);
        oc.sql = v.sql;
        outer.push_back(std::move(oc));
    }

    // FROM: the comma-separated items, outer-joined ones as LEFT JOINs after their partner.
    std::string from;
    {
        std::size_t n = b.scope.sources.size();
        std::vector<int> parentOf(n, -1);
        std::vector<std::vector<std::string>> onOf(n);
        std::vector<char> padded(n, 0);
        for (const OuterCond& oc : outer) {
            std::size_t p = static_cast<std::size_t>(oc.padded);
            for (int o : oc.others) {
                if (parentOf[p] >= 0 && parentOf[p] != o) {
                    err = oraError(1417);
                    return false;
                }
                parentOf[p] = o;
            }
            onOf[p].push_back(oc.sql);
            padded[p] = 1;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // Follow the chain of partners: coming back to a table is a cycle.
            int steps = 0;
            for (int p = parentOf[i]; p >= 0; p = parentOf[static_cast<std::size_t>(p)]) {
                if (static_cast<std::size_t>(p) == i || ++steps > static_cast<int>(n)) {
                    err = oraError(1416);
                    return false;
                }
            }
        }
        std::vector<char> placed(n, 0);
        std::string list;
        for (FromItem* f : qb.from) {
            if (f->kind == FromKind::Join) {
                std::string text;
                if (!joinText(*f, b, text, err)) return false;
                list += (list.empty() ? "" : ", ") + text;
                for (auto& [item, index] : b.leaves) placed[static_cast<std::size_t>(index)] = 1;
                continue;
            }
            int index = -1;
            for (const auto& [item, idx] : b.leaves)
                if (item == f) index = idx;
            std::size_t i = static_cast<std::size_t>(index);
            if (padded[i]) continue;
            list += (list.empty() ? "" : ", ") + b.scope.sources[i].fromSql;
            placed[i] = 1;
        }
        if (list.empty()) {
            // Every table carries the marker and none is joined to another: there is nothing
            // to pad them against, and the first is read as an inner one.
            for (std::size_t i = 0; i < n; ++i) {
                if (parentOf[i] >= 0) continue;
                for (const std::string& s : onOf[i]) plainWhere.push_back(s);
                list = b.scope.sources[i].fromSql;
                placed[i] = 1;
                break;
            }
        }
        bool progress = true;
        while (progress) {
            progress = false;
            for (std::size_t i = 0; i < n; ++i) {
                if (placed[i]) continue;
                if (parentOf[i] >= 0 && !placed[static_cast<std::size_t>(parentOf[i])]) continue;
                std::string on;
                for (const std::string& s : onOf[i]) on += (on.empty() ? "" : " AND ") + s;
                list += " LEFT JOIN " + b.scope.sources[i].fromSql + " ON " + (on.empty() ? "1" : on);
                placed[i] = 1;
                progress = true;
            }
        }
        from = list;
    }
    std::string where;
    for (const std::string& s : plainWhere) where += (where.empty() ? "" : " AND ") + s;

    // ROWNUM: the rows numbered as the block produces them, before its ORDER BY.
    if (!bounds.empty() || needsRownum) {
        std::string d = newAlias();
        std::string qd = quoteIdent(d);
        std::string inner;
        int k = 0;
        for (Source& s : b.scope.sources) {
            auto one = [&](std::string& sql) {
                std::string name = "r" + std::to_string(++k);
                inner += sql + " AS \"" + name + "\", ";
                sql = qd + ".\"" + name + "\"";
            };
            for (ScopeColumn& col : s.columns) one(col.sql);
            if (!s.ridSql.empty()) one(s.ridSql);
        }
        inner = "SELECT " + inner + "row_number() OVER () AS \"rn\" FROM " + from;
        if (!where.empty()) inner += " WHERE " + where;
        if (!bounds.empty()) inner += " LIMIT " + bounds.limit();
        from = "(" + inner + ") AS " + qd;
        where.clear();
        b.rownumSql = qd + ".\"rn\"";
    }

    // GROUP BY.
    std::string groupBy;
    for (Expr* g : qb.groupBy) {
        Context c;
        c.block = &b;
        c.scope = &b.scope;
        Value v;
        if (!expr(*g, c, v, err)) return false;
        b.groupSql.push_back(v.sql);
        groupBy += (groupBy.empty() ? "" : ", ") + v.sql;
    }
    auto groupError = [&](int offset) {
        err = oraError(qb.groupBy.empty() ? 937 : 979, offset);
        return false;
    };

    // The select list.
    std::string select;
    std::vector<std::string> itemSql;
    auto addItem = [&](const std::string& sql, ScopeColumn col) {
        itemSql.push_back(sql);
        select += (select.empty() ? "" : ", ") + sql + " AS \"c" + std::to_string(itemSql.size()) + "\"";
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
            for (std::size_t i = 0; i < b.scope.sources.size(); ++i) {
                if (only >= 0 && static_cast<int>(i) != only) continue;
                for (const ScopeColumn& col : b.scope.sources[i].columns) {
                    if (b.grouped &&
                        std::find(b.groupSql.begin(), b.groupSql.end(), col.sql) == b.groupSql.end())
                        return groupError(item->offset);
                    addItem(col.sql, col);
                }
            }
            continue;
        }
        Context c;
        c.block = &b;
        c.scope = &b.scope;
        c.aggregatesAllowed = true;
        c.inlineStrings = !undescribed_;
        Value v;
        if (!expr(*item->expr, c, v, err)) return false;
        if (b.grouped && v.ungrouped) return groupError(item->expr->offset);
        addItem(v.sql, ScopeColumn{itemName(*tree_, *item), v.type, {}, v.plainColumn ? v.nullable : true});
    }

    std::string having;
    if (qb.having) {
        Context c;
        c.block = &b;
        c.scope = &b.scope;
        c.aggregatesAllowed = true;
        Value v;
        if (!condition(*qb.having, c, v, err)) return false;
        if (v.ungrouped) return groupError(qb.having->offset);
        having = v.sql;
    }

    // ORDER BY of a simple query: positions, select-list names, or expressions of the block.
    std::string order;
    if (owner && !owner->isCompound() && !owner->orderBy.empty()) {
        for (OrderItem* o : owner->orderBy) {
            std::string key;
            const Expr* e = o->expr;
            if (e->kind == ExprKind::Literal && e->as<LiteralExpr>().literal == LiteralKind::Integer) {
                long pos = std::strtol(std::string(e->as<LiteralExpr>().value).c_str(), nullptr, 10);
                if (pos < 1 || pos > static_cast<long>(out.columns.size())) {
                    err = oraError(1785, e->offset);
                    return false;
                }
                int li = literalIndex(e->offset);
                if (li >= 0) inlined_.push_back(li);
                key = std::to_string(pos);
            } else {
                int match = -1;
                if (e->kind == ExprKind::Column && e->as<ColumnExpr>().count == 1 &&
                    e->as<ColumnExpr>().pseudo == PseudoColumn::None) {
                    std::string_view name = e->as<ColumnExpr>().column().value;
                    for (std::size_t i = 0; i < qb.select.size() && i < out.columns.size(); ++i) {
                        const SelectItem* item = qb.select[i];
                        if (item->star) break;
                        bool named = item->alias.present() || item->expr->kind == ExprKind::Column;
                        if (!named || out.columns[i].name != name) continue;
                        if (match >= 0 && itemSql[static_cast<std::size_t>(match)] != itemSql[i]) {
                            err = oraError(960, "ambiguous column naming in select list", e->offset);
                            return false;
                        }
                        if (match < 0) match = static_cast<int>(i);
                    }
                }
                if (match >= 0) {
                    key = std::to_string(match + 1);
                } else {
                    Context c;
                    c.block = &b;
                    c.scope = &b.scope;
                    c.aggregatesAllowed = b.grouped;
                    Value v;
                    if (!expr(*e, c, v, err)) return false;
                    if (b.grouped && v.ungrouped) return groupError(e->offset);
                    if (qb.distinct && std::find(itemSql.begin(), itemSql.end(), v.sql) == itemSql.end()) {
                        err = oraError(1791, "not a SELECTed expression", e->offset);
                        return false;
                    }
                    key = v.sql;
                }
            }
            bool nullsFirst = o->nulls == NullsOrder::Default ? o->descending : o->nulls == NullsOrder::First;
            order += (order.empty() ? "" : ", ") + key + (o->descending ? " DESC" : " ASC") +
                     (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
        }
    }

    // FOR UPDATE: the RIDs of the rows to lock, as hidden columns after the visible ones.
    if (owner && owner->forUpdate && tree_->statement && owner == tree_->statement->query &&
        viewDepth_ == 0) {
        if (qb.distinct || b.grouped) {
            err = oraError(1786, "FOR UPDATE of this query expression is not allowed",
                           owner->forUpdate->offset);
            return false;
        }
        std::vector<int> targets;
        if (owner->forUpdate->columns.empty()) {
            for (std::size_t i = 0; i < b.scope.sources.size(); ++i)
                if (b.scope.sources[i].objectId) targets.push_back(static_cast<int>(i));
        } else {
            for (Expr* e : owner->forUpdate->columns) {
                if (e->kind != ExprKind::Column) continue;
                const auto& ce = e->as<ColumnExpr>();
                std::string_view parts[3];
                for (int i = 0; i < ce.count; ++i) parts[i] = ce.parts[i].value;
                ResolvedColumn rc;
                bool found = false;
                if (!resolveColumn(b.scope, parts, ce.count, rc, found, err)) return false;
                if (!found || rc.scope != &b.scope) {
                    err = oraError(904, referenceText(parts, ce.count) + ": invalid identifier", e->offset);
                    return false;
                }
                if (rc.source->objectId &&
                    std::find(targets.begin(), targets.end(), rc.sourceIndex) == targets.end())
                    targets.push_back(rc.sourceIndex);
            }
        }
        int hidden = static_cast<int>(out.columns.size());
        for (int t : targets) {
            const Source& s = b.scope.sources[static_cast<std::size_t>(t)];
            select += ", " + s.ridSql;
            out_.forUpdate.push_back(CompiledStatement::LockTarget{s.objectId, hidden++});
        }
    }

    out.sql = std::string("SELECT ") + (qb.distinct ? "DISTINCT " : "") + select + " FROM " + from;
    if (!where.empty()) out.sql += " WHERE " + where;
    if (!groupBy.empty()) out.sql += " GROUP BY " + groupBy;
    if (!having.empty()) out.sql += " HAVING " + having;
    if (!order.empty()) out.sql += " ORDER BY " + order;
    return true;
}

bool Translator::term(const QueryTerm& t, Scope* parent, QueryResult& out, OraError& err) {
    if (t.block) return block(*t.block, nullptr, parent, out, err);
    if (!query(*t.nested, parent, out, err)) return false;
    out.sql = "SELECT * FROM (" + out.sql + ")";
    return true;
}

bool Translator::orderBy(const Query& q, const QueryResult& result, std::string& out, OraError& err) {
    for (OrderItem* o : q.orderBy) {
        const Expr* e = o->expr;
        long pos = -1;
        if (e->kind == ExprKind::Literal && e->as<LiteralExpr>().literal == LiteralKind::Integer) {
            pos = std::strtol(std::string(e->as<LiteralExpr>().value).c_str(), nullptr, 10);
            int li = literalIndex(e->offset);
            if (li >= 0) inlined_.push_back(li);
            if (pos < 1 || pos > static_cast<long>(result.columns.size())) {
                err = oraError(1785, e->offset);
                return false;
            }
        } else if (e->kind == ExprKind::Column && e->as<ColumnExpr>().count == 1) {
            std::string_view name = e->as<ColumnExpr>().column().value;
            for (std::size_t i = 0; i < result.columns.size(); ++i)
                if (result.columns[i].name == name) {
                    pos = static_cast<long>(i + 1);
                    break;
                }
            if (pos < 0) {
                err = oraError(904, "\"" + std::string(name) + "\": invalid identifier", e->offset);
                return false;
            }
        } else {
            err = oraError(1785, e->offset);
            return false;
        }
        bool nullsFirst = o->nulls == NullsOrder::Default ? o->descending : o->nulls == NullsOrder::First;
        out += (out.empty() ? "" : ", ") + std::to_string(pos) + (o->descending ? " DESC" : " ASC") +
               (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
    }
    return true;
}

bool Translator::query(const Query& q, Scope* parent, QueryResult& out, OraError& err) {
    std::size_t withMark = with_.size();
    std::string withSql;
    for (CommonTable* ct : q.with) {
        With w;
        w.name = std::string(ct->name.value);
        w.sqlName = "w" + std::to_string(++aliases_);
        if (!query(*ct->query, parent, w.result, err)) return false;
        if (!ct->columns.empty()) {
            if (ct->columns.size() != w.result.columns.size()) {
                err = oraError(
                    ct->columns.size() < w.result.columns.size() ? 32038 : 32039,
                    "number of WITH clause column names does not match number of elements in select list",
                    ct->offset);
                return false;
            }
            for (std::size_t i = 0; i < ct->columns.size(); ++i)
                w.result.columns[i].name = std::string(ct->columns[i]->value);
        }
        withSql += (withSql.empty() ? "WITH " : ", ") + quoteIdent(w.sqlName) + " AS (" + w.result.sql + ")";
        with_.push_back(std::move(w));
    }
    struct PopWith {
        std::vector<With>& list;
        std::size_t mark;
        ~PopWith() { list.resize(mark); }
    } pop{with_, withMark};

    bool ok;
    if (!q.isCompound() && q.terms[0]->block) {
        ok = block(*q.terms[0]->block, &q, parent, out, err);
        if (!ok) return false;
    } else {
        if (q.forUpdate && tree_->statement && &q == tree_->statement->query) {
            err = oraError(1786, "FOR UPDATE of this query expression is not allowed", q.forUpdate->offset);
            return false;
        }
        static const char* const kOps[] = {"", " UNION ", " UNION ALL ", " EXCEPT ", " INTERSECT "};
        for (std::size_t i = 0; i < q.terms.size(); ++i) {
            QueryResult r;
            if (!term(*q.terms[i], parent, r, err)) return false;
            if (i == 0) {
                out = std::move(r);
                continue;
            }
            if (r.columns.size() != out.columns.size()) {
                err = oraError(1789, q.terms[i]->offset);
                return false;
            }
            for (std::size_t k = 0; k < r.columns.size(); ++k) {
                const SqlType& a = out.columns[k].type;
                const SqlType& bt = r.columns[k].type;
                bool clash = !a.isNull && !bt.isNull &&
                             (a.isNumber() != bt.isNumber() || a.isDate() != bt.isDate() ||
                              a.isCharacter() != bt.isCharacter());
                if (clash) {
                    err = oraError(1790, "expression must have same datatype as corresponding expression",
                                   q.terms[i]->offset);
                    return false;
                }
                out.columns[k].type = unionType(a, bt);
                out.columns[k].nullable = out.columns[k].nullable || r.columns[k].nullable;
            }
            out.sql += kOps[static_cast<int>(q.terms[i]->op)];
            out.sql += r.sql;
        }
        std::string order;
        if (!orderBy(q, out, order, err)) return false;
        if (!order.empty()) out.sql += " ORDER BY " + order;
    }
    if (!withSql.empty()) out.sql = withSql + " " + out.sql;
    return true;
}

}  // namespace localdb

// Hierarchical queries: START WITH, CONNECT BY [NOCYCLE], LEVEL, PRIOR, CONNECT_BY_ROOT,
// SYS_CONNECT_BY_PATH, CONNECT_BY_ISLEAF, CONNECT_BY_ISCYCLE and ORDER SIBLINGS BY, as one
// SQLite recursive common table expression.
//
// Oracle builds the tree over the rows of the FROM clause joined by the WHERE conditions that
// join two of its sources; START WITH picks the roots (every row without it), CONNECT BY the
// children of each row, reading the parent's values through PRIOR. The other WHERE conditions
// then filter the tree's rows. The block's sources therefore become one derived table, in
// Oracle's depth-first order, whose columns the rest of the block reads as before:
//
//   (WITH RECURSIVE base AS NOT MATERIALIZED (SELECT <columns> FROM <from> WHERE <joins>),
//         tree(<columns>, lvl, seen, <derived>, <sibling keys>) AS (
//           SELECT ... FROM base WHERE <start with>
//           UNION ALL
//           SELECT ... FROM tree AS parent JOIN base AS child ON <connect by>
//           ORDER BY lvl DESC, <sibling keys>)
//    SELECT tree.*, <is leaf>, <is cycle> FROM tree)
//
// The queue ordered by the level, deepest first, pops each row's children right after it and
// before its siblings (SQLite keeps equal keys in the order they were queued), which is the
// depth-first order; the sibling keys order the children of one parent.
//
// A child whose PRIOR values are those of one of its ancestors closes a loop: ORA-01436, or with
// NOCYCLE the child is left out and its parent's CONNECT_BY_ISCYCLE is 1. With NOCYCLE, or LEVEL
// in CONNECT BY, `seen` lists the PRIOR values of each row and its ancestors to find the loop
// where it closes. Elsewhere a row's children depend on its PRIOR values alone, so a loop
// repeats for ever: it shows as a tree deeper than the base has rows, and no list is needed.
// Without PRIOR there is no loop to find, and a tree deeper than kMaxLevel stops with ORA-30009
// rather than run for ever.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/ascii_case.h"
#include "localdb/parser/unimplemented.h"
#include "localdb/translate/translator_internal.h"

namespace localdb {

namespace {

constexpr const char* kMaxLevel = "10000000";

std::string q(const std::string& name) { return ruko::sqlIdentifier(name); }

bool isHierarchical(const Expr* e) {
    if (e->kind == ExprKind::Column) {
        PseudoColumn p = e->as<ColumnExpr>().pseudo;
        return p == PseudoColumn::Level || p == PseudoColumn::ConnectByIsLeaf ||
               p == PseudoColumn::ConnectByIsCycle || p == PseudoColumn::Rownum;
    }
    if (e->kind == ExprKind::Unary)
        return e->as<UnaryExpr>().op == UnaryOp::Prior || e->as<UnaryExpr>().op == UnaryOp::ConnectByRoot;
    if (e->kind == ExprKind::Function) {
        const auto& f = e->as<FunctionExpr>();
        return f.count == 1 && !f.name().quoted && f.name().value == "SYS_CONNECT_BY_PATH";
    }
    return false;
}

// Walks `e` and its operands (not subqueries), calling `f` on each node.
void walk(const Expr* e, const std::function<void(const Expr*)>& f) {
    if (!e) return;
    f(e);
    forEachChildExpr(*e, [&](const Expr* child) { walk(child, f); });
}

// A WHERE condition that Oracle applies before building the tree: one that joins two sources
// of the block (or marks an outer join) and reads nothing of the hierarchy.
bool isJoinCondition(const Expr* e, Scope& scope) {
    bool hierarchical = false, marked = false;
    std::vector<int> sources;
    walk(e, [&](const Expr* x) {
        if (isHierarchical(x)) hierarchical = true;
        if (x->kind != ExprKind::Column) return;
        const auto& c = x->as<ColumnExpr>();
        if (c.pseudo != PseudoColumn::None) return;
        marked = marked || c.outerJoin;
        std::string_view parts[3];
        for (int i = 0; i < c.count; ++i) parts[i] = c.parts[i].value;
        ResolvedColumn rc;
        bool found = false;
        OraError ignored;  // the condition's own translation reports it
        if (!resolveColumn(scope, parts, c.count, rc, found, ignored) || !found || rc.scope != &scope) return;
        if (std::find(sources.begin(), sources.end(), rc.sourceIndex) == sources.end())
            sources.push_back(rc.sourceIndex);
    });
    return !hierarchical && (marked || sources.size() > 1);
}

bool mentionsRowid(std::string_view text) {
    for (std::size_t i = 0; i + 5 <= text.size(); ++i)
        if (ruko::startsWithIgnoringCase(text.substr(i), "ROWID")) return true;
    return false;
}

// The key of one value in the list of PRIOR values seen: exact (the bytes of the value), and
// never holding the list's separators '/' and ','.
std::string keyPart(const std::string& sql) {
    return "(CASE WHEN " + sql + " IS NULL THEN 'N' ELSE 'V' || hex(" + sql + ") END)";
}

// The hierarchy an expression stands in: that of the START WITH or CONNECT BY condition it is
// part of, else its block's; null with ORA-01788 outside a hierarchical query.
const HierarchyRefs* hierarchyOf(const HierarchyRefs* condition, const HierarchyRefs* block, int offset,
                                 OraError& err) {
    if (condition) return condition;
    if (!block) err = oraError(1788, "CONNECT BY clause required in this query block", offset);
    return block;
}

// The tree's column that holds the value of `node` (a PRIOR, CONNECT_BY_ROOT or
// SYS_CONNECT_BY_PATH of the block); false when the tree has none for it.
bool derivedValue(const HierarchyRefs& h, const Expr& node, Value& out) {
    for (const HierarchyRefs::Derived& d : h.derived)
        if (d.node == &node) {
            out.sql = h.derivedSql[d.column];
            out.type = h.derivedType[d.column];
            return true;
        }
    return false;
}

}  // namespace

bool Translator::hierarchy(const QueryBlock& qb, const Query* owner, Block& b, HierarchyRefs& h,
                           BlockWhere& w, std::string& from, OraError& err) {
    const Hierarchy& hq = *qb.hierarchy;
    h.nocycle = hq.nocycle;
    // Only ROWID and FOR UPDATE read a row's RID, and both name it in the text: without them the
    // tree does not carry the RIDs.
    const Query* statementQuery = tree_->statement ? tree_->statement->query : nullptr;
    if (!mentionsRowid(tree_->sql) && !(statementQuery && statementQuery->forUpdate))
        for (Source& s : b.scope.sources) s.ridSql.clear();

    // The rows the tree is built over: the FROM clause with its join conditions.
    std::vector<const Expr*> conjuncts, joins, filters;
    splitConjuncts(qb.where, conjuncts);
    for (const Expr* e : conjuncts) (isJoinCondition(e, b.scope) ? joins : filters).push_back(e);
    BlockWhere jw;
    if (!whereConjuncts(joins, b, jw, err)) return false;
    std::string baseFrom;
    if (!fromClause(qb, b, jw, baseFrom, err)) return false;
    std::string baseSelect;
    int columns = 0;
    auto eachColumn = [](Scope& s, auto&& f) {
        int k = 0;
        for (Source& src : s.sources) {
            for (ScopeColumn& col : src.columns) f(col.sql, ++k);
            if (!src.ridSql.empty()) f(src.ridSql, ++k);
        }
    };
    eachColumn(b.scope, [&](std::string& sql, int k) {
        baseSelect += (k > 1 ? ", " : "") + sql + " AS \"r" + std::to_string(k) + "\"";
        columns = k;
    });
    std::string base = "SELECT " + baseSelect + " FROM " + baseFrom;
    for (std::size_t i = 0; i < jw.plain.size(); ++i) base += (i ? " AND " : " WHERE ") + jw.plain[i];

    // The base, the tree, and the derived table that the block reads.
    const std::string baseName = newAlias(), treeName = newAlias(), alias = newAlias();
    // The block's scope as read through `alias`, a row of the base or of the tree.
    auto through = [&](const std::string& alias) {
        Scope s = b.scope;
        eachColumn(s, [&](std::string& sql, int k) { sql = q(alias) + ".\"r" + std::to_string(k) + "\""; });
        return s;
    };
    Scope anchor = through("ha"), child = through("hc"), parent = through("hp");

    HierarchyRefs startRefs;
    startRefs.inClause = true;
    startRefs.levelSql = "ora_num(1)";
    HierarchyRefs connectRefs;
    connectRefs.inClause = true;
    connectRefs.levelSql = "ora_num(\"hp\".\"lvl\" + 1)";
    connectRefs.priorScope = &parent;
    auto translate = [&](const Expr& e, Scope& scope, HierarchyRefs& refs, std::string& sql, SqlType* type) {
        Context c;
        c.scope = &scope;
        c.hier = &refs;
        Value v;
        if (!expr(e, c, v, err)) return false;
        sql = v.sql;
        if (type) *type = v.type;
        return true;
    };

    // ROWNUM in CONNECT BY numbers the rows as they come. Over DUAL's one row the tree is one
    // line, so the row that CONNECT BY tests is the LEVEL-th; elsewhere it is refused.
    const Source& first = b.scope.sources.front();
    const bool overDual = b.scope.sources.size() == 1 && joins.empty() && first.objectId == 0 &&
                          first.owner == "SYS" && first.objectName == "DUAL";
    if (overDual) connectRefs.rownumSql = connectRefs.levelSql;

    std::string startSql, connectSql;
    if (hq.startWith && !translate(*hq.startWith, anchor, startRefs, startSql, nullptr)) return false;
    if (!translate(*hq.connectBy, child, connectRefs, connectSql, nullptr)) return false;

    // The PRIOR values of a row: its key in the list of rows seen on the way down.
    std::vector<const Expr*> priors;
    walk(hq.connectBy, [&](const Expr* x) {
        if (x->kind == ExprKind::Unary && x->as<UnaryExpr>().op == UnaryOp::Prior)
            priors.push_back(x->as<UnaryExpr>().operand);
    });
    auto keyOf = [&](Scope& scope, std::string& key) {
        for (const Expr* p : priors) {
            std::string sql;
            if (!translate(*p, scope, connectRefs, sql, nullptr)) return false;
            key += (key.empty() ? "" : " || ',' || ") + keyPart(sql);
        }
        return true;
    };
    bool levelInConnect = false;
    walk(hq.connectBy, [&](const Expr* x) {
        if (x->kind != ExprKind::Column) return;
        PseudoColumn p = x->as<ColumnExpr>().pseudo;
        levelInConnect = levelInConnect || p == PseudoColumn::Level || p == PseudoColumn::Rownum;
    });
    // The rows seen are listed where the loop must be found where it closes: with NOCYCLE, and
    // where LEVEL in CONNECT BY may end the descent before. Elsewhere a row's children depend on
    // its PRIOR values alone, so a loop repeats for ever, and a loop exists exactly when the
    // tree grows deeper than the base has rows.
    const bool tracked = !priors.empty() && (h.nocycle || levelInConnect);
    std::string anchorKey, childKey;
    if (tracked && (!keyOf(anchor, anchorKey) || !keyOf(child, childKey))) return false;

    // Columns of the tree past the base's: lvl, seen, then derived values and sibling keys. The
    // errors are raised by the child's level, computed only for a child that CONNECT BY took.
    const std::string stepLevel = "\"hp\".\"lvl\" + 1";
    auto checkedLevel = [&](const std::string& failing, const char* message) {
        return "(CASE WHEN " + failing + " THEN ora_not_null(NULL, " + ruko::sqlLiteral(message) + ") ELSE " +
               stepLevel + " END)";
    };
    constexpr const char* kLoop = "ORA-01436: CONNECT BY loop in user data";
    std::string anchorCols = "1", stepCols, names = "\"lvl\"";
    std::string stepWhere;
    if (tracked) {
        const std::string loop = "instr(\"hp\".\"seen\", '/' || " + childKey + " || '/') > 0";
        if (h.nocycle) stepWhere = " WHERE NOT (" + loop + ")";
        stepCols = h.nocycle ? stepLevel : checkedLevel(loop, kLoop);
        anchorCols += ", '/' || " + anchorKey + " || '/'";
        stepCols += ", \"hp\".\"seen\" || " + childKey + " || '/'";
        names += ", \"seen\"";
    } else if (!priors.empty()) {
        stepCols = checkedLevel("\"hp\".\"lvl\" >= (SELECT count(*) FROM " + q(baseName) + ")", kLoop);
    } else {
        stepCols = checkedLevel("\"hp\".\"lvl\" >= " + std::string(kMaxLevel),
                                "ORA-30009: Not enough memory for CONNECT BY operation");
    }

    // PRIOR, CONNECT_BY_ROOT and SYS_CONNECT_BY_PATH of the block's own expressions (not its
    // subqueries'): columns of the tree.
    std::vector<const Expr*> derived;  // one node of each text
    std::vector<std::string> derivedNames;
    auto collect = [&](const Expr* e) {
        walk(e, [&](const Expr* x) {
            bool path = x->kind == ExprKind::Function && isHierarchical(x);
            if (!path && !(x->kind == ExprKind::Unary && isHierarchical(x))) return;
            const std::string name = expressionName(tree_->text(*x));
            const std::size_t column = static_cast<std::size_t>(
                std::find(derivedNames.begin(), derivedNames.end(), name) - derivedNames.begin());
            if (column == derived.size()) {
                derivedNames.push_back(name);
                derived.push_back(x);
            }
            h.derived.push_back(HierarchyRefs::Derived{x, column});
        });
    };
    for (const SelectItem* item : qb.select) collect(item->expr);
    for (const Expr* e : filters) collect(e);
    for (const Expr* e : qb.groupBy) collect(e);
    collect(qb.having);
    if (owner && !owner->isCompound() && !owner->orderSiblings)
        for (const OrderItem* o : owner->orderBy) collect(o->expr);
    HierarchyRefs plainRefs;  // the derived values' operands: plain values of the row
    plainRefs.inClause = true;
    plainRefs.levelSql = "ora_num(1)";
    HierarchyRefs stepRefs = plainRefs;
    stepRefs.levelSql = connectRefs.levelSql;
    HierarchyRefs parentRefs = plainRefs;
    parentRefs.levelSql = "ora_num(\"hp\".\"lvl\")";
    std::vector<std::string>& derivedSql = h.derivedSql;
    std::vector<SqlType>& derivedType = h.derivedType;
    for (std::size_t i = 0; i < derived.size(); ++i) {
        const std::string name = "d" + std::to_string(i + 1);
        const std::string prev = "\"hp\".\"" + name + "\"";
        names += ", \"" + name + "\"";
        const Expr* x = derived[i];
        if (x->kind == ExprKind::Unary) {
            // CONNECT_BY_ROOT: the root's value, handed down. PRIOR: the parent's (a root has none).
            const bool prior = x->as<UnaryExpr>().op == UnaryOp::Prior;
            std::string a;
            SqlType type;
            if (!translate(*x->as<UnaryExpr>().operand, prior ? parent : anchor,
                           prior ? parentRefs : plainRefs, a, &type))
                return false;
            anchorCols += prior ? ", NULL" : ", " + a;
            stepCols += ", " + (prior ? a : prev);
            derivedSql.push_back(q(alias) + ".\"" + name + "\"");
            derivedType.push_back(type);
            continue;
        }
        const auto& f = x->as<FunctionExpr>();
        if (f.args.size() != 2) {
            err = oraError(909, f.offset);
            return false;
        }
        // SYS_CONNECT_BY_PATH(value, separator): separator || value for the root, the parent's
        // path || separator || value below it.
        auto piece = [&](Scope& scope, HierarchyRefs& refs, const std::string& before, std::string& out) {
            std::string value, sep;
            SqlType vt, st;
            if (!translate(*f.args[0], scope, refs, value, &vt) ||
                !translate(*f.args[1], scope, refs, sep, &st))
                return false;
            auto asText = [](std::string& sql, const SqlType& t) {
                if (t.isNumber()) sql = "ora_to_char_number(" + sql + ")";
                if (t.isDate()) sql = "ora_to_char_date(" + sql + ")";
                if (t.isInterval()) sql = intervalAsText(Value{sql, t});
                if (t.isTimestampLtz()) sql = "ora_to_char_ltz(" + sql + ", " + std::to_string(t.scale) + ")";
            };
            asText(value, vt);
            asText(sep, st);
            out = "ora_connect_path(" + before + ", " + sep + ", " + value + ")";
            return true;
        };
        std::string a, s;
        if (!piece(anchor, plainRefs, "NULL", a) || !piece(child, stepRefs, prev, s)) return false;
        anchorCols += ", " + a;
        stepCols += ", " + s;
        derivedSql.push_back("nullif(" + q(alias) + ".\"" + name + "\", '')");
        derivedType.push_back(SqlType::varchar2(4000));
    }

    // ORDER SIBLINGS BY: keys of the queue after the level (SQLite's ORDER BY of a compound
    // select names its columns by position). A position or a select-list name stands for that
    // item's expression.
    std::string queueOrder = std::to_string(columns + 1) + " DESC";
    const int keysAt = columns + 2 + (tracked ? 1 : 0) + static_cast<int>(derived.size());
    int keyCount = 0;
    if (owner && owner->orderSiblings) {
        for (const OrderItem* o : owner->orderBy) {
            const Expr* e = o->expr;
            if (e->kind == ExprKind::Literal && e->as<LiteralExpr>().literal == LiteralKind::Integer) {
                long pos = std::strtol(std::string(e->as<LiteralExpr>().value).c_str(), nullptr, 10);
                if (pos < 1 || pos > static_cast<long>(qb.select.size()) || qb.select[pos - 1]->star) {
                    err = oraError(1785, e->offset);
                    return false;
                }
                int li = literalIndex(e->offset);
                if (li >= 0) inlined_.push_back(li);
                e = qb.select[pos - 1]->expr;
            } else if (e->kind == ExprKind::Column && e->as<ColumnExpr>().count == 1 &&
                       e->as<ColumnExpr>().pseudo == PseudoColumn::None) {
                for (const SelectItem* item : qb.select)
                    if (item->alias.present() && item->alias.value == e->as<ColumnExpr>().column().value) {
                        e = item->expr;
                        break;
                    }
            }
            std::string a, s;
            if (!translate(*e, anchor, plainRefs, a, nullptr) || !translate(*e, child, stepRefs, s, nullptr))
                return false;
            const std::string name = "s" + std::to_string(++keyCount);
            names += ", \"" + name + "\"";
            anchorCols += ", " + a;
            stepCols += ", " + s;
            bool nullsFirst = o->nulls == NullsOrder::Default ? o->descending : o->nulls == NullsOrder::First;
            queueOrder += ", " + std::to_string(keysAt + keyCount - 1) + (o->descending ? " DESC" : " ASC") +
                          (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
        }
    }

    std::string baseCols, anchorBase, stepBase;
    for (int k = 1; k <= columns; ++k) {
        const std::string r = "\"r" + std::to_string(k) + "\"";
        baseCols += r + ", ";
        anchorBase += "\"ha\"." + r + ", ";
        stepBase += "\"hc\"." + r + ", ";
    }
    std::string cte = "WITH RECURSIVE " + q(baseName) + " AS NOT MATERIALIZED (" + base + "), " +
                      q(treeName) + "(" + baseCols + names + ") AS (SELECT " + anchorBase + anchorCols +
                      " FROM " + q(baseName) + " AS \"ha\"" + (startSql.empty() ? "" : " WHERE " + startSql) +
                      " UNION ALL SELECT " + stepBase + stepCols + " FROM " + q(treeName) +
                      " AS \"hp\" JOIN " + q(baseName) + " AS \"hc\" ON " + connectSql + stepWhere +
                      " ORDER BY " + queueOrder + ")";

    // What the block's expressions read: the tree's row, and whether it has children or a child
    // that closes a loop.
    bool usesLeaf = false, usesCycle = false;
    auto scanPseudo = [&](const Expr* e) {
        walk(e, [&](const Expr* x) {
            if (x->kind != ExprKind::Column) return;
            usesLeaf = usesLeaf || x->as<ColumnExpr>().pseudo == PseudoColumn::ConnectByIsLeaf;
            usesCycle = usesCycle || x->as<ColumnExpr>().pseudo == PseudoColumn::ConnectByIsCycle;
        });
    };
    for (const SelectItem* item : qb.select) scanPseudo(item->expr);
    for (const Expr* e : filters) scanPseudo(e);
    for (const Expr* e : qb.groupBy) scanPseudo(e);
    scanPseudo(qb.having);
    if (owner)
        for (const OrderItem* o : owner->orderBy) scanPseudo(o->expr);
    std::string outer = q(treeName) + ".*";
    if (usesLeaf || usesCycle) {
        Scope row = through(treeName), next = through("hl");
        HierarchyRefs nextRefs = connectRefs;
        nextRefs.levelSql = "ora_num(" + q(treeName) + ".\"lvl\" + 1)";
        if (overDual) nextRefs.rownumSql = nextRefs.levelSql;
        nextRefs.priorScope = &row;
        std::string cond;
        if (!translate(*hq.connectBy, next, nextRefs, cond, nullptr)) return false;
        if (usesLeaf)
            outer += ", CASE WHEN EXISTS (SELECT 1 FROM " + q(baseName) + " AS \"hl\" WHERE " + cond +
                     ") THEN 0 ELSE 1 END AS \"leaf\"";
        if (usesCycle && tracked) {
            std::string key;
            if (!keyOf(next, key)) return false;
            outer += ", CASE WHEN EXISTS (SELECT 1 FROM " + q(baseName) + " AS \"hl\" WHERE " + cond +
                     " AND instr(" + q(treeName) + ".\"seen\", '/' || " + key +
                     " || '/') > 0) THEN 1 ELSE 0 END AS \"cycle\"";
        } else if (usesCycle) {
            outer += ", 0 AS \"cycle\"";
        }
    }
    from = "(" + cte + " SELECT " + outer + " FROM " + q(treeName) + ") AS " + q(alias);

    eachColumn(b.scope, [&](std::string& sql, int k) { sql = q(alias) + ".\"r" + std::to_string(k) + "\""; });
    h.levelSql = "ora_num(" + q(alias) + ".\"lvl\")";
    if (usesLeaf) h.isLeafSql = "ora_num(" + q(alias) + ".\"leaf\")";
    if (usesCycle) h.isCycleSql = "ora_num(" + q(alias) + ".\"cycle\")";
    b.hier = &h;
    for (std::string* sql : {&h.levelSql, &h.isLeafSql, &h.isCycleSql})
        if (!sql->empty()) b.carried.push_back(sql);
    for (std::string& sql : h.derivedSql) b.carried.push_back(&sql);
    return whereConjuncts(filters, b, w, err);
}

bool Translator::hierarchyPseudo(const ColumnExpr& e, Context& c, Value& out, OraError& err) {
    const HierarchyRefs* h = hierarchyOf(c.hier, c.block ? c.block->hier : nullptr, e.offset, err);
    if (!h) return false;
    out.type = SqlType::number();
    out.nullable = false;
    if (e.pseudo == PseudoColumn::Rownum) {
        if (h->rownumSql.empty()) {
            err = unimplementedFeature("ROWNUM in START WITH or CONNECT BY", e.offset);
            return false;
        }
        out.sql = h->rownumSql;
    } else if (e.pseudo == PseudoColumn::Level) {
        out.sql = h->levelSql;
    } else if (e.pseudo == PseudoColumn::ConnectByIsCycle && !h->nocycle) {
        err = oraError(30930, "NOCYCLE keyword is required with CONNECT_BY_ISCYCLE pseudocolumn", e.offset);
        return false;
    } else {
        out.sql = e.pseudo == PseudoColumn::ConnectByIsLeaf ? h->isLeafSql : h->isCycleSql;
        if (out.sql.empty()) {
            err = oraError(976, "specified pseudocolumn or operator not allowed here", e.offset);
            return false;
        }
    }
    if (c.block && c.block->grouped && !c.inAggregate) out.ungrouped = true;
    return true;
}

bool Translator::hierarchyOperator(const UnaryExpr& e, Context& c, Value& out, OraError& err) {
    const HierarchyRefs* h = hierarchyOf(c.hier, c.block ? c.block->hier : nullptr, e.offset, err);
    if (!h) return false;
    if (e.op == UnaryOp::Prior && h->priorScope) {
        // The operand reads the parent row; PRIOR inside it has no row above that.
        HierarchyRefs above = *h;
        above.priorScope = nullptr;
        Context pc = c;
        pc.scope = h->priorScope;
        pc.hier = &above;
        return expr(*e.operand, pc, out, err);
    }
    if (derivedValue(*h, e, out)) {
        if (c.block && c.block->grouped && !c.inAggregate) out.ungrouped = true;
        return true;
    }
    if (e.op == UnaryOp::Prior)
        err = oraError(976, "specified pseudocolumn or operator not allowed here", e.offset);
    else
        err = oraError(
            30007,
            "CONNECT BY ROOT operator is not supported in the START WITH or in the CONNECT BY condition",
            e.offset);
    return false;
}

bool Translator::connectByPath(const FunctionExpr& e, Context& c, Value& out, OraError& err) {
    const HierarchyRefs* h = hierarchyOf(c.hier, c.block ? c.block->hier : nullptr, e.offset, err);
    if (!h) return false;
    if (derivedValue(*h, e, out)) {
        if (c.block && c.block->grouped && !c.inAggregate) out.ungrouped = true;
        return true;
    }
    err = oraError(30002, "SYS_CONNECT_BY_PATH function is not allowed here", e.offset);
    return false;
}

}  // namespace localdb

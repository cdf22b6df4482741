// The translator's queries: a query block from its clauses in the order Oracle binds them,
// FOR UPDATE, and whole queries - WITH, set operations and their ORDER BY.
//
// A block's clauses are translated by the files of their own: FROM sources (translator_from),
// joins (translator_join), WHERE and ROWNUM (translator_where), the select list
// (translator_select), GROUP BY and HAVING (translator_group, grouping sets in
// translator_grouping_sets), ORDER BY (translator_order).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "localdb/parser/unimplemented.h"
#include "localdb/translate/translator_internal.h"

namespace localdb {

namespace {

// ORDER BY of `q` with `keys` (one per item) in place of its items' expressions.
std::string limitOrderText(const Query& q, const std::vector<std::string>& keys) {
    std::string text;
    for (std::size_t i = 0; i < keys.size() && i < q.orderBy.size(); ++i) {
        const OrderItem& o = *q.orderBy[i];
        bool nullsFirst = o.nulls == NullsOrder::Default ? o.descending : o.nulls == NullsOrder::First;
        text += (text.empty() ? "" : ", ") + keys[i] + (o.descending ? " DESC" : " ASC") +
                (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
    }
    return text;
}

}  // namespace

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
    b.grouped = !qb.groupBy.empty() || !qb.groupingSets.empty() || hasAggregate || qb.having;
    bool savedInline = inlineAll_;
    if (b.grouped) inlineAll_ = true;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{inlineAll_, savedInline};

    // The ANSI joins first: a FULL join moves its sides' columns into a derived table, and
    // USING and NATURAL joins add their merged columns, which the other clauses then read.
    for (FromItem* f : qb.from) {
        if (f->kind != FromKind::Join) continue;
        std::string text;
        if (!joinText(*f, b, text, err)) return false;
        b.joinSql.emplace_back(f, std::move(text));
    }

    BlockWhere w;
    std::string from;
    HierarchyRefs hier;
    if (qb.hierarchy) {
        if (!hierarchy(qb, owner, b, hier, w, from, err)) return false;
    } else {
        if (owner && owner->orderSiblings) {
            err = oraError(30929, "ORDER SIBLINGS BY clause not allowed here", owner->offset);
            return false;
        }
        if (!whereClause(qb, b, w, err)) return false;
        if (!fromClause(qb, b, w, from, err)) return false;
    }
    std::string where;
    for (const std::string& s : w.plain) where += (where.empty() ? "" : " AND ") + s;
    // The first rows of an ordered inline view (top-N) need no numbers when the statement's
    // query only projects them: SQLite makes that "ORDER BY ... LIMIT". Anywhere else the numbers
    // stay, as SQLite would otherwise be free to drop the view's ORDER BY, or to take any rows
    // for LIMIT once it merges them into a query that sorts, groups or removes duplicates.
    const bool ordered = qb.from.size() == 1 && qb.from[0]->kind == FromKind::Subquery && qb.from[0]->query &&
                         !qb.from[0]->query->orderBy.empty();
    const bool outermost = owner && !owner->isCompound() && tree_->statement && owner == tree_->statement->query &&
                           viewDepth_ == 0;
    b.leavesStatement = outermost;
    const bool projects = !b.grouped && !qb.distinct && owner && owner->orderBy.empty();
    if (!w.bounds.empty() || needsRownum)
        numberRows(b, w.bounds, needsRownum || !(ordered && outermost && projects), from, where);

    std::string groupBy;
    if (!groupByClause(qb, b, groupBy, err)) return false;
    struct PopSets {
        std::vector<const Block*>& list;
        std::size_t mark;
        ~PopSets() { list.resize(mark); }
    } popSets{setBlocks_, setBlocks_.size()};
    if (!b.sets.empty()) setBlocks_.push_back(&b);
    if (!b.setsFrom.empty()) from += ", " + b.setsFrom;
    std::string select;
    std::vector<std::string> itemSql;
    if (!selectList(qb, b, out, select, itemSql, err)) return false;
    if (qb.distinct)
        for (std::size_t i = 0; i < out.columns.size(); ++i)
            if (lobRefused(out.columns[i].type, qb.select.empty() ? 0 : qb.select[0]->offset, err) ||
                zonedRefused(out.columns[i].type, "DISTINCT", qb.select.empty() ? 0 : qb.select[0]->offset,
                             err))
                return false;
    std::string having;
    if (!havingClause(qb, b, having, err)) return false;
    std::string order;
    const bool limitKeys = owner && (owner->withTies || owner->fetchPercent);
    std::vector<std::string> keys;
    if (owner && !owner->isCompound() && !owner->orderBy.empty() && !owner->orderSiblings &&
        !blockOrderBy(qb, *owner, b, out, itemSql, order, err, limitKeys ? &keys : nullptr))
        return false;
    // The keys of WITH TIES and PERCENT that are no select item: hidden columns "k1".. after
    // the visible ones, which the row limit reads.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string& key = keys[i];
        const bool column = key.size() > 3 && key.starts_with("\"c") && key.back() == '"' &&
                            key.find_first_not_of("0123456789", 2) == key.size() - 1;
        if (column) continue;
        std::string name = "\"k" + std::to_string(i + 1) + "\"";
        select += ", " + key + " AS " + name;
        key = name;
    }
    if (!keys.empty()) out.limitOrder = limitOrderText(*owner, keys);
    if (order.empty() && owner && !owner->isCompound()) order = b.setsOrder;
    // FOR UPDATE belongs to the statement's own query, never to a view's.
    if (owner && owner->forUpdate && tree_->statement && owner == tree_->statement->query &&
        viewDepth_ == 0 && !forUpdateColumns(qb, *owner, b, out, select, err))
        return false;

    out.sql = std::string("SELECT ") + (qb.distinct ? "DISTINCT " : "") + select + " FROM " + from;
    if (!where.empty()) out.sql += " WHERE " + where;
    if (!groupBy.empty()) out.sql += " GROUP BY " + groupBy;
    if (!having.empty()) out.sql += " HAVING " + having;
    if (!order.empty()) out.sql += " ORDER BY " + order;
    return true;
}

bool Translator::forUpdateColumns(const QueryBlock& qb, const Query& owner, Block& b, const QueryResult& out,
                                  std::string& select, OraError& err) {
    if (qb.distinct || b.grouped) {
        err = oraError(1786, "FOR UPDATE of this query expression is not allowed", owner.forUpdate->offset);
        return false;
    }
    std::vector<int> targets;
    if (owner.forUpdate->columns.empty()) {
        for (std::size_t i = 0; i < b.scope.sources.size(); ++i)
            if (b.scope.sources[i].objectId) targets.push_back(static_cast<int>(i));
    } else {
        for (Expr* e : owner.forUpdate->columns) {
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
    return true;
}

bool Translator::term(const QueryTerm& t, Scope* parent, QueryResult& out, OraError& err) {
    if (t.block) return block(*t.block, nullptr, parent, out, err);
    if (!query(*t.nested, parent, out, err)) return false;
    out.sql = "SELECT * FROM (" + out.sql + ")";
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
        withSql += (withSql.empty() ? "WITH " : ", ") + ruko::sqlIdentifier(w.sqlName) + " AS (" + w.result.sql + ")";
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
        bool merges = false;  // a set operation other than UNION ALL makes equal rows one
        for (std::size_t i = 1; i < q.terms.size(); ++i) merges = merges || q.terms[i]->op != SetOp::UnionAll;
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
                              a.isCharacter() != bt.isCharacter() ||
                              ((a.isInterval() || bt.isInterval()) && a.code != bt.code));
                if (merges && (zonedRefused(a, "UNION, INTERSECT and MINUS", q.terms[i]->offset, err) ||
                               zonedRefused(bt, "UNION, INTERSECT and MINUS", q.terms[i]->offset, err)))
                    return false;
                // Its stored UTC text meets no other type's text as a value of either.
                if (!a.isNull && !bt.isNull && a.isTimestampLtz() != bt.isTimestampLtz()) {
                    err = unimplementedFeature(
                        "set operation of TIMESTAMP WITH LOCAL TIME ZONE with another type",
                        q.terms[i]->offset);
                    return false;
                }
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
        std::vector<std::string> keys;
        if (!orderBy(q, out, order, err, (q.withTies || q.fetchPercent) ? &keys : nullptr)) return false;
        if (!order.empty()) out.sql += " ORDER BY " + order;
        if (!keys.empty()) out.limitOrder = limitOrderText(q, keys);
    }
    if ((q.offsetRows || q.fetchRows) && !rowLimit(q, out, err)) return false;
    if (!withSql.empty()) out.sql = withSql + " " + out.sql;
    return true;
}

bool Translator::rowLimit(const Query& q, QueryResult& out, OraError& err) {
    // Oracle drops a fraction, counts a negative number as 0 and a NULL as 0 rows (FETCH) or 0
    // skipped (OFFSET); SQLite's LIMIT -1 is no limit. The rows are those of the whole query, its
    // ORDER BY included, so it is limited from outside.
    Scope empty;
    auto count = [&](const Expr& e, std::string& sql) {
        Context c;
        c.scope = &empty;
        Value v;
        if (!expr(e, c, v, err)) return false;
        if (v.type.isDate()) {
            err = oraError(932, "inconsistent datatypes: expected NUMBER got DATE", e.offset);
            return false;
        }
        sql = "coalesce(max(0, CAST(ora_native(" + asNumber(v) + ") AS INTEGER)), 0)";
        return true;
    };
    std::string limit = "-1", skip = "0";
    if (q.fetchRows && !q.fetchPercent && !count(*q.fetchRows, limit)) return false;
    if (q.offsetRows && !count(*q.offsetRows, skip)) return false;
    if (!q.withTies && !q.fetchPercent) {
        out.sql = "SELECT * FROM (" + out.sql + ") LIMIT " + limit + " OFFSET " + skip;
        return true;
    }
    // The rows numbered in the query's order, counted, and ranked (ties share a rank): past the
    // OFFSET, up to the count or, WITH TIES, up to the rank the count reaches. Without ORDER BY
    // no row ties with another.
    if (q.forUpdate) {
        err = oraError(2014, "cannot select FOR UPDATE from view with DISTINCT, GROUP BY, etc.",
                       q.forUpdate->offset);
        return false;
    }
    if (q.fetchPercent) {
        // CEIL(percent * rows / 100) in Oracle's decimal arithmetic, as Oracle counts them.
        Context c;
        c.scope = &empty;
        Value v;
        if (!expr(*q.fetchRows, c, v, err)) return false;
        if (v.type.isDate()) {
            err = oraError(932, "inconsistent datatypes: expected NUMBER got DATE", q.fetchRows->offset);
            return false;
        }
        limit = "coalesce(max(0, CAST(ora_native(ora_ceil(ora_div(ora_mul(" + asNumber(v) +
                ", ora_num(\"cnt\")), ora_num(100)))) AS INTEGER)), 0)";
    }
    const std::string window = out.limitOrder.empty() ? "" : "ORDER BY " + out.limitOrder;
    std::string columns;
    for (std::size_t k = 0; k < out.columns.size(); ++k)
        columns += (k ? ", \"c" : "\"c") + std::to_string(k + 1) + "\"";
    const bool ties = q.withTies && !out.limitOrder.empty();
    out.sql =
        "SELECT " + columns + " FROM (SELECT *, row_number() OVER (" + window + ") AS \"rn\"" +
        (ties ? ", rank() OVER (" + window + ") AS \"rk\"" : std::string()) +
        (q.fetchPercent ? ", count(*) OVER () AS \"cnt\"" : std::string()) + " FROM (" + out.sql +
        ")) WHERE \"rn\" > " + skip +
        (limit == "-1" ? std::string()
                       : " AND " + std::string(ties ? "\"rk\"" : "\"rn\"") + " <= " + skip + " + " + limit) +
        " ORDER BY \"rn\"";
    return true;
}

}  // namespace localdb

// The recursive-descent parser of Oracle SQL.
//
// The statement is tokenized once up front; the parser walks the token array. Each parse
// function returns its node, or null after recording the first error in err_ (later errors
// never overwrite it). Lists are gathered on one scratch stack of pointers and copied into the
// arena when complete, so nested lists share the stack without heap churn.
//
// Conditions and values are parsed by separate levels as Oracle does: a value expression never
// swallows a comparison, so "SELECT a = b FROM t" stops at "=" (ORA-00923). A parenthesis at
// the start of a predicate may hold a condition, a value or a row of values; which one it was
// is known only after its closing parenthesis.
#include "localdb/parser/parser.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "base/ascii_case.h"
#include "localdb/common/ora_types.h"
#include "localdb/parser/interval_grammar.h"
#include "localdb/parser/lexer.h"
#include "localdb/parser/unimplemented.h"

namespace localdb {

namespace {

// Guards comparisonOp(). The two lists must stay in step: a kind added here without a case there
// would come out as GreaterEqual.
bool isComparison(TokenKind k) {
    return k == TokenKind::Equal || k == TokenKind::NotEqual || k == TokenKind::Less ||
           k == TokenKind::LessEqual || k == TokenKind::Greater || k == TokenKind::GreaterEqual;
}

// Expects a kind that isComparison() accepts; the default branch stands for GreaterEqual and does
// not check for other kinds.
BinaryOp comparisonOp(TokenKind k) {
    switch (k) {
        case TokenKind::Equal:
            return BinaryOp::Equal;
        case TokenKind::NotEqual:
            return BinaryOp::NotEqual;
        case TokenKind::Less:
            return BinaryOp::Less;
        case TokenKind::LessEqual:
            return BinaryOp::LessEqual;
        case TokenKind::Greater:
            return BinaryOp::Greater;
        default:
            return BinaryOp::GreaterEqual;
    }
}

// Where a query stands decides which clauses it may carry.
enum class QueryPlace {
    Statement,  // a whole statement: ORDER BY and FOR UPDATE
    View,       // a view's text, an inline view, a WITH query, INSERT ... SELECT: ORDER BY
    Nested,     // a subquery inside an expression: neither
};

// Holds the state of one parse: a position that moves only forward over the token array, the
// scratch stack, the nesting count and the first error. The entry points statement(), viewQuery()
// and expressionAlone() store their result in the tree only after atEnd() has passed, so a failed
// parse stores no root, though the arena and bindCount may have changed by then.
class Parser {
  public:
    // Keeps references to the tree, its arena and the error, so these must outlive the parser. The
    // text goes into the tree here because start() tokenizes tree_.sql.
    Parser(std::string_view sql, SyntaxTree& tree, OraError& err)
        : tree_(tree), arena_(tree.arena), err_(err) {
        tree_.sql = sql;
    }

    bool start() {
        // Makes room for about one token per three characters plus two, so 90 characters reserve
        // 32. This is an estimate that saves regrowth, not a limit.
        own_.reserve(tree_.sql.size() / 3 + 2);
        if (!tokenize(tree_.sql, own_, err_)) return false;
        return start(own_);
    }

    // Reads tokens the lexer made before (they must end with the End token).
    bool start(const std::vector<Token>& tokens) {
        // Stores a pointer and makes no copy, so the vector must stay alive and unchanged until
        // the parse is over.
        tokens_ = &tokens;
        scratch_.reserve(64);
        return true;
    }

    // Chooses the grammar by the first token, where an opening parenthesis counts as the start of
    // a query. A first token that fits none of the kinds gives 900 at its offset.
    bool statement() {
        AstStatement* s = arena_.make<AstStatement>();
        s->offset = cur().offset;
        if (atQueryStart()) {
            s->kind = AstStatementKind::Query;
            if (!(s->query = query(QueryPlace::Statement))) return false;
        } else if (isKw("INSERT")) {
            s->kind = AstStatementKind::Insert;
            if (!(s->insert = insertStatement())) return false;
        } else if (isKw("UPDATE")) {
            s->kind = AstStatementKind::Update;
            if (!(s->update = updateStatement())) return false;
        } else if (isKw("DELETE")) {
            s->kind = AstStatementKind::Delete;
            if (!(s->del = deleteStatement())) return false;
        } else if (isKw("MERGE")) {
            s->kind = AstStatementKind::Merge;
            if (!(s->merge = mergeStatement())) return false;
        } else {
            return fail(900, cur().offset);
        }
        // Taken before atEnd() looks further: the statement ends with the last token consumed, so
        // blanks after it are not part of its range.
        s->end = lastEnd();
        if (!atEnd()) return false;
        tree_.statement = s;
        tree_.query = s->query;
        return true;
    }

    // Reads the query with the place View, so ORDER BY is allowed, while a FOR UPDATE after it is
    // left for atEnd() to reject with 933.
    bool viewQuery() {
        if (!atQueryStart()) return fail(928, cur().offset);
        Query* q = query(QueryPlace::View);
        if (!q || !atEnd()) return false;
        tree_.query = q;
        return true;
    }

    bool expressionAlone(bool condition) {
        // Within the class parseCondition names the member function, not the free function at the
        // end of the file. Passing false makes a lone value such as "a + 1" fail with 920 where a
        // condition is wanted.
        Expr* e = condition ? parseCondition(false) : value();
        if (!e || !atEnd()) return false;
        tree_.expression = e;
        return true;
    }

  private:
    // ----- tokens

    const Token& cur() const { return (*tokens_)[pos_]; }
    // Clamps to the last token, so lookahead past the end sees End again and needs no bounds check
    // in the callers. The array must not be empty, since size() - 1 would wrap around.
    const Token& peek(size_t ahead) const {
        size_t i = std::min(pos_ + ahead, tokens_->size() - 1);
        return (*tokens_)[i];
    }
    bool is(TokenKind k) const { return cur().kind == k; }
    bool isKw(std::string_view kw) const { return cur().isKeyword(kw); }
    // Many callers use this for an optional word and ignore the result, so a miss must leave both
    // the position and the error untouched.
    bool acceptKw(std::string_view kw) {
        if (!isKw(kw)) return false;
        ++pos_;
        return true;
    }
    bool accept(TokenKind k) {
        if (!is(k)) return false;
        ++pos_;
        return true;
    }
    // Stays on End, so cur() keeps a valid index even when a caller advances at the end of the
    // input.
    void advance() {
        if (cur().kind != TokenKind::End) ++pos_;
    }
    // End offset of the last token consumed.
    int lastEnd() const { return pos_ == 0 ? 0 : (*tokens_)[pos_ - 1].end(); }

    // An opening parenthesis counts here because an operand of UNION and the like may be
    // parenthesized. Where an expression could stand as well, atSubqueryStart() is the test to
    // use, since "(" may then open a plain value.
    bool atQueryStart() const { return isKw("SELECT") || isKw("WITH") || is(TokenKind::LeftParen); }
    bool atSubqueryStart() const { return isKw("SELECT") || isKw("WITH"); }

    // The statement must end here; a trailing semicolon is an invalid character to Oracle.
    bool atEnd() {
        if (is(TokenKind::End)) return true;
        return fail(is(TokenKind::Semicolon) ? 911 : 933, cur().offset);
    }

    // ----- errors and limits

    bool fail(int code, int offset) {
        // Keeps the first error, so functions that fail again while the recursion unwinds do not
        // hide the cause. The result false allows "return fail(...)" in functions returning bool
        // and "fail(...), nullptr" in those returning a node.
        if (!err_) err_ = oraError(code, offset);
        return false;
    }
    bool fail(int code, std::string message, int offset) {
        if (!err_) err_ = oraError(code, std::move(message), offset);
        return false;
    }
    // Shared by the two limits of the parser: the depth of its own recursion (Nesting) and the
    // height of the tree it builds (setHeight).
    bool tooDeep(int offset) { return fail(22813, "operand value exceeds system limits", offset); }
    // Returns false like fail(). atUnsupportedClause() and tooManySets() negate it to say that the
    // error has been set.
    bool unimplemented(std::string_view construct, int offset) {
        if (!err_) err_ = unimplementedFeature(construct, offset);
        return false;
    }

    // Clauses of Oracle's queries that the engine does not run, named when one starts here.
    std::string_view unsupportedClause() const {
        // The second token is looked at because the word alone may be a name: "FROM t pivot" gives
        // t an alias, while "FROM t PIVOT (" starts the clause. An empty result means that no such
        // clause starts here.
        if ((isKw("PIVOT") || isKw("UNPIVOT")) &&
            (peek(1).kind == TokenKind::LeftParen || peek(1).isKeyword("XML") ||
             peek(1).isKeyword("INCLUDE") || peek(1).isKeyword("EXCLUDE")))
            return isKw("PIVOT") ? "PIVOT" : "UNPIVOT";
        if (isKw("MODEL") && (peek(1).isKeyword("DIMENSION") || peek(1).isKeyword("PARTITION") ||
                              peek(1).isKeyword("RETURN") || peek(1).isKeyword("MAIN")))
            return "MODEL clause";
        if ((isKw("CROSS") || isKw("OUTER")) && peek(1).isKeyword("APPLY")) return "APPLY";
        if (isKw("MATCH_RECOGNIZE")) return "MATCH_RECOGNIZE";
        return {};
    }
    bool atRowLimit() const {
        // FETCH and OFFSET may be aliases too, so the next token decides: "FROM t OFFSET 5 ROWS"
        // is a row limit, while in "FROM t offset, u" the word names t.
        return (isKw("FETCH") && (peek(1).isKeyword("FIRST") || peek(1).isKeyword("NEXT"))) ||
               (isKw("OFFSET") && (peek(1).kind == TokenKind::Integer || peek(1).kind == TokenKind::Number ||
                                   peek(1).kind == TokenKind::Bind || peek(1).kind == TokenKind::LeftParen ||
                                   peek(1).kind == TokenKind::Minus || peek(1).kind == TokenKind::Plus));
    }

    // [OFFSET n {ROW | ROWS}] [FETCH {FIRST | NEXT} [n [PERCENT]] {ROW | ROWS} {ONLY | WITH TIES}].
    bool rowLimit(Query* q) {
        // Both parts are optional here, as atRowLimit() has already seen that one of them starts.
        // The expressions count towards the height of q like its other children.
        if (acceptKw("OFFSET")) {
            if (!(q->offsetRows = value()) || !setHeight(q, q->offsetRows->height, q->offsetRows->offset))
                return false;
            if (!acceptKw("ROWS") && !acceptKw("ROW")) return fail(905, cur().offset);
        }
        if (!acceptKw("FETCH")) return true;
        if (!acceptKw("FIRST") && !acceptKw("NEXT")) return fail(905, cur().offset);
        if (!isKw("ROW") && !isKw("ROWS")) {
            if (!(q->fetchRows = value()) || !setHeight(q, q->fetchRows->height, q->fetchRows->offset))
                return false;
        } else {
            // "FETCH FIRST ROW ONLY" names no count, so a literal 1 is built for it. Its offset
            // and end are the same position, since no source text stands behind it.
            LiteralExpr* one = arena_.make<LiteralExpr>();
            one->offset = cur().offset;
            one->end = cur().offset;
            one->literal = LiteralKind::Integer;
            one->value = "1";
            q->fetchRows = one;
        }
        q->fetchPercent = acceptKw("PERCENT");
        if (!acceptKw("ROWS") && !acceptKw("ROW")) return fail(905, cur().offset);
        // TIES is checked before WITH is consumed, so another word after WITH makes
        // expectKw("ONLY") report 905 at WITH itself.
        if (isKw("WITH") && peek(1).isKeyword("TIES")) {
            pos_ += 2;
            q->withTies = true;
            return true;
        }
        return expectKw("ONLY", 905);
    }

    bool atUnsupportedClause() {
        std::string_view clause = unsupportedClause();
        // As unimplemented() returns false, the result is true exactly when such a clause starts
        // here, and the error is then set. Callers must give up on true, the reverse of most
        // functions here.
        return !clause.empty() && !unimplemented(clause, cur().offset);
    }
    bool expectKw(std::string_view kw, int code) {
        if (acceptKw(kw)) return true;
        return fail(code, cur().offset);
    }
    bool expect(TokenKind k, int code) {
        if (accept(k)) return true;
        return fail(code, cur().offset);
    }
    bool expectRightParen() { return expect(TokenKind::RightParen, 907); }
    bool expectLeftParen() { return expect(TokenKind::LeftParen, 906); }

    // One level of the parser's own recursion; false (with the error set) past the limit.
    class Nesting {
      public:
        explicit Nesting(Parser& p) : p_(p) {
            // Counts before it compares, so the decrement in the destructor matches even when the
            // limit is passed. The object has to be a named local: it holds its level until the
            // scope ends.
            ok_ = ++p_.nesting_ <= kMaxSyntaxNesting || p_.tooDeep(p_.cur().offset);
        }
        ~Nesting() { --p_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        explicit operator bool() const { return ok_; }

      private:
        Parser& p_;
        bool ok_;
    };

    // Sets a node's height from its children's; false when the tree grows too high.
    template <class Node>
    bool setHeight(Node* node, int childHeight, int offset) {
        // Tested before the value is narrowed to 16 bits. Keeping the larger of the old and the
        // new height allows one call per child in any order: children of height 3 and 1 give 4
        // either way. A chain such as a + b + c grows in a loop without deeper recursion, so this
        // limit, and not Nesting, is what stops it.
        if (childHeight + 1 > kMaxTreeHeight) return tooDeep(offset);
        node->height = static_cast<std::uint16_t>(std::max<int>(node->height, childHeight + 1));
        return true;
    }

    // ----- lists

    size_t listStart() const { return scratch_.size(); }
    // The type is lost on the stack, so listFinish() must be given the type that was pushed. A
    // pointer to a derived node has to be converted to the list's item type before it is pushed.
    void listPush(void* item) { scratch_.push_back(item); }
    template <class T>
    List<T> listFinish(size_t start) {
        // Copies the items above start into the arena and cuts the stack back to start. With two
        // outer items on the stack, an inner list starts at 2; after three pushes its count is 5 -
        // 2 = 3, and the resize to 2 leaves the outer items as they were. An empty list allocates
        // nothing.
        List<T> list;
        list.count = static_cast<std::uint32_t>(scratch_.size() - start);
        if (list.count) {
            auto** items = static_cast<T**>(arena_.allocate(sizeof(T*) * list.count, alignof(T*)));
            for (std::uint32_t i = 0; i < list.count; ++i) items[i] = static_cast<T*>(scratch_[start + i]);
            list.items = items;
        }
        scratch_.resize(start);
        return list;
    }
    // Drops the items of a list that is given up halfway. Without this they would be taken for
    // items of the outer list whose start lies below.
    void listAbandon(size_t start) { scratch_.resize(start); }

    template <class T>
    static int maxHeight(const List<T>& list) {
        // An empty list yields 0, which setHeight() turns into a height of at least 1 for the
        // parent.
        int h = 0;
        for (const T* item : list) h = std::max<int>(h, item->height);
        return h;
    }

    // ----- names

    Name name(const Token& t) {
        // The value is the form that names are compared in: emp and EMP both give EMP, while "emp"
        // in quotes stays emp and has quoted set. Tests such as value == "TRIM" rely on the
        // folding and must look at quoted as well.
        Name n;
        n.offset = t.offset;
        n.end = t.end();
        if (t.kind == TokenKind::Identifier) {
            // A name without lower-case letters can point at the token's text as it is; another
            // one needs an upper-cased copy in the arena.
            bool lower =
                std::any_of(t.text.begin(), t.text.end(), [](char c) { return ruko::asciiUpper(c) != c; });
            if (!lower) {
                n.value = t.text;
            } else {
                char* p = static_cast<char*>(arena_.allocate(t.text.size(), 1));
                for (size_t i = 0; i < t.text.size(); ++i) p[i] = ruko::asciiUpper(t.text[i]);
                n.value = std::string_view(p, t.text.size());
            }
        } else {
            n.quoted = true;
            std::string_view body = t.text.substr(1, t.text.size() - 2);
            // Without a quote inside, the text between the outer quotes is the name. Otherwise
            // identifierName() works it out, and the copy in the arena keeps the characters for as
            // long as the tree.
            n.value = body.find('"') == std::string_view::npos ? body : arena_.copy(identifierName(t));
        }
        return n;
    }

    // A token that may stand as a name here: a quoted name or a non-reserved unquoted one.
    bool atName() const {
        return is(TokenKind::QuotedIdentifier) || (is(TokenKind::Identifier) && !cur().reserved);
    }

    // An alias after a select item or FROM item: not a reserved word, nor a word that
    // continues a FROM clause.
    bool atAlias(bool fromItem) const {
        if (!atName()) return false;
        // Tested before the word is accepted as an alias. Otherwise "FROM t FETCH FIRST 5 ROWS
        // ONLY" would name t FETCH, and the clause checks that come later would find only the
        // rest.
        if (!unsupportedClause().empty() || atRowLimit()) return false;
        // Callers that read select items and DML targets pass false, so the join words below do
        // not restrict aliases there.
        if (!fromItem) return true;
        static constexpr std::string_view kJoinWords[] = {"JOIN", "INNER", "LEFT",    "RIGHT",
                                                          "FULL", "CROSS", "NATURAL", "USING"};
        for (std::string_view w : kJoinWords)
            if (isKw(w)) return false;
        return true;
    }

    // ----- queries

    Query* query(QueryPlace place) {
        // Subqueries at each level pass through here, so this counts the nesting of queries in
        // parentheses, FROM and WITH.
        Nesting nest(*this);
        if (!nest) return nullptr;
        Query* q = arena_.make<Query>();
        q->offset = cur().offset;
        if (isKw("WITH")) {
            advance();
            // The WITH list is finished before the list of terms begins below; the two never lie
            // on the scratch stack together.
            size_t start = listStart();
            do {
                CommonTable* ct = commonTable();
                if (!ct) return abandon(start);
                listPush(ct);
                if (!setHeight(q, ct->query->height, ct->offset)) return abandon(start);
            } while (accept(TokenKind::Comma));
            q->with = listFinish<CommonTable>(start);
        }
        // The terms form one flat list in which each term keeps the operator that stood before it.
        // "a UNION ALL b MINUS c" gives None, UnionAll and Minus: no operator binds more tightly
        // than another at this level.
        size_t start = listStart();
        SetOp op = SetOp::None;
        for (;;) {
            QueryTerm* term = queryTerm(op);
            if (!term) return abandon(start);
            listPush(term);
            // queryTerm() fills either block or nested, never both, and the height comes from the
            // one that is set.
            if (!setHeight(q, term->block ? term->block->height : term->nested->height, term->offset))
                return abandon(start);
            if (isKw("UNION")) {
                advance();
                op = acceptKw("ALL") ? SetOp::UnionAll : SetOp::Union;
            } else if (isKw("MINUS")) {
                advance();
                op = SetOp::Minus;
            } else if (isKw("INTERSECT")) {
                advance();
                op = SetOp::Intersect;
            } else {
                break;
            }
        }
        q->terms = listFinish<QueryTerm>(start);
        // Tested here and again after ORDER BY, so that a clause the engine does not run is named
        // in the error and does not surface as a general syntax error.
        if (atUnsupportedClause()) return nullptr;
        // In a nested query ORDER stays unread. Its caller then expects the closing parenthesis
        // and reports 907 at ORDER.
        if (place != QueryPlace::Nested && isKw("ORDER")) {
            if (!orderBy(q)) return nullptr;
            if (atUnsupportedClause()) return nullptr;
        }
        // Unlike ORDER BY and FOR UPDATE, a row limit does not depend on the place: a subquery in
        // an expression may have one too.
        if (atRowLimit() && !rowLimit(q)) return nullptr;
        if (place == QueryPlace::Statement && isKw("FOR")) {
            if (!(q->forUpdate = forUpdate())) return nullptr;
            // The columns after OF are children of the query as well, so they take part in its
            // height.
            for (const Expr* c : q->forUpdate->columns)
                if (!setHeight(q, c->height, c->offset)) return nullptr;
        }
        q->end = lastEnd();
        return q;
    }

    // The result type nullptr_t converts to a pointer to any node type, so "return abandon(start)"
    // fits each function that returns a node. Functions that return bool write "abandon(start),
    // false".
    std::nullptr_t abandon(size_t start) {
        listAbandon(start);
        return nullptr;
    }

    // Reads name [(column, ...)] AS (query). The column list is finished before the query is
    // parsed, and the query runs with the place View, so it may have its own ORDER BY.
    CommonTable* commonTable() {
        CommonTable* ct = arena_.make<CommonTable>();
        ct->offset = cur().offset;
        if (!atName()) return fail(903, cur().offset), nullptr;
        ct->name = name(cur());
        advance();
        if (accept(TokenKind::LeftParen)) {
            size_t start = listStart();
            do {
                if (!atName()) return fail(904, "invalid identifier", cur().offset), abandon(start);
                Name* n = arena_.make<Name>();
                *n = name(cur());
                advance();
                listPush(n);
            } while (accept(TokenKind::Comma));
            ct->columns = listFinish<Name>(start);
            if (!expectRightParen()) return nullptr;
        }
        if (!expectKw("AS", 905) || !expectLeftParen()) return nullptr;
        // Tested after the opening parenthesis, so "AS ()" fails with 928 at the closing one.
        if (!atQueryStart()) return fail(928, cur().offset), nullptr;
        if (!(ct->query = query(QueryPlace::View)) || !expectRightParen()) return nullptr;
        ct->end = lastEnd();
        return ct;
    }

    // An operand is either a query in parentheses, kept in nested, or a SELECT block, kept in
    // block. The operator before it has been read by query() and is just stored here.
    QueryTerm* queryTerm(SetOp op) {
        QueryTerm* term = arena_.make<QueryTerm>();
        term->op = op;
        term->offset = cur().offset;
        if (accept(TokenKind::LeftParen)) {
            if (!atQueryStart()) return fail(928, cur().offset), nullptr;
            // Inside parentheses stands a whole query and not just a block, so "(SELECT a FROM t
            // ORDER BY a) UNION ..." may sort its first operand.
            if (!(term->nested = query(QueryPlace::View)) || !expectRightParen()) return nullptr;
        } else if (isKw("SELECT")) {
            if (!(term->block = queryBlock())) return nullptr;
        } else {
            return fail(928, cur().offset), nullptr;
        }
        term->end = lastEnd();
        return term;
    }

    // Reads the clauses in their fixed order, with cur() on SELECT at entry. Each child raises the
    // block's height as soon as it is parsed, so a tree that grows too high is refused at the
    // child that causes it.
    QueryBlock* queryBlock() {
        QueryBlock* b = arena_.make<QueryBlock>();
        b->offset = cur().offset;
        advance();  // SELECT
        if (acceptKw("DISTINCT") || acceptKw("UNIQUE"))
            b->distinct = true;
        else
            acceptKw("ALL");

        size_t start = listStart();
        do {
            // The stack top equals start until the first item is pushed, which tells selectItem()
            // whether a bare * may stand here.
            SelectItem* item = selectItem(scratch_.size() == start);
            if (!item) return abandon(start);
            listPush(item);
            // A star item has no expression, hence the test for null before the height is read.
            if (item->expr && !setHeight(b, item->expr->height, item->offset)) return abandon(start);
            // A bare * stands alone in its select list.
            if (item->star && item->qualifierCount == 0) break;
        } while (accept(TokenKind::Comma));
        b->select = listFinish<SelectItem>(start);
        // After a bare * the loop has ended without looking for a comma, so "SELECT *, a FROM t"
        // fails here with 923 at the comma.
        if (!expectKw("FROM", 923)) return nullptr;

        start = listStart();
        do {
            FromItem* item = fromItem();
            if (!item) return abandon(start);
            listPush(item);
            if (!setHeight(b, item->height, item->offset)) return abandon(start);
        } while (accept(TokenKind::Comma));
        b->from = listFinish<FromItem>(start);
        // This test is repeated between the clauses because PIVOT, MODEL and the others may turn
        // up after each of them, and they should be refused by name wherever they stand.
        if (atUnsupportedClause()) return nullptr;

        if (acceptKw("WHERE")) {
            if (!(b->where = parseCondition(false)) || !setHeight(b, b->where->height, b->where->offset))
                return nullptr;
        }
        if (atUnsupportedClause()) return nullptr;
        // START and CONNECT are taken as clauses only with their second word. hierarchy() fails
        // when CONNECT BY is missing, so hierarchyHeight() can read connectBy without a test.
        if ((isKw("START") && peek(1).isKeyword("WITH")) || (isKw("CONNECT") && peek(1).isKeyword("BY"))) {
            if (!(b->hierarchy = hierarchy()) || !setHeight(b, hierarchyHeight(*b->hierarchy), b->offset))
                return nullptr;
        }
        if (atUnsupportedClause()) return nullptr;
        // Oracle takes HAVING before or after GROUP BY.
        for (;;) {
            if (isKw("GROUP") && b->groupBy.empty()) {
                advance();
                if (!acceptKw("BY")) return fail(924, "missing BY keyword", cur().offset), nullptr;
                if (!groupByList(b)) return nullptr;
                if (!setHeight(b, maxHeight(b->groupBy), b->offset)) return nullptr;
            } else if (isKw("HAVING") && !b->having) {
                advance();
                if (!(b->having = parseCondition(false)) ||
                    !setHeight(b, b->having->height, b->having->offset))
                    return nullptr;
            } else {
                break;
            }
        }
        if (atUnsupportedClause()) return nullptr;
        b->end = lastEnd();
        return b;
    }

    // ----- GROUP BY with ROLLUP, CUBE and GROUPING SETS

    using ExprSet = std::vector<Expr*>;
    using SetList = std::vector<ExprSet>;
    // Bounds what the multiplied elements of a GROUP BY may take: three CUBEs of five columns each
    // would make 32 * 32 * 32 = 32768 sets.
    static constexpr std::size_t kMaxGroupingSets = 4096;

    bool atGroupingKeyword() const {
        // ROLLUP and CUBE need a parenthesis behind them and GROUPING needs SETS, because
        // otherwise they may be ordinary names; GROUPING(x), for one, is a function call.
        return ((isKw("ROLLUP") || isKw("CUBE")) && peek(1).kind == TokenKind::LeftParen) ||
               (isKw("GROUPING") && peek(1).isKeyword("SETS"));
    }

    // Whether the parenthesis here is a composite column (a, b) or (): no operator follows its
    // closing parenthesis, which would make it part of an expression.
    bool atComposite() const {
        // A parenthesis with a subquery is a value, so it is left to value().
        if (peek(1).isKeyword("SELECT") || peek(1).isKeyword("WITH")) return false;
        // Looks ahead to the matching parenthesis without consuming anything. "(a, b)" before a
        // comma is a composite; in "(a + b) * 2" a star follows the closing parenthesis, so the
        // whole is read as one expression. An unclosed parenthesis runs into End, which peek()
        // repeats past the last token, and gives false.
        int depth = 0;
        for (size_t k = 0;; ++k) {
            const Token& t = peek(k);
            if (t.kind == TokenKind::End) return false;
            if (t.kind == TokenKind::LeftParen) ++depth;
            if (t.kind == TokenKind::RightParen && --depth == 0) {
                const TokenKind next = peek(k + 1).kind;
                return next != TokenKind::Plus && next != TokenKind::Minus && next != TokenKind::Star &&
                       next != TokenKind::Slash && next != TokenKind::Concat;
            }
        }
    }

    // A grouping column: an expression, or a composite (a, b) or () in parentheses.
    bool groupingUnit(ExprSet& out, bool allowEmpty) {
        if (is(TokenKind::LeftParen) && atComposite()) {
            advance();
            // "()" adds no expression to out and so stands for the grand total. ROLLUP and CUBE
            // pass allowEmpty as false and refuse it with 936.
            if (accept(TokenKind::RightParen)) return allowEmpty || fail(936, lastEnd());
            do {
                Expr* e = value();
                if (!e) return false;
                out.push_back(e);
            } while (accept(TokenKind::Comma));
            return expectRightParen();
        }
        Expr* e = value();
        if (!e) return false;
        out.push_back(e);
        return true;
    }

    static void appendSets(SetList& to, SetList&& from) {
        for (ExprSet& s : from) to.push_back(std::move(s));
    }

    // True means too many, with the error already set, so callers give up on true as with
    // atUnsupportedClause().
    bool tooManySets(std::size_t n) {
        return n > kMaxGroupingSets && !unimplemented("more than 4096 grouping sets", cur().offset);
    }

    // ROLLUP(u1, ..., un): (u1..un), ..., (u1), (); CUBE: every subset, largest first.
    bool rollupOrCube(SetList& out) {
        const bool cube = isKw("CUBE");
        // Both tokens are known to be there, because the callers have tested atGroupingKeyword()
        // first.
        pos_ += 2;  // ROLLUP (
        // A unit may hold several expressions and is kept or dropped as a whole: ROLLUP((a, b), c)
        // has two units and gives (a, b, c), (a, b) and ().
        std::vector<ExprSet> units;
        do {
            units.emplace_back();
            if (!groupingUnit(units.back(), false)) return false;
        } while (accept(TokenKind::Comma));
        if (!expectRightParen()) return false;
        const std::size_t n = units.size();
        if (!cube) {
            // keep runs from n down to 0, so for units a and b the sets are (a, b), (a) and ().
            // Decrementing inside the condition lets the unsigned counter reach 0 and still stop.
            for (std::size_t keep = n + 1; keep-- > 0;) {
                ExprSet s;
                for (std::size_t k = 0; k < keep; ++k) s.insert(s.end(), units[k].begin(), units[k].end());
                out.push_back(std::move(s));
            }
            return true;
        }
        // Twelve units make 2^12 = 4096 sets, the limit itself, and thirteen would make 8192. This
        // has to come before the loops, which go through all 2^n masks once for each size.
        if (n > 12) return unimplemented("more than 4096 grouping sets", cur().offset);
        // For each size from n down to 0, takes the masks with that many bits. Unit k has bit n -
        // 1 - k, so the first unit is the highest bit and comes first among sets of one size. For
        // units a and b: mask 3 is (a, b), 2 is (a), 1 is (b) and 0 is ().
        for (std::size_t size = n + 1; size-- > 0;)
            for (std::size_t mask = (std::size_t{1} << n); mask-- > 0;) {
                if (static_cast<std::size_t>(std::popcount(mask)) != size) continue;
                ExprSet s;
                for (std::size_t k = 0; k < n; ++k)
                    if (mask & (std::size_t{1} << (n - 1 - k)))
                        s.insert(s.end(), units[k].begin(), units[k].end());
                out.push_back(std::move(s));
            }
        return true;
    }

    // GROUPING SETS (item, ...): each item an expression, a composite, (), ROLLUP or CUBE.
    bool groupingSets(SetList& out) {
        pos_ += 2;  // GROUPING SETS
        if (!expectLeftParen()) return false;
        do {
            if (atGroupingKeyword() && !isKw("GROUPING")) {
                SetList inner;
                if (!rollupOrCube(inner)) return false;
                // ROLLUP or CUBE inside the list adds all of its sets to this one: GROUPING SETS
                // (a, ROLLUP(b, c)) has 1 + 3 = 4 sets.
                appendSets(out, std::move(inner));
            } else {
                ExprSet s;
                if (!groupingUnit(s, true)) return false;
                out.push_back(std::move(s));
            }
            if (tooManySets(out.size())) return false;
        } while (accept(TokenKind::Comma));
        return expectRightParen();
    }

    // The GROUP BY list. Its elements multiply: each grouping set is one set of every element
    // joined, the sets of the first element varying slowest.
    bool groupByList(QueryBlock* b) {
        // Starts with one empty set, the neutral element of the product. GROUP BY a, ROLLUP(b, c)
        // then has 1 * 1 * 3 sets: (a, b, c), (a, b) and (a). Starting with no set at all would
        // keep each product empty.
        SetList sets(1);
        bool extended = false;
        size_t start = listStart();
        do {
            SetList element;
            if (atGroupingKeyword()) {
                extended = true;
                if (!(isKw("GROUPING") ? groupingSets(element) : rollupOrCube(element)))
                    return abandon(start), false;
            } else {
                element.emplace_back();
                // Has to look before groupingUnit() consumes the parentheses. "()" leaves no
                // expression behind, so only this flag records that a grouping set was written.
                if (is(TokenKind::LeftParen) && peek(1).kind == TokenKind::RightParen) extended = true;
                if (!groupingUnit(element.back(), true)) return abandon(start), false;
            }
            // Tests the size of the product before it is built, so the copying below stays within
            // the limit.
            if (tooManySets(sets.size() * element.size())) return abandon(start), false;
            SetList product;
            for (const ExprSet& left : sets)
                for (const ExprSet& right : element) {
                    ExprSet s = left;
                    s.insert(s.end(), right.begin(), right.end());
                    product.push_back(std::move(s));
                }
            sets = std::move(product);
        } while (accept(TokenKind::Comma));
        // A plain list as written; the expressions of grouping sets once each, in the order of
        // their first set.
        std::vector<Expr*> seen;
        // The search compares addresses of nodes, not their text. A column written once in a
        // ROLLUP lies in several sets and is listed once, while two columns written separately are
        // two nodes and both stay.
        for (const ExprSet& s : sets)
            for (Expr* e : s) {
                if (extended && std::find(seen.begin(), seen.end(), e) != seen.end()) continue;
                seen.push_back(e);
                listPush(e);
            }
        b->groupBy = listFinish<Expr>(start);
        if (!extended) return true;
        // The sets refer to the same nodes as groupBy, so an expression of a set can be found
        // there by its address.
        start = listStart();
        for (const ExprSet& s : sets) {
            GroupingSet* g = arena_.make<GroupingSet>();
            // This inner list lies on top of the outer one on the scratch stack and must be
            // finished before g is pushed, or g would become one of its items.
            size_t inner = listStart();
            for (Expr* e : s) listPush(e);
            g->exprs = listFinish<Expr>(inner);
            listPush(g);
        }
        b->groupingSets = listFinish<GroupingSet>(start);
        return true;
    }

    // START WITH and CONNECT BY, in either order, each at most once.
    Hierarchy* hierarchy() {
        // Each branch below asks for its pointer to be still null, so a second START WITH or
        // CONNECT BY ends the loop and stays unread.
        Hierarchy* h = arena_.make<Hierarchy>();
        h->offset = cur().offset;
        for (;;) {
            if (isKw("START") && peek(1).isKeyword("WITH") && !h->startWith) {
                pos_ += 2;
                if (!(h->startWith = parseCondition(false))) return nullptr;
            } else if (isKw("CONNECT") && peek(1).isKeyword("BY") && !h->connectBy) {
                pos_ += 2;
                // NOCYCLE is recognized only directly after BY, before the condition is read.
                h->nocycle = acceptKw("NOCYCLE");
                if (!(h->connectBy = parseCondition(false))) return nullptr;
            } else {
                break;
            }
        }
        // START WITH alone: Oracle asks for the CONNECT BY that must go with it.
        if (!h->connectBy)
            return fail(1788, "CONNECT BY clause required in this query block", cur().offset), nullptr;
        h->end = lastEnd();
        return h;
    }
    static int hierarchyHeight(const Hierarchy& h) {
        // Needs connectBy to be set, which hierarchy() ensures by failing without it; START WITH
        // may be absent and then counts as 0.
        return std::max<int>(h.connectBy->height, h.startWith ? h.startWith->height : 0);
    }

    // value {, value}; false with the error set.
    bool exprList(List<Expr>& out) {
        // A list has at least one value: at a closing parenthesis value() reports 936. The result
        // is assigned only when the whole list has been read.
        size_t start = listStart();
        do {
            Expr* e = value();
            if (!e) return abandon(start), false;
            listPush(e);
        } while (accept(TokenKind::Comma));
        out = listFinish<Expr>(start);
        return true;
    }

    SelectItem* selectItem(bool first) {
        SelectItem* item = arena_.make<SelectItem>();
        item->offset = cur().offset;
        if (is(TokenKind::Star)) {
            // A bare * after another item, as in "a, *", is refused at the star.
            if (!first) return fail(936, cur().offset), nullptr;
            advance();
            item->star = true;
            item->end = lastEnd();
            return item;
        }
        // t.* and schema.t.*
        if (cur().isName() && peek(1).kind == TokenKind::Dot) {
            // Looks up to four tokens ahead before consuming anything, because t.a and t.* start
            // alike. In "s.t.*" the tokens are name, dot, name, dot and star, so peek(4) is the
            // star and there are 2 qualifiers. For "t.a" the count stays 0, and value() starts
            // from the same position.
            size_t qualifiers = 0;
            if (peek(2).kind == TokenKind::Star)
                qualifiers = 1;
            else if (peek(2).isName() && peek(3).kind == TokenKind::Dot && peek(4).kind == TokenKind::Star)
                qualifiers = 2;
            if (qualifiers) {
                for (size_t i = 0; i < qualifiers; ++i) {
                    item->qualifier[i] = name(cur());
                    pos_ += 2;  // name and dot
                }
                advance();  // *
                item->star = true;
                item->qualifierCount = static_cast<std::uint8_t>(qualifiers);
                item->end = lastEnd();
                return item;
            }
        }
        if (!(item->expr = value())) return nullptr;
        // Set before the alias is read, so the range of the item covers its expression alone.
        item->end = lastEnd();
        if (acceptKw("AS")) {
            // After AS a name is required. Without AS, a word that cannot be an alias is left
            // unread, and the comma or FROM is looked for there.
            if (!atName()) return fail(923, cur().offset), nullptr;
            item->alias = name(cur());
            advance();
        } else if (atAlias(false)) {
            item->alias = name(cur());
            advance();
        }
        return item;
    }

    // A FROM item with the ANSI joins that follow it, left to right.
    FromItem* fromItem() {
        // Builds a tree that leans to the left: "a JOIN b ... JOIN c ..." becomes Join(Join(a, b),
        // c). Each join takes all that was read so far as its left side and starts at that side's
        // offset.
        FromItem* left = tableReference();
        if (!left) return nullptr;
        for (;;) {
            // Has no initial value: each branch that stays in the loop sets it, naturalJoinKind()
            // as its first step.
            JoinKind kind;
            bool natural = false;
            int offset = cur().offset;
            if (isKw("CROSS") && peek(1).isKeyword("JOIN")) {
                pos_ += 2;
                kind = JoinKind::Cross;
            } else if (isKw("JOIN")) {
                advance();
                kind = JoinKind::Inner;
            } else if (isKw("INNER") && peek(1).isKeyword("JOIN")) {
                pos_ += 2;
                kind = JoinKind::Inner;
            } else if (isKw("LEFT") || isKw("RIGHT") || isKw("FULL")) {
                kind = isKw("LEFT") ? JoinKind::Left : isKw("RIGHT") ? JoinKind::Right : JoinKind::Full;
                size_t ahead = peek(1).isKeyword("OUTER") ? 2 : 1;
                // LEFT, RIGHT and FULL start a join when JOIN follows directly or after OUTER.
                // Otherwise nothing has been consumed, and the word is left to the caller.
                if (!peek(ahead).isKeyword("JOIN")) break;
                pos_ += ahead + 1;
            } else if (isKw("NATURAL")) {
                if (!naturalJoinKind(kind)) return nullptr;
                natural = true;
            } else if (atUnsupportedClause()) {
                return nullptr;
            } else {
                break;
            }
            FromItem* join = arena_.make<FromItem>();
            join->kind = FromKind::Join;
            join->join = kind;
            join->offset = left->offset;
            join->left = left;
            join->natural = natural;
            if (!(join->right = tableReference())) return nullptr;
            // CROSS and NATURAL joins take no condition of their own; the others must have USING
            // or ON.
            if (kind != JoinKind::Cross && !natural) {
                if (isKw("USING")) {
                    if (!usingColumns(join)) return nullptr;
                } else {
                    if (!expectKw("ON", 905)) return nullptr;
                    if (!(join->on = parseCondition(false))) return nullptr;
                    // Counts the condition first; the call after this block adds the two sides,
                    // and setHeight() keeps the larger result.
                    if (!setHeight(join, join->on->height, offset)) return nullptr;
                }
            }
            if (!setHeight(join, std::max(left->height, join->right->height), offset)) return nullptr;
            join->end = lastEnd();
            left = join;
        }
        return left;
    }

    // NATURAL [INNER | {LEFT | RIGHT | FULL} [OUTER]] JOIN, NATURAL read.
    bool naturalJoinKind(JoinKind& kind) {
        advance();  // NATURAL
        // A plain NATURAL JOIN is an inner one. Set before the tests, so kind has a value on each
        // way out.
        kind = JoinKind::Inner;
        if (acceptKw("INNER")) return expectKw("JOIN", 905);
        if (isKw("LEFT") || isKw("RIGHT") || isKw("FULL")) {
            kind = isKw("LEFT") ? JoinKind::Left : isKw("RIGHT") ? JoinKind::Right : JoinKind::Full;
            advance();
            acceptKw("OUTER");
        }
        return expectKw("JOIN", 905);
    }

    // USING (column, ...): plain column names, each once.
    bool usingColumns(FromItem* join) {
        advance();  // USING
        if (!expectLeftParen()) return false;
        size_t start = listStart();
        do {
            if (!atName()) return fail(904, "invalid identifier", cur().offset), abandon(start), false;
            Name* n = arena_.make<Name>();
            *n = name(cur());
            advance();
            // A dot means that the column was written with a qualifier. The name has been consumed
            // by then, so the error points at the dot.
            if (is(TokenKind::Dot))
                return fail(1748, "only simple column names allowed here", cur().offset), abandon(start),
                       false;
            listPush(n);
        } while (accept(TokenKind::Comma));
        join->usingColumns = listFinish<Name>(start);
        return expectRightParen();
    }

    FromItem* tableReference() {
        // Parenthesized joins go through fromItem() and back into this function, so the level is
        // counted here.
        Nesting nest(*this);
        if (!nest) return nullptr;
        FromItem* item = arena_.make<FromItem>();
        item->offset = cur().offset;
        if (is(TokenKind::LeftParen)) {
            const Token& next = peek(1);
            // SELECT, WITH or a second parenthesis behind "(" is read as a subquery, all else as a
            // join in parentheses.
            if (next.isKeyword("SELECT") || next.isKeyword("WITH") || next.kind == TokenKind::LeftParen) {
                advance();
                item->kind = FromKind::Subquery;
                if (!(item->query = query(QueryPlace::View)) || !expectRightParen()) return nullptr;
                if (!setHeight(item, item->query->height, item->offset)) return nullptr;
            } else {
                // A parenthesized join: ( a JOIN b ON ... ).
                advance();
                FromItem* inner = fromItem();
                if (!inner || !expectRightParen()) return nullptr;
                // One table in parentheses, as in "(t)", is no join and gives 905. A real join is
                // returned as the node that fromItem() built, with no wrapper around it and
                // without looking for an alias.
                if (inner->kind != FromKind::Join) return fail(905, inner->end), nullptr;
                return inner;
            }
        } else {
            if (!atName()) return fail(903, cur().offset), nullptr;
            item->name = name(cur());
            advance();
            if (is(TokenKind::Dot)) {
                advance();
                if (!atName()) return fail(903, cur().offset), nullptr;
                // The first name has turned out to be the schema. It must be moved before name is
                // overwritten on the next line.
                item->schema = item->name;
                item->name = name(cur());
                advance();
            }
            // The link belongs to the table name, so it is read before the alias: in "emp@sales e"
            // the alias is e.
            if (is(TokenKind::At) && !dblink(item->dblink)) return nullptr;
        }
        if (atAlias(true)) {
            item->alias = name(cur());
            advance();
        }
        item->end = lastEnd();
        return item;
    }

    // @name{.name}: the parts folded and joined by dots.
    bool dblink(Name& out) {
        advance();  // @
        if (!cur().isName()) return fail(903, cur().offset);
        int offset = cur().offset;
        // Gathers the link in a temporary string, since its parts may be folded or unquoted
        // copies; the arena copy at the end is what the tree keeps. "@sales.east" gives
        // SALES.EAST.
        std::string text;
        for (;;) {
            Name part = name(cur());
            advance();
            text.append(part.value);
            // The dot is consumed only when a name follows, so a dot at the end stays unread and
            // the caller deals with it.
            if (!(is(TokenKind::Dot) && peek(1).isName())) break;
            advance();
            text += '.';
        }
        out.offset = offset;
        out.end = lastEnd();
        out.value = arena_.copy(text);
        return true;
    }

    bool orderBy(Query* q) {
        advance();  // ORDER
        q->orderSiblings = acceptKw("SIBLINGS");
        if (!acceptKw("BY")) return fail(924, "missing BY keyword", cur().offset);
        int height = 0;
        if (!orderItems(q->orderBy, height)) return false;
        // orderItems() reads at least one item when it succeeds, so orderBy[0] exists here.
        return setHeight(q, height, q->orderBy[0]->offset);
    }

    // The items after ORDER BY; `height` gets the highest item's height.
    bool orderItems(List<OrderItem>& out, int& height) {
        // height is raised and not reset, so a caller may pass in the height of what it read
        // before, as windowSpec() does after PARTITION BY.
        size_t start = listStart();
        do {
            OrderItem* item = arena_.make<OrderItem>();
            item->offset = cur().offset;
            if (!(item->expr = value())) return abandon(start), false;
            if (acceptKw("DESC"))
                item->descending = true;
            else
                acceptKw("ASC");
            // FIRST or LAST must follow NULLS. Without the clause, nulls keeps the value that the
            // node was made with.
            if (acceptKw("NULLS")) {
                if (acceptKw("FIRST"))
                    item->nulls = NullsOrder::First;
                else if (acceptKw("LAST"))
                    item->nulls = NullsOrder::Last;
                else
                    return fail(905, cur().offset), abandon(start), false;
            }
            item->end = lastEnd();
            listPush(item);
            height = std::max<int>(height, item->expr->height);
        } while (accept(TokenKind::Comma));
        out = listFinish<OrderItem>(start);
        return true;
    }

    ForUpdate* forUpdate() {
        ForUpdate* f = arena_.make<ForUpdate>();
        f->offset = cur().offset;
        advance();  // FOR
        if (!expectKw("UPDATE", 905)) return nullptr;
        if (acceptKw("OF")) {
            size_t start = listStart();
            do {
                // Takes column references alone, so a call or an expression after OF fails with
                // 904.
                Expr* c = columnReference();
                if (!c) return abandon(start);
                listPush(c);
            } while (accept(TokenKind::Comma));
            f->columns = listFinish<Expr>(start);
        }
        if (acceptKw("NOWAIT")) {
            f->nowait = true;
        } else if (acceptKw("WAIT")) {
            if (!is(TokenKind::Integer))
                return fail(30005, "missing or invalid WAIT interval", cur().offset), nullptr;
            // The digits are added one by one and the sum is cut at 1000000 after each. The
            // largest value formed on the way is 1000000 * 10 + 9, so a number of any length stays
            // within an int. WAIT 30 goes 3, then 30.
            f->waitSeconds = 0;
            for (char c : cur().text) f->waitSeconds = std::min(f->waitSeconds * 10 + (c - '0'), 1000000);
            advance();
        } else if (isKw("SKIP") && peek(1).isKeyword("LOCKED")) {
            pos_ += 2;
            f->skipLocked = true;
        }
        f->end = lastEnd();
        return f;
    }

    // ----- DML

    bool dmlTarget(DmlTarget& t) {
        // Reads [schema.]table[@link] [alias] for INSERT, UPDATE, DELETE and MERGE. No subquery is
        // taken here: anything but a name fails with 903.
        t.offset = cur().offset;
        if (!atName()) return fail(903, cur().offset);
        t.name = name(cur());
        advance();
        if (is(TokenKind::Dot)) {
            advance();
            if (!atName()) return fail(903, cur().offset);
            t.schema = t.name;
            t.name = name(cur());
            advance();
        }
        if (is(TokenKind::At) && !dblink(t.dblink)) return false;
        // atAlias(false) skips the join words and knows nothing of RETURNING, so these are
        // excluded here. Without that, "MERGE INTO t USING s" would name t USING.
        if (atAlias(false) && !isKw("RETURNING") && !isKw("RETURN") && !isKw("USING")) {
            t.alias = name(cur());
            advance();
        }
        t.end = lastEnd();
        return true;
    }

    InsertStatement* insertStatement() {
        InsertStatement* s = arena_.make<InsertStatement>();
        advance();  // INSERT
        if (!expectKw("INTO", 925)) return nullptr;
        if (!dmlTarget(s->target)) return nullptr;
        // A parenthesis before SELECT or WITH opens a query and not the column list. It stays
        // unread, and atQueryStart() finds it below.
        if (is(TokenKind::LeftParen) && !(peek(1).isKeyword("SELECT") || peek(1).isKeyword("WITH"))) {
            advance();
            if (!closedList(&Parser::columnReference, s->columns)) return nullptr;
        }
        if (acceptKw("VALUES")) {
            if (!expectLeftParen() || !closedList(&Parser::valueOrDefault, s->values)) return nullptr;
        } else if (atQueryStart()) {
            if (!(s->query = query(QueryPlace::View))) return nullptr;
        } else {
            return fail(926, cur().offset), nullptr;
        }
        if ((isKw("RETURNING") || isKw("RETURN")) && !(s->returning = returning())) return nullptr;
        return s;
    }

    UpdateStatement* updateStatement() {
        UpdateStatement* s = arena_.make<UpdateStatement>();
        advance();  // UPDATE
        if (!dmlTarget(s->target)) return nullptr;
        if (!setList(s->assignments)) return nullptr;
        if (acceptKw("WHERE") && !(s->where = parseCondition(false))) return nullptr;
        if ((isKw("RETURNING") || isKw("RETURN")) && !(s->returning = returning())) return nullptr;
        return s;
    }

    // A value of VALUES (...) or SET, where the word DEFAULT alone stands for the column's default.
    Expr* valueOrDefault() {
        // DEFAULT stands for the whole value. In "DEFAULT + 1" the plus sign stays unread, and the
        // caller reports it.
        if (!isKw("DEFAULT")) return value();
        DefaultExpr* e = arena_.make<DefaultExpr>();
        e->offset = cur().offset;
        advance();
        e->end = lastEnd();
        return e;
    }

    // The rest of a parenthesized list after its '(': items read by `item`, separated by commas,
    // up to and past the ')' (ORA-00917 at any other token after an item).
    bool closedList(Expr* (Parser::*item)(), List<Expr>& out) {
        // The item reader is a pointer to a member function, so one loop serves column lists and
        // value lists alike. The caller has consumed the opening parenthesis; an empty list fails
        // in the item reader at the closing one.
        size_t start = listStart();
        for (;;) {
            Expr* e = (this->*item)();
            if (!e) return abandon(start), false;
            listPush(e);
            if (accept(TokenKind::Comma)) continue;
            if (is(TokenKind::RightParen)) break;
            return fail(917, cur().offset), abandon(start), false;
        }
        advance();
        out = listFinish<Expr>(start);
        return true;
    }

    // SET column = value, (column, ...) = (subquery), ...
    bool setList(List<Assignment>& out) {
        if (!acceptKw("SET")) return fail(971, "missing SET keyword", cur().offset);
        size_t start = listStart();
        do {
            Assignment* a = arena_.make<Assignment>();
            a->offset = cur().offset;
            if (is(TokenKind::LeftParen)) {
                if (!columnsAssignment(a)) return abandon(start), false;
                a->end = lastEnd();
                listPush(a);
                // In a do-while loop, continue goes on to the condition, so the comma after this
                // assignment is still consumed.
                continue;
            }
            if (!(a->column = columnReference())) return abandon(start), false;
            if (!accept(TokenKind::Equal))
                return fail(927, "missing equal sign", cur().offset), abandon(start), false;
            if (!(a->value = valueOrDefault())) return abandon(start), false;
            a->end = lastEnd();
            listPush(a);
        } while (accept(TokenKind::Comma));
        out = listFinish<Assignment>(start);
        return true;
    }

    MergeStatement* mergeStatement() {
        MergeStatement* s = arena_.make<MergeStatement>();
        advance();  // MERGE
        if (!expectKw("INTO", 925)) return nullptr;
        if (!dmlTarget(s->target)) return nullptr;
        if (!expectKw("USING", 969)) return nullptr;
        if (!(s->source = tableReference())) return nullptr;
        if (!expectKw("ON", 969) || !expectLeftParen()) return nullptr;
        // The parentheses around the condition are required and read here, so parseCondition()
        // begins inside them and stops at the closing one.
        if (!(s->on = parseCondition(false)) || !expectRightParen()) return nullptr;
        // The branches, each once, in either order.
        while (isKw("WHEN")) {
            // Remembers where WHEN stands, so a repeated branch is reported at its beginning. The
            // flags matched and notMatched tell that a branch has been read.
            int offset = cur().offset;
            advance();
            if (acceptKw("MATCHED")) {
                if (s->matched) return fail(905, offset), nullptr;
                s->matched = true;
                s->matchedOffset = offset;
                if (!expectKw("THEN", 905) || !expectKw("UPDATE", 905) || !setList(s->assignments))
                    return nullptr;
                if (acceptKw("WHERE") && !(s->updateWhere = parseCondition(false))) return nullptr;
                // DELETE WHERE belongs to the matched branch and is looked for after the optional
                // WHERE of the update.
                if (isKw("DELETE")) {
                    advance();
                    if (!expectKw("WHERE", 905) || !(s->deleteWhere = parseCondition(false))) return nullptr;
                }
            } else if (acceptKw("NOT")) {
                // When MATCHED is missing, expectKw() has recorded its error already, and the
                // fail() here does not replace it. For a repeated branch it is this one that
                // counts.
                if (s->notMatched || !expectKw("MATCHED", 905)) return fail(905, offset), nullptr;
                s->notMatched = true;
                s->notMatchedOffset = offset;
                if (!expectKw("THEN", 905) || !expectKw("INSERT", 905)) return nullptr;
                // The column list may be left out, but VALUES with its list may not.
                if (accept(TokenKind::LeftParen) && !closedList(&Parser::columnReference, s->insertColumns))
                    return nullptr;
                if (!expectKw("VALUES", 926) || !expectLeftParen() ||
                    !closedList(&Parser::valueOrDefault, s->insertValues))
                    return nullptr;
                if (acceptKw("WHERE") && !(s->insertWhere = parseCondition(false))) return nullptr;
            } else {
                return fail(905, cur().offset), nullptr;
            }
        }
        // Without a single WHEN branch the statement is incomplete, and 905 points at the token
        // after the ON condition.
        if (!s->matched && !s->notMatched) return fail(905, cur().offset), nullptr;
        return s;
    }

    // (column, ...) = (subquery) of UPDATE's SET.
    bool columnsAssignment(Assignment* a) {
        advance();  // (
        size_t start = listStart();
        for (;;) {
            Expr* c = columnReference();
            if (!c) return abandon(start), false;
            listPush(c);
            if (accept(TokenKind::Comma)) continue;
            if (accept(TokenKind::RightParen)) break;
            return fail(907, cur().offset), abandon(start), false;
        }
        a->columns = listFinish<Expr>(start);
        if (!accept(TokenKind::Equal)) return fail(927, "missing equal sign", cur().offset);
        // Looks for the subquery before parsing the right side, so "(a, b) = (1, 2)" fails with
        // 1767 and not with an error from inside the parentheses.
        if (!is(TokenKind::LeftParen) || !(peek(1).isKeyword("SELECT") || peek(1).isKeyword("WITH")))
            return fail(1767, "UPDATE ... SET expression must be a subquery", cur().offset);
        int offset = cur().offset;
        if (!(a->value = value())) return false;
        // value() may read on past the subquery: "(SELECT ...) + 1" starts like one but comes back
        // as a binary expression, which is refused at its parenthesis.
        if (a->value->kind != ExprKind::Subquery)
            return fail(1767, "UPDATE ... SET expression must be a subquery", offset);
        return true;
    }

    DeleteStatement* deleteStatement() {
        DeleteStatement* s = arena_.make<DeleteStatement>();
        advance();  // DELETE
        // FROM is optional, so the result is ignored.
        acceptKw("FROM");
        if (!dmlTarget(s->target)) return nullptr;
        if (acceptKw("WHERE") && !(s->where = parseCondition(false))) return nullptr;
        if ((isKw("RETURNING") || isKw("RETURN")) && !(s->returning = returning())) return nullptr;
        return s;
    }

    Returning* returning() {
        Returning* r = arena_.make<Returning>();
        r->offset = cur().offset;
        advance();  // RETURNING
        if (!exprList(r->values)) return nullptr;
        if (!expectKw("INTO", 925)) return nullptr;
        size_t start = listStart();
        do {
            if (!is(TokenKind::Bind)) return fail(936, cur().offset), abandon(start);
            // primary() cannot return null here, because the token has just been seen to be a
            // bind. It numbers these binds after the ones in the returned values, as they are read
            // later.
            listPush(primary(false));
        } while (accept(TokenKind::Comma));
        r->into = listFinish<Expr>(start);
        r->end = lastEnd();
        return r;
    }

    // A column named by a statement (INSERT column list, UPDATE SET, FOR UPDATE OF).
    Expr* columnReference() {
        if (!atName()) return fail(904, "invalid identifier", cur().offset), nullptr;
        // nameChain() reads calls as well, so "f(x)" comes back as a function and is refused by
        // its kind, with the error at its start.
        Expr* e = nameChain();
        if (!e) return nullptr;
        if (e->kind != ExprKind::Column) return fail(904, "invalid identifier", e->offset), nullptr;
        return e;
    }

    // ----- conditions

    // OR of ANDs. With allowBare, a lone value is returned as it is (inside a parenthesis
    // that may turn out to be a value).
    Expr* parseCondition(bool allowBare) {
        // Each level calls the next tighter one: OR, AND, NOT, predicate. So "a = 1 OR b = 2 AND c
        // = 3" becomes Or(a = 1, And(b = 2, c = 3)).
        Expr* left = conjunction(allowBare);
        while (left && isKw("OR")) {
            // With allowBare the first operand may turn out to be a plain value. Once OR follows
            // it has to be a condition, so "(a OR b = 1)" fails with 920 at OR.
            if (!left->isCondition()) return fail(920, cur().offset), nullptr;
            left = binary(BinaryOp::Or, left, [this] { return conjunction(false); });
        }
        return left;
    }

    Expr* conjunction(bool allowBare) {
        // allowBare goes to the first operand alone; what follows AND is read as a full condition.
        Expr* left = negation(allowBare);
        while (left && isKw("AND")) {
            if (!left->isCondition()) return fail(920, cur().offset), nullptr;
            left = binary(BinaryOp::And, left, [this] { return negation(false); });
        }
        return left;
    }

    Expr* negation(bool allowBare) {
        if (!isKw("NOT")) return predicate(allowBare);
        // NOT NOT ... makes this function call itself, so each NOT counts as a level.
        Nesting nest(*this);
        if (!nest) return nullptr;
        UnaryExpr* u = arena_.make<UnaryExpr>();
        u->op = UnaryOp::Not;
        u->offset = cur().offset;
        advance();
        // The operand is another negation and not a conjunction, so "NOT a = 1 AND b = 2" is
        // And(Not(a = 1), b = 2).
        if (!(u->operand = negation(false))) return nullptr;
        return finishUnary(u);
    }

    Expr* predicate(bool allowBare) {
        if (isKw("EXISTS")) {
            Nesting nest(*this);
            if (!nest) return nullptr;
            ExistsExpr* e = arena_.make<ExistsExpr>();
            e->offset = cur().offset;
            advance();
            if (!expectLeftParen()) return nullptr;
            // Only SELECT or WITH will do here, so EXISTS with a second parenthesis in front of
            // the query gives 928.
            if (!atSubqueryStart()) return fail(928, cur().offset), nullptr;
            if (!(e->query = query(QueryPlace::Nested)) || !expectRightParen()) return nullptr;
            e->end = lastEnd();
            if (!setHeight(e, e->query->height, e->offset)) return nullptr;
            return e;
        }
        Expr* left = arithmetic(true);
        // A parenthesis at the start may have held a whole condition, as in "(a = 1 OR b = 2)". It
        // is then complete, and no operator of a predicate is looked for behind it.
        if (!left || left->isCondition()) return left;
        // REGEXP_LIKE(source, pattern[, match]) and LNNVL(condition) are conditions of their own.
        if (left->kind == ExprKind::Function) {
            auto& f = left->as<FunctionExpr>();
            // A quoted or schema-qualified name does not count as one of these two, so it needs a
            // comparison behind it like other calls.
            if (f.count == 1 && !f.name().quoted &&
                (f.name().value == "REGEXP_LIKE" || f.name().value == "LNNVL")) {
                f.condition = true;
                return left;
            }
        }

        if (isComparison(cur().kind)) {
            BinaryOp op = comparisonOp(cur().kind);
            int opOffset = cur().offset;
            advance();
            if (isKw("ANY") || isKw("SOME") || isKw("ALL")) return quantified(op, left);
            // A row on the left allows a row on the right, as in "(a, b) = (1, 2)". With a single
            // value on the left, value() reads the right side, and a comma inside its parentheses
            // fails with 907.
            Expr* right = left->kind == ExprKind::Row && is(TokenKind::LeftParen) ? rowOrValue() : value();
            if (!right) return nullptr;
            BinaryExpr* b = arena_.make<BinaryExpr>();
            b->op = op;
            b->opOffset = opOffset;
            b->left = left;
            b->right = right;
            return finishBinary(b);
        }
        bool negated = false;
        // NOT is consumed only when IN, BETWEEN or LIKE follows. Otherwise it stays unread, so the
        // error is reported at NOT.
        if (isKw("NOT") &&
            (peek(1).isKeyword("IN") || peek(1).isKeyword("BETWEEN") || peek(1).isKeyword("LIKE"))) {
            advance();
            negated = true;
        }
        if (isKw("IN")) return inPredicate(left, negated);
        if (isKw("BETWEEN")) {
            advance();
            BetweenExpr* e = arena_.make<BetweenExpr>();
            e->negated = negated;
            e->offset = left->offset;
            e->operand = left;
            // value() stops at AND, so the first AND belongs to BETWEEN. In "x BETWEEN 1 AND 5 AND
            // y = 2" high is 5, and conjunction() takes the second AND.
            if (!(e->low = value())) return nullptr;
            if (!expectKw("AND", 905)) return nullptr;
            if (!(e->high = value())) return nullptr;
            e->end = lastEnd();
            if (!setHeight(e, std::max({left->height, e->low->height, e->high->height}), e->offset))
                return nullptr;
            return e;
        }
        if (isKw("LIKE")) {
            advance();
            LikeExpr* e = arena_.make<LikeExpr>();
            e->negated = negated;
            e->offset = left->offset;
            e->operand = left;
            if (!(e->pattern = value())) return nullptr;
            int h = std::max(left->height, e->pattern->height);
            if (acceptKw("ESCAPE")) {
                if (!(e->escape = value())) return nullptr;
                h = std::max<int>(h, e->escape->height);
            }
            e->end = lastEnd();
            if (!setHeight(e, h, e->offset)) return nullptr;
            return e;
        }
        if (isKw("IS")) {
            advance();
            const bool negated = acceptKw("NOT");
            // These two make no node of their own kind: floatCondition() builds them from
            // comparisons. It needs cur() still on NAN or INFINITE.
            if (isKw("NAN") || isKw("INFINITE")) return floatCondition(left, negated);
            IsNullExpr* e = arena_.make<IsNullExpr>();
            e->offset = left->offset;
            e->operand = left;
            e->negated = negated;
            if (!acceptKw("NULL")) return fail(908, cur().offset), nullptr;
            e->end = lastEnd();
            if (!setHeight(e, left->height, e->offset)) return nullptr;
            return e;
        }
        // Inside a parenthesis a lone value is no error yet: parenthesized() decides by the comma
        // or closing parenthesis that follows.
        if (allowBare) return left;
        // A condition of Oracle written as a function call (REGEXP_LIKE).
        if (left->kind == ExprKind::Function) {
            const auto* f = static_cast<const FunctionExpr*>(left);
            // Names a condition function that the engine lacks before the general 920 below would
            // be given for the missing operator.
            if (f->count == 1 && !f->name().quoted && isUnimplementedFunction(f->name().value))
                return unimplemented(f->name().value, left->offset), nullptr;
        }
        return fail(920, cur().offset), nullptr;
    }

    Expr* inPredicate(Expr* left, bool negated) {
        advance();  // IN
        if (!expectLeftParen()) return nullptr;
        // SELECT or WITH directly behind the parenthesis makes this a subquery. In "IN ((SELECT
        // ...), 2)" a second parenthesis comes first, so it is a list whose first item is a scalar
        // subquery.
        if (atSubqueryStart()) {
            InSubqueryExpr* e = arena_.make<InSubqueryExpr>();
            e->negated = negated;
            e->offset = left->offset;
            e->left = left;
            if (!(e->query = query(QueryPlace::Nested)) || !expectRightParen()) return nullptr;
            e->end = lastEnd();
            if (!setHeight(e, std::max(left->height, e->query->height), e->offset)) return nullptr;
            return e;
        }
        InListExpr* e = arena_.make<InListExpr>();
        e->negated = negated;
        e->offset = left->offset;
        e->left = left;
        // With a row on the left the items are read as rows too, as in "(a, b) IN ((1, 2), (3,
        // 4))".
        if (!itemList(e->items, left->kind == ExprKind::Row) || !expectRightParen()) return nullptr;
        e->end = lastEnd();
        if (!setHeight(e, std::max<int>(left->height, maxHeight(e->items)), e->offset)) return nullptr;
        return e;
    }

    Expr* quantified(BinaryOp op, Expr* left) {
        QuantifiedExpr* e = arena_.make<QuantifiedExpr>();
        e->op = op;
        // SOME means the same as ANY. The word has to be read before the advance() below passes
        // it.
        e->quantifier = isKw("ALL") ? Quantifier::All : Quantifier::Any;
        e->offset = left->offset;
        e->left = left;
        advance();
        if (!expectLeftParen()) return nullptr;
        int h = left->height;
        if (atSubqueryStart()) {
            if (!(e->query = query(QueryPlace::Nested))) return nullptr;
            h = std::max<int>(h, e->query->height);
        } else {
            if (!itemList(e->items, left->kind == ExprKind::Row)) return nullptr;
            h = std::max(h, maxHeight(e->items));
        }
        if (!expectRightParen()) return nullptr;
        e->end = lastEnd();
        if (!setHeight(e, h, e->offset)) return nullptr;
        return e;
    }

    // The values of an IN list or ANY/ALL list: rows when the left side is a row.
    // Oracle takes at most 1000 of them (ORA-01795).
    bool itemList(List<Expr>& out, bool rows) {
        constexpr size_t kMaxListItems = 1000;
        size_t start = listStart();
        do {
            // Tested before the next item is parsed: a list of 1000 passes, and the error points
            // at item 1001. Lists inside the items have left the scratch stack by now, so the
            // difference counts the items of this list alone.
            if (scratch_.size() - start == kMaxListItems)
                return fail(1795, "maximum number of expressions in a list is 1000", cur().offset),
                       abandon(start), false;
            Expr* e = rows ? rowOrValue() : value();
            if (!e) return abandon(start), false;
            listPush(e);
        } while (accept(TokenKind::Comma));
        out = listFinish<Expr>(start);
        return true;
    }

    // ( a, b, ... ) as a row, or a single value.
    Expr* rowOrValue() {
        if (!is(TokenKind::LeftParen) || peek(1).isKeyword("SELECT") || peek(1).isKeyword("WITH"))
            return value();
        Nesting nest(*this);
        if (!nest) return nullptr;
        int offset = cur().offset;
        advance();
        Expr* first = value();
        if (!first) return nullptr;
        // Without a comma the parentheses held one value, which is returned itself and not wrapped
        // in a row.
        if (!is(TokenKind::Comma)) {
            if (!expectRightParen()) return nullptr;
            return first;
        }
        return rowRest(first, offset);
    }

    // The rest of a row after its first value; the opening parenthesis is at `offset`.
    Expr* rowRest(Expr* first, int offset) {
        // Shared by rowOrValue() and parenthesized(), which find out from the comma behind the
        // first value that they are reading a row. That value has been parsed already, so it goes
        // on the stack before the loop, and the row has at least two items.
        RowExpr* row = arena_.make<RowExpr>();
        row->offset = offset;
        size_t start = listStart();
        listPush(first);
        while (accept(TokenKind::Comma)) {
            Expr* e = value();
            if (!e) return abandon(start);
            listPush(e);
        }
        row->items = listFinish<Expr>(start);
        if (!expectRightParen()) return nullptr;
        row->end = lastEnd();
        if (!setHeight(row, maxHeight(row->items), offset)) return nullptr;
        return row;
    }

    // ----- values

    Expr* value() { return arithmetic(false); }

    // + - || over * / over prefix + -. With atPredicate, the first primary may be a
    // parenthesized condition or row (see primary()); such a result ends the expression.
    Expr* arithmetic(bool atPredicate) {
        Expr* left = term(atPredicate);
        // A condition or a row ends the expression, so an operator behind "(a = 1)" stays unread
        // for the caller. Otherwise the result so far becomes the left operand of the next
        // operator: a - b - c is (a - b) - c.
        while (left && !left->isCondition() && left->kind != ExprKind::Row &&
               (is(TokenKind::Plus) || is(TokenKind::Minus) || is(TokenKind::Concat))) {
            BinaryOp op = is(TokenKind::Plus)    ? BinaryOp::Add
                          : is(TokenKind::Minus) ? BinaryOp::Subtract
                                                 : BinaryOp::Concat;
            left = binary(op, left, [this] { return term(false); });
        }
        return left;
    }

    Expr* term(bool atPredicate) {
        Expr* left = prefix(atPredicate);
        // Handled before * and /, so AT TIME ZONE binds more tightly than they do. The loop allows
        // several in a row, each applied to the result of the one before.
        while (left && !left->isCondition() && isKw("AT") &&
               ((peek(1).isKeyword("TIME") && peek(2).isKeyword("ZONE")) || peek(1).isKeyword("LOCAL")))
            left = atTimeZone(left);
        while (left && !left->isCondition() && left->kind != ExprKind::Row &&
               (is(TokenKind::Star) || is(TokenKind::Slash))) {
            BinaryOp op = is(TokenKind::Star) ? BinaryOp::Multiply : BinaryOp::Divide;
            left = binary(op, left, [this] { return prefix(false); });
        }
        return left;
    }

    // The datetime expression `value AT TIME ZONE zone | AT LOCAL`, as a call of two arguments
    // or one; the zone is an operand (a text, SESSIONTIMEZONE, DBTIMEZONE, ...).
    Expr* atTimeZone(Expr* value) {
        FunctionExpr* f = arena_.make<FunctionExpr>();
        f->offset = value->offset;
        f->atTimeZone = true;
        // A string constant needs no copy in the arena. The range of this name is empty, with
        // offset and end both at AT.
        f->parts[0].value = "AT TIME ZONE";
        f->parts[0].offset = cur().offset;
        f->parts[0].end = cur().offset;
        f->count = 1;
        // Has to be read while cur() is still on AT. Then two tokens are skipped for AT LOCAL and
        // three for AT TIME ZONE.
        const bool local = peek(1).isKeyword("LOCAL");
        pos_ += local ? 2 : 3;
        size_t start = listStart();
        listPush(value);
        if (!local) {
            // The zone is a single operand, so in "d AT TIME ZONE z || 'x'" the concatenation
            // applies to the converted value.
            Expr* zone = prefix(false);
            if (!zone) return nullptr;
            listPush(zone);
        }
        f->args = listFinish<Expr>(start);
        f->end = lastEnd();
        return f;
    }

    // CONNECT_BY_ROOT is an operator only before an operand; alone it is a name.
    bool atConnectByRoot() const {
        if (!isKw("CONNECT_BY_ROOT")) return false;
        const Token& next = peek(1);
        // A reserved word counts as an operand when it is a pseudo-column, as in "CONNECT_BY_ROOT
        // LEVEL". Before FROM or a comma the word is a name.
        return next.kind == TokenKind::LeftParen || next.kind == TokenKind::QuotedIdentifier ||
               (next.kind == TokenKind::Identifier &&
                (!next.reserved || reservedPseudoColumn(next) != PseudoColumn::None));
    }

    Expr* prefix(bool atPredicate) {
        const bool prior = isKw("PRIOR");
        const bool root = !prior && atConnectByRoot();
        // atPredicate is handed on only when no prefix operator stands here: behind a sign or
        // PRIOR a parenthesis can hold just a value.
        if (!is(TokenKind::Minus) && !is(TokenKind::Plus) && !prior && !root) return primary(atPredicate);
        Nesting nest(*this);
        if (!nest) return nullptr;
        UnaryExpr* u = arena_.make<UnaryExpr>();
        u->op = prior                  ? UnaryOp::Prior
                : root                 ? UnaryOp::ConnectByRoot
                : is(TokenKind::Minus) ? UnaryOp::Negate
                                       : UnaryOp::Plus;
        u->offset = cur().offset;
        advance();
        // Calling itself lets prefix operators follow one another, and it stops before any binary
        // operator: "-a * b" is (-a) * b, and "PRIOR a = b" applies PRIOR to a alone.
        if (!(u->operand = prefix(false))) return nullptr;
        return finishUnary(u);
    }

    template <class ParseRight>
    Expr* binary(BinaryOp op, Expr* left, ParseRight parseRight) {
        // Expects cur() on the operator, whose offset is kept before it is passed. parseRight
        // reads the next tighter level, which is what makes operators of one level group to the
        // left.
        BinaryExpr* b = arena_.make<BinaryExpr>();
        b->op = op;
        b->opOffset = cur().offset;
        advance();
        b->left = left;
        if (!(b->right = parseRight())) return nullptr;
        return finishBinary(b);
    }

    // x IS [NOT] NAN is x = BINARY_DOUBLE_NAN, x IS [NOT] INFINITE x = +Inf OR x = -Inf: the
    // comparisons convert x to the binary type, where NaN equals NaN.
    Expr* floatCondition(Expr* left, bool negated) {
        // Must be read before advance(). constant() runs after it, because it takes the end of the
        // NAN or INFINITE token from lastEnd().
        const bool nan = isKw("NAN");
        const int at = cur().offset;
        advance();
        auto constant = [&](std::string_view name) {
            ColumnExpr* c = arena_.make<ColumnExpr>();
            c->offset = at;
            c->end = lastEnd();
            c->parts[0] = Name{name, false, at, c->end};
            c->count = 1;
            return c;
        };
        auto equal = [&](Expr* right) {
            BinaryExpr* b = arena_.make<BinaryExpr>();
            b->op = BinaryOp::Equal;
            b->opOffset = at;
            // Each comparison made here gets the same left node and not a copy. For INFINITE that
            // node has two parents, so a pass that changes nodes in place meets it twice.
            b->left = left;
            b->right = right;
            return finishBinary(b);
        };
        Expr* e = nullptr;
        if (nan) {
            e = equal(constant("BINARY_DOUBLE_NAN"));
        } else {
            UnaryExpr* minus = arena_.make<UnaryExpr>();
            minus->op = UnaryOp::Negate;
            minus->offset = at;
            minus->operand = constant("BINARY_DOUBLE_INFINITY");
            // Each step may return null at the height limit and feeds the next one, so the nulls
            // are carried along. After these lines low is no longer the negated constant but the
            // comparison with it.
            Expr* low = finishUnary(minus);
            Expr* high = low ? equal(constant("BINARY_DOUBLE_INFINITY")) : nullptr;
            low = high ? equal(low) : nullptr;
            if (!low) return nullptr;
            BinaryExpr* either = arena_.make<BinaryExpr>();
            either->op = BinaryOp::Or;
            either->opOffset = at;
            either->left = high;
            either->right = low;
            e = finishBinary(either);
        }
        // The negation goes around the whole, so "x IS NOT INFINITE" is Not(Or(x = +Inf, x =
        // -Inf)).
        if (!e || !negated) return e;
        UnaryExpr* u = arena_.make<UnaryExpr>();
        u->op = UnaryOp::Not;
        u->offset = left->offset;
        u->operand = e;
        return finishUnary(u);
    }

    Expr* finishBinary(BinaryExpr* b) {
        // The range runs from the left operand to the last token consumed, so this must be called
        // right after the right side has been parsed.
        b->offset = b->left->offset;
        b->end = lastEnd();
        if (!setHeight(b, std::max(b->left->height, b->right->height), b->opOffset)) return nullptr;
        return b;
    }

    Expr* finishUnary(UnaryExpr* u) {
        // Needs operand and offset to be set; just the end and the height are filled in here.
        u->end = lastEnd();
        if (!setHeight(u, u->operand->height, u->offset)) return nullptr;
        return u;
    }

    // Reads one operand, chosen by the kind of the current token. Identifiers go on below the
    // switch, where the order matters: literals that start with a word and CASE are tried before
    // the check for reserved words.
    Expr* primary(bool atPredicate) {
        const Token& t = cur();
        switch (t.kind) {
            case TokenKind::String:
                return literal(LiteralKind::String, stringLiteralValue(t));
            case TokenKind::Integer:
                return literal(LiteralKind::Integer, t.text);
            case TokenKind::Number:
                return literal(LiteralKind::Number, t.text);
            case TokenKind::Bind: {
                BindExpr* b = arena_.make<BindExpr>();
                b->offset = t.offset;
                b->end = t.end();
                b->name = t.text.substr(1);
                // Binds are numbered as they are read, one number per occurrence, so ":a, :b, :a"
                // takes three positions. This relies on each token being read once: going back to
                // parse a bind again would count it twice.
                b->position = tree_.bindCount++;
                advance();
                return b;
            }
            case TokenKind::LeftParen:
                return parenthesized(atPredicate);
            case TokenKind::QuotedIdentifier:
                return nameChain();
            case TokenKind::Identifier:
                break;
            default:
                return fail(936, t.offset), nullptr;
        }
        if (t.isKeyword("NULL")) return literal(LiteralKind::Null, {});
        // The word starts a literal only when a string follows; otherwise it goes through the
        // checks below like any other word.
        if ((t.isKeyword("DATE") || t.isKeyword("TIMESTAMP")) && peek(1).kind == TokenKind::String) {
            const Token& s = peek(1);
            LiteralExpr* e = arena_.make<LiteralExpr>();
            e->literal = t.isKeyword("DATE") ? LiteralKind::Date : LiteralKind::Timestamp;
            e->offset = t.offset;
            e->end = s.end();
            // text is the source of both tokens together, while value is the content of the string
            // alone.
            e->text = tree_.text(e->offset, e->end);
            e->value = stringLiteralValue(s);
            pos_ += 2;
            return e;
        }
        // Both the string and a field name behind it are needed, and the qualifier is read from
        // the third token on.
        if (t.isKeyword("INTERVAL") && peek(1).kind == TokenKind::String && isIntervalField(peek(2))) {
            LiteralExpr* e = arena_.make<LiteralExpr>();
            e->literal = LiteralKind::Interval;
            e->offset = t.offset;
            e->value = stringLiteralValue(peek(1));
            // The qualifier reader gets an error object of its own, so that an error recorded
            // before is not overwritten.
            OraError qualifierError;
            const int taken = readIntervalQualifier(
                [&](std::size_t k) -> const Token& { return peek(2 + k); }, e->interval, qualifierError);
            if (taken < 0) {
                if (!err_) err_ = qualifierError;
                return nullptr;
            }
            // Passes INTERVAL and the string, then the tokens that the qualifier took.
            pos_ += 2 + static_cast<std::size_t>(taken);
            e->end = lastEnd();
            e->text = tree_.text(e->offset, e->end);
            return e;
        }
        if (t.isKeyword("CASE")) return caseExpression();
        // A reserved word cannot be a name. The exceptions are the pseudo-columns, which become
        // column nodes; for the rest 936 says that an expression is missing.
        if (t.reserved) {
            PseudoColumn pseudo = reservedPseudoColumn(t);
            if (pseudo == PseudoColumn::None) return fail(936, t.offset), nullptr;
            ColumnExpr* c = arena_.make<ColumnExpr>();
            c->offset = t.offset;
            c->end = t.end();
            c->parts[0] = name(t);
            c->count = 1;
            c->pseudo = pseudo;
            advance();
            return c;
        }
        return nameChain();
    }

    static PseudoColumn reservedPseudoColumn(const Token& t) {
        if (t.isKeyword("ROWNUM")) return PseudoColumn::Rownum;
        if (t.isKeyword("ROWID")) return PseudoColumn::Rowid;
        if (t.isKeyword("USER")) return PseudoColumn::User;
        if (t.isKeyword("SYSDATE")) return PseudoColumn::Sysdate;
        if (t.isKeyword("UID")) return PseudoColumn::Uid;
        if (t.isKeyword("LEVEL")) return PseudoColumn::Level;
        return PseudoColumn::None;
    }

    std::string_view stringLiteralValue(const Token& t) {
        // A string that opens with a plain quote and has none inside can be viewed in place: 'abc'
        // gives abc. Any other form is decoded by stringValue() and kept as a copy in the arena.
        if (t.text[0] == '\'') {
            std::string_view body = t.text.substr(1, t.text.size() - 2);
            if (body.find('\'') == std::string_view::npos) return body;
        }
        return arena_.copy(stringValue(t));
    }

    Expr* literal(LiteralKind kind, std::string_view value) {
        LiteralExpr* e = arena_.make<LiteralExpr>();
        e->literal = kind;
        // Needs cur() to be on the literal: its range and text are taken before advance() moves
        // on.
        e->offset = cur().offset;
        e->end = cur().end();
        e->text = cur().text;
        e->value = value;
        advance();
        return e;
    }

    // "(": a scalar subquery, a parenthesized value or, at the start of a predicate, a
    // parenthesized condition or a row of values.
    Expr* parenthesized(bool atPredicate) {
        Nesting nest(*this);
        if (!nest) return nullptr;
        int offset = cur().offset;
        advance();
        if (atSubqueryStart()) {
            SubqueryExpr* e = arena_.make<SubqueryExpr>();
            e->offset = offset;
            if (!(e->query = query(QueryPlace::Nested)) || !expectRightParen()) return nullptr;
            e->end = lastEnd();
            if (!setHeight(e, e->query->height, offset)) return nullptr;
            return e;
        }
        // At the start of a predicate the content may still be a condition or a value, so it is
        // read as a condition with bare values allowed. Elsewhere only a value fits.
        Expr* inner = atPredicate ? parseCondition(true) : value();
        if (!inner) return nullptr;
        // A comma behind a plain value makes it a row. Behind a condition the comma is not
        // accepted and gives 907.
        if (atPredicate && is(TokenKind::Comma) && !inner->isCondition()) return rowRest(inner, offset);
        if (!expectRightParen()) return nullptr;
        // The parentheses leave no node: "(a)" is returned as a, with a's own offset and end.
        return inner;
    }

    Expr* caseExpression() {
        Nesting nest(*this);
        if (!nest) return nullptr;
        CaseExpr* e = arena_.make<CaseExpr>();
        e->offset = cur().offset;
        advance();  // CASE
        int h = 0;
        // An expression between CASE and the first WHEN makes it the form that compares: "CASE x
        // WHEN 1 THEN ...". A null operand marks the other form.
        if (!isKw("WHEN")) {
            if (!(e->operand = value())) return nullptr;
            h = e->operand->height;
        }
        size_t start = listStart();
        while (isKw("WHEN")) {
            WhenClause* w = arena_.make<WhenClause>();
            w->offset = cur().offset;
            advance();
            // With an operand, WHEN holds a value to compare with it; without one, it holds a
            // condition.
            if (!(w->when = e->operand ? value() : parseCondition(false))) return abandon(start);
            if (!expectKw("THEN", 905)) return abandon(start);
            if (!(w->then = value())) return abandon(start);
            w->end = lastEnd();
            h = std::max({h, static_cast<int>(w->when->height), static_cast<int>(w->then->height)});
            listPush(w);
        }
        e->whens = listFinish<WhenClause>(start);
        // The loop may have read nothing, and a CASE without any WHEN is refused.
        if (e->whens.empty()) return fail(905, cur().offset), nullptr;
        if (acceptKw("ELSE")) {
            if (!(e->elseExpr = value())) return nullptr;
            h = std::max<int>(h, e->elseExpr->height);
        }
        if (!expectKw("END", 905)) return nullptr;
        e->end = lastEnd();
        if (!setHeight(e, h, e->offset)) return nullptr;
        return e;
    }

    // name{.name}: a column, pseudo-column or sequence reference, or a function call.
    Expr* nameChain() {
        Name parts[3];
        int count = 0;
        int offset = cur().offset;
        for (;;) {
            // Tested before the name is stored, so parts is not written past its three elements:
            // "a.b.c.d" fails with 1747 at d.
            if (count == 3) return fail(1747, cur().offset), nullptr;
            parts[count++] = name(cur());
            advance();
            if (!is(TokenKind::Dot)) break;
            advance();
            // After a dot only names may follow; ROWID as t.ROWID.
            if (!(atName() || isKw("ROWID")))
                return fail(is(TokenKind::Star) ? 936 : 904, cur().offset), nullptr;
        }
        if (is(TokenKind::LeftParen)) return functionCall(parts, count, offset);
        ColumnExpr* c = arena_.make<ColumnExpr>();
        c->offset = offset;
        std::copy(parts, parts + count, c->parts);
        c->count = static_cast<std::uint8_t>(count);
        const Name& last = parts[count - 1];
        // These names have a special meaning only behind a qualifier, as in seq.NEXTVAL or
        // t.ROWID. A lone NEXTVAL is an ordinary column.
        if (!last.quoted && count > 1) {
            if (last.value == "NEXTVAL")
                c->pseudo = PseudoColumn::Nextval;
            else if (last.value == "CURRVAL")
                c->pseudo = PseudoColumn::Currval;
            else if (last.value == "ROWID")
                c->pseudo = PseudoColumn::Rowid;
        }
        // The reverse of the case above: these two are pseudo-columns only without a qualifier.
        if (!last.quoted && count == 1) {
            if (last.value == "CONNECT_BY_ISLEAF")
                c->pseudo = PseudoColumn::ConnectByIsLeaf;
            else if (last.value == "CONNECT_BY_ISCYCLE")
                c->pseudo = PseudoColumn::ConnectByIsCycle;
        }
        // The mark (+) arrives as one token and belongs to the column, so it is consumed before
        // the end is taken.
        if (accept(TokenKind::OuterJoin)) c->outerJoin = true;
        c->end = lastEnd();
        return c;
    }

    Expr* functionCall(const Name* parts, int count, int offset) {
        // Arguments lead back into value(), so nested calls such as f(g(h(x))) are counted here.
        Nesting nest(*this);
        if (!nest) return nullptr;
        FunctionExpr* f = arena_.make<FunctionExpr>();
        f->offset = offset;
        std::copy(parts, parts + count, f->parts);
        f->count = static_cast<std::uint8_t>(count);
        advance();  // (
        // Each successful way out goes through functionEnd(), because WITHIN GROUP and OVER may
        // follow a call without arguments too.
        if (accept(TokenKind::RightParen)) return functionEnd(f);
        if (is(TokenKind::Star)) {
            advance();
            f->star = true;
            if (!expectRightParen()) return nullptr;
            return functionEnd(f);
        }
        if (acceptKw("DISTINCT") || acceptKw("UNIQUE"))
            f->distinct = true;
        else
            acceptKw("ALL");
        // The special forms below apply to a plain name only; a call such as pkg.TRIM(...) or one
        // with a quoted name has an ordinary argument list.
        const bool plain = count == 1 && !parts[0].quoted;
        // FROM must follow the field word directly. Otherwise EXTRACT is read as an ordinary call
        // with its argument list.
        if (plain && parts[0].value == "EXTRACT" && cur().kind == TokenKind::Identifier &&
            peek(1).isKeyword("FROM")) {
            f->extractField = name(cur()).value;
            pos_ += 2;
            Expr* source = value();
            if (!source) return nullptr;
            // The source becomes a list of one item, so that args has the same form for this call
            // as for others.
            size_t start = listStart();
            listPush(source);
            f->args = listFinish<Expr>(start);
            if (!expectRightParen()) return nullptr;
            if (!setHeight(f, source->height, offset)) return nullptr;
            return functionEnd(f);
        }
        // LNNVL(condition): its argument is a condition.
        if (plain && parts[0].value == "LNNVL") {
            // A condition is no value, so exprList() could not read it. Passing false refuses a
            // lone value with 920.
            Expr* condition = parseCondition(false);
            if (!condition) return nullptr;
            size_t start = listStart();
            listPush(condition);
            f->args = listFinish<Expr>(start);
            if (!expectRightParen()) return nullptr;
            if (!setHeight(f, condition->height, offset)) return nullptr;
            return functionEnd(f);
        }
        bool isTrim = plain && parts[0].value == "TRIM";
        if (isTrim && !trimArguments(f)) return nullptr;
        if (!isTrim && !exprList(f->args)) return nullptr;
        // Reads the words inside the parentheses, as in "LAG(a IGNORE NULLS)"; functionEnd()
        // handles them behind the closing one.
        nullsClause(f);
        // LISTAGG's ON OVERFLOW ERROR is what it does anyway; TRUNCATE is refused by name.
        if (plain && parts[0].value == "LISTAGG" && isKw("ON") && peek(1).isKeyword("OVERFLOW")) {
            if (!peek(2).isKeyword("ERROR"))
                return unimplemented("LISTAGG ... ON OVERFLOW TRUNCATE", cur().offset), nullptr;
            pos_ += 3;
        }
        // value() stops at AS, so the operand has been read as the one argument. With more
        // arguments the call is left as it is.
        if (plain && parts[0].value == "CAST" && f->args.size() == 1) {
            if (!acceptKw("AS")) return fail(905, cur().offset), nullptr;
            if (!castType(f)) return nullptr;
        }
        if (!expectRightParen()) return nullptr;
        // Covers the arguments. functionEnd() may raise the height further for WITHIN GROUP and
        // OVER.
        if (!setHeight(f, maxHeight(f->args), offset)) return nullptr;
        return functionEnd(f);
    }

    // The type of CAST(expr AS type): NUMBER[(p[,s])], INTEGER, INT, SMALLINT, VARCHAR2(n),
    // VARCHAR(n), CHAR[(n)], NCHAR[(n)], NVARCHAR2(n), RAW(n), CLOB, NCLOB, BLOB, DATE, TIMESTAMP,
    // INTERVAL and the binary numbers; ORA-00902 for any other.
    bool castType(FunctionExpr* f) {
        if (!is(TokenKind::Identifier)) return fail(902, "invalid datatype", cur().offset);
        // Folded to upper case for the comparisons below; its offset is kept for errors that are
        // found after the token has been passed.
        const Name typeName = name(cur());
        const std::string_view type = typeName.value;
        advance();
        // Reads an integer from low to high and writes out only when it fits. Testing v before
        // each multiplication keeps it small: with high 38, "3800" stops at the fourth digit,
        // where v is 380, while "39" leaves the loop and is refused by the range test after it.
        auto size = [&](int& out, int low, int high, int code, const char* message) {
            if (!is(TokenKind::Integer)) return fail(code, message, cur().offset);
            const std::string_view digits = cur().text;
            int v = 0;
            for (char ch : digits) {
                if (ch < '0' || ch > '9' || v > high) return fail(code, message, cur().offset);
                v = v * 10 + (ch - '0');
            }
            if (v < low || v > high) return fail(code, message, cur().offset);
            out = v;
            advance();
            return true;
        };
        if (type == "NUMBER") {
            f->castType = kOraNumber;
            // NUMBER alone leaves precision and scale as the node was made with, while NUMBER(10)
            // sets the scale to 0.
            if (!accept(TokenKind::LeftParen)) return true;
            if (!size(f->castPrecision, 1, 38, 1727, "numeric precision specifier is out of range (1 to 38)"))
                return false;
            f->castScale = 0;
            if (accept(TokenKind::Comma)) {
                // The minus sign is a token of its own. For NUMBER(5,-2) size() reads 2 against
                // the limit 84, and the result is then turned into -2.
                const bool negative = accept(TokenKind::Minus);
                if (!size(f->castScale, 0, negative ? 84 : 127, 1728,
                          "numeric scale specifier is out of range (-84 to 127)"))
                    return false;
                if (negative) f->castScale = -f->castScale;
            }
            return expectRightParen();
        }
        if (type == "INTEGER" || type == "INT" || type == "SMALLINT") {
            f->castType = kOraNumber;
            f->castScale = 0;
            return true;
        }
        if (type == "DATE") {
            f->castType = kOraDate;
            return true;
        }
        if (type == "TIMESTAMP") {
            f->castType = kOraTimestamp;
            // The precision when none is written; size() replaces it for TIMESTAMP(n).
            f->castScale = 6;
            if (accept(TokenKind::LeftParen) &&
                (!size(f->castScale, 0, 9, 30088, "datetime/interval precision is out of range") ||
                 !expectRightParen()))
                return false;
            // Tested before the other forms with WITH, since all of them start alike. What is left
            // after this test is refused as a type with a time zone.
            if (isKw("WITH") && peek(1).isKeyword("LOCAL") && peek(2).isKeyword("TIME") &&
                peek(3).isKeyword("ZONE")) {
                pos_ += 4;
                f->castType = kOraTimestampLtz;
                return true;
            }
            if (isKw("WITH")) return unimplemented("TIMESTAMP WITH TIME ZONE", cur().offset), false;
            return true;
        }
        if (type == "INTERVAL") {
            IntervalQualifier q;
            OraError qualifierError;
            // INTERVAL has been passed, so the qualifier starts at the current token here and not
            // two tokens further as in primary().
            const int taken = readIntervalQualifier([&](std::size_t k) -> const Token& { return peek(k); }, q,
                                                    qualifierError);
            const bool ds = q.from == IntervalField::Day && q.to == IntervalField::Second;
            // Only DAY TO SECOND and YEAR TO MONTH are types; another pair of fields that reads
            // well as a qualifier gives 905.
            if (taken < 0 || (!ds && !(q.from == IntervalField::Year && q.to == IntervalField::Month))) {
                if (!err_) err_ = taken < 0 ? qualifierError : oraError(905, cur().offset);
                return false;
            }
            pos_ += static_cast<std::size_t>(taken);
            f->castType = ds ? kOraIntervalDs : kOraIntervalYm;
            // A negative number means that no precision was written, and then 2 stands for the
            // leading field and 6 for the fraction. INTERVAL DAY(3) TO SECOND gives 3 and 6.
            f->castPrecision = q.leading < 0 ? 2 : q.leading;
            f->castScale = ds ? (q.fraction < 0 ? 6 : q.fraction) : 0;
            return true;
        }
        if (type == "BINARY_FLOAT" || type == "BINARY_DOUBLE") {
            f->castType = type == "BINARY_FLOAT" ? kOraBinaryFloat : kOraBinaryDouble;
            return true;
        }
        const bool isChar = type == "CHAR";
        if (type == "CLOB" || type == "NCLOB" || type == "BLOB") {
            f->castType = type == "BLOB" ? kOraBlob : kOraClob;
            // CLOB and NCLOB share one type code, so this flag is what tells them apart.
            f->castNational = type == "NCLOB";
            return true;
        }
        // NCHAR(n) and NVARCHAR2(n) count characters of AL16UTF16 (two bytes each), RAW(n) bytes.
        if (type == "NCHAR" || type == "NVARCHAR2" || type == "RAW") {
            const bool fixed = type == "NCHAR";
            f->castType = fixed ? kOraChar : type == "RAW" ? kOraRaw : kOraVarchar2;
            f->castNational = type != "RAW";
            f->castLength = 1;
            // NCHAR may be written without a length and has 1 then; NVARCHAR2 and RAW need one and
            // fail with 906.
            if (!accept(TokenKind::LeftParen)) return fixed || fail(906, cur().offset);
            return size(f->castLength, 1, fixed ? 1000 : 2000, 910,
                        "specified length too long for its datatype") &&
                   expectRightParen();
        }
        // Types the engine has not, which CAST does not make.
        if (isUnimplementedType(type))
            return unimplemented("CAST AS " + std::string(type), typeName.offset), false;
        // CHAR, VARCHAR2 and VARCHAR are what remains. Any other word ends here with 902 at the
        // type name, which has been consumed already.
        if (!isChar && type != "VARCHAR2" && type != "VARCHAR")
            return fail(902, "invalid datatype", typeName.offset);
        f->castType = isChar ? kOraChar : kOraVarchar2;
        f->castLength = 1;
        // As with NCHAR, CHAR alone has length 1, while the types of varying length must name
        // theirs.
        if (!accept(TokenKind::LeftParen)) return isChar || fail(906, cur().offset);
        if (!size(f->castLength, 1, isChar ? 2000 : 4000, 910, "specified length too long for its datatype"))
            return false;
        acceptKw("BYTE");
        return expectRightParen();
    }

    // IGNORE NULLS or RESPECT NULLS of FIRST_VALUE, LAST_VALUE, LAG and LEAD.
    void nullsClause(FunctionExpr* f) {
        // Consumes nothing unless both words are there, so it can be called wherever the clause
        // might stand.
        if (!(isKw("IGNORE") || isKw("RESPECT")) || !peek(1).isKeyword("NULLS")) return;
        (isKw("IGNORE") ? f->ignoreNulls : f->respectNulls) = true;
        pos_ += 2;
    }

    // After a call's closing parenthesis: IGNORE|RESPECT NULLS when OVER follows (elsewhere the
    // words are an alias), WITHIN GROUP (ORDER BY ...), then OVER (...); KEEP is refused by name.
    Expr* functionEnd(FunctionExpr* f) {
        // In "IGNORE NULLS OVER" the word OVER is two tokens ahead; nullsClause() itself checks
        // the other two.
        if (peek(2).isKeyword("OVER")) nullsClause(f);
        if (isKw("WITHIN") && peek(1).isKeyword("GROUP")) {
            pos_ += 2;
            if (!expectLeftParen()) return nullptr;
            if (!isKw("ORDER")) return fail(924, "missing BY keyword", cur().offset), nullptr;
            advance();
            if (!acceptKw("BY")) return fail(924, "missing BY keyword", cur().offset), nullptr;
            int height = 0;
            // The sort expressions become children of the call, so its height is raised for them
            // too.
            if (!orderItems(f->groupOrder, height) || !expectRightParen() || !setHeight(f, height, f->offset))
                return nullptr;
            f->withinGroup = true;
        }
        // Looked for after WITHIN GROUP, which must come first when a call has both. windowSpec()
        // expects cur() on OVER.
        if (isKw("OVER") && !(f->over = windowSpec(f))) return nullptr;
        if (isKw("KEEP") && peek(1).kind == TokenKind::LeftParen)
            return unimplemented("KEEP (DENSE_RANK ...)", cur().offset), nullptr;
        f->end = lastEnd();
        return f;
    }

    // OVER ( [PARTITION BY values] [ORDER BY items [ROWS|RANGE frame]] ); raises the call's height.
    WindowSpec* windowSpec(FunctionExpr* f) {
        WindowSpec* w = arena_.make<WindowSpec>();
        w->offset = cur().offset;
        advance();  // OVER
        if (!expectLeftParen()) return nullptr;
        // Gathers the highest expression of PARTITION BY, ORDER BY and the frame. At the end it is
        // applied to the call, since the call node carries the height for its window.
        int height = 0;
        if (isKw("PARTITION")) {
            advance();
            if (!acceptKw("BY")) return fail(924, "missing BY keyword", cur().offset), nullptr;
            if (!exprList(w->partitionBy)) return nullptr;
            height = maxHeight(w->partitionBy);
        }
        if (isKw("ORDER")) {
            advance();
            if (!acceptKw("BY")) return fail(924, "missing BY keyword", cur().offset), nullptr;
            if (!orderItems(w->orderBy, height)) return nullptr;
            // A frame is looked for only behind ORDER BY. Without one, ROWS stays unread and fails
            // with 907 at the closing parenthesis.
            if (isKw("ROWS") || isKw("RANGE")) {
                w->unit = isKw("ROWS") ? FrameUnit::Rows : FrameUnit::Range;
                w->unitOffset = cur().offset;
                advance();
                if (acceptKw("BETWEEN")) {
                    if (!frameBound(w->start, height) || !expectKw("AND", 905) ||
                        !frameBound(w->finish, height))
                        return nullptr;
                } else {
                    if (!frameBound(w->start, height)) return nullptr;
                    // With a single bound no end was written, so finish gets just a position for
                    // messages and keeps the kind it was made with.
                    w->finish.position = w->start.position;
                }
            }
        }
        if (!expectRightParen()) return nullptr;
        w->end = lastEnd();
        if (!setHeight(f, height, f->offset)) return nullptr;
        return w;
    }

    // UNBOUNDED PRECEDING|FOLLOWING, CURRENT ROW, or value PRECEDING|FOLLOWING.
    bool frameBound(FrameBound& b, int& height) {
        // In a bound, position is the place in the text; offset holds the expression in front of
        // PRECEDING or FOLLOWING, unlike the offset of other nodes.
        b.position = cur().offset;
        if (acceptKw("UNBOUNDED")) {
            if (acceptKw("PRECEDING")) {
                b.kind = FrameBoundKind::UnboundedPreceding;
                return true;
            }
            if (acceptKw("FOLLOWING")) {
                b.kind = FrameBoundKind::UnboundedFollowing;
                return true;
            }
            return fail(905, cur().offset);
        }
        if (isKw("CURRENT") && peek(1).isKeyword("ROW")) {
            pos_ += 2;
            b.kind = FrameBoundKind::CurrentRow;
            return true;
        }
        if (!(b.offset = value())) return false;
        height = std::max<int>(height, b.offset->height);
        if (acceptKw("PRECEDING")) {
            b.kind = FrameBoundKind::Preceding;
            return true;
        }
        if (acceptKw("FOLLOWING")) {
            b.kind = FrameBoundKind::Following;
            return true;
        }
        return fail(905, cur().offset);
    }

    // TRIM( [LEADING|TRAILING|BOTH] [set] FROM source ) or TRIM( source ).
    bool trimArguments(FunctionExpr* f) {
        // Remembered because LEADING, TRAILING or BOTH makes FROM mandatory further down.
        bool side = isKw("LEADING") || isKw("TRAILING") || isKw("BOTH");
        if (side) {
            f->trimSide = isKw("LEADING")    ? TrimSide::Leading
                          : isKw("TRAILING") ? TrimSide::Trailing
                                             : TrimSide::Both;
            advance();
        }
        size_t start = listStart();
        // In "TRIM(LEADING FROM x)" no set is given, so args holds the source alone.
        if (!isKw("FROM")) {
            Expr* first = value();
            if (!first) return abandon(start), false;
            listPush(first);
            // Without FROM the first value was the source itself, as in "TRIM(x)". After LEADING,
            // TRAILING or BOTH that form does not exist and gives 907.
            if (!isKw("FROM")) {
                if (side) return fail(907, cur().offset), abandon(start), false;
                f->args = listFinish<Expr>(start);
                return true;
            }
        }
        advance();  // FROM
        // Tells the forms apart for readers of args: with FROM there are two items, set and
        // source, or just the source.
        f->trimFrom = true;
        Expr* source = value();
        if (!source) return abandon(start), false;
        listPush(source);
        f->args = listFinish<Expr>(start);
        return true;
    }

    SyntaxTree& tree_;
    Arena& arena_;
    OraError& err_;
    std::vector<Token> own_;  // the tokens when the parser runs the lexer itself
    // Points at own_ unless start() is given the caller's vector. As it may point into the object
    // itself, a copied Parser would still read the tokens of the original.
    const std::vector<Token>* tokens_ = &own_;
    size_t pos_ = 0;
    // Shared by all lists that are not finished yet, the innermost on top. It holds only pointers;
    // the nodes themselves live in the arena.
    std::vector<void*> scratch_;
    // Changed by Nesting alone, which raises and lowers it in pairs.
    int nesting_ = 0;
};

// Parses `sql` with `body`, over `tokens` when the lexer has made them already.
template <class Run>
bool run(std::string_view sql, const std::vector<Token>* tokens, SyntaxTree& tree, OraError& err, Run body) {
    // Cleared first, because fail() keeps an error that is already there and an old one would hide
    // the new one.
    err = OraError{};
    Parser parser(sql, tree, err);
    if (!(tokens ? parser.start(*tokens) : parser.start())) return false;
    bool ok = body(parser);
    // Makes sure that false comes with an error, so callers can rely on err after a failure.
    if (!ok && !err) err = oraError(933, 0);
    return ok;
}

}  // namespace

bool parseStatement(std::string_view sql, SyntaxTree& tree, OraError& err) {
    return run(sql, nullptr, tree, err, [](Parser& p) { return p.statement(); });
}

bool parseStatement(const StatementTokens& statement, SyntaxTree& tree, OraError& err) {
    err = OraError{};
    // Needs err to be cleared before, and a false result ends the call with what lexed() has put
    // there. The statement must stay alive during the parse, as its tokens are read in place.
    if (!lexed(statement, err)) return false;
    return run(statement.sql, &statement.tokens, tree, err, [](Parser& p) { return p.statement(); });
}

// Stores the query in tree.query without a statement node around it. Text that is not a query
// gives 928.
bool parseQuery(std::string_view sql, SyntaxTree& tree, OraError& err) {
    return run(sql, nullptr, tree, err, [](Parser& p) { return p.viewQuery(); });
}

// The text has to be one value and nothing else: "a = b" stops at the equal sign with 933.
bool parseExpression(std::string_view sql, SyntaxTree& tree, OraError& err) {
    return run(sql, nullptr, tree, err, [](Parser& p) { return p.expressionAlone(false); });
}

// Here a comparison or another condition is required, and a lone value is refused with 920. The
// result goes to tree.expression, as for parseExpression().
bool parseCondition(std::string_view sql, SyntaxTree& tree, OraError& err) {
    return run(sql, nullptr, tree, err, [](Parser& p) { return p.expressionAlone(true); });
}

}  // namespace localdb

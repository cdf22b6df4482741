// The LOB storage clause of CREATE TABLE and ALTER TABLE (LOB (c) STORE AS ...) and ALTER TABLE
// MODIFY LOB (c) (...). The engine keeps LOBs in the row of their table, so the clause sets
// physical attributes only: its syntax and values are checked as Oracle checks them, its items
// are handed on for the executor to check that they are LOB columns, and nothing else is kept.
#include "localdb/parser/ddl_grammar.h"
#include "localdb/parser/unimplemented.h"

namespace localdb {

namespace {

// The largest CHUNK Oracle takes, in bytes.
constexpr std::int64_t kMaxChunk = 32768;

bool integerOption(TokenCursor& p, OraError& err) {
    std::int64_t ignored = 0;
    return p.integer(ignored, err);
}

// One LOB parameter (of LOB_storage_parameters, or with `modify` of modify_LOB_parameters) at
// the cursor; `taken` is false when the next word is none.
bool lobParameter(TokenCursor& p, bool modify, bool& taken, OraError& err) {
    taken = true;
    StorageSpec ignored;
    if (!modify && p.accept("TABLESPACE")) {
        p.accept("SET");
        std::string ts;
        return p.name(ts, err, 2216);
    }
    if (!modify && (p.isKeyword("ENABLE") || p.isKeyword("DISABLE"))) {
        p.take();
        return p.expect("STORAGE", err) && p.expect("IN", err) && p.expect("ROW", err);
    }
    if (!modify && p.accept("CHUNK")) {
        std::int64_t chunk = 0;
        const int at = p.offset();
        if (!p.integer(chunk, err)) return false;
        if (chunk < 1 || chunk > kMaxChunk) {
            err = oraError(22851, "invalid CHUNK LOB storage option value", at);
            return false;
        }
        return true;
    }
    if (p.accept("PCTVERSION") || p.accept("FREEPOOLS")) return integerOption(p, err);
    if (modify && p.acceptAll({"REBUILD", "FREEPOOLS"})) return true;
    if (p.accept("RETENTION")) {
        if (p.accept("MIN")) return integerOption(p, err);
        if (!p.accept("MAX") && !p.accept("AUTO")) p.accept("NONE");
        return true;
    }
    if (p.accept("DEDUPLICATE") || p.accept("KEEP_DUPLICATES") || p.accept("NOCOMPRESS") ||
        p.accept("DECRYPT"))
        return true;
    if (p.accept("COMPRESS")) {
        if (!p.accept("HIGH") && !p.accept("MEDIUM")) p.accept("LOW");
        return true;
    }
    if (p.isKeyword("ENCRYPT")) {
        err = unimplementedFeature("LOB encryption", p.offset());
        return false;
    }
    if (p.accept("CACHE") || p.accept("NOCACHE")) {
        p.accept("READS");
        if (!p.accept("LOGGING") && !p.accept("NOLOGGING")) p.accept("FILESYSTEM_LIKE_LOGGING");
        return true;
    }
    if (p.accept("LOGGING") || p.accept("NOLOGGING") || p.accept("FILESYSTEM_LIKE_LOGGING")) return true;
    if (p.accept("STORAGE")) return parseStorageParens(p, ignored, err);
    if (!modify && p.accept("INDEX")) {
        // The LOB index of old scripts: INDEX [name] [(attributes)]; Oracle ignores it.
        std::string indexName;
        if (p.peek().kind == TokenKind::Identifier && !p.name(indexName, err)) return false;
        if (!p.accept(TokenKind::LeftParen)) return true;
        for (;;) {
            std::size_t before = p.position();
            if (p.accept("TABLESPACE")) {
                if (!p.name(indexName, err, 2216)) return false;
            } else if (p.accept("STORAGE")) {
                if (!parseStorageParens(p, ignored, err)) return false;
            } else if (p.accept("INITRANS") || p.accept("MAXTRANS") || p.accept("PCTFREE")) {
                if (!integerOption(p, err)) return false;
            }
            if (p.position() == before) break;
        }
        return p.expect(TokenKind::RightParen, err);
    }
    taken = false;
    return true;
}

// True when the word after STORE AS [SECUREFILE | BASICFILE] is an attribute of the table that
// follows the clause rather than the name of the LOB segment.
bool startsTableAttribute(const TokenCursor& p) {
    for (const char* k :
         {"LOB",      "ORGANIZATION", "TABLESPACE", "PCTFREE",      "PCTUSED",    "INITRANS", "MAXTRANS",
          "STORAGE",  "LOGGING",      "NOLOGGING",  "COMPRESS",     "NOCOMPRESS", "CACHE",    "NOCACHE",
          "PARALLEL", "NOPARALLEL",   "MONITORING", "NOMONITORING", "SEGMENT",    "ENABLE",   "DISABLE"})
        if (p.isKeyword(k)) return true;
    return false;
}

// ( parameter ... ): at least one.
bool lobParameters(TokenCursor& p, bool modify, OraError& err) {
    if (!p.expect(TokenKind::LeftParen, err)) return false;
    bool any = false;
    for (;;) {
        bool taken = false;
        if (!lobParameter(p, modify, taken, err)) return false;
        if (!taken) break;
        any = true;
    }
    if (!any && p.peek().kind == TokenKind::RightParen)
        return p.fail(22853, "invalid LOB storage option specification", err);
    return p.expect(TokenKind::RightParen, err);
}

}  // namespace

bool parseLobStorage(TokenCursor& p, bool modify, std::vector<LobStorageItem>& out, OraError& err) {
    if (!p.expect(TokenKind::LeftParen, err)) return false;
    std::size_t items = 0;
    do {
        LobStorageItem item;
        item.offset = p.offset();
        if (!p.name(item.column, err, 904)) return false;
        out.push_back(std::move(item));
        ++items;
    } while (!modify && p.accept(TokenKind::Comma));
    if (!p.expect(TokenKind::RightParen, err)) return false;
    if (modify) return lobParameters(p, true, err);
    if (!p.expect("STORE", err) || !p.expect("AS", err)) return false;
    // STORE AS { SECUREFILE | BASICFILE | segment name | (parameters) } ..., each at most once; a
    // segment name only for a single item.
    bool kind = false, segment = false, parameters = false;
    for (;;) {
        if (!kind && (p.accept("SECUREFILE") || p.accept("BASICFILE"))) {
            kind = true;
        } else if (!parameters && p.peek().kind == TokenKind::LeftParen) {
            if (!lobParameters(p, false, err)) return false;
            parameters = true;
        } else if (!segment && !parameters && items == 1 && p.peek().kind == TokenKind::Identifier &&
                   !startsTableAttribute(p)) {
            std::string segmentName;
            if (!p.name(segmentName, err)) return false;
            segment = true;
        } else {
            break;
        }
    }
    if (!kind && !segment && !parameters) return p.fail(906, err);
    return true;
}

}  // namespace localdb

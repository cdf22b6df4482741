// Translation of one statement text for the statement cache (free of the syntax tree's and
// the engine facade's names, so that either side can include it).
#pragma once

#include <string_view>
#include <vector>

#include "localdb/common/ora_error.h"
#include "localdb/translate/compiled_statement.h"

namespace localdb {

struct SessionContext;
struct SharingKey;
struct StatementTokens;

// Parses and translates `sql` (a query or DML statement). `inlined` receives the indexes of
// the literals (in `key`) that the translation wrote in place.
bool translateStatement(SessionContext& ctx, std::string_view sql, const SharingKey& key,
                        CompiledStatement& out, std::vector<int>& inlined, OraError& err);
// The same over the statement's tokens, as the lexer made them once.
bool translateStatement(SessionContext& ctx, const StatementTokens& statement, const SharingKey& key,
                        CompiledStatement& out, std::vector<int>& inlined, OraError& err);

}  // namespace localdb

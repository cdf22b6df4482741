// A compact, one-line text form of syntax trees, for comparing parses in tests.
//
// Values and conditions print as prefix forms: (+ A 1), (AND c1 c2), (fn NVL A 0);
// names as Oracle keeps them (quoted ones in double quotes); literals as written.
#pragma once

#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/parser/ast.h"

namespace localdb {

std::string dumpExpr(const Expr& e);
std::string dumpQuery(const Query& q);
std::string dumpStatement(const AstStatement& s);

// "ORA-00936@12" for an error: its code and offset.
std::string dumpError(const OraError& err);

}  // namespace localdb

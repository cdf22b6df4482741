// What a statement answers for the operations its kind does not have.
#include "localdb/execution/statement.h"

namespace localdb {

bool Statement::bindText(int, std::string_view, OraError& err) {
    err = oraError(1036, "illegal variable name/number");
    return false;
}

bool Statement::fetch(OraError& err) {
    err = oraError(1002);
    return false;
}

bool Statement::isNull(int) const { return true; }

std::string_view Statement::text(int) const { return {}; }

bool Statement::date7(int, unsigned char*) const { return false; }

}  // namespace localdb

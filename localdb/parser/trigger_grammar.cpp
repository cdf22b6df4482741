// The grammar of ALTER TRIGGER: ENABLE and DISABLE, the only changes a trigger that is stored
// but never run can take.
#include "localdb/parser/ddl_grammar.h"

namespace localdb {

bool parseAlterTrigger(TokenCursor& p, DdlRecord& out, OraError& err) {
    AlterTriggerRecord* a = &out.emplace<AlterTriggerRecord>();
    if (!p.qualifiedName(a->owner, a->name, err)) return false;
    if (p.accept("ENABLE"))
        a->enable = true;
    else if (p.accept("DISABLE"))
        a->enable = false;
    else
        return p.fail(922, err);
    return p.expectEnd(err);
}

}  // namespace localdb

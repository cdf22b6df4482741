// The Oracle functions and statements recognized only to be refused with ORA-03001.
#include "localdb/parser/unimplemented.h"

#include <string>

namespace localdb {

OraError unimplementedFeature(std::string_view construct, int offset) {
    return oraError(3001, "unimplemented feature: " + std::string(construct), offset);
}

bool isUnimplementedFunction(std::string_view upperName) {
    static constexpr std::string_view kNames[] = {"XMLAGG", "XMLELEMENT"};
    for (std::string_view n : kNames)
        if (upperName == n) return true;
    return false;
}

bool isUnimplementedType(std::string_view upperName) {
    static constexpr std::string_view kTypes[] = {"BFILE", "UROWID", "XMLTYPE"};
    for (std::string_view n : kTypes)
        if (upperName == n) return true;
    return false;
}

bool isUnimplementedStatement(std::string_view first, std::string_view second, std::string_view& construct) {
    struct Known {
        std::string_view first, second, construct;
    };
    static constexpr Known kStatements[] = {{"LOCK", "TABLE", "LOCK TABLE"},
                                            {"SET", "TRANSACTION", "SET TRANSACTION"},
                                            {"FLASHBACK", "", "FLASHBACK"},
                                            {"PURGE", "", "PURGE"}};
    for (const Known& k : kStatements) {
        if (first != k.first || (!k.second.empty() && second != k.second)) continue;
        construct = k.construct;
        return true;
    }
    return false;
}

}  // namespace localdb

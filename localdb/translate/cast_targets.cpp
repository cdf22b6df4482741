// CAST to CLOB, NCLOB, BLOB, RAW(n), NCHAR(n) and NVARCHAR2(n): the source types each takes.
#include "localdb/translate/cast_targets.h"

#include <string>

#include "localdb/parser/ast.h"
#include "localdb/parser/unimplemented.h"

namespace localdb {

namespace {

// The name Oracle's ORA-00932 gives a source type.
const char* sourceName(const SqlType& t) {
    if (t.isBlob()) return "BLOB";
    if (t.isClob()) return t.national ? "NCLOB" : "CLOB";
    if (t.isRaw()) return "BINARY";
    if (t.isNumber() || t.isBinary()) return "NUMBER";
    if (t.isDate()) return "DATE";
    if (t.isTimestamp()) return "TIMESTAMP";
    if (t.isTimestampTz()) return "TIMESTAMP WITH TIME ZONE";
    if (t.isIntervalDs()) return "INTERVAL DAY TO SECOND";
    if (t.isIntervalYm()) return "INTERVAL YEAR TO MONTH";
    if (t.isRowid()) return "ROWID";
    return "CHAR";
}

const char* targetName(const FunctionExpr& e) {
    switch (e.castType) {
        case kOraClob:
            return e.castNational ? "NCLOB" : "CLOB";
        case kOraBlob:
            return "BLOB";
        case kOraRaw:
            return "RAW";
        case kOraChar:
            return "NCHAR";
        default:
            return "NVARCHAR2";
    }
}

bool inconsistent(const FunctionExpr& e, const SqlType& source, const char* expected, OraError& err) {
    err = oraError(932,
                   std::string("inconsistent datatypes: expected ") + expected + " got " + sourceName(source),
                   e.offset);
    return false;
}

bool unsure(const FunctionExpr& e, const SqlType& source, OraError& err) {
    err =
        unimplementedFeature(std::string("CAST of ") + sourceName(source) + " AS " + targetName(e), e.offset);
    return false;
}

}  // namespace

bool isLobRawOrNationalCast(const FunctionExpr& e) {
    return e.castType == kOraClob || e.castType == kOraBlob || e.castType == kOraRaw || e.castNational;
}

int lobRawOrNationalCastLength(const FunctionExpr& e) {
    if (e.castType == kOraClob || e.castType == kOraBlob) return 0;
    return e.castNational ? -e.castLength : e.castLength;
}

bool lobRawOrNationalCastType(const FunctionExpr& e, const SqlType& source, SqlType& out, OraError& err) {
    const bool text = !source.isNull && source.isCharacter() && !source.isClob();
    const bool bytes = source.isRaw() && !source.isBlob();
    const bool ok = source.isNull;
    switch (e.castType) {
        case kOraClob:
            if (!ok && !text && !source.isClob()) {
                if (source.isBlob()) return inconsistent(e, source, "CHAR", err);
                return unsure(e, source, err);
            }
            out = SqlType::lob(kOraClob);
            out.national = e.castNational;
            return true;
        case kOraBlob:
            if (!ok && !bytes && !source.isBlob()) {
                if (text) return unsure(e, source, err);
                return inconsistent(e, source, "BINARY", err);
            }
            out = SqlType::lob(kOraBlob);
            return true;
        case kOraRaw:
            if (!ok && !bytes && !source.isBlob() && !text) return inconsistent(e, source, "BINARY", err);
            out = SqlType::varchar2(static_cast<std::uint32_t>(e.castLength));
            out.code = kOraRaw;
            return true;
        default: {
            // NCHAR(n), NVARCHAR2(n): whatever converts to CHAR and VARCHAR2, and the CLOBs.
            if (source.isRaw() || source.isRowid()) return inconsistent(e, source, "CHAR", err);
            const auto size = static_cast<std::uint32_t>(e.castLength * 2);
            out = e.castType == kOraChar ? SqlType::character(size) : SqlType::varchar2(size);
            out.national = true;
            return true;
        }
    }
}

}  // namespace localdb

// Queries and DML over shared translations: binding, fetching and printing, running DML.
#include "localdb/translate/shared_statement.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/sqlite_stmt.h"
#include "localdb/common/sqlite_error.h"
#include "localdb/execution/session_context.h"
#include "localdb/execution/transaction.h"
#include "localdb/functions/session_local_time.h"
#include "localdb/translate/constraint_errors.h"
#include "localdb/types/binary_float.h"
#include "localdb/types/nls_active.h"
#include "localdb/types/number_arith.h"
#include "localdb/types/number_bytes.h"
#include "localdb/types/number_fast.h"
#include "localdb/types/ora_interval.h"
#include "localdb/types/ora_number.h"
#include "localdb/types/ora_timestamp.h"
#include "localdb/types/rowid.h"

namespace localdb {

namespace {

// SYSDATE's and SYSTIMESTAMP's moment (microseconds since 1970) while a statement's SQLite
// steps run.
struct StatementClock {
    SessionContext& ctx;
    StatementClock(SessionContext& c, std::int64_t micros) : ctx(c) {
        ctx.statementMicros = micros;
        ctx.statementTime = micros >= 0 ? micros / 1000000 : (micros - 999999) / 1000000;
    }
    ~StatementClock() {
        ctx.statementTime = 0;
        ctx.statementMicros = 0;
    }
    StatementClock(const StatementClock&) = delete;
    StatementClock& operator=(const StatementClock&) = delete;
};

// Oracle computes in decimal; SQLite in binary doubles, whose 17th digit is noise
// (0.1 + 0.2 = 0.30000000000000004). A value whose shortest text needs all 17 digits is
// printed to 16, which gives Oracle's .3 and keeps every digit a double really carries.
constexpr int kDecimalDigits = 16;

int significantDigits(std::string_view text) {
    int digits = 0;
    bool leading = true;
    for (char c : text) {
        if (c == 'E' || c == 'e') break;
        if (c < '0' || c > '9') continue;
        if (leading && c == '0') continue;
        leading = false;
        ++digits;
    }
    return digits;
}

double decimalRounded(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", kDecimalDigits, v);
    return std::strtod(buf, nullptr);
}

}  // namespace

SharedStatement::SharedStatement(SessionContext& ctx, std::shared_ptr<StatementCache::Entry> entry,
                                 sqlite3_stmt* stmt, std::vector<LiteralValue> literals)
    : ctx_(ctx),
      entry_(std::move(entry)),
      plan_(*entry_->plan),
      stmt_(stmt),
      literals_(std::move(literals)),
      binds_(static_cast<std::size_t>(plan_.bindCount)),
      bound_(static_cast<std::size_t>(plan_.bindCount), 0) {}

SharedStatement::~SharedStatement() { StatementCache::giveBack(*entry_, stmt_); }

bool SharedStatement::bindText(int pos, std::string_view value, OraError& err) {
    if (pos < 1 || pos > plan_.bindCount) {
        err = oraError(1036, "illegal variable name/number");
        return false;
    }
    binds_[static_cast<std::size_t>(pos - 1)].assign(value);
    bound_[static_cast<std::size_t>(pos - 1)] = 1;
    return true;
}

bool SharedStatement::bindParams(sqlite3_stmt* stmt, const std::vector<ParamRef>& params, OraError& err) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        int slot = static_cast<int>(i + 1);
        const ParamRef& p = params[i];
        if (!p.literal) {
            std::size_t b = static_cast<std::size_t>(p.index);
            if (b >= binds_.size() || !bound_[b]) {
                err = oraError(1008);
                return false;
            }
            const std::string& v = binds_[b];
            if (v.empty())
                sqlite3_bind_null(stmt, slot);
            else
                sqlite3_bind_text(stmt, slot, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            continue;
        }
        const LiteralValue& lit = literals_[static_cast<std::size_t>(p.index)];
        if (lit.isString) {
            if (lit.text.empty())
                sqlite3_bind_null(stmt, slot);
            else
                sqlite3_bind_text(stmt, slot, lit.text.data(), static_cast<int>(lit.text.size()),
                                  SQLITE_STATIC);
            continue;
        }
        std::int64_t coef = 0;
        int scale = 0;
        NumberBytes bytes;
        if (parseSmallNumber(lit.text, coef, scale)) {
            bytes = encodeSmallNumber(coef, scale);
        } else {
            Decimal n;
            if (!parseDecimal(lit.text, n, err)) return false;
            bytes = encodeNumber(n);
        }
        sqlite3_bind_blob(stmt, slot, bytes.bytes, bytes.size, SQLITE_TRANSIENT);
    }
    return true;
}

// ---- queries ----

bool QueryStatement::lockRows(OraError& err) {
    if (plan_.forUpdate.empty() || !ctx_.locks) return true;
    std::vector<RidRanges> rids(plan_.forUpdate.size());
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        for (std::size_t t = 0; t < plan_.forUpdate.size(); ++t) {
            int col = plan_.forUpdate[t].column;
            if (sqlite3_column_type(stmt_, col) != SQLITE_NULL) rids[t].add(sqlite3_column_int64(stmt_, col));
        }
    }
    if (rc != SQLITE_DONE) {
        err = sqliteError(ctx_.db, rc);
        sqlite3_reset(stmt_);
        return false;
    }
    sqlite3_reset(stmt_);
    for (std::size_t t = 0; t < plan_.forUpdate.size(); ++t) {
        if (rids[t].empty()) continue;
        if (!ctx_.locks->lock(plan_.forUpdate[t].objectId, rids[t].take(), err)) return false;
    }
    return true;
}

bool QueryStatement::execute(OraError& err) {
    sqlite3_reset(stmt_);
    open_ = false;
    onRow_ = false;
    ended_ = false;
    startedAt_ = currentMicros();
    if (!bindParams(stmt_, plan_.params, err)) return false;
    StatementClock clock(ctx_, startedAt_);
    if (!lockRows(err)) return false;
    if (formatText_ != ctx_.nlsDateFormat || format_.items.empty()) {
        if (!compileDateFormat(ctx_.nlsDateFormat, format_, err)) return false;
        formatText_ = ctx_.nlsDateFormat;
    }
    if (timestampFormatText_ != ctx_.nlsTimestampFormat || timestampFormat_.items.empty()) {
        if (!compileDateFormat(ctx_.nlsTimestampFormat, timestampFormat_, err, true)) return false;
        timestampFormatText_ = ctx_.nlsTimestampFormat;
    }
    if (timestampTzFormatText_ != ctx_.nlsTimestampTzFormat || timestampTzFormat_.items.empty()) {
        if (!compileDateFormat(ctx_.nlsTimestampTzFormat, timestampTzFormat_, err, true)) return false;
        timestampTzFormatText_ = ctx_.nlsTimestampTzFormat;
    }
    buffers_.resize(plan_.columns.size());
    open_ = true;
    return true;
}

bool QueryStatement::fetch(OraError& err) {
    if (!open_) {
        // Past the last row the answer stays "no more rows"; before execute it is an error.
        if (!ended_) err = oraError(1002);
        return false;
    }
    StatementClock clock(ctx_, startedAt_);
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        onRow_ = true;
        return true;
    }
    onRow_ = false;
    open_ = false;
    ended_ = rc == SQLITE_DONE;
    if (rc != SQLITE_DONE) err = sqliteError(ctx_.db, rc);
    sqlite3_reset(stmt_);
    return false;
}

bool QueryStatement::isNull(int column) const {
    if (!onRow_ || column < 0 || column >= static_cast<int>(plan_.columns.size())) return true;
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string_view QueryStatement::text(int column) const {
    if (!onRow_ || column < 0 || column >= static_cast<int>(plan_.columns.size())) return {};
    // The session's formats write its decimal character (X) and first day of the week (D).
    const ActiveNlsScope nls(ctx_.nlsNumericCharacters, ctx_.nlsFirstWeekday);
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            break;
        case SQLITE_FLOAT: {
            std::string& buf = buffers_[static_cast<std::size_t>(column)];
            double v = sqlite3_column_double(stmt_, column);
            if (plan_.outputs[static_cast<std::size_t>(column)] == OutputKind::Binary) {
                buf = binaryText(v, plan_.columns[static_cast<std::size_t>(column)].type == kOraBinaryFloat);
            } else {
                buf = numberText(v);
                if (significantDigits(buf) > kDecimalDigits) buf = numberText(decimalRounded(v));
            }
            localizeNumberText(buf, ctx_.nlsNumericCharacters[0]);
            return buf;
        }
        case SQLITE_BLOB: {
            static const char kHex[] = "0123456789ABCDEF";
            const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
            int n = sqlite3_column_bytes(stmt_, column);
            std::string& buf = buffers_[static_cast<std::size_t>(column)];
            const bool raw = plan_.outputs[static_cast<std::size_t>(column)] == OutputKind::Raw;
            const char decimal = ctx_.nlsNumericCharacters[0];
            if (!raw && plainNumberText(p, static_cast<std::size_t>(n), buf, decimal)) return buf;
            Decimal number;
            if (!raw && decodeNumber(p, static_cast<std::size_t>(n), number)) {
                buf = decimalText(number);
                localizeNumberText(buf, decimal);
                return buf;
            }
            buf.clear();
            for (int i = 0; i < n; ++i) {
                buf.push_back(kHex[p[i] >> 4]);
                buf.push_back(kHex[p[i] & 15]);
            }
            return buf;
        }
        default:
            if (plan_.outputs[static_cast<std::size_t>(column)] == OutputKind::Binary) {
                std::string& buf = buffers_[static_cast<std::size_t>(column)];
                buf = binaryText(std::nan(""), false);
                return buf;
            }
            if (plan_.outputs[static_cast<std::size_t>(column)] == OutputKind::Date) {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
                std::string_view stored(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
                DateTime d;
                if (parseDateText(stored, d)) {
                    std::string& buf = buffers_[static_cast<std::size_t>(column)];
                    buf.clear();
                    formatDate(d, format_, buf);
                    return buf;
                }
                return stored;
            }
            if (plan_.outputs[static_cast<std::size_t>(column)] == OutputKind::Timestamp) {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
                std::string_view stored(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
                Timestamp t;
                int zone = 0;
                std::string_view region;
                const int precision = plan_.columns[static_cast<std::size_t>(column)].scale;
                if (parseTimestampTzText(stored, t, zone, region)) {
                    std::string& buf = buffers_[static_cast<std::size_t>(column)];
                    buf.clear();
                    // NLS_TIMESTAMP_TZ_FORMAT has no TZD (ALTER SESSION refuses it), so this
                    // cannot fail.
                    OraError unused;
                    formatTimestampTz(t, zone, region, precision, timestampTzFormat_, buf, unused);
                    return buf;
                }
                if (parseTimestampText(stored, t)) {
                    std::string& buf = buffers_[static_cast<std::size_t>(column)];
                    buf.clear();
                    formatTimestamp(t, plan_.columns[static_cast<std::size_t>(column)].scale,
                                    timestampFormat_, buf);
                    return buf;
                }
                return stored;
            }
            if (plan_.outputs[static_cast<std::size_t>(column)] == OutputKind::TimestampLtz) {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
                std::string_view stored(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
                Timestamp utc, local;
                OraError shiftError;
                if (!parseTimestampText(stored, utc) || !fn::sessionLocalOf(&ctx_, utc, local, shiftError))
                    return stored;
                std::string& buf = buffers_[static_cast<std::size_t>(column)];
                buf.clear();
                formatTimestamp(local, plan_.columns[static_cast<std::size_t>(column)].scale,
                                timestampFormat_, buf);
                return buf;
            }
            if (plan_.outputs[static_cast<std::size_t>(column)] == OutputKind::Interval) {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
                std::string_view stored(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
                std::string& buf = buffers_[static_cast<std::size_t>(column)];
                const ColumnDesc& desc = plan_.columns[static_cast<std::size_t>(column)];
                if (!intervalDisplayText(stored, desc.precision, desc.scale, buf)) return stored;
                return buf;
            }
            break;
    }
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool QueryStatement::date7(int column, unsigned char out[7]) const {
    if (!onRow_ || column < 0 || column >= static_cast<int>(plan_.columns.size())) return false;
    if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT) return false;
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    DateTime d;
    if (!parseDateText(std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))), d))
        return false;
    toDate7(d, out);
    return true;
}

// ---- DML ----

DmlStatement::~DmlStatement() {
    sqlite3_finalize(presetStmt_);
    sqlite3_finalize(fallbackStmt_);
    sqlite3_finalize(lockStmt_);
    sqlite3_finalize(checksStmt_);
    for (sqlite3_stmt* st : steps_) sqlite3_finalize(st);
}

bool DmlStatement::lockRows(OraError& err) {
    if (plan_.lockSql.empty() || !ctx_.locks) return true;
    if (!lockStmt_) {
        int rc = sqlite3_prepare_v3(ctx_.db, plan_.lockSql.data(), static_cast<int>(plan_.lockSql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &lockStmt_, nullptr);
        if (rc != SQLITE_OK) {
            err = sqliteError(ctx_.db, rc);
            return false;
        }
    }
    sqlite3_reset(lockStmt_);
    if (!bindParams(lockStmt_, plan_.lockParams, err)) return false;
    if (plan_.lockSpan) {
        int rc = sqlite3_step(lockStmt_);
        if (rc != SQLITE_ROW) {
            err = sqliteError(ctx_.db, rc);
            sqlite3_reset(lockStmt_);
            return false;
        }
        // An empty table gives NULLs: no row to lock.
        const bool rows = sqlite3_column_type(lockStmt_, 0) != SQLITE_NULL;
        const RidRange span{sqlite3_column_int64(lockStmt_, 0), sqlite3_column_int64(lockStmt_, 1)};
        sqlite3_reset(lockStmt_);
        return !rows || ctx_.locks->lock(plan_.targetObjectId, std::vector<RidRange>{span}, err);
    }
    RidRanges rids;
    int rc;
    while ((rc = sqlite3_step(lockStmt_)) == SQLITE_ROW) rids.add(sqlite3_column_int64(lockStmt_, 0));
    sqlite3_reset(lockStmt_);
    if (rc != SQLITE_DONE) {
        err = sqliteError(ctx_.db, rc);
        return false;
    }
    if (rids.empty()) return true;
    return ctx_.locks->lock(plan_.targetObjectId, rids.take(), err);
}

bool DmlStatement::runSteps(OraError& err) {
    if (!execSql(ctx_.db, plan_.stepsSetup, err)) return false;
    if (steps_.empty()) {
        for (const CompiledStatement::Step& step : plan_.steps) {
            sqlite3_stmt* st = nullptr;
            int rc = sqlite3_prepare_v3(ctx_.db, step.sql.data(), static_cast<int>(step.sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &st, nullptr);
            if (rc != SQLITE_OK) {
                err = sqliteError(ctx_.db, rc);
                sqlite3_finalize(st);
                for (sqlite3_stmt* done : steps_) sqlite3_finalize(done);
                steps_.clear();
                return false;
            }
            steps_.push_back(st);
        }
    }
    sqlite3_reset(stmt_);
    if (!bindParams(stmt_, plan_.params, err)) return false;
    int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    if (rc == SQLITE_ROW) {
        err = oraError(30926, "unable to get a stable set of rows in the source tables");
        return false;
    }
    if (rc != SQLITE_DONE) {
        err = sqliteError(ctx_.db, rc);
        return false;
    }
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        sqlite3_stmt* st = steps_[i];
        sqlite3_reset(st);
        if (!bindParams(st, plan_.params, err)) return false;
        rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) {
            err = constraintError(ctx_, plan_);
            sqlite3_reset(st);
            return false;
        }
        sqlite3_reset(st);
        if (plan_.steps[i].counted) rowCount_ += sqlite3_changes64(ctx_.db);
    }
    return true;
}

bool DmlStatement::run(OraError& err) {
    if (!lockRows(err)) return false;
    if (!plan_.steps.empty()) {
        // Several statements: one savepoint makes them one change.
        bool ok = execSql(ctx_.db, "SAVEPOINT ruko_steps", err) && runSteps(err);
        OraError ignored;
        if (!ok) execSql(ctx_.db, "ROLLBACK TO ruko_steps", ignored);
        return execSql(ctx_.db, "RELEASE ruko_steps", ok ? err : ignored) && ok;
    }
    sqlite3_reset(stmt_);
    if (!bindParams(stmt_, plan_.params, err)) return false;
    if (!plan_.presetSql.empty() && !bindPresets(err)) {
        if (err) return false;
        if (!fallbackStmt_) {
            int rc = sqlite3_prepare_v3(ctx_.db, plan_.presetFallbackSql.data(),
                                        static_cast<int>(plan_.presetFallbackSql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &fallbackStmt_, nullptr);
            if (rc != SQLITE_OK) {
                err = sqliteError(ctx_.db, rc);
                return false;
            }
        }
        sqlite3_reset(fallbackStmt_);
        return bindParams(fallbackStmt_, plan_.params, err) && change(fallbackStmt_, err);
    }
    return change(stmt_, err);
}

bool DmlStatement::change(sqlite3_stmt* st, OraError& err) {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        err = constraintError(ctx_, plan_);
        sqlite3_reset(st);
        return false;
    }
    sqlite3_reset(st);
    rowCount_ = sqlite3_changes64(ctx_.db);
    if (plan_.returningBind >= 0)
        rowid_ = encodeRowid(plan_.targetObjectId, sqlite3_last_insert_rowid(ctx_.db));
    return true;
}

bool DmlStatement::bindPresets(OraError& err) {
    if (!presetStmt_) {
        int rc = sqlite3_prepare_v3(ctx_.db, plan_.presetSql.data(), static_cast<int>(plan_.presetSql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &presetStmt_, nullptr);
        if (rc != SQLITE_OK) {
            err = sqliteError(ctx_.db, rc);
            return false;
        }
    }
    sqlite3_reset(presetStmt_);
    if (!bindParams(presetStmt_, plan_.params, err)) return false;
    if (sqlite3_step(presetStmt_) != SQLITE_ROW) {
        sqlite3_reset(presetStmt_);
        return false;
    }
    for (int i = 0; i < sqlite3_column_count(presetStmt_); ++i) {
        const int slot = plan_.presetFirstSlot + i;
        sqlite3_value* v = sqlite3_column_value(presetStmt_, i);
        // A value of no bytes keeps its type: SQLite would bind an empty blob or text without
        // a pointer as NULL, and an empty LOB is not NULL.
        const int type = sqlite3_value_type(v);
        int rc = type == SQLITE_BLOB && sqlite3_value_bytes(v) == 0 ? sqlite3_bind_zeroblob(stmt_, slot, 0)
                 : type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0
                     ? sqlite3_bind_text(stmt_, slot, "", 0, SQLITE_STATIC)
                     : sqlite3_bind_value(stmt_, slot, v);
        if (rc != SQLITE_OK) {
            err = sqliteError(ctx_.db, rc);
            sqlite3_reset(presetStmt_);
            return false;
        }
    }
    sqlite3_reset(presetStmt_);
    return true;
}

bool DmlStatement::runWithEndChecks(OraError& err) {
    // The checks at the end (md_fk_pending, localdb/ddl/enforcement.cpp) run as a statement
    // of their own, so the change and its checks are made one under a savepoint. Without the
    // table (a database made before it) the table's triggers still check row by row.
    if (!checksStmt_ && sqlite3_prepare_v3(ctx_.db, "DELETE FROM md_fk_pending", -1,
                                           SQLITE_PREPARE_PERSISTENT, &checksStmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(checksStmt_);
        checksStmt_ = nullptr;
        return run(err);
    }
    bool ok = execSql(ctx_.db, "SAVEPOINT ruko_statement", err) && run(err);
    if (ok && sqlite3_step(checksStmt_) != SQLITE_DONE) {
        err = constraintError(ctx_, plan_);
        ok = false;
    }
    sqlite3_reset(checksStmt_);
    OraError ignored;
    if (!ok) execSql(ctx_.db, "ROLLBACK TO ruko_statement", ignored);
    return execSql(ctx_.db, "RELEASE ruko_statement", ok ? err : ignored) && ok;
}

bool DmlStatement::execute(OraError& err) {
    rowCount_ = 0;
    rowid_.clear();
    if (!beginWrite(ctx_, err)) return false;
    StatementClock clock(ctx_, currentMicros());
    // The change is one SQLite statement, which SQLite makes atomic by itself: a failure of
    // any kind (constraint, trigger, an ORA- error raised by a function) backs out all of
    // the statement's changes, triggers' included, through its statement journal and leaves
    // the transaction open. No savepoint of our own is needed around it, unless checks follow.
    if (plan_.endChecks ? runWithEndChecks(err) : run(err)) return true;
    rowCount_ = 0;
    rowid_.clear();
    return false;
}

}  // namespace localdb

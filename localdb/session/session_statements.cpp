// Transaction control and ALTER SESSION, from the parser's records.
#include "localdb/session/session_statements.h"

#include <optional>
#include <string>
#include <vector>

#include "localdb/execution/transaction.h"
#include "localdb/types/nls_settings.h"
#include "localdb/session/current_schema.h"
#include "localdb/types/ora_date.h"
#include "localdb/types/ora_timestamp.h"

namespace localdb {

namespace {

const std::vector<ColumnDesc> kNoColumns;

class TransactionControl final : public Statement {
  public:
    TransactionControl(SessionContext& ctx, bool commit) : ctx_(ctx), commit_(commit) {}
    StatementKind kind() const override { return StatementKind::Transaction; }
    const std::vector<ColumnDesc>& columns() const override { return kNoColumns; }
    bool execute(OraError& err) override { return commit_ ? commitWork(ctx_, err) : rollbackWork(ctx_, err); }

  private:
    SessionContext& ctx_;
    bool commit_;
};

// Sets the session's NLS settings that a prepared ALTER SESSION names; a territory brings its
// default date and timestamp formats, numeric characters and first day of the week, as the
// server resets them on NLS_TERRITORY.
class SetNls final : public Statement {
  public:
    struct Change {
        std::optional<std::string> dateFormat, timestampFormat, timestampTzFormat, language, territory,
            numericCharacters, dateLanguage, sort, currency, isoCurrency, dualCurrency;
        std::optional<int> firstWeekday;
    };
    SetNls(SessionContext& ctx, Change change) : ctx_(ctx), change_(std::move(change)) {}
    StatementKind kind() const override { return StatementKind::SessionControl; }
    const std::vector<ColumnDesc>& columns() const override { return kNoColumns; }
    bool execute(OraError&) override {
        if (change_.dateFormat) ctx_.nlsDateFormat = *change_.dateFormat;
        if (change_.timestampFormat) ctx_.nlsTimestampFormat = *change_.timestampFormat;
        if (change_.timestampTzFormat) ctx_.nlsTimestampTzFormat = *change_.timestampTzFormat;
        if (change_.language) ctx_.nlsLanguage = *change_.language;
        if (change_.dateLanguage) ctx_.nlsDateLanguage = *change_.dateLanguage;
        if (change_.sort) ctx_.nlsSort = *change_.sort;
        if (change_.currency) ctx_.nlsCurrency = *change_.currency;
        if (change_.isoCurrency) ctx_.nlsIsoCurrency = *change_.isoCurrency;
        if (change_.dualCurrency) ctx_.nlsDualCurrency = *change_.dualCurrency;
        if (change_.territory) ctx_.nlsTerritory = *change_.territory;
        if (change_.numericCharacters) ctx_.nlsNumericCharacters = *change_.numericCharacters;
        if (change_.firstWeekday) ctx_.nlsFirstWeekday = *change_.firstWeekday;
        return true;
    }

  private:
    SessionContext& ctx_;
    Change change_;
};

OraError nlsRefused() {
    return oraError(12705, "Cannot access NLS data files or invalid environment specified");
}

// Several settings of one ALTER SESSION, run in their order; each was checked when prepared, so
// that a refused one leaves the session as it was.
class SetAll final : public Statement {
  public:
    explicit SetAll(std::vector<std::unique_ptr<Statement>> parts) : parts_(std::move(parts)) {}
    StatementKind kind() const override { return StatementKind::SessionControl; }
    const std::vector<ColumnDesc>& columns() const override { return kNoColumns; }
    bool execute(OraError& err) override {
        for (const std::unique_ptr<Statement>& p : parts_)
            if (!p->execute(err)) return false;
        return true;
    }

  private:
    std::vector<std::unique_ptr<Statement>> parts_;
};

// A parameter of which the engine has one value (NLS_CALENDAR, NLS_COMP, NLS_LENGTH_SEMANTICS):
// that value changes nothing, Oracle's other values are unimplemented, any other is invalid.
std::unique_ptr<Statement> prepareOnlyValue(SessionContext& ctx, const AlterSessionRecord& record,
                                            std::string_view only, std::initializer_list<std::string_view> others,
                                            OraError& err) {
    if (record.model == only) return std::make_unique<SetNls>(ctx, SetNls::Change{});
    for (std::string_view other : others) {
        if (record.model == other) {
            err = oraError(3001, "unimplemented feature: " + record.parameter + " = " + record.model);
            return nullptr;
        }
    }
    err = nlsRefused();
    return nullptr;
}

// TIME_ZONE: an offset or a region, or (unset) the system's.
class SetTimeZone final : public Statement {
  public:
    SetTimeZone(SessionContext& ctx, bool set, TimeZoneSpec zone) : ctx_(ctx), set_(set), zone_(std::move(zone)) {}
    StatementKind kind() const override { return StatementKind::SessionControl; }
    const std::vector<ColumnDesc>& columns() const override { return kNoColumns; }
    bool execute(OraError&) override {
        ctx_.timeZoneSet = set_;
        ctx_.timeZoneMinutes = zone_.offsetMinutes;
        ctx_.timeZoneRegion = zone_.region;
        return true;
    }

  private:
    SessionContext& ctx_;
    bool set_;
    TimeZoneSpec zone_;
};

// The zone of ALTER SESSION SET TIME_ZONE: LOCAL (the system's), DBTIMEZONE (+00:00), an
// offset or a region.
std::unique_ptr<Statement> prepareTimeZone(SessionContext& ctx, const std::string& value, OraError& err) {
    if (value == "LOCAL") return std::make_unique<SetTimeZone>(ctx, false, TimeZoneSpec());
    if (value == "DBTIMEZONE") return std::make_unique<SetTimeZone>(ctx, true, TimeZoneSpec());
    TimeZoneSpec zone;
    if (!parseTimeZoneSpec(value, zone, err)) return nullptr;
    if (!zone.abbreviation.empty()) {
        err = oraError(1882, "timezone region not found");
        return nullptr;
    }
    return std::make_unique<SetTimeZone>(ctx, true, std::move(zone));
}

}  // namespace

std::unique_ptr<Statement> prepareTransactionControl(SessionContext& ctx,
                                                     const TransactionControlRecord& record) {
    return std::make_unique<TransactionControl>(ctx, record.commit);
}

std::unique_ptr<Statement> prepareAlterSession(SessionContext& ctx, AlterSessionRecord record,
                                               OraError& err) {
    if (!record.more.empty()) {
        std::vector<AlterSessionRecord> rest = std::move(record.more);
        record.more.clear();
        std::vector<std::unique_ptr<Statement>> parts;
        parts.push_back(prepareAlterSession(ctx, std::move(record), err));
        for (AlterSessionRecord& r : rest) {
            if (!parts.back()) return nullptr;
            parts.push_back(prepareAlterSession(ctx, std::move(r), err));
        }
        if (!parts.back()) return nullptr;
        return std::make_unique<SetAll>(std::move(parts));
    }
    if (record.parameter == "CURRENT_SCHEMA") return prepareSetCurrentSchema(ctx, std::move(record.model));
    SetNls::Change change;
    if (record.parameter == "NLS_LANGUAGE" || record.parameter == "NLS_DATE_LANGUAGE") {
        const std::string_view language = findNlsLanguage(record.model);
        if (language.empty()) {
            err = nlsRefused();
            return nullptr;
        }
        // The language brings its date language and its sort, binary for both languages taken.
        change.dateLanguage = std::string(language);
        if (record.parameter == "NLS_LANGUAGE") {
            change.language = std::string(language);
            change.sort = "BINARY";
        }
        return std::make_unique<SetNls>(ctx, std::move(change));
    }
    if (record.parameter == "NLS_SORT") {
        // Linguistic sorts order texts as no collation at hand reproduces exactly (nls_settings.h).
        if (record.model != "BINARY") {
            err = nlsRefused();
            return nullptr;
        }
        change.sort = std::move(record.model);
        return std::make_unique<SetNls>(ctx, std::move(change));
    }
    if (record.parameter == "NLS_TERRITORY") {
        const NlsTerritory* territory = findNlsTerritory(record.model);
        if (territory == nullptr) {
            err = nlsRefused();
            return nullptr;
        }
        change.territory = std::string(territory->name);
        change.dateFormat = std::string(territory->dateFormat);
        change.timestampFormat = std::string(territory->timestampFormat);
        change.timestampTzFormat = std::string(territory->timestampTzFormat);
        change.numericCharacters = std::string(territory->numericCharacters);
        change.firstWeekday = territory->firstWeekday;
        change.currency = change.isoCurrency = change.dualCurrency = std::string();
        return std::make_unique<SetNls>(ctx, std::move(change));
    }
    if (record.parameter == "NLS_CURRENCY" || record.parameter == "NLS_DUAL_CURRENCY") {
        // Any text of at most 10 bytes; no element of the engine's number models writes it.
        if (record.model.empty() || record.model.size() > 10) {
            err = nlsRefused();
            return nullptr;
        }
        (record.parameter == "NLS_CURRENCY" ? change.currency : change.dualCurrency) = std::move(record.model);
        return std::make_unique<SetNls>(ctx, std::move(change));
    }
    if (record.parameter == "NLS_ISO_CURRENCY") {
        const NlsTerritory* territory = findNlsTerritory(record.model);
        if (territory == nullptr) {
            err = nlsRefused();
            return nullptr;
        }
        change.isoCurrency = std::string(territory->isoCurrency);
        return std::make_unique<SetNls>(ctx, std::move(change));
    }
    if (record.parameter == "NLS_CALENDAR")
        return prepareOnlyValue(ctx, record, "GREGORIAN",
                                {"JAPANESE IMPERIAL", "ROC OFFICIAL", "PERSIAN", "THAI BUDDHA", "ARABIC HIJRAH",
                                 "ENGLISH HIJRAH"},
                                err);
    if (record.parameter == "NLS_COMP") return prepareOnlyValue(ctx, record, "BINARY", {"LINGUISTIC", "ANSI"}, err);
    if (record.parameter == "NLS_LENGTH_SEMANTICS") return prepareOnlyValue(ctx, record, "BYTE", {"CHAR"}, err);
    if (record.parameter == "NLS_NUMERIC_CHARACTERS") {
        if (!validNumericCharacters(record.model)) {
            err = nlsRefused();
            return nullptr;
        }
        change.numericCharacters = std::move(record.model);
        return std::make_unique<SetNls>(ctx, std::move(change));
    }
    if (record.parameter == "TIME_ZONE") return prepareTimeZone(ctx, record.model, err);
    if (record.model.empty()) {
        err = oraError(1821, "date format not recognized");
        return nullptr;
    }
    DateFormat format;
    const bool timestamp = record.parameter == "NLS_TIMESTAMP_FORMAT";
    const bool zoned = record.parameter == "NLS_TIMESTAMP_TZ_FORMAT";
    if (!compileDateFormat(record.model, format, err, timestamp || zoned)) return nullptr;
    // A region's abbreviation is not always known (ora_timestamp.h), and rows are read without
    // a way to fail.
    if (zoned && hasZoneAbbreviation(format)) {
        err = oraError(3001, "unimplemented feature: TZD in NLS_TIMESTAMP_TZ_FORMAT");
        return nullptr;
    }
    (timestamp ? change.timestampFormat : zoned ? change.timestampTzFormat : change.dateFormat) =
        std::move(record.model);
    return std::make_unique<SetNls>(ctx, std::move(change));
}

}  // namespace localdb

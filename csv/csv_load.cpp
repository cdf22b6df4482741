// The load's columns, statements and run: see the header.
#include "csv/csv_load.h"

#include <fstream>

#include "base/ascii_case.h"
#include "base/sql_text.h"
#include "csv/csv_export.h"
#include "csv/csv_reader.h"
#include "db/oci_session.h"

namespace csv {

namespace {

constexpr int kProgressEvery = 1000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isNumericLiteral(std::string_view f) {
    std::size_t i = 0;
    const auto blanks = [&] {
        while (i < f.size() && (f[i] == ' ' || f[i] == '\t')) ++i;
    };
    blanks();
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < f.size() && isDigit(f[i])) ++i, ++digits;
    if (i < f.size() && f[i] == '.') {
        ++i;
        while (i < f.size() && isDigit(f[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < f.size() && (f[i] == 'E' || f[i] == 'e')) {
        ++i;
        if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < f.size() && isDigit(f[i])) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    blanks();
    return i == f.size();
}

std::string loadValue(std::string_view field, bool number, bool rtrim) {
    if (field.empty()) return {};
    if (number && isNumericLiteral(field)) {
        std::size_t from = field.find_first_not_of(" \t");
        std::size_t to = field.find_last_not_of(" \t");
        return std::string(field.substr(from, to - from + 1));
    }
    return ruko::sqlLiteral(rtrim && !number ? trimTrailingSpace(field) : field);
}

std::vector<LoadColumn> loadColumns(const std::vector<std::string>& headings,
                                    const std::vector<TableColumn>& list, bool fromHeadings) {
    std::vector<LoadColumn> columns;
    if (fromHeadings) {
        for (const std::string& h : headings) columns.push_back({h, false});
    } else {
        for (const TableColumn& c : list)
            if (c.marked) columns.push_back({c.name, false});
    }
    for (const TableColumn& item : list) {
        for (LoadColumn& c : columns) {
            if (c.name != item.name) continue;
            c.number = item.type == "NUMBER";
            break;
        }
    }
    return columns;
}

StatementBuilder::StatementBuilder(std::string_view owner, std::string_view table,
                                   std::vector<LoadColumn> columns,
                                   const std::array<std::string, kKeySlots>& keys)
    : target_(ruko::sqlIdentifier(owner) + "." + ruko::sqlIdentifier(table)), columns_(std::move(columns)) {
    insertHead_ = "INSERT INTO " + target_;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        insertHead_ += (i == 0 ? " ( " : " , ") + ruko::sqlIdentifier(columns_[i].name);
    insertHead_ += " ) VALUES (";
    for (std::size_t i = 0; i < columns_.size(); ++i)
        for (int s = 0; s < kKeySlots; ++s)
            if (!keys[static_cast<std::size_t>(s)].empty() &&
                ruko::equalsIgnoringCase(columns_[i].name, keys[static_cast<std::size_t>(s)]))
                keyPositions_[static_cast<std::size_t>(s)] = static_cast<int>(i);
}

bool StatementBuilder::isKey(std::size_t column) const {
    for (const int p : keyPositions_)
        if (p == static_cast<int>(column)) return true;
    return false;
}

RecordStatements StatementBuilder::build(const std::vector<std::string>& values) const {
    RecordStatements s;
    s.insert = insertHead_;
    std::string where, set;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::string& v = values[i];
        if (i > 0) s.insert += " , ";
        s.insert += v.empty() ? "NULL" : v;
        const std::string name = ruko::sqlIdentifier(columns_[i].name);
        if (isKey(i)) {
            where += (where.empty() ? " WHERE " : " AND ") + name + (v.empty() ? " IS NULL" : " = " + v);
        } else {
            set += (set.empty() ? "UPDATE " + target_ + " SET " : " , ") + name + " = " +
                   (v.empty() ? "NULL" : v);
        }
    }
    s.insert += " )";
    if (!keyCheck()) return s;
    s.count = "SELECT COUNT( * ) FROM " + target_ + where;
    if (!set.empty()) s.update = set + where;
    return s;
}

LoadResult loadCsvFile(COciSession& session, std::string_view owner, std::string_view table,
                       const std::vector<TableColumn>& list, const LoadOptions& options,
                       const std::string& path, const LoadProgress& progress) {
    LoadResult result;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        result.outcome = LoadResult::Outcome::FileNotOpened;
        return result;
    }
    LineSource lines(file, options.format.encoding);
    std::vector<std::string> headings;
    if (options.format.header == 0) {
        std::string first;
        if (lines.next(first) && options.priority == 0)
            headings = splitHeader(first, options.format, list.size());
    }
    const StatementBuilder builder(
        owner, table, loadColumns(headings, list, options.format.header == 0 && options.priority == 0),
        options.keys);
    const auto fail = [&](LoadResult::Outcome outcome) {
        result.outcome = outcome;
        result.encoding = lines.encoding();
        session.Rollback();
        return result;
    };
    if (lines.failed()) {
        result.line = lines.lineNumber();
        return fail(LoadResult::Outcome::NotReadable);
    }

    DataRecordReader records(lines, options.format);
    std::vector<std::string> values(builder.columns().size());
    while (records.nextRecord()) {
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = loadValue(records.nextField(), builder.columns()[i].number, options.rtrim);
        if (lines.failed()) break;
        result.line = records.recordLine();
        const RecordStatements s = builder.build(values);
        bool ok = true;
        if (s.count.empty()) {
            ok = session.Execute(s.insert) == 0;
        } else {
            std::int32_t matching = 0;
            ok = session.SelectInt(s.count, matching) == 0;
            if (ok && matching == 0) {
                ok = session.Execute(s.insert) == 0;
            } else if (ok && !s.update.empty() && session.Execute(s.update) != 0) {
                result.statement = s.update;
                ok = false;
            }
        }
        if (!ok) {
            result.error = session.GetErrorText();
            return fail(LoadResult::Outcome::StatementFailed);
        }
        ++result.rows;
        if (options.commit == 1 && result.rows % kCommitEvery == 0) {
            if (session.Commit() != 0) {
                result.error = session.GetErrorText();
                return fail(LoadResult::Outcome::CommitFailed);
            }
            result.committed = result.rows;
        }
        if (progress && result.rows % kProgressEvery == 0) progress(result.rows);
    }
    if (lines.failed()) {
        result.line = lines.lineNumber();
        return fail(LoadResult::Outcome::NotReadable);
    }
    result.encoding = lines.encoding();
    if (options.commit == 1) {
        if (session.Commit() != 0) {
            result.error = session.GetErrorText();
            return fail(LoadResult::Outcome::CommitFailed);
        }
        result.committed = result.rows;
    }
    return result;
}

}  // namespace csv

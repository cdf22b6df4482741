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

// Loads a CSV file into a table one record at a time. loadCsvFile settles the columns first, from
// the heading line or the marked list entries, and gives them to one StatementBuilder for the
// whole run. Each record's fields then pass through loadValue into a value list, build turns that
// list into statements, and the session executes them. The heading line has to be taken from the
// LineSource before the record reader starts, because both draw on the same stream. All the
// statements share the session's transaction, so a failure goes through one exit that rolls back.
constexpr int kProgressEvery = 1000;

}  // namespace

Value loadValue(std::string_view field, bool number, bool rtrim) {
    if (field.empty()) return std::nullopt;
    // Only text columns are trimmed; a number's text goes on exactly as it stood in the file.
    return std::string(rtrim && !number ? trimTrailingSpace(field) : field);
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
    // The flags come from the list even when the names come from the file. A heading without an
    // exact match, such as "id" for a column ID, keeps both flags false and is treated as plain
    // text.
    for (const TableColumn& item : list) {
        for (LoadColumn& c : columns) {
            if (c.name != item.name) continue;
            c.number = item.type == "NUMBER";
            c.fixedChar = item.type == "CHAR";
            break;
        }
    }
    return columns;
}

StatementBuilder::StatementBuilder(std::string_view owner, std::string_view table,
                                   std::vector<LoadColumn> columns,
                                   const std::array<std::string, kKeySlots>& keys)
    : target_(ruko::sqlIdentifier(owner) + "." + ruko::sqlIdentifier(table)), columns_(std::move(columns)) {
    // The head is the same for every record, so it is built once. Columns A and B of S.T give:
    // INSERT INTO "S"."T" ( "A" , "B" ) VALUES (:1 , :2 ). The loops read columns_, since the
    // parameter has been moved from.
    insertHead_ = "INSERT INTO " + target_;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        insertHead_ += (i == 0 ? " ( " : " , ") + ruko::sqlIdentifier(columns_[i].name);
    insertHead_ += " ) VALUES (";
    for (std::size_t i = 0; i < columns_.size(); ++i)
        insertHead_ += (i == 0 ? ":" : " , :") + std::to_string(i + 1);
    insertHead_ += " )";
    // Stores for each key slot the index of the column it names. Empty or unmatched slots stay -1.
    // Slot 0 alone decides keyCheck(), so a match only in a later slot still leads to plain
    // INSERTs.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        for (int s = 0; s < kKeySlots; ++s)
            if (!keys[static_cast<std::size_t>(s)].empty() &&
                ruko::equalsIgnoringCase(columns_[i].name, keys[static_cast<std::size_t>(s)]))
                keyPositions_[static_cast<std::size_t>(s)] = static_cast<int>(i);
}

bool StatementBuilder::isKey(std::size_t column) const {
    // An unused slot holds -1, which equals no column index.
    for (const int p : keyPositions_)
        if (p == static_cast<int>(column)) return true;
    return false;
}

RecordStatements StatementBuilder::build(const std::vector<Value>& values) const {
    RecordStatements s;
    // Placeholder :n takes values[n - 1], so `values` must have one entry per column, NULLs
    // included.
    s.insert = {insertHead_, values};
    if (!keyCheck()) return s;
    std::string set;
    std::vector<Value> keyValues, setValues;
    // Splits the values into those to set and those to bind in the key test. With keys ID (7) and
    // CODE (CHAR, 'AB') and a column NAME ('x'), setValues is [x] and keyValues is [7]. The UPDATE
    // then reads SET "NAME" = :1 WHERE "ID" = :2 AND "CODE" = 'AB', bound to [x, 7].
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (isKey(i)) {
            // This condition must mirror the branches of `where` below: a NULL or CHAR key gets no
            // placeholder there, so binding its value would shift the ones after it.
            if (values[i] && !columns_[i].fixedChar) keyValues.push_back(values[i]);
        } else {
            setValues.push_back(values[i]);
            set += (set.empty() ? "UPDATE " + target_ + " SET " : " , ") +
                   ruko::sqlIdentifier(columns_[i].name) + " = :" + std::to_string(setValues.size());
        }
    }
    // The key tests, their placeholders numbered from `first`.
    const auto where = [&](std::size_t first) {
        std::string text;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (!isKey(i)) continue;
            text += (text.empty() ? " WHERE " : " AND ") + ruko::sqlIdentifier(columns_[i].name);
            if (!values[i])
                text += " IS NULL";
            else if (columns_[i].fixedChar)
                text += " = " + ruko::sqlLiteral(*values[i]);
            else
                text += " = :" + std::to_string(first++);
        }
        return text;
    };
    s.count = {"SELECT COUNT( * ) FROM " + target_ + where(1), keyValues};
    // Every column is a key, so there is nothing to set; the empty update text tells the load to
    // leave the matching row alone.
    if (set.empty()) return s;
    // Must be built before the key values are appended to setValues, because its size gives the
    // first free placeholder number.
    const std::string updateWhere = where(setValues.size() + 1);
    setValues.insert(setValues.end(), keyValues.begin(), keyValues.end());
    s.update = {set + updateWhere, setValues};
    return s;
}

// Follows the same split into keys and set columns as build(), but the text is only reported by
// the load, not executed. A NULL reads "= NULL" in the SET part and "IS NULL" in the key test.
std::string StatementBuilder::shownUpdate(const std::vector<Value>& values) const {
    std::string set, where;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::string name = ruko::sqlIdentifier(columns_[i].name);
        const std::string value = values[i] ? ruko::sqlLiteral(*values[i]) : "NULL";
        if (isKey(i))
            where += (where.empty() ? " WHERE " : " AND ") + name + (values[i] ? " = " + value : " IS NULL");
        else
            set += (set.empty() ? "UPDATE " + target_ + " SET " : " , ") + name + " = " + value;
    }
    return set + where;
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
    // With header 0 the first line is consumed even when the marked columns are used, so that the
    // names are not loaded as a row.
    if (options.format.header == 0) {
        std::string first;
        if (lines.next(first) && options.priority == 0)
            headings = splitHeader(first, options.format, list.size());
    }
    const StatementBuilder builder(
        owner, table, loadColumns(headings, list, options.format.header == 0 && options.priority == 0),
        options.keys);
    // The callers fetch the session's error text before calling this, so it belongs to the failed
    // call and not to the rollback.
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
    std::vector<Value> values(builder.columns().size());
    while (records.nextRecord()) {
        // One field is read per column: fields beyond the last column are ignored, and missing
        // ones come back empty and become NULL.
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = loadValue(records.nextField(), builder.columns()[i].number, options.rtrim);
        // The reading can fail while a continuation line is being joined; the record is then
        // incomplete and must not be loaded.
        if (lines.failed()) break;
        result.line = records.recordLine();
        const RecordStatements s = builder.build(values);
        bool ok = true;
        if (s.count.sql.empty()) {
            ok = session.ExecuteBound(s.insert.sql, s.insert.values) == 0;
        } else {
            // No matching row leads to an INSERT, otherwise to the UPDATE if there is one.
            std::int32_t matching = 0;
            ok = session.SelectIntBound(s.count.sql, s.count.values, matching) == 0;
            if (ok && matching == 0) {
                ok = session.ExecuteBound(s.insert.sql, s.insert.values) == 0;
            } else if (ok && !s.update.sql.empty() &&
                       session.ExecuteBound(s.update.sql, s.update.values) != 0) {
                result.statement = builder.shownUpdate(values);
                ok = false;
            }
        }
        if (!ok) {
            result.error = session.GetErrorText();
            return fail(LoadResult::Outcome::StatementFailed);
        }
        ++result.rows;
        // If record 250 fails, rows is 249 and committed is 200, so the rollback undoes 49 rows.
        if (options.commit == 1 && result.rows % kCommitEvery == 0) {
            if (session.Commit() != 0) {
                result.error = session.GetErrorText();
                return fail(LoadResult::Outcome::CommitFailed);
            }
            result.committed = result.rows;
        }
        if (progress && result.rows % kProgressEvery == 0) progress(result.rows);
    }
    // nextRecord() returns false both at the end of the file and after a failure; this tells them
    // apart.
    if (lines.failed()) {
        result.line = lines.lineNumber();
        return fail(LoadResult::Outcome::NotReadable);
    }
    result.encoding = lines.encoding();
    // With commit 0 the transaction is left open here, and the caller has to commit it or roll it
    // back.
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

// Client-side DATE texts and the reading of ALTER SESSION statements.
#include "db/date_text.h"

#include <array>
#include <cstdio>

#include "base/ascii_case.h"
#include "db/oci_session.h"

namespace ruko::db {

namespace {

constexpr std::array<std::string_view, 18> kClientModels = {
    "YYYY/MM/DD", "YYYY/MM/DD HH24", "YYYY/MM/DD HH24:MI", "YYYY/MM/DD HH24:MI:SS",
    "YYYY-MM-DD", "YYYY-MM-DD HH24", "YYYY-MM-DD HH24:MI", "YYYY-MM-DD HH24:MI:SS",
    "YY/MM/DD",   "YY/MM/DD HH24",   "YY/MM/DD HH24:MI",   "YY/MM/DD HH24:MI:SS",
    "YY-MM-DD",   "YY-MM-DD HH24",   "YY-MM-DD HH24:MI",   "YY-MM-DD HH24:MI:SS",
    "DD-MON-RR",  "RR-MM-DD",
};

constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// A statement read word by word, skipping blanks and comments.
class Scanner {
  public:
    explicit Scanner(std::string_view sql) : sql_(sql) {}

    void skipSpace() {
        while (pos_ < sql_.size()) {
            char c = sql_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (sql_.substr(pos_, 2) == "--") {
                std::size_t end = sql_.find('\n', pos_);
                pos_ = end == std::string_view::npos ? sql_.size() : end + 1;
            } else if (sql_.substr(pos_, 2) == "/*") {
                std::size_t end = sql_.find("*/", pos_ + 2);
                pos_ = end == std::string_view::npos ? sql_.size() : end + 2;
            } else {
                return;
            }
        }
    }

    // The next unquoted word (letters, digits, _ $ #).
    std::string_view word() {
        skipSpace();
        std::size_t start = pos_;
        while (pos_ < sql_.size()) {
            char c = sql_[pos_];
            bool part = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '$' || c == '#';
            if (!part) break;
            ++pos_;
        }
        return sql_.substr(start, pos_ - start);
    }

    bool symbol(char c) {
        skipSpace();
        if (pos_ < sql_.size() && sql_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // A '...' literal with '' standing for one quote.
    bool literal(std::string& out) {
        skipSpace();
        if (pos_ >= sql_.size() || sql_[pos_] != '\'') return false;
        out.clear();
        for (++pos_; pos_ < sql_.size(); ++pos_) {
            if (sql_[pos_] != '\'') {
                out += sql_[pos_];
            } else if (pos_ + 1 < sql_.size() && sql_[pos_ + 1] == '\'') {
                out += '\'';
                ++pos_;
            } else {
                ++pos_;
                return true;
            }
        }
        return false;
    }

    bool atEnd() {
        skipSpace();
        return pos_ == sql_.size();
    }

  private:
    std::string_view sql_;
    std::size_t pos_ = 0;
};

}  // namespace

bool isClientDateModel(std::string_view model) {
    for (std::string_view m : kClientModels)
        if (equalsIgnoringCase(m, model)) return true;
    return false;
}

bool dateModelHasMonthName(std::string_view model) {
    for (std::size_t i = 0; i + 3 <= model.size(); ++i)
        if (equalsIgnoringCase(model.substr(i, 3), "MON")) return true;
    return false;
}

std::span<const std::string_view> clientDateModels() { return kClientModels; }

ClientDateModel compileClientDateModel(std::string_view model) {
    using K = ClientDateModel::Kind;
    static constexpr std::pair<std::string_view, K> kElements[] = {
        {"YYYY", K::Year4}, {"YY", K::Year2},    {"RR", K::Year2},  {"MON", K::MonthName}, {"MM", K::Month},
        {"DD", K::Day},     {"HH24", K::Hour24}, {"MI", K::Minute}, {"SS", K::Second},
    };
    ClientDateModel out;
    std::size_t i = 0;
    while (i < model.size()) {
        std::string_view rest = model.substr(i);
        ClientDateModel::Item item;
        std::size_t length = 1;
        item.literal = model[i];
        for (const auto& [spelling, kind] : kElements) {
            if (!startsWithIgnoringCase(rest, spelling)) continue;
            item.kind = kind;
            length = spelling.size();
            // Spelled words follow the element's case: MON -> DEC, Mon -> Dec, mon -> dec.
            item.lowerFirst = rest[0] >= 'a' && rest[0] <= 'z';
            item.lowerRest = item.lowerFirst || (rest[1] >= 'a' && rest[1] <= 'z');
            break;
        }
        out.items.push_back(item);
        i += length;
    }
    return out;
}

void formatClientDate(const OciDateParts& date, const ClientDateModel& model, char* out, std::size_t size) {
    if (size == 0) return;
    std::size_t n = 0;
    auto put = [&](char c) {
        if (n + 1 < size) out[n++] = c;
    };
    // Zero-padded to `digits`; runs for every DATE read, hence no printf.
    auto number = [&](int value, int digits) {
        char buf[16];
        int len = 0;
        if (value >= 0 && value < (digits == 4 ? 10000 : 100)) {
            for (int k = digits - 1; k >= 0; --k, value /= 10) buf[k] = static_cast<char>('0' + value % 10);
            len = digits;
        } else {
            len = std::snprintf(buf, sizeof buf, "%0*d", digits, value);
        }
        for (int k = 0; k < len; ++k) put(buf[k]);
    };
    using K = ClientDateModel::Kind;
    for (const ClientDateModel::Item& item : model.items) {
        switch (item.kind) {
            case K::Literal:
                put(item.literal);
                break;
            case K::Year4:
                number(date.year, 4);
                break;
            case K::Year2:
                number(date.year % 100, 2);
                break;
            case K::Month:
                number(date.month, 2);
                break;
            case K::Day:
                number(date.day, 2);
                break;
            case K::Hour24:
                number(date.hour, 2);
                break;
            case K::Minute:
                number(date.minute, 2);
                break;
            case K::Second:
                number(date.second, 2);
                break;
            case K::MonthName: {
                const char* name = date.month >= 1 && date.month <= 12 ? kMonths[date.month - 1] : "";
                for (std::size_t k = 0; name[k] != '\0'; ++k)
                    put((k == 0 ? item.lowerFirst : item.lowerRest) ? asciiLower(name[k]) : name[k]);
                break;
            }
        }
    }
    out[n] = '\0';
}

void formatClientDate(const OciDateParts& date, std::string_view model, char* out, std::size_t size) {
    formatClientDate(date, compileClientDateModel(model), out, size);
}

DateFormatChange dateFormatChangeOf(std::string_view sql, std::string& model) {
    Scanner s(sql);
    std::string_view first = s.word();
    // A PL/SQL block or call may change the session's settings out of sight.
    if (equalsIgnoringCase(first, "BEGIN") || equalsIgnoringCase(first, "DECLARE") ||
        equalsIgnoringCase(first, "CALL"))
        return DateFormatChange::Unknown;
    if (!equalsIgnoringCase(first, "ALTER") || !equalsIgnoringCase(s.word(), "SESSION"))
        return DateFormatChange::None;
    std::string value;
    if (equalsIgnoringCase(s.word(), "SET") && equalsIgnoringCase(s.word(), "NLS_DATE_FORMAT") &&
        s.symbol('=') && s.literal(value) && s.atEnd()) {
        model = value;
        return DateFormatChange::Set;
    }
    return DateFormatChange::Unknown;
}

}  // namespace ruko::db

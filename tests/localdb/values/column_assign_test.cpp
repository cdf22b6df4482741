// Assignment to columns: conversions per column type and the exact error texts.
#include "localdb/types/column_assign.h"

#include <gtest/gtest.h>

#include "localdb/common/ora_types.h"
#include "localdb/types/number_arith.h"
#include "localdb/types/number_bytes.h"

namespace localdb {
namespace {

using Kind = SqlValue::Kind;

SqlValue text(std::string_view s) { return SqlValue{Kind::Text, 0, 0.0, s}; }
SqlValue integer(std::int64_t i) { return SqlValue{Kind::Integer, i, 0.0, {}}; }
SqlValue real(double d) { return SqlValue{Kind::Real, 0, d, {}}; }
SqlValue blob(std::string_view s) { return SqlValue{Kind::Blob, 0, 0.0, s}; }

class ColumnAssign : public ::testing::Test {
  protected:
    ColumnAssign() {
        OraError err;
        compileDateFormat("RR-MM-DD", nls_, err);
    }
    ColumnTarget column(std::uint16_t type, int length = 0, int precision = -1, int scale = -1) const {
        return ColumnTarget{"SCOTT", "EMP", "ENAME", type, length, precision, scale};
    }
    // The stored value as text ("NULL", a NUMBER column's encoded number as Oracle prints it,
    // other blobs in hex), or the error text.
    std::string assign(const ColumnTarget& t, const SqlValue& v, std::uint16_t sourceType = 0) {
        StoredValue out;
        OraError err;
        if (!assignToColumn(t, v, sourceType, nls_, DateTime{2026, 12, 20, 0, 0, 0}, out, err))
            return err.text();
        switch (out.kind) {
            case Kind::Null:
                return "NULL";
            case Kind::Integer:
                return "int " + std::to_string(out.i);
            case Kind::Real:
                return "real " + std::to_string(out.d);
            case Kind::Text:
                return "'" + out.bytes + "'";
            case Kind::Blob: {
                Decimal number;
                if (t.type == kOraNumber &&
                    decodeNumber(reinterpret_cast<const unsigned char*>(out.bytes.data()), out.bytes.size(), number))
                    return "num " + decimalText(number);
                std::string hex = "blob ";
                for (unsigned char c : out.bytes)
                    hex += "0123456789ABCDEF"[c >> 4], hex += "0123456789ABCDEF"[c & 15];
                return hex;
            }
        }
        return "?";
    }
    DateFormat nls_;
};

TEST_F(ColumnAssign, CharacterColumnsCheckBytes) {
    const ColumnTarget v10 = column(kOraVarchar2, 10);
    EXPECT_EQ(assign(v10, text("SMITH")), "'SMITH'");
    EXPECT_EQ(assign(v10, text("")), "NULL");
    EXPECT_EQ(assign(v10, SqlValue{}), "NULL");
    EXPECT_EQ(assign(v10, text("ABCDEFGHIJKL")),
              "ORA-12899: value too large for column \"SCOTT\".\"EMP\".\"ENAME\" (actual: 12, maximum: 10)");
    // Four Japanese characters are twelve bytes.
    EXPECT_EQ(assign(v10, text("日本語字")),
              "ORA-12899: value too large for column \"SCOTT\".\"EMP\".\"ENAME\" (actual: 12, maximum: 10)");
    EXPECT_EQ(assign(v10, integer(-42)), "'-42'");
    EXPECT_EQ(assign(v10, real(0.5)), "'.5'");
    EXPECT_EQ(assign(v10, text("2020-03-05 00:00:00"), kOraDate), "'20-03-05'");
    EXPECT_EQ(assign(v10, blob("\x01\xAB")), "'01AB'");
    EXPECT_EQ(assign(column(kOraChar, 5), text("ab")), "'ab   '");
    EXPECT_EQ(assign(column(kOraChar, 2), text("abc")),
              "ORA-12899: value too large for column \"SCOTT\".\"EMP\".\"ENAME\" (actual: 3, maximum: 2)");
    EXPECT_EQ(assign(column(kOraLong), text(std::string(5000, 'x'))).size(), 5002u);
}

TEST_F(ColumnAssign, NumberColumnsRoundAndCheck) {
    EXPECT_EQ(assign(column(kOraNumber, 22, 3, 0), real(123.89)), "num 124");
    EXPECT_EQ(assign(column(kOraNumber, 22, 6, 1), text("123.89")), "num 123.9");
    EXPECT_EQ(assign(column(kOraNumber, 22, 4, 2), real(123.89)),
              "ORA-01438: value larger than specified precision allowed for this column");
    EXPECT_EQ(assign(column(kOraNumber, 22, 6, -2), real(123.89)), "num 100");
    EXPECT_EQ(assign(column(kOraNumber, 22), text(" 1e3 ")), "num 1000");
    EXPECT_EQ(assign(column(kOraNumber, 22), text("12.5")), "num 12.5");
    EXPECT_EQ(assign(column(kOraNumber, 22, -1, 0), real(2.5)), "num 3");        // INTEGER
    EXPECT_EQ(assign(column(kOraNumber, 22, -1, 2), real(1.2345)), "num 1.23");  // NUMBER(*,2)
    EXPECT_EQ(assign(column(kOraNumber, 22, 5, -1), real(123.456)), "num 120");  // FLOAT(5)
    EXPECT_EQ(assign(column(kOraNumber, 22), text("abc")), "ORA-01722: invalid number");
    EXPECT_EQ(assign(column(kOraNumber, 22), text("")), "NULL");
    EXPECT_EQ(assign(column(kOraNumber, 22), text("2020-03-05 00:00:00"), kOraDate),
              "ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
    EXPECT_EQ(assign(column(kOraNumber, 22), blob("\x01")),
              "ORA-00932: inconsistent datatypes: expected NUMBER got BINARY");
    EXPECT_EQ(assign(column(kOraNumber, 22), real(1.0 / 0.0)), "ORA-01426: numeric overflow");
}

TEST_F(ColumnAssign, DateColumnsReadNlsFormat) {
    const ColumnTarget d = column(kOraDate, 7);
    EXPECT_EQ(assign(d, text("2020-03-05 14:07:09"), kOraDate), "'2020-03-05 14:07:09'");
    EXPECT_EQ(assign(d, text("20-03-05")), "'2020-03-05 00:00:00'");
    EXPECT_EQ(assign(d, text("20-03-05"), kOraVarchar2), "'2020-03-05 00:00:00'");
    EXPECT_EQ(assign(d, text("2020-03-05 14:07:09"), kOraVarchar2),
              "ORA-01830: date format picture ends before converting entire input string");
    EXPECT_EQ(assign(d, text("20-13-05")), "ORA-01843: not a valid month");
    EXPECT_EQ(assign(d, integer(5)), "ORA-00932: inconsistent datatypes: expected DATE got NUMBER");
    EXPECT_EQ(assign(d, text("")), "NULL");
}

TEST_F(ColumnAssign, RawColumnsTakeBytesOrHex) {
    const ColumnTarget r = column(kOraRaw, 2);
    EXPECT_EQ(assign(r, text("ab01")), "blob AB01");
    EXPECT_EQ(assign(r, text("abc")), "blob 0ABC");
    EXPECT_EQ(assign(r, text("xyz")), "ORA-01465: invalid hex number");
    EXPECT_EQ(assign(r, blob("\x01\x02\x03")),
              "ORA-12899: value too large for column \"SCOTT\".\"EMP\".\"ENAME\" (actual: 3, maximum: 2)");
    EXPECT_EQ(assign(column(kOraLongRaw), blob("\x01\x02\x03")), "blob 010203");
}

}  // namespace
}  // namespace localdb

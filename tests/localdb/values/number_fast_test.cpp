// The exact fast NUMBER paths against the general ones: for every pair of a table of edge
// values (and a random sweep), the fast sum, difference, product, negation and text must be
// byte for byte what the decimal path gives, the fast decoder must decline exactly the
// values it cannot hold, and a column must take a value unchanged exactly when the general
// fitting leaves its bytes as they are.
#include "localdb/types/number_fast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "localdb/common/ora_types.h"
#include "localdb/types/column_assign.h"
#include "localdb/types/number_arith.h"

namespace localdb {
namespace {

std::vector<int> bytesOf(const NumberBytes& b) { return std::vector<int>(b.bytes, b.bytes + b.size); }

// What the SQL functions return on the general path: the result kept to Oracle's precision
// and encoded; empty on an error.
std::vector<int> general(bool (*op)(const Decimal&, const Decimal&, Decimal&, OraError&), const Decimal& a,
                         const Decimal& b) {
    Decimal r;
    OraError err;
    if (!op(a, b, r, err) || !keepPrecision(r, err)) return {};
    return bytesOf(encodeNumber(r));
}

struct Operand {
    Decimal exact;
    SmallNumber small;
    bool isSmall = false;
};

Operand fromText(const std::string& text) {
    Operand o;
    OraError err;
    EXPECT_TRUE(parseDecimal(text, o.exact, err)) << text;
    const NumberBytes b = encodeNumber(o.exact);
    o.isSmall = decodeSmall(b.bytes, b.size, o.small);
    return o;
}

Operand fromInt(std::int64_t v) { return {decimalOf(v), SmallNumber{v, 0}, true}; }

// Any coefficient and scale, odd scales and trailing zeros included (the decoder gives even
// scales only).
Operand fromScaled(std::int64_t coef, int scale) {
    Operand o;
    OraError err;
    EXPECT_TRUE(parseDecimal(std::to_string(coef) + "e-" + std::to_string(scale), o.exact, err));
    o.small = {coef, scale};
    o.isSmall = true;
    return o;
}

// Every operation on a pair of small operands, against the general path.
void checkPair(const Operand& a, const Operand& b, const std::string& label) {
    ASSERT_EQ(bytesOf(addSmall(a.small, b.small)), general(addDecimal, a.exact, b.exact)) << label << " +";
    ASSERT_EQ(bytesOf(subtractSmall(a.small, b.small)), general(subtractDecimal, a.exact, b.exact))
        << label << " -";
    ASSERT_EQ(bytesOf(multiplySmall(a.small, b.small)), general(multiplyDecimal, a.exact, b.exact))
        << label << " *";
}

// The text straight from the bytes is decimalText's, or declined for the exponent form only.
void checkText(const Decimal& d, const std::string& label) {
    const NumberBytes b = encodeNumber(d);
    std::string text;
    const std::string expected = decimalText(d);
    if (plainNumberText(b.bytes, b.size, text))
        ASSERT_EQ(text, expected) << label;
    else
        ASSERT_NE(expected.find('E'), std::string::npos) << label;
}

void checkSingle(const Operand& a, const std::string& label) {
    ASSERT_EQ(bytesOf(negateSmall(a.small)), bytesOf(encodeNumber(negateDecimal(a.exact)))) << label;
}

TEST(NumberFast, EdgeValuesMatchTheGeneralPath) {
    struct Case {
        const char* text;
        bool small;  // whether the fast decoder takes it
    };
    const Case cases[] = {
        {"0", true},
        {"-0", true},
        {"1", true},
        {"-1", true},
        {"99", true},
        {"100", true},
        {"-100", true},
        {".01", true},
        {"-.01", true},
        {".99", true},
        {"-99.99", true},
        {"1.01", true},
        {"1.5", true},
        {"-1.5", true},
        {"-.05", true},
        {"123.45", true},
        {"-123.45", true},
        {"12345678.9", true},
        {"999999999999999999", true},
        {"-999999999999999999", true},
        {".999999999999999999", true},
        {".000000000000000001", true},
        {"-.000000000000000001", true},
        {"100000000000000000", true},
        {"1000000000000000000", false},
        {"1234567890123456789", false},
        {".0000000000000000001", false},
        {"1.0000000000000000001", false},
        {"99999999999999999999999999999999999999", false},
        {"-99999999999999999999999999999999999999", false},
        {"1e125", false},
        {"-9.99e125", false},
        {"1e-130", false},
        {"-1e-130", false},
        {"1e39", false},
        {"1e40", false},
        {"1.5e-39", false},
        {"-1234567890123456789012345678901234567.8", false},
    };
    std::vector<Operand> operands;
    std::vector<std::string> labels;
    for (const Case& c : cases) {
        operands.push_back(fromText(c.text));
        labels.push_back(c.text);
        EXPECT_EQ(operands.back().isSmall, c.small) << c.text;
    }
    // Native integers take the fast path at any size; their products pass 64 bits, and those of
    // 2^32 - 1, 2^32 and 2^32 + 1 fall on either side of 2^64, where the pairs change arithmetic.
    for (std::int64_t v : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                           std::int64_t{-9999999999999999}, std::int64_t{1} << 40,
                           (std::int64_t{1} << 32) - 1, std::int64_t{1} << 32, (std::int64_t{1} << 32) + 1}) {
        operands.push_back(fromInt(v));
        labels.push_back(std::to_string(v));
    }
    for (std::size_t i = 0; i < operands.size(); ++i) {
        checkText(operands[i].exact, labels[i]);
        if (!operands[i].isSmall) continue;
        checkSingle(operands[i], labels[i]);
        for (std::size_t j = 0; j < operands.size(); ++j)
            if (operands[j].isSmall) checkPair(operands[i], operands[j], labels[i] + " and " + labels[j]);
    }
}

TEST(NumberFast, RandomSmallValuesMatchTheGeneralPath) {
    std::mt19937_64 rng(20261220);
    auto randomText = [&] {
        std::string s = rng() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(rng() % 19);
        std::string d;
        for (int k = 0; k < digits; ++k) d.push_back(static_cast<char>('0' + rng() % 10));
        const int point = static_cast<int>(rng() % static_cast<unsigned>(digits + 1));
        return s + d.substr(0, static_cast<std::size_t>(point)) + "." +
               d.substr(static_cast<std::size_t>(point)) + "e" +
               std::to_string(static_cast<int>(rng() % 21) - 10);
    };
    int small = 0;
    for (int k = 0; k < 20000; ++k) {
        const std::string ta = randomText(), tb = randomText();
        const Operand a = fromText(ta), b = fromText(tb);
        checkText(a.exact, ta);
        if (!a.isSmall || !b.isSmall) continue;
        ++small;
        checkSingle(a, ta);
        checkPair(a, b, ta + " and " + tb);
    }
    // The sweep must reach the fast path often enough to mean something.
    EXPECT_GT(small, 2000);
    for (int k = 0; k < 20000; ++k) {
        auto coef = [&] {
            const auto v = static_cast<std::int64_t>(rng() % 1000000000000000000ull);
            return static_cast<std::int64_t>(v / kPowersOfTen[rng() % 19] * (rng() % 2 ? -1 : 1));
        };
        const Operand a = fromScaled(coef(), static_cast<int>(rng() % 19));
        const Operand b = fromScaled(coef(), static_cast<int>(rng() % 19));
        const std::string label = decimalText(a.exact) + " and " + decimalText(b.exact);
        checkSingle(a, label);
        checkPair(a, b, label);
    }
}

TEST(NumberFast, TextOfAnyValueAndOfMalformedBytes) {
    std::mt19937_64 rng(7);
    for (int k = 0; k < 20000; ++k) {
        std::string t = rng() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(rng() % 40);
        for (int d = 0; d < digits; ++d) t.push_back(static_cast<char>('0' + rng() % 10));
        t += "e" + std::to_string(static_cast<int>(rng() % 250) - 125);
        Decimal d;
        OraError err;
        if (parseDecimal(t, d, err)) checkText(d, t);
    }
    // What decodeNumber refuses is refused here too, so that its caller prints it as bytes.
    const std::vector<std::vector<unsigned char>> bad = {{0xC1},      {0xC1, 2, 1},    {0xC1, 1, 2},
                                                         {0x3E, 100}, {0x3E, 0x66},    {0xC1, 0},
                                                         {0xC1, 102}, {0x3E, 1, 0x66}, {0x81}};
    for (const auto& b : bad) {
        std::string text;
        Decimal d;
        EXPECT_FALSE(decodeNumber(b.data(), b.size(), d));
        EXPECT_FALSE(plainNumberText(b.data(), b.size(), text)) << text;
    }
}

struct Column {
    int precision, scale;  // -1: not given, as ColumnTarget holds them
};

// What the general path stores for `d` in the column: the value rounded and checked as
// toNumber does after its own shortcut; empty on an error.
std::vector<int> fitted(Decimal d, const Column& c) {
    OraError err;
    if (c.precision >= 0 && c.scale == -1)
        fitFloatDecimal(d, c.precision);
    else if (!fitDecimal(d, c.precision >= 0 ? c.precision : (c.scale != -1 ? 38 : -1), c.scale, err))
        return {};
    if (!keepPrecision(d, err)) return {};
    return bytesOf(encodeNumber(d));
}

// The fast check takes a value exactly when the general path keeps its bytes; FLOAT(b) never.
// Where it takes one, the whole column assignment gives those very bytes too. True when taken.
bool checkFit(const Decimal& d, const Column& c, const std::string& label) {
    const NumberBytes b = encodeNumber(d);
    const bool fast = fitsNumberColumn(b.bytes, b.size, c.precision, c.scale);
    const std::string where =
        label + " into (" + std::to_string(c.precision) + "," + std::to_string(c.scale) + ")";
    if (c.precision >= 0 && c.scale == -1) {
        EXPECT_FALSE(fast) << where;
        return false;
    }
    EXPECT_EQ(fast, fitted(d, c) == bytesOf(b)) << where;
    if (fast) {
        const ColumnTarget t{"S", "T", "C", kOraNumber, 22, c.precision, c.scale};
        const std::string_view bytes(reinterpret_cast<const char*>(b.bytes), b.size);
        StoredValue out;
        OraError err;
        EXPECT_TRUE(assignToColumn(t, SqlValue{SqlValue::Kind::Blob, 0, 0.0, bytes}, kOraNumber, DateFormat{},
                                   DateTime{}, out, err))
            << where << ": " << err.text();
        EXPECT_EQ(out.bytes, std::string(bytes)) << where;
    }
    return fast;
}

// NUMBER, NUMBER(*,0) (as INTEGER), NUMBER(*,2), NUMBER(p,s) with negative scales and scales
// past the precision, then FLOAT(126), FLOAT(1) and FLOAT(53).
const Column kColumns[] = {{-1, -1}, {-1, 0},  {-1, 2},   {5, 2},  {9, 2},  {3, 0},    {1, 0},
                           {38, 0},  {38, 10}, {38, 38},  {5, -2}, {2, -3}, {38, -84}, {2, 5},
                           {4, 5},   {3, 127}, {126, -1}, {1, -1}, {53, -1}};

TEST(NumberFast, ColumnTakesExactlyTheValuesTheGeneralFitKeeps) {
    const char* values[] = {
        "0",
        "1",
        "-1",
        "999.99",
        "-999.99",
        "1000",
        "-1000",
        "999.995",
        "999.994",
        "-999.995",
        "-999.994",
        "12.345",
        "12.3",
        ".5",
        "-.5",
        "1.5",
        "-1.5",
        "2.5",
        "-2.5",
        "99950",
        "99949",
        "-99950",
        "100",
        "12300",
        "12345",
        "-12350",
        "9",
        "10",
        "99",
        "-9",
        "-10",
        ".00012",
        ".0012",
        ".01234",
        ".1234",
        "-.00012",
        ".000001",
        "999999999999999999",
        "99999999999999999999999999999999999999",
        "-99999999999999999999999999999999999999",
        "999999999999999999999999999999999999999",
        "1234567890123456789012345678901234567890",
        ".12345678901234567890123456789012345678",
        "-.1234567890123456789012345678901234567890",
        "1e125",
        "-1e125",
        "9.999999999999999999999999999999999999999e125",
        "-9.99e125",
        "1e-130",
        "-1e-130",
        "1.5e-39",
        "1e84",
        "1e85",
        "-1e84",
        "5e-128",
        "1e38",
    };
    int taken = 0;
    for (const char* v : values) {
        Decimal d;
        OraError err;
        ASSERT_TRUE(parseDecimal(v, d, err)) << v;
        for (const Column& c : kColumns) taken += checkFit(d, c, v) ? 1 : 0;
    }
    // Zero, and what NUMBER takes as it is, at the least; the table must reach both answers.
    EXPECT_GT(taken, static_cast<int>(std::size(values)));
    // The bytes of what is not a canonical NUMBER are no value any column takes as it is.
    const std::vector<std::vector<unsigned char>> bad = {
        {0xC1},      {0xC1, 2, 1},    {0xC1, 1, 2}, {0x3E, 100}, {0x3E, 0x66}, {0xC1, 0},
        {0xC1, 102}, {0x3E, 1, 0x66}, {0x81},       {},          {0x7F}};
    for (const auto& b : bad)
        for (const Column& c : kColumns)
            EXPECT_FALSE(fitsNumberColumn(b.data(), b.size(), c.precision, c.scale));
}

TEST(NumberFast, RandomValuesIntoRandomColumns) {
    std::mt19937_64 rng(1438);
    int taken = 0, refused = 0;
    for (int k = 0; k < 40000; ++k) {
        std::string t = rng() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(rng() % 40);
        for (int d = 0; d < digits; ++d) t.push_back(static_cast<char>('0' + rng() % 10));
        // Mostly values a column of at most 38 digits around the point can hold, sometimes any.
        const int exponent =
            rng() % 8 ? static_cast<int>(rng() % 40) - 20 - digits : static_cast<int>(rng() % 250) - 125;
        t += "e" + std::to_string(exponent);
        Decimal d;
        OraError err;
        if (!parseDecimal(t, d, err)) continue;
        const int precision = rng() % 10 ? 1 + static_cast<int>(rng() % 38) : -1;
        const int scale = rng() % 10 ? static_cast<int>(rng() % 60) - 20 : -1;
        if (checkFit(d, Column{precision, scale}, t))
            ++taken;
        else
            ++refused;
    }
    EXPECT_GT(taken, 4000);
    EXPECT_GT(refused, 4000);
}

}  // namespace
}  // namespace localdb

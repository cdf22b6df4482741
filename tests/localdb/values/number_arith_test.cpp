// Exact NUMBER values: the byte form's order and canonical shape (checked against GMP's
// rationals), reading and printing, Oracle's 40-digit results, range and NUMBER(p,s).
#include "localdb/types/number_arith.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "localdb/types/number_bytes.h"

namespace localdb {
namespace {

Decimal dec(std::string_view text) {
    Decimal d;
    OraError err;
    EXPECT_TRUE(parseDecimal(text, d, err)) << text << ": " << err.text();
    return d;
}

// The exact rational of a decimal, independent of the code under test.
mpq_class rational(const Decimal& d) {
    if (d.isZero()) return 0;
    mpz_class coef(d.digits, 10);
    const long e = d.exp - static_cast<long>(d.digits.size());
    mpz_class ten;
    mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(e < 0 ? -e : e));
    mpq_class q = e < 0 ? mpq_class(coef, ten) : mpq_class(coef * ten);
    q.canonicalize();
    return d.negative ? mpq_class(-q) : q;
}

int memcmpOrder(const NumberBytes& a, const NumberBytes& b) {
    const int c = std::memcmp(a.bytes, b.bytes, std::min(a.size, b.size));
    if (c != 0) return c < 0 ? -1 : 1;
    return a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
}

std::string randomNumberText(std::mt19937_64& rng) {
    std::string s;
    if (rng() % 2) s.push_back('-');
    const int digits = 1 + static_cast<int>(rng() % 40);
    for (int k = 0; k < digits; ++k) s.push_back(static_cast<char>('0' + rng() % 10));
    s += "e" + std::to_string(static_cast<int>(rng() % 200) - 120);
    return s;
}

TEST(NumberBytes, MemcmpOrderIsNumericOrderAndBytesRoundTrip) {
    std::mt19937_64 rng(20261220);
    for (int k = 0; k < 10000; ++k) {
        const Decimal a = dec(randomNumberText(rng));
        // Neighbours that differ late in the digits matter most: derive b from a half the time.
        Decimal b = dec(randomNumberText(rng));
        if (k % 2 && !a.isZero()) {
            std::string t = (a.negative ? "-." : ".") + a.digits;
            t[t.size() - 1 - rng() % std::min<std::size_t>(3, a.digits.size())] = static_cast<char>('0' + rng() % 10);
            b = dec(t + "e" + std::to_string(a.exp));
        }
        const NumberBytes ea = encodeNumber(a), eb = encodeNumber(b);
        const int expected = cmp(rational(a), rational(b));
        ASSERT_EQ(memcmpOrder(ea, eb), expected < 0 ? -1 : (expected > 0 ? 1 : 0))
            << decimalText(a) << " vs " << decimalText(b);
        ASSERT_EQ(compareDecimal(a, b), expected < 0 ? -1 : (expected > 0 ? 1 : 0));
        Decimal back;
        ASSERT_TRUE(decodeNumber(ea.bytes, ea.size, back)) << decimalText(a);
        ASSERT_EQ(back, a);
        ASSERT_LE(ea.size, 21);
        std::int64_t coef = 0;
        int scale = 0;
        if (decodeSmallNumber(ea.bytes, ea.size, coef, scale)) {
            mpz_class ten;
            mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(scale));
            mpq_class q(mpz_class(std::to_string(coef)), ten);
            q.canonicalize();
            ASSERT_EQ(q, rational(a)) << decimalText(a);
        } else {
            const int decimals = static_cast<int>(a.digits.size()) - a.exp;
            const int pairs = ea.size - 1 - (a.negative && ea.size < 21 ? 1 : 0);
            ASSERT_TRUE(pairs > 9 || a.exp > 18 || decimals > 18) << decimalText(a);
        }
    }
}

TEST(NumberBytes, CanonicalForms) {
    struct Case {
        const char* text;
        std::vector<int> bytes;
    };
    const Case cases[] = {
        {"0", {0x80}},
        {"-0", {0x80}},
        {"0e-500", {0x80}},
        {"1", {0xC1, 2}},
        {"100", {0xC2, 2}},
        {"1000.00", {0xC2, 11}},
        {"-1", {0x3E, 100, 0x66}},
        {"123.45", {0xC2, 2, 24, 46}},
        {"-123.45", {0x3D, 100, 78, 56, 0x66}},
        {"1e-130", {0x80, 2}},
        {"-1e-130", {0x7F, 100, 0x66}},
    };
    for (const Case& c : cases) {
        const NumberBytes b = encodeNumber(dec(c.text));
        EXPECT_EQ(std::vector<int>(b.bytes, b.bytes + b.size), c.bytes) << c.text;
    }
    // Not canonical: trailing zero pair, leading zero pair, missing negative end, bad digit.
    const std::vector<std::vector<unsigned char>> bad = {
        {}, {0xC1}, {0xC1, 2, 1}, {0xC1, 1, 2}, {0x3E, 100}, {0xC1, 0}, {0xC1, 102}, {0x3E, 1, 0x66}, {0x81}};
    for (const auto& b : bad) {
        Decimal d;
        EXPECT_FALSE(decodeNumber(b.data(), b.size(), d)) << b.size();
    }
}

TEST(NumberArith, OracleResults) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* result;
    };
    const Case cases[] = {
        {"1.15", '*', "7000", "8050"},
        {".1", '+', ".2", ".3"},
        {"7000", '*', "12", "84000"},
        {"84000", '*', "1.15", "96600"},
        {"1", '/', "3", ".3333333333333333333333333333333333333333"},
        {"2", '/', "3", ".6666666666666666666666666666666666666667"},
        {"10", '/', "3", "3.33333333333333333333333333333333333333"},
        {"-1", '/', "3", "-.3333333333333333333333333333333333333333"},
        {"7", '/', "2", "3.5"},
        {"12345678901234567890", '+', "1", "12345678901234567891"},
        {"99999999999999999999999999999999999999", '+', "1", "100000000000000000000000000000000000000"},
        {"9223372036854775807", '*', "9223372036854775807", "85070591730234615847396907784232501249"},
        {"1", '-', "1", "0"},
        {"0", '*', "-1", "0"},
        {"1e125", '*', "9", "9E+125"},
        {"1e-100", '*', "1e-40", "0"},
        {"-7", '%', "3", "-1"},
        {"7", '%', "-3", "1"},
        {"7.5", '%', "2", "1.5"},
        {"5", '%', "0", "5"},
        {"2", '^', "10", "1024"},
        {"2", '^', "-2", ".25"},
        {"1.1", '^', "2", "1.21"},
        {"-3", '^', "3", "-27"},
    };
    for (const Case& c : cases) {
        const Decimal a = dec(c.a), b = dec(c.b);
        Decimal r;
        OraError err;
        bool ok = false;
        switch (c.op) {
            case '+': ok = addDecimal(a, b, r, err); break;
            case '-': ok = subtractDecimal(a, b, r, err); break;
            case '*': ok = multiplyDecimal(a, b, r, err); break;
            case '/': ok = divideDecimal(a, b, r, err); break;
            case '%': ok = modDecimal(a, b, r, err); break;
            case '^': {
                std::int64_t n = 0;
                ASSERT_TRUE(truncatedInt64(b, n));
                ok = powerDecimal(a, n, r, err);
                break;
            }
        }
        ASSERT_TRUE(ok) << c.a << c.op << c.b << ": " << err.text();
        EXPECT_EQ(decimalText(r), c.result) << c.a << c.op << c.b;
    }
}

TEST(NumberArith, DivisionMatchesExactRationalRoundedHalfUp) {
    std::mt19937_64 rng(7);
    for (int k = 0; k < 3000; ++k) {
        const Decimal a = dec(std::to_string(static_cast<long long>(rng() % 2000000) - 1000000));
        const Decimal b = dec(std::to_string(1 + rng() % 99999) + "e-" + std::to_string(rng() % 6));
        Decimal q;
        OraError err;
        ASSERT_TRUE(divideDecimal(a, b, q, err));
        // |exact - q| is at most half a unit of q's last kept place.
        const mpq_class exact = rational(a) / rational(b);
        const mpq_class diff = abs(exact - rational(q));
        if (q.isZero()) {
            EXPECT_EQ(exact, 0);
            continue;
        }
        const long pair = q.exp - 1 >= 0 ? (q.exp - 1) / 2 : -((-(q.exp - 1) + 1) / 2);
        const long lowest = 2 * pair - 38;
        mpz_class ten;
        mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(-lowest > 0 ? -lowest : lowest));
        const mpq_class halfUnit = lowest < 0 ? mpq_class(1, ten * 2) : mpq_class(ten, 2);
        EXPECT_LE(diff, halfUnit) << decimalText(a) << "/" << decimalText(b) << " = " << decimalText(q);
    }
}

TEST(NumberArith, RangeAndPrecision) {
    Decimal d;
    OraError err;
    EXPECT_FALSE(parseDecimal("1e126", d, err));
    EXPECT_EQ(err.code, 1426);
    ASSERT_TRUE(parseDecimal("9.99e125", d, err));
    EXPECT_FALSE(multiplyDecimal(d, dec("10"), d, err));
    EXPECT_EQ(err.code, 1426);
    ASSERT_TRUE(parseDecimal("1e-131", d, err));
    EXPECT_TRUE(d.isZero());
    EXPECT_EQ(decimalText(dec("1e-130")), "1E-130");
    EXPECT_EQ(decimalText(dec("123456789012345678901234567890123456")), "123456789012345678901234567890123456");
    // A literal longer than 20 pairs is rounded at the digit after them.
    EXPECT_EQ(decimalText(dec("1.23456789012345678901234567890123456789012345")),
              "1.23456789012345678901234567890123456789");
    EXPECT_EQ(decimalText(dec("98.76543210987654321098765432109876543219876")),
              "98.7654321098765432109876543210987654322");
    EXPECT_EQ(decimalText(dec("1e40")), "1E+40");
    EXPECT_EQ(decimalText(dec("1e39")), "1000000000000000000000000000000000000000");
    EXPECT_EQ(decimalText(dec("-1.25e-40")), "-1.25E-40");
    EXPECT_EQ(decimalText(dec(".000001")), ".000001");
}

TEST(NumberArith, FitsPrecisionAndScale) {
    struct Case {
        const char* value;
        int precision, scale;
        const char* stored;  // nullptr: ORA-01438
    };
    const Case cases[] = {
        {"12345678901234567890", 20, 0, "12345678901234567890"},
        {"123456789012345678901", 20, 0, nullptr},
        {"123.456", 5, 2, "123.46"},
        {"999.995", 5, 2, nullptr},
        {"-0.005", 3, 2, "-.01"},
        {"0.004", 3, 2, "0"},
        {"12345", 3, -2, "12300"},
        {"123456", 3, -2, nullptr},
        {"0.00012345", 3, 5, ".00012"},
        {"0.0012", 3, 5, ".0012"},
        {"0.012", 3, 5, nullptr},
        {"5", -1, 0, "5"},
    };
    for (const Case& c : cases) {
        Decimal d = dec(c.value);
        OraError err;
        const bool ok = fitDecimal(d, c.precision, c.scale, err);
        if (c.stored) {
            ASSERT_TRUE(ok) << c.value << ": " << err.text();
            EXPECT_EQ(decimalText(d), c.stored) << c.value;
        } else {
            EXPECT_FALSE(ok) << c.value;
            EXPECT_EQ(err.code, 1438) << c.value;
        }
    }
    Decimal f = dec("1.23456789");
    fitFloatDecimal(f, 10);
    EXPECT_EQ(decimalText(f), "1.235");
}

TEST(NumberArith, CeilFloorAndIntegers) {
    EXPECT_EQ(decimalText(ceilDecimal(dec("1.2"))), "2");
    EXPECT_EQ(decimalText(ceilDecimal(dec("-1.2"))), "-1");
    EXPECT_EQ(decimalText(floorDecimal(dec("-1.2"))), "-2");
    EXPECT_EQ(decimalText(floorDecimal(dec("-0.2"))), "-1");
    EXPECT_EQ(decimalText(ceilDecimal(dec("-0.2"))), "0");
    EXPECT_EQ(decimalText(floorDecimal(dec("5"))), "5");
    std::int64_t v = 0;
    EXPECT_TRUE(truncatedInt64(dec("-9223372036854775808"), v));
    EXPECT_EQ(v, INT64_MIN);
    EXPECT_FALSE(truncatedInt64(dec("9223372036854775808"), v));
    EXPECT_TRUE(truncatedInt64(dec("-2.9"), v));
    EXPECT_EQ(v, -2);
}

}  // namespace
}  // namespace localdb

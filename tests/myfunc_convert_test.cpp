// Number <-> text conversions: the exact tables, units that only look like ASCII,
// FloatStr against an exact reference on a large seeded set (ties at the 16th digit
// included), and read/write round trips.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <regex>
#include <string>

#include "util/MyFunc.h"

using MyFunc::FloatStr;
using MyFunc::IntStr;
using MyFunc::StrToFloat0;
using MyFunc::StrToInt0;

namespace {

std::u16string U16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }
std::string Ascii(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}
uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// The general format written out from a digit string and the decimal exponent of its
// first digit: fixed from 1E-4 up to below 1E15, scientific otherwise.
std::string ReferenceFormat(bool negative, std::string digits, int exp10) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string s = negative ? "-" : "";
    if (digits == "0") return "0";
    if (exp10 >= -4 && exp10 <= 14) {
        if (exp10 < 0) {
            s.append("0.").append(static_cast<size_t>(-exp10 - 1), '0').append(digits);
        } else {
            const size_t intDigits = static_cast<size_t>(exp10) + 1;
            if (digits.size() <= intDigits) s.append(digits).append(intDigits - digits.size(), '0');
            else s.append(digits, 0, intDigits).append(".").append(digits, intDigits);
        }
    } else {
        s.append(digits, 0, 1);
        if (digits.size() > 1) s.append(".").append(digits, 1);
        s.append("E").append(std::to_string(exp10));
    }
    return s;
}

// The exact decimal expansion of |v| (every double has at most 767 significant
// digits), rounded by hand to 15 digits with a tie going up.
std::string ReferenceFloatStr(double v) {
    if (v == 0) return "0";
    char buf[900];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 800);
    std::string all(buf, r.ptr);
    const size_t e = all.find('e');
    int exp10 = std::stoi(all.substr(e + 1));
    std::string digits = all.substr(0, 1) + all.substr(2, e - 2);  // drop the point
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int k = 14;
        while (k >= 0 && digits[static_cast<size_t>(k)] == '9') digits[static_cast<size_t>(k--)] = '0';
        if (k >= 0) ++digits[static_cast<size_t>(k)];
        else { digits.insert(digits.begin(), '1'); digits.pop_back(); ++exp10; }
    }
    return ReferenceFormat(v < 0, digits, exp10);
}

}  // namespace

TEST(StrToInt0, Table) {
    struct Row { const char16_t* text; int32_t value; };
    const Row rows[] = {
        {u"12", 12}, {u" 12", 12}, {u"   12", 12}, {u"12 ", 0}, {u"+7", 7}, {u"-7", -7}, {u"  -7", -7},
        {u"007", 7}, {u"0", 0}, {u"-0", 0},
        {u"$1F", 31}, {u"0x1f", 31}, {u"0X1F", 31}, {u"x1f", 31}, {u"X1F", 31}, {u"$abcDEF", 0xABCDEF},
        {u"-$10", -16}, {u"+0x10", 16}, {u" $ff", 255},
        {u"$FFFFFFFF", -1}, {u"$ffffffff", -1}, {u"$0000000000FFFFFFFF", -1}, {u"$80000000", INT32_MIN},
        {u"$7FFFFFFF", INT32_MAX}, {u"$100000000", 0}, {u"-$FFFFFFFF", 1},
        {u"1.5", 0}, {u"1e3", 0},
        {u"2147483647", 2147483647}, {u"2147483648", 0}, {u"-2147483648", INT32_MIN}, {u"-2147483649", 0},
        {u"99999999999999999999", 0}, {u"00000000000000000000042", 42},
        {u"abc", 0}, {u"-", 0}, {u"+", 0}, {u"", 0}, {u" ", 0}, {u"$", 0}, {u"0x", 0}, {u"x", 0}, {u"-$", 0},
        {u"12a", 0}, {u"1 2", 0}, {u"- 12", 0}, {u"--1", 0}, {u"+-1", 0}, {u"\t12", 0}, {u"0xg", 0},
        {u"$-1", 0}, {u"0x 1", 0}, {u"$$1", 0}, {u"0$1", 0},
    };
    for (const Row& r : rows) EXPECT_EQ(StrToInt0(r.text), r.value) << "\"" << Ascii(r.text) << "\"";
}

// Each accepted character beside a UTF-16 unit whose low byte is the same character.
TEST(StrToInt0, UnitsThatOnlyLookLikeAscii) {
    struct Row { const char16_t* good; const char16_t* twin; };
    const Row rows[] = {
        {u"1", u"\u0131"},      // digit 1 / dotless i
        {u"12", u"\uFF11\uFF12"},  // full-width digits
        {u" 12", u"\u012012"},  // blank
        {u" 12", u"\u300012"},  // ideographic blank
        {u"-1", u"\u012D1"},    // minus
        {u"+1", u"\u012B1"},    // plus
        {u"$1f", u"\u01241f"},  // dollar
        {u"x1f", u"\u01781f"},  // x
        {u"$1f", u"$1\u0166"},  // hexadecimal f
        {u"0x1", u"\u0130x1"},  // leading zero of 0x
    };
    for (const Row& r : rows) {
        EXPECT_NE(StrToInt0(r.good), 0) << Ascii(r.good);
        EXPECT_EQ(StrToInt0(r.twin), 0) << Ascii(r.twin);
    }
}

TEST(IntStr, TableAndRoundTrip) {
    struct Row { int32_t value; const char16_t* text; };
    const Row rows[] = {{0, u"0"}, {1, u"1"}, {-1, u"-1"}, {42, u"42"}, {1000000, u"1000000"},
                        {INT32_MAX, u"2147483647"}, {INT32_MIN, u"-2147483648"}};
    for (const Row& r : rows) EXPECT_EQ(IntStr(r.value), r.text);
    std::mt19937 rng(7);
    for (int n = 0; n < 100000; ++n) {
        const int32_t v = static_cast<int32_t>(rng());
        ASSERT_EQ(StrToInt0(IntStr(v)), v);
    }
}

TEST(StrToFloat0, Table) {
    struct Row { const char16_t* text; double value; };
    const Row rows[] = {
        {u"1.5", 1.5}, {u"-.5", -0.5}, {u"1e3", 1000}, {u"1.", 1}, {u" 1.5", 1.5}, {u"  1.5", 1.5},
        {u"1.5 ", 0}, {u"1,5", 0}, {u"-", 0}, {u"", 0},
        {u"+1.5", 1.5}, {u".5", 0.5}, {u"5.", 5}, {u"-5.", -5}, {u"1E3", 1000}, {u"1e+3", 1000}, {u"1E-3", 0.001},
        {u".5e1", 5}, {u"5.e-1", 0.5}, {u"0.1", 0.1}, {u"007.25", 7.25}, {u"1e0000000000000000000001", 10},
        {u"123456789012345678901234567890", 1.2345678901234568e29},
        {u"4.9e-324", 4.9406564584124654e-324}, {u"1e-310", 1e-310},
        {u"1.7976931348623157e308", 1.7976931348623157e308},
        {u"1e400", 0}, {u"-1e400", 0}, {u"1.7976931348623159e308", 0}, {u"1e-400", 0},
        {u"1e99999999999999999999", 0}, {u"0e99999999999999999999", 0},
        {u"inf", 0}, {u"-inf", 0}, {u"Infinity", 0}, {u"nan", 0}, {u"NaN", 0}, {u"0x10", 0}, {u"$10", 0},
        {u".", 0}, {u"-.", 0}, {u".e1", 0}, {u"e5", 0}, {u"1e", 0}, {u"1e+", 0}, {u"1e-", 0}, {u"1e1.5", 0},
        {u"1.5.2", 0}, {u"1 .5", 0}, {u"\t1.5", 0}, {u"1_0", 0}, {u"--1", 0}, {u"+-1", 0}, {u"1d3", 0},
        {u" ", 0}, {u"+", 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Bits(StrToFloat0(r.text)), Bits(r.value)) << "\"" << Ascii(r.text) << "\" gave " << StrToFloat0(r.text);
    EXPECT_TRUE(std::signbit(StrToFloat0(u"-0")));
    EXPECT_TRUE(std::signbit(StrToFloat0(u"-0.0e5")));
}

// Texts longer than any ordinary number still read exactly.
TEST(StrToFloat0, LongTexts) {
    const std::string z150(150, '0'), z120(120, '0'), z200(200, '0'), z300(300, '0');
    EXPECT_EQ(StrToFloat0(U16(std::string("0.").append(z150).append("1"))), 1e-151);
    EXPECT_EQ(StrToFloat0(U16(std::string("1").append(z120))), 1e120);
    EXPECT_EQ(StrToFloat0(U16(std::string("1").append(z120).append(".").append(z200).append("e-120"))), 1.0);
    // Just above the half-way point between 1 and its successor: rounds up only
    // when every digit is taken into account.
    const std::string half = "1.00000000000000011102230246251565404236316680908203125";
    EXPECT_EQ(StrToFloat0(U16(std::string(half).append(z300).append("1"))), std::nextafter(1.0, 2.0));
    EXPECT_EQ(StrToFloat0(U16(half)), 1.0);
    EXPECT_EQ(StrToFloat0(U16(std::string(400, '1').append("x"))), 0.0);
}

TEST(StrToFloat0, UnitsThatOnlyLookLikeAscii) {
    struct Row { const char16_t* good; const char16_t* twin; };
    const Row rows[] = {
        {u"1.5", u"\u0131.5"},     // digit
        {u"1.5", u"1.\u0135"},     // fraction digit
        {u"15", u"\uFF11\uFF15"},  // full-width digits
        {u"1.5", u"1\u012E5"},     // full stop
        {u" 1.5", u"\u01201.5"},   // blank
        {u" 1.5", u"\u30001.5"},   // ideographic blank
        {u"-1.5", u"\u012D1.5"},   // minus
        {u"+1.5", u"\u012B1.5"},   // plus
        {u"1e3", u"1\u01653"},     // e
        {u"1E3", u"1\u01453"},     // E
        {u"1e-3", u"1e\u012D3"},   // exponent minus
        {u"1e3", u"1e\u0133"},     // exponent digit
    };
    for (const Row& r : rows) {
        EXPECT_NE(StrToFloat0(r.good), 0.0) << Ascii(r.good);
        EXPECT_EQ(StrToFloat0(r.twin), 0.0) << Ascii(r.twin);
    }
}

// Every double read back from its shortest text, in every spelling the grammar allows.
TEST(StrToFloat0, RoundTripsEveryDouble) {
    std::mt19937_64 rng(12345);
    char buf[64];
    for (int n = 0; n < 100000; ++n) {
        double v = std::bit_cast<double>(rng());
        if (!std::isfinite(v)) continue;
        const auto r = std::to_chars(buf, buf + sizeof buf, v, n % 2 ? std::chars_format::scientific
                                                                          : std::chars_format::general);
        std::string text(buf, r.ptr);
        ASSERT_EQ(Bits(StrToFloat0(U16(text))), Bits(v)) << text;
        // Same value: upper-case E, a plus sign, leading blanks, no zero before the point.
        std::string variant = text;
        if (const size_t e = variant.find('e'); e != std::string::npos) variant[e] = 'E';
        if (variant[0] != '-') variant = "+" + variant;
        if (variant.compare(variant[0] == '0' ? 0 : 1, 2, "0.") == 0)
            variant.erase(variant[0] == '0' ? 0 : 1, 1);
        variant = "   " + variant;
        ASSERT_EQ(Bits(StrToFloat0(U16(variant))), Bits(v)) << variant;
    }
}

// Short decimals in every spelling, against the library's correctly rounded reader:
// covers the exact shortcut for simple numbers and the edges where it must give way.
TEST(StrToFloat0, ShortDecimalsMatchTheLibraryReader) {
    std::mt19937_64 rng(31337);
    for (int n = 0; n < 200000; ++n) {
        const int count = 1 + static_cast<int>(rng() % 17);
        std::string digits;
        for (int k = 0; k < count; ++k) digits.push_back(static_cast<char>('0' + rng() % 10));
        const size_t point = static_cast<size_t>(rng() % (digits.size() + 1));
        std::string text = digits;
        if (rng() % 4 != 0) text.insert(point, ".");
        if (text == ".") text = "0.";
        if (rng() % 2) {
            text += rng() % 2 ? "e" : "E";
            const int x = static_cast<int>(rng() % 61) - 30;
            if (x < 0) text += "-";
            else if (rng() % 3 == 0) text += "+";
            text += std::to_string(x < 0 ? -x : x);
        }
        const bool negative = rng() % 2;
        // The library reader takes no "+" in the exponent and no sign at all in front.
        std::string ref = text;
        if (const size_t plus = ref.find('+'); plus != std::string::npos) ref.erase(plus, 1);
        double want = 0;
#if defined(__i386__) && defined(__GLIBC__)
        // The 32-bit libstdc++ was built for x87 maths: its from_chars multiplies in
        // extended precision and rounds twice (33367085839e18 comes out one step low).
        // glibc's strtod works on integers and is correctly rounded everywhere.
        char* end = nullptr;
        want = std::strtod(ref.c_str(), &end);
        ASSERT_TRUE(end == ref.data() + ref.size()) << ref;
#else
        const auto r = std::from_chars(ref.data(), ref.data() + ref.size(), want);
        ASSERT_TRUE(r.ec == std::errc() && r.ptr == ref.data() + ref.size()) << ref;
#endif
        if (negative) want = -want;
        const std::string spelled = (negative ? "-" : "") + text;
        ASSERT_EQ(Bits(StrToFloat0(U16(spelled))), Bits(want)) << spelled;
    }
}

// Random texts near and beyond the grammar's edges (blanks, signs, 0 to 22 digits on
// either side of the point, exponents of up to 6 digits, a damaged unit now and then)
// against a separate reading: a regular expression decides the grammar, the library's
// correctly rounded reader the value. The quick path for short numbers and the exact
// path must agree with it on every text, valid or not.
TEST(StrToFloat0, RandomTextsMatchAGrammarAndTheLibraryReader) {
    std::mt19937_64 rng(62);
    const auto pick = [&](uint64_t n) { return static_cast<size_t>(rng() % n); };
    const auto digits = [&](std::u16string& t, size_t count) {
        for (size_t k = 0; k < count; ++k) t.push_back(static_cast<char16_t>(u'0' + pick(10)));
    };
    static const std::regex grammar(" *([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?");
    const auto reference = [&](std::u16string_view s) {
        std::string a;
        for (char16_t c : s) {
            if (c >= 0x80) return 0.0;
            a.push_back(static_cast<char>(c));
        }
        std::smatch m;
        if (!std::regex_match(a, m, grammar) || (m.length(2) == 0 && m.length(3) == 0)) return 0.0;
        std::string t = m.str(1) == "-" ? "-" : "";
        t += m.length(2) != 0 ? m.str(2) : "0";
        if (m.length(3) != 0) t += "." + m.str(3);
        if (m[4].matched) t += "e" + m.str(4);
        double v = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        return r.ec == std::errc() && r.ptr == t.data() + t.size() ? v : 0.0;
    };
    static constexpr char16_t kDamage[] = {u' ', u'\t', u'.', u'e', u'-', u'+', u'x', u'\0', u'\n', u'\uFF11', u'\u0130'};
    for (int n = 0; n < 30000; ++n) {
        std::u16string t(pick(4) == 0 ? pick(3) : 0, u' ');
        if (const size_t sign = pick(3)) t += sign == 1 ? u'-' : u'+';
        if (pick(4) == 0) t.append(pick(6), u'0');
        digits(t, pick(23));
        if (pick(4) != 0) {
            t += u'.';
            digits(t, pick(23));
        }
        if (pick(3) == 0) {
            t += pick(2) ? u'e' : u'E';
            if (const size_t sign = pick(3)) t += sign == 1 ? u'-' : u'+';
            digits(t, pick(7));
        }
        if (pick(8) == 0) {
            const char16_t unit = kDamage[pick(std::size(kDamage))];
            const size_t at = pick(t.size() + 1);
            if (pick(2) != 0 || at == t.size()) t.insert(at, 1, unit);
            else t[at] = unit;
        }
        ASSERT_EQ(Bits(StrToFloat0(t)), Bits(reference(t))) << "\"" << Ascii(t) << "\"";
    }
    // The edges of the quick path: 2^53 and the integers next to it, 1e22 and 1e23.
    for (const char16_t* t : {u"9007199254740992", u"9007199254740993", u"9007199254740991.5", u"-9007199254740995",
                              u"1e22", u"1e23", u"1e-22", u"1e-23", u"123456789012345678", u"1234567890123456789"})
        EXPECT_EQ(Bits(StrToFloat0(t)), Bits(reference(t))) << Ascii(t);
}

// The reader's token conversion: wherever it answers, it answers as StrToFloat0 does
// for the whole token, and it does answer for the host's usual numbers, with the
// token anywhere in the bytes (near their start and end it works byte by byte).
TEST(QuickFloatToken, AgreesWithStrToFloat0) {
    const struct {
        const char* token;
        bool taken;
    } table[] = {
        {"0", true},          {"-0", true},          {"+7", true},        {"1.5", true},       {"-1234.5", true},
        {".5", true},         {"5.", true},          {"-.25", true},      {"00012.50", true},  {"-12345.6789012345", true},
        {"9007199254740992", true},                  {"1234567890123456", true},                {"0.00638816975333611", true},
        {"1e5", true},        {"-2.5E-3", true},     {"9007199254740993", false},               {"12345678901234567890", false},
        {"1.2.3", false},     {".", false},          {"-", false},        {"+", false},        {"1.5x", false},
        {"x1", false},        {"1\t2", false},       {"\"1", false},      {"1e", false},       {"--1", false},
        {"1,5", false},       {"\x82\x4f", false},
    };
    const std::string befores[] = {"", "ab ", std::string(20, ' ')};
    const std::string afters[] = {"", " ", "\r\n", "\n 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", " x" + std::string(40, '9')};
    for (const auto& c : table) {
        const std::string token = c.token;
        for (const std::string& before : befores) {
            for (const std::string& after : afters) {
                const std::string buf = before + token + after;
                const char* const begin = buf.data();
                const char* const p = begin + before.size();
                double v = -99;
                const char* stop = nullptr;
                const bool taken = MyFunc::QuickFloatToken(begin, p, begin + buf.size(), v, stop);
                EXPECT_EQ(taken, c.taken) << "[" << buf << "]";
                if (taken) {
                    EXPECT_EQ(stop, p + token.size()) << "[" << buf << "]";
                    EXPECT_EQ(Bits(v), Bits(StrToFloat0(U16(token)))) << "[" << buf << "]";
                }
            }
        }
    }
}

TEST(QuickFloatToken, RandomTokensAgreeWithStrToFloat0) {
    std::mt19937_64 rng(5);
    const auto pick = [&](uint64_t n) { return static_cast<size_t>(rng() % n); };
    const auto digits = [&](std::string& t, size_t count) {
        for (size_t k = 0; k < count; ++k) t.push_back(static_cast<char>('0' + pick(10)));
    };
    static constexpr char kDamage[] = {'\t', '.', 'e', '-', '+', 'x', '\0', '"', '=', '\x81'};
    static constexpr const char* kEnds[] = {" ", "\r", "\n", "\r\n"};
    int common = 0;
    for (int n = 0; n < 60000; ++n) {
        std::string t;
        if (const size_t sign = pick(3)) t += sign == 1 ? '-' : '+';
        if (pick(5) == 0) t.append(pick(4), '0');
        digits(t, pick(pick(4) == 0 ? 20 : 9));
        if (pick(4) != 0) {
            t += '.';
            digits(t, pick(pick(4) == 0 ? 20 : 12));
        }
        if (pick(10) == 0) {
            t += pick(2) ? 'e' : 'E';
            digits(t, pick(4));
        }
        if (pick(10) == 0) {
            const char unit = kDamage[pick(std::size(kDamage))];
            t.insert(pick(t.size() + 1), 1, unit);
        }
        std::string before(pick(3) == 0 ? pick(20) : 16 + pick(8), ' ');
        const std::string after = pick(10) == 0 ? "" : kEnds[pick(4)] + std::string(pick(50), pick(2) ? '7' : ' ');
        const std::string buf = before + t + after;
        const char* const p = buf.data() + before.size();
        double v = 0;
        const char* stop = nullptr;
        const size_t tokenEnd = t.find_first_of(" \r\n");
        const std::string token = tokenEnd == std::string::npos ? t : t.substr(0, tokenEnd);
        if (!MyFunc::QuickFloatToken(buf.data(), p, buf.data() + buf.size(), v, stop)) {
            // The usual numbers are always taken: a sign, up to 15 digits, a point.
            static const std::regex usual("[+-]?[0-9]{1,7}(\\.[0-9]{0,8})?");
            ASSERT_FALSE(std::regex_match(token, usual)) << "[" << buf << "]";
            continue;
        }
        ++common;
        ASSERT_EQ(stop, p + token.size()) << "[" << buf << "]";
        ASSERT_EQ(Bits(v), Bits(StrToFloat0(U16(token)))) << "[" << buf << "]";
    }
    EXPECT_GT(common, 30000);
}

TEST(FloatStr, Table) {
    struct Row { double value; const char16_t* text; };
    const Row rows[] = {
        {1, u"1"}, {0.5, u"0.5"}, {-2.25, u"-2.25"}, {2.0 / 3.0, u"0.666666666666667"},
        {123456789012345, u"123456789012345"}, {-987654321098765, u"-987654321098765"},
        {1e15, u"1E15"}, {0.0001, u"0.0001"}, {0.00001, u"1E-5"}, {0.00000015, u"1.5E-7"},
        {0.0, u"0"}, {-0.0, u"0"}, {0.1, u"0.1"}, {0.30000000000000004, u"0.3"}, {1.0 / 3.0, u"0.333333333333333"},
        {100, u"100"}, {1e14, u"100000000000000"}, {12345.678, u"12345.678"}, {-1.5e-7, u"-1.5E-7"},
        {0.00012345678901234567, u"0.000123456789012346"}, {1e21, u"1E21"}, {1.5e300, u"1.5E300"},
        {1234567890123456, u"1.23456789012346E15"}, {999999999999999.4, u"999999999999999"},
        {4.9406564584124654e-324, u"4.94065645841247E-324"}, {1.7976931348623157e308, u"1.79769313486232E308"},
        {0.000099999999999999991, u"0.0001"},  // rounding carries into fixed notation
        {999999999999999.9, u"1E15"},          // and out of it
        // Exact ties at the 16th digit go up, not to even.
        {100000000000000.5, u"100000000000001"}, {100000000000001.5, u"100000000000002"},
        {999999999999999.5, u"1E15"}, {0.125, u"0.125"}, {-100000000000000.5, u"-100000000000001"},
        {1.0 / 4194304, u"2.38418579101563E-7"},  // 2^-22 = 2.384185791015625E-7
        {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
        {std::numeric_limits<double>::infinity(), u"INF"},
        {-std::numeric_limits<double>::infinity(), u"-INF"},
    };
    for (const Row& r : rows) EXPECT_EQ(Ascii(FloatStr(r.value)), Ascii(r.text)) << r.value;
}

// The decimal separator is always the full stop: every reader of these numbers
// accepts nothing else, so a comma locale must not change a byte.
TEST(FloatStr, FullStopUnderACommaLocale) {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252", "de-DE", "fr_FR.UTF-8"};
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    for (const char* n : names)
        if (std::setlocale(LC_ALL, n) && std::localeconv()->decimal_point[0] == ',') { found = n; break; }
    if (!found) {
        std::setlocale(LC_ALL, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma on this system";
    }
    const std::u16string written = FloatStr(1.25);
    const double read = StrToFloat0(u"1.25");
    const double readComma = StrToFloat0(u"1,25");
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(written, u"1.25") << found;
    EXPECT_EQ(read, 1.25) << found;
    EXPECT_EQ(readComma, 0.0) << found;
}

// FloatStr against the exact expansion rounded by hand, over every magnitude, plus
// values built to lie exactly half-way at the 16th digit.
TEST(FloatStr, MatchesExactReference) {
    std::mt19937_64 rng(987654321);
    auto check = [](double v) {
        const std::string want = ReferenceFloatStr(v);
        const std::string got = Ascii(FloatStr(v));
        if (got != want) ADD_FAILURE() << std::hexfloat << v << ": got " << got << ", want " << want;
        return got == want;
    };
    int failures = 0;
    // Random bit patterns: every exponent, subnormals included.
    for (int n = 0; n < 100000 && failures < 10; ++n) {
        const double v = std::bit_cast<double>(rng());
        if (std::isfinite(v)) failures += !check(v);
    }
    // Drawing-sized values with few fraction bits, where short dyadic fractions are common.
    std::uniform_int_distribution<int64_t> coord(-2000000000, 2000000000);
    std::uniform_int_distribution<int> shift(0, 40);
    for (int n = 0; n < 100000 && failures < 10; ++n) failures += !check(std::ldexp(double(coord(rng)), -shift(rng)));
    // Exact ties: odd A / 2^m has m fraction digits ending in 5; pick m so that there are
    // 16 significant digits, for first-digit exponents -7 to 14.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int ties = 0;
    for (int n = 0; n < 50000 && failures < 10; ++n) {
        const int d = static_cast<int>(rng() % 22) - 7;
        const int m = 15 - d;
        const double lo = std::ceil(std::pow(10.0, d) * std::ldexp(1.0, m));
        const double hi = std::pow(10.0, d + 1) * std::ldexp(1.0, m);
        double a = std::floor(lo + unit(rng) * (hi - lo));
        if (std::fmod(a, 2.0) == 0) a += 1;
        if (a >= hi) continue;
        const double v = std::ldexp(a, -m) * (rng() % 2 ? -1 : 1);
        // The test's own premise: the exact expansion has 16 digits and ends in 5.
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 30);
        const std::string e(buf, r.ptr);
        ASSERT_EQ(e.substr(16, 16), "5000000000000000") << e;
        ++ties;
        failures += !check(v);
    }
    // Whole-number ties: 16 digits ending in 5, and 17 digits ending in 50.
    for (int n = 0; n < 10000 && failures < 10; ++n) {
        const uint64_t b = 100000000000000 + rng() % 800000000000000;  // 15 digits
        failures += !check(double(b * 10 + 5));
        if (b < 180000000000000) failures += !check(double((b * 10 + 5) * 10));
        ties += 1;
    }
    EXPECT_GT(ties, 25000);
    EXPECT_EQ(failures, 0);
}

// Any decimal of at most 15 significant digits in the normal range is written back
// exactly as the general format spells it.
TEST(FloatStr, FifteenDigitDecimalsSurviveReadAndWrite) {
    std::mt19937_64 rng(4242);
    int failures = 0;
    for (int n = 0; n < 100000 && failures < 10; ++n) {
        const int count = 1 + static_cast<int>(rng() % 15);
        std::string digits(1, static_cast<char>('1' + rng() % 9));
        for (int k = 1; k < count; ++k) digits.push_back(static_cast<char>('0' + rng() % 10));
        const int exp10 = static_cast<int>(rng() % 600) - 300;
        const bool negative = rng() % 2;
        const std::string canonical = ReferenceFormat(negative, digits, exp10);
        // Read it in a plain scientific spelling, so the reader does not see the canonical text.
        const std::string plain = (negative ? "-" : "") + digits + "e" + std::to_string(exp10 - count + 1);
        const std::string back = Ascii(FloatStr(StrToFloat0(U16(plain))));
        if (back != canonical) {
            ++failures;
            ADD_FAILURE() << plain << " wrote " << back << ", want " << canonical;
        }
        // The canonical text itself reads to the same value.
        if (StrToFloat0(U16(canonical)) != StrToFloat0(U16(plain))) {
            ++failures;
            ADD_FAILURE() << canonical << " and " << plain << " read differently";
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(FloatStr, AppendVariantsWriteTheSameTexts) {
    std::u16string line = u"pt ";
    MyFunc::AppendFloatStr(line, 2.0 / 3.0);
    line += u' ';
    MyFunc::AppendFloatStr(line, -1.5e-7);
    line += u' ';
    MyFunc::AppendIntStr(line, INT32_MIN);
    EXPECT_EQ(line, u"pt 0.666666666666667 -1.5E-7 -2147483648");
}

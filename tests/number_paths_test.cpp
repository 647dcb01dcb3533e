// Each quick number path against the library's correctly rounded reader: the reader's
// byte tokens (QuickFloatToken), placed both where the sixteen-byte path works and near
// the ends of the bytes where it gives way to the byte-by-byte one, and UTF-16 texts
// (StrToFloat0) in the spellings the host writes. Wherever a quick path answers, it
// answers exactly what from_chars gives.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "util/MyFunc.h"

namespace {

uint64_t Bits(double v) {
    return std::bit_cast<uint64_t>(v);
}

// from_chars on a token of the host's grammar (it takes no leading "+" and no bare ".5").
bool Reference(const std::string& token, double& out) {
    std::string t = token;
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    const size_t mantissa = t.find_first_of("eE");
    if (t.substr(0, mantissa).find_first_of("0123456789") == std::string::npos) return false;  // no digit
    if (t[0] == '.') t = "0" + t;
    if (const size_t e = t.find_first_of("eE"); e != std::string::npos && e + 1 < t.size() && t[e + 1] == '+')
        t.erase(e + 1, 1);
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    if (negative) out = -out;
    return true;
}

// A token like the host's and beyond it: sign, 0 to 18 digits, a point, 0 to 18 digits,
// now and then an exponent.
std::string RandomToken(std::mt19937_64& rng) {
    const auto pick = [&](uint64_t n) { return static_cast<size_t>(rng() % n); };
    std::string t;
    if (const size_t sign = pick(3)) t += sign == 1 ? '-' : '+';
    for (size_t k = pick(pick(3) == 0 ? 19 : 7); k > 0; --k) t += static_cast<char>('0' + pick(10));
    if (pick(4) != 0) {
        t += '.';
        for (size_t k = pick(pick(3) == 0 ? 19 : 11); k > 0; --k) t += static_cast<char>('0' + pick(10));
    }
    if (pick(8) == 0) {
        t += pick(2) ? 'e' : 'E';
        if (const size_t sign = pick(3)) t += sign == 1 ? '-' : '+';
        for (size_t k = 1 + pick(3); k > 0; --k) t += static_cast<char>('0' + pick(10));
    }
    return t;
}

}  // namespace

TEST(NumberPaths, ByteTokensMatchTheLibraryReader) {
    std::mt19937_64 rng(1862);
    // Room before and after: none (the byte-by-byte path), or enough for sixteen-byte loads.
    const size_t befores[] = {0, 3, 16, 24};
    const size_t afters[] = {0, 2, 40};
    int taken = 0;
    for (int n = 0; n < 40000; ++n) {
        const std::string token = RandomToken(rng);
        const size_t before = befores[n % 4];
        const size_t after = afters[(n / 4) % 3];
        const std::string buf = std::string(before, ' ') + token + (after == 0 ? "" : "\r\n" + std::string(after, '7'));
        const char* const p = buf.data() + before;
        double v = 0;
        const char* stop = nullptr;
        if (!MyFunc::QuickFloatToken(buf.data(), p, buf.data() + buf.size(), v, stop)) continue;
        ++taken;
        double want = 0;
        ASSERT_TRUE(Reference(token, want)) << "[" << token << "] taken but not a number";
        ASSERT_EQ(stop, p + token.size()) << "[" << buf << "]";
        ASSERT_EQ(Bits(v), Bits(want)) << "[" << token << "] before " << before << " after " << after;
    }
    EXPECT_GT(taken, 20000);
}

TEST(NumberPaths, TextsMatchTheLibraryReader) {
    std::mt19937_64 rng(2262);
    for (int n = 0; n < 40000; ++n) {
        const std::string token = RandomToken(rng);
        double want = 0;
        if (!Reference(token, want)) want = 0.0;  // not a number, or out of range: 0
        const std::u16string text(token.begin(), token.end());
        ASSERT_EQ(Bits(MyFunc::StrToFloat0(text)), Bits(want)) << "[" << token << "]";
    }
}

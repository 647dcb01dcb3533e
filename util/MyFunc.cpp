// Conversions, text functions, character tests and small helpers of MyFunc.
// The number conversions define how numbers look in the host's files; they run
// millions of times per drawing, so they work on stack buffers, never consult the
// locale, and check every UTF-16 unit before it is narrowed to ASCII.
#include "util/MyFunc.h"

#include <bit>
#include <cmath>
#include <charconv>
#include <cstring>
#include <string>

namespace MyFunc {

namespace {

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Value of a hexadecimal digit of either case, or -1.
constexpr int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Strict integer scan: leading blanks, optional sign, decimal digits or a hexadecimal
// prefix and digits, nothing after. A hexadecimal number is a 32-bit pattern.
bool ScanInt(std::u16string_view s, int32_t& out) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    if (i >= n) return false;

    bool hex = false;
    if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
        hex = true;
        i += 1;
    } else if (s[i] == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n) return false;

    if (hex) {
        uint64_t v = 0;
        for (; i < n; ++i) {
            const int d = HexValue(s[i]);
            if (d < 0) return false;
            v = v * 16 + static_cast<uint64_t>(d);
            if (v > 0xFFFFFFFFull) return false;  // needs more than 32 bits
        }
        uint32_t bits = static_cast<uint32_t>(v);
        if (negative) bits = 0u - bits;
        out = static_cast<int32_t>(bits);
        return true;
    }

    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    uint64_t v = 0;
    for (; i < n; ++i) {
        if (!IsDigit(s[i])) return false;
        v = v * 10 + static_cast<uint64_t>(s[i] - u'0');
        if (v > limit) return false;
    }
    out = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : static_cast<int32_t>(v);
    return true;
}

// Strict float scan. The grammar is checked here on UTF-16 units; only a validated,
// normalised ASCII text ("-0.5e-3", never "inf", "+", ".5" or "1.") reaches from_chars.
bool ScanFloat(std::u16string_view s, double& out) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';

    const size_t intBegin = i;
    while (i < n && IsDigit(s[i])) ++i;
    const size_t intEnd = i;
    size_t fracBegin = i, fracEnd = i;
    if (i < n && s[i] == u'.') {
        fracBegin = ++i;
        while (i < n && IsDigit(s[i])) ++i;
        fracEnd = i;
    }
    if (intEnd == intBegin && fracEnd == fracBegin) return false;  // no digit at all

    size_t expBegin = i, expEnd = i;
    bool expNegative = false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) expNegative = s[i++] == u'-';
        expBegin = i;
        while (i < n && IsDigit(s[i])) ++i;
        expEnd = i;
        if (expEnd == expBegin) return false;
    }
    if (i != n) return false;

    // sign + "0" + int + "." + frac + "e-" + exp
    const size_t need = 1 + 1 + (intEnd - intBegin) + 1 + (fracEnd - fracBegin) + 2 + (expEnd - expBegin);
    char stackBuf[96];
    std::string heapBuf;
    char* buf = stackBuf;
    if (need > sizeof stackBuf) {
        heapBuf.resize(need);
        buf = heapBuf.data();
    }
    char* p = buf;
    if (negative) *p++ = '-';
    if (intEnd == intBegin) *p++ = '0';
    for (size_t k = intBegin; k < intEnd; ++k) *p++ = static_cast<char>(s[k]);
    if (fracEnd > fracBegin) {
        *p++ = '.';
        for (size_t k = fracBegin; k < fracEnd; ++k) *p++ = static_cast<char>(s[k]);
    }
    if (expEnd > expBegin) {
        *p++ = 'e';
        if (expNegative) *p++ = '-';
        for (size_t k = expBegin; k < expEnd; ++k) *p++ = static_cast<char>(s[k]);
    }

    double v = 0;
    const auto r = std::from_chars(buf, p, v, std::chars_format::general);
    // Out of range (beyond the Double range, or below its smallest step) is a fault too.
    if (r.ec != std::errc() || r.ptr != p) return false;
    out = v;
    return true;
}

// Decimal digits of a positive finite value rounded to 15 significant digits, a tie
// going up: digits[0..count) with no trailing zeros, value = 0.d1d2... x 10^(exp10 + 1).
struct Digits15 {
    char digits[48];
    int count;
    int exp10;  // decimal exponent of the first digit
};

// Reads "d.ddde[+-]xx" as written by to_chars in scientific form.
void ParseScientific(const char* b, const char* e, Digits15& d) {
    d.count = 0;
    const char* p = b;
    for (; p < e && *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    ++p;  // 'e'
    const bool neg = *p == '-';
    ++p;  // sign
    int x = 0;
    for (; p < e; ++p) x = x * 10 + (*p - '0');
    d.exp10 = neg ? -x : x;
}

void DropTrailingZeros(Digits15& d) {
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
}

// A value whose exact decimal expansion is 16 significant digits ending in 5 lies
// exactly half-way between two 15-digit results. Such a value has few fraction bits:
// odd m x 2^e (e < 0) has exactly -e fraction digits, the last of them a 5.
bool MayBeTie(double a, int approxExp10) {
    const uint64_t bits = std::bit_cast<uint64_t>(a);
    const int biased = static_cast<int>(bits >> 52);
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    int e = biased - 1075;
    if (biased == 0) e = -1074;
    else m |= uint64_t{1} << 52;
    const int tz = std::countr_zero(m);
    e += tz;
    // approxExp10 is the exponent after rounding, so it may exceed the true one by 1.
    if (e < 0) {
        const int sig = -e + approxExp10 + 1;
        return sig == 16 || sig == 17;
    }
    return approxExp10 >= 15 && approxExp10 <= 17;
}

void Round15(double a, Digits15& d) {
    char buf[64];
    std::to_chars_result r;
    // Shortest round-trip text: for a normal value that needs at most 15 digits, it is
    // the value rounded to 15 digits (two 15-digit decimals cannot both round-trip
    // while the binary step is finer than 1e-15 relative; subnormals are coarser).
    if (a >= 2.2250738585072014e-308) {
        r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
        ParseScientific(buf, r.ptr, d);
        if (d.count <= 15) {
            DropTrailingZeros(d);
            return;
        }
    }
    // Rounded on the exact value, but a tie goes to even there.
    r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    ParseScientific(buf, r.ptr, d);
    if (MayBeTie(a, d.exp10)) {
        // Candidates have at most 18 significant digits, so 40 digits are exact.
        Digits15 exact;
        r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 39);
        ParseScientific(buf, r.ptr, exact);
        bool tie = exact.digits[15] == '5';
        for (int k = 16; tie && k < exact.count; ++k) tie = exact.digits[k] == '0';
        if (tie) {
            d = exact;
            d.count = 15;
            int k = 14;
            while (k >= 0 && d.digits[k] == '9') d.digits[k--] = '0';
            if (k >= 0) {
                ++d.digits[k];
            } else {
                d.digits[0] = '1';
                ++d.exp10;
            }
        }
    }
    DropTrailingZeros(d);
}

template <typename Out>
void AppendAscii(Out& out, const char* b, const char* e) {
    for (; b < e; ++b) out.push_back(static_cast<char16_t>(*b));
}

// Writes the general format into buf (at least 32 units) and returns its length.
size_t FormatFloat(double v, char16_t* buf) {
    char16_t* p = buf;
    if (v != v) {
        for (char c : {'N', 'A', 'N'}) *p++ = static_cast<char16_t>(c);
        return static_cast<size_t>(p - buf);
    }
    if (v == 0) {
        *p++ = u'0';
        return 1;
    }
    if (v < 0) {
        *p++ = u'-';
        v = -v;
    }
    if (std::isinf(v)) {
        for (char c : {'I', 'N', 'F'}) *p++ = static_cast<char16_t>(c);
        return static_cast<size_t>(p - buf);
    }
    Digits15 d;
    Round15(v, d);
    const int x = d.exp10;
    if (x >= -4 && x <= 14) {
        if (x < 0) {
            *p++ = u'0';
            *p++ = u'.';
            for (int k = -1; k > x; --k) *p++ = u'0';
            for (int k = 0; k < d.count; ++k) *p++ = static_cast<char16_t>(d.digits[k]);
        } else {
            for (int k = 0; k <= x; ++k) *p++ = k < d.count ? static_cast<char16_t>(d.digits[k]) : u'0';
            if (d.count > x + 1) {
                *p++ = u'.';
                for (int k = x + 1; k < d.count; ++k) *p++ = static_cast<char16_t>(d.digits[k]);
            }
        }
    } else {
        *p++ = static_cast<char16_t>(d.digits[0]);
        if (d.count > 1) {
            *p++ = u'.';
            for (int k = 1; k < d.count; ++k) *p++ = static_cast<char16_t>(d.digits[k]);
        }
        *p++ = u'E';
        int ax = x;
        if (ax < 0) {
            *p++ = u'-';
            ax = -ax;
        }
        char eb[8];
        const auto r = std::to_chars(eb, eb + sizeof eb, ax);
        for (const char* q = eb; q < r.ptr; ++q) *p++ = static_cast<char16_t>(*q);
    }
    return static_cast<size_t>(p - buf);
}

}  // namespace

// --- conversions -----------------------------------------------------------------

int32_t StrToInt0(std::u16string_view s) {
    int32_t v = 0;
    return ScanInt(s, v) ? v : 0;
}

double StrToFloat0(std::u16string_view s) {
    double v = 0;
    return ScanFloat(s, v) ? v : 0.0;
}

void AppendIntStr(std::u16string& out, int32_t v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    AppendAscii(out, buf, r.ptr);
}

std::u16string IntStr(int32_t v) {
    std::u16string s;
    AppendIntStr(s, v);
    return s;
}

void AppendFloatStr(std::u16string& out, double v) {
    char16_t buf[40];
    out.append(buf, FormatFloat(v, buf));
}

std::u16string FloatStr(double v) {
    char16_t buf[40];
    return std::u16string(buf, FormatFloat(v, buf));
}

// --- 0-based text functions ---------------------------------------------------------

int32_t TextLen(std::u16string_view s) {
    return static_cast<int32_t>(s.size());
}

std::u16string TextChar(std::u16string_view s, int32_t index) {
    // Callers stay inside the text; outside it gives an empty text rather than a fault.
    if (index < 0 || static_cast<size_t>(index) >= s.size()) return {};
    return std::u16string(1, s[static_cast<size_t>(index)]);
}

int32_t TextPos(std::u16string_view part, std::u16string_view s) {
    if (part.empty() || s.empty()) return -1;
    const size_t at = s.find(part);
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

std::u16string TextMid(std::u16string_view s, int32_t index) {
    if (index <= 0) return std::u16string(s);
    if (static_cast<size_t>(index) >= s.size()) return {};
    return std::u16string(s.substr(static_cast<size_t>(index)));
}

std::u16string TextCopy(std::u16string_view s, int32_t index, int32_t count) {
    if (count <= 0) return {};
    if (index < 0) index = 0;  // count is not reduced by the clamp
    if (static_cast<size_t>(index) >= s.size()) return {};
    return std::u16string(s.substr(static_cast<size_t>(index), static_cast<size_t>(count)));
}

std::u16string DelSpace(std::u16string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char16_t c : s)
        if (c > u' ' && c != u'\u3000') out.push_back(c);
    return out;
}

bool IsHankaku(std::u16string_view ch) {
    // Ordinal comparison of the whole text, which for one character is a range test.
    return (ch >= u" " && ch <= u"~") || (ch >= u"\uFF61" && ch <= u"\uFF9F");
}

int32_t SurrogateKind(std::u16string_view ch) {
    if (ch.empty()) return 0;
    const char16_t c = ch[0];
    if (c >= 0xD800 && c <= 0xDBFF) return 1;
    if (c >= 0xDC00 && c <= 0xDFFF) return 2;
    return 0;
}

int32_t RGBColor(int32_t r, int32_t g, int32_t b) {
    // Wrapping 32-bit arithmetic, no masking or clamping of the components.
    return static_cast<int32_t>(static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                                static_cast<uint32_t>(b) * 65536u);
}

}  // namespace MyFunc

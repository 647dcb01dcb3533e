// Conversions, text functions, character tests and small helpers of MyFunc.
// The number conversions define how numbers look in the host's files; they run
// millions of times per drawing, so they work on stack buffers, never consult the
// locale, and check every UTF-16 unit before it is narrowed to ASCII.
//
// Decimal numbers are read on one quick path per stage, and one exact path. The
// reader's segment lines come as bytes (QuickFloatToken): sixteen at a time where SSE2
// is there (SimdToken), else, and near the ends of the bytes, one by one (QuickFloatAt).
// Every other number comes as UTF-16 text (StrToFloat0): QuickFloatAt on its units.
// The quick paths take only what one exact multiplication or division rounds correctly
// (a mantissa up to 2^53, a power of ten up to 1e22) and decide nothing otherwise;
// then ScanFloat checks the grammar and from_chars rounds.
#include "util/MyFunc.h"

#include <bit>
#include <cmath>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace MyFunc {

namespace {

template <class C>
constexpr bool IsDigit(C c) { return c >= C('0') && c <= C('9'); }

// Value of a hexadecimal digit of either case, or -1.
constexpr int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Where a number's digits begin: after leading blanks and an optional sign.
size_t SkipBlanksAndSign(std::u16string_view s, bool& negative) {
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    return i;
}

// Strict integer scan: leading blanks, optional sign, decimal digits or a hexadecimal
// prefix and digits, nothing after. A hexadecimal number is a 32-bit pattern.
bool ScanInt(std::u16string_view s, int32_t& out) {
    bool negative;
    size_t i = SkipBlanksAndSign(s, negative);
    const size_t n = s.size();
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

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Strict float scan, the exact path for every text the quick one leaves (long
// mantissas, exponents beyond 1e22 or of many digits, the faults). The grammar is
// checked here on UTF-16 units; only a validated, normalised ASCII text ("-0.5e-3",
// never "inf", "+", ".5" or "1.") reaches from_chars, which rounds correctly.
bool ScanFloat(std::u16string_view s, double& out) {
    bool negative;
    size_t i = SkipBlanksAndSign(s, negative);
    const size_t n = s.size();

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

// Appends the decimal digits at p to m. False when m would grow too large for
// QuickFloat (ScanFloat takes such texts).
template <class C>
inline bool TakeDigits(const C*& p, const C* end, uint64_t& m) {
    constexpr uint64_t kGuard = 100000000000000000ull;  // m * 10 + 9 cannot overflow below it
    for (; p < end && IsDigit(*p); ++p) {
        if (m >= kGuard) return false;
        m = m * 10 + static_cast<unsigned>(*p - u'0');
    }
    return true;
}

// The host's usual numbers in one pass straight from the units at p: sign, digits,
// point, digits, a short exponent; p stops at the first unit that cannot go on. A
// mantissa up to 2^53 and a power of ten up to 1e22 are exact doubles, so one
// multiplication or division rounds correctly, as ScanFloat would. False, deciding
// nothing, for every other text.
template <class C>
bool QuickFloatAt(const C*& at, const C* end, double& out) {
    const C* p = at;  // a local, so that the loops keep it in a register
    bool negative = false;
    if (p < end && (*p == u'+' || *p == u'-')) negative = *p++ == u'-';
    uint64_t m = 0;
    const C* const intBegin = p;
    if (!TakeDigits(p, end, m)) return false;
    bool anyDigit = p != intBegin;
    std::ptrdiff_t scale = 0;
    if (p < end && *p == u'.') {
        const C* const fracBegin = ++p;
        if (!TakeDigits(p, end, m)) return false;
        scale = fracBegin - p;
        anyDigit = anyDigit || p != fracBegin;
    }
    if (!anyDigit) return false;
    if (p < end && (*p == u'e' || *p == u'E')) {
        ++p;
        bool expNegative = false;
        if (p < end && (*p == u'+' || *p == u'-')) expNegative = *p++ == u'-';
        const C* const expBegin = p;
        int e = 0;
        for (; p < end && IsDigit(*p) && p - expBegin < 4; ++p) e = e * 10 + (*p - u'0');
        if (p == expBegin) return false;
        scale += expNegative ? -e : e;
    }
    at = p;
    if (m > (uint64_t{1} << 53) || scale < -22 || scale > 22) return false;
    const double mv = static_cast<double>(m);
    const double v = scale >= 0 ? mv * kPow10[scale] : mv / kPow10[-scale];
    out = negative ? -v : v;
    return true;
}

#if defined(__SSE2__)
// 0xFF in the bytes k..15 of kFrom[k], 0 below (k up to 17).
struct ByteMasks {
    alignas(16) unsigned char m[18][16];
};
constexpr ByteMasks MakeFrom() {
    ByteMasks t{};
    for (int k = 0; k < 18; ++k)
        for (int i = 0; i < 16; ++i) t.m[k][i] = i >= k ? 0xFF : 0;
    return t;
}
constexpr ByteMasks kFrom = MakeFrom();

inline __m128i From(int k) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kFrom.m[k]));
}

inline unsigned Mask32(__m128i lo, __m128i hi) {
    return static_cast<unsigned>(_mm_movemask_epi8(lo)) | (static_cast<unsigned>(_mm_movemask_epi8(hi)) << 16);
}

// The token at p (up to the first blank, CR or LF) read sixteen bytes at a time: where
// it stops is found from one pair of loads without waiting for its value, so reading
// the next token need not wait either. Takes a sign and then at most 16 digits and
// points (one point at most, one digit at least) with a mantissa up to 2^53; false,
// deciding nothing, for any other token and near the ends of the bytes (QuickFloatAt
// then looks at it byte by byte).
bool SimdToken(const char* begin, const char* p, const char* end, double& out, const char*& stop) {
    if (end - p < 32 || p - begin < 16) return false;
    const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const auto isAny = [](__m128i y, char a, char b, char c) {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(y, _mm_set1_epi8(a)), _mm_cmpeq_epi8(y, _mm_set1_epi8(b))),
                            _mm_cmpeq_epi8(y, _mm_set1_epi8(c)));
    };
    const unsigned ends = Mask32(isAny(y0, ' ', '\r', '\n'), isAny(y1, ' ', '\r', '\n'));
    if (ends == 0) return false;
    const int len = std::countr_zero(ends);
    const __m128i zeros = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i d0 = _mm_sub_epi8(y0, zeros);
    const __m128i d1 = _mm_sub_epi8(y1, zeros);
    const unsigned digits =
        Mask32(_mm_cmpeq_epi8(_mm_min_epu8(d0, nine), d0), _mm_cmpeq_epi8(_mm_min_epu8(d1, nine), d1));
    const bool negative = *p == '-';
    const int sign = (negative || *p == '+') ? 1 : 0;
    const int body = len - sign;  // the digits and the point
    const unsigned bodyBits = ((1u << len) - 1) & ~((1u << sign) - 1);  // len < 32
    const __m128i point = _mm_set1_epi8('.');
    const unsigned points = Mask32(_mm_cmpeq_epi8(y0, point), _mm_cmpeq_epi8(y1, point)) & bodyBits;
    if (body == 0 || body > 16 || ((digits | points) & bodyBits) != bodyBits || (points & (points - 1)) != 0 ||
        body == (points != 0 ? 1 : 0))
        return false;
    // The body right-aligned in sixteen bytes: leading zeros below it, the point closed up.
    const int shift = 16 - body;
    const __m128i x = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + len - 16)), zeros);
    __m128i joined;
    int fraction = 0;
    if (points != 0) {
        const int pointAt = std::countr_zero(points) - sign + shift;
        fraction = 15 - pointAt;
        const __m128i whole = _mm_and_si128(x, _mm_andnot_si128(From(pointAt), From(shift)));
        joined = _mm_or_si128(_mm_slli_si128(whole, 1), _mm_and_si128(x, From(pointAt + 1)));
    } else {
        joined = _mm_and_si128(x, From(shift));
    }
    // Pairs, fours and eights of digits combined by multiply-adds.
    const __m128i z = _mm_setzero_si128();
    const __m128i by10 = _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10);
    const __m128i a = _mm_madd_epi16(_mm_unpacklo_epi8(joined, z), by10);
    const __m128i b = _mm_madd_epi16(_mm_unpackhi_epi8(joined, z), by10);
    const __m128i c = _mm_madd_epi16(_mm_packs_epi32(a, b), _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100));
    const __m128i e = _mm_madd_epi16(_mm_packs_epi32(c, c), _mm_set_epi16(1, 10000, 1, 10000, 1, 10000, 1, 10000));
    const uint64_t m = static_cast<uint64_t>(static_cast<uint32_t>(_mm_cvtsi128_si32(e))) * 100000000u +
                       static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(e, 4)));
    if (m > (uint64_t{1} << 53)) return false;
    const double v = static_cast<double>(m) / kPow10[fraction];
    out = negative ? -v : v;
    stop = p + len;
    return true;
}
#endif

bool QuickFloat(std::u16string_view s, double& out) {
    const char16_t* p = s.data();
    const char16_t* const end = p + s.size();
    while (p < end && *p == u' ') ++p;
    return QuickFloatAt(p, end, out) && p == end;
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

// Keeps the first 15 digits and adds one at the last of them, carrying.
void CutTo15RoundingUp(Digits15& d) {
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

void Round15(double a, Digits15& d) {
    char buf[64];
    std::to_chars_result r;
    if (a >= 2.2250738585072014e-308) {
        // Shortest round-trip text S, at most 17 digits. With at most 15 digits it is the
        // value rounded to 15 digits (two 15-digit decimals cannot both round-trip while
        // the binary step is finer than 1e-15 relative; subnormals are coarser).
        r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
        ParseScientific(buf, r.ptr, d);
        if (d.count <= 15) {
            DropTrailingZeros(d);
            return;
        }
        // Otherwise S is the decimal of its length nearest to the value: within half a
        // unit of its 17th digit, or of its 16th when it has 16. With t = digits 16 and 17
        // of S, the value lies on the same side of the midpoint 50 as S, except when
        // t is 50 itself (S ends in a 5 at the 16th digit).
        const int tail = (d.digits[15] - '0') * 10 + (d.count > 16 ? d.digits[16] - '0' : 0);
        if (tail != 50) {
            if (tail > 50) CutTo15RoundingUp(d);
            else d.count = 15;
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
            CutTo15RoundingUp(d);
        }
    }
    DropTrailingZeros(d);
}

template <typename Out>
void AppendAscii(Out& out, const char* b, const char* e) {
    for (; b < e; ++b) out.push_back(static_cast<char16_t>(*b));
}

// Writes the general format into buf (at least 32 units) and returns its length.
template <class C>
size_t FormatFloat(double v, C* buf) {
    C* p = buf;
    if (v != v) {
        for (char c : {'N', 'A', 'N'}) *p++ = static_cast<C>(c);
        return static_cast<size_t>(p - buf);
    }
    if (v == 0) {
        *p++ = C('0');
        return 1;
    }
    if (v < 0) {
        *p++ = C('-');
        v = -v;
    }
    if (std::isinf(v)) {
        for (char c : {'I', 'N', 'F'}) *p++ = static_cast<C>(c);
        return static_cast<size_t>(p - buf);
    }
    Digits15 d;
    Round15(v, d);
    const int x = d.exp10;
    if (x >= -4 && x <= 14) {
        if (x < 0) {
            *p++ = C('0');
            *p++ = C('.');
            for (int k = -1; k > x; --k) *p++ = C('0');
            for (int k = 0; k < d.count; ++k) *p++ = static_cast<C>(d.digits[k]);
        } else {
            for (int k = 0; k <= x; ++k) *p++ = k < d.count ? static_cast<C>(d.digits[k]) : C('0');
            if (d.count > x + 1) {
                *p++ = C('.');
                for (int k = x + 1; k < d.count; ++k) *p++ = static_cast<C>(d.digits[k]);
            }
        }
    } else {
        *p++ = static_cast<C>(d.digits[0]);
        if (d.count > 1) {
            *p++ = C('.');
            for (int k = 1; k < d.count; ++k) *p++ = static_cast<C>(d.digits[k]);
        }
        *p++ = C('E');
        int ax = x;
        if (ax < 0) {
            *p++ = C('-');
            ax = -ax;
        }
        char eb[8];
        const auto r = std::to_chars(eb, eb + sizeof eb, ax);
        for (const char* q = eb; q < r.ptr; ++q) *p++ = static_cast<C>(*q);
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
    return (QuickFloat(s, v) || ScanFloat(s, v)) ? v : 0.0;
}

bool QuickFloatToken(const char* begin, const char* p, const char* end, double& out, const char*& stop) {
#if defined(__SSE2__)
    if (SimdToken(begin, p, end, out, stop)) return true;
#else
    (void)begin;
#endif
    const char* q = p;
    if (!QuickFloatAt(q, end, out)) return false;
    if (q != end && *q != ' ' && *q != '\r' && *q != '\n') return false;
    stop = q;
    return true;
}

void AppendIntStr(std::u16string& out, int32_t v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    AppendAscii(out, buf, r.ptr);
}

void AppendIntStr(std::string& out, int32_t v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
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

void AppendFloatStr(std::string& out, double v) {
    char buf[40];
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

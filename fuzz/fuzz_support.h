// What the fuzz checks share: a failure text built with <<, a private scratch folder per
// process, byte-exact file access, the encodings' byte-order marks, a dialog without a
// window, and independent references for the number conversions.
//
// Every check is a function `std::string CheckX(const uint8_t* data, size_t size)` that
// gives "" when its property holds and otherwise says what broke. The libFuzzer entries
// abort on a non-empty answer; tests/fuzz_regressions_test.cpp replays kept inputs through
// the same functions, so nothing here may depend on libFuzzer or GoogleTest.
#pragma once

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "app/FormView.h"
#include "app/Unit1.h"
#include "exchange/JwwGaibu.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingView.h"
#include "tests/support/Text.h"

namespace fuzzcheck {

// A failure message: `return Fail() << "what " << value;` converts to the check's answer.
class Fail {
public:
    template <class T>
    Fail& operator<<(const T& v) {
        if constexpr (std::is_convertible_v<const T&, std::u16string_view>) {
            out_ << Show(v);
        } else {
            out_ << v;
        }
        return *this;
    }
    operator std::string() const {
        const std::string s = out_.str();
        return s.empty() ? std::string("failed") : s;
    }

    // UTF-16 text for a message: printable ASCII as is, every other unit as \uXXXX.
    static std::string Show(std::u16string_view s) { return testsupport::Quoted(s); }

private:
    std::ostringstream out_;
};

// The bit pattern of a double, so that -0, NaN payloads and every last bit count.
inline uint64_t Bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

inline std::string Hex(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g[%016llx]", v, static_cast<unsigned long long>(Bits(v)));
    return buf;
}

// A folder of this process's own under the system's temporary folder, removed at exit.
// Checks run many thousands of times per second, so the folder is made once.
class ScratchDir {
public:
    // An empty folder for one check (emptied again on every call). The folder itself is
    // made once and kept: only what the previous run left in it is removed, which spares
    // a mkdir, an rmdir and their lookups on every execution.
    std::filesystem::path Fresh(const std::string& name) const {
        const std::filesystem::path p = root_.File(name);
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            std::vector<std::filesystem::path> left;
            for (auto it = std::filesystem::directory_iterator(p, ec); !ec && it != std::filesystem::directory_iterator();
                 it.increment(ec))
                left.push_back(it->path());
            for (const std::filesystem::path& e : left) std::filesystem::remove_all(e, ec);
        } else {
            std::filesystem::remove_all(p, ec);
            std::filesystem::create_directories(p);
        }
        return p;
    }

private:
    testsupport::TempDir root_{"fuzz"};
};

inline const ScratchDir& Scratch() {
    static const ScratchDir dir;
    return dir;
}

// A document that a check reads into on every execution. Each Fresh() gives a document
// in the state of a newly made one, but the entity arrays keep the memory of the last
// one: an array's first record makes it 1000 records long, which for texts and
// dimensions is a block large enough that AddressSanitizer maps fresh pages for it (and
// unmaps them again) on every execution; that cost far more than the checks themselves.
// Only the memory is carried over, never a record (the arrays are emptied), and the
// fuzz build annotates std::vector, so that a read in the unused part is still caught.
class ReusedDocument {
public:
    TJGdata& Fresh() {
        auto next = std::make_unique<TJGdata>();
        if (doc_) {
            TJGdata& o = *doc_;
            const auto carry = [](auto& from, auto& to) {
                from.clear();
                to = std::move(from);
            };
            carry(o.EntNo, next->EntNo);
            carry(o.EntLine, next->EntLine);
            carry(o.EntCirc, next->EntCirc);
            carry(o.EntArc, next->EntArc);
            carry(o.EntText, next->EntText);
            carry(o.EntPnt, next->EntPnt);
            carry(o.EntMark, next->EntMark);
            carry(o.EntDim, next->EntDim);
            carry(o.EntBlk, next->EntBlk);
            carry(o.EntSld2, next->EntSld2);
            carry(o.EntSld3, next->EntSld3);
            carry(o.EntSld4, next->EntSld4);
            carry(o.EntSldC, next->EntSldC);
            carry(o.EntSldE, next->EntSldE);
            carry(o.EntSldO, next->EntSldO);
            carry(o.EntSldG, next->EntSldG);
        }
        doc_ = std::move(next);
        return *doc_;
    }

private:
    std::unique_ptr<TJGdata> doc_;
};

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// The four ways the host's file can begin: no mark (ANSI code page), UTF-8, UTF-16 LE, BE.
inline std::string_view EncodingPrefix(uint8_t choice) {
    static constexpr std::string_view kPrefixes[4] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    return kPrefixes[choice % 4];
}

inline std::u16string Ascii16(std::string_view s) {
    return std::u16string(s.begin(), s.end());
}

// ---- a dialog without a window ---------------------------------------------------

using testsupport::RecordingView;

// A form whose program folder is `dir` (settings file dir/rq62.dat, exchange file
// dir/JWC_TEMP.TXT), on a recording view.
struct FormOnView {
    explicit FormOnView(const std::filesystem::path& dir)
        : Form(View, (dir / "rq62.exe").u16string()) {
        View.Form = &Form;
    }
    RecordingView View;
    TForm1 Form;
};

// ---- references for the number conversions ----------------------------------------
// Written from the documented grammar, one code unit at a time, sharing nothing with
// util/MyFunc.cpp.

inline bool RefDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

inline int RefHexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Blanks, a sign, then decimal digits or "$", "x", "X", "0x", "0X" and hexadecimal
// digits, to the end; decimal within int32, hexadecimal within 32 bits (a pattern).
inline int32_t RefStrToInt(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) neg = s[i++] == u'-';
    if (i == s.size()) return 0;
    int base = 10;
    if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
        base = 16;
        ++i;
    } else if (s[i] == u'0' && i + 1 < s.size() && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == s.size()) return 0;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        const int d = base == 16 ? RefHexDigit(s[i]) : (RefDigit(s[i]) ? s[i] - u'0' : -1);
        if (d < 0) return 0;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        if (v > 0xFFFFFFFFull) return 0;
    }
    if (base == 16) {
        const uint32_t bits = static_cast<uint32_t>(v);
        return static_cast<int32_t>(neg ? 0u - bits : bits);
    }
    if (neg) return v > 2147483648ull ? 0 : static_cast<int32_t>(-static_cast<int64_t>(v));
    return v > 2147483647ull ? 0 : static_cast<int32_t>(v);
}

// Blanks, a sign, digits with an optional point (at either end), an optional exponent
// with at least one digit, nothing after. Gives false for any other text; otherwise the
// number as plain ASCII and whether any mantissa digit is not zero.
inline bool RefFloatText(std::u16string_view s, std::string& ascii, bool& nonZero) {
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    ascii.clear();
    nonZero = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-') ascii += '-';
        ++i;
    }
    size_t digits = 0;
    for (; i < s.size() && RefDigit(s[i]); ++i, ++digits) {
        ascii += static_cast<char>(s[i]);
        nonZero = nonZero || s[i] != u'0';
    }
    if (i < s.size() && s[i] == u'.') {
        ascii += '.';
        for (++i; i < s.size() && RefDigit(s[i]); ++i, ++digits) {
            ascii += static_cast<char>(s[i]);
            nonZero = nonZero || s[i] != u'0';
        }
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++]);
        size_t expDigits = 0;
        for (; i < s.size() && RefDigit(s[i]); ++i, ++expDigits) ascii += static_cast<char>(s[i]);
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

// The correctly rounded value of a decimal text in plain ASCII. glibc's strtod is
// correctly rounded; elsewhere libstdc++'s from_chars is, and takes the same text
// (with "1." and ".5" closed up, which from_chars also reads).
inline double RefDecimal(const std::string& ascii) {
#if defined(__GLIBC__)
    return std::strtod(ascii.c_str(), nullptr);
#else
    const char* b = ascii.data();
    const char* e = b + ascii.size();
    const bool neg = b != e && *b == '-';
    if (neg) ++b;
    double v = 0;
    // Out of range either way (too large, or too small for any step): 0, which the
    // caller treats as malformed when the digits are not all zero.
    if (std::from_chars(b, e, v, std::chars_format::general).ec != std::errc()) v = 0;
    return neg ? -v : v;
#endif
}

// StrToFloat0 as documented: 0 for empty or malformed text; a number beyond the Double
// range (infinite, or a non-zero number that rounds to zero) counts as malformed.
inline double RefStrToFloat(std::u16string_view s) {
    std::string ascii;
    bool nonZero = false;
    if (!RefFloatText(s, ascii, nonZero)) return 0.0;
    const double v = RefDecimal(ascii);
    if (std::isinf(v) || (nonZero && v == 0)) return 0.0;
    return v;
}

// ---- exact decimal expansion of a double, for the reference of FloatStr -----------

// The digits of a finite positive double exactly: value = digits x 10^-scale.
inline void ExactDecimal(double v, std::string& digits, int& scale) {
    int e2 = 0;
    const double frac = std::frexp(v, &e2);  // v = frac * 2^e2, 0.5 <= frac < 1
    // v = m * 2^(e2 - 53) with m an integer below 2^53 (subnormals need fewer bits).
    uint64_t m = static_cast<uint64_t>(std::ldexp(frac, 53));
    int e = e2 - 53;
    while (m != 0 && (m & 1) == 0 && e < 0) {
        m >>= 1;
        ++e;
    }
    // Little-endian limbs of base 1e9.
    std::vector<uint32_t> n;
    for (uint64_t t = m; t != 0; t /= 1000000000u) n.push_back(static_cast<uint32_t>(t % 1000000000u));
    const auto mul = [&n](uint32_t f) {
        uint64_t carry = 0;
        for (uint32_t& limb : n) {
            const uint64_t p = static_cast<uint64_t>(limb) * f + carry;
            limb = static_cast<uint32_t>(p % 1000000000u);
            carry = p / 1000000000u;
        }
        while (carry != 0) {
            n.push_back(static_cast<uint32_t>(carry % 1000000000u));
            carry /= 1000000000u;
        }
    };
    scale = 0;
    if (e >= 0) {
        for (; e >= 29; e -= 29) mul(uint32_t{1} << 29);
        if (e > 0) mul(uint32_t{1} << e);
    } else {
        // m * 2^e = m * 5^-e / 10^-e
        scale = -e;
        int k = -e;
        for (; k >= 12; k -= 12) mul(244140625u);  // 5^12
        for (; k > 0; --k) mul(5u);
    }
    digits.clear();
    for (size_t k = n.size(); k-- > 0;) {
        char buf[16];
        std::snprintf(buf, sizeof buf, k + 1 == n.size() ? "%u" : "%09u", static_cast<unsigned>(n[k]));
        digits += buf;
    }
}

// FloatStr as documented, from the exact digits: 15 significant digits, a sixteenth of
// 5 or more rounding up; fixed notation for exponents -3..15 of 0.d1d2... x 10^e, else
// d1.d2...E[-]x.
inline std::u16string RefFloatStr(double v) {
    if (!std::isfinite(v)) return u"(not finite)";  // no documented text; callers keep to finite values
    if (v == 0) return u"0";
    std::string out = std::signbit(v) ? "-" : "";
    std::string d;
    int scale = 0;
    ExactDecimal(std::fabs(v), d, scale);
    // value = 0.d1d2... x 10^e
    int e = static_cast<int>(d.size()) - scale;
    if (d.size() > 15) {
        const bool up = d[15] >= '5';
        d.resize(15);
        if (up) {
            int k = 14;
            while (k >= 0 && d[static_cast<size_t>(k)] == '9') d[static_cast<size_t>(k--)] = '0';
            if (k >= 0) {
                ++d[static_cast<size_t>(k)];
            } else {
                d.insert(d.begin(), '1');
                d.pop_back();
                ++e;
            }
        }
    }
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    const int n = static_cast<int>(d.size());
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            out.append("0.").append(static_cast<size_t>(-e), '0').append(d);
        } else if (n <= e) {
            out += d + std::string(static_cast<size_t>(e - n), '0');
        } else {
            out += d.substr(0, static_cast<size_t>(e)) + "." + d.substr(static_cast<size_t>(e));
        }
    } else {
        out += d.substr(0, 1);
        if (n > 1) out.append(".").append(d, 1);
        out.append("E").append(std::to_string(e - 1));
    }
    return Ascii16(out);
}

}  // namespace fuzzcheck

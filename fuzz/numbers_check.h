// The number conversions of util/MyFunc. The first input byte picks what the rest is:
//   0: text, one byte per code unit (Latin-1);      1: text, two bytes per code unit;
//   2: text over an alphabet of number characters;  3: doubles and integers, 8 bytes each.
//
// Properties:
// - StrToInt0 and StrToFloat0 agree with references written from the documented grammar
//   (the float one rounds the same text with strtod or from_chars), bit for bit;
// - QuickFloatToken, when it decides, gives exactly StrToFloat0 of the token it stopped
//   at, and stops at the token's end (blank, CR, LF or the end of the bytes);
// - FloatStr gives the documented text (15 significant digits from the exact value, a
//   sixteenth digit of 5 or more rounding up, fixed or scientific notation), that text
//   reads back as the value it states, and printing that value again gives the same text;
// - IntStr gives the plain decimal text and StrToInt0 reads it back.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz/fuzz_support.h"
#include "util/MyFunc.h"

namespace fuzzcheck {

inline std::string CheckTextNumber(std::u16string_view text) {
    const int32_t i = MyFunc::StrToInt0(text);
    const int32_t iRef = RefStrToInt(text);
    if (i != iRef) return Fail() << "StrToInt0(" << text << ") = " << i << ", expected " << iRef;
    const double f = MyFunc::StrToFloat0(text);
    const double fRef = RefStrToFloat(text);
    if (Bits(f) != Bits(fRef)) return Fail() << "StrToFloat0(" << text << ") = " << Hex(f) << ", expected " << Hex(fRef);
    return {};
}

// QuickFloatToken on the text's bytes inside a buffer with 16 bytes before it (filled
// with `fill`) and, unless `atEnd`, the byte `stop` and 32 more after it.
inline std::string CheckQuickToken(std::string_view text, char fill, bool atEnd, char stopByte) {
    std::string buf(16, fill);
    buf += text;
    const size_t textEnd = buf.size();
    if (!atEnd) {
        buf += stopByte;
        buf.append(32, fill);
    }
    const char* const begin = buf.data();
    const char* const p = begin + 16;
    const char* const end = atEnd ? begin + textEnd : begin + buf.size();
    double out = 0;
    const char* stop = nullptr;
    if (!MyFunc::QuickFloatToken(begin, p, end, out, stop)) return {};
    const char* tokenEnd = p;
    while (tokenEnd < end && *tokenEnd != ' ' && *tokenEnd != '\r' && *tokenEnd != '\n') ++tokenEnd;
    const std::u16string token(p, tokenEnd);
    if (stop != tokenEnd) return Fail() << "QuickFloatToken stopped " << (stop - p) << " bytes into " << token;
    const double ref = MyFunc::StrToFloat0(token);
    if (Bits(out) != Bits(ref))
        return Fail() << "QuickFloatToken(" << token << ") = " << Hex(out) << ", StrToFloat0 gives " << Hex(ref);
    return {};
}

inline std::string CheckFloatText(double v) {
    const std::u16string text = MyFunc::FloatStr(v);
    std::u16string appended = u"x ";
    MyFunc::AppendFloatStr(appended, v);
    if (appended != u"x " + text) return Fail() << "AppendFloatStr gives " << appended << " for " << text;
    if (!std::isfinite(v)) return {};  // NAN and INF: no documented text, only no fault
    const std::u16string ref = RefFloatStr(v);
    if (text != ref) return Fail() << "FloatStr(" << Hex(v) << ") = " << text << ", expected " << ref;
    const double back = MyFunc::StrToFloat0(text);
    if (Bits(back) != Bits(RefStrToFloat(text))) return Fail() << "StrToFloat0(" << text << ") = " << Hex(back);
    // 15 digits beyond the largest double read as 0, which prints as itself.
    if (back == 0 && v != 0) return {};
    const std::u16string again = MyFunc::FloatStr(back);
    if (again != text) return Fail() << "FloatStr(" << Hex(v) << ") = " << text << " reads back as " << Hex(back)
                                     << ", which prints as " << again;
    return {};
}

inline std::string CheckIntText(int32_t v) {
    const std::string digits = std::to_string(v);
    const std::u16string text = MyFunc::IntStr(v);
    if (text != Ascii16(digits)) return Fail() << "IntStr(" << v << ") = " << text;
    std::u16string appended = u"lc";
    MyFunc::AppendIntStr(appended, v);
    if (appended != u"lc" + text) return Fail() << "AppendIntStr gives " << appended;
    if (MyFunc::StrToInt0(text) != v) return Fail() << "StrToInt0(IntStr(" << v << ")) = " << MyFunc::StrToInt0(text);
    return {};
}

// Doubles worth reaching directly: ties of the 16th digit, the ends of fixed notation,
// the ends of the range, and values just beside them.
inline double EdgeDouble(uint8_t k, uint8_t step) {
    static constexpr double kTable[] = {
        0.0, 1.0, 0.5, 2.0 / 3.0, 0.1, 0.3, 1e15, 1e15 - 1, 999999999999999.5, 0.0001, 0.00001, 0.00009999999999999995,
        1.5e-7, 123456789012345.6, 1234567890123456.0, 0.1234567890123455, 2.5e-16, 9.999999999999995,
        9.9999999999999953e14, 999999999999999.9, 1.7976931348623157e308, 2.2250738585072014e-308,
        4.9406564584124654e-324, 1e-300, 1e300, 1e22, 1e23, 9007199254740993.0, 8.589973e9, 5e-324, 1.125, 0.045,
        1e-10, 3.0000000000000004, 4.35, 0.15, 1e16, 1e-5, 1e-4, 12345678901234.55};
    double v = kTable[k % (sizeof kTable / sizeof kTable[0])];
    if (k & 0x80) v = -v;
    // A few steps up or down: the neighbours of the table's values.
    const int steps = static_cast<int>(step % 7) - 3;
    for (int s = 0; s < steps; ++s) v = std::nextafter(v, std::numeric_limits<double>::infinity());
    for (int s = 0; s > steps; --s) v = std::nextafter(v, -std::numeric_limits<double>::infinity());
    return v;
}

inline std::string CheckNumbers(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    const uint8_t mode = data[0] % 4;
    const uint8_t* p = data + 1;
    const size_t n = size - 1;
    if (mode == 3) {
        // At most 32 values: the exact expansion of the reference is not cheap.
        for (size_t k = 0; k + 8 <= n && k < 32 * 8; k += 8) {
            double v;
            std::memcpy(&v, p + k, 8);
            if (std::string bad = CheckFloatText(v); !bad.empty()) return bad;
            if (std::string bad = CheckFloatText(EdgeDouble(p[k], p[k + 1])); !bad.empty()) return bad;
            int32_t i;
            std::memcpy(&i, p + k + 2, 4);
            if (std::string bad = CheckIntText(i); !bad.empty()) return bad;
        }
        return {};
    }
    std::u16string text;
    if (mode == 0) {
        text.assign(p, p + n);
    } else if (mode == 1) {
        for (size_t k = 0; k + 1 < n; k += 2) text += static_cast<char16_t>(p[k] | (p[k + 1] << 8));
    } else {
        // Number characters, the prefixes, a few look-alikes beyond ASCII.
        static constexpr char16_t kAlphabet[] = u"0123456789012345678900000.....++--  eEeE$xXaAfF\t,\u0130\uFF11\u0660\u0039\u0100";
        for (size_t k = 0; k < n; ++k) text += kAlphabet[p[k] % (sizeof kAlphabet / sizeof kAlphabet[0] - 1)];
    }
    // Blanks and line ends separate numbers in the host's lines: each piece on its own,
    // then the whole text.
    size_t start = 0;
    for (size_t k = 0; k <= text.size(); ++k) {
        if (k == text.size() || text[k] == u'\n') {
            const std::u16string_view piece = std::u16string_view(text).substr(start, k - start);
            if (std::string bad = CheckTextNumber(piece); !bad.empty()) return bad;
            start = k + 1;
        }
    }
    if (std::string bad = CheckTextNumber(text); !bad.empty()) return bad;
    // The byte path only ever sees ASCII bytes.
    bool ascii = true;
    for (char16_t c : text) ascii = ascii && c < 0x80;
    if (ascii) {
        const std::string bytes(text.begin(), text.end());
        const char stops[] = {' ', '\r', '\n'};
        for (bool atEnd : {true, false}) {
            for (char fill : {'7', ' '}) {
                if (std::string bad = CheckQuickToken(bytes, fill, atEnd, stops[n % 3]); !bad.empty()) return bad;
            }
        }
    }
    return {};
}

}  // namespace fuzzcheck

// JwwRules: the exchange's value rules in one place, so that the commands (which
// write a value), the appenders (which store it) and the reader (which takes it from
// the host's file) cannot drift apart: tolerances of degenerate entities, the ranges
// and fallbacks of attribute values, the marker and circular-solid codes, the text
// keywords. The commands compare in long double (1e-10 as a double lies a little above
// 1e-10, and a difference of exactly that value must not count as zero), the
// appenders in plain double on the values as the caller gives them: where a rule
// compares, the precision F is its template parameter.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "util/MyFunc.h"

namespace jwwrules {

// The tolerance of degenerate entities, as a value of the precision that compares.
template <class F>
constexpr F Eps() {
    static_assert(std::is_same_v<F, double> || std::is_same_v<F, long double>);
    if constexpr (std::is_same_v<F, long double>)
        return 1e-10L;
    else
        return 1e-10;
}

// Two points coincide when both coordinate differences are below the tolerance.
template <class F>
bool Coincide(double x1, double y1, double x2, double y2) {
    return std::fabs(static_cast<F>(x2) - static_cast<F>(x1)) < Eps<F>() &&
           std::fabs(static_cast<F>(y2) - static_cast<F>(y1)) < Eps<F>();
}

// A radius of at most the tolerance is no radius.
template <class F>
bool TooSmall(double r) {
    return static_cast<F>(r) <= Eps<F>();
}

template <class F>
bool IsZero(double v) {
    return std::fabs(static_cast<F>(v)) <= Eps<F>();
}

// A text (or dimension text) with no direction vector is left out.
template <class F>
bool NoDirection(double x2, double y2) {
    return IsZero<F>(x2) && IsZero<F>(y2);
}

// A circular solid needs a real radius and a flatness other than zero.
template <class F>
bool RoundIsDegenerate(double r, double h) {
    return TooSmall<F>(r) || IsZero<F>(h);
}

// A ring's inner radius must be a real radius and lie inside the outer one.
template <class F>
bool RingIsDegenerate(double r, double h, double ri) {
    return TooSmall<F>(r) || TooSmall<F>(ri) || static_cast<F>(ri) >= static_cast<F>(r) - Eps<F>() ||
           IsZero<F>(h);
}

// The reader's own test of a solid's corners, on the numbers as read: within 1e-12,
// finer than the commands' 1e-10, since it only decides which simpler solid a drawn
// one amounts to.
inline bool SameCorner(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) <= 1e-12 && std::fabs(y1 - y2) <= 1e-12;
}

// A text of blanks only (ideographic spaces and control characters count as blanks).
inline bool IsBlankText(std::u16string_view m) {
    return MyFunc::DelSpace(m).empty();
}

// ---- attribute values ----------------------------------------------------------------

constexpr int32_t kMaxWidth = 30000;

// -1 means the host's current width; anything outside 0..30000 becomes 0.
inline int32_t Width(int32_t wid, int32_t current) {
    if (wid == -1) wid = current;
    return (wid < 0 || wid > kMaxWidth) ? 0 : wid;
}

// The "cc" value of texts: 0 to 8, anything else 0.
inline int32_t TextCc(int32_t mbs) {
    return (mbs >= 0 && mbs <= 8) ? mbs : 0;
}

// Text styles: 0 is the free style (own sizes), 1 to 10 the host's numbered styles.
inline bool IsTextStyle(int32_t mjs) {
    return mjs >= 0 && mjs <= 10;
}
inline bool IsNumberedStyle(int32_t mjs) {
    return mjs >= 1 && mjs <= 10;
}

// An empty font name or "<>" means the host's current font.
inline const std::u16string& Font(const std::u16string& fnt, const std::u16string& current) {
    return (fnt.empty() || fnt == u"<>") ? current : fnt;
}

// A solid's RGB colour is 0 to 0xFFFFFF; anything else is black.
constexpr int32_t kMaxSolidColour = 0xFFFFFF;

inline int32_t SolidColour(int32_t col) {
    return (col < 0 || col > kMaxSolidColour) ? 0 : col;
}

// Each component outside 0..255 counts as 0.
inline int32_t SolidColourRGB(int32_t r, int32_t g, int32_t b) {
    auto component = [](int32_t c) { return (c < 0 || c > 255) ? 0 : c; };
    return component(r) + component(g) * 256 + component(b) * 65536;
}

// ---- entity codes ---------------------------------------------------------------------

// A point marker's code outside -7..11 becomes -3, a zero magnification 1.
inline int32_t MarkerCode(int32_t cod) {
    return (cod < -7 || cod > 11) ? -3 : cod;
}
template <class F>
double MarkerScale(double bai) {
    return IsZero<F>(bai) ? 1.0 : bai;
}

// The codes the circular solids "sc" (C) and "se" (D) take; any other is left out.
inline bool IsSolidCCode(int32_t cod) {
    return cod == 0 || cod == 5 || cod == 100 || cod == -1;
}
inline bool IsSolidDCode(int32_t cod) {
    return cod == 0 || cod == 100;
}

// The ten text kinds and their keywords; a kind outside 0..9 is kind 0.
inline constexpr std::u16string_view kTextKeywords[10] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                          u"cp", u"ct", u"ck", u"cz", u"c2"};

inline int32_t TextKind(int32_t no) {
    return (no >= 0 && no <= 9) ? no : 0;
}

inline std::u16string_view TextKeyword(int32_t no) {
    return kTextKeywords[TextKind(no)];
}

// The text kind a keyword names, or -1.
inline int32_t TextKindOf(std::u16string_view keyword) {
    for (int32_t k = 0; k < 10; ++k)
        if (keyword == kTextKeywords[k]) return k;
    return -1;
}

}  // namespace jwwrules

// Entity commands of the answer: one line (three for a dimension) per line segment,
// point, point marker, circle, arc, text, dimension or solid, and the polyline
// bracket and buffer. Degenerate entities are left out by the rules of JwwRules.h,
// compared in long double.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "exchange/JwwGaibu.h"
#include "exchange/JwwRules.h"
#include "util/MyFunc.h"

namespace {

using Ext = long double;  // the commands compare in extended precision

// The start of a text line: the keyword and its numbers, each number after one space.
// It is built in one text kept for the thread, so sending a line allocates nothing;
// the caller adds the text and sends it.
std::u16string& Fields(std::u16string_view kw, std::initializer_list<double> nums) {
    // Every call on a thread reuses this buffer, so the returned reference holds only until the
    // next Fields call; each caller sends the line at once. An empty keyword starts the line with
    // the first number, while a keyword such as "cs" is followed by a space before each number.
    thread_local std::u16string line;
    line.assign(kw);
    bool first = kw.empty();
    for (double v : nums) {
        if (!first) line += u' ';
        first = false;
        MyFunc::AppendFloatStr(line, v);
    }
    return line;
}

// The rest of the line is the text: no closing quote, nothing escaped.
std::u16string& AppendText(std::u16string& line, const std::u16string& m) {
    line += u" \"";
    line += m;
    return line;
}

}  // namespace

std::u16string DimLengthText(double lx1, double ly1, double lx2, double ly2) {
    // Rounds to the nearest whole number of Eps steps, halves up: a length of 3.6 steps becomes 4
    // steps and 3.4 becomes 3, written as 4 or 3 times Eps.
    const long double d = MyFunc::PointDist(lx1, ly1, lx2, ly2);
    constexpr Ext kStep = jwwrules::Eps<Ext>();
    const Ext steps = std::trunc(d / kStep + 0.5L);
    return MyFunc::FloatStr(static_cast<double>(steps * kStep));
}

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
    if (jwwrules::Coincide<Ext>(x1, y1, x2, y2)) return;
    // An empty keyword makes a bare four-number line, the line-segment command.
    SendNumbers("", {x1, y1, x2, y2});
}

void TJGdata::S_PLineStart() {
    SendMem(u"pl");
}

void TJGdata::S_PLineEnd() {
    SendMem(u"#");
}

void TJGdata::S_PLine() {
    // n is the smaller of the count and the buffer size, so a count larger than the buffer reads
    // nothing past it. A single segment goes without the pl/# bracket. Each segment passes through
    // S_Line, so a zero-length one is left out inside the bracket too.
    const int32_t n = std::min<int32_t>(t_PLineN, static_cast<int32_t>(t_PLine.size()));
    if (n <= 0) return;
    if (n == 1) {
        const TJwwPLine& p = t_PLine[0];
        S_Line(p.x1, p.y1, p.x2, p.y2);
        return;
    }
    S_PLineStart();
    for (int32_t i = 0; i < n; ++i) {
        const TJwwPLine& p = t_PLine[static_cast<size_t>(i)];
        S_Line(p.x1, p.y1, p.x2, p.y2);
    }
    S_PLineEnd();
}

void TJGdata::S_PLineReset() {
    t_PLineN = 0;
    // Swapping with an empty vector frees the buffer's memory, which clear() would keep.
    std::vector<TJwwPLine>().swap(t_PLine);
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
    // The size follows t_PLineN, so the new segment is always the last element.
    ++t_PLineN;
    t_PLine.resize(static_cast<size_t>(t_PLineN));
    t_PLine.back() = TJwwPLine{px1, py1, px2, py2};
}

void TJGdata::S_Ten(double x, double y) {
    SendNumbers("pt", {x, y});
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
    cod = jwwrules::MarkerCode(cod);
    bai = jwwrules::MarkerScale<Ext>(bai);
    SendNumbers("pt", {x, y, bai, ang}, &cod);
}

void TJGdata::S_Circle(double x, double y, double r) {
    if (jwwrules::TooSmall<Ext>(r)) return;
    SendNumbers("ci", {x, y, r});
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
    // Unlike S_Circle, an arc is tested on radius and flatness together.
    if (jwwrules::RoundIsDegenerate<Ext>(r, h)) return;
    SendNumbers("ci", {x, y, r, sa, ea, h, ka});
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m) {
    if (jwwrules::NoDirection<Ext>(x2, y2)) return;
    if (jwwrules::IsBlankText(m)) return;
    SendMem(AppendText(Fields(jwwrules::TextKeyword(no), {x1, y1, x2, y2}), m));
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const std::u16string& m) {
    if (jwwrules::Coincide<Ext>(lx1, ly1, lx2, ly2)) return;
    if (jwwrules::NoDirection<Ext>(tx2, ty2)) return;
    std::u16string label;
    // m is used through a pointer so it is not copied; only a blank text builds the length label.
    const std::u16string* text = &m;
    if (jwwrules::IsBlankText(m)) {
        label = DimLengthText(lx1, ly1, lx2, ly2);
        text = &label;
    }
    // A dimension is three lines: "msg", the bare line of its four line numbers, then "cs" with
    // the text position and the text.
    SendMem(u"msg");
    SendNumbers("", {lx1, ly1, lx2, ly2});
    SendMem(AppendText(Fields(u"cs", {tx1, ty1, tx2, ty2}), *text));
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    if (jwwrules::Coincide<Ext>(x1, y1, x2, y2)) return;
    SendNumbers("sl", {x1, y1, x2, y2});
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    // All three corner pairs are tested, as A_Solid3 does.
    if (jwwrules::Coincide<Ext>(x1, y1, x2, y2) || jwwrules::Coincide<Ext>(x1, y1, x3, y3) || jwwrules::Coincide<Ext>(x2, y2, x3, y3)) return;
    SendNumbers("sl", {x1, y1, x2, y2, x3, y3});
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    const double x[] = {x1, x2, x3, x4}, y[] = {y1, y2, y3, y4};
    // Same ReduceSolid4 split as A_Solid4, with long double tests; a triangle goes through
    // S_Solid3 and its checks.
    ReduceSolid4([&](int i, int j) { return jwwrules::Coincide<Ext>(x[i], y[i], x[j], y[j]); },
                 [&](int i, int j, int k) { S_Solid3(x[i], y[i], x[j], y[j], x[k], y[k]); },
                 [&] { SendNumbers("sl", {x1, y1, x2, y2, x3, y3, x4, y4}); });
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod) {
    if (jwwrules::RoundIsDegenerate<Ext>(r, h)) return;
    if (!jwwrules::IsSolidCCode(cod)) return;
    SendNumbers("sc", {x, y, r, h, ka, sa, da}, &cod);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod) {
    if (jwwrules::RoundIsDegenerate<Ext>(r, h)) return;
    if (!jwwrules::IsSolidDCode(cod)) return;
    // The D solid uses keyword "se" and the D code rule, and is otherwise sent like the C solid.
    SendNumbers("se", {x, y, r, h, ka, sa, da}, &cod);
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri) {
    if (jwwrules::RingIsDegenerate<Ext>(r, h, ri)) return;
    SendNumbers("so", {x, y, r, h, ka, sa, da, ri});
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri) {
    if (jwwrules::RingIsDegenerate<Ext>(r, h, ri)) return;
    SendNumbers("sg", {x, y, r, h, ka, sa, da, ri});
}

// Appending by code: setters of the working attributes (no output) and one appender per
// entity kind. An appended entity is stored exactly like one the host sent, so the
// whole-document re-emission sends it back with the rest.
#include <cmath>

#include "exchange/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

constexpr double kEps = 1e-10;

// Appending tests in plain double precision, on the values as the caller gives them;
// the commands test again, in extended precision, when the entity is sent.
// Two points coincide when both coordinate differences are below the tolerance.
bool CoincideDouble(double x1, double y1, double x2, double y2) {
    return std::fabs(x2 - x1) < kEps && std::fabs(y2 - y1) < kEps;
}

bool IsZeroDouble(double v) {
    return std::fabs(v) <= kEps;
}


}  // namespace

// ---- attribute setters --------------------------------------------------------------------

void TJGdata::A_LGrp(int32_t lgrp) {
    w_LGrp = lgrp;
}

void TJGdata::A_Lay(int32_t lay) {
    w_Lay = lay;
}

void TJGdata::A_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = ColNo(col);
    w_Col = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = LtpNo(ltp);
    w_Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid) {
    if (wid == -1) wid = CurWid;
    if (wid < 0 || wid > 30000) wid = 0;
    w_Wid = wid;
}

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    ResolveMjs(mjs, mw, mh, md, col, mode);
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Mbs(int32_t mbs) {
    w_Mbs = (mbs >= 0 && mbs <= 8) ? mbs : 0;
}

void TJGdata::A_Font(const std::u16string& fnt) {
    w_Font = (fnt.empty() || fnt == u"<>") ? CurFont : fnt;
}

void TJGdata::A_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = ColNo(col);
    w_PtCol = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_SCol(int32_t col) {
    if (col < 0 || col > 16777215) col = 0;
    w_SlCol = col;
    aSCol = col;
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
    auto component = [](int32_t v) { return (v >= 0 && v <= 255) ? v : 0; };
    const int32_t v = component(r) + component(g) * 256 + component(b) * 65536;
    w_SlCol = v;
    aSCol = v;
}

void TJGdata::A_Attr(int32_t att) {
    // "z5" stands in for "z4", so bit 8 survives only without bit 16.
    int32_t v = att & (1 | 2 | 4 | 16);
    if ((att & 8) != 0 && (att & 16) == 0) v |= 8;
    w_Attr = v;
}

// ---- shared steps of the appenders -------------------------------------------------------

void TJGdata::A_TextStyle(TJwwEntText& t) const {
    t.cn = w_Mjs;
    if (t.cn >= 1 && t.cn <= 10) {
        const TJwwMojisyu& s = Mojisyu[t.cn];
        t.mw = s.mw;
        t.mh = s.mh;
        t.md = s.md;
        t.att.Col = s.col;
    } else {
        t.mw = w_MjsW;
        t.mh = w_MjsH;
        t.md = w_MjsD;
        t.att.Col = w_MjsC;
    }
}

// The second overload of every appender: when the first overload stored a record, that
// record (whatever kind it turned out to be) takes the explicit attribute.
void TJGdata::A_GiveAttr(int32_t entNBefore, const TJwwEntAttr& at) {
    if (EntN == entNBefore) return;
    VisitEntity(*this, EntNo[EntN - 1], Overloaded{
        [&](auto, auto& r) { r.att = at; },
        [&](auto, TJwwEntDim& d) {
            d.att = at;
            d.lin.att = at;
            d.txt.att = at;
            // A styled dimension text keeps its style's colour.
            if (d.txt.cn >= 1 && d.txt.cn <= 10) d.txt.att.Col = Mojisyu[d.txt.cn].col;
        },
        [](auto, TJwwEntBlk&) {},  // no appender makes a block insertion
    }, [] {});
}

// ---- appenders (working attribute) ---------------------------------------------------------

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    if (CoincideDouble(ax1, ay1, ax2, ay2)) return;
    TJwwEntLine& r = AddEntity(*this, kLine, EntLine, EntLineN);
    r.x1 = ax1;
    r.y1 = ay1;
    r.x2 = ax2;
    r.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
    TJwwEntPnt& r = AddEntity(*this, kPoint, EntPnt, EntPntN);
    r.px = ax;
    r.py = ay;
    r.att.Col = w_PtCol;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
    if (acod < -7 || acod > 11) acod = -3;
    if (IsZeroDouble(abai)) abai = 1.0;
    TJwwEntMark& r = AddEntity(*this, kMark, EntMark, EntMarkN);
    r.px = ax;
    r.py = ay;
    r.att.Col = w_PtCol;
    r.bai = abai;
    r.ang = aang;
    r.cod = acod;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    if (ar <= kEps) return;
    TJwwEntCircle& r = AddEntity(*this, kCircle, EntCirc, EntCircN);
    r.cx = ax;
    r.cy = ay;
    r.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka) {
    if (ar <= kEps) return;
    if (IsZeroDouble(ah)) ah = 1.0;
    TJwwEntArc& r = AddEntity(*this, kArc, EntArc, EntArcN);
    r.cx = ax;
    r.cy = ay;
    r.cr = ar;
    r.sa = asa;
    r.ea = aea;
    r.he = ah;
    r.ka = aka;
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am) {
    if (IsZeroDouble(ax2) && IsZeroDouble(ay2)) return;
    if (MyFunc::DelSpace(am).empty()) return;
    if (ano < 0 || ano > 9) ano = 0;
    TJwwEntText& r = AddEntity(*this, kText, EntText, EntTextN);
    r.no = ano;
    r.cc = w_Mbs;
    A_TextStyle(r);
    r.x1 = ax1;
    r.y1 = ay1;
    r.x2 = ax2;
    r.y2 = ay2;
    r.fo = w_Font;
    r.st = am;
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
                    const std::u16string& m) {
    if (CoincideDouble(lx1, ly1, lx2, ly2)) return;
    if (IsZeroDouble(tx2) && IsZeroDouble(ty2)) return;
    // A blank text becomes the line's length, as the dimension command writes it.
    std::u16string label = MyFunc::DelSpace(m).empty() ? DimLengthText(lx1, ly1, lx2, ly2) : m;
    TJwwEntDim& r = AddEntity(*this, kDim, EntDim, EntDimN);
    SetEntAttr(r.lin.att);
    SetEntAttr(r.txt.att);
    r.lin.CrvNo = 0;
    r.lin.x1 = lx1;
    r.lin.y1 = ly1;
    r.lin.x2 = lx2;
    r.lin.y2 = ly2;
    r.txt.no = 2;
    r.txt.cc = w_Mbs;
    A_TextStyle(r.txt);
    r.txt.x1 = tx1;
    r.txt.y1 = ty1;
    r.txt.x2 = tx2;
    r.txt.y2 = ty2;
    r.txt.fo = w_Font;
    r.txt.st = std::move(label);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (CoincideDouble(ax1, ay1, ax2, ay2)) return;
    TJwwEntSld2& r = AddEntity(*this, kSolid2, EntSld2, EntSld2N);
    r.Color = w_SlCol;
    r.x1 = ax1;
    r.y1 = ay1;
    r.x2 = ax2;
    r.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    if (CoincideDouble(ax1, ay1, ax2, ay2) || CoincideDouble(ax2, ay2, ax3, ay3) || CoincideDouble(ax3, ay3, ax1, ay1)) return;
    TJwwEntSld3& r = AddEntity(*this, kSolid3, EntSld3, EntSld3N);
    r.Color = w_SlCol;
    r.x1 = ax1;
    r.y1 = ay1;
    r.x2 = ax2;
    r.y2 = ay2;
    r.x3 = ax3;
    r.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                       double ay4) {
    const double x[] = {ax1, ax2, ax3, ax4}, y[] = {ay1, ay2, ay3, ay4};
    auto whole = [&] {
        TJwwEntSld4& r = AddEntity(*this, kSolid4, EntSld4, EntSld4N);
        r.Color = w_SlCol;
        r.x1 = ax1;
        r.y1 = ay1;
        r.x2 = ax2;
        r.y2 = ay2;
        r.x3 = ax3;
        r.y3 = ay3;
        r.x4 = ax4;
        r.y4 = ay4;
    };
    ReduceSolid4([&](int i, int j) { return CoincideDouble(x[i], y[i], x[j], y[j]); },
                 [&](int i, int j, int k) { A_Solid3(x[i], y[i], x[j], y[j], x[k], y[k]); }, whole);
}

namespace {

// Circular solids share the record layout; only the array and the check differ.
template <class T>
void FillCircular(T& r, int32_t color, double ax, double ay, double ar, double ah, double aka, double asa,
                  double ada) {
    r.Color = color;
    r.cx = ax;
    r.cy = ay;
    r.cr = ar;
    r.he = ah;
    r.ka = aka;
    r.sa = asa;
    r.da = ada;
}

}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                       int32_t acod) {
    if (ar <= kEps || IsZeroDouble(ah)) return;
    if (acod != 0 && acod != 5 && acod != 100 && acod != -1) return;
    TJwwEntSldC& r = AddEntity(*this, kSolidC, EntSldC, EntSldCN);
    FillCircular(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                       int32_t acod) {
    if (ar <= kEps || IsZeroDouble(ah)) return;
    if (acod != 0 && acod != 100) return;
    TJwwEntSldC& r = AddEntity(*this, kSolidD, EntSldE, EntSldEN);
    FillCircular(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                       double ari) {
    if (ar <= kEps || ari <= kEps || ari >= ar - kEps || IsZeroDouble(ah)) return;
    TJwwEntSldD& r = AddEntity(*this, kSolidO, EntSldO, EntSldON);
    FillCircular(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                       double ari) {
    if (ar <= kEps || ari <= kEps || ari >= ar - kEps || IsZeroDouble(ah)) return;
    TJwwEntSldD& r = AddEntity(*this, kSolidG, EntSldG, EntSldGN);
    FillCircular(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.ri = ari;
}

// ---- appenders (explicit attribute) --------------------------------------------------------

namespace {

// Runs the first overload, then gives the record it stored (if any) the attribute.
template <class F>
void WithAttr(TJGdata& d, const TJwwEntAttr& at, F&& append) {
    const int32_t before = d.EntN;
    append();
    d.A_GiveAttr(before, at);
}

}  // namespace

void TJGdata::A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2) {
    WithAttr(*this, at, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(TJwwEntAttr at, double ax, double ay) {
    WithAttr(*this, at, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(TJwwEntAttr at, double ax, double ay, double abai, double aang, int32_t acod) {
    WithAttr(*this, at, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(TJwwEntAttr at, double ax, double ay, double ar) {
    WithAttr(*this, at, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
    WithAttr(*this, at, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(TJwwEntAttr at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
    WithAttr(*this, at, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
    WithAttr(*this, at, [&] { A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m); });
}

void TJGdata::A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2) {
    WithAttr(*this, at, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    WithAttr(*this, at, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

void TJGdata::A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
    WithAttr(*this, at, [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
}

void TJGdata::A_SolidC(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    WithAttr(*this, at, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    WithAttr(*this, at, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    WithAttr(*this, at, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    WithAttr(*this, at, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}

// Appending by code: setters of the working attributes (no output) and one appender per
// entity kind. An appended entity is stored exactly like one the host sent, so the
// whole-document re-emission sends it back with the rest. The appenders test the rules
// of JwwRules.h in plain double precision, on the values as the caller gives them; the
// commands test again, in extended precision, when the entity is sent.
#include <cmath>

#include "exchange/JwwGaibu.h"
#include "exchange/JwwRules.h"
#include "util/MyFunc.h"

namespace {

// Fixes the shared coincidence rule to double for the appenders. The commands apply it in long
// double, so a pair near the limit can be stored here and still be left out when S_Line, S_Solid2
// or S_Solid3 sends it.
bool Coincide(double x1, double y1, double x2, double y2) {
    return jwwrules::Coincide<double>(x1, y1, x2, y2);
}

}  // namespace

// ---- attribute setters --------------------------------------------------------------------

void TJGdata::A_LGrp(int32_t lgrp) {
    // The setters write the same fields that the S_ commands compare against as the value the host
    // was last told. So after A_LGrp(3), a later S_LGrp(3) with no change flag sends nothing.
    // Unlike S_LGrp, this does not mark the layer for resending.
    w_LGrp = lgrp;
}

void TJGdata::A_Lay(int32_t lay) {
    w_Lay = lay;
}

void TJGdata::A_Col(int32_t col, int32_t mode) {
    // Mode 1 passes the number through ColNo first; any other mode stores it as given. aCol
    // follows the stored colour.
    if (mode == 1) col = ColNo(col);
    w_Col = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
    // Same mode rule as A_Col, through LtpNo.
    if (mode == 1) ltp = LtpNo(ltp);
    w_Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid) {
    // Unlike S_Wid there is no WidF test: the width is normalised with CurWid and stored whether
    // or not the host reads widths.
    w_Wid = jwwrules::Width(wid, CurWid);
}

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    // ResolveMjs runs on these arguments before they are stored. Unlike S_Mjs, the four free-style
    // values are stored even for a numbered style, and aCol takes the text colour.
    ResolveMjs(mjs, mw, mh, md, col, mode);
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Mbs(int32_t mbs) {
    w_Mbs = jwwrules::TextCc(mbs);
}

void TJGdata::A_Font(const std::u16string& fnt) {
    w_Font = jwwrules::Font(fnt, CurFont);
}

void TJGdata::A_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = ColNo(col);
    w_PtCol = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_SCol(int32_t col) {
    // Both the stored and the displayed solid colour take the rule's result; unlike S_SCol, w_Col
    // is not switched to 10.
    w_SlCol = aSCol = jwwrules::SolidColour(col);
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
    w_SlCol = aSCol = jwwrules::SolidColourRGB(r, g, b);
}

void TJGdata::A_Attr(int32_t att) {
    // "z5" stands in for "z4", so bit 8 survives only without bit 16.
    int32_t v = att & (1 | 2 | 4 | 16);
    // Only bits 1, 2, 4, 8 and 16 are kept, and 8 only without 16: att 8 gives 8, att 24 gives 16,
    // att 31 gives 23, att 32 gives 0.
    if ((att & 8) != 0 && (att & 16) == 0) v |= 8;
    w_Attr = v;
}

// ---- shared steps of the appenders -------------------------------------------------------

void TJGdata::TakeTextStyle(TJwwEntText& t) const {
    // A style number that IsNumberedStyle accepts indexes the Mojisyu table for mw, mh, md and
    // colour; any other number uses the free-style working values. Either way att.Col is
    // overwritten, so this must run after the record's attribute is set.
    t.cn = w_Mjs;
    if (jwwrules::IsNumberedStyle(t.cn)) {
        const TJwwMojisyu& s = Mojisyu[static_cast<size_t>(t.cn)];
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
void TJGdata::GiveAttr(int32_t entNBefore, const TJwwEntAttr& at) {
    // An unchanged EntN means the first overload rejected its input and stored nothing. Otherwise
    // the record at EntNo[EntN - 1], the last one stored, takes the attribute.
    if (EntN == entNBefore) return;
    VisitEntity(*this, EntNo[static_cast<size_t>(EntN) - 1], Overloaded{
        [&](auto, auto& r) { r.att = at; },
        [&](auto, TJwwEntDim& d) {
            // A dimension carries three attributes, its own and those of its line and its text,
            // and all three take the given one.
            d.att = at;
            d.lin.att = at;
            d.txt.att = at;
            // A styled dimension text keeps its style's colour.
            if (jwwrules::IsNumberedStyle(d.txt.cn)) d.txt.att.Col = Mojisyu[static_cast<size_t>(d.txt.cn)].col;
        },
        [](auto, TJwwEntBlk&) {},  // no appender makes a block insertion
    }, [] {});
}

// ---- appenders (working attribute) ---------------------------------------------------------

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    // A zero-length segment is dropped without notice; a caller can only see it from EntN staying
    // the same.
    if (Coincide(ax1, ay1, ax2, ay2)) return;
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
    // A point takes the point colour, not the line colour.
    r.att.Col = w_PtCol;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
    // Code and scale go through the same rules S_Mark uses, with the scale computed in double
    // here.
    acod = jwwrules::MarkerCode(acod);
    abai = jwwrules::MarkerScale<double>(abai);
    TJwwEntMark& r = AddEntity(*this, kMark, EntMark, EntMarkN);
    r.px = ax;
    r.py = ay;
    r.att.Col = w_PtCol;
    r.bai = abai;
    r.ang = aang;
    r.cod = acod;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    if (jwwrules::TooSmall<double>(ar)) return;
    TJwwEntCircle& r = AddEntity(*this, kCircle, EntCirc, EntCircN);
    r.cx = ax;
    r.cy = ay;
    r.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka) {
    // Only the radius is tested here, while S_Arc tests radius and flatness together with
    // RoundIsDegenerate when sending.
    if (jwwrules::TooSmall<double>(ar)) return;
    // An appended arc with no flatness is a circular arc.
    if (jwwrules::IsZero<double>(ah)) ah = 1.0;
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
    // Rejected as in S_Text: no direction in (x2, y2), or a blank text. The kind number is then
    // normalised by TextKind.
    if (jwwrules::NoDirection<double>(ax2, ay2)) return;
    if (jwwrules::IsBlankText(am)) return;
    ano = jwwrules::TextKind(ano);
    TJwwEntText& r = AddEntity(*this, kText, EntText, EntTextN);
    r.no = ano;
    r.cc = w_Mbs;
    // The style is taken after AddEntity, so its colour replaces whatever colour the record held.
    TakeTextStyle(r);
    r.x1 = ax1;
    r.y1 = ay1;
    r.x2 = ax2;
    r.y2 = ay2;
    r.fo = w_Font;
    r.st = am;
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
                    const std::u16string& m) {
    if (Coincide(lx1, ly1, lx2, ly2)) return;
    if (jwwrules::NoDirection<double>(tx2, ty2)) return;
    // A blank text becomes the line's length, as the dimension command writes it.
    std::u16string label = jwwrules::IsBlankText(m) ? DimLengthText(lx1, ly1, lx2, ly2) : m;
    TJwwEntDim& r = AddEntity(*this, kDim, EntDim, EntDimN);
    // The nested line and text attributes take the working attribute too.
    SetEntAttr(r.lin.att);
    SetEntAttr(r.txt.att);
    // CrvNo 0 marks the dimension line as belonging to no curve.
    r.lin.CrvNo = 0;
    r.lin.x1 = lx1;
    r.lin.y1 = ly1;
    r.lin.x2 = lx2;
    r.lin.y2 = ly2;
    r.txt.no = 2;
    r.txt.cc = w_Mbs;
    // The text style is taken after SetEntAttr, so a numbered style's colour replaces the one
    // SetEntAttr gave.
    TakeTextStyle(r.txt);
    r.txt.x1 = tx1;
    r.txt.y1 = ty1;
    r.txt.x2 = tx2;
    r.txt.y2 = ty2;
    r.txt.fo = w_Font;
    r.txt.st = std::move(label);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    TJwwEntSld2& r = AddEntity(*this, kSolid2, EntSld2, EntSld2N);
    // Solids carry the working solid colour in Color.
    r.Color = w_SlCol;
    r.x1 = ax1;
    r.y1 = ay1;
    r.x2 = ax2;
    r.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    // A triangle with any two corners at one place is not stored; each of the three corner pairs
    // is tested.
    if (Coincide(ax1, ay1, ax2, ay2) || Coincide(ax2, ay2, ax3, ay3) || Coincide(ax3, ay3, ax1, ay1)) return;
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
    // The corners go into arrays so the callbacks can name them by index 0 to 3. ReduceSolid4 gets
    // the coincidence test, a triangle builder that goes through A_Solid3 and its own checks, and
    // the storer of the whole quadrilateral. S_Solid4 drives the same helper with long double
    // tests.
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
    ReduceSolid4([&](int i, int j) { return Coincide(x[i], y[i], x[j], y[j]); },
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
    // A circular solid needs a radius and flatness that RoundIsDegenerate accepts, and a code that
    // IsSolidCCode accepts.
    if (jwwrules::RoundIsDegenerate<double>(ar, ah) || !jwwrules::IsSolidCCode(acod)) return;
    TJwwEntSldC& r = AddEntity(*this, kSolidC, EntSldC, EntSldCN);
    FillCircular(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                       int32_t acod) {
    if (jwwrules::RoundIsDegenerate<double>(ar, ah) || !jwwrules::IsSolidDCode(acod)) return;
    // A D solid is kept as a TJwwEntSldC record in EntSldE under kind kSolidD; S_EntSldE sends it
    // back through S_SolidD.
    TJwwEntSldC& r = AddEntity(*this, kSolidD, EntSldE, EntSldEN);
    FillCircular(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                       double ari) {
    // Ring solids test outer radius, flatness and ari together; ari is stored in ri.
    if (jwwrules::RingIsDegenerate<double>(ar, ah, ari)) return;
    TJwwEntSldD& r = AddEntity(*this, kSolidO, EntSldO, EntSldON);
    FillCircular(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                       double ari) {
    if (jwwrules::RingIsDegenerate<double>(ar, ah, ari)) return;
    TJwwEntSldD& r = AddEntity(*this, kSolidG, EntSldG, EntSldGN);
    FillCircular(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.ri = ari;
}

// ---- appenders (explicit attribute) --------------------------------------------------------

namespace {

// Runs the first overload, then gives the record it stored (if any) the attribute.
template <class F>
void WithAttr(TJGdata& d, const TJwwEntAttr& at, F&& append) {
    // The EntN taken before the call is what GiveAttr compares against to tell whether a record
    // was stored.
    const int32_t before = d.EntN;
    append();
    d.GiveAttr(before, at);
}

}  // namespace

void TJGdata::A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2) {
    // Each explicit overload runs the working-attribute appender, so all its checks and
    // normalisations still apply, and then overwrites the new record's attribute.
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

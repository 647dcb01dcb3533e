// Re-emission of the whole document: every stored entity goes back to the host as its
// attribute commands followed by its entity command, with optional overrides, either
// segment by segment (S_EntAll) or with each curve gathered into one polyline
// (S_EntAllp). The Escape key aborts a long run.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

bool EscPressed(const TJGdata& d) {
    return d.EscProbe ? d.EscProbe() : MyFunc::IsEscKey();
}

// Layer group and layer overrides count only inside 0..15; anything else keeps the entity's.
int32_t PickLayer(int32_t over, int32_t own) {
    return (over >= 0 && over <= 15) ? over : own;
}

// Every other override keeps the entity's own value only when it is -1.
int32_t PickValue(int32_t over, int32_t own) {
    return over == -1 ? own : over;
}

// A list entry whose index names no stored record (only possible when a caller fills
// the entity list by hand) is passed over instead of reading past the array.
bool Stored(int32_t no, int32_t count) {
    return no >= 0 && no < count;
}

// The casts to size_t below index with numbers that Stored() or a loop from 0 has
// shown to be non-negative.

}  // namespace

void TJGdata::SendLineAttrs(const TJwwEntAttr& att, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                            int32_t wid) {
    S_LGrp(PickLayer(lgrp, att.LGrp));
    S_Lay(PickLayer(lay, att.Lay));
    S_Col(PickValue(col, att.Col), 0);
    S_Ltp(PickValue(ltp, att.Ltp), 0);
    S_Wid(PickValue(wid, att.Wid));
}

void TJGdata::SendTextStyle(const TJwwEntText& t, int32_t mcol) {
    if (mcol == -1) {
        S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    } else {
        S_Mjs(0, t.mw, t.mh, t.md, mcol, 0);
    }
}

void TJGdata::SendSolidColour(const TJwwEntAttr& att, int32_t color, int32_t col, int32_t scol) {
    if (col == -1) {
        if (att.Col == 10) {
            S_SCol(color);
        } else {
            S_Col(att.Col, 0);
        }
    } else if (col == 10) {
        S_SCol(scol);
    } else {
        S_Col(col, 0);
    }
}

// ---- per-kind emitters ------------------------------------------------------------------

void TJGdata::SendSegment(int32_t no, bool opensCurve, bool closesCurve, int32_t lgrp, int32_t lay, int32_t col,
                          int32_t ltp, int32_t wid) {
    if (!Stored(no, EntLineN)) return;
    const TJwwEntLine& e = EntLine[static_cast<size_t>(no)];
    SendLineAttrs(e.att, lgrp, lay, col, ltp, wid);
    if (opensCurve) S_PLineStart();
    S_Attr(e.att.Attr);
    S_Line(e.x1, e.y1, e.x2, e.y2);
    if (closesCurve) S_PLineEnd();
}

void TJGdata::S_EntLine(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid) {
    SendSegment(no, false, false, lgrp, lay, col, ltp, wid);
}

bool TJGdata::IsCurveLineAt(int32_t pos, int32_t crv) const {
    if (pos < 0 || pos > EntN - 1) return false;
    const TJwwEntNo& e = EntNo[static_cast<size_t>(pos)];
    return e.yn == kLine && Stored(e.no, EntLineN) && EntLine[static_cast<size_t>(e.no)].CrvNo == crv;
}

// `crv` is the curve whose polyline is open (0: none); `pos` + 1 is where the next
// segment of this curve stands, if the curve goes on there.
void TJGdata::S_EntLineP(int32_t no, int32_t pos, int32_t& crv, int32_t lgrp, int32_t lay, int32_t col,
                         int32_t ltp, int32_t wid) {
    if (!Stored(no, EntLineN)) return;
    const int32_t own = EntLine[static_cast<size_t>(no)].CrvNo;
    const bool opens = own > 0 && own != crv;
    if (opens) crv = own;
    const bool goesOn = crv > 0 && pos < EntN - 1 && IsCurveLineAt(pos + 1, crv);
    SendSegment(no, opens, crv > 0 && !goesOn, lgrp, lay, col, ltp, wid);
    if (!goesOn) crv = 0;
}

void TJGdata::S_EntCirc(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid) {
    if (!Stored(no, EntCircN)) return;
    const TJwwEntCircle& e = EntCirc[static_cast<size_t>(no)];
    SendLineAttrs(e.att, lgrp, lay, col, ltp, wid);
    S_Attr(e.att.Attr);
    S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::S_EntArc(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid) {
    if (!Stored(no, EntArcN)) return;
    const TJwwEntArc& e = EntArc[static_cast<size_t>(no)];
    SendLineAttrs(e.att, lgrp, lay, col, ltp, wid);
    S_Attr(e.att.Attr);
    S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::S_EntText(int32_t no, int32_t lgrp, int32_t lay, int32_t mcol, int32_t mbs) {
    if (!Stored(no, EntTextN)) return;
    const TJwwEntText& e = EntText[static_cast<size_t>(no)];
    S_LGrp(PickLayer(lgrp, e.att.LGrp));
    S_Lay(PickLayer(lay, e.att.Lay));
    SendTextStyle(e, mcol);
    S_Mbs(PickValue(mbs, e.cc));
    S_Font(e.fo);
    S_Attr(e.att.Attr);
    S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

namespace {

// Points and point markers: layer group, layer, point colour, width and attribute.
void SendPointAttrs(TJGdata& d, const TJwwEntAttr& att, int32_t lgrp, int32_t lay, int32_t col, int32_t wid) {
    d.S_LGrp(PickLayer(lgrp, att.LGrp));
    d.S_Lay(PickLayer(lay, att.Lay));
    d.S_PCol(PickValue(col, att.Col), 0);
    d.S_Wid(PickValue(wid, att.Wid));
    d.S_Attr(att.Attr);
}

}  // namespace

void TJGdata::S_EntPnt(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t wid) {
    if (!Stored(no, EntPntN)) return;
    const TJwwEntPnt& e = EntPnt[static_cast<size_t>(no)];
    SendPointAttrs(*this, e.att, lgrp, lay, col, wid);
    S_Ten(e.px, e.py);
}

void TJGdata::S_EntMark(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t wid) {
    if (!Stored(no, EntMarkN)) return;
    const TJwwEntMark& e = EntMark[static_cast<size_t>(no)];
    SendPointAttrs(*this, e.att, lgrp, lay, col, wid);
    S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

void TJGdata::S_EntDim(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid,
                       int32_t mcol, int32_t mbs) {
    if (!Stored(no, EntDimN)) return;
    const TJwwEntDim& e = EntDim[static_cast<size_t>(no)];
    S_LGrp(PickLayer(lgrp, e.att.LGrp));
    S_Lay(PickLayer(lay, e.att.Lay));
    S_Col(PickValue(col, e.lin.att.Col), 0);
    S_Ltp(PickValue(ltp, e.lin.att.Ltp), 0);
    S_Wid(PickValue(wid, e.lin.att.Wid));
    SendTextStyle(e.txt, mcol);
    S_Mbs(PickValue(mbs, e.txt.cc));
    S_Font(e.txt.fo);
    S_Attr(e.att.Attr);
    S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

namespace {

// The solid emitters share one pattern: layer group and layer, the solid's colour, the
// width for the two kinds that carry one (`wid` given), the attribute, the command.
template <class T, class Send>
void EmitSolid(TJGdata& d, const std::vector<T>& arr, int32_t count, int32_t no, int32_t lgrp, int32_t lay,
               int32_t col, int32_t scol, const int32_t* wid, Send send) {
    if (!Stored(no, count)) return;
    const T& e = arr[static_cast<size_t>(no)];
    d.S_LGrp(PickLayer(lgrp, e.att.LGrp));
    d.S_Lay(PickLayer(lay, e.att.Lay));
    d.SendSolidColour(e.att, e.Color, col, scol);
    if (wid) d.S_Wid(PickValue(*wid, e.att.Wid));
    d.S_Attr(e.att.Attr);
    send(e);
}

}  // namespace

void TJGdata::S_EntSld2(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol, int32_t wid) {
    EmitSolid(*this, EntSld2, EntSld2N, no, lgrp, lay, col, scol, &wid,
              [&](const TJwwEntSld2& e) { S_Solid2(e.x1, e.y1, e.x2, e.y2); });
}

void TJGdata::S_EntSld3(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
    EmitSolid(*this, EntSld3, EntSld3N, no, lgrp, lay, col, scol, nullptr,
              [&](const TJwwEntSld3& e) { S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3); });
}

void TJGdata::S_EntSld4(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
    EmitSolid(*this, EntSld4, EntSld4N, no, lgrp, lay, col, scol, nullptr,
              [&](const TJwwEntSld4& e) { S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4); });
}

void TJGdata::S_EntSldC(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
    EmitSolid(*this, EntSldC, EntSldCN, no, lgrp, lay, col, scol, nullptr,
              [&](const TJwwEntSldC& e) { S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

void TJGdata::S_EntSldE(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol, int32_t wid) {
    EmitSolid(*this, EntSldE, EntSldEN, no, lgrp, lay, col, scol, &wid,
              [&](const TJwwEntSldC& e) { S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

void TJGdata::S_EntSldO(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
    EmitSolid(*this, EntSldO, EntSldON, no, lgrp, lay, col, scol, nullptr,
              [&](const TJwwEntSldD& e) { S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

void TJGdata::S_EntSldG(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
    EmitSolid(*this, EntSldG, EntSldGN, no, lgrp, lay, col, scol, nullptr,
              [&](const TJwwEntSldD& e) { S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

// Kinds 2 to 15, each to its own emitter with the arguments that kind takes (a text its
// text colours, a solid its solid colour); block insertions and unknown codes send nothing.
void TJGdata::SendOther(const TJwwEntNo& e, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                         int32_t a6, int32_t a7, int32_t a8) {
    switch (e.yn) {
    case kCircle: S_EntCirc(e.no, a1, a2, a3, a4, a5); break;
    case kArc: S_EntArc(e.no, a1, a2, a3, a4, a5); break;
    case kText: S_EntText(e.no, a1, a2, a6, a7); break;
    case kPoint: S_EntPnt(e.no, a1, a2, a3, a5); break;
    case kMark: S_EntMark(e.no, a1, a2, a3, a5); break;
    case kDim: S_EntDim(e.no, a1, a2, a3, a4, a5, a6, a7); break;
    case kSolid2: S_EntSld2(e.no, a1, a2, a3, a8, a5); break;
    case kSolid3: S_EntSld3(e.no, a1, a2, a3, a8); break;
    case kSolid4: S_EntSld4(e.no, a1, a2, a3, a8); break;
    case kSolidC: S_EntSldC(e.no, a1, a2, a3, a8); break;
    case kSolidD: S_EntSldE(e.no, a1, a2, a3, a8, a5); break;
    case kSolidO: S_EntSldO(e.no, a1, a2, a3, a8); break;
    case kSolidG: S_EntSldG(e.no, a1, a2, a3, a8); break;
    default: break;
    }
}

// ---- the two public operations -----------------------------------------------------------

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                       int32_t a8) {
    if (Zusun) SendMem(u"bz");
    for (int32_t i = 0; i < EntN; ++i) {
        // The key is polled sparsely: a poll costs far more than sending one entity.
        if (i % 100 == 0 && EscPressed(*this)) {
            StopJwwGaibu();
            break;
        }
        const TJwwEntNo e = EntNo[static_cast<size_t>(i)];
        if (e.yn == kLine) {
            S_EntLine(e.no, a1, a2, a3, a4, a5);
        } else {
            SendOther(e, a1, a2, a3, a4, a5, a6, a7, a8);
        }
    }
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

namespace {

// (curve number, list position) of a curve segment.
using CurveSegments = std::vector<std::pair<int32_t, int32_t>>;

// The first pass of the polyline re-emission: every entity in list order but the curve
// segments, which are gathered so that the curve pass visits each one once instead of
// rescanning the list per curve. A segment of no curve goes as S_EntAll sends it.
// False when Escape stopped it.
bool ListPass(TJGdata& d, const int32_t (&a)[8], CurveSegments& curveSegs) {
    for (int32_t i = 0; i < d.EntN; ++i) {
        if (i % 100 == 0 && EscPressed(d)) return false;
        const TJwwEntNo e = d.EntNo[static_cast<size_t>(i)];
        if (e.yn != kLine) {
            d.SendOther(e, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            continue;
        }
        if (!Stored(e.no, d.EntLineN)) continue;
        const int32_t c = d.EntLine[static_cast<size_t>(e.no)].CrvNo;
        if (c > 0)
            curveSegs.emplace_back(c, i);
        else
            d.S_EntLine(e.no, a[0], a[1], a[2], a[3], a[4]);
    }
    return true;
}

// The second pass: each curve number from 1 to the largest, its segments in list order
// as one polyline, opened before the first and closed after the last; Escape is polled
// once per curve number. False when it stopped.
bool CurvePass(TJGdata& d, const int32_t (&a)[8], CurveSegments& curveSegs) {
    if (curveSegs.empty()) return true;
    std::sort(curveSegs.begin(), curveSegs.end());
    const int32_t maxCrv = curveSegs.back().first;
    const size_t n = curveSegs.size();
    size_t k = 0;
    for (int64_t c = 1; c <= maxCrv; ++c) {
        if (EscPressed(d)) return false;
        for (const size_t first = k; k < n && curveSegs[k].first == c; ++k) {
            const bool last = k + 1 == n || curveSegs[k + 1].first != c;
            const int32_t no = d.EntNo[static_cast<size_t>(curveSegs[k].second)].no;
            d.SendSegment(no, k == first, last, a[0], a[1], a[2], a[3], a[4]);
        }
    }
    return true;
}

}  // namespace

void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                        int32_t a8) {
    if (Zusun) SendMem(u"bz");
    const int32_t a[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    CurveSegments curveSegs;
    if (!ListPass(*this, a, curveSegs) || !CurvePass(*this, a, curveSegs)) StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

// Reading the entity lines of the host's JWC_TEMP.TXT: circles, arcs, texts and
// dimensions, points and point markers, block insertions, solids (stored as the
// simplest solid their coinciding points amount to) and line segments.
#include <initializer_list>

#include "exchange/JwwGaibu.h"
#include "exchange/JwwGaibu_read.h"
#include "exchange/JwwRules.h"
#include "util/MyFunc.h"

namespace jwwread {

namespace {

using std::u16string_view;

struct Pt {
    double x, y;
};

bool Same(Pt a, Pt b) {
    return jwwrules::SameCorner(a.x, a.y, b.x, b.y);
}

Pt PointAt(const TokenLine& tl, int32_t i) {
    return {Num(tl, i), Num(tl, i + 1)};
}

// Tokens 1, 2, ... of the line read as numbers into the fields given, in that order.
void TakeNumbers(const TokenLine& tl, std::initializer_list<double*> fields) {
    int32_t i = 1;
    for (double* f : fields) *f = Num(tl, i++);
}

// The values that apply to one entity only.
void EndEntity(TJGdata& d) {
    d.w_Attr = 0;
    d.w_IPNo = 0;
    d.w_CrvFl = false;
    d.w_DimFl = false;
}

// A text as the working state and the line give it; the style's sizes and colour win.
void FillText(const TJGdata& d, TJwwEntText& x, int32_t no, const TokenLine& tl) {
    d.SetEntAttr(x.att);
    x.no = no;
    x.cc = d.w_Mbs;
    d.TakeTextStyle(x);
    TakeNumbers(tl, {&x.x1, &x.y1, &x.x2, &x.y2});
    x.fo = d.w_Font;
    x.st = tl.t(5);
}

void AddText(TJGdata& d, int32_t no, const TokenLine& tl) {
    if (no == 2 && d.w_DimFl) {
        TJwwEntDim& dim = AddEntity(d, kDim, d.EntDim, d.EntDimN);
        dim.lin = d.EntSunLine;
        dim.lin.CrvNo = 0;
        FillText(d, dim.txt, 2, tl);
    } else {
        FillText(d, AddEntity(d, kText, d.EntText, d.EntTextN), no, tl);
    }
}

void AddSolid2(TJGdata& d, Pt a, Pt b) {
    TJwwEntSld2& s = AddEntity(d, kSolid2, d.EntSld2, d.EntSld2N);
    s.Color = d.w_SlCol;
    s.x1 = a.x, s.y1 = a.y;
    s.x2 = b.x, s.y2 = b.y;
}

void AddSolid3(TJGdata& d, Pt a, Pt b, Pt c) {
    TJwwEntSld3& s = AddEntity(d, kSolid3, d.EntSld3, d.EntSld3N);
    s.Color = d.w_SlCol;
    s.x1 = a.x, s.y1 = a.y;
    s.x2 = b.x, s.y2 = b.y;
    s.x3 = c.x, s.y3 = c.y;
}

void AddSolid4(TJGdata& d, Pt a, Pt b, Pt c, Pt e) {
    TJwwEntSld4& s = AddEntity(d, kSolid4, d.EntSld4, d.EntSld4N);
    s.Color = d.w_SlCol;
    s.x1 = a.x, s.y1 = a.y;
    s.x2 = b.x, s.y2 = b.y;
    s.x3 = c.x, s.y3 = c.y;
    s.x4 = e.x, s.y4 = e.y;
}

void AddSolidOf3(TJGdata& d, Pt p1, Pt p2, Pt p3) {
    if (Same(p1, p2)) {
        AddSolid2(d, p1, p3);
    } else if (Same(p2, p3)) {
        AddSolid2(d, p1, p2);
    } else {
        AddSolid3(d, p1, p2, p3);
    }
}

void AddSolidOf4(TJGdata& d, Pt p1, Pt p2, Pt p3, Pt p4) {
    if (Same(p2, p1) && Same(p3, p1)) {
        AddSolid2(d, p1, p4);
    } else if (Same(p3, p2) && Same(p4, p2)) {
        AddSolid2(d, p1, p2);
    } else if (Same(p1, p2) && Same(p3, p4)) {
        AddSolid2(d, p1, p3);
    } else if (Same(p4, p1) || Same(p4, p2) || Same(p4, p3)) {
        AddSolid3(d, p1, p2, p3);
    } else if (Same(p3, p1) || Same(p3, p2)) {
        AddSolid3(d, p1, p2, p4);
    } else if (Same(p2, p1)) {
        AddSolid3(d, p1, p3, p4);
    } else {
        AddSolid4(d, p1, p2, p3, p4);
    }
}

// Each reader of a keyword line: true when the line's count of tokens makes it an entity
// (and the entity was added).

bool ReadCircleOrArc(TJGdata& d, const TokenLine& tl) {
    if (tl.n == 4) {
        TJwwEntCircle& c = AddEntity(d, kCircle, d.EntCirc, d.EntCircN);
        TakeNumbers(tl, {&c.cx, &c.cy, &c.cr});
        return true;
    }
    if (tl.n < 8) return false;
    TJwwEntArc& a = AddEntity(d, kArc, d.EntArc, d.EntArcN);
    TakeNumbers(tl, {&a.cx, &a.cy, &a.cr, &a.sa, &a.ea, &a.he, &a.ka});
    return true;
}

bool ReadPointOrMark(TJGdata& d, const TokenLine& tl) {
    if (tl.n == 3) {
        TJwwEntPnt& p = AddEntity(d, kPoint, d.EntPnt, d.EntPntN);
        p.att.Col = d.w_PtCol;
        TakeNumbers(tl, {&p.px, &p.py});
        return true;
    }
    if (tl.n < 6) return false;
    TJwwEntMark& m = AddEntity(d, kMark, d.EntMark, d.EntMarkN);
    m.att.Col = d.w_PtCol;
    TakeNumbers(tl, {&m.px, &m.py, &m.bai, &m.ang});
    m.cod = Int(tl, 5);
    return true;
}

bool ReadBlock(TJGdata& d, const TokenLine& tl) {
    if (tl.n < 4) return false;
    TJwwEntBlk& b = AddEntity(d, kBlock, d.EntBlk, d.EntBlkN);
    TakeNumbers(tl, {&b.px, &b.py});
    b.nam = tl.t(3);
    return true;
}

bool ReadSolid(TJGdata& d, const TokenLine& tl) {
    if (tl.n == 5) {
        AddSolid2(d, PointAt(tl, 1), PointAt(tl, 3));
    } else if (tl.n == 7) {
        AddSolidOf3(d, PointAt(tl, 1), PointAt(tl, 3), PointAt(tl, 5));
    } else if (tl.n >= 9) {
        AddSolidOf4(d, PointAt(tl, 1), PointAt(tl, 3), PointAt(tl, 5), PointAt(tl, 7));
    } else {
        return false;
    }
    return true;
}

// The record of a new circular solid of kind K ("sc", "se", "so", "sg").
template <int32_t K>
auto& AddRoundSolid(TJGdata& d) {
    if constexpr (K == kSolidC) return AddEntity(d, kSolidC, d.EntSldC, d.EntSldCN);
    else if constexpr (K == kSolidD) return AddEntity(d, kSolidD, d.EntSldE, d.EntSldEN);
    else if constexpr (K == kSolidO) return AddEntity(d, kSolidO, d.EntSldO, d.EntSldON);
    else return AddEntity(d, kSolidG, d.EntSldG, d.EntSldGN);
}

// The circular solids: seven numbers, then a whole-number flag ("sc", "se") or an
// inner radius ("so", "sg").
template <int32_t K>
bool ReadRoundSolid(TJGdata& d, const TokenLine& tl) {
    if (tl.n < 9) return false;
    auto& s = AddRoundSolid<K>(d);
    s.Color = d.w_SlCol;
    TakeNumbers(tl, {&s.cx, &s.cy, &s.cr, &s.he, &s.ka, &s.sa, &s.da});
    if constexpr (K == kSolidC || K == kSolidD)
        s.fl = Int(tl, 8);
    else
        s.ri = Num(tl, 8);
    return true;
}

struct KeywordReader {
    u16string_view keyword;
    bool (*read)(TJGdata&, const TokenLine&);
};

// The entity lines that begin with their two-letter keyword: circles and arcs, points
// and markers, block references and solids (the texts, ten keywords, come by their own table).
constexpr KeywordReader kKeywordReaders[] = {
    {u"ci", ReadCircleOrArc},
    {u"pt", ReadPointOrMark},
    {u"BL", ReadBlock},
    {u"sl", ReadSolid},
    {u"sc", ReadRoundSolid<kSolidC>},
    {u"se", ReadRoundSolid<kSolidD>},
    {u"so", ReadRoundSolid<kSolidO>},
    {u"sg", ReadRoundSolid<kSolidG>},
};

// True when the line added an entity.
bool KeywordEntity(TJGdata& d, const TokenLine& tl) {
    const u16string_view t0 = tl.t(0);
    if (t0.size() != 2) return false;  // every entity keyword has two characters
    bool added = false;
    if (const int32_t no = jwwrules::TextKindOf(t0); no >= 0) {
        added = tl.n >= 6;
        if (added) AddText(d, no, tl);
    } else {
        for (const KeywordReader& r : kKeywordReaders) {
            if (t0 == r.keyword) {
                added = r.read(d, tl);
                break;
            }
        }
    }
    if (added) EndEntity(d);
    return added;
}

}  // namespace

void ReadFourNumbers(TJGdata& d, double x1, double y1, double x2, double y2) {
    TJwwEntLine* l = &d.EntSunLine;
    if (!d.w_DimFl) {
        l = &AddEntity(d, kLine, d.EntLine, d.EntLineN);
        l->CrvNo = d.w_CrvFl ? d.w_CrvNo : 0;
    } else {
        d.SetEntAttr(l->att);
        l->CrvNo = 0;
    }
    l->x1 = x1;
    l->y1 = y1;
    l->x2 = x2;
    l->y2 = y2;
    // A curve and a dimension stay open across their lines.
    d.w_Attr = 0;
    d.w_IPNo = 0;
}

void ReadEntityLine(TJGdata& d, const TokenLine& tl) {
    if (KeywordEntity(d, tl)) return;
    // Any other line of four tokens is a line segment (or a dimension's line), its
    // tokens read as numbers.
    if (tl.n == 4) ReadFourNumbers(d, Num(tl, 0), Num(tl, 1), Num(tl, 2), Num(tl, 3));
}

}  // namespace jwwread

// Reading the entity lines of the host's JWC_TEMP.TXT: circles, arcs, texts and
// dimensions, points and point markers, block insertions, solids (stored as the
// simplest solid their coinciding points amount to) and line segments.
#include <cmath>

#include "exchange/JwwGaibu.h"
#include "exchange/JwwGaibu_read.h"
#include "util/MyFunc.h"

namespace jwwread {

namespace {

using std::u16string_view;

struct Pt {
    double x, y;
};

// The reader's own test, on the numbers as read: within 1e-12, finer than the commands'
// 1e-10, since it only decides which simpler solid a drawn one amounts to.
bool CoincideWithin1e12(Pt a, Pt b) {
    return std::fabs(a.x - b.x) <= 1e-12 && std::fabs(a.y - b.y) <= 1e-12;
}

double Num(const TokenLine& tl, int32_t i) {
    return MyFunc::StrToFloat0(tl.t(i));
}

Pt PointAt(const TokenLine& tl, int32_t i) {
    return {Num(tl, i), Num(tl, i + 1)};
}

// The values that apply to one entity only.
void EndEntity(TJGdata& d) {
    d.w_Attr = 0;
    d.w_IPNo = 0;
    d.w_CrvFl = false;
    d.w_DimFl = false;
}

// Text kind code of a text keyword, or -1.
int32_t TextKind(u16string_view t0) {
    static constexpr u16string_view keys[] = {u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};
    for (int32_t k = 0; k < 10; ++k)
        if (t0 == keys[k]) return k;
    return -1;
}

// A text as the working state and the line give it; the style's sizes and colour win.
void FillText(const TJGdata& d, TJwwEntText& x, int32_t no, const TokenLine& tl) {
    d.SetEntAttr(x.att);
    x.no = no;
    x.cc = d.w_Mbs;
    d.A_TextStyle(x);
    x.x1 = Num(tl, 1);
    x.y1 = Num(tl, 2);
    x.x2 = Num(tl, 3);
    x.y2 = Num(tl, 4);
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
    if (CoincideWithin1e12(p1, p2)) {
        AddSolid2(d, p1, p3);
    } else if (CoincideWithin1e12(p2, p3)) {
        AddSolid2(d, p1, p2);
    } else {
        AddSolid3(d, p1, p2, p3);
    }
}

void AddSolidOf4(TJGdata& d, Pt p1, Pt p2, Pt p3, Pt p4) {
    if (CoincideWithin1e12(p2, p1) && CoincideWithin1e12(p3, p1)) {
        AddSolid2(d, p1, p4);
    } else if (CoincideWithin1e12(p3, p2) && CoincideWithin1e12(p4, p2)) {
        AddSolid2(d, p1, p2);
    } else if (CoincideWithin1e12(p1, p2) && CoincideWithin1e12(p3, p4)) {
        AddSolid2(d, p1, p3);
    } else if (CoincideWithin1e12(p4, p1) || CoincideWithin1e12(p4, p2) || CoincideWithin1e12(p4, p3)) {
        AddSolid3(d, p1, p2, p3);
    } else if (CoincideWithin1e12(p3, p1) || CoincideWithin1e12(p3, p2)) {
        AddSolid3(d, p1, p2, p4);
    } else if (CoincideWithin1e12(p2, p1)) {
        AddSolid3(d, p1, p3, p4);
    } else {
        AddSolid4(d, p1, p2, p3, p4);
    }
}

// "sc"/"se" (eighth value a code) and "so"/"sg" (eighth value a second radius).
template <class T>
void FillRoundSolid(const TJGdata& d, T& s, const TokenLine& tl) {
    s.Color = d.w_SlCol;
    s.cx = Num(tl, 1);
    s.cy = Num(tl, 2);
    s.cr = Num(tl, 3);
    s.he = Num(tl, 4);
    s.ka = Num(tl, 5);
    s.sa = Num(tl, 6);
    s.da = Num(tl, 7);
}

// Each reader of a keyword line: true when the line's count of tokens makes it an entity
// (and the entity was added).

bool ReadCircleOrArc(TJGdata& d, const TokenLine& tl) {
    if (tl.n == 4) {
        TJwwEntCircle& c = AddEntity(d, kCircle, d.EntCirc, d.EntCircN);
        c.cx = Num(tl, 1);
        c.cy = Num(tl, 2);
        c.cr = Num(tl, 3);
        return true;
    }
    if (tl.n < 8) return false;
    TJwwEntArc& a = AddEntity(d, kArc, d.EntArc, d.EntArcN);
    a.cx = Num(tl, 1);
    a.cy = Num(tl, 2);
    a.cr = Num(tl, 3);
    a.sa = Num(tl, 4);
    a.ea = Num(tl, 5);
    a.he = Num(tl, 6);
    a.ka = Num(tl, 7);
    return true;
}

bool ReadPointOrMark(TJGdata& d, const TokenLine& tl) {
    if (tl.n == 3) {
        TJwwEntPnt& p = AddEntity(d, kPoint, d.EntPnt, d.EntPntN);
        p.att.Col = d.w_PtCol;
        p.px = Num(tl, 1);
        p.py = Num(tl, 2);
        return true;
    }
    if (tl.n < 6) return false;
    TJwwEntMark& m = AddEntity(d, kMark, d.EntMark, d.EntMarkN);
    m.att.Col = d.w_PtCol;
    m.px = Num(tl, 1);
    m.py = Num(tl, 2);
    m.bai = Num(tl, 3);
    m.ang = Num(tl, 4);
    m.cod = MyFunc::StrToInt0(tl.t(5));
    return true;
}

bool ReadBlock(TJGdata& d, const TokenLine& tl) {
    if (tl.n < 4) return false;
    TJwwEntBlk& b = AddEntity(d, kBlock, d.EntBlk, d.EntBlkN);
    b.px = Num(tl, 1);
    b.py = Num(tl, 2);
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

// "sc" and "se": the round solids with a whole-number flag.
template <int32_t Kind>
bool ReadFlaggedRoundSolid(TJGdata& d, const TokenLine& tl) {
    if (tl.n < 9) return false;
    TJwwEntSldC& s = Kind == kSolidC ? AddEntity(d, kSolidC, d.EntSldC, d.EntSldCN)
                                     : AddEntity(d, kSolidD, d.EntSldE, d.EntSldEN);
    FillRoundSolid(d, s, tl);
    s.fl = MyFunc::StrToInt0(tl.t(8));
    return true;
}

// "so" and "sg": the round solids with an inner radius.
template <int32_t Kind>
bool ReadRingSolid(TJGdata& d, const TokenLine& tl) {
    if (tl.n < 9) return false;
    TJwwEntSldD& s = Kind == kSolidO ? AddEntity(d, kSolidO, d.EntSldO, d.EntSldON)
                                     : AddEntity(d, kSolidG, d.EntSldG, d.EntSldGN);
    FillRoundSolid(d, s, tl);
    s.ri = Num(tl, 8);
    return true;
}

struct KeywordReader {
    u16string_view keyword;
    bool (*read)(TJGdata&, const TokenLine&);
};

// The entity lines that begin with their two-letter keyword: circles and arcs, points
// and markers, block references and solids (the texts, ten keywords, come by TextKind).
constexpr KeywordReader kKeywordReaders[] = {
    {u"ci", ReadCircleOrArc},
    {u"pt", ReadPointOrMark},
    {u"BL", ReadBlock},
    {u"sl", ReadSolid},
    {u"sc", ReadFlaggedRoundSolid<kSolidC>},
    {u"se", ReadFlaggedRoundSolid<kSolidD>},
    {u"so", ReadRingSolid<kSolidO>},
    {u"sg", ReadRingSolid<kSolidG>},
};

// True when the line added an entity.
bool KeywordEntity(TJGdata& d, const TokenLine& tl) {
    const u16string_view t0 = tl.t(0);
    if (t0.size() != 2) return false;  // every entity keyword has two characters
    bool added = false;
    if (const int32_t no = TextKind(t0); no >= 0) {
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

// JwwGaibu: the exchange document of one external-transform run. It holds what the
// host wrote into JWC_TEMP.TXT (header values, layer tables, indicated points, every
// selected entity), the working attribute state used while reading and while
// answering, and the buffer of command lines that goes back to the host.
//
// Arrays are vectors whose size is the "length" (grown to the next multiple of 1000
// at or above the count) beside a separate count that says how many are valid.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "exchange/MemBuffer.h"

struct TJwwEntAttr {
    int32_t IPNo = 0;
    int32_t LGrp = 0;
    int32_t Lay = 0;
    int32_t Col = 0;
    int32_t Ltp = 0;
    int32_t Wid = 0;
    int32_t Attr = 0;
};

struct TJwwEntLine {
    TJwwEntAttr att;
    int32_t CrvNo = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0;
};

struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0, sa = 0, ea = 0, he = 0, ka = 0;
};

struct TJwwEntText {
    TJwwEntAttr att;
    int32_t no = 0;
    int32_t cc = 0;
    int32_t cn = 0;
    double mw = 0, mh = 0, md = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::u16string fo;
    std::u16string st;
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0, py = 0;
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0, py = 0, bai = 0, ang = 0;
    int32_t cod = 0;
};

struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;
    TJwwEntText txt;
};

struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0, py = 0;
    std::u16string nam;
};

struct TJwwEntSld2 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

struct TJwwEntSldC {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
    int32_t fl = 0;
};

struct TJwwEntSldD {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0, ri = 0;
};

struct TJwwPLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwIndPoint {
    bool flg = false;
    double x = 0, y = 0;
    int32_t sta = 0;
};

struct TJwwEntNo {
    int32_t yn = 0;
    int32_t no = 0;
};

struct TJwwMojisyu {
    double mw = 0, mh = 0, md = 0;
    int32_t col = 0;
};

// Entity kind codes of the entity list.
enum TJwwKind : int32_t {
    kLine = 1, kCircle = 2, kArc = 3, kText = 4, kPoint = 5, kMark = 6, kDim = 7, kBlock = 8,
    kSolid2 = 9, kSolid3 = 10, kSolid4 = 11, kSolidC = 12, kSolidD = 13, kSolidO = 14, kSolidG = 15,
};

// Raises `count` by one and grows `arr` to the next multiple of 1000; returns the new element.
template <class T>
T& GrowAppend(std::vector<T>& arr, int32_t& count) {
    ++count;
    if (count % 1000 == 1) arr.resize(static_cast<size_t>(count) + 999);
    return arr[static_cast<size_t>(count) - 1];
}

// Every member is public so that tests can observe the state; the w_ fields, ColNo,
// LtpNo, ReadTempLine and the S_Ent* emitters are the document's own machinery and
// are not called by users of the library.
class TJGdata {
public:
    // ---- working attribute state (reader's running state, then the output's mirror) ----
    bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true,
         w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
    int32_t w_IPNo = 0;
    int32_t w_LGrp = 0;
    int32_t w_Lay = 0;
    int32_t w_Col = 1;
    int32_t w_Ltp = 1;
    int32_t w_Wid = 0;
    int32_t w_Mjs = 1;
    double w_MjsW = 2.0, w_MjsH = 2.0, w_MjsD = 0.0;
    int32_t w_MjsC = 1;
    int32_t w_Mbs = 0;
    std::u16string w_Font;
    int32_t w_Attr = 0;
    int32_t w_CrvNo = 0;
    bool w_CrvFl = false;
    bool w_DimFl = false;
    int32_t w_PtCol = 1;
    int32_t w_SlCol = 0;

    // ---- header values ----
    bool MojiCode = false;
    double Jikukaku = 0.0;
    std::u16string ZumenFile;
    std::array<double, 16> LGrpScale{};
    double ZumenXsize = 1189.0, ZumenYsize = 841.0;
    std::array<TJwwMojisyu, 11> Mojisyu{};  // styles 1..10; [0] unused
    std::array<int32_t, 357> RGB{};         // 1..356; [0] unused
    bool Zusun = false;
    double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;

    // ---- the host's current settings ----
    int32_t CurLGrp = 0, CurLay = 0;
    int32_t CurCol = 1, CurLtp = 1, CurWid = 0;
    int32_t CurMjs = 1;
    double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
    int32_t CurMjsC = 1;
    std::u16string CurFont;

    std::vector<TJwwIndPoint> IPoints;  // 100 entries, 1..99 used
    int32_t IPointN = 0;
    bool WidF = false;
    std::vector<int32_t> LGrpStat;         // 16
    std::vector<std::u16string> LGrpName;  // 16
    std::vector<int32_t> LayStat;          // 256, group * 16 + layer
    std::vector<std::u16string> LayName;   // 256

    // ---- entities ----
    int32_t EntN = 0;
    std::vector<TJwwEntNo> EntNo;
    int32_t EntLineN = 0;
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine;
    int32_t EntCircN = 0;
    std::vector<TJwwEntCircle> EntCirc;
    int32_t EntArcN = 0;
    std::vector<TJwwEntArc> EntArc;
    int32_t EntTextN = 0;
    std::vector<TJwwEntText> EntText;
    int32_t EntPntN = 0;
    std::vector<TJwwEntPnt> EntPnt;
    int32_t EntMarkN = 0;
    std::vector<TJwwEntMark> EntMark;
    int32_t EntDimN = 0;
    std::vector<TJwwEntDim> EntDim;
    int32_t EntBlkN = 0;
    std::vector<TJwwEntBlk> EntBlk;
    int32_t EntSld2N = 0;
    std::vector<TJwwEntSld2> EntSld2;
    int32_t EntSld3N = 0;
    std::vector<TJwwEntSld3> EntSld3;
    int32_t EntSld4N = 0;
    std::vector<TJwwEntSld4> EntSld4;
    int32_t EntSldCN = 0;
    std::vector<TJwwEntSldC> EntSldC;
    int32_t EntSldEN = 0;
    std::vector<TJwwEntSldC> EntSldE;
    int32_t EntSldON = 0;
    std::vector<TJwwEntSldD> EntSldO;
    int32_t EntSldGN = 0;
    std::vector<TJwwEntSldD> EntSldG;

    // ---- output ----
    int32_t t_MemN = 0;
    TMemBuffer t_Mem;
    int32_t t_PLineN = 0;
    std::vector<TJwwPLine> t_PLine;

    int32_t aCol = 0;
    int32_t aSCol = 0;

    // Asked during the whole-entity re-emission whether the user pressed Escape: the
    // keyboard, unless the caller (a test) gives its own, so documents never share it.
    std::function<bool()> EscProbe;

    // ---- lifecycle (Create = constructor, Destroy = destructor) ----
    TJGdata();
    ~TJGdata();
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;
    void DataInit();
    void DataFree();

    void StopJwwGaibu();
    void SetEntNo(int32_t a_yn, int32_t a_no);
    void SetEntAttr(TJwwEntAttr& at) const;

    // Reads the host's file. True when every line of it went to the reader; false when
    // there is no such file, it cannot be read, or its bytes are invalid in the encoding
    // that its byte-order mark names (the document then keeps its defaults).
    bool OpenTempFile(const std::u16string& fn);
    bool ReadTempFile(const std::u16string& fn);  // OpenTempFile, without its memory guard
    bool SaveTempFile(const std::u16string& fn);

    int32_t GetColorDisp(int32_t col) const;
    static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);

    // ---- command buffer ----
    void S_Init();
    void SendMem(const std::u16string& s);
    void S_Comment(const std::u16string& s);
    void S_Area();

    // ---- attribute commands ----
    void S_LGrp(int32_t lgrp);
    void S_Lay(int32_t lay);
    void S_Col(int32_t col, int32_t mode);
    void S_Ltp(int32_t ltp, int32_t mode);
    void S_Wid(int32_t wid);
    void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void S_Mbs(int32_t mbs);
    void S_Font(const std::u16string& fnt);
    void S_PCol(int32_t col, int32_t mode);
    void S_SCol(int32_t col);
    void S_SColRGB(int32_t r, int32_t g, int32_t b);
    void S_Attr(int32_t att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);

    // ---- entity commands ----
    void S_Line(double x1, double y1, double x2, double y2);
    void S_PLineStart();
    void S_PLineEnd();
    void S_PLine();
    void S_PLineReset();
    void S_PLineSet(double px1, double py1, double px2, double py2);
    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, int32_t cod);
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    void S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2,
               double tx1, double ty1, double tx2, double ty2, const std::u16string& m);
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

    // ---- whole-entity re-emission ----
    void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8);
    void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8);

    // ---- attribute setters (no output) ----
    void A_LGrp(int32_t lgrp);
    void A_Lay(int32_t lay);
    void A_Col(int32_t col, int32_t mode);
    void A_Ltp(int32_t ltp, int32_t mode);
    void A_Wid(int32_t wid);
    void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void A_Mbs(int32_t mbs);
    void A_Font(const std::u16string& fnt);
    void A_PCol(int32_t col, int32_t mode);
    void A_SCol(int32_t col);
    void A_SColRGB(int32_t r, int32_t g, int32_t b);
    void A_Attr(int32_t att);

    // ---- entity appenders; the second overload takes an explicit attribute ----
    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2);
    void A_Ten(double ax, double ay);
    void A_Ten(TJwwEntAttr at, double ax, double ay);
    void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
    void A_Mark(TJwwEntAttr at, double ax, double ay, double abai, double aang, int32_t acod);
    void A_Circle(double ax, double ay, double ar);
    void A_Circle(TJwwEntAttr at, double ax, double ay, double ar);
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am);
    void A_Text(TJwwEntAttr at, int32_t ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2,
               double tx1, double ty1, double tx2, double ty2, const std::u16string& m);
    void A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2, double ly2,
               double tx1, double ty1, double tx2, double ty2, const std::u16string& m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4, double ay4);
    void A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                  double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod);
    void A_SolidC(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int32_t acod);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int32_t acod);
    void A_SolidD(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int32_t acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);
    void A_SolidO(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);
    void A_SolidG(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);

    // The text style a style command means: the colour mapped in mode 1, and a style
    // outside 0..10 replaced by the host's current one (with its free-style values).
    void ResolveMjs(int32_t& mjs, double& mw, double& mh, double& md, int32_t& col, int32_t mode) const;

    // ---- code maps (dialog index -> host number) ----
    int32_t ColNo(int32_t a) const;
    int32_t LtpNo(int32_t a) const;

    // One line of the host's file, without its line end: tokenize and dispatch.
    void ReadTempLine(std::u16string_view line);

    // ---- per-kind emitters of the re-emission ----
    void S_EntLine(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid);
    void S_EntLineP(int32_t no, int32_t pos, int32_t& crv, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                    int32_t wid);
    void S_EntCirc(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid);
    void S_EntArc(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid);
    void S_EntText(int32_t no, int32_t lgrp, int32_t lay, int32_t mcol, int32_t mbs);
    void S_EntPnt(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t wid);
    void S_EntMark(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t wid);
    void S_EntDim(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid, int32_t mcol,
                  int32_t mbs);
    void S_EntSld2(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol, int32_t wid);
    void S_EntSld3(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol);
    void S_EntSld4(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol);
    void S_EntSldC(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol);
    void S_EntSldE(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol, int32_t wid);
    void S_EntSldO(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol);
    void S_EntSldG(int32_t no, int32_t lgrp, int32_t lay, int32_t col, int32_t scol);

    // ===== private helpers of the reader (JwwGaibu_read.cpp) — reader's section =====
    // ===== end reader's section =====

    // ===== private helpers of the commands (JwwGaibu_write.cpp) — writer's section =====
    // A line of a keyword and numbers (and a whole number after them when `tail` is
    // given), kept by the buffer as its values.
    void SendNumbers(std::string_view kw, std::initializer_list<double> nums, const int32_t* tail = nullptr);
    // The buffer, ready for one more line: every line of the answer is counted here.
    TMemBuffer& NextLine();
    // ===== end writer's section =====

    // ===== private helpers of re-emission/appending (JwwGaibu_entall.cpp) — their section =====
    void SendLineAttrs(const TJwwEntAttr& att, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid);
    void SendTextStyle(const TJwwEntText& t, int32_t mcol);
    void SendSolidColour(const TJwwEntAttr& att, int32_t color, int32_t col, int32_t scol);
    bool IsCurveLineAt(int32_t pos, int32_t crv) const;
    // One line segment with its attributes; "pl" before it when it opens its curve's
    // polyline, "#" after it when it closes it.
    void SendSegment(int32_t no, bool opensCurve, bool closesCurve, int32_t lgrp, int32_t lay, int32_t col,
                     int32_t ltp, int32_t wid);
    void SendOther(const TJwwEntNo& e, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                   int32_t a7, int32_t a8);
    // The working text style: a numbered style's sizes and colour, else the working ones
    // (the reader's texts and the appenders' both take it).
    void TakeTextStyle(TJwwEntText& t) const;
    void GiveAttr(int32_t entNBefore, const TJwwEntAttr& at);
    // ===== end re-emission/appending section =====
};

// What a dimension with a blank text shows: the length of its line rounded to a
// multiple of 1e-10, in the 15-digit format. The command and the appender both use it.
std::u16string DimLengthText(double lx1, double ly1, double lx2, double ly2);

// A four-corner solid with coinciding corners amounts to the triangle that is left, or
// to nothing when it has folded onto a diagonal. `same(i, j)` tests corners i and j
// (0 to 3) with the caller's tolerance, `triangle(i, j, k)` takes the triangle of those
// corners and `whole()` the quadrilateral. The command and the appender reduce this way.
template <class Same, class Triangle, class Whole>
void ReduceSolid4(Same same, Triangle triangle, Whole whole) {
    if (same(0, 1)) return triangle(0, 2, 3);
    if (same(0, 2)) return;
    if (same(0, 3)) return triangle(0, 1, 2);
    if (same(1, 2)) return triangle(0, 1, 3);
    if (same(1, 3)) return;
    if (same(2, 3)) return triangle(0, 1, 2);
    whole();
}

// A new entity of one kind: its entry in the entity list, its array grown by one and
// its attributes from the working state. The reader and the appenders both add this way.
template <class T>
T& AddEntity(TJGdata& d, int32_t kind, std::vector<T>& arr, int32_t& count) {
    d.SetEntNo(kind, count);
    T& e = GrowAppend(arr, count);
    e = T{};
    d.SetEntAttr(e.att);
    return e;
}

template <TJwwKind K>
using KindTag = std::integral_constant<TJwwKind, K>;

// Calls f(KindTag<kind>{}, record) with the record that entity-list entry e names, or
// orElse() for a code no array holds. The tag keeps apart the kinds that share a record
// type (kSolidC and kSolidD, kSolidO and kSolidG). Doc is TJGdata or const TJGdata.
template <class Doc, class F, class Else>
decltype(auto) VisitEntity(Doc& d, TJwwEntNo e, F&& f, Else&& orElse) {
    const auto i = static_cast<size_t>(e.no);
    switch (e.yn) {
    case kLine: return f(KindTag<kLine>{}, d.EntLine[i]);
    case kCircle: return f(KindTag<kCircle>{}, d.EntCirc[i]);
    case kArc: return f(KindTag<kArc>{}, d.EntArc[i]);
    case kText: return f(KindTag<kText>{}, d.EntText[i]);
    case kPoint: return f(KindTag<kPoint>{}, d.EntPnt[i]);
    case kMark: return f(KindTag<kMark>{}, d.EntMark[i]);
    case kDim: return f(KindTag<kDim>{}, d.EntDim[i]);
    case kBlock: return f(KindTag<kBlock>{}, d.EntBlk[i]);
    case kSolid2: return f(KindTag<kSolid2>{}, d.EntSld2[i]);
    case kSolid3: return f(KindTag<kSolid3>{}, d.EntSld3[i]);
    case kSolid4: return f(KindTag<kSolid4>{}, d.EntSld4[i]);
    case kSolidC: return f(KindTag<kSolidC>{}, d.EntSldC[i]);
    case kSolidD: return f(KindTag<kSolidD>{}, d.EntSldE[i]);
    case kSolidO: return f(KindTag<kSolidO>{}, d.EntSldO[i]);
    case kSolidG: return f(KindTag<kSolidG>{}, d.EntSldG[i]);
    default: return orElse();
    }
}

// Builds one visitor from one lambda per record type.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

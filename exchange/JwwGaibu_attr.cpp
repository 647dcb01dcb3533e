// Attribute commands of the answer: layer group, layer, colours, line type and width,
// text style, "cc" value, font and attribute flags. Every command but S_Attr writes
// its line only when the value differs from what the host was last told, or when its
// change flag asks for it, so that long runs of equal attributes cost one line.
#include <cstdint>

#include "exchange/JwwGaibu.h"
#include "exchange/JwwRules.h"
#include "util/MyFunc.h"

namespace {

// Upper-case hexadecimal without prefix or leading zeros; negative values as their
// 32-bit two's complement.
std::u16string Hex(int32_t v) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    uint32_t u = static_cast<uint32_t>(v);
    char16_t buf[8];
    int n = 0;
    do {
        buf[n++] = kDigits[u & 0xF];
        u >>= 4;
    } while (u != 0);
    std::u16string s;
    while (n > 0) s += buf[--n];
    return s;
}

std::u16string Keyed(const char16_t* kw, const std::u16string& value) {
    std::u16string s(kw);
    s += value;
    return s;
}

// The rule of every attribute command: a value the host was last told, with no change
// flag set, is not sent again. Otherwise the value becomes the one told and the flag
// is cleared, and true says that its line is to be sent.
template <class T>
bool Changed(bool& flag, T& told, const T& value) {
    if (!flag && value == told) return false;
    told = value;
    flag = false;
    return true;
}

}  // namespace

void TJGdata::S_LGrp(int32_t lgrp) {
    if (!Changed(w_FlgLGrp, w_LGrp, lgrp)) return;
    SendMem(Keyed(u"lg", Hex(lgrp)));
    // A layer number means nothing to the host without its group: resend it.
    w_FlgLay = true;
}

void TJGdata::S_Lay(int32_t lay) {
    if (Changed(w_FlgLay, w_Lay, lay)) SendMem(Keyed(u"ly", Hex(lay)));
}

void TJGdata::S_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = ColNo(col);
    if (!Changed(w_FlgCol, w_Col, col)) return;
    SendMem(Keyed(u"lc", MyFunc::IntStr(col)));
    w_FlgSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = LtpNo(ltp);
    if (Changed(w_FlgLtp, w_Ltp, ltp)) SendMem(Keyed(u"lt", MyFunc::IntStr(ltp)));
}

void TJGdata::S_Wid(int32_t wid) {
    // The host reads widths back only when it wrote them.
    if (!WidF) return;
    wid = jwwrules::Width(wid, CurWid);
    if (Changed(w_FlgWid, w_Wid, wid)) SendMem(Keyed(u"lw", MyFunc::IntStr(wid)));
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    ResolveMjs(mjs, mw, mh, md, col, mode);
    const bool freeChanged = mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
    if (!w_FlgMjs && mjs == w_Mjs && !freeChanged) return;
    if (mjs != 0) {
        SendMem(Keyed(u"cn", MyFunc::IntStr(mjs)));
    } else {
        std::u16string line = u"cn0 ";
        line += MyFunc::FloatStr(mw);
        line += u' ';
        line += MyFunc::FloatStr(mh);
        line += u' ';
        line += MyFunc::FloatStr(md);
        line += u' ';
        line += MyFunc::FloatStr(static_cast<double>(col));
        SendMem(line);
        w_MjsW = mw;
        w_MjsH = mh;
        w_MjsD = md;
        w_MjsC = col;
    }
    w_Mjs = mjs;
    w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
    mbs = jwwrules::TextCc(mbs);
    if (Changed(w_FlgMbs, w_Mbs, mbs)) SendMem(Keyed(u"cc", MyFunc::IntStr(mbs)));
}

void TJGdata::S_Font(const std::u16string& fnt) {
    const std::u16string& name = jwwrules::Font(fnt, CurFont);
    // The quote makes the rest of the line one value, spaces included.
    if (Changed(w_FlgFont, w_Font, name)) SendMem(Keyed(u"cn\"$", name));
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = ColNo(col);
    if (Changed(w_FlgPCol, w_PtCol, col)) SendMem(Keyed(u"pn", MyFunc::IntStr(col)));
}

void TJGdata::S_SCol(int32_t col) {
    col = jwwrules::SolidColour(col);
    // "lc10 " selects colour 10 as well, so any other colour sent since forces a resend.
    if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
    SendMem(Keyed(u"lc10 ", MyFunc::IntStr(col)));
    w_SlCol = col;
    w_Col = 10;
    w_FlgSCol = false;
    w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
    S_SCol(jwwrules::SolidColourRGB(r, g, b));
}

void TJGdata::S_Attr(int32_t att) {
    S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
    if (at1) SendMem(u"z1");
    if (at2) SendMem(u"z2");
    if (at3) SendMem(u"z3");
    // "z5" takes the place of "z4".
    if (at4 && !at5) SendMem(u"z4");
    if (at5) SendMem(u"z5");
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) {
    S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

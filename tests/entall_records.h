// Test helpers: every entity record as one line of text with all its fields, so that
// tests compare whole records (and whole entity lists) and a failure shows the
// difference in readable form.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "support/Text.h"

namespace entall_test {

// %.17g gives enough significant digits to tell any two doubles apart, so records that differ only
// in the last bit print differently.
inline std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// UTF-16 as ASCII with \uXXXX escapes, exact and printable.
inline std::string Text(std::u16string_view s) { return testsupport::Quoted(s); }

// Each number gets a leading space, so the result can follow a label directly.
inline std::string Nums(std::initializer_list<double> vs) {
    std::string out;
    for (double v : vs) {
        out += ' ';
        out += Num(v);
    }
    return out;
}

// An attribute in short form: ip, g, l, c, t, w and z, followed by IPNo, LGrp, Lay, Col, Ltp, Wid
// and Attr in decimal.
inline std::string Describe(const TJwwEntAttr& a) {
    return "att(ip" + std::to_string(a.IPNo) + " g" + std::to_string(a.LGrp) + " l" + std::to_string(a.Lay) +
           " c" + std::to_string(a.Col) + " t" + std::to_string(a.Ltp) + " w" + std::to_string(a.Wid) + " z" +
           std::to_string(a.Attr) + ")";
}

inline std::string Describe(const TJwwEntLine& e) {
    return "line " + Describe(e.att) + " crv" + std::to_string(e.CrvNo) + Nums({e.x1, e.y1, e.x2, e.y2});
}
inline std::string Describe(const TJwwEntCircle& e) {
    return "circle " + Describe(e.att) + Nums({e.cx, e.cy, e.cr});
}
inline std::string Describe(const TJwwEntArc& e) {
    return "arc " + Describe(e.att) + Nums({e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka});
}
inline std::string Describe(const TJwwEntText& e) {
    return "text " + Describe(e.att) + " no" + std::to_string(e.no) + " cc" + std::to_string(e.cc) + " cn" +
           std::to_string(e.cn) + Nums({e.mw, e.mh, e.md, e.x1, e.y1, e.x2, e.y2}) + " " + Text(e.fo) + " " +
           Text(e.st);
}
inline std::string Describe(const TJwwEntPnt& e) {
    return "point " + Describe(e.att) + Nums({e.px, e.py});
}
inline std::string Describe(const TJwwEntMark& e) {
    return "mark " + Describe(e.att) + Nums({e.px, e.py, e.bai, e.ang}) + " cod" + std::to_string(e.cod);
}
// A dimension nests its line and text records in braces after its own attribute, so a difference
// in either part shows in place.
inline std::string Describe(const TJwwEntDim& e) {
    return "dim " + Describe(e.att) + " {" + Describe(e.lin) + "} {" + Describe(e.txt) + "}";
}
inline std::string Describe(const TJwwEntBlk& e) {
    return "block " + Describe(e.att) + Nums({e.px, e.py}) + " " + Text(e.nam);
}
inline std::string Describe(const TJwwEntSld2& e) {
    return "solid2 " + Describe(e.att) + " rgb" + std::to_string(e.Color) + Nums({e.x1, e.y1, e.x2, e.y2});
}
inline std::string Describe(const TJwwEntSld3& e) {
    return "solid3 " + Describe(e.att) + " rgb" + std::to_string(e.Color) +
           Nums({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3});
}
inline std::string Describe(const TJwwEntSld4& e) {
    return "solid4 " + Describe(e.att) + " rgb" + std::to_string(e.Color) +
           Nums({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4});
}
// TJwwEntSldC serves two kinds, so the caller passes the name to print; the TJwwEntSldD overload
// below works the same way.
inline std::string Describe(const TJwwEntSldC& e, const char* name) {
    return std::string(name) + " " + Describe(e.att) + " rgb" + std::to_string(e.Color) +
           Nums({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da}) + " fl" + std::to_string(e.fl);
}
inline std::string Describe(const TJwwEntSldD& e, const char* name) {
    return std::string(name) + " " + Describe(e.att) + " rgb" + std::to_string(e.Color) +
           Nums({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri});
}

// The record that entry i of the entity list names, in full.
inline std::string DescribeEntry(const TJGdata& d, int32_t i) {
    const TJwwEntNo e = d.EntNo[static_cast<size_t>(i)];
    // VisitEntity hands the kind and the record to the matching lambda. The two with a concrete
    // record type are more specific than the generic one, so they take the shared solid records
    // and pick the name from the kind. The final lambda gives "kind" and the raw yn when
    // VisitEntity takes its fallback.
    return VisitEntity(d, e, Overloaded{
        [](auto, const auto& r) { return Describe(r); },
        [](auto k, const TJwwEntSldC& r) { return Describe(r, k == kSolidC ? "solidC" : "solidD"); },
        [](auto k, const TJwwEntSldD& r) { return Describe(r, k == kSolidO ? "solidO" : "solidG"); },
    }, [&] { return "kind" + std::to_string(e.yn); });
}

// One description per entry, in list order, for comparing whole entity lists.
inline std::vector<std::string> DescribeAll(const TJGdata& d) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < d.EntN; ++i) out.push_back(DescribeEntry(d, i));
    return out;
}

// The command buffer as a list.
inline std::vector<std::u16string> Lines(const TJGdata& d) {
    // t_MemN is the number of lines held, so the list has exactly that many entries.
    return d.t_Mem.Lines(static_cast<size_t>(d.t_MemN));
}

// Every count of the document, to show that a rejected append changed none of them.
inline std::vector<int32_t> Counts(const TJGdata& d) {
    // t_MemN is included too, so a rejected append that wrote commands would also show.
    return {d.EntN,     d.EntLineN, d.EntCircN, d.EntArcN, d.EntTextN, d.EntPntN, d.EntMarkN, d.EntDimN,
            d.EntBlkN,  d.EntSld2N, d.EntSld3N, d.EntSld4N, d.EntSldCN, d.EntSldEN, d.EntSldON, d.EntSldGN,
            d.t_MemN};
}

// The working state that setters write and appenders read, with the display colours and flags.
struct WorkingState {
    // Mirrors the w_ working fields plus aCol and aSCol. The defaulted == compares every member,
    // the flags included.
    int32_t IPNo, LGrp, Lay, Col, Ltp, Wid, Mjs;
    double MjsW, MjsH, MjsD;
    int32_t MjsC, Mbs;
    std::u16string Font;
    int32_t Attr, PtCol, SlCol, aCol, aSCol;
    std::vector<bool> flags;
    bool operator==(const WorkingState&) const = default;
};

// The flags are gathered in a fixed order: layer group, layer, colour, line type, width, style,
// cc, font, point colour, then solid colour.
inline WorkingState StateOf(const TJGdata& d) {
    return {d.w_IPNo, d.w_LGrp, d.w_Lay, d.w_Col, d.w_Ltp, d.w_Wid, d.w_Mjs, d.w_MjsW, d.w_MjsH, d.w_MjsD,
            d.w_MjsC, d.w_Mbs, d.w_Font, d.w_Attr, d.w_PtCol, d.w_SlCol, d.aCol, d.aSCol,
            {d.w_FlgLGrp, d.w_FlgLay, d.w_FlgCol, d.w_FlgLtp, d.w_FlgWid, d.w_FlgMjs, d.w_FlgMbs, d.w_FlgFont,
             d.w_FlgPCol, d.w_FlgSCol}};
}

inline std::string Describe(const WorkingState& s) {
    std::string f;
    // Flags print as a string of 1s and 0s in StateOf's order, so a changed flag shows by its
    // position.
    for (bool b : s.flags) f += b ? '1' : '0';
    return "ip" + std::to_string(s.IPNo) + " g" + std::to_string(s.LGrp) + " l" + std::to_string(s.Lay) + " c" +
           std::to_string(s.Col) + " t" + std::to_string(s.Ltp) + " w" + std::to_string(s.Wid) + " mjs" +
           std::to_string(s.Mjs) + Nums({s.MjsW, s.MjsH, s.MjsD}) + " mc" + std::to_string(s.MjsC) + " cc" +
           std::to_string(s.Mbs) + " " + Text(s.Font) + " z" + std::to_string(s.Attr) + " pn" +
           std::to_string(s.PtCol) + " sl" + std::to_string(s.SlCol) + " aCol" + std::to_string(s.aCol) +
           " aSCol" + std::to_string(s.aSCol) + " flags" + f;
}

}  // namespace entall_test

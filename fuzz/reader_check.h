// The exchange-file reader on raw bytes, in every encoding. The first input byte picks
// the byte-order mark put before the rest (none, UTF-8, UTF-16 LE, UTF-16 BE); a first
// byte from 0xFC on followed by 0xFF makes a file of more than 1 MiB (see below).
//
// Properties:
// - OpenTempFile, which parses plain segment lines straight from the bytes and decodes
//   only lines that need it, builds exactly the document that the decoded lines of the
//   platform loader give when each is handed to ReadTempLine (the general path), and
//   succeeds exactly when that loader does;
// - the document is consistent: counts match the lengths of their arrays, every entity
//   list entry names a stored record of its kind, in order, layers stay in 0..15.
// Re-emitting and saving the document is fuzz/roundtrip_check.h's part.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "fuzz/fuzz_support.h"
#include "platform/TextFile.h"

namespace fuzzcheck {

// Every value of a document that reading can set, as text: one line per value or table,
// doubles as their bits. Built in one string, since a large file holds a million values.
// Unreadable, it holds the raw bytes of each value instead (strings after their length),
// which tells two documents apart just as well at a fraction of the cost; the readable
// form is made only to say where two documents differ.
class DocDump {
public:
    explicit DocDump(bool readable) : readable_(readable) {}

    std::string text;

    DocDump& Name(const char* name) {
        text += '\n';
        if (readable_) {
            text += name;
            text += '=';
        }
        return *this;
    }
    DocDump& operator<<(double v) {
        if (!readable_) return Raw(Bits(v));
        static constexpr char kHex[] = "0123456789abcdef";
        const uint64_t b = Bits(v);
        for (int shift = 60; shift >= 0; shift -= 4) text += kHex[(b >> shift) & 15];
        text += ',';
        return *this;
    }
    DocDump& operator<<(int32_t v) {
        if (!readable_) return Raw(v);
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        text.append(buf, r.ptr);
        text += ',';
        return *this;
    }
    DocDump& operator<<(size_t v) { return *this << static_cast<int32_t>(v); }
    DocDump& operator<<(bool v) {
        text += v ? "1," : "0,";
        return *this;
    }
    DocDump& operator<<(const std::u16string& v) {
        if (!readable_) {
            Raw(v.size());
            text.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(char16_t));
            return *this;
        }
        text += Fail::Show(v);
        text += ',';
        return *this;
    }
    DocDump& operator<<(const TJwwEntAttr& a) {
        return *this << a.IPNo << a.LGrp << a.Lay << a.Col << a.Ltp << a.Wid << a.Attr;
    }
    DocDump& operator<<(const TJwwEntLine& l) { return *this << l.att << l.CrvNo << l.x1 << l.y1 << l.x2 << l.y2; }
    DocDump& operator<<(const TJwwEntText& t) {
        return *this << t.att << t.no << t.cc << t.cn << t.mw << t.mh << t.md << t.x1 << t.y1 << t.x2 << t.y2 << t.fo
                     << t.st;
    }

private:
    template <class T>
    DocDump& Raw(const T& v) {
        text.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }

    bool readable_;
};

inline std::string Dump(const TJGdata& d, bool readable = true) {
    DocDump o(readable);
    o.Name("header") << d.MojiCode << d.Jikukaku << d.ZumenFile << d.ZumenXsize << d.ZumenYsize << d.Zusun
                     << d.AreaX1 << d.AreaY1 << d.AreaX2 << d.AreaY2;
    o.Name("LGrpScale");
    for (double v : d.LGrpScale) o << v;
    o.Name("Mojisyu");
    for (const TJwwMojisyu& m : d.Mojisyu) o << m.mw << m.mh << m.md << m.col;
    o.Name("RGB");
    for (int32_t v : d.RGB) o << v;
    o.Name("Cur") << d.CurLGrp << d.CurLay << d.CurCol << d.CurLtp << d.CurWid << d.CurMjs << d.CurMjsC << d.CurMjsW
                  << d.CurMjsH << d.CurMjsD << d.CurFont;
    o.Name("IPoints") << d.IPoints.size() << d.IPointN;
    for (const TJwwIndPoint& p : d.IPoints) o << p.flg << p.x << p.y << p.sta;
    o.Name("LayerStat") << d.WidF << d.LGrpStat.size() << d.LayStat.size();
    for (int32_t v : d.LGrpStat) o << v;
    for (int32_t v : d.LayStat) o << v;
    o.Name("LayerName");
    for (const auto& v : d.LGrpName) o << v;
    for (const auto& v : d.LayName) o << v;
    // The working state as reading leaves it.
    o.Name("w_Flg") << d.w_FlgLGrp << d.w_FlgLay << d.w_FlgCol << d.w_FlgLtp << d.w_FlgWid << d.w_FlgMjs << d.w_FlgMbs
                    << d.w_FlgFont << d.w_FlgPCol << d.w_FlgSCol << d.w_CrvFl << d.w_DimFl;
    o.Name("w_") << d.w_IPNo << d.w_LGrp << d.w_Lay << d.w_Col << d.w_Ltp << d.w_Wid << d.w_Mjs << d.w_MjsC << d.w_Mbs
                 << d.w_Attr << d.w_CrvNo << d.w_PtCol << d.w_SlCol << d.w_MjsW << d.w_MjsH << d.w_MjsD << d.w_Font;
    o.Name("EntSunLine") << d.EntSunLine;
    o.Name("t_MemN") << d.t_MemN;

    o.Name("EntNo") << d.EntN << d.EntNo.size();
    for (int32_t i = 0; i < d.EntN; ++i) {
        const auto& e = d.EntNo[static_cast<size_t>(i)];
        o.Name("EntNo") << e.yn << e.no;
    }
    o.Name("EntLine") << d.EntLineN << d.EntLine.size();
    for (int32_t i = 0; i < d.EntLineN; ++i) o.Name("EntLine") << d.EntLine[static_cast<size_t>(i)];
    o.Name("EntCirc") << d.EntCircN << d.EntCirc.size();
    for (int32_t i = 0; i < d.EntCircN; ++i) {
        const auto& e = d.EntCirc[static_cast<size_t>(i)];
        o.Name("EntCirc") << e.att << e.cx << e.cy << e.cr;
    }
    o.Name("EntArc") << d.EntArcN << d.EntArc.size();
    for (int32_t i = 0; i < d.EntArcN; ++i) {
        const auto& e = d.EntArc[static_cast<size_t>(i)];
        o.Name("EntArc") << e.att << e.cx << e.cy << e.cr << e.sa << e.ea << e.he << e.ka;
    }
    o.Name("EntText") << d.EntTextN << d.EntText.size();
    for (int32_t i = 0; i < d.EntTextN; ++i) o.Name("EntText") << d.EntText[static_cast<size_t>(i)];
    o.Name("EntPnt") << d.EntPntN << d.EntPnt.size();
    for (int32_t i = 0; i < d.EntPntN; ++i) {
        const auto& e = d.EntPnt[static_cast<size_t>(i)];
        o.Name("EntPnt") << e.att << e.px << e.py;
    }
    o.Name("EntMark") << d.EntMarkN << d.EntMark.size();
    for (int32_t i = 0; i < d.EntMarkN; ++i) {
        const auto& e = d.EntMark[static_cast<size_t>(i)];
        o.Name("EntMark") << e.att << e.px << e.py << e.bai << e.ang << e.cod;
    }
    o.Name("EntDim") << d.EntDimN << d.EntDim.size();
    for (int32_t i = 0; i < d.EntDimN; ++i) {
        const auto& e = d.EntDim[static_cast<size_t>(i)];
        o.Name("EntDim") << e.att << e.lin << e.txt;
    }
    o.Name("EntBlk") << d.EntBlkN << d.EntBlk.size();
    for (int32_t i = 0; i < d.EntBlkN; ++i) {
        const auto& e = d.EntBlk[static_cast<size_t>(i)];
        o.Name("EntBlk") << e.att << e.px << e.py << e.nam;
    }
    o.Name("EntSld2") << d.EntSld2N << d.EntSld2.size();
    for (int32_t i = 0; i < d.EntSld2N; ++i) {
        const auto& e = d.EntSld2[static_cast<size_t>(i)];
        o.Name("EntSld2") << e.att << e.Color << e.x1 << e.y1 << e.x2 << e.y2;
    }
    o.Name("EntSld3") << d.EntSld3N << d.EntSld3.size();
    for (int32_t i = 0; i < d.EntSld3N; ++i) {
        const auto& e = d.EntSld3[static_cast<size_t>(i)];
        o.Name("EntSld3") << e.att << e.Color << e.x1 << e.y1 << e.x2 << e.y2 << e.x3 << e.y3;
    }
    o.Name("EntSld4") << d.EntSld4N << d.EntSld4.size();
    for (int32_t i = 0; i < d.EntSld4N; ++i) {
        const auto& e = d.EntSld4[static_cast<size_t>(i)];
        o.Name("EntSld4") << e.att << e.Color << e.x1 << e.y1 << e.x2 << e.y2 << e.x3 << e.y3 << e.x4 << e.y4;
    }
    const auto roundC = [&o](const char* name, int32_t n, const std::vector<TJwwEntSldC>& v) {
        o.Name(name) << n << v.size();
        for (int32_t i = 0; i < n; ++i) {
            const auto& e = v[static_cast<size_t>(i)];
            o.Name(name) << e.att << e.Color << e.cx << e.cy << e.cr << e.he << e.ka << e.sa << e.da << e.fl;
        }
    };
    const auto roundD = [&o](const char* name, int32_t n, const std::vector<TJwwEntSldD>& v) {
        o.Name(name) << n << v.size();
        for (int32_t i = 0; i < n; ++i) {
            const auto& e = v[static_cast<size_t>(i)];
            o.Name(name) << e.att << e.Color << e.cx << e.cy << e.cr << e.he << e.ka << e.sa << e.da << e.ri;
        }
    };
    roundC("EntSldC", d.EntSldCN, d.EntSldC);
    roundC("EntSldE", d.EntSldEN, d.EntSldE);
    roundD("EntSldO", d.EntSldON, d.EntSldO);
    roundD("EntSldG", d.EntSldGN, d.EntSldG);
    return o.text;
}

// Where two dumps first differ: the line of each, and its number.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return {};
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    const auto lineOf = [from](const std::string& s) { return s.substr(from, s.find('\n', from) - from); };
    const size_t lineNo = static_cast<size_t>(std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(from), '\n'));
    return Fail() << "line " << lineNo << ": " << lineOf(a) << " vs " << lineOf(b);
}

// The length an array of `count` records has: the next multiple of 1000 at or above it.
inline size_t GrownLength(int32_t count) {
    return count <= 0 ? 0 : (static_cast<size_t>(count) + 999) / 1000 * 1000;
}

// Counts, array lengths and the entity list of a document as the reader leaves it.
inline std::string CheckConsistent(const TJGdata& d) {
    if (d.LGrpStat.size() != 16 || d.LGrpName.size() != 16 || d.LayStat.size() != 256 || d.LayName.size() != 256 ||
        d.IPoints.size() != 100)
        return Fail() << "layer or indicated-point tables resized";
    if (d.CurLGrp < 0 || d.CurLGrp > 15 || d.CurLay < 0 || d.CurLay > 15)
        return Fail() << "current layer " << d.CurLGrp << "/" << d.CurLay;
    struct Kind {
        int32_t count;
        size_t length;
    };
    const Kind kinds[16] = {{0, 0},
                            {d.EntLineN, d.EntLine.size()},
                            {d.EntCircN, d.EntCirc.size()},
                            {d.EntArcN, d.EntArc.size()},
                            {d.EntTextN, d.EntText.size()},
                            {d.EntPntN, d.EntPnt.size()},
                            {d.EntMarkN, d.EntMark.size()},
                            {d.EntDimN, d.EntDim.size()},
                            {d.EntBlkN, d.EntBlk.size()},
                            {d.EntSld2N, d.EntSld2.size()},
                            {d.EntSld3N, d.EntSld3.size()},
                            {d.EntSld4N, d.EntSld4.size()},
                            {d.EntSldCN, d.EntSldC.size()},
                            {d.EntSldEN, d.EntSldE.size()},
                            {d.EntSldON, d.EntSldO.size()},
                            {d.EntSldGN, d.EntSldG.size()}};
    if (d.EntNo.size() != GrownLength(d.EntN)) return Fail() << "EntNo length " << d.EntNo.size() << " for " << d.EntN;
    int64_t total = 0;
    for (int k = 1; k < 16; ++k) {
        if (kinds[k].count < 0 || kinds[k].length != GrownLength(kinds[k].count))
            return Fail() << "kind " << k << ": count " << kinds[k].count << ", length " << kinds[k].length;
        total += kinds[k].count;
    }
    if (total != d.EntN) return Fail() << "kind counts add up to " << total << ", EntN is " << d.EntN;
    // Entry k of a kind is that kind's record k: the list numbers each kind's records in order.
    int32_t next[16] = {};
    for (int32_t i = 0; i < d.EntN; ++i) {
        const TJwwEntNo e = d.EntNo[static_cast<size_t>(i)];
        if (e.yn < 1 || e.yn > 15) return Fail() << "entry " << i << " has kind " << e.yn;
        if (e.no != next[e.yn]++) return Fail() << "entry " << i << " of kind " << e.yn << " names record " << e.no;
    }
    const auto layersOk = [](const TJwwEntAttr& a) { return a.LGrp >= 0 && a.LGrp <= 15 && a.Lay >= 0 && a.Lay <= 15; };
    for (int32_t i = 0; i < d.EntLineN; ++i) {
        const TJwwEntLine& l = d.EntLine[static_cast<size_t>(i)];
        if (!layersOk(l.att)) return Fail() << "segment " << i << " on layer " << l.att.LGrp << "/" << l.att.Lay;
        if (l.CrvNo < 0 || l.CrvNo > d.w_CrvNo) return Fail() << "segment " << i << " has curve " << l.CrvNo;
    }
    for (int32_t i = 0; i < d.EntTextN; ++i)
        if (!layersOk(d.EntText[static_cast<size_t>(i)].att)) return Fail() << "text " << i << " off the layers";
    if (d.t_MemN != 0) return Fail() << "reading sent " << d.t_MemN << " lines";
    return {};
}

// `allowLarge` = false reads first bytes 0xFC..0xFF, 0xFF as any other: the libFuzzer entry
// leaves the large files to the kept inputs, since one costs as much as a thousand small.
inline std::string CheckReader(const uint8_t* data, size_t size, bool allowLarge) {
    if (size == 0) return {};
    const std::filesystem::path dir = Scratch().Fresh("reader");
    const std::filesystem::path file = dir / "JWC_TEMP.TXT";
    // First bytes 0xFC..0xFF, 0xFF and a third byte: the rest, a line of one 1 MiB word
    // (ended as the third byte picks: LF, CR, CR LF or not at all) and the rest again.
    // From 1 MiB on a second thread parses the segments of the later part of the file,
    // which here is the second copy; one long word is the cheapest line to read.
    const bool large = allowLarge && size > 3 && data[0] >= 0xFC && data[1] == 0xFF;
    const size_t skip = large ? 3 : 1;
    std::string bytes(EncodingPrefix(data[0]));
    const std::string_view body(reinterpret_cast<const char*>(data + skip), size - skip);
    bytes.append(body);
    if (large) {
        static constexpr std::string_view kEnds[4] = {"\n", "\r", "\r\n", ""};
        bytes.append(size_t{1} << 20, 'x');
        bytes.append(kEnds[data[2] % 4]);
        bytes.append(body);
    }
    WriteBytes(file, bytes);

    static ReusedDocument fastDoc, generalDoc;
    TJGdata& fast = fastDoc.Fresh();
    const bool fastOk = fast.OpenTempFile(file.u16string());
    platform::TextLines lines;
    const bool linesOk = platform::LoadTextLines(file.u16string(), lines);
    if (fastOk != linesOk) return Fail() << "OpenTempFile " << fastOk << ", LoadTextLines " << linesOk;
    TJGdata& general = generalDoc.Fresh();
    if (linesOk) {
        general.MojiCode = lines.encoding == platform::TextEncoding::Utf8Bom;
        for (size_t k = 0; k < lines.Count(); ++k) general.ReadTempLine(lines.Line(k));
    }
    if (Dump(fast, false) != Dump(general, false))
        return Fail() << "OpenTempFile and the line-by-line reading differ at " << FirstDifference(Dump(fast), Dump(general));
    return CheckConsistent(fast);
}

}  // namespace fuzzcheck

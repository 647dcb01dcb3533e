// The whole flow, as the headless driver runs it: a form on a recording view shows and
// OK is pressed, in a folder holding the input as JWC_TEMP.TXT. The first input byte
// picks the byte-order mark put before the drawing (bits 0-1) and the settings file
// (bits 2-3: points, markers, none, or the next byte's count of bytes split off the input).
//
// Properties:
// - the answer is complete: it reads back, in the input's answer encoding, and holds
//   nothing but one point (or point marker) per distinct crossing of the drawing's
//   segments as the literal pair loop finds them, the first of several within 1e-10 on
//   both axes kept, in that order, at the printed coordinates, on the host's current
//   layer, in the chosen colour, with the marker's kind and magnification;
// - the settings file is rewritten with the controls' values.
// In curve mode (fuzz/headless_curves_check.h) the answer goes on, after those points,
// with the distinct crossings that involve a circle or an arc, in the literal curve
// loop's order, each dropped when within 1e-10 of any point before it; so it begins with
// exactly the default mode's points. The status line counts segments, and in curve mode
// circles and arcs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "crossing/CrossingSearch.h"
#include "crossing/CurveReference.h"
#include "exchange/JwwGaibu.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/settings_check.h"
#include "util/MyFunc.h"

namespace fuzzcheck {

// The crossings of the pair loop with the documented dedupe: a point is dropped when
// an earlier kept one lies within 1e-10 on both axes (so a non-finite one never is).
// Kept points are ordered by x, so a query looks only at those whose x is close.
class DistinctCrossings final : public CrossingVisitor, public curves::CurvePointVisitor {
public:
    std::vector<std::pair<double, double>> points;

    void FirstSegment(int32_t) override {}
    void Crossing(double x, double y) override {
        if (std::isfinite(x) && std::isfinite(y)) {
            const double reach = 2e-10 + std::fabs(x) * 1e-15;
            for (auto it = byX_.lower_bound(x - reach); it != byX_.end() && it->first <= x + reach; ++it) {
                const auto& [qx, qy] = points[it->second];
                if (std::fabs(x - qx) <= 1e-10 && std::fabs(y - qy) <= 1e-10) return;
            }
            byX_.emplace(x, points.size());
        }
        points.emplace_back(x, y);
    }

private:
    std::multimap<double, size_t> byX_;
};

inline std::string FixedSettings(uint8_t which) {
    // Points in colour 線色3; markers of kind 3 at magnification 2.5 in SXF-2.
    return which == 0 ? "\xEF\xBB\xBF" "120\r\n80\r\n0\r\n0\r\n1\r\n3\r\n"
                      : "\xEF\xBB\xBF" "120\r\n80\r\n1\r\n2\r\n2.5\r\n11\r\n";
}

// The flow in the default mode or, with `curveMode`, in curve mode.
inline std::string CheckFlow(const uint8_t* data, size_t size, bool curveMode) {
    if (size == 0) return {};
    const std::filesystem::path dir = Scratch().Fresh("headless");
    const std::filesystem::path temp = dir / "JWC_TEMP.TXT";
    const std::filesystem::path dat = dir / "rq62.dat";
    const uint8_t settings = (data[0] >> 2) & 3;
    const uint8_t* body = data + 1;
    size_t bodySize = size - 1;
    if (settings <= 1) {
        WriteBytes(dat, FixedSettings(settings));
    } else if (settings == 3 && bodySize > 0) {
        const size_t split = std::min<size_t>(body[0], bodySize - 1);
        WriteBytes(dat, std::string_view(reinterpret_cast<const char*>(body + 1), split));
        body += 1 + split;
        bodySize -= 1 + split;
    }
    std::string bytes(EncodingPrefix(data[0]));
    bytes.append(reinterpret_cast<const char*>(body), bodySize);
    WriteBytes(temp, bytes);

    // What the host's file holds and what the answer must say.
    static ReusedDocument hostDoc, answerDoc;
    TJGdata& host = hostDoc.Fresh();
    host.OpenTempFile(temp.u16string());
    DistinctCrossings expected;
    FindCrossingsReference(host.EntLine.data(), host.EntLineN, expected);
    if (curveMode) curves::FindCurveCrossingsReference(host.EntLine.data(), curves::CurveInputFromDocument(host), expected);
    const SettingsValues loaded = ReferenceSettings(dat);

    FormOnView f(dir);
    f.Form.CurveMode = curveMode;
    f.Form.FormShow();
    if (f.Form.JG == nullptr || f.Form.JG->EntLineN != host.EntLineN)
        return Fail() << "the form read a different drawing";
    if (std::string bad = CheckShownControls(f.View, loaded); !bad.empty()) return "shown: " + bad;
    std::u16string status = u"線分：" + MyFunc::IntStr(host.EntLineN);
    if (curveMode) status += u"　円・円弧：" + MyFunc::IntStr(host.EntCircN + host.EntArcN);
    if (f.View.Painted.empty() || f.View.Painted.back() != status)
        return Fail() << "status " << (f.View.Painted.empty() ? u"(none)" : f.View.Painted.back()) << ", expected "
                      << status;
    f.Form.Button1Click();
    if (f.Form.JG != nullptr) return Fail() << "the document outlived the run";

    TJGdata& answer = answerDoc.Fresh();
    if (!answer.OpenTempFile(temp.u16string())) return Fail() << "the answer does not read back";
    if (answer.MojiCode != host.MojiCode) return Fail() << "answer in UTF-8: " << answer.MojiCode;
    const bool markers = f.View.Radio2;
    const int32_t points = markers ? answer.EntMarkN : answer.EntPntN;
    if (answer.EntN != points || static_cast<size_t>(points) != expected.points.size())
        return Fail() << "the answer holds " << answer.EntN << " entities (" << points << " "
                      << (markers ? "markers" : "points") << "), expected " << expected.points.size() << " points";
    // The colour as the host numbers it: the current one, 1..9, or SXF from 101 on.
    const int32_t colour = f.View.Colour <= 0 ? host.CurCol : f.View.Colour <= 9 ? f.View.Colour : f.View.Colour + 91;
    double tm2 = RefStrToFloat(f.View.Edit);
    if (!(tm2 > 0)) tm2 = 1.0;
    // A magnification too small to tell from 0 is sent as 1.
    const double bai = static_cast<long double>(tm2) <= 1e-10L ? 1.0 : tm2;
    int32_t cod = -(f.View.Kind + 1);
    if (cod < -7 || cod > 11) cod = -3;
    // Where the host reads a printed coordinate; a non-finite one has no documented text,
    // so whatever text it gets must read as a number.
    const auto printed = [](double v) {
        return RefStrToFloat(std::isfinite(v) ? RefFloatStr(v) : MyFunc::FloatStr(v));
    };
    for (int32_t k = 0; k < points; ++k) {
        const size_t at = static_cast<size_t>(k);
        const auto [x, y] = expected.points[at];
        const TJwwEntAttr& att = markers ? answer.EntMark[at].att : answer.EntPnt[at].att;
        const double px = markers ? answer.EntMark[at].px : answer.EntPnt[at].px;
        const double py = markers ? answer.EntMark[at].py : answer.EntPnt[at].py;
        if (Bits(px) != Bits(printed(x)) || Bits(py) != Bits(printed(y)))
            return Fail() << "point " << k << " at " << Hex(px) << "," << Hex(py) << ", crossing " << Hex(x) << ","
                          << Hex(y);
        if (att.LGrp != host.CurLGrp || att.Lay != host.CurLay || att.Col != colour)
            return Fail() << "point " << k << " on layer " << att.LGrp << "/" << att.Lay << " in colour " << att.Col
                          << ", expected " << host.CurLGrp << "/" << host.CurLay << " in " << colour;
        if (markers && (Bits(answer.EntMark[at].bai) != Bits(printed(bai)) || answer.EntMark[at].ang != 0 ||
                        answer.EntMark[at].cod != cod))
            return Fail() << "marker " << k << " magnification " << Hex(answer.EntMark[at].bai) << " kind "
                          << answer.EntMark[at].cod << ", expected " << Hex(printed(bai)) << " kind " << cod;
    }
    return CheckSavedSettings(dat, f.View);
}

inline std::string CheckHeadless(const uint8_t* data, size_t size) { return CheckFlow(data, size, false); }

}  // namespace fuzzcheck

// The intersection run after OK, driven through the form and a recording view:
// the answer file line by line, the status texts and their repaints, and the point
// list that keeps the emitted points distinct.
#include <gtest/gtest.h>

#include <map>

#include "form_test_support.h"
#include "util/MyFunc.h"

using namespace formtest;

namespace {

// The choices RunOk applies after show. The defaults are the controls show sets with no settings
// file: point mode, kind 0, magnification "1" and colour index 0.
struct Choice {
    bool marker = false;
    int32_t kind = 0;
    std::u16string magnification = u"1";
    int32_t colour = 0;
};

// Every line must end in CR LF. A trailing piece without one is reported as a failure but still
// kept, so the comparison shows it. Empty input gives no lines.
std::vector<std::string> SplitCrlf(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            ADD_FAILURE() << "last line without CR LF: " << bytes.substr(pos);
            lines.push_back(bytes.substr(pos));
            break;
        }
        lines.push_back(bytes.substr(pos, end - pos));
        // Steps over the two bytes of CR LF to the next line's first byte.
        pos = end + 2;
    }
    return lines;
}

// The host's file: current layer group 0, layer 2, colour 3, then `body`.
std::string HostFile(const std::vector<std::string>& body) {
    // The answers echo these values as lg0, ly2, lc3, pn3 and lt1. The host colour 3 appears as
    // both lc and pn when the colour index keeps it.
    std::vector<std::string> lines = {"hq", "lg0", "ly2", "lc3", "lt1", "#"};
    lines.insert(lines.end(), body.begin(), body.end());
    return Crlf(lines);
}

// Shows the dialog over `host`, makes the choices, presses OK; the answer's lines.
std::vector<std::string> RunOk(const std::string& host, const Choice& c = {},
                               std::vector<std::u16string>* painted = nullptr) {
    // Each run gets its own fresh folder, so no run can read another's answer or settings.
    ProgramDir dir;
    // The form reads the host's lines from this file and writes its answer back into the same
    // file, which is read back below.
    WriteBytes(dir.File("JWC_TEMP.TXT"), host);
    FormOnView f(dir);
    // The choices are made only after show, because show sets the controls and would overwrite
    // anything set earlier.
    f.Form.FormShow();
    if (c.marker) f.View.CheckRadioButton2();
    f.View.Kind = c.kind;
    f.View.Edit = c.magnification;
    f.View.Colour = c.colour;
    f.Form.Button1Click();
    // Copied out before the form and view go out of scope at the end of the function.
    if (painted) *painted = f.View.Painted;
    return SplitCrlf(ReadBytes(dir.File("JWC_TEMP.TXT")));
}

// A keyword (empty for a line segment) and numbers, each after a single space.
std::string Fields(const char* keyword, std::initializer_list<int> values) {
    // For example, Fields("", {0, 1, 10, 2}) gives " 0 1 10 2", a segment line, and Fields("pt",
    // {3, 4}) gives "pt 3 4".
    std::string s = keyword;
    for (int v : values) {
        s += ' ';
        s += std::to_string(v);
    }
    return s;
}

// The lines after the five attribute commands lg, ly, lc, pn, lt.
std::vector<std::string> Points(const std::vector<std::string>& out) {
    EXPECT_GE(out.size(), 5u);
    // Returning empty after the failed expectation keeps begin() + 5 from going past the end.
    if (out.size() < 5) return {};
    return std::vector<std::string>(out.begin() + 5, out.end());
}

}  // namespace

// Point mode writes only the crossing. Marker mode appends the magnification, a 0 and the marker
// code, which is -1 for the default kind 0.
TEST(FormRun, TwoCrossingSegmentsInPointAndMarkerMode) {
    const std::string host = HostFile({" 0 0 10 10", " 0 10 10 0"});
    EXPECT_EQ(RunOk(host), (std::vector<std::string>{"lg0", "ly2", "lc3", "pn3", "lt1", "pt 5 5"}));
    Choice marker;
    marker.marker = true;
    EXPECT_EQ(RunOk(host, marker), (std::vector<std::string>{"lg0", "ly2", "lc3", "pn3", "lt1", "pt 5 5 1 0 -1"}));
}

// The code is -(kind + 1), so kind 0 gives -1, kind 6 gives -7 and kind -1 gives 0.
TEST(FormRun, MarkerCodeIsTheNegatedKindMinusOne) {
    const std::string host = HostFile({" 0 0 10 10", " 0 10 10 0"});
    const std::pair<int32_t, const char*> rows[] = {{0, "-1"}, {1, "-2"}, {2, "-3"}, {3, "-4"},
                                                    {4, "-5"}, {5, "-6"}, {6, "-7"}, {-1, "0"}};
    for (const auto& [kind, code] : rows) {
        SCOPED_TRACE(kind);
        Choice c;
        c.marker = true;
        c.kind = kind;
        c.magnification = u"0.25";
        // The magnification text 0.25 reaches the answer exactly as typed.
        EXPECT_EQ(Points(RunOk(host, c)), std::vector<std::string>{std::string("pt 5 5 0.25 0 ") + code});
    }
}

// Index 0 and -1 keep the host colour 3, and 1 and 9 pass through unchanged. In these rows, 10 and
// 265 come out 91 higher, as 101 and 356.
TEST(FormRun, ColourIndexGoesThroughTheColourMap) {
    const std::string host = HostFile({" 0 0 10 10", " 0 10 10 0"});
    const std::pair<int32_t, const char*> rows[] = {{0, "3"}, {-1, "3"}, {1, "1"}, {9, "9"}, {10, "101"}, {265, "356"}};
    for (const auto& [index, number] : rows) {
        SCOPED_TRACE(index);
        Choice c;
        c.colour = index;
        const auto out = RunOk(host, c);
        // Asserted first, so the indexing below cannot go out of range.
        ASSERT_EQ(out.size(), 6u);
        EXPECT_EQ(out[2], std::string("lc") + number);
        EXPECT_EQ(out[3], std::string("pn") + number);
    }
}

// The "bz" line is copied ahead of the attribute lines. The input's "lw7" leads to "lw0" after
// "lt1".
TEST(FormRun, PaperUnitsAndLineWidthsAddTheirLines) {
    const auto out = RunOk(HostFile({"bz", "lw7", " 0 0 10 10", " 0 10 10 0"}));
    EXPECT_EQ(out, (std::vector<std::string>{"bz", "lg0", "ly2", "lc3", "pn3", "lt1", "lw0", "pt 5 5"}));
}

// Which crossings become points, and in which order.
TEST(FormRun, CrossingsThatBecomePoints) {
    struct Row {
        const char* what;
        std::vector<std::string> body;
        std::vector<std::string> points;
    };
    // Pieces of one polyline give no point where they meet at a joint or where a piece ends on
    // another piece. The same shapes as free segments do give points. Points come in order of
    // first segment, then second. A crossing within 1e-10 of one already found is dropped, while
    // 2e-10 apart counts as distinct.
    const Row rows[] = {
        {"corner of two free segments", {" 0 0 10 0", " 10 0 10 10"}, {"pt 10 0"}},
        {"three segments through one point", {" 0 0 10 10", " 0 10 10 0", " 5 0 5 10"}, {"pt 5 5"}},
        {"order by first segment, then second", {" 0 0 10 0", " 8 -1 8 1", " 2 -1 2 1"}, {"pt 8 0", "pt 2 0"}},
        {"joint of two pieces of one polyline", {"pl", " 0 0 10 0", " 10 0 10 10", "#"}, {}},
        {"pieces of one polyline crossing inside", {"pl", " 0 0 10 10", " 10 10 10 0", " 10 0 0 10", "#"}, {"pt 5 5"}},
        {"piece ending inside another piece of its polyline", {"pl", " 0 0 10 0", " 10 0 10 5", " 10 5 5 0", "#"},
         {}},
        {"the same shape as free segments", {" 0 0 10 0", " 10 0 10 5", " 10 5 5 0"},
         {"pt 10 0", "pt 5 0", "pt 10 5"}},
        {"ends of two different polylines", {"pl", " 0 0 10 0", "#", "pl", " 10 0 10 10", "#"}, {"pt 10 0"}},
        {"collinear overlap", {" 0 0 10 0", " 5 0 15 0"}, {}},
        {"z3 segment as second of a pair", {" 0 0 10 0", "z3", " 2 -1 2 1", " 8 -1 8 1"}, {"pt 8 0"}},
        {"z3 segment as first of a pair", {"z3", " 2 -1 2 1", " 0 0 10 0", " 8 -1 8 1"}, {"pt 8 0"}},
        {"crossings within 1e-10: the first found", {" 0 0 10 10", " 0 10 10 0", " 5.00000000005 0 5.00000000005 10"},
         {"pt 5 5"}},
        {"crossings within 1e-10, shifted one found first",
         {" 5.00000000003 0 5.00000000003 10", " 0 0 10 10", " 0 10 10 0"},
         {"pt 5.00000000003 5.00000000003"}},
        {"crossings 2e-10 apart stay apart", {" 0 0 10 10", " 0 10 10 0", " 5.0000000002 0 5.0000000002 10"},
         {"pt 5 5", "pt 5.0000000002 5.0000000002", "pt 5.0000000002 4.9999999998"}},
        {"one segment", {" 0 0 10 10"}, {}},
        {"no segment, only other entities", {"ci 0 0 5", "pt 1 1"}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Points(RunOk(HostFile(r.body))), r.points);
    }
}

TEST(FormRun, StatusTextsOfARunWithoutPairs) {
    // The empty string stands for a host file with no segment at all, and *one tells the two cases
    // apart.
    for (const char* one : {"", " 0 0 10 10"}) {
        std::vector<std::string> body;
        if (*one) body.push_back(one);
        std::vector<std::u16string> painted;
        RunOk(HostFile(body), {}, &painted);
        // With zero or one segment there is no pair, so no counting text comes between the reading
        // text and the file text.
        EXPECT_EQ(painted, (std::vector<std::u16string>{body.empty() ? u"線分：0" : u"線分：1", u"線分データ参照中です",
                                                        u"ファイル生成中です"}));
    }
}

// Each first segment sets the counting text; the label is repainted for the first
// and the last of them and otherwise at most once per 30 ms.
TEST(FormRun, CountingTextsAreRepaintedAtMostEvery30Milliseconds) {
    struct Row {
        int64_t step;  // milliseconds the clock moves on each reading
        std::vector<std::u16string> counting;
    };
    const Row rows[] = {
        {0, {u"線分データ交点計算中(1／8)", u"線分データ交点計算中(7／8)"}},
        {10, {u"線分データ交点計算中(1／8)", u"線分データ交点計算中(4／8)", u"線分データ交点計算中(7／8)"}},
        {30,
         {u"線分データ交点計算中(1／8)", u"線分データ交点計算中(2／8)", u"線分データ交点計算中(3／8)",
          u"線分データ交点計算中(4／8)", u"線分データ交点計算中(5／8)", u"線分データ交点計算中(6／8)",
          u"線分データ交点計算中(7／8)"}},
    };
    std::vector<std::string> body;
    body.push_back("z3");  // passed over, but counted and given its counting text
    // The eight segments from (0, k) to (10, k + 1) all have slope 0.1 and never cross, so only
    // the status texts vary between rows.
    for (int k = 0; k < 8; ++k) body.push_back(Fields("", {0, k, 10, k + 1}));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.step);
        ProgramDir dir;
        WriteBytes(dir.File("JWC_TEMP.TXT"), HostFile(body));
        FormOnView f(dir);
        // The clock starts at 1000 and moves on by step at each reading. At 10 ms per reading, a
        // repaint comes every third text: 1, 4 and 7.
        int64_t now = 1000;
        // Installed before show so that every reading in the run uses this clock.
        f.Form.Clock = [&] { return now += r.step; };
        f.Form.FormShow();
        f.Form.Button1Click();
        std::vector<std::u16string> expected = {u"線分：8", u"線分データ参照中です"};
        expected.insert(expected.end(), r.counting.begin(), r.counting.end());
        expected.push_back(u"ファイル生成中です");
        EXPECT_EQ(f.View.Painted, expected);
        // The label keeps the last text set, even when a counting text was not repainted.
        EXPECT_EQ(f.Form.LabelMText(), u"ファイル生成中です");
    }
}

// 250 crossings found row by row: the point list grows to 100, 200, 300 entries as
// the points come, and is emptied at the end of the run.
TEST(FormRun, PointListGrowsInBlocksOfAHundredDuringTheRun) {
    std::vector<std::string> body;
    // Ten lines y = k from x = -1 to 30 and 25 lines x = m from y = -1 to 10. Each horizontal line
    // crosses each vertical one once, giving 250 crossings at whole numbers.
    for (int k = 0; k < 10; ++k) body.push_back(Fields("", {-1, k, 30, k}));
    for (int m = 0; m < 25; ++m) body.push_back(Fields("", {m, -1, m, 10}));
    ProgramDir dir;
    WriteBytes(dir.File("JWC_TEMP.TXT"), HostFile(body));
    FormOnView f(dir);
    int64_t now = 0;
    f.Form.Clock = [&] { return now += 30; };  // every counting text is painted
    std::map<std::u16string, size_t> lengthAt;
    // Records the point list's length when each text is painted. A text painted twice keeps the
    // later length.
    f.View.OnPaint = [&](std::u16string_view text) { lengthAt[std::u16string(text)] = f.Form.pnt.size(); };
    f.Form.FormShow();
    f.Form.Button1Click();

    // Before first segment i, the 25 crossings of each earlier row are in.
    const std::pair<int, size_t> expected[] = {{1, 0},   {2, 100},  {5, 100},  {6, 200},
                                               {9, 200}, {10, 300}, {11, 300}, {35 - 1, 300}};
    // Before text 6, five rows have given 125 points, so the list has grown to 200. Text 34 is the
    // last first segment, because segment 35 has no later partner.
    for (const auto& [shown, length] : expected) {
        const std::u16string text = u"線分データ交点計算中(" + MyFunc::IntStr(shown) + u"／35)";
        ASSERT_TRUE(lengthAt.count(text)) << shown;
        EXPECT_EQ(lengthAt[text], length) << shown;
    }
    // pnn keeps the count of emitted points after the list itself has been emptied.
    EXPECT_EQ(f.Form.pnn, 250);
    EXPECT_TRUE(f.Form.pnt.empty());

    const auto points = Points(SplitCrlf(ReadBytes(dir.File("JWC_TEMP.TXT"))));
    // Horizontal line k is the outer loop and vertical line m the inner one, so entry k * 25 + m
    // holds "pt m k".
    ASSERT_EQ(points.size(), 250u);
    for (int k = 0; k < 10; ++k)
        for (int m = 0; m < 25; ++m)
            EXPECT_EQ(points[static_cast<size_t>(k * 25 + m)], Fields("pt", {m, k}));
}

TEST(FormRun, AddPointRecordsAndEmitsOnlyNewPoints) {
    ProgramDir dir;
    FormOnView f(dir);
    f.Form.FormShow();
    // Taken after show, so only the lines that AddPoint appends are counted.
    const int32_t before = f.Form.JG->t_MemN;
    struct Step {
        int adds;
        int32_t pnn;
        size_t length;
    };
    // The running totals of adds are 1, 100, 101, 200, 201 and 250. The list length stays at the
    // next multiple of 100 at or above pnn.
    const Step steps[] = {{1, 1, 100}, {99, 100, 100}, {1, 101, 200}, {99, 200, 200}, {1, 201, 300}, {49, 250, 300}};
    int next = 0;
    for (const Step& s : steps) {
        for (int k = 0; k < s.adds; ++k, ++next) {
            f.Form.AddPoint(next, 0.5);
            // The second add lies 4e-11 and 6e-11 from the first, within 1e-10 on both axes. It is
            // neither counted nor recorded, so each pair raises pnn by one.
            f.Form.AddPoint(next + 4e-11, 0.5 - 6e-11);  // within 1e-10 of the one just added
        }
        EXPECT_EQ(f.Form.pnn, s.pnn);
        EXPECT_EQ(f.Form.pnt.size(), s.length);
    }
    // Each new point appends exactly one line to JG->t_Mem.
    EXPECT_EQ(f.Form.JG->t_MemN - before, 250);
    EXPECT_EQ(f.Form.pnt[249].x, 249.0);
    EXPECT_EQ(f.Form.pnt[249].y, 0.5);
    EXPECT_EQ(f.Form.pnt[249].mode, 0);
    EXPECT_EQ(f.Form.pnt[250].x, 0.0);  // spare entries are zero
    // The line uses the same text form as the answer file, with 249 and 0.5 printed without
    // trailing zeros.
    EXPECT_EQ(f.Form.JG->t_Mem[static_cast<size_t>(f.Form.JG->t_MemN) - 1], u"pt 249 0.5");
}

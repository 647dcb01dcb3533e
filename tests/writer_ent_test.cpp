// Entity commands: exact lines, degenerate entities left out at the 1e-10 tolerance
// (compared in long double, so a double of exactly 1e-10 is not zero), the repairs,
// the four-corner cascade and the polyline buffer.
#include <gtest/gtest.h>

#include <algorithm>

#include "writer_support.h"

using writer_test::CallCase;
using writer_test::Out;
using writer_test::RunAll;

TEST(WriterEnt, LinesPointsAndMarkers) {
    RunAll({
        {"zero-length segment left out", [](TJGdata& d) { d.S_Line(0, 0, 0, 0); }, {}},
        {"segment without keyword", [](TJGdata& d) { d.S_Line(0, 0, 0, 1); }, {"0 0 0 1"}},
        {"ends closer than 1e-10 on both axes coincide",
         [](TJGdata& d) { d.S_Line(1, 1, 1 + 5e-11, 1 - 5e-11); d.S_Line(0, 0, 9.9e-11, -9.9e-11); }, {}},
        {"a difference of the double 1e-10 is not below the tolerance",
         [](TJGdata& d) { d.S_Line(0, 0, 1e-10, 0); d.S_Line(0, 0, 0, -1e-10); },
         {"0 0 1E-10 0", "0 0 0 -1E-10"}},
        {"point", [](TJGdata& d) { d.S_Ten(0, 0); d.S_Ten(-1.5, 1e20); }, {"pt 0 0", "pt -1.5 1E20"}},
        {"marker repairs: code outside -7..11 is -3, zero magnification is 1",
         [](TJGdata& d) {
             // Code 12 lies above 11 and is replaced by -3, and a magnification of 0 is replaced
             // by 1.
             d.S_Mark(1, 2, 0, 0, 12);
             // 5e-11 is below the tolerance, so it counts as zero and becomes 1; -8 lies below -7
             // and becomes -3.
             d.S_Mark(1, 2, 5e-11, 45, -8);
             d.S_Mark(1, 2, 1, 0, -7);
             // -7 and 11 are the ends of the accepted range and pass unchanged.
             d.S_Mark(1, 2, 1, 0, 11);
         },
         {"pt 1 2 1 0 -3", "pt 1 2 1 45 -3", "pt 1 2 1 0 -7", "pt 1 2 1 0 11"}},
        {"negative and exactly-1e-10 magnifications are kept",
         [](TJGdata& d) { d.S_Mark(1, 2, -2, 0, 1); d.S_Mark(1, 2, 1e-10, 0, 1); d.S_Mark(1, 2, -1e-10, 0, 1); },
         {"pt 1 2 -2 0 1", "pt 1 2 1E-10 0 1", "pt 1 2 -1E-10 0 1"}},
    });
}

TEST(WriterEnt, CirclesAndArcs) {
    RunAll({
        {"zero and negative radius left out",
         [](TJGdata& d) { d.S_Circle(0, 0, 0); d.S_Circle(0, 0, -1); d.S_Circle(0, 0, 5e-11); }, {}},
        {"circle; a radius of the double 1e-10 is kept",
         [](TJGdata& d) { d.S_Circle(1, 2, 5); d.S_Circle(0, 0, 1e-10); }, {"ci 1 2 5", "ci 0 0 1E-10"}},
        {"arc writes its angles before flatness and tilt",
         [](TJGdata& d) { d.S_Arc(1, 2, 3, 0, 90, 0.5, 30); }, {"ci 1 2 3 0 90 0.5 30"}},
        {"arc: zero flatness or radius left out, negative flatness kept",
         [](TJGdata& d) {
             d.S_Arc(0, 0, 2, 0, 90, 0, 30);
             // A flatness of -5e-11 is within 1e-10 of zero and drops the arc just as 0 does; a
             // radius of 0 drops it too, while a flatness of -0.5 is kept.
             d.S_Arc(0, 0, 2, 0, 90, -5e-11, 30);
             d.S_Arc(0, 0, 0, 0, 90, 1, 30);
             d.S_Arc(0, 0, 2, 0, 90, -0.5, 30);
         },
         {"ci 0 0 2 0 90 -0.5 30"}},
    });
}

TEST(WriterEnt, Texts) {
    RunAll({
        {"keyword by kind code; 0 and any other code is ch",
         [](TJGdata& d) {
             // Codes 1 to 9 pick cv, cs, cr, co, cp, ct, ck, cz and c2 in that order, and 0, 12
             // and -1 all fall back to ch.
             for (int no : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 12, -1}) d.S_Text(no, 0, 0, 1, 0, u"a");
         },
         {"cv 0 0 1 0 \"a", "cs 0 0 1 0 \"a", "cr 0 0 1 0 \"a", "co 0 0 1 0 \"a", "cp 0 0 1 0 \"a",
          "ct 0 0 1 0 \"a", "ck 0 0 1 0 \"a", "cz 0 0 1 0 \"a", "c2 0 0 1 0 \"a", "ch 0 0 1 0 \"a",
          "ch 0 0 1 0 \"a", "ch 0 0 1 0 \"a"}},
        {"blank texts left out: half-width, full-width spaces and control characters",
         [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u" 　 \t"); d.S_Text(0, 0, 0, 1, 0, u""); }, {}},
        {"text kept exactly: leading blank, quotes, full-width characters",
         [](TJGdata& d) {
             // The text follows a single opening quote with no closing one, and quotes inside the
             // text are not escaped, as the next call shows.
             d.S_Text(0, 1.5, -2, 3, 4, u" abc");
             d.S_Text(0, 0, 0, 1, 0, u"say \"hi\"");
             d.S_Text(0, 0, 0, 1, 0, u"　全角　");
         },
         {"ch 1.5 -2 3 4 \" abc", "ch 0 0 1 0 \"say \"hi\"", "ch 0 0 1 0 \"　全角　"}},
        {"no direction: left out even with a text; one non-zero component is enough",
         [](TJGdata& d) {
             d.S_Text(0, 5, 5, 0, 0, u"x");
             // Both direction components are within 1e-10 of zero, so the text counts as having no
             // direction and is left out.
             d.S_Text(0, 5, 5, 5e-11, -5e-11, u"x");
             d.S_Text(0, 5, 5, 0, 1, u"x");
             // 1e-10 alone is enough, because this double is not below the tolerance.
             d.S_Text(0, 5, 5, 1e-10, 0, u"x");
         },
         {"ch 5 5 0 1 \"x", "ch 5 5 1E-10 0 \"x"}},
    });
}

TEST(WriterEnt, Dimensions) {
    // The length is rounded to ten decimals: √2 = 1.41421356237… gives 1.4142135624, and √0.05 =
    // 0.22360679774… gives 0.2236067977.
    RunAll({
        {"blank text becomes the length",
         [](TJGdata& d) {
             // A dimension writes three lines: "msg", the measured segment, and a cs text. The
             // empty text is replaced by the segment's length, which is 5 for legs of 3 and 4.
             d.S_Dim(0, 0, 3, 4, 1, 1, 2, 0, u"");
             // Full-width blanks count as blank too, so this call also gets the length.
             d.S_Dim(0, 0, 3, 4, 1, 1, 2, 0, u"　　");
         },
         {"msg", "0 0 3 4", "cs 1 1 2 0 \"5", "msg", "0 0 3 4", "cs 1 1 2 0 \"5"}},
        {"the length is rounded to a multiple of 1e-10",
         [](TJGdata& d) { d.S_Dim(0, 0, 1, 1, 0, 0, 1, 0, u""); d.S_Dim(0, 0, -0.1, 0.2, 0, 0, 1, 0, u""); },
         {"msg", "0 0 1 1", "cs 0 0 1 0 \"1.4142135624", "msg", "0 0 -0.1 0.2", "cs 0 0 1 0 \"0.2236067977"}},
        {"a given text is written unchanged",
         [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 1, 2, 0, u" 5.00 mm"); },
         {"msg", "0 0 3 4", "cs 1 1 2 0 \" 5.00 mm"}},
        {"coinciding line ends or a text without direction: nothing",
         [](TJGdata& d) {
             // The ends differ by only 5e-11, so they coincide and nothing is written, not even
             // the text.
             d.S_Dim(1, 1, 1, 1 + 5e-11, 0, 0, 1, 0, u"x");
             // A text direction of (0, 0) suppresses the whole dimension, the segment included.
             d.S_Dim(0, 0, 3, 4, 1, 1, 0, 0, u"x");
         },
         {}},
    });
}

TEST(WriterEnt, CornerSolids) {
    RunAll({
        {"two corners", [](TJGdata& d) { d.S_Solid2(0, 0, 0, 0); d.S_Solid2(0, 0, 1, 1); }, {"sl 0 0 1 1"}},
        {"three corners: any coinciding pair is left out",
         [](TJGdata& d) {
             // Here P1 lies on P2; the next two calls put P1 on P3 and P2 on P3, and only the last
             // call, whose three corners are distinct, is written.
             d.S_Solid3(0, 0, 0, 0, 1, 1);
             d.S_Solid3(0, 0, 1, 1, 0, 0);
             d.S_Solid3(0, 0, 1, 1, 1, 1);
             d.S_Solid3(0, 0, 1, 0, 0, 1);
         },
         {"sl 0 0 1 0 0 1"}},
    });
}

// Corners P1 (0,0), P2 (1,0), P3 (1,1), P4 (0,1), with one of them moved onto another.
TEST(WriterEnt, FourCornerCascade) {
    // When one corner lies on another, the other three are written as a triangle that is itself
    // checked like S_Solid3; a corner lying on its diagonal opposite (P3 on P1, P4 on P2) writes
    // nothing.
    RunAll({
        {"distinct", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1); }, {"sl 0 0 1 0 1 1 0 1"}},
        {"P2 on P1: P1 P3 P4", [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 1, 1, 0, 1); }, {"sl 0 0 1 1 0 1"}},
        {"P3 on P1: nothing", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, {}},
        {"P4 on P1: P1 P2 P3", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 0); }, {"sl 0 0 1 0 1 1"}},
        {"P3 on P2: P1 P2 P4", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 0, 0, 1); }, {"sl 0 0 1 0 0 1"}},
        {"P4 on P2: nothing", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, {}},
        {"P4 on P3: P1 P2 P3", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 1, 1); }, {"sl 0 0 1 0 1 1"}},
        {"P2 on P1 and P4 on P3: the triangle is degenerate too",
         [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 1, 1, 1, 1); }, {}},
        {"within tolerance counts as on",
         [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 5e-11, 5e-11); }, {"sl 0 0 1 0 1 1"}},
    });
}

TEST(WriterEnt, CircularSolids) {
    RunAll({
        {"sc codes -1, 0, 5, 100 only",
         [](TJGdata& d) {
             // Any code other than -1, 0, 5 and 100, here 1 and 99, drops the solid.
             for (int cod : {1, -1, 0, 5, 100, 99}) d.S_SolidC(1, 2, 3, 1, 0, 0, 360, cod);
         },
         {"sc 1 2 3 1 0 0 360 -1", "sc 1 2 3 1 0 0 360 0", "sc 1 2 3 1 0 0 360 5", "sc 1 2 3 1 0 0 360 100"}},
        {"se codes 0 and 100 only",
         [](TJGdata& d) {
             // Only 0 and 100 pass for se, so 5 and -1 are dropped.
             for (int cod : {5, 0, -1, 100}) d.S_SolidD(1, 2, 3, 0.5, 10, 20, 30, cod);
         },
         {"se 1 2 3 0.5 10 20 30 0", "se 1 2 3 0.5 10 20 30 100"}},
        {"coded solids: small radius or zero flatness left out",
         [](TJGdata& d) {
             // A radius of 0 or -1, or a flatness of 0 or 5e-11, drops the coded solid.
             d.S_SolidC(0, 0, 0, 1, 0, 0, 360, 0);
             d.S_SolidC(0, 0, 1, 0, 0, 0, 360, 0);
             d.S_SolidD(0, 0, -1, 1, 0, 0, 360, 0);
             d.S_SolidD(0, 0, 1, 5e-11, 0, 0, 360, 0);
         },
         {}},
        {"ring: inner radius must lie inside by more than 1e-10",
         [](TJGdata& d) {
             // The last argument is the inner radius. The ring is dropped when it equals the outer
             // 2, is larger at 3, or lies within 1e-10 of it at 2 - 5e-11.
             d.S_SolidO(0, 0, 2, 1, 0, 0, 360, 2);
             d.S_SolidO(0, 0, 2, 1, 0, 0, 360, 3);
             d.S_SolidO(0, 0, 2, 1, 0, 0, 360, 2 - 5e-11);
             // An inner radius of 0 is dropped too, and so is a flatness of 0 in the next call.
             d.S_SolidO(0, 0, 2, 1, 0, 0, 360, 0);
             d.S_SolidO(0, 0, 2, 0, 0, 0, 360, 1);
             d.S_SolidO(0, 0, 2, 1, 0, 0, 360, 1);
             // 1.9999999998 lies 2e-10 inside the outer radius, beyond the tolerance, so the ring
             // is kept.
             d.S_SolidO(0, 0, 2, 1, 0, 0, 360, 1.9999999998);
         },
         {"so 0 0 2 1 0 0 360 1", "so 0 0 2 1 0 0 360 1.9999999998"}},
        {"sg follows the same rules",
         [](TJGdata& d) {
             d.S_SolidG(0, 0, 2, 1, 0, 0, 360, 2);
             d.S_SolidG(0, 0, 2, 1, 0, 0, 360, 1);
         },
         {"sg 0 0 2 1 0 0 360 1"}},
    });
}

TEST(WriterEnt, Polylines) {
    // Collected pieces are written between "pl" and "#", except that a single piece goes out
    // without the bracket.
    RunAll({
        {"bracket lines", [](TJGdata& d) { d.S_PLineStart(); d.S_PLineEnd(); }, {"pl", "#"}},
        {"nothing collected, nothing written", [](TJGdata& d) { d.S_PLine(); }, {}},
        {"one piece is a bare segment",
         [](TJGdata& d) { d.S_PLineSet(0, 0, 1, 0); d.S_PLine(); }, {"0 0 1 0"}},
        {"zero-length pieces dropped inside the bracket",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             // This piece runs from (1, 0) to (1, 0), has no length and is not written.
             d.S_PLineSet(1, 0, 1, 0);
             d.S_PLineSet(1, 0, 1, 1);
             d.S_PLine();
         },
         {"pl", "0 0 1 0", "1 0 1 1", "#"}},
        {"written again until reset",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLineSet(1, 0, 1, 1);
             d.S_PLine();
             // The pieces stay collected after S_PLine, so a second call writes them again; only
             // S_PLineReset empties them.
             d.S_PLine();
             d.S_PLineReset();
             d.S_PLine();
         },
         {"pl", "0 0 1 0", "1 0 1 1", "#", "pl", "0 0 1 0", "1 0 1 1", "#"}},
    });
}

TEST(WriterEnt, PolylineBufferGrowsByOnePiece) {
    TJGdata d;
    // Each S_PLineSet adds exactly one piece, so both the count and the storage size reach 3.
    for (int i = 0; i < 3; ++i) d.S_PLineSet(i, 0, i + 1, 0);
    EXPECT_EQ(d.t_PLineN, 3);
    EXPECT_EQ(d.t_PLine.size(), 3u);
    EXPECT_EQ(d.t_PLine[2].x1, 2.0);
    EXPECT_EQ(d.t_PLine[2].x2, 3.0);
    d.S_PLineReset();
    EXPECT_EQ(d.t_PLineN, 0);
    EXPECT_EQ(d.t_PLine.size(), 0u);
}

// Entity commands follow whatever attributes were sent; they change none of them.
TEST(WriterEnt, EntityCommandsLeaveTheWorkingStateAlone) {
    TJGdata d;
    // S_Init arms the change flags, so the first colour and group lines are written whatever the
    // start values.
    d.S_Init();
    d.S_Col(5, 0);
    d.S_LGrp(2);
    d.S_Line(0, 0, 1, 1);
    d.S_Mark(0, 0, 2, 0, 3);
    d.S_Text(1, 0, 0, 1, 0, u"t");
    d.S_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"");
    d.S_SolidC(0, 0, 1, 1, 0, 0, 360, 0);
    // The same colour and group as before the entities: both are suppressed, which shows that the
    // entities changed none of the tracked values.
    d.S_Col(5, 0);
    d.S_LGrp(2);
    d.S_Lay(0);
    const std::vector<std::string> out = Out(d);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), "lc5");
    EXPECT_EQ(out[1], "lg2");
    EXPECT_EQ(out.back(), "ly0");  // the layer was re-armed by the group, nothing else re-sent
    // A single lc5 shows that the second S_Col(5, 0) wrote nothing.
    EXPECT_EQ(std::count(out.begin(), out.end(), "lc5"), 1);
}

// The commands and the appenders apply the same value rules (JwwRules.h): the same
// out-of-range and degenerate values go through a command and through its appender,
// and both must keep or drop the entity alike and end with the same value, so that
// the two paths cannot drift apart. The commands compare in extended precision, the
// appenders in double; the values here lie clear of the place where those differ.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "util/MyFunc.h"

namespace {

// A document ready for output, with host values that differ from every default.
void Prepare(TJGdata& d) {
    // The host values are set only after S_Init, so both documents of a case start from the same
    // state that differs from every default; a rule that falls back to a host value then shows
    // which value it took.
    d.S_Init();
    d.WidF = true;
    d.CurWid = 3;
    d.CurFont = u"<ＭＳ 明朝>";
    d.CurMjs = 0;
    d.CurMjsW = 3.5;
    d.CurMjsH = 4.5;
    d.CurMjsD = 0.5;
    d.CurMjsC = 6;
}

// The command's output is the first t_MemN lines held in t_Mem; anything past that count is not
// part of what the command wrote.
std::vector<std::u16string> Lines(const TJGdata& d) {
    return d.t_Mem.Lines(static_cast<size_t>(d.t_MemN));
}

std::u16string Num(double v) {
    return MyFunc::FloatStr(v);
}

// ---- attribute values: the working field after the command and after the setter ----

struct AttrCase {
    // A case runs the command (S_) and the setter (A_) with the same arguments on separate
    // documents. Field renders the working value both leave behind as text, so one EXPECT_EQ
    // compares integer and string fields alike.
    const char* name;
    std::function<void(TJGdata&)> command, setter;
    std::function<std::u16string(const TJGdata&)> field;
};

// P is deduced from the command alone. The setter's parameters are wrapped in type_identity_t,
// which makes them non-deduced, so both pointers must take the same parameter list. The arguments
// are captured by value, which is why the font cases pass std::u16string explicitly rather than a
// character pointer.
template <class... P, class... A>
AttrCase Attr(const char* name, void (TJGdata::*command)(P...), void (TJGdata::*setter)(std::type_identity_t<P>...),
              std::function<std::u16string(const TJGdata&)> field, A... a) {
    return {name, [=](TJGdata& d) { (d.*command)(a...); }, [=](TJGdata& d) { (d.*setter)(a...); }, field};
}

const auto kWid = [](const TJGdata& d) { return MyFunc::IntStr(d.w_Wid); };
const auto kMbs = [](const TJGdata& d) { return MyFunc::IntStr(d.w_Mbs); };
const auto kFont = [](const TJGdata& d) { return d.w_Font; };
const auto kSlCol = [](const TJGdata& d) { return MyFunc::IntStr(d.w_SlCol); };
// Width, height, spacing and colour are part of the compared text only when the style number is 0,
// the free style. For any other number, only the number itself has to agree.
const auto kMjs = [](const TJGdata& d) {
    std::u16string s = MyFunc::IntStr(d.w_Mjs);
    if (d.w_Mjs == 0) s += u" " + Num(d.w_MjsW) + u" " + Num(d.w_MjsH) + u" " + Num(d.w_MjsD) + u" " + MyFunc::IntStr(d.w_MjsC);
    return s;
};

// The cases come in pairs on either side of a bound: width 30000 against 30001, cc 8 against 9,
// and solid colour 0xFFFFFF against 0x1000000. A drift of either bound on one path then fails a
// case.
const AttrCase kAttrCases[] = {
    Attr("width -1 is the host's", &TJGdata::S_Wid, &TJGdata::A_Wid, kWid, -1),
    Attr("width -2", &TJGdata::S_Wid, &TJGdata::A_Wid, kWid, -2),
    Attr("width 30001", &TJGdata::S_Wid, &TJGdata::A_Wid, kWid, 30001),
    Attr("width 30000", &TJGdata::S_Wid, &TJGdata::A_Wid, kWid, 30000),
    Attr("width INT_MIN", &TJGdata::S_Wid, &TJGdata::A_Wid, kWid, INT_MIN),
    Attr("cc -1", &TJGdata::S_Mbs, &TJGdata::A_Mbs, kMbs, -1),
    Attr("cc 9", &TJGdata::S_Mbs, &TJGdata::A_Mbs, kMbs, 9),
    Attr("cc 8", &TJGdata::S_Mbs, &TJGdata::A_Mbs, kMbs, 8),
    Attr("font empty", &TJGdata::S_Font, &TJGdata::A_Font, kFont, std::u16string()),
    Attr("font <>", &TJGdata::S_Font, &TJGdata::A_Font, kFont, std::u16string(u"<>")),
    Attr("font named", &TJGdata::S_Font, &TJGdata::A_Font, kFont, std::u16string(u"<Ｘ>")),
    Attr("solid colour -1", &TJGdata::S_SCol, &TJGdata::A_SCol, kSlCol, -1),
    Attr("solid colour 0x1000000", &TJGdata::S_SCol, &TJGdata::A_SCol, kSlCol, 0x1000000),
    Attr("solid colour 0xFFFFFF", &TJGdata::S_SCol, &TJGdata::A_SCol, kSlCol, 0xFFFFFF),
    Attr("RGB components out of range", &TJGdata::S_SColRGB, &TJGdata::A_SColRGB, kSlCol, -1, 256, 7),
    Attr("RGB components at the ends", &TJGdata::S_SColRGB, &TJGdata::A_SColRGB, kSlCol, 255, 0, 255),
    Attr("text style -1 is the host's free style", &TJGdata::S_Mjs, &TJGdata::A_Mjs, kMjs, -1, 1.0, 2.0, 0.0, 4, 0),
    Attr("text style 11 is the host's free style", &TJGdata::S_Mjs, &TJGdata::A_Mjs, kMjs, 11, 1.0, 2.0, 0.0, 4, 0),
    Attr("text style 10", &TJGdata::S_Mjs, &TJGdata::A_Mjs, kMjs, 10, 1.0, 2.0, 0.0, 4, 0),
    Attr("free text style", &TJGdata::S_Mjs, &TJGdata::A_Mjs, kMjs, 0, 1.0, 2.0, 0.0, 4, 0),
};

// Only the working field is compared here. What the command writes to t_Mem is checked by the
// entity tests below.
TEST(RulesOnBothPaths, AttributeValues) {
    for (const AttrCase& c : kAttrCases) {
        TJGdata sent, set;
        Prepare(sent);
        Prepare(set);
        c.command(sent);
        c.setter(set);
        EXPECT_EQ(c.field(sent), c.field(set)) << c.name;
    }
}

// ---- entities: kept or left out alike ----------------------------------------------

struct EntityCase {
    const char* name;
    std::function<void(TJGdata&)> command, append;
};

template <class... P, class... A>
EntityCase Ent(const char* name, void (TJGdata::*command)(P...), void (TJGdata::*append)(std::type_identity_t<P>...),
               A... a) {
    return {name, [=](TJGdata& d) { (d.*command)(a...); }, [=](TJGdata& d) { (d.*append)(a...); }};
}

// The blank text holds an ASCII space, an ideographic space (U+3000) and a tab, so every kind of
// blank is covered at once.
const std::u16string kText = u"文字";
const std::u16string kBlank = u" \u3000\t";

// As the case names show, the lengths and radii sit on either side of 1e-10: offsets of 5e-11 and
// a radius of 1e-10 / 2 fall below it, while 2e-10 lies above it. Every value stays well away from
// the bound itself.
const EntityCase kEntityCases[] = {
    Ent("line of coinciding ends", &TJGdata::S_Line, &TJGdata::A_Line, 1.0, 2.0, 1.0 + 5e-11, 2.0 - 5e-11),
    Ent("line just long enough", &TJGdata::S_Line, &TJGdata::A_Line, 0.0, 0.0, 2e-10, 0.0),
    Ent("circle of radius 1e-10", &TJGdata::S_Circle, &TJGdata::A_Circle, 0.0, 0.0, 1e-10 / 2),
    Ent("circle of negative radius", &TJGdata::S_Circle, &TJGdata::A_Circle, 0.0, 0.0, -1.0),
    Ent("circle of radius 2e-10", &TJGdata::S_Circle, &TJGdata::A_Circle, 0.0, 0.0, 2e-10),
    Ent("text without direction", &TJGdata::S_Text, &TJGdata::A_Text, 0, 1.0, 1.0, 5e-11, -5e-11, kText),
    Ent("text of blanks", &TJGdata::S_Text, &TJGdata::A_Text, 0, 1.0, 1.0, 1.0, 0.0, kBlank),
    Ent("text of kind 12", &TJGdata::S_Text, &TJGdata::A_Text, 12, 1.0, 1.0, 1.0, 0.0, kText),
    Ent("dimension of coinciding ends", &TJGdata::S_Dim, &TJGdata::A_Dim, 0.0, 0.0, 5e-11, 0.0, 0.0, 0.0, 1.0, 0.0,
        kText),
    Ent("dimension text without direction", &TJGdata::S_Dim, &TJGdata::A_Dim, 0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 0.0,
        kText),
    Ent("solid of coinciding ends", &TJGdata::S_Solid2, &TJGdata::A_Solid2, 3.0, 3.0, 3.0, 3.0 + 5e-11),
    Ent("triangle with two corners as one", &TJGdata::S_Solid3, &TJGdata::A_Solid3, 0.0, 0.0, 1.0, 0.0, 1.0, 5e-11),
    Ent("quadrilateral folded on a diagonal", &TJGdata::S_Solid4, &TJGdata::A_Solid4, 0.0, 0.0, 1.0, 0.0, 0.0,
        5e-11, 0.0, 1.0),
    Ent("circular solid C code 5", &TJGdata::S_SolidC, &TJGdata::A_SolidC, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 5),
    Ent("circular solid C code -1", &TJGdata::S_SolidC, &TJGdata::A_SolidC, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, -1),
    Ent("circular solid C code 1", &TJGdata::S_SolidC, &TJGdata::A_SolidC, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 1),
    Ent("circular solid C flatness 0", &TJGdata::S_SolidC, &TJGdata::A_SolidC, 0.0, 0.0, 1.0, 5e-11, 0.0, 0.0, 1.0, 0),
    Ent("circular solid D code 100", &TJGdata::S_SolidD, &TJGdata::A_SolidD, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 100),
    Ent("circular solid D code 5", &TJGdata::S_SolidD, &TJGdata::A_SolidD, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 5),
    Ent("circular solid D radius 0", &TJGdata::S_SolidD, &TJGdata::A_SolidD, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0),
    Ent("ring", &TJGdata::S_SolidO, &TJGdata::A_SolidO, 0.0, 0.0, 2.0, 1.0, 0.0, 0.0, 1.0, 1.0),
    Ent("ring of equal radii", &TJGdata::S_SolidO, &TJGdata::A_SolidO, 0.0, 0.0, 2.0, 1.0, 0.0, 0.0, 1.0, 2.0),
    Ent("ring of inner radius 0", &TJGdata::S_SolidG, &TJGdata::A_SolidG, 0.0, 0.0, 2.0, 1.0, 0.0, 0.0, 1.0, 0.0),
    Ent("ring of inner radius above the outer", &TJGdata::S_SolidG, &TJGdata::A_SolidG, 0.0, 0.0, 2.0, 1.0, 0.0, 0.0,
        1.0, 3.0),
    Ent("ring without flatness", &TJGdata::S_SolidG, &TJGdata::A_SolidG, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 1.0, 1.0),
};

// A command keeps an entity exactly when it writes at least one line, and an appender exactly when
// the document then holds an entity. Only keeping or dropping is compared here, not the values.
TEST(RulesOnBothPaths, EntitiesKeptOrLeftOutAlike) {
    for (const EntityCase& c : kEntityCases) {
        TJGdata sent, stored;
        Prepare(sent);
        Prepare(stored);
        c.command(sent);
        c.append(stored);
        EXPECT_EQ(sent.t_MemN > 0, stored.EntN > 0) << c.name;
    }
}

// ---- entities: the values a rule replaces ---------------------------------------------

TEST(RulesOnBothPaths, MarkerCodeAndMagnification) {
    const struct {
        double bai;
        int32_t cod;
    } cases[] = {{0.0, -8}, {5e-11, 12}, {-5e-11, -7}, {2.5, 11}, {1e-9, 0}, {-3.0, INT_MIN}};
    for (const auto& c : cases) {
        TJGdata sent, stored;
        Prepare(sent);
        Prepare(stored);
        // The expected line is built from the values the appender stored, so whatever the rule put
        // in place of a bad magnification or code, the command must have written the same. For
        // example, the first case writes "pt 1 2 <m.bai> 0.5 <m.cod>".
        sent.S_Mark(1.0, 2.0, c.bai, 0.5, c.cod);
        stored.A_Mark(1.0, 2.0, c.bai, 0.5, c.cod);
        ASSERT_EQ(stored.EntMarkN, 1);
        const TJwwEntMark& m = stored.EntMark[0];
        EXPECT_EQ(Lines(sent), std::vector<std::u16string>{u"pt 1 2 " + Num(m.bai) + u" 0.5 " + MyFunc::IntStr(m.cod)})
            << c.bai << " " << c.cod;
    }
}

TEST(RulesOnBothPaths, TextKindsOutOfRange) {
    // These keywords are indexed by text kind 0 to 9, in order.
    static const char16_t* const kKeywords[] = {u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};
    for (const int32_t no : {-1, 0, 9, 10, INT_MAX}) {
        TJGdata sent, stored;
        Prepare(sent);
        Prepare(stored);
        sent.S_Text(no, 1.0, 2.0, 1.0, 0.0, kText);
        stored.A_Text(no, 1.0, 2.0, 1.0, 0.0, kText);
        ASSERT_EQ(stored.EntTextN, 1);
        // The keyword comes from the kind the appender stored after its rule, not from the kind
        // passed in. For -1 or INT_MAX, the command's line must therefore begin with the keyword
        // of the same replaced kind.
        const std::u16string keyword = kKeywords[stored.EntText[0].no];
        // A text line holds the keyword, the position, the direction and then the text after a
        // double quote, with no closing quote. Here that is "ch 1 2 1 0 \"文字" when the stored kind
        // is 0.
        EXPECT_EQ(Lines(sent), std::vector<std::u16string>{keyword + u" 1 2 1 0 \"" + kText}) << no;
    }
}

// The ends (0,0) and (3,4) are sqrt(3² + 4²) = 5 apart, so a text made only of blanks is replaced
// by "5" on both paths.
TEST(RulesOnBothPaths, BlankDimensionTextIsTheLength) {
    TJGdata sent, stored;
    Prepare(sent);
    Prepare(stored);
    sent.S_Dim(0.0, 0.0, 3.0, 4.0, 1.0, 1.0, 1.0, 0.0, kBlank);
    stored.A_Dim(0.0, 0.0, 3.0, 4.0, 1.0, 1.0, 1.0, 0.0, kBlank);
    ASSERT_EQ(stored.EntDimN, 1);
    EXPECT_EQ(stored.EntDim[0].txt.st, u"5");
    const std::vector<std::u16string> lines = Lines(sent);
    // The command writes the dimension as three lines. The third is the text line, with the "cs"
    // keyword (kind 2) and the same replaced text.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], u"cs 1 1 1 0 \"" + stored.EntDim[0].txt.st);
}

}  // namespace

// The attribute setters of the appending operations: each changes exactly the working
// fields it names (with its range rules and fall-backs to the host's current values),
// keeps the display colours in step, and leaves the change flags alone.
#include <gtest/gtest.h>

#include <functional>

#include "entall_records.h"
#include "exchange/JwwGaibu.h"

using entall_test::Describe;
using entall_test::StateOf;
using entall_test::WorkingState;

namespace {

// A document whose host values, display colours and flags all differ from the defaults,
// so that a setter taking the wrong source or touching the wrong field shows.
void HostSettings(TJGdata& d) {
    d.CurCol = 7;
    d.CurLtp = 5;
    d.CurWid = 3;
    // Host style 0 is the free style, so out-of-range style numbers fall back to it together with
    // the host's sizes and colour 6.
    d.CurMjs = 0;
    d.CurMjsW = 3.5;
    d.CurMjsH = 4.5;
    d.CurMjsD = 0.5;
    // CurMjsC 6 and CurCol 7 differ, so a style fallback and a colour fallback show which host
    // value they read.
    d.CurMjsC = 6;
    d.CurFont = u"<ＭＳ 明朝>";
    d.aCol = 111;
    d.aSCol = 222;
    d.w_FlgCol = false;
    d.w_FlgLay = false;
    d.w_FlgSCol = false;
}

// expect edits a copy of the state read after prepare, so each case names only the fields that
// change and every other field must stay.
struct SetterCase {
    const char* name;
    std::function<void(TJGdata&)> prepare;      // host values beyond HostSettings
    std::function<void(TJGdata&)> call;
    std::function<void(WorkingState&)> expect;  // applied to the state before the call
};

const std::function<void(TJGdata&)> kNone = [](TJGdata&) {};

// Display colours of the host numbers used below.
constexpr int32_t kDisp103 = 255 * 256;           // (0, 255, 0)
// Packed red + green*256 + blue*65536: (0, 128, 128) is 32768 + 8388608 = 8421376.
constexpr int32_t kDisp7 = 128 * 256 + 128 * 65536;  // (0, 128, 128)
constexpr int32_t kDisp4 = 192 + 192 * 256;       // (192, 192, 0)
constexpr int32_t kDisp6 = 255 * 65536;           // (0, 0, 255)
constexpr int32_t kDisp102 = 255;                 // (255, 0, 0)

// Colour with second argument 1 maps an index (12 to 103, 0 to the host's 7) and sets the display
// colour; with 0 it stores the number as given with display 0; with 2 it keeps the number and sets
// its display. A_PCol follows the same rules into PtCol and the same aCol. Line-type index 18
// becomes 19, 19 becomes 31 and 0 the host's 5. Widths outside 0 to 30000 become 0, and -1 takes
// the host width only when that lies in range.
const SetterCase kCases[] = {
    {"LGrp stores any value", kNone, [](TJGdata& d) { d.A_LGrp(20); }, [](WorkingState& s) { s.LGrp = 20; }},
    {"Lay stores any value", kNone, [](TJGdata& d) { d.A_Lay(-3); }, [](WorkingState& s) { s.Lay = -3; }},
    {"Col index 12 is SXF 103", kNone, [](TJGdata& d) { d.A_Col(12, 1); },
     [](WorkingState& s) { s.Col = 103; s.aCol = kDisp103; }},
    {"Col host number 12 kept", kNone, [](TJGdata& d) { d.A_Col(12, 0); },
     [](WorkingState& s) { s.Col = 12; s.aCol = 0; }},
    {"Col index 0 is the host's", kNone, [](TJGdata& d) { d.A_Col(0, 1); },
     [](WorkingState& s) { s.Col = 7; s.aCol = kDisp7; }},
    {"Col mode 2 unchanged", kNone, [](TJGdata& d) { d.A_Col(4, 2); },
     [](WorkingState& s) { s.Col = 4; s.aCol = kDisp4; }},
    {"Ltp index 18", kNone, [](TJGdata& d) { d.A_Ltp(18, 1); }, [](WorkingState& s) { s.Ltp = 19; }},
    {"Ltp index 19", kNone, [](TJGdata& d) { d.A_Ltp(19, 1); }, [](WorkingState& s) { s.Ltp = 31; }},
    {"Ltp index 0 is the host's", kNone, [](TJGdata& d) { d.A_Ltp(0, 1); }, [](WorkingState& s) { s.Ltp = 5; }},
    {"Ltp host number 0 kept", kNone, [](TJGdata& d) { d.A_Ltp(0, 0); }, [](WorkingState& s) { s.Ltp = 0; }},
    {"Wid -1 is the host's", kNone, [](TJGdata& d) { d.A_Wid(-1); }, [](WorkingState& s) { s.Wid = 3; }},
    {"Wid above 30000", kNone, [](TJGdata& d) { d.A_Wid(30001); }, [](WorkingState& s) { s.Wid = 0; }},
    {"Wid 30000 kept", kNone, [](TJGdata& d) { d.A_Wid(30000); }, [](WorkingState& s) { s.Wid = 30000; }},
    {"Wid -2", kNone, [](TJGdata& d) { d.A_Wid(-2); }, [](WorkingState& s) { s.Wid = 0; }},
    {"Wid -1 with a host width out of range", [](TJGdata& d) { d.CurWid = 40000; },
     [](TJGdata& d) { d.A_Wid(-1); }, [](WorkingState& s) { s.Wid = 0; }},
    {"Mjs 11 with free host style", kNone, [](TJGdata& d) { d.A_Mjs(11, 1, 1, 1, 2, 0); },
     [](WorkingState& s) {
         // An out-of-range style falls back to the host style; the host's being free, its sizes
         // 3.5, 4.5, 0.5 and colour 6 replace the given ones.
         s.Mjs = 0; s.MjsW = 3.5; s.MjsH = 4.5; s.MjsD = 0.5; s.MjsC = 6; s.aCol = kDisp6;
     }},
    {"Mjs -1 with free host style", kNone, [](TJGdata& d) { d.A_Mjs(-1, 1, 1, 1, 2, 0); },
     [](WorkingState& s) {
         // -1 falls back the same way as 11.
         s.Mjs = 0; s.MjsW = 3.5; s.MjsH = 4.5; s.MjsD = 0.5; s.MjsC = 6; s.aCol = kDisp6;
     }},
    {"Mjs 11 with host style 3 keeps the given sizes", [](TJGdata& d) { d.CurMjs = 3; },
     [](TJGdata& d) { d.A_Mjs(11, 1.5, 2.5, 0.25, 4, 0); },
     [](WorkingState& s) {
         // Falling back to host style 3 keeps the given sizes and colour 4 instead.
         s.Mjs = 3; s.MjsW = 1.5; s.MjsH = 2.5; s.MjsD = 0.25; s.MjsC = 4; s.aCol = kDisp4;
     }},
    {"Mjs 0 with colour index 11", kNone, [](TJGdata& d) { d.A_Mjs(0, 2.5, 2.5, 0.5, 11, 1); },
     [](WorkingState& s) {
         // Colour with second argument 1 maps index 11 to 102, shown as pure red (255).
         s.Mjs = 0; s.MjsW = 2.5; s.MjsH = 2.5; s.MjsD = 0.5; s.MjsC = 102; s.aCol = kDisp102;
     }},
    {"Mjs 10 sets the sizes too", kNone, [](TJGdata& d) { d.A_Mjs(10, 5, 6, 7, 3, 0); },
     [](WorkingState& s) {
         // Style 10 is in range and stores the sizes too; colour 3 shows as 192*256 = 49152.
         s.Mjs = 10; s.MjsW = 5; s.MjsH = 6; s.MjsD = 7; s.MjsC = 3; s.aCol = 192 * 256;
     }},
    {"Mbs 9", kNone, [](TJGdata& d) { d.A_Mbs(9); }, [](WorkingState& s) { s.Mbs = 0; }},
    {"Mbs 8", kNone, [](TJGdata& d) { d.A_Mbs(8); }, [](WorkingState& s) { s.Mbs = 8; }},
    {"Mbs -1", [](TJGdata& d) { d.w_Mbs = 5; }, [](TJGdata& d) { d.A_Mbs(-1); },
     [](WorkingState& s) { s.Mbs = 0; }},
    {"Font empty is the host's", kNone, [](TJGdata& d) { d.A_Font(u""); },
     [](WorkingState& s) { s.Font = u"<ＭＳ 明朝>"; }},
    {"Font <> is the host's", kNone, [](TJGdata& d) { d.A_Font(u"<>"); },
     [](WorkingState& s) { s.Font = u"<ＭＳ 明朝>"; }},
    {"Font kept", kNone, [](TJGdata& d) { d.A_Font(u"<ＭＳ Ｐゴシック>"); },
     [](WorkingState& s) { s.Font = u"<ＭＳ Ｐゴシック>"; }},
    {"PCol index 12", kNone, [](TJGdata& d) { d.A_PCol(12, 1); },
     [](WorkingState& s) { s.PtCol = 103; s.aCol = kDisp103; }},
    {"PCol index 0 is the host's", kNone, [](TJGdata& d) { d.A_PCol(0, 1); },
     [](WorkingState& s) { s.PtCol = 7; s.aCol = kDisp7; }},
    {"SCol 255", kNone, [](TJGdata& d) { d.A_SCol(255); }, [](WorkingState& s) { s.SlCol = 255; s.aSCol = 255; }},
    {"SCol FFFFFF kept", kNone, [](TJGdata& d) { d.A_SCol(16777215); },
     [](WorkingState& s) { s.SlCol = 16777215; s.aSCol = 16777215; }},
    {"SCol above FFFFFF", [](TJGdata& d) { d.w_SlCol = 9; }, [](TJGdata& d) { d.A_SCol(16777216); },
     [](WorkingState& s) { s.SlCol = 0; s.aSCol = 0; }},
    {"SCol negative", [](TJGdata& d) { d.w_SlCol = 9; }, [](TJGdata& d) { d.A_SCol(-1); },
     [](WorkingState& s) { s.SlCol = 0; s.aSCol = 0; }},
    {"SColRGB blue out of range", kNone, [](TJGdata& d) { d.A_SColRGB(255, 0, 300); },
     [](WorkingState& s) { s.SlCol = 255; s.aSCol = 255; }},
    {"SColRGB 1 2 3", kNone, [](TJGdata& d) { d.A_SColRGB(1, 2, 3); },
     [](WorkingState& s) { s.SlCol = 197121; s.aSCol = 197121; }},
    {"SColRGB red and green out of range", kNone, [](TJGdata& d) { d.A_SColRGB(-1, 256, 255); },
     [](WorkingState& s) { s.SlCol = 255 * 65536; s.aSCol = 255 * 65536; }},
    {"Attr 24 is z5 alone", kNone, [](TJGdata& d) { d.A_Attr(24); }, [](WorkingState& s) { s.Attr = 16; }},
    {"Attr 15", kNone, [](TJGdata& d) { d.A_Attr(15); }, [](WorkingState& s) { s.Attr = 15; }},
    {"Attr 8", kNone, [](TJGdata& d) { d.A_Attr(8); }, [](WorkingState& s) { s.Attr = 8; }},
    {"Attr 31", kNone, [](TJGdata& d) { d.A_Attr(31); }, [](WorkingState& s) { s.Attr = 23; }},
    {"Attr 32 drops unknown bits", [](TJGdata& d) { d.w_Attr = 5; }, [](TJGdata& d) { d.A_Attr(32); },
     [](WorkingState& s) { s.Attr = 0; }},
    {"Attr -1", kNone, [](TJGdata& d) { d.A_Attr(-1); }, [](WorkingState& s) { s.Attr = 23; }},
};

}  // namespace

// Rules in the later cases: cc 9 and -1 become 0, even over an earlier 5, while 8 stays; an empty
// font or <> takes the host font; solid colours outside 0 to 0xFFFFFF become 0, and A_SColRGB
// zeroes each component outside 0 to 255 before packing, so (1, 2, 3) gives 1 + 512 + 196608 =
// 197121. Of the attribute bits, 1, 2 and 4 pass, bits above 16 drop and 16 clears 8: 31 gives 23,
// 24 gives 16.
TEST(AppendSetters, EachChangesOnlyItsFields) {
    for (const SetterCase& c : kCases) {
        TJGdata d;
        HostSettings(d);
        c.prepare(d);
        WorkingState want = StateOf(d);
        c.expect(want);
        const std::vector<int32_t> countsBefore = entall_test::Counts(d);
        c.call(d);
        // Describe compares the whole working state as text, so a change to a field the case
        // doesn't name fails under that case's name.
        EXPECT_EQ(Describe(StateOf(d)), Describe(want)) << c.name;
        EXPECT_EQ(entall_test::Counts(d), countsBefore) << c.name << ": a setter appends and writes nothing";
    }
}

// A setter moves the value that the output is compared against, so the matching
// attribute command then has nothing to say unless its change flag is set.
TEST(AppendSetters, FollowingCommandWithTheSameValueIsSilentUnlessFlagged) {
    struct Pair {
        const char* name;
        std::function<void(TJGdata&)> set;
        std::function<void(TJGdata&)> send;
    };
    const Pair pairs[] = {
        {"layer group", [](TJGdata& d) { d.A_LGrp(4); }, [](TJGdata& d) { d.S_LGrp(4); }},
        {"layer", [](TJGdata& d) { d.A_Lay(9); }, [](TJGdata& d) { d.S_Lay(9); }},
        {"colour", [](TJGdata& d) { d.A_Col(12, 1); }, [](TJGdata& d) { d.S_Col(103, 0); }},
        {"line type", [](TJGdata& d) { d.A_Ltp(18, 1); }, [](TJGdata& d) { d.S_Ltp(19, 0); }},
        {"width", [](TJGdata& d) { d.A_Wid(25); }, [](TJGdata& d) { d.S_Wid(25); }},
        {"free text style", [](TJGdata& d) { d.A_Mjs(0, 2.5, 3.5, 0.5, 4, 0); },
         [](TJGdata& d) { d.S_Mjs(0, 2.5, 3.5, 0.5, 4, 0); }},
        {"cc", [](TJGdata& d) { d.A_Mbs(6); }, [](TJGdata& d) { d.S_Mbs(6); }},
        {"font", [](TJGdata& d) { d.A_Font(u"<ＭＳ 明朝>"); }, [](TJGdata& d) { d.S_Font(u"<ＭＳ 明朝>"); }},
        {"point colour", [](TJGdata& d) { d.A_PCol(5, 0); }, [](TJGdata& d) { d.S_PCol(5, 0); }},
        {"solid colour", [](TJGdata& d) { d.A_Col(10, 0); d.A_SCol(4321); }, [](TJGdata& d) { d.S_SCol(4321); }},
    };
    for (const Pair& p : pairs) {
        for (bool flagged : {false, true}) {
            TJGdata d;
            d.WidF = true;
            d.S_Init();
            // Flagged runs keep the flags as S_Init leaves them; the others clear all ten.
            if (!flagged) {
                d.w_FlgLGrp = d.w_FlgLay = d.w_FlgCol = d.w_FlgLtp = d.w_FlgWid = false;
                d.w_FlgMjs = d.w_FlgMbs = d.w_FlgFont = d.w_FlgPCol = d.w_FlgSCol = false;
            }
            // The setter moves the compared value to what send then asks for: A_Col(12, 1) stores
            // 103 and A_Ltp(18, 1) stores 19, matching S_Col(103, 0) and S_Ltp(19, 0).
            p.set(d);
            p.send(d);
            // Unflagged the command writes no line; flagged it writes exactly one.
            EXPECT_EQ(d.t_MemN, flagged ? 1 : 0) << p.name << (flagged ? " with its flag set" : "");
        }
    }
}

// The form's command flow through a recording view: what show puts into the
// controls, what OK reads back, Cancel and every other close, and the files that
// are (or are not) written.
#include <gtest/gtest.h>

#include "form_test_support.h"
#include "platform/Platform.h"

using namespace formtest;

namespace {

// Two crossing segments under the host's current layer group 0, layer 2, colour 3.
const std::string kTwoSegments =
    Crlf({"hq", "lg0", "ly2", "lc3", "lt1", "#", " 0 0 10 10", " 0 10 10 0"});

}  // namespace

TEST(FormFlow, ShowWithoutSettingsFileUsesTheDefaults) {
    ProgramDir dir;
    WriteBytes(dir.File("JWC_TEMP.TXT"), kTwoSegments);
    FormOnView f(dir);
    f.View.Radio1 = false;
    // Setting the opposite radio button and a kind, magnification and colour beforehand shows that
    // show overwrites whatever the controls held.
    f.View.Radio2 = true;  // show must check "点" whatever the control held
    f.View.Kind = 5;
    f.View.Edit = u"7";
    f.Form.FormShow();

    // The program folder keeps its trailing separator, which (dir.Path / "") adds on the expected
    // side.
    EXPECT_EQ(AppDir, (dir.Path / "").u16string());
    EXPECT_EQ(f.Form.DatFile, dir.File("rq62.dat").u16string());
    ExpectDefaultControls(f.View);
    EXPECT_FALSE(f.Form.OKflag);
    ASSERT_NE(f.Form.JG, nullptr);
    EXPECT_EQ(f.Form.JG->EntLineN, 2);
    EXPECT_EQ(f.View.Painted, std::vector<std::u16string>{u"線分：2"});
    // Show only reads the settings file and never creates it. A file appears only once OK is
    // pressed.
    EXPECT_FALSE(std::filesystem::exists(dir.File("rq62.dat")));
}

TEST(FormFlow, ColourListHasTheCurrentColourNineLineColoursAndTheSxfColours) {
    ProgramDir dir;
    FormOnView f(dir);
    f.View.Colours = {u"left over"};
    f.Form.FormShow();
    // The 266 entries are the current colour, 9 line colours and 256 SXF colours. Index 10 is
    // therefore SXF-1 and index 265 is SXF-256, and the left-over entry is gone.
    ASSERT_EQ(f.View.Colours.size(), 266u);
    EXPECT_EQ(f.View.Colours[0], u"現在線色");
    EXPECT_EQ(f.View.Colours[1], u"線色1");
    EXPECT_EQ(f.View.Colours[9], u"線色9");
    EXPECT_EQ(f.View.Colours[10], u"SXF-1");
    EXPECT_EQ(f.View.Colours[109], u"SXF-100");
    EXPECT_EQ(f.View.Colours[265], u"SXF-256");
}

// What show makes of the values of a settings file.
TEST(FormFlow, ShowSetsTheControlsFromTheSettingsFile) {
    struct Row {
        const char* what;
        std::string dat;
        int32_t left, top;
        bool marker;
        int32_t kind;
        std::u16string edit;
        int32_t colour;
    };
    // A settings file holds left, top, drawing type, kind, magnification and colour, one per line.
    // Drawing type 1 checks the marker; 0 and 2 check the point. A kind outside 0 to 6 or a colour
    // outside 0 to 265 selects nothing (-1). A file of three lines leaves the last three values at
    // their defaults.
    const Row rows[] = {
        {"three lines", "100\r\n200\r\n1\r\n", 100, 200, true, 0, u"1", 0},
        {"kind 9 selects no kind", Crlf({"50", "50", "0", "9", "1", "0"}), 50, 50, false, -1, u"1", 0},
        {"kind -1 selects no kind", Crlf({"50", "50", "0", "-1", "1", "0"}), 50, 50, false, -1, u"1", 0},
        {"last kind", Crlf({"50", "50", "0", "6", "1", "0"}), 50, 50, false, 6, u"1", 0},
        {"colour 300 selects no colour", Crlf({"50", "50", "0", "0", "1", "300"}), 50, 50, false, 0, u"1", -1},
        {"last colour", Crlf({"50", "50", "0", "0", "1", "265"}), 50, 50, false, 0, u"1", 265},
        {"drawing type 2 checks the point", Crlf({"50", "50", "2", "0", "1", "0"}), 50, 50, false, 0, u"1", 0},
        {"magnification 0.5", Crlf({"50", "50", "0", "0", "0.5", "0"}), 50, 50, false, 0, u"0.5", 0},
        {"magnification of letters shows 0", Crlf({"50", "50", "0", "0", "abc", "0"}), 50, 50, false, 0, u"0", 0},
        {"position off the screen is kept", Crlf({"-3000", "99999", "1", "2", "12.25", "7"}), -3000, 99999, true, 2,
         u"12.25", 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ProgramDir dir;
        WriteBytes(dir.File("rq62.dat"), r.dat);
        FormOnView f(dir);
        f.Form.FormShow();
        EXPECT_EQ(f.View.Left, r.left);
        EXPECT_EQ(f.View.Top, r.top);
        EXPECT_EQ(f.View.Radio2, r.marker);
        EXPECT_EQ(f.View.Radio1, !r.marker);
        EXPECT_EQ(f.View.Kind, r.kind);
        EXPECT_EQ(f.View.Edit, r.edit);
        EXPECT_EQ(f.View.Colour, r.colour);
    }
}

// The magnification text on OK, and what the settings file then keeps.
TEST(FormFlow, OkReadsTheMagnificationAndFallsBackToOne) {
    struct Row {
        std::u16string text;
        double tm2;
        std::string saved;
    };
    // A magnification that is zero, negative, empty or not wholly a number falls back to 1. A
    // trailing space makes "1.5 " fall back, while a leading space in " 2" is accepted, and "1e1"
    // is read as 10 and saved as "10".
    const Row rows[] = {
        {u"0", 1.0, "1"},     {u"-2", 1.0, "1"},    {u"abc", 1.0, "1"}, {u"", 1.0, "1"},
        {u"1.5 ", 1.0, "1"},  {u" 2", 2.0, "2"},    {u"2.5", 2.5, "2.5"}, {u"1e1", 10.0, "10"},
        {u"0.001", 0.001, "0.001"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(platform::ToUtf8(r.text));
        ProgramDir dir;
        WriteBytes(dir.File("JWC_TEMP.TXT"), kTwoSegments);
        FormOnView f(dir);
        f.Form.FormShow();
        f.View.Edit = r.text;
        f.Form.Button1Click();
        EXPECT_EQ(f.Form.tm2, r.tm2);
        // Settings are written back with a byte-order mark and CRLF lines, in the same order they
        // are read in.
        EXPECT_EQ(ReadBytes(dir.File("rq62.dat")), kBom + Crlf({"50", "50", "0", "0", r.saved, "0"}));
    }
}

TEST(FormFlow, OkStoresTheChoicesRunsAndSavesThenFreesTheDocument) {
    ProgramDir dir;
    WriteBytes(dir.File("JWC_TEMP.TXT"), kTwoSegments);
    FormOnView f(dir);
    f.Form.FormShow();
    f.View.CheckRadioButton2();
    f.View.Kind = 3;
    f.View.Edit = u"2";
    f.View.Colour = 12;
    f.View.Left = 321;  // the user moved the window
    f.View.Top = -4;
    f.Form.Button1Click();

    EXPECT_TRUE(f.Form.OKflag);
    EXPECT_EQ(f.View.Closes, 1);
    EXPECT_EQ(f.Form.JG, nullptr);
    EXPECT_EQ(f.Form.stp, 1);
    EXPECT_EQ(f.Form.tm1, 3);
    EXPECT_EQ(f.Form.col, 12);
    // The two segments cross at (5,5), where the marker is placed with magnification 2, angle 0
    // and code -4 for kind 3. List entry 12 is SXF-3, which is written as colour 103 on both the
    // lc and pn lines.
    EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")),
              Crlf({"lg0", "ly2", "lc103", "pn103", "lt1", "pt 5 5 2 0 -4"}));
    // The moved window position (321, -4) is saved as it is, along with marker 1, kind 3,
    // magnification 2 and colour 12.
    EXPECT_EQ(ReadBytes(dir.File("rq62.dat")), kBom + Crlf({"321", "-4", "1", "3", "2", "12"}));

    // The next start opens the dialog where it was left, with the same choices.
    FormOnView next(dir);
    WriteBytes(dir.File("JWC_TEMP.TXT"), kTwoSegments);
    next.Form.FormShow();
    EXPECT_EQ(next.View.Left, 321);
    EXPECT_EQ(next.View.Top, -4);
    EXPECT_TRUE(next.View.Radio2);
    EXPECT_EQ(next.View.Kind, 3);
    EXPECT_EQ(next.View.Edit, u"2");
    EXPECT_EQ(next.View.Colour, 12);
}

TEST(FormFlow, OkWithNothingSelectedInTheListsStoresMinusOne) {
    ProgramDir dir;
    WriteBytes(dir.File("JWC_TEMP.TXT"), kTwoSegments);
    // Kind 9 and colour 300 leave both lists with nothing selected, and OK then stores -1 for
    // each. The answer uses marker code 0 and the host's colour 3, and saves -1 in both places.
    WriteBytes(dir.File("rq62.dat"), Crlf({"50", "50", "1", "9", "1", "300"}));
    FormOnView f(dir);
    f.Form.FormShow();
    f.Form.Button1Click();
    EXPECT_EQ(f.Form.tm1, -1);
    EXPECT_EQ(f.Form.col, -1);
    // No kind: marker code 0; no colour: the host's current colour.
    EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")),
              Crlf({"lg0", "ly2", "lc3", "pn3", "lt1", "pt 5 5 1 0 0"}));
    EXPECT_EQ(ReadBytes(dir.File("rq62.dat")), kBom + Crlf({"50", "50", "1", "-1", "1", "-1"}));
}

// Cancel, Escape, the close box and the system menu all close without OK: neither
// file is touched, and the document is freed all the same.
TEST(FormFlow, EveryCloseWithoutOkLeavesBothFilesAsTheyWere) {
    // LF line endings and a seventh line "more" show that a close without OK leaves the settings
    // file byte for byte as it was, not rewritten in the form's own layout.
    const std::string dat = "77\n88\n1\n2\n3.5\n4\nmore\n";
    enum class How { Cancel, CloseBox, CancelAfterOkWasPressedBefore };
    for (How how : {How::Cancel, How::CloseBox, How::CancelAfterOkWasPressedBefore}) {
        SCOPED_TRACE(static_cast<int>(how));
        ProgramDir dir;
        WriteBytes(dir.File("JWC_TEMP.TXT"), kTwoSegments);
        WriteBytes(dir.File("rq62.dat"), dat);
        FormOnView f(dir);
        f.Form.FormShow();
        f.View.CheckRadioButton1();
        f.View.Edit = u"9";
        f.View.Left = 5;
        // The third way presets OKflag to check that Cancel clears a flag left over from earlier.
        if (how == How::CancelAfterOkWasPressedBefore) f.Form.OKflag = true;
        if (how == How::CloseBox)
            f.View.Close();
        else
            f.Form.Button2Click();
        EXPECT_FALSE(f.Form.OKflag);
        EXPECT_EQ(f.View.Closes, 1);
        EXPECT_EQ(f.Form.JG, nullptr);
        EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")), kTwoSegments);
        EXPECT_EQ(ReadBytes(dir.File("rq62.dat")), dat);
        // The line count is painted once, by show; no close paints again.
        EXPECT_EQ(f.View.Painted, std::vector<std::u16string>{u"線分：2"});
    }
}

TEST(FormFlow, MissingExchangeFileStillAnswersWithTheAttributeCommands) {
    ProgramDir dir;
    FormOnView f(dir);
    f.Form.FormShow();
    EXPECT_EQ(f.View.Painted, std::vector<std::u16string>{u"線分：0"});
    f.Form.Button1Click();
    // With no exchange file the host attributes default to layer group 0, layer 0 and colour 1.
    // With no crossing, no pt line follows the attribute lines.
    EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")), Crlf({"lg0", "ly0", "lc1", "pn1", "lt1"}));
    EXPECT_EQ(ReadBytes(dir.File("rq62.dat")), kBom + Crlf({"50", "50", "0", "0", "1", "0"}));
}

TEST(FormFlow, ProgramFolderAndSettingsFileComeFromTheExecutablePath) {
    struct Row {
        std::u16string exe, dir, dat;
    };
    const Row rows[] = {
        {u"/opt/jw/rq62.exe", u"/opt/jw/", u"/opt/jw/rq62.dat"},
        {u"/opt/jw.v8/rq62", u"/opt/jw.v8/", u"/opt/jw.v8/rq62.dat"},
        {u"/opt/jw/rq62.tool.exe", u"/opt/jw/", u"/opt/jw/rq62.tool.dat"},
        {u"rq62.exe", u"", u"rq62.dat"},
#ifdef _WIN32
        {u"C:\\Jww\\外部変形\\rq62.exe", u"C:\\Jww\\外部変形\\", u"C:\\Jww\\外部変形\\rq62.dat"},
        {u"C:\\Jww.old\\rq62", u"C:\\Jww.old\\", u"C:\\Jww.old\\rq62.dat"},
        {u"C:rq62.exe", u"C:", u"C:rq62.dat"},
#endif
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(platform::ToUtf8(r.exe));
        // The folder keeps its trailing separator and is empty when the path has none. Only the
        // last extension is replaced ("rq62.tool.exe" becomes "rq62.tool.dat"); a dot in a folder
        // name is not taken as an extension, so ".dat" is simply appended. On Windows, a bare
        // drive "C:" counts as the folder.
        EXPECT_EQ(ExtractFilePath(r.exe), r.dir);
        EXPECT_EQ(ChangeFileExt(r.exe, u".dat"), r.dat);
    }
}

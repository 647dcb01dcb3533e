// The settings file rq62.dat on raw bytes: the first input byte picks the byte-order mark
// put before the rest (as for the host's file); the form then shows and OK is pressed.
//
// Properties:
// - the six values are those of the loaded lines by position, read by the reference
//   number conversions (defaults when the file does not load or a line is missing);
// - the dialog shows them as documented (window place, drawing type, marker kind or no
//   selection outside 0..6, magnification through FloatStr, colour or no selection
//   outside 0..265 among 266 items);
// - after OK the file holds exactly the six lines the controls give, in UTF-8 with a
//   BOM and CR LF, and reading it again gives the same values.
#pragma once

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/TextFile.h"
#include "util/MyFunc.h"

namespace fuzzcheck {

struct SettingsValues {
    int32_t Fmx = 50, Fmy = 50, stp = 0, tm1 = 0;
    double tm2 = 1.0;
    int32_t col = 0;
};

// What the settings file at `file` holds, by the reference conversions.
inline SettingsValues ReferenceSettings(const std::filesystem::path& file) {
    SettingsValues v;
    platform::TextLines lines;
    if (!std::filesystem::exists(file) || !platform::LoadTextLines(file.u16string(), lines)) return v;
    int32_t* const ints[6] = {&v.Fmx, &v.Fmy, &v.stp, &v.tm1, nullptr, &v.col};
    for (size_t k = 0; k < 6 && k < lines.Count(); ++k) {
        if (ints[k] != nullptr) {
            *ints[k] = RefStrToInt(lines.Line(k));
        } else {
            v.tm2 = RefStrToFloat(lines.Line(k));
        }
    }
    return v;
}

inline std::string CompareSettings(const TForm1& f, const SettingsValues& v) {
    if (f.Fmx != v.Fmx || f.Fmy != v.Fmy || f.stp != v.stp || f.tm1 != v.tm1 || Bits(f.tm2) != Bits(v.tm2) ||
        f.col != v.col)
        return Fail() << "form holds " << f.Fmx << "," << f.Fmy << "," << f.stp << "," << f.tm1 << "," << Hex(f.tm2)
                      << "," << f.col << "; expected " << v.Fmx << "," << v.Fmy << "," << v.stp << "," << v.tm1 << ","
                      << Hex(v.tm2) << "," << v.col;
    return {};
}

// The dialog as FormShow leaves it for these settings.
inline std::string CheckShownControls(const RecordingView& view, const SettingsValues& v) {
    if (view.Left != v.Fmx || view.Top != v.Fmy) return Fail() << "window at " << view.Left << "," << view.Top;
    if (view.Radio2 != (v.stp == 1)) return Fail() << "drawing type " << view.Radio2 << " for stp " << v.stp;
    if (view.Kind != (v.tm1 >= 0 && v.tm1 <= 6 ? v.tm1 : -1)) return Fail() << "marker kind " << view.Kind << " for " << v.tm1;
    if (view.Edit != RefFloatStr(v.tm2)) return Fail() << "magnification text " << view.Edit << " for " << Hex(v.tm2);
    if (view.Colours.size() != 266) return Fail() << view.Colours.size() << " colour items";
    if (view.Colour != (v.col >= 0 && v.col <= 265 ? v.col : -1)) return Fail() << "colour " << view.Colour << " for " << v.col;
    return {};
}

// The settings file after OK: the six values of the controls, UTF-8 with BOM, CR LF.
inline std::string CheckSavedSettings(const std::filesystem::path& file, const RecordingView& view) {
    double tm2 = RefStrToFloat(view.Edit);
    if (!(tm2 > 0)) tm2 = 1.0;
    std::string expected = "\xEF\xBB\xBF";
    for (const std::u16string& line :
         {MyFunc::IntStr(view.Left), MyFunc::IntStr(view.Top), MyFunc::IntStr(view.Radio2 ? 1 : 0),
          MyFunc::IntStr(view.Kind), RefFloatStr(tm2), MyFunc::IntStr(view.Colour)}) {
        expected += std::string(line.begin(), line.end());
        expected += "\r\n";
    }
    const std::string got = ReadBytes(file);
    if (got != expected) return Fail() << "saved settings " << Ascii16(got) << ", expected " << Ascii16(expected);
    return {};
}

inline std::string CheckSettings(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    const std::filesystem::path dir = Scratch().Fresh("settings");
    const std::filesystem::path dat = dir / "rq62.dat";
    std::string bytes(EncodingPrefix(data[0]));
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    WriteBytes(dat, bytes);

    const SettingsValues expected = ReferenceSettings(dat);
    {
        FormOnView f(dir);
        f.Form.FormShow();
        if (std::string bad = CompareSettings(f.Form, expected); !bad.empty()) return "read: " + bad;
        if (std::string bad = CheckShownControls(f.View, expected); !bad.empty()) return "shown: " + bad;
        f.Form.Button1Click();
        if (f.View.Closes != 1) return Fail() << "OK closed the window " << f.View.Closes << " times";
        if (std::string bad = CheckSavedSettings(dat, f.View); !bad.empty()) return bad;
    }
    // The saved file reads back as the values it was written from.
    FormOnView again(dir);
    again.Form.DatFile = dat.u16string();
    again.Form.OpenDatFile();
    if (std::string bad = CompareSettings(again.Form, ReferenceSettings(dat)); !bad.empty()) return "reread: " + bad;
    return {};
}

}  // namespace fuzzcheck

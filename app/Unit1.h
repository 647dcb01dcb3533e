// Unit1: the form TForm1, the model behind the program's one dialog. It runs the
// whole command flow (show, OK, Cancel, close), keeps the settings file and does
// the intersection run; it reaches its window only through FormView.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/FormView.h"
#include "crossing/PointList.h"
#include "exchange/JwwGaibu.h"

class PointSet;

// The program folder, with its trailing separator; set first on show.
extern std::u16string AppDir;

// The folder part of a file path, separator included ("" when there is none).
std::u16string ExtractFilePath(std::u16string_view path);
// The path with the extension of its last component replaced (or added).
std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view ext);

// The commands the run sends before its points: the layer group and layer the host
// is on, the chosen colour for lines and points, solid lines of width 0 (after "bz"
// when the host asked for the whole drawing back).
void SendRunOpening(TJGdata& jg, int32_t col);

class TForm1 {
public:
    // `exePath` stands for the executable's full path; empty means the running
    // executable's own (the headless driver and the tests give their own).
    explicit TForm1(FormView& view, std::u16string exePath = {});
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    std::u16string DatFile;
    bool OKflag = false;
    int32_t Fmx = 50;
    int32_t Fmy = 50;
    int32_t stp = 0;
    int32_t tm1 = 0;
    double tm2 = 1.0;
    int32_t col = 0;
    // Set by the program's entry before show: the run then also crosses circles, arcs
    // and ellipses, after the segments, and the status line counts them.
    bool CurveMode = false;
    T1pList pnt;
    int32_t pnn = 0;
    std::unique_ptr<TJGdata> JG;

    void OpenDatFile();
    void SaveDatFile();
    void RunGaibuProc();

    void FormShow();
    void FormClose();
    void Button1Click();
    void Button2Click();

    // The run's own helper: records and emits a point unless one within 1e-10
    // on both axes was emitted before. Public so that tests can drive it.
    void AddPoint(double x, double y);

    // The status label's current text (what a repaint would show now).
    std::u16string LabelMText() const;

    // Milliseconds of a monotonic clock; tests replace it to control repaints.
    std::function<int64_t()> Clock;
    // A counting text is repainted at most once per this many milliseconds.
    static constexpr int64_t kRepaintIntervalMs = 30;

private:
    FormView& View;
    std::u16string ExePath;
    std::unique_ptr<PointSet> Emitted;  // fast "already there" test of AddPoint
    // During a run every crossing found goes into pnt in the order found; the dedupe
    // and the points' commands follow the search in one pass (EmitDistinct).
    size_t Found = 0;
    void AddFound(double x, double y);
    void EmitDistinct();
    void SendPoint(double x, double y);  // the point's command, in the chosen kind

    // LabelM's text is either a fixed text or the counting text of the run, whose
    // numbers are kept and turned into text only when it is painted or asked for.
    std::u16string LabelFixed;
    bool LabelCounting = false;
    int32_t LabelCountI = 0;
    int32_t LabelCountN = 0;
    int64_t LabelLastPaint = 0;

    void SetLabelM(std::u16string text, bool paint);
    void SetLabelMCount(int32_t i, int32_t n, bool mustPaint);
    void PaintLabelMNow(int64_t now);

    class RunVisitor;
    class CurveRunVisitor;
    void RunCurvePass();
};

// The form's flow: show, OK, Cancel and close; the settings file beside the
// executable; and the intersection run that answers the host with one point or
// point marker per distinct crossing of the selected line segments.
#include "app/Unit1.h"

#include <chrono>
#include <new>

#include "crossing/CrossingSearch.h"
#include "crossing/CurveSearch.h"
#include "crossing/PointSet.h"
#include "crossing/SpareChunks.h"
#include "platform/TextFile.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

using MyFunc::FloatStr;
using MyFunc::IntStr;

std::u16string AppDir;

namespace {

int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr int32_t kMarkerKinds = 7;
constexpr int32_t kColourItems = 266;

}  // namespace

std::u16string ExtractFilePath(std::u16string_view path) {
    size_t end = path.size();
    while (end > 0 && !platform::IsPathDelimiter(path[end - 1])) --end;
    return std::u16string(path.substr(0, end));
}

std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view ext) {
    size_t i = path.size();
    while (i > 0 && path[i - 1] != u'.' && !platform::IsPathDelimiter(path[i - 1])) --i;
    // A dot in a folder name is no extension: only a dot of the last component counts.
    const size_t stem = (i > 0 && path[i - 1] == u'.') ? i - 1 : path.size();
    std::u16string out(path.substr(0, stem));
    out += ext;
    return out;
}

// Feeds the crossing search's findings into the form: the counting text for each
// first segment, AddPoint for each crossing.
class TForm1::RunVisitor final : public CrossingVisitor {
public:
    RunVisitor(TForm1& form, int32_t n) : Form(form), N(n) {}
    void FirstSegment(int32_t i) override {
        Form.SetLabelMCount(i + 1, N, i == 0 || i == N - 2);
    }
    void Crossing(double cx, double cy) override { Form.AddFound(cx, cy); }

private:
    TForm1& Form;
    int32_t N;
};

// Feeds the curve pass's points into AddPoint, behind the segment run's.
class TForm1::CurveRunVisitor final : public curves::CurvePointVisitor {
public:
    explicit CurveRunVisitor(TForm1& form) : Form(form) {}
    void Crossing(double x, double y) override { Form.AddFound(x, y); }

private:
    TForm1& Form;
};

TForm1::TForm1(FormView& view, std::u16string exePath)
    : Clock(SteadyMilliseconds), View(view), ExePath(std::move(exePath)) {}

TForm1::~TForm1() = default;

// ---- settings file --------------------------------------------------------------

void TForm1::OpenDatFile() {
    Fmx = 50;
    Fmy = 50;
    stp = 0;
    tm1 = 0;
    tm2 = 1.0;
    col = 0;
    if (!MyFunc::IsFile(DatFile)) return;
    platform::TextLines lines;
    if (!platform::LoadTextLines(DatFile, lines)) return;
    // Each line counts by its position; missing lines keep their defaults, later ones are ignored.
    int32_t* const ints[] = {&Fmx, &Fmy, &stp, &tm1, nullptr, &col};
    for (size_t k = 0; k < 6 && k < lines.Count(); ++k) {
        if (ints[k])
            *ints[k] = MyFunc::StrToInt0(lines.Line(k));
        else
            tm2 = MyFunc::StrToFloat0(lines.Line(k));
    }
}

void TForm1::SaveDatFile() {
    const std::vector<std::u16string> lines = {IntStr(Fmx), IntStr(Fmy), IntStr(stp),
                                               IntStr(tm1), FloatStr(tm2), IntStr(col)};
    // A settings file that could not be rewritten is removed by the save, so that the
    // next start falls back to the defaults instead of reading a damaged file.
    platform::SaveTextLines(DatFile, lines, true);
}

// ---- the form's handlers ----------------------------------------------------------

void TForm1::FormShow() {
    const std::u16string exe = ExePath.empty() ? platform::ExecutablePath() : ExePath;
    AppDir = ExtractFilePath(exe);
    DatFile = ChangeFileExt(exe, u".dat");
    OpenDatFile();
    View.SetFormPos(Fmx, Fmy);
    SetLabelM(std::u16string(), false);
    OKflag = false;

    JG = std::make_unique<TJGdata>();
    JG->OpenTempFile(AppDir + u"JWC_TEMP.TXT");
    JG->S_Init();

    View.CheckRadioButton1();
    if (stp == 1) View.CheckRadioButton2();
    View.SetComboBox1ItemIndex(tm1 >= 0 && tm1 < kMarkerKinds ? tm1 : -1);
    View.SetEdit1Text(FloatStr(tm2));
    View.ClearComboBox2();
    View.AddComboBox2Item(u"現在線色");
    for (int32_t i = 1; i <= 9; ++i) View.AddComboBox2Item(u"線色" + IntStr(i));
    for (int32_t i = 1; i <= 256; ++i) View.AddComboBox2Item(u"SXF-" + IntStr(i));
    View.SetComboBox2ItemIndex(col >= 0 && col < kColourItems ? col : -1);

    std::u16string status = u"線分：" + IntStr(JG->EntLineN);
    // Ellipses and elliptical arcs are arc records, so they count here too.
    if (CurveMode) status += u"　円・円弧：" + IntStr(JG->EntCircN + JG->EntArcN);
    SetLabelM(std::move(status), true);
}

void TForm1::Button1Click() {
    stp = View.RadioButton2Checked() ? 1 : 0;
    tm1 = View.ComboBox1ItemIndex();
    tm2 = MyFunc::StrToFloat0(View.Edit1Text());
    if (!(tm2 > 0)) tm2 = 1.0;
    col = View.ComboBox2ItemIndex();
    OKflag = true;
    View.Close();
}

void TForm1::Button2Click() {
    OKflag = false;
    View.Close();
}

void TForm1::FormClose() {
    if (OKflag && JG) {
        RunGaibuProc();
        Fmx = View.FormLeft();
        Fmy = View.FormTop();
        SaveDatFile();
    }
    JG.reset();
}

// ---- the intersection run ------------------------------------------------------------

void SendRunOpening(TJGdata& jg, int32_t col) {
    if (jg.Zusun) jg.SendMem(u"bz");
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Lay(jg.CurLay);
    jg.S_Col(col, 1);
    jg.S_PCol(col, 1);
    jg.S_Ltp(1, 0);
    jg.S_Wid(0);
}

void TForm1::RunGaibuProc() {
    if (!JG) return;
    TJGdata& jg = *JG;
    SendRunOpening(jg, col);

    pnt.resize(0);
    pnn = 0;
    Found = 0;
    Emitted.reset();
    SetLabelM(u"線分データ参照中です", true);

    const int32_t n = jg.EntLineN;
    try {
        if (n >= 2) {
            RunVisitor visitor(*this, n);
            FindCrossingsOverlapped(jg.EntLine.data(), n, visitor);
        }
        // After the segments, so that the default answer is always this mode's beginning.
        if (CurveMode) RunCurvePass();
        EmitDistinct();
    } catch (const std::bad_alloc&) {
        // More crossings than memory holds (a 32-bit process reaches this first): as for
        // a drawing too large to read, the answer holds the attributes and no point, so
        // that the host's drawing stays as it was.
        pnt.resize(0);
        pnn = 0;
        Found = 0;
        jg.StopJwwGaibu();
        jg.S_Init();
        SendRunOpening(jg, col);
    }

    pnt.resize(0);
    Found = 0;
    Emitted.reset();
    spare::ReleaseAll();  // what the run's steps left for one another
    SetLabelM(u"ファイル生成中です", true);
    jg.SaveTempFile(AppDir + u"JWC_TEMP.TXT");
}

void TForm1::RunCurvePass() {
    SetLabelM(u"円・円弧データ交点計算中です", true);
    const TJGdata& jg = *JG;
    const curves::CurveInput in = curves::CurveInputFromDocument(jg);
    if (in.curves.empty()) return;
    CurveRunVisitor visitor(*this);
    curves::FindCurveCrossings(jg.EntLine.data(), in, visitor);
}

void TForm1::AddFound(double x, double y) {
    if (Found % 100 == 0) pnt.resize(Found + 100);
    pnt[Found] = T1pField{x, y, 0};
    ++Found;
}

// The points AddPoint would have kept, in the order found: the same answer, with the
// dedupe made in one sorted pass instead of a table probe per crossing. Each chunk of
// the list, once its points are sent, becomes a block of the command buffer.
void TForm1::EmitDistinct() {
    std::vector<uint8_t> keep;
    PointSet::KeepFirstDistinct(pnt, Found, keep);
    for (size_t k = 0; k < keep.size(); ++k) {
        if (keep[k]) {
            ++pnn;
            SendPoint(pnt[k].x, pnt[k].y);
        }
        if ((k + 1) % T1pList::kChunk == 0 && JG)
            JG->t_Mem.Recycle(pnt.TakeChunk(k / T1pList::kChunk), T1pList::kChunkBytes);
    }
}

void TForm1::SendPoint(double x, double y) {
    if (!JG) return;
    if (stp == 0) {
        JG->S_Ten(x, y);
    } else {
        // The marker code is -(kind + 1); computed wide so that no kind index overflows.
        const auto cod = static_cast<int32_t>(-(static_cast<int64_t>(tm1) + 1));
        JG->S_Mark(x, y, tm2, 0, cod);
    }
}

void TForm1::AddPoint(double x, double y) {
    if (!Emitted) {
        // Called outside a run: the set starts from the points recorded so far.
        Emitted = std::make_unique<PointSet>(pnt);
        for (int32_t k = 0; k < pnn && k < static_cast<int32_t>(pnt.size()); ++k) Emitted->Add(static_cast<uint32_t>(k));
    }
    // Same answer as searching pnt[0 .. pnn-1] for a point within 1e-10 on both axes.
    if (!Emitted->IsNew(x, y)) return;
    ++pnn;
    if (pnn % 100 == 1) pnt.resize(static_cast<size_t>(pnn) + 99);
    pnt[static_cast<size_t>(pnn) - 1] = T1pField{x, y, 0};
    Emitted->Add(static_cast<uint32_t>(pnn - 1));
    SendPoint(x, y);
}

// ---- the status label -----------------------------------------------------------------

std::u16string TForm1::LabelMText() const {
    if (!LabelCounting) return LabelFixed;
    return u"線分データ交点計算中(" + IntStr(LabelCountI) + u"／" + IntStr(LabelCountN) + u")";
}

void TForm1::SetLabelM(std::u16string text, bool paint) {
    LabelFixed = std::move(text);
    LabelCounting = false;
    if (paint) PaintLabelMNow(Clock());
}

// Called once per first segment: only the numbers are stored, and the label is
// repainted when the run starts or ends counting or the last repaint is old enough.
void TForm1::SetLabelMCount(int32_t i, int32_t n, bool mustPaint) {
    LabelCounting = true;
    LabelCountI = i;
    LabelCountN = n;
    const int64_t now = Clock();
    if (mustPaint || now - LabelLastPaint >= kRepaintIntervalMs) PaintLabelMNow(now);
}

void TForm1::PaintLabelMNow(int64_t now) {
    View.PaintLabelM(LabelMText());
    LabelLastPaint = now;
}

// The document's lifecycle, entity-list bookkeeping, attribute copying and the
// colour / line-type code maps.
#include "exchange/JwwGaibu.h"
#include "exchange/JwwRules.h"

#include "util/MyFunc.h"

TJGdata::TJGdata() {
    // Puts every header value, table, working attribute and entity list into its starting state,
    // so a document that never reads a file still answers with defaults.
    DataInit();
}

TJGdata::~TJGdata() {
    // Hands back the storage of the tables and entity arrays when the document goes.
    DataFree();
}

void TJGdata::DataInit() {
    MojiCode = false;
    Jikukaku = 0.0;
    ZumenFile.clear();
    LGrpScale.fill(1.0);
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    // Text styles 1 to 10 start with width 3.0, height 3.0, spacing 0.0 and colour 2; index 0
    // stays unused.
    for (size_t i = 1; i <= 10; ++i) Mojisyu[i] = TJwwMojisyu{3.0, 3.0, 0.0, 2};
    Zusun = false;
    AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;

    CurLGrp = 0;
    CurLay = 0;
    CurCol = 1;
    CurLtp = 1;
    CurWid = 0;
    CurMjs = 1;
    CurMjsW = 2.0;
    CurMjsH = 2.0;
    CurMjsD = 0.0;
    CurMjsC = 1;
    CurFont.clear();

    LGrpStat.assign(16, 0);
    LGrpName.assign(16, std::u16string());
    // 256 entries, 16 layers for each of the 16 groups, looked up as group * 16 + layer.
    LayStat.assign(256, 0);
    LayName.assign(256, std::u16string());
    IPoints.assign(100, TJwwIndPoint{});
    IPointN = 0;
    WidF = false;

    // The attribute values and flags of the working state are those S_Init restores;
    // the one-entity and reading state comes on top.
    S_Init();
    w_IPNo = 0;
    w_Attr = 0;
    w_CrvNo = 0;
    w_CrvFl = false;
    w_DimFl = false;

    EntSunLine = TJwwEntLine{};
    // Of the attribute fields in order, this sets colour 1 and line type 1 and leaves the rest 0;
    // x2 = 1.0 then gives the line a length of 1 along x from the origin.
    EntSunLine.att = TJwwEntAttr{0, 0, 0, 1, 1, 0, 0};
    EntSunLine.x2 = 1.0;

    // Counts go back to zero with the arrays emptied, so the next GrowAppend sees count 1 and
    // sizes the array to 1000 again.
    EntN = 0; EntNo.clear();
    EntLineN = 0; EntLine.clear();
    EntCircN = 0; EntCirc.clear();
    EntArcN = 0; EntArc.clear();
    EntTextN = 0; EntText.clear();
    EntPntN = 0; EntPnt.clear();
    EntMarkN = 0; EntMark.clear();
    EntDimN = 0; EntDim.clear();
    EntBlkN = 0; EntBlk.clear();
    EntSld2N = 0; EntSld2.clear();
    EntSld3N = 0; EntSld3.clear();
    EntSld4N = 0; EntSld4.clear();
    EntSldCN = 0; EntSldC.clear();
    EntSldEN = 0; EntSldE.clear();
    EntSldON = 0; EntSldO.clear();
    EntSldGN = 0; EntSldG.clear();
    t_MemN = 0; t_Mem.clear();
    t_PLineN = 0; t_PLine.clear();
    aCol = 0;
    aSCol = 0;
}

namespace {
template <class T>
void Release(std::vector<T>& v) {
    // Swapping with an empty vector gives up the capacity as well, which clear() would keep.
    std::vector<T>().swap(v);
}
}  // namespace

void TJGdata::DataFree() {
    Release(LGrpStat);
    Release(LGrpName);
    Release(LayStat);
    Release(LayName);
    Release(IPoints);
    Release(EntNo);
    Release(EntLine);
    Release(EntCirc);
    Release(EntArc);
    Release(EntText);
    Release(EntPnt);
    Release(EntMark);
    Release(EntDim);
    Release(EntBlk);
    Release(EntSld2);
    Release(EntSld3);
    Release(EntSld4);
    Release(EntSldC);
    Release(EntSldE);
    Release(EntSldO);
    Release(EntSldG);
    t_Mem.clear();
    Release(t_PLine);
}

void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) {
    // Each entry records a kind and the index into that kind's array, in the order entities were
    // added.
    GrowAppend(EntNo, EntN) = TJwwEntNo{a_yn, a_no};
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
    // Copies the working state into a new entity; AddEntity calls this for the reader and the
    // appenders alike.
    at.IPNo = w_IPNo;
    at.LGrp = w_LGrp;
    at.Lay = w_Lay;
    at.Col = w_Col;
    at.Ltp = w_Ltp;
    at.Wid = w_Wid;
    at.Attr = w_Attr;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) {
    a1 = a2;
}

void TJGdata::ResolveMjs(int32_t& mjs, double& mw, double& mh, double& md, int32_t& col, int32_t mode) const {
    if (mode == 1) col = ColNo(col);
    // For a style IsTextStyle rejects, the host's current style is taken, and when that is free
    // style 0, its current sizes and colour overwrite the caller's too.
    if (!jwwrules::IsTextStyle(mjs)) {
        mjs = CurMjs;
        if (mjs == 0) {
            mw = CurMjsW;
            mh = CurMjsH;
            md = CurMjsD;
            col = CurMjsC;
        }
    }
}

int32_t TJGdata::ColNo(int32_t a) const {
    // 0 or less means the host's current colour, 1 to 9 stay as they are, and higher values move
    // up by 91, so 10 gives 101 and 25 gives 116.
    if (a <= 0) return CurCol;
    if (a <= 9) return a;
    return a + 91;
}

int32_t TJGdata::LtpNo(int32_t a) const {
    // 10 to 18 move up by one and higher values by 12, so 18 gives 19 and 19 gives 31.
    if (a <= 0) return CurLtp;
    if (a <= 9) return a;
    if (a <= 18) return a + 1;
    return a + 12;
}

int32_t TJGdata::GetColorDisp(int32_t col) const {
    struct Rgb { int32_t r, g, b; };
    static constexpr Rgb kLine[10] = {
        {0, 0, 0}, {0, 192, 192}, {0, 0, 0}, {0, 192, 0}, {192, 192, 0},
        {192, 0, 192}, {0, 0, 255}, {0, 128, 128}, {255, 0, 128}, {255, 128, 255},
    };
    static constexpr Rgb kSxf[17] = {
        {0, 0, 0}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0},
        {255, 0, 255}, {0, 255, 255}, {0, 0, 0}, {192, 0, 128}, {192, 128, 64},
        {255, 128, 0}, {128, 192, 128}, {0, 128, 255}, {128, 64, 255}, {192, 192, 192},
        {128, 128, 128},
    };
    if (col >= 1 && col <= 9) return MyFunc::RGBColor(kLine[col].r, kLine[col].g, kLine[col].b);
    if (col >= 101 && col <= 116) {
        // Host numbers 101 to 116 use entries 1 to 16, so entry 0 is never read; any other number
        // gives 0.
        const Rgb& c = kSxf[col - 100];
        return MyFunc::RGBColor(c.r, c.g, c.b);
    }
    return 0;
}

// The command buffer that becomes the answer to the host: appending lines, resetting
// the working attribute state before output, the comment and area lines, and writing
// the whole buffer over JWC_TEMP.TXT.
#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"
#include "util/MyFunc.h"

TMemBuffer& TJGdata::NextLine() {
    ++t_MemN;
    return t_Mem;
}

void TJGdata::SendMem(const std::u16string& s) {
    NextLine().Append(s);
}

void TJGdata::SendNumbers(std::string_view kw, std::initializer_list<double> nums, const int32_t* tail) {
    NextLine().AppendNumbers(kw, nums, tail);
}

void TJGdata::S_Init() {
    w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
    w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
    w_LGrp = 0;
    w_Lay = 0;
    w_Col = 1;
    w_Ltp = 1;
    w_Wid = 0;
    w_Mjs = 1;
    w_MjsW = 2.0;
    w_MjsH = 2.0;
    w_MjsD = 0.0;
    w_MjsC = 1;
    w_Mbs = 0;
    w_Font = u"<ＭＳ ゴシック>";
    w_PtCol = 1;
    w_SlCol = 0;
}

void TJGdata::S_Comment(const std::u16string& s) {
    SendMem(u"h#" + s);
}

void TJGdata::S_Area() {
    std::u16string line = u"hn";
    for (double v : {AreaX1, AreaY1, AreaX2, AreaY2}) {
        line += u' ';
        MyFunc::AppendFloatStr(line, v);
    }
    SendMem(line);
}

void TJGdata::StopJwwGaibu() {
    t_MemN = 0;
    t_Mem.clear();
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
    try {
        if (t_MemN <= 0) return platform::SaveTextLines(fn, {u"hq"}, MojiCode);
        // Written from the buffer's blocks, without a copy of the whole text.
        const auto n = static_cast<size_t>(t_MemN);
        return platform::SaveWtf8Text(
            fn, [&](const platform::TextPieceSink& sink) { return t_Mem.WriteText(n, sink); }, MojiCode);
    } catch (...) {
        // Out of memory before the save began (a failed save removes the file itself):
        // the host must not take its own selection for our answer either way.
        MyFunc::DelFile(fn);
        return false;
    }
}

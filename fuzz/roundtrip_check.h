// Re-emission and saving of a document read from raw bytes. The first input byte picks
// the byte-order mark put before the rest (bits 0-1, as for the reader), which of the
// two re-emissions runs (bit 2: S_EntAll, or S_EntAllp, which gathers curves into
// polylines) and whether attributes are overridden (bit 3; the overrides come from bits
// 4-7).
//
// Properties:
// - re-emission gives lines without line breaks;
// - saving writes exactly those lines in the input's answer encoding (UTF-8 with a BOM
//   for a UTF-8 input, else the ANSI code page, with what the encoding cannot carry
//   replaced), and the reader reads the answer back as a consistent document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reader_check.h"
#include "platform/TextFile.h"

namespace fuzzcheck {

// The saved answer holds exactly the buffer's lines, in the encoding asked for, and reads back.
inline std::string CheckSavedAnswer(TJGdata& d, const std::filesystem::path& file) {
    const std::u16string path = file.u16string();
    for (int32_t i = 0; i < d.t_MemN; ++i) {
        const std::u16string& l = d.t_Mem[static_cast<size_t>(i)];
        if (l.find_first_of(u"\r\n") != std::u16string::npos) return Fail() << "answer line " << i << " holds a line break: " << l;
    }
    if (!d.SaveTempFile(path)) return Fail() << "SaveTempFile failed";
    const std::string bytes = ReadBytes(file);
    const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (bom != d.MojiCode) return Fail() << "answer BOM " << bom << ", MojiCode " << d.MojiCode;
    platform::TextLines back;
    if (!platform::LoadTextLines(path, back)) return Fail() << "the answer does not load";
    std::vector<std::u16string> expected;
    if (d.t_MemN == 0) expected.push_back(u"hq");
    for (int32_t i = 0; i < d.t_MemN; ++i) {
        const std::u16string& l = d.t_Mem[static_cast<size_t>(i)];
        // What the encoding can carry of the line: a lone surrogate has no UTF-8 form.
        std::u16string carried = l;
        if (d.MojiCode) {
            for (size_t k = 0; k < carried.size(); ++k) {
                const char16_t c = carried[k];
                if (c >= 0xD800 && c <= 0xDBFF && k + 1 < carried.size() && carried[k + 1] >= 0xDC00 &&
                    carried[k + 1] <= 0xDFFF) {
                    ++k;
                } else if (c >= 0xD800 && c <= 0xDFFF) {
                    carried[k] = 0xFFFD;
                }
            }
        } else {
            carried = platform::DecodeAnsi(platform::EncodeAnsi(l));
        }
        expected.push_back(carried);
    }
    if (back.Count() != expected.size())
        return Fail() << "answer has " << back.Count() << " lines, buffer " << expected.size();
    for (size_t k = 0; k < expected.size(); ++k)
        if (back.Line(k) != expected[k]) return Fail() << "answer line " << k << ": " << back.Line(k) << " vs " << expected[k];
    static ReusedDocument againDoc;
    TJGdata& again = againDoc.Fresh();
    if (!again.OpenTempFile(path)) return Fail() << "the reader does not read the answer back";
    return CheckConsistent(again);
}

inline std::string CheckRoundTrip(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    const std::filesystem::path dir = Scratch().Fresh("roundtrip");
    const std::filesystem::path file = dir / "JWC_TEMP.TXT";
    std::string bytes(EncodingPrefix(data[0]));
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    WriteBytes(file, bytes);

    static ReusedDocument reused;
    TJGdata& doc = reused.Fresh();
    doc.OpenTempFile(file.u16string());
    doc.S_Init();
    const bool curves = data[0] & 4;
    const bool overrides = data[0] & 8;
    const int32_t a[8] = {data[0] >> 4, -1, (data[0] >> 4) & 7, 2, -1, 1, 3, 4};
    const auto o = [&](int k) { return overrides ? a[k] : -1; };
    if (curves) {
        doc.S_EntAllp(o(0), o(1), o(2), o(3), o(4), o(5), o(6), o(7));
    } else {
        doc.S_EntAll(o(0), o(1), o(2), o(3), o(4), o(5), o(6), o(7));
    }
    if (std::string bad = CheckSavedAnswer(doc, dir / "answer.txt"); !bad.empty())
        return (curves ? "S_EntAllp: " : "S_EntAll: ") + bad;
    return {};
}

}  // namespace fuzzcheck

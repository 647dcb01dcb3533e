// The reader's parts shared by JwwGaibu_read.cpp and JwwGaibu_readent.cpp: one
// line of the host's file split into token slots, the two halves of the rule table
// (settings and control lines; entity lines), and the file read a piece at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"
#include "util/MyFunc.h"

namespace jwwread {

// One tokenized line. Tokens point into the line itself; a token from which the
// tokenizer dropped a character (a quote, a control character) is rebuilt in `own`,
// which is reserved to the line's length first so that it never moves.
struct TokenLine {
    static constexpr int32_t kSlots = 400;
    int32_t n = 0;  // the token count: the slot current at the end of the line, plus one
    const char16_t* ptr[kSlots];
    size_t len[kSlots];
    std::u16string own;

    std::u16string_view t(int32_t i) const { return {ptr[i], len[i]}; }
};

// Token i read as a number or a whole number, as every number of the host's file is read.
inline double Num(const TokenLine& tl, int32_t i) {
    return MyFunc::StrToFloat0(tl.t(i));
}
inline int32_t Int(const TokenLine& tl, int32_t i) {
    return MyFunc::StrToInt0(tl.t(i));
}

// Splits `line` into slots: plain mode separates at blanks and tabs, a double quote
// (dropped) or an equals sign (kept) switches to literal mode to the end of the line,
// control characters are dropped. Slots past the 400th are dropped; the count stays 400.
void Tokenize(std::u16string_view line, TokenLine& tl);

// The same without the shortcut for lines of plain words and blanks (for tests, which
// hold the two against each other).
void TokenizeGeneral(std::u16string_view line, TokenLine& tl);

// Header, layer, attribute and control lines. True when a rule took the line.
bool ReadSettingLine(TJGdata& d, const TokenLine& tl);

// Entity lines; lines that no rule takes are ignored.
void ReadEntityLine(TJGdata& d, const TokenLine& tl);

// The last rule with its four numbers read: a line segment, or the line of the
// dimension being read.
void ReadFourNumbers(TJGdata& d, double x1, double y1, double x2, double y2);

// How the host's file is taken in: a piece of this many bytes at a time, and the line
// segments of a piece of at least `aheadMinBytes` partly parsed on a second thread.
struct PieceSizes {
    size_t pieceBytes = platform::TextPieceReader::kPieceBytes;
    size_t aheadMinBytes = size_t{1} << 20;  // below this a second thread costs more than it saves
};

// TJGdata::ReadTempFile with the sizes given (tests make them small). A file that
// cannot be read on after it was opened leaves the document at its defaults.
bool ReadTempFile(TJGdata& d, const std::u16string& fn, const PieceSizes& sizes);

}  // namespace jwwread

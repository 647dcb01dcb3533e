// The reader's tokenizer. The first input byte picks how the rest becomes lines of
// UTF-16: bits 0-1 one unit per byte over an alphabet of the characters that matter
// (0, 3), one unit per byte (1) or two bytes per unit (2); a 0xFF byte (or unit) ends
// a line, and all lines go through one reused token buffer.
//
// Properties, for each line:
// - Tokenize (with its shortcut for lines of plain words) and TokenizeGeneral give the
//   same count and texts as a reference written from the rules one unit at a time:
//   blanks and tabs separate in plain mode (runs count once), a double quote (dropped)
//   or "=" (kept) switches to literal mode for the rest of the line, control
//   characters are dropped, and past the 400th slot the rest of the line is dropped;
// - the shortcut gives the same spans of the line as the general tokenizer;
// - reusing the buffer never changes a later line's tokens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/JwwGaibu_read.h"
#include "fuzz/fuzz_support.h"

namespace fuzzcheck {

inline std::vector<std::u16string> ReferenceTokens(std::u16string_view line) {
    std::vector<std::u16string> slots(1);
    bool literal = false;
    for (char16_t c : line) {
        bool separate = false;
        if (c < 0x20) {
            separate = c == u'\t' && !literal;
            if (!separate) continue;
        } else if (literal) {
            slots.back() += c;
            continue;
        } else if (c == u'"') {
            literal = true;
            continue;
        } else if (c == u'=') {
            slots.back() += c;
            literal = true;
            continue;
        } else if (c == u' ') {
            separate = true;
        }
        if (!separate) {
            slots.back() += c;
        } else if (!slots.back().empty()) {
            if (slots.size() == 400) break;  // no slot left: the rest of the line is dropped
            slots.emplace_back();
        }
    }
    return slots;
}

inline std::string CompareTokens(const char* which, const jwwread::TokenLine& tl, std::u16string_view line,
                                 const std::vector<std::u16string>& ref) {
    if (tl.n < 1 || tl.n > jwwread::TokenLine::kSlots || static_cast<size_t>(tl.n) != ref.size())
        return Fail() << which << ": " << tl.n << " tokens, expected " << ref.size() << " in " << line;
    for (int32_t i = 0; i < tl.n; ++i)
        if (tl.t(i) != ref[static_cast<size_t>(i)])
            return Fail() << which << ": token " << i << " is " << tl.t(i) << ", expected " << ref[static_cast<size_t>(i)]
                          << " in " << line;
    return {};
}

inline std::vector<std::u16string> TokenLines(const uint8_t* data, size_t size) {
    std::vector<std::u16string> lines(1);
    if (size == 0) return lines;
    const uint8_t mode = data[0] & 3;
    static constexpr char16_t kAlphabet[] = {u'a', u'1', u'-', u'.', u' ', u' ', u' ', u'\t', u'"', u'=', u'\x01',
                                             u'\x1F', u'!', u'~', u'\x7F', u'ｱ', u'\u3000', u'Ａ', u'\xD83D', u'\xDE00',
                                             u'\xFF01', u'l', u'g', u'0', u'9', u'e', u'\0', u'\r', u'h', u'c'};
    for (size_t k = 1; k < size; ++k) {
        char16_t c;
        if (mode == 2) {
            if (k + 1 >= size) break;
            c = static_cast<char16_t>(data[k] | (data[k + 1] << 8));
            ++k;
            if (c == 0xFFFF) {
                lines.emplace_back();
                continue;
            }
        } else {
            if (data[k] == 0xFF) {
                lines.emplace_back();
                continue;
            }
            c = mode == 1 ? static_cast<char16_t>(data[k]) : kAlphabet[data[k] % std::size(kAlphabet)];
        }
        lines.back() += c;
    }
    return lines;
}

inline std::string CheckTokenizer(const uint8_t* data, size_t size) {
    jwwread::TokenLine reused;  // one buffer for every line, as the reader keeps none between lines
    for (const std::u16string& line : TokenLines(data, size)) {
        const std::vector<std::u16string> ref = ReferenceTokens(line);
        jwwread::Tokenize(line, reused);
        if (std::string bad = CompareTokens("Tokenize", reused, line, ref); !bad.empty()) return bad;
        jwwread::TokenLine fresh, general;
        jwwread::Tokenize(line, fresh);
        if (std::string bad = CompareTokens("Tokenize (fresh buffer)", fresh, line, ref); !bad.empty()) return bad;
        jwwread::TokenizeGeneral(line, general);
        if (std::string bad = CompareTokens("TokenizeGeneral", general, line, ref); !bad.empty()) return bad;
        // A token that is a span of the line is the same span in both.
        const char16_t* const b = line.data();
        const char16_t* const e = b + line.size();
        for (int32_t i = 0; i < general.n; ++i) {
            if (general.ptr[i] >= b && general.ptr[i] <= e && general.len[i] != 0 && fresh.ptr[i] != general.ptr[i])
                return Fail() << "token " << i << " lies elsewhere in the line after Tokenize: " << line;
        }
    }
    return {};
}

}  // namespace fuzzcheck

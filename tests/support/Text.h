// Text helpers of the tests, the fuzz checks and the benchmarks: UTF-16 text as the
// bytes of a UTF-16 file, and as exact, printable ASCII for failure messages.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace testsupport {

// The bytes of a UTF-16 file holding `text` after its byte-order mark, in the byte
// order `bigEndian` picks.
inline std::string Utf16FileBytes(std::u16string_view text, bool bigEndian = false) {
    std::string b = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        b += bigEndian ? hi : lo;
        b += bigEndian ? lo : hi;
    }
    return b;
}

// ASCII text widened unit by unit.
inline std::u16string Widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// UTF-16 text in double quotes: printable ASCII as it is, every other unit (the
// backslash too) as \uXXXX, so that a message shows every unit exactly.
inline std::string Quoted(std::u16string_view s) {
    std::string r = "\"";
    for (char16_t c : s) {
        if (c >= 0x20 && c < 0x7F && c != u'\\') {
            r += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            r += buf;
        }
    }
    return r + "\"";
}

}  // namespace testsupport

// Utf8: the program's one codec between UTF-16 text and bytes. UTF-8 is what files
// and POSIX paths hold; WTF-8 is UTF-8 that also keeps a lone surrogate (in the
// three-byte form UTF-8 forbids), so that any UTF-16 text, well-formed or not, is kept
// exactly at one byte per ASCII character (the command buffer keeps its lines so).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

// True when every surrogate of `s` belongs to a pair, so that UTF-8 can hold it.
bool IsWellFormed(std::u16string_view s);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, std::u16string_view s);
std::string ToUtf8(std::u16string_view s);

// UTF-8 to UTF-16; each maximal ill-formed subsequence becomes one U+FFFD, as Unicode
// recommends.
std::u16string FromUtf8(std::string_view s);

// UTF-16 to WTF-8 at `out`, which has room for 3 bytes per unit; returns the bytes written.
size_t EncodeWtf8(std::u16string_view text, char* out);
// Reads back what EncodeWtf8 wrote.
std::u16string DecodeWtf8(std::string_view bytes);
// WTF-8 to UTF-8, appended: a lone surrogate's three bytes become those of U+FFFD.
void AppendUtf8FromWtf8(std::string& out, std::string_view bytes);

}  // namespace utf8

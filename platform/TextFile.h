// Text files as lists of lines, as the host and the settings file use them.
// Loading detects a byte-order mark (UTF-8, UTF-16 LE/BE) and otherwise decodes the
// ANSI code page (Win32: CP_ACP; POSIX: CP932). Saving writes CR LF after every
// line, in UTF-8 with a BOM or in the ANSI code page, through a temporary file in
// the same folder that replaces the target in one step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/Utf8.h"

namespace platform {

enum class TextEncoding { Ansi, Utf8Bom, Utf16LE, Utf16BE };

// The decoded text of a whole file and where each line lies in it (line ends removed).
struct TextLines {
    std::u16string text;
    struct Span { size_t pos; size_t len; };
    std::vector<Span> lines;
    TextEncoding encoding = TextEncoding::Ansi;

    size_t Count() const { return lines.size(); }
    std::u16string_view Line(size_t i) const { return {text.data() + lines[i].pos, lines[i].len}; }
};

// False when the file cannot be read or its bytes are invalid in the encoding its BOM names;
// `out` is then empty.
bool LoadTextLines(std::u16string_view path, TextLines& out);

// A text file as loaded for readers that take ASCII lines straight from its bytes: the
// ANSI code page and UTF-8 keep every byte below 0x80 as that character, so such a
// line needs no decoding. A UTF-16 file is decoded whole when it is loaded.
struct TextBytes {
    std::string bytes;  // ANSI and UTF-8 files: the whole file
    size_t body = 0;    // where the text begins, after the byte-order mark
    TextEncoding encoding = TextEncoding::Ansi;
    TextLines wide;     // UTF-16 files: the decoded lines
};

// False, with `out` empty, exactly when LoadTextLines would be false.
bool LoadTextBytes(std::u16string_view path, TextBytes& out);

// About the number of lines of a loaded file, or of the bytes [p, end), from samples
// of them (for reserving room).
size_t LineCountEstimate(const TextBytes& t);
size_t LineCountEstimate(const char* p, const char* end);

// A run of whole lines of a file, as TextLineCursor walks them: bytes of an ANSI or
// UTF-8 file, or the decoded lines of a UTF-16 file.
struct TextPiece {
    const char* begin = nullptr;  // the bytes [begin, end), ending after a line end or at the file's end
    const char* end = nullptr;
    TextEncoding encoding = TextEncoding::Ansi;
    const TextLines* wide = nullptr;  // UTF-16: the lines
};

// Reads a text file a piece at a time, so that a reader holds a few megabytes of it
// rather than all of it. Each piece ends at a line end that no decoding reaches across
// (after an ASCII byte that is no line end, with a CR's LF), so walking the pieces'
// lines in turn gives exactly the lines of LoadTextLines.
class TextPieceReader {
public:
    static constexpr size_t kPieceBytes = size_t{4} << 20;

    // `pieceBytes` is how much is read at a time; a longer line makes a longer piece.
    explicit TextPieceReader(size_t pieceBytes = kPieceBytes);
    ~TextPieceReader();
    TextPieceReader(const TextPieceReader&) = delete;
    TextPieceReader& operator=(const TextPieceReader&) = delete;

    // Opens the file and finds its encoding; a UTF-8 or UTF-16 file is checked whole in
    // a first pass. False exactly when LoadTextLines would be false.
    bool Open(std::u16string_view path);
    TextEncoding Encoding() const;
    // About the number of lines (for reserving room): counted in a UTF-16 file, from
    // samples otherwise.
    size_t LineEstimate() const;

    // The next piece, valid until the next call; false at the end of the file, or when
    // the file could not be read on (then Failed()).
    bool Next(TextPiece& piece);
    bool Failed() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Where the line after the one that begins at p begins (a line ends at CR LF, LF or a
// lone CR), or `end`.
const char* NextLineStart(const char* p, const char* end);

// Walks the lines of a loaded file in order; they are exactly the lines that
// LoadTextLines gives. A line of ASCII bytes comes as those bytes; any other line is
// decoded together with the lines its decoding could reach into (a lead byte may take
// the line end after it), so that every line decodes as in the whole text.
class TextLineCursor {
public:
    explicit TextLineCursor(const TextBytes& t);
    explicit TextLineCursor(const TextPiece& piece);
    TextLineCursor(const TextLineCursor&) = delete;  // it points into itself
    TextLineCursor& operator=(const TextLineCursor&) = delete;

    enum class Kind { End, Ascii, Wide };
    // The next line: its bytes in `ascii`, or its text in `wide`.
    Kind Next(std::string_view& ascii, std::u16string_view& wide);

    // For readers that parse a line while they find its end: when true, [p, end) is the
    // rest of the file from the next line's start. A reader that takes that line, having
    // seen only ASCII bytes in it and in its line end, passes the position after the line
    // end to Skip; otherwise it leaves the line to Next.
    bool Raw(const char*& p, const char*& end) const {
        if (pendingAt_ < pending_->Count() || pos_ == end_) return false;
        p = pos_;
        end = end_;
        return true;
    }
    void Skip(const char* next) { pos_ = next; }

private:
    const char* pos_;
    const char* end_;
    TextLines decoded_;        // lines decoded from the bytes, waiting to be given out
    const TextLines* pending_;  // decoded_, or the file's own lines when it is UTF-16
    size_t pendingAt_ = 0;
    TextEncoding encoding_;
};

// Encodes `lines` (CR LF after each) and replaces `path` with them in one step.
// On failure the temporary file is removed, an existing `path` is deleted, and false is returned.
bool SaveTextLines(std::u16string_view path, const std::vector<std::u16string>& lines, bool utf8Bom);

// Text kept as WTF-8 (util/Utf8.h), the form of the command buffer's lines.
using utf8::DecodeWtf8;
using utf8::EncodeWtf8;

// Saves text that `produce` hands to its sink as WTF-8 pieces already holding their
// CR LF line ends (each piece ending on a line end), in UTF-8 with a BOM or the ANSI
// code page, as SaveTextLines does: each piece is converted and written on its own, so
// no second copy of the whole text is made. False from `produce` fails the save.
using TextPieceSink = std::function<bool(std::string_view)>;
bool SaveWtf8Text(std::u16string_view path, const std::function<bool(const TextPieceSink&)>& produce, bool utf8Bom);

// The ANSI code page conversions on their own (unmappable characters become the code page's default).
std::u16string DecodeAnsi(std::string_view bytes);
std::string EncodeAnsi(std::u16string_view text);

}  // namespace platform

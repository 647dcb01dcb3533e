// TMemBuffer: the command buffer, the answer's lines in the order they were sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Lines are packed into large blocks: a line costs its bytes plus four, sending one
// allocates nothing in the usual case, and the file is written from the blocks. A text
// line is kept as WTF-8 with its CR LF. A number line (a keyword and numbers, the bulk
// of an answer) is kept as its values and turned into text when it is read or written,
// where the blocks are formatted on two threads. Seen from outside it is the array of
// lines that grows in whole blocks of 1000 elements.
class TMemBuffer {
public:
    void Append(std::u16string_view line);
    // The line `kw` (ASCII, up to 15 characters) followed by each number after one space
    // in the general 15-digit format (with no keyword the first number begins the line),
    // then, when `tail` is given, that whole number after a space.
    void AppendNumbers(std::string_view kw, std::initializer_list<double> nums, const int32_t* tail = nullptr);
    size_t Count() const { return count_; }
    // The array's length: whole blocks of 1000 lines, 0 when empty; elements from
    // Count() on are spare and empty.
    size_t size() const { return (count_ + 999) / 1000 * 1000; }
    std::u16string operator[](size_t i) const;
    // The first n lines (at most Count()).
    std::vector<std::u16string> Lines(size_t n) const;
    // Hands the WTF-8 text of the first n lines, with their line ends, to `sink` in
    // order, piece by piece; stops and gives false when the sink does.
    bool WriteText(size_t n, const std::function<bool(std::string_view)>& sink) const;
    // Hands the buffer a block of `bytes` bytes that its caller no longer needs; the
    // next lines go there before any new block is taken (memory already in use by the
    // process, so the lines touch no fresh pages). Given to clear() unused, it is freed.
    void Recycle(std::unique_ptr<char[]> block, size_t bytes);
    // Empties the buffer and frees its memory.
    void clear();
    bool operator==(const TMemBuffer& other) const;

private:
    struct Block {
        std::unique_ptr<char[]> data;
        size_t size = 0;
        size_t capacity = 0;
        size_t firstLine = 0;
        size_t lines = 0;
        bool hasNumbers = false;
        // Where each line of the block ends, kept in the block's own last bytes, line 0
        // last: no second allocation, and a block's lines and their ends fill it from
        // both sides.
        uint32_t End(size_t k) const;
        void AddEnd(uint32_t end);
        size_t Room() const { return capacity - size - 4 * lines; }
    };
#ifdef RQ62_MEM_BLOCK_BYTES
    // The fuzz build's size: a block below AddressSanitizer's large-allocation size is
    // reused instead of mapped afresh for every document (the size is not observable).
    static constexpr size_t kBlockBytes = RQ62_MEM_BLOCK_BYTES;
#else
    static constexpr size_t kBlockBytes = size_t{1} << 20;
#endif

    char* Reserve(size_t bytes);
    void Close(char* end);
    const Block& BlockOf(size_t line) const;
    // Line i's WTF-8 text, without its line end, appended to out.
    void AppendText(size_t line, std::string& out) const;
    // The first `lines` lines of block b as text with line ends, into out.
    static void FormatBlock(const Block& b, size_t lines, std::string& out);

    std::vector<Block> blocks_;
    std::vector<Block> spare_;  // recycled blocks, taken last first
    size_t count_ = 0;
};

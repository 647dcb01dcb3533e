// TMemBuffer: the command buffer, the answer's lines in the order they were sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Lines are kept as WTF-8 text with their CR LF, packed into large blocks: a line
// costs its characters (one byte each when ASCII) plus four bytes, sending one
// allocates nothing in the usual case, and the file is written straight from the
// blocks. Seen from outside it is the array of lines that grows in whole blocks of
// 1000 elements.
class TMemBuffer {
public:
    void Append(std::u16string_view line);
    size_t Count() const { return count_; }
    // The array's length: whole blocks of 1000 lines, 0 when empty; elements from
    // Count() on are spare and empty.
    size_t size() const { return (count_ + 999) / 1000 * 1000; }
    std::u16string operator[](size_t i) const;
    // The first n lines (at most Count()).
    std::vector<std::u16string> Lines(size_t n) const;
    // The text of the first n lines with their line ends, in pieces.
    std::vector<std::string_view> Pieces(size_t n) const;
    // Empties the buffer and frees its memory.
    void clear();
    bool operator==(const TMemBuffer& other) const;

private:
    struct Block {
        std::unique_ptr<char[]> data;
        size_t size = 0;
        size_t capacity = 0;
        size_t firstLine = 0;
        std::vector<uint32_t> ends;  // where each line of the block ends, after its CR LF
    };
    static constexpr size_t kBlockBytes = size_t{1} << 20;

    const Block& BlockOf(size_t line) const;
    std::string_view Text(size_t line) const;  // without the line end

    std::vector<Block> blocks_;
    size_t count_ = 0;
};

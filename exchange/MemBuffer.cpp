// The command buffer's blocks: appending a line, finding it again, and handing the
// text to the writer.
#include "exchange/MemBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/TextFile.h"

void TMemBuffer::Append(std::u16string_view line) {
    // WTF-8 needs at most 3 bytes per UTF-16 unit, and 2 more for the line end.
    const size_t need = 3 * line.size() + 2;
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().size < need) {
        Block b;
        b.capacity = std::max(kBlockBytes, need);
        b.data = std::make_unique_for_overwrite<char[]>(b.capacity);
        b.firstLine = count_;
        blocks_.push_back(std::move(b));
    }
    Block& b = blocks_.back();
    char* p = b.data.get() + b.size;
    p += platform::EncodeWtf8(line, p);
    *p++ = '\r';
    *p++ = '\n';
    b.size = static_cast<size_t>(p - b.data.get());
    b.ends.push_back(static_cast<uint32_t>(b.size));
    ++count_;
}

const TMemBuffer::Block& TMemBuffer::BlockOf(size_t line) const {
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), line,
                                        [](size_t l, const Block& b) { return l < b.firstLine; });
    return *(after - 1);
}

std::string_view TMemBuffer::Text(size_t line) const {
    const Block& b = BlockOf(line);
    const size_t k = line - b.firstLine;
    const size_t begin = k == 0 ? 0 : b.ends[k - 1];
    return {b.data.get() + begin, b.ends[k] - 2 - begin};
}

std::u16string TMemBuffer::operator[](size_t i) const {
    if (i >= count_) return {};
    return platform::DecodeWtf8(Text(i));
}

std::vector<std::u16string> TMemBuffer::Lines(size_t n) const {
    n = std::min(n, count_);
    std::vector<std::u16string> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back((*this)[i]);
    return out;
}

std::vector<std::string_view> TMemBuffer::Pieces(size_t n) const {
    n = std::min(n, count_);
    std::vector<std::string_view> out;
    for (const Block& b : blocks_) {
        if (b.firstLine >= n) break;
        const size_t lines = std::min(b.ends.size(), n - b.firstLine);
        out.emplace_back(b.data.get(), b.ends[lines - 1]);
    }
    return out;
}

void TMemBuffer::clear() {
    std::vector<Block>().swap(blocks_);
    count_ = 0;
}

bool TMemBuffer::operator==(const TMemBuffer& other) const {
    if (count_ != other.count_) return false;
    for (size_t i = 0; i < count_; ++i)
        if (Text(i) != other.Text(i)) return false;
    return true;
}

// The command buffer's blocks: appending a line, finding it again, and handing the
// text to the writer.
#include "exchange/MemBuffer.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>

#include "util/MyFunc.h"
#include "util/Utf8.h"

namespace {

// A number line begins with this byte, which WTF-8 text never holds; then the length of
// the keyword, the keyword, the count of numbers with bit 7 set when a whole number
// follows, the numbers and that whole number, in memory order.
constexpr char kNumbers = '\xFF';
constexpr unsigned kTailFlag = 0x80;

template <class T>
T Load(const char*& p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

// The text of the number line at p, as the keyword and numbers would be written.
void AppendNumbersText(const char* p, std::string& out) {
    ++p;
    const auto kwLen = static_cast<unsigned char>(*p++);
    out.append(p, kwLen);
    p += kwLen;
    const auto head = static_cast<unsigned char>(*p++);
    const unsigned count = head & ~kTailFlag;
    bool first = kwLen == 0;
    for (unsigned k = 0; k < count; ++k) {
        if (!first) out += ' ';
        first = false;
        MyFunc::AppendFloatStr(out, Load<double>(p));
    }
    if (head & kTailFlag) {
        out += ' ';
        MyFunc::AppendIntStr(out, Load<int32_t>(p));
    }
}

}  // namespace

uint32_t TMemBuffer::Block::End(size_t k) const {
    uint32_t end;
    std::memcpy(&end, data.get() + capacity - 4 * (k + 1), 4);
    return end;
}

void TMemBuffer::Block::AddEnd(uint32_t end) {
    std::memcpy(data.get() + capacity - 4 * (lines + 1), &end, 4);
    ++lines;
}

// Room for `bytes` of line and its end.
char* TMemBuffer::Reserve(size_t bytes) {
    if (blocks_.empty() || blocks_.back().Room() < bytes + 4) {
        Block b;
        if (!spare_.empty() && spare_.back().capacity >= bytes + 4) {
            b = std::move(spare_.back());
            spare_.pop_back();
        } else {
            b.capacity = std::max(kBlockBytes, bytes + 4);
            b.data = std::make_unique_for_overwrite<char[]>(b.capacity);
        }
        b.firstLine = count_;
        blocks_.push_back(std::move(b));
    }
    return blocks_.back().data.get() + blocks_.back().size;
}

void TMemBuffer::Recycle(std::unique_ptr<char[]> block, size_t bytes) {
    if (!block || bytes == 0) return;
    Block b;
    b.data = std::move(block);
    b.capacity = bytes;
    spare_.push_back(std::move(b));
}

void TMemBuffer::Close(char* end) {
    Block& b = blocks_.back();
    b.size = static_cast<size_t>(end - b.data.get());
    b.AddEnd(static_cast<uint32_t>(b.size));
    ++count_;
}

void TMemBuffer::Append(std::u16string_view line) {
    // WTF-8 needs at most 3 bytes per UTF-16 unit, and 2 more for the line end.
    char* p = Reserve(3 * line.size() + 2);
    p += utf8::EncodeWtf8(line, p);
    *p++ = '\r';
    *p++ = '\n';
    Close(p);
}

void TMemBuffer::AppendNumbers(std::string_view kw, std::initializer_list<double> nums, const int32_t* tail) {
    kw = kw.substr(0, 15);
    const size_t count = std::min<size_t>(nums.size(), 127);
    char* p = Reserve(3 + kw.size() + 8 * count + 4);
    *p++ = kNumbers;
    *p++ = static_cast<char>(kw.size());
    p = std::copy(kw.begin(), kw.end(), p);
    *p++ = static_cast<char>(count | (tail ? kTailFlag : 0));
    for (size_t k = 0; k < count; ++k) {
        std::memcpy(p, nums.begin() + k, 8);
        p += 8;
    }
    if (tail) {
        std::memcpy(p, tail, 4);
        p += 4;
    }
    blocks_.back().hasNumbers = true;
    Close(p);
}

const TMemBuffer::Block& TMemBuffer::BlockOf(size_t line) const {
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), line,
                                        [](size_t l, const Block& b) { return l < b.firstLine; });
    return *(after - 1);
}

void TMemBuffer::AppendText(size_t line, std::string& out) const {
    const Block& b = BlockOf(line);
    const size_t k = line - b.firstLine;
    const char* begin = b.data.get() + (k == 0 ? 0 : b.End(k - 1));
    if (*begin == kNumbers)
        AppendNumbersText(begin, out);
    else
        out.append(begin, static_cast<size_t>(b.data.get() + b.End(k) - 2 - begin));
}

std::u16string TMemBuffer::operator[](size_t i) const {
    if (i >= count_) return {};
    std::string text;
    AppendText(i, text);
    return utf8::DecodeWtf8(text);
}

std::vector<std::u16string> TMemBuffer::Lines(size_t n) const {
    n = std::min(n, count_);
    std::vector<std::u16string> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back((*this)[i]);
    return out;
}

void TMemBuffer::FormatBlock(const Block& b, size_t lines, std::string& out) {
    out.clear();
    // A point's line takes about twice its stored bytes as text: room for that once,
    // rather than a string grown by copying into new pages for every size on the way.
    out.reserve(2 * b.size);
    const char* data = b.data.get();
    for (size_t k = 0; k < lines; ++k) {
        const char* begin = data + (k == 0 ? 0 : b.End(k - 1));
        if (*begin == kNumbers) {
            AppendNumbersText(begin, out);
            out += "\r\n";
        } else {
            out.append(begin, static_cast<size_t>(data + b.End(k) - begin));
        }
    }
}

bool TMemBuffer::WriteText(size_t n, const std::function<bool(std::string_view)>& sink) const {
    n = std::min(n, count_);
    size_t used = 0;  // blocks holding the first n lines
    while (used < blocks_.size() && blocks_[used].firstLine < n) ++used;
    auto linesOf = [&](size_t k) { return std::min(blocks_[k].lines, n - blocks_[k].firstLine); };
    const bool twoThreads = std::thread::hardware_concurrency() > 1;
    std::string text[2];
    for (size_t k = 0; k < used;) {
        const Block& b = blocks_[k];
        if (!b.hasNumbers) {
            if (!sink(std::string_view(b.data.get(), b.End(linesOf(k) - 1)))) return false;
            ++k;
            continue;
        }
        // This block and, when it also holds number lines, the next one are formatted
        // side by side.
        const bool pair = twoThreads && k + 1 < used && blocks_[k + 1].hasNumbers;
        std::thread helper;
        std::exception_ptr error;
        if (pair) {
            try {
                helper = std::thread([&, k] {
                    try {
                        FormatBlock(blocks_[k + 1], linesOf(k + 1), text[1]);
                    } catch (...) {
                        error = std::current_exception();
                    }
                });
            } catch (...) {
                // No thread: the next block is formatted on its own turn.
            }
        }
        try {
            FormatBlock(b, linesOf(k), text[0]);
        } catch (...) {
            if (helper.joinable()) helper.join();
            throw;
        }
        if (helper.joinable()) {
            helper.join();
            if (error) std::rethrow_exception(error);
            if (!sink(text[0]) || !sink(text[1])) return false;
            k += 2;
        } else {
            if (!sink(text[0])) return false;
            ++k;
        }
    }
    return true;
}

void TMemBuffer::clear() {
    std::vector<Block>().swap(blocks_);
    std::vector<Block>().swap(spare_);
    count_ = 0;
}

bool TMemBuffer::operator==(const TMemBuffer& other) const {
    if (count_ != other.count_) return false;
    std::string a, b;
    for (size_t i = 0; i < count_; ++i) {
        a.clear();
        b.clear();
        AppendText(i, a);
        other.AppendText(i, b);
        if (a != b) return false;
    }
    return true;
}

// The intersection run's point list: one entry per point emitted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "crossing/SpareChunks.h"

// One point emitted by the intersection run.
struct T1pField {
    double x = 0;
    double y = 0;
    int32_t mode = 0;
};

// The run's point list. Its length grows in blocks of 100 entries, held in spare chunks
// (see SpareChunks.h): growing never copies the points already recorded nor holds them
// twice (a single array would briefly need old and new copies: about 120 MB at 1.8
// million points), and a chunk that has been read for the last time can be handed on
// whole (the command buffer takes it as one of its blocks, so the answer's lines reuse
// the points' pages instead of touching new ones).
class T1pList {
public:
    static constexpr size_t kBlock = 100;
    static constexpr size_t kChunk = kBlock * 436;  // entries per chunk: whole blocks
    static constexpr size_t kChunkBytes = spare::kChunkBytes;
    static_assert(kChunk * sizeof(T1pField) <= kChunkBytes);

    size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    // Grows to at least n entries (new ones zero); 0 empties the list and frees it.
    void resize(size_t n) {
        if (n == 0) {
            std::vector<std::unique_ptr<char[]>>().swap(chunks_);
            length_ = 0;
            return;
        }
        while (length_ < n) {
            if (length_ % kChunk == 0) chunks_.push_back(spare::Take());
            char* at = chunks_.back().get() + length_ % kChunk * sizeof(T1pField);
            std::uninitialized_value_construct_n(reinterpret_cast<T1pField*>(at), kBlock);
            length_ += kBlock;
        }
    }
    T1pField& operator[](size_t i) { return Entries(i / kChunk)[i % kChunk]; }
    const T1pField& operator[](size_t i) const { return Entries(i / kChunk)[i % kChunk]; }
    // Gives up the storage of entries [c * kChunk, (c + 1) * kChunk), kChunkBytes bytes;
    // those entries can no longer be read. The length stays.
    std::unique_ptr<char[]> TakeChunk(size_t c) { return std::move(chunks_[c]); }

private:
    T1pField* Entries(size_t c) const { return std::launder(reinterpret_cast<T1pField*>(chunks_[c].get())); }

    std::vector<std::unique_ptr<char[]>> chunks_;
    size_t length_ = 0;
};

// The intersection run's point list: one entry per point emitted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One point emitted by the intersection run.
struct T1pField {
    double x = 0;
    double y = 0;
    int32_t mode = 0;
};

// The run's point list. Its length grows in blocks of 100 entries; each block is held
// on its own, so growing never copies the points already recorded nor holds them twice
// (a single array would briefly need old and new copies: about 120 MB at 1.8 million points).
class T1pList {
public:
    static constexpr size_t kBlock = 100;
    size_t size() const { return Blocks.size() * kBlock; }
    bool empty() const { return Blocks.empty(); }
    // Grows to at least n entries (new ones zero); 0 empties the list and frees it.
    void resize(size_t n) {
        if (n == 0) {
            std::vector<std::unique_ptr<T1pField[]>>().swap(Blocks);
            return;
        }
        while (size() < n) Blocks.push_back(std::make_unique<T1pField[]>(kBlock));
    }
    T1pField& operator[](size_t i) { return Blocks[i / kBlock][i % kBlock]; }
    const T1pField& operator[](size_t i) const { return Blocks[i / kBlock][i % kBlock]; }

private:
    std::vector<std::unique_ptr<T1pField[]>> Blocks;
};

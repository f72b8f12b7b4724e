#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace magicshop {

// A set of object ids in one flat table (open addressing, linear probing), so that putting an
// object into a pool and taking it out again allocates nothing once the table has grown to the
// pool's size. Object ids are never 0; 0 marks a free slot.
class IdleIdSet {
public:
    bool Contains(int id) const;
    void Insert(int id);
    void Erase(int id);
    size_t Size() const { return size_; }
    size_t Capacity() const { return slots_.size(); }

    // The slot where the probe run of `id` starts in a table of `capacity` slots (a power of two).
    static size_t HomeSlot(int id, size_t capacity);

private:
    size_t SlotOf(int id) const;
    void Grow();

    std::vector<int> slots_;  // capacity a power of two, or empty
    size_t size_ = 0;
};

}  // namespace magicshop

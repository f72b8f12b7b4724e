#include "core/pool/IdleIdSet.h"

#include <bit>
#include <utility>

namespace magicshop {

namespace {
constexpr int kFree = 0;

}  // namespace

// Fibonacci hashing: the top bits of the id times 2^32 / golden ratio. Ids of one kind's copies
// come in steps (each copy's objects and components take ids in turn); the top bits spread any
// step evenly, where the low bits would pile steps of a power of two onto one slot.
size_t IdleIdSet::HomeSlot(int id, size_t capacity) {
    int bits = std::countr_zero(capacity);
    if (bits == 0) return 0;
    return static_cast<size_t>((static_cast<std::uint32_t>(id) * 0x9E3779B9u) >> (32 - bits));
}

size_t IdleIdSet::SlotOf(int id) const {
    size_t mask = slots_.size() - 1;
    size_t i = HomeSlot(id, slots_.size());
    while (slots_[i] != kFree && slots_[i] != id) i = (i + 1) & mask;
    return i;
}

bool IdleIdSet::Contains(int id) const {
    if (slots_.empty() || id == kFree) return false;
    return slots_[SlotOf(id)] == id;
}

void IdleIdSet::Insert(int id) {
    if (id == kFree) return;
    // At most half full, so that probes stay short.
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    size_t i = SlotOf(id);
    if (slots_[i] == id) return;
    slots_[i] = id;
    ++size_;
}

void IdleIdSet::Erase(int id) {
    if (slots_.empty() || id == kFree) return;
    size_t mask = slots_.size() - 1;
    size_t hole = SlotOf(id);
    if (slots_[hole] != id) return;
    slots_[hole] = kFree;
    --size_;
    // Shift back the entries after the hole whose probe sequence passes over it, so that every
    // entry stays reachable from its home slot without tombstones.
    for (size_t next = (hole + 1) & mask; slots_[next] != kFree; next = (next + 1) & mask) {
        size_t home = HomeSlot(slots_[next], slots_.size());
        bool reachesHole = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
        if (reachesHole) {
            slots_[hole] = slots_[next];
            slots_[next] = kFree;
            hole = next;
        }
    }
}

void IdleIdSet::Grow() {
    std::vector<int> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, kFree);
    size_ = 0;
    for (int id : old)
        if (id != kFree) Insert(id);
}

}  // namespace magicshop

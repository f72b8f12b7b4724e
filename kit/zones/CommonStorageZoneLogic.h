#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "kit/zones/BaseStorageZoneLogic.h"
#include "kit/zones/GridZonePattern.h"

namespace magicshop {

// The standard zone contents: the owner's item list, oldest first, filled up to the capacity and
// emptied from the end (items leave in reverse order of arrival), with slot positions from a grid.
//
// The list is the owner's own (shared, not copied): owner and logic always see the same contents.
// Slot positions are computed once, when first asked for, and kept: a grid whose center moves
// later keeps its slots until RefreshPattern.
template <typename TContent>
class CommonStorageZoneLogic : public BaseStorageZoneLogic<TContent> {
    using Base = BaseStorageZoneLogic<TContent>;

public:
    using typename Base::List;

    static constexpr std::string_view NotInitialized = "Zone not isInitialized!";

    CommonStorageZoneLogic(std::shared_ptr<List> containedObjects, int capacity, GridZonePattern pattern)
        : containedObjects_(containedObjects ? std::move(containedObjects) : std::make_shared<List>()),
          pattern_(std::move(pattern)) {
        this->SetCapacity(capacity);
        this->isInitialized = true;
    }

    int ObjectsCount() const override {
        return containedObjects_ ? static_cast<int>(containedObjects_->size()) : 0;
    }
    bool CanReplenish() const override { return ObjectsCount() < this->Capacity(); }
    bool HasObject() const override { return ObjectsCount() > 0; }
    std::shared_ptr<List> ContainedObjects() const override {
        return containedObjects_ ? containedObjects_ : std::make_shared<List>();
    }

    // Appends the item and raises ReplenishedCallback; false when the list is at capacity.
    bool TryReplenish(const engine::Ref<TContent>& target) override {
        if (!CheckInitialized()) return false;
        if (ObjectsCount() >= this->Capacity()) return false;
        containedObjects_->push_back(target);
        this->ReplenishedCallback.Invoke();
        return true;
    }

    // Removes the most recent item and raises SentCallback; false (and an empty result) when
    // there is none.
    bool TryPopObject(engine::Ref<TContent>& result) override {
        result.Reset();
        if (!CheckInitialized()) return false;
        if (containedObjects_->empty()) return false;
        result = containedObjects_->back();
        containedObjects_->pop_back();
        this->SentCallback.Invoke();
        return true;
    }

    // The world position of slot `index`; -1 stands for the next free slot (ObjectsCount).
    engine::Vector3 GetItemPosition(int index) override {
        if (!CheckInitialized()) return engine::Vector3::Zero();
        if (index == -1) index = ObjectsCount();
        if (index < 0) {
            engine::Log::Warning("Slot " + std::to_string(index) + " is not a slot of the zone.");
            return engine::Vector3::Zero();
        }
        FillPositionsUpTo(index);
        return containedObjectsPositions_[static_cast<size_t>(index)];
    }

    // Takes a new grid: the slot cache is cleared and refilled up to the last occupied slot.
    // Items already in place are not moved.
    void RefreshPattern(GridZonePattern newPattern) {
        if (!CheckInitialized()) return;
        pattern_ = std::move(newPattern);
        containedObjectsPositions_.clear();
        if (ObjectsCount() > 0) FillPositionsUpTo(ObjectsCount() - 1);
    }

    const GridZonePattern& Pattern() const { return pattern_; }
    // Slots computed so far.
    size_t CachedPositionsCount() const { return containedObjectsPositions_.size(); }

protected:
    // For subclasses that set themselves up later: not initialised until they set isInitialized
    // (with the list, capacity and pattern in place).
    CommonStorageZoneLogic() = default;

    void SetContents(std::shared_ptr<List> containedObjects, GridZonePattern pattern) {
        containedObjects_ = std::move(containedObjects);
        pattern_ = std::move(pattern);
        containedObjectsPositions_.clear();
    }

private:
    bool CheckInitialized() const {
        if (this->isInitialized && containedObjects_) return true;
        engine::Log::Warning(NotInitialized);
        return false;
    }

    void FillPositionsUpTo(int index) {
        while (static_cast<int>(containedObjectsPositions_.size()) <= index)
            containedObjectsPositions_.push_back(
                pattern_.GetPosition(static_cast<int>(containedObjectsPositions_.size())));
    }

    std::shared_ptr<List> containedObjects_;
    std::vector<engine::Vector3> containedObjectsPositions_;
    GridZonePattern pattern_;
};

}  // namespace magicshop

#pragma once
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace magicshop {

// The contents of a zone as a plain object: an ordered list of items up to a capacity. This base
// stores the capacity and answers every other operation with its neutral value; concrete logics
// give the contents. Items are kept through checked handles, so a destroyed item reads dead.
template <typename TContent>
class BaseStorageZoneLogic {
public:
    using List = std::vector<engine::Ref<TContent>>;

    BaseStorageZoneLogic() = default;
    virtual ~BaseStorageZoneLogic() = default;
    BaseStorageZoneLogic(const BaseStorageZoneLogic&) = delete;
    BaseStorageZoneLogic& operator=(const BaseStorageZoneLogic&) = delete;

    // Raised after an item was added, and after one was removed.
    engine::Event<> ReplenishedCallback;
    engine::Event<> SentCallback;

    virtual int Capacity() const { return capacity_; }
    virtual void SetCapacity(int value) { capacity_ = value; }
    virtual int ObjectsCount() const { return 0; }
    virtual bool CanReplenish() const { return false; }
    virtual bool HasObject() const { return false; }
    virtual std::shared_ptr<List> ContainedObjects() const { return std::make_shared<List>(); }
    virtual bool TryReplenish(const engine::Ref<TContent>& target) { return false; }
    virtual bool TryPopObject(engine::Ref<TContent>& result) {
        result.Reset();
        return false;
    }
    virtual engine::Vector3 GetItemPosition(int index) { return engine::Vector3::Zero(); }
    virtual void RefreshCapacity(int newValue) { SetCapacity(newValue); }

    bool IsInitialized() const { return isInitialized; }

protected:
    // Set by the concrete logic once it is set up; its operations refuse to work before.
    bool isInitialized = false;

private:
    int capacity_ = 0;
};

}  // namespace magicshop

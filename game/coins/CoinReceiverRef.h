#pragma once
#include <memory>

#include "engine/scene/Object.h"
#include "game/coins/ICoinReceiever.h"

namespace magicshop {

// A handle to a coin receiver that knows when the receiver is gone: a plain receiver once it is
// deleted (its life token expires), a component receiver also as soon as the engine destroys it.
class CoinReceiverRef {
public:
    CoinReceiverRef() = default;
    CoinReceiverRef(ICoinReceiever* receiver) { Reset(receiver); }

    void Reset(ICoinReceiever* receiver = nullptr) {
        ptr_ = receiver;
        life_ = receiver ? receiver->LifeToken() : std::weak_ptr<const void>();
        engineObject_ = receiver ? dynamic_cast<const engine::Object*>(receiver) : nullptr;
        engineLife_ = engineObject_ ? engineObject_->weak_from_this() : std::weak_ptr<const engine::Object>();
    }

    bool IsEmpty() const { return ptr_ == nullptr; }
    bool IsAlive() const {
        if (ptr_ == nullptr || life_.expired()) return false;
        if (engineObject_ == nullptr) return true;
        return !engineLife_.expired() && !engineObject_->IsDestroyed();
    }
    // The receiver while it lives; nullptr when empty or gone.
    ICoinReceiever* Get() const { return IsAlive() ? ptr_ : nullptr; }
    // The receiver it was set to, live or gone: only to compare or to name it to its owner.
    ICoinReceiever* Raw() const { return ptr_; }
    // Compares by the receiver it was set to, live or gone.
    bool Is(const ICoinReceiever* receiver) const { return ptr_ != nullptr && ptr_ == receiver; }

private:
    ICoinReceiever* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
    const engine::Object* engineObject_ = nullptr;
    std::weak_ptr<const engine::Object> engineLife_;
};

}  // namespace magicshop

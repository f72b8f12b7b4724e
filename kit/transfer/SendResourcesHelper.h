#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "kit/resources/IBaseResource.h"
#include "kit/resources/ResourceType.h"
#include "kit/transfer/BaseTransferHelper.h"
#include "kit/transfer/FindResourceStrategies.h"
#include "kit/transfer/FindResourceStrategyType.h"
#include "kit/zones/IReceiver.h"

namespace magicshop {

// Hands the owner's items to receivers, one at a time on the PaymentConfig cadence: each pass in
// which a receiver has room picks an item of a kind it accepts from the owner's list and gives it
// over.
class SendResourcesHelper : public BaseTransferHelper<IReceiver<IBaseResource, ResourceType>> {
public:
    using Receiver = IReceiver<IBaseResource, ResourceType>;
    using ItemCheck = std::function<bool(const engine::Ref<IBaseResource>&)>;
    using TypesFilter = std::function<std::vector<ResourceType>(const std::vector<ResourceType>&)>;

    static constexpr const char* kIndexBelowZero = "Index can not be less than zero.";
    static constexpr const char* kIndexBeyondLast = "The index must not be greater than last list index.";

    SendResourcesHelper(engine::Component* container, std::shared_ptr<PaymentConfig> paymentConfig,
                        std::shared_ptr<ResourceList> resourcesList,
                        CheckCanExecute checkCanExecute = nullptr);

    // Raised just before an item is handed over, and right after.
    engine::Event<engine::Ref<IBaseResource>, Receiver*> ResourcePreSentCallback;
    engine::Event<engine::Ref<IBaseResource>> ResourceSentCallback;

    // A per-item veto: a refused item stays with the owner.
    void SetCheckingBeforeResourceSentDelegate(ItemCheck value) {
        isCheckingBeforeResourceSentDelegateSet_ = static_cast<bool>(value);
        checkingBeforeResourceSentDelegate_ = std::move(value);
    }
    void ClearCheckingBeforeResourceSentDelegate() { SetCheckingBeforeResourceSentDelegate(nullptr); }
    bool IsCheckingBeforeResourceSentDelegateSet() const { return isCheckingBeforeResourceSentDelegateSet_; }

    // A filter of the receiver's accepted kinds, applied before the search.
    void SetValidateCalculatedResourceTypesDelegate(TypesFilter value) {
        isValidateCalculatedResourceTypesDelegateSet_ = static_cast<bool>(value);
        validateCalculatedResourceTypesDelegate_ = std::move(value);
    }
    void ClearValidateCalculatedResourceTypesDelegate() {
        SetValidateCalculatedResourceTypesDelegate(nullptr);
    }
    bool IsValidateCalculatedResourceTypesDelegateSet() const {
        return isValidateCalculatedResourceTypesDelegateSet_;
    }

    // The search direction; Forward at construction.
    FindResourceStrategyType GetFindResourceStrategyType() const { return findResourceStrategyType_; }
    void SetFindResourceStrategyType(FindResourceStrategyType value) { findResourceStrategyType_ = value; }

    // One send attempt to the receiver: what its TryReceive returned, false when nothing was
    // handed over. The item leaves the owner's list as it is handed over; one that the receiver
    // refuses goes back to its place in the list, and ResourceSentCallback is not raised for it.
    bool TrySendOne(Receiver& receiver);
    // Hands the item at `index` of the owner's list to the receiver (the attempt's last step).
    bool TrySendAt(int index, Receiver& receiver);

    const FindResourceStrategies& Strategies() const { return findResourceStrategies_; }

protected:
    engine::Routine WorkingRoutine(Receiver* receiver) override;
    void OnResourcesListReplaced() override { findResourceStrategies_.SetResourcesList(resourcesList); }

private:
    FindResourceStrategies findResourceStrategies_;
    FindResourceStrategyType findResourceStrategyType_ = FindResourceStrategyType::Forward;
    ItemCheck checkingBeforeResourceSentDelegate_;
    bool isCheckingBeforeResourceSentDelegateSet_ = false;
    TypesFilter validateCalculatedResourceTypesDelegate_;
    bool isValidateCalculatedResourceTypesDelegateSet_ = false;
};

}  // namespace magicshop

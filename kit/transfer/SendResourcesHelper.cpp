/*
 * Runs one routine per receiver: on each pass with room, TrySendOne asks the veto and finds an
 * index, and TrySendAt moves the item. The finder and the base class must hold the same list,
 * since an index found in one is used in the other.
 */
#include "kit/transfer/SendResourcesHelper.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/base/Log.h"

namespace magicshop {

SendResourcesHelper::SendResourcesHelper(engine::Component* container, std::shared_ptr<PaymentConfig> config,
                                         std::shared_ptr<ResourceList> list, CheckCanExecute checkCanExecute)
    : findResourceStrategies_(list) {
    // The veto is in place before RequiredInit, which also hands its list to the finder through
    // OnResourcesListReplaced. That matters for a null list, which RequiredInit replaces with a
    // new one.
    SetCheckCanExecuteDelegate(std::move(checkCanExecute));
    RequiredInit(container, std::move(config), std::move(list));
}

engine::Routine SendResourcesHelper::WorkingRoutine(Receiver* receiver) {
    const ObjectSlot partner = ObjectSlot::From(receiver);
    int passes = 0;
    while (true) {
        // An empty or destroyed receiver ends the transfer.
        Receiver* live = partner.Get<Receiver>();
        if (live == nullptr) co_return;
        if (live->CanReceive()) {
            // Every pass with room counts, whether or not an item was found.
            TrySendOne(*live);
            // With a default wait of 1.0, a step of 0.1 and a minimum of 0.5, the first counted
            // pass waits 0.9 and the fifth and later ones 0.5. A full receiver leaves the count as
            // it is.
            if (UseIncrementalTransfer) ++passes;
        }
        // Reached on every pass, even when nothing was sent; without it a full receiver would keep
        // the loop spinning.
        auto wait = engine::WaitForSeconds(CalculateCooldown(passes));
        co_await wait;
    }
}

bool SendResourcesHelper::TrySendOne(Receiver& receiver) {
    if (!CanExecute(&receiver)) return false;
    static const std::vector<ResourceType> kNoTypes;
    // The local pointer keeps the vector alive while types refers to it. A null result counts as
    // no accepted kinds.
    std::shared_ptr<std::vector<ResourceType>> accepted = receiver.GetAcceptedMatchers();
    const std::vector<ResourceType>& types = accepted ? *accepted : kNoTypes;
    int index = -1;
    if (isValidateCalculatedResourceTypesDelegateSet_) {
        std::vector<ResourceType> filtered = validateCalculatedResourceTypesDelegate_(types);
        if (!findResourceStrategies_.TryFindIndex(findResourceStrategyType_, filtered, index)) return false;
    } else if (!findResourceStrategies_.TryFindIndex(findResourceStrategyType_, types, index)) {
        return false;
    }
    return TrySendAt(index, receiver);
}

bool SendResourcesHelper::TrySendAt(int index, Receiver& receiver) {
    ResourceList& list = *resourcesList;
    if (index < 0) {
        engine::Log::Warning(kIndexBelowZero);
        return false;
    }
    if (index >= static_cast<int>(list.size())) {
        engine::Log::Warning(kIndexBeyondLast);
        return false;
    }
    // A copy, because handlers and the erase below can shift or remove the list entry.
    engine::Ref<IBaseResource> item = list[static_cast<size_t>(index)];
    if (isCheckingBeforeResourceSentDelegateSet_ && !checkingBeforeResourceSentDelegate_(item)) return false;
    ResourcePreSentCallback.Invoke(item, &receiver);
    // A handler may have changed the list: the item is removed where it is now.
    std::ptrdiff_t at = -1;
    // If index was 2 and a handler removed entry 0, the item is found again at 1. If it has left
    // the list, at stays -1 and nothing is erased.
    if (index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)] == item) {
        at = index;
    } else if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) {
        at = it - list.begin();
    }
    if (at >= 0) list.erase(list.begin() + at);
    // The list may have shrunk during the call, so the return position is capped at its end: an
    // item from 4 goes to 2 when two are left.
    if (!receiver.TryReceive(item)) {
        // A refused item stays the owner's, where it was: otherwise it would belong to nobody.
        if (at >= 0) list.insert(list.begin() + std::min<std::ptrdiff_t>(at, std::ssize(list)), item);
        return false;
    }
    ResourceSentCallback.Invoke(item);
    return true;
}

}  // namespace magicshop

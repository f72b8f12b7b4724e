#include "kit/transfer/AcceptResourcesHelper.h"

#include <algorithm>
#include <utility>

#include "kit/resources/IResourceExtensions.h"

namespace magicshop {

AcceptResourcesHelper::AcceptResourcesHelper(engine::Component* container,
                                             std::shared_ptr<PaymentConfig> config,
                                             std::shared_ptr<ResourceList> list,
                                             std::shared_ptr<ResourceList> fliedResourcesList,
                                             engine::Transform* resourceFlyingTarget,
                                             CheckCanExecute checkCanExecute)
    : fliedResourcesList_(fliedResourcesList ? std::move(fliedResourcesList)
                                             : std::make_shared<ResourceList>()),
      resourceFlyingTarget_(resourceFlyingTarget),
      self_(std::make_shared<AcceptResourcesHelper*>(this)) {
    SetCheckCanExecuteDelegate(std::move(checkCanExecute));
    RequiredInit(container, std::move(config), std::move(list));
}

engine::Routine AcceptResourcesHelper::WorkingRoutine(Sender* sender) {
    const ObjectSlot partner = ObjectSlot::From(sender);
    int movedItems = 0;
    while (true) {
        // An empty or destroyed sender ends the transfer.
        Sender* live = partner.Get<Sender>();
        if (live == nullptr) co_return;
        if (live->HasObject() && TryAcceptOne(*live) && UseIncrementalTransfer) ++movedItems;
        auto wait = engine::WaitForSeconds(CalculateCooldown(movedItems));
        co_await wait;
    }
}

bool AcceptResourcesHelper::TryAcceptOne(Sender& sender) {
    if (!CanExecute(&sender)) return false;
    engine::Ref<IBaseResource> item;
    if (!sender.TryPop(item)) return false;
    AcceptResource(item);
    return true;
}

void AcceptResourcesHelper::AcceptResource(const engine::Ref<IBaseResource>& item) {
    ResourceAcceptStartedCallback.Invoke(item);
    // The lists as they are now: a later RequiredInit does not redirect items already flying.
    std::shared_ptr<ResourceList> flying = fliedResourcesList_;
    std::shared_ptr<ResourceList> landed = resourcesList;
    flying->push_back(item);

    auto land = [flying, item] {
        auto it = std::find(flying->begin(), flying->end(), item);
        if (it != flying->end()) flying->erase(it);
    };
    std::weak_ptr<AcceptResourcesHelper*> owner = self_;
    IBaseResource* live = item.Get();
    engine::Transform* target = resourceFlyingTarget_.Get();
    if (live == nullptr || target == nullptr) {
        // Nothing can fly (the item is gone, or there is no target to fly to): a live item lands
        // at once, so that it is not lost between the sender and the owner.
        if (live == nullptr) EngineObjectExtension::LogIfNull(item);
        if (target == nullptr) EngineObjectExtension::LogIfNull(resourceFlyingTarget_);
        land();
        if (live == nullptr) return;
        landed->push_back(item);
        ResourceFlyingStartedCallback.Invoke(item);
        ResourceAcceptedCallback.Invoke(item);
        return;
    }

    std::shared_ptr<engine::Sequence> flight =
        IResourceExtensions::DynamicJumpTo(*live, *target, Config().ResourceJumpDuration());
    flight->SetLink(live->gameObject(), engine::LinkBehaviour::KillOnDestroy);
    auto completed = std::make_shared<bool>(false);
    flight->OnComplete([land, landed, item, owner, completed] {
        *completed = true;
        land();
        landed->push_back(item);
        if (std::shared_ptr<AcceptResourcesHelper*> helper = owner.lock())
            (*helper)->ResourceAcceptedCallback.Invoke(item);
    });
    // An item destroyed on its way never lands; it leaves the flight list so that the owner does
    // not count it against its capacity for ever.
    flight->OnKill([land, completed] {
        if (!*completed) land();
    });
    ResourceFlyingStartedCallback.Invoke(item);
}

}  // namespace magicshop

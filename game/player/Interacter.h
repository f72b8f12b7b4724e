#pragma once
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/physics/Collider.h"
#include "game/player/IInteractable.h"
#include "game/player/IResourcesInteracter.h"
#include "game/player/InterfaceRef.h"
#include "kit/physics/TriggerListener.h"

namespace magicshop {

// The part of a character that notices interaction zones by touch. A zone counts when the body
// that enters the character's trigger volume is itself a trigger and its object carries an
// IInteractable: the zone is told first, then remembered until the body leaves or the interacter
// is disabled. This base moves nothing; StorageZoneInteracter gives the item operations their
// meaning.
class Interacter : public TriggerListener, public IResourcesInteracter {
public:
    static constexpr std::string_view EnterError =
        "Collision enter error, *gameobject disabled and enabled at trigger zone";
    static constexpr std::string_view ExitError =
        "Collision exit error, *gameobject disabled at trigger zone";

    Interacter();

    engine::Event<engine::Ref<IBaseResource>>& ReceivedResourceCallback() override {
        return receivedResourceCallback_;
    }
    engine::Event<engine::Ref<IBaseResource>>& SentResourceCallback() override {
        return sentResourceCallback_;
    }
    engine::Event<>& StoppedSendResourcesCallback() override { return stoppedSendResourcesCallback_; }
    engine::Event<>& StoppedReceiveResourcesCallback() override { return stoppedReceiveResourcesCallback_; }

    engine::GameObject* CacheSceneObject() override { return gameObject(); }
    engine::Transform* CacheTransform() override { return transform(); }

    bool StartReceiveResources(IResourceSender* sender) override { return false; }
    bool StartSendResources(IResourceReceiver* receiver) override { return false; }
    void StopReceiveResources(IResourceSender* sender) override {}
    void StopSendResources(IResourceReceiver* receiver) override {}

    // Whether a live zone is touched: a zone destroyed under the actor (a finished building
    // site) reports no exit, and no longer counts.
    bool IsInteracting() const {
        ForgetDestroyed();
        return !interactables.empty();
    }
    // The live zones touched, in the order they were entered.
    const std::vector<InterfaceRef<IInteractable>>& Interactables() const {
        ForgetDestroyed();
        return interactables;
    }

protected:
    void OnDisable() override;

    // Pruned of destroyed zones whenever it is read.
    mutable std::vector<InterfaceRef<IInteractable>> interactables;

private:
    void HandleTriggerEnter(engine::Collider& other);
    void HandleTriggerExit(engine::Collider& other);
    static IInteractable* FindInteractable(engine::Collider& other);
    int IndexOf(const IInteractable* zone) const;
    // Zones destroyed while touched can no longer report their exit; they are forgotten.
    void ForgetDestroyed() const;

    engine::Event<engine::Ref<IBaseResource>> receivedResourceCallback_;
    engine::Event<engine::Ref<IBaseResource>> sentResourceCallback_;
    engine::Event<> stoppedSendResourcesCallback_;
    engine::Event<> stoppedReceiveResourcesCallback_;
};

}  // namespace magicshop

#pragma once
#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "game/player/IInteracter.h"
#include "kit/resources/IBaseResource.h"
#include "kit/zones/IResourceReceiver.h"
#include "kit/zones/IResourceSender.h"

namespace magicshop {

// An actor that carries items and moves them to and from storages, one at a time.
class IResourcesInteracter : public IInteracter {
public:
    // An item came into the actor's backpack.
    virtual engine::Event<engine::Ref<IBaseResource>>& ReceivedResourceCallback() = 0;
    // An item left the backpack for a receiver.
    virtual engine::Event<engine::Ref<IBaseResource>>& SentResourceCallback() = 0;
    // A sending run ended by itself (backpack empty or receiver full).
    virtual engine::Event<>& StoppedSendResourcesCallback() = 0;
    // A receiving run ended by itself (backpack full).
    virtual engine::Event<>& StoppedReceiveResourcesCallback() = 0;

    virtual bool StartReceiveResources(IResourceSender* sender) = 0;
    virtual bool StartSendResources(IResourceReceiver* receiver) = 0;
    virtual void StopReceiveResources(IResourceSender* sender) = 0;
    virtual void StopSendResources(IResourceReceiver* receiver) = 0;
};

}  // namespace magicshop

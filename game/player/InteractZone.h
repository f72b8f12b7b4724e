#pragma once
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "game/player/IInteractable.h"

namespace magicshop {

// A trigger volume at a station that characters interact with by touch. It announces each actor
// that starts or stops touching it; the storage zones below act on that, and other stations (the
// cashbox, fireplaces, highlights) subscribe to the two events directly.
class InteractZone : public engine::Component, public IInteractable {
public:
    InteractZone() { RequestFrameCalls(0); }

    engine::Event<IInteracter*> StartInteractCallback;
    engine::Event<IInteracter*> StopInteractCallback;

    void StartInteracting(IInteracter* interacter) override { StartInteractCallback.Invoke(interacter); }
    void StopInteracting(IInteracter* interacter) override { StopInteractCallback.Invoke(interacter); }
};

}  // namespace magicshop

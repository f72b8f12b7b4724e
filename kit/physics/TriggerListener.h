#pragma once
#include "engine/base/Event.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace magicshop {

// Turns the physics notifications of its object's trigger volume into events: a body entering
// raises TriggerEnterCallback with that body's collider, a body leaving TriggerExitCallback.
// Nothing happens while nobody subscribes. Subclasses (the interacters, the shop opener)
// subscribe their own handlers.
class TriggerListener : public engine::Component {
public:
    engine::Event<engine::Collider&> TriggerEnterCallback;
    engine::Event<engine::Collider&> TriggerExitCallback;

protected:
    void OnTriggerEnter(engine::Collider& other) final;
    void OnTriggerExit(engine::Collider& other) final;
};

}  // namespace magicshop

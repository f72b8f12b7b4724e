#pragma once
#include "engine/base/Event.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"

namespace magicshop {

// Turns the contact notifications of its object's solid colliders into events: a body starting
// to touch raises CollisionEnterCallback with the collision record, one that stops touching
// CollisionExitCallback. The record is valid during the raise only.
class CollisionListener : public engine::Component {
public:
    engine::Event<engine::Collision&> CollisionEnterCallback;
    engine::Event<engine::Collision&> CollisionExitCallback;

protected:
    void OnCollisionEnter(engine::Collision& collision) final;
    void OnCollisionExit(engine::Collision& collision) final;
};

}  // namespace magicshop

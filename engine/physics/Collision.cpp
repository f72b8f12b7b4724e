/*
 * Reaches the other side's object and transform through its collider, out of line because the
 * header only forward-declares Collider.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace engine {

GameObject& Collision::GetGameObject() const {
    return other_->GetGameObject();
}
Transform& Collision::GetTransform() const {
    return other_->GetTransform();
}

}  // namespace engine

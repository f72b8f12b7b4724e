/*
 * Forwards the engine's collision callbacks straight to subscribers, passing the same record on by
 * reference.
 */
#include "kit/physics/CollisionListener.h"

namespace magicshop {

void CollisionListener::OnCollisionEnter(engine::Collision& collision) {
    CollisionEnterCallback.Invoke(collision);
}
void CollisionListener::OnCollisionExit(engine::Collision& collision) {
    CollisionExitCallback.Invoke(collision);
}

}  // namespace magicshop

/*
 * Passes each physics trigger notification straight on to the matching public event, in the same
 * call.
 */
#include "kit/physics/TriggerListener.h"

namespace magicshop {

void TriggerListener::OnTriggerEnter(engine::Collider& other) {
    TriggerEnterCallback.Invoke(other);
}
void TriggerListener::OnTriggerExit(engine::Collider& other) {
    TriggerExitCallback.Invoke(other);
}

}  // namespace magicshop

/*
 * Keeps the queue and the id set in step.
 */
#include "core/pool/Pool.h"

namespace magicshop {

// Check Contains first: a second entry for one object would outlast its id, which the first
// Dequeue erases.
void Pool::Enqueue(engine::GameObject& object) {
    objects_.push_back(Idle{engine::Ref<engine::GameObject>(&object), object.InstanceId()});
    idleIds_.Insert(object.InstanceId());
}

engine::Ref<engine::GameObject> Pool::Dequeue() {
    if (objects_.empty()) return {};
    Idle head = std::move(objects_.front());
    objects_.pop_front();
    idleIds_.Erase(head.id);
    return head.object;
}

}  // namespace magicshop

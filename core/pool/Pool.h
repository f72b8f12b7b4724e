#pragma once
#include <cstddef>
#include <deque>

#include "core/pool/IdleIdSet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace magicshop {

// The idle objects of one kind, first in first out, and the scene object under which the kind's
// new copies are made.
//
// Besides the queue the pool keeps the ids of the objects in it, so that asking whether an
// object is already idle costs one probe of a flat table instead of a walk of the queue: returning ten
// thousand objects one after another would otherwise take quadratic time. Ids are never reused,
// so an idle object destroyed by someone else cannot be mistaken for a later one.
class Pool {
public:
    explicit Pool(engine::Transform* container) : container_(container) {}

    // Empty or dead once the container object is gone.
    const engine::Ref<engine::Transform>& Container() const { return container_; }

    size_t Count() const { return objects_.size(); }
    bool IsEmpty() const { return objects_.empty(); }
    // The idle object at a place of the queue (0 is the head); dead if destroyed while idle.
    const engine::Ref<engine::GameObject>& ObjectAt(size_t position) const {
        return objects_[position].object;
    }
    bool Contains(const engine::GameObject& object) const { return idleIds_.Contains(object.InstanceId()); }

    // Puts the object at the tail of the queue.
    void Enqueue(engine::GameObject& object);
    // Takes the object at the head (live, or destroyed meanwhile); empty when the queue is.
    engine::Ref<engine::GameObject> Dequeue();

private:
    struct Idle {
        engine::Ref<engine::GameObject> object;
        int id;  // kept apart: a destroyed object's memory may be gone when it leaves the queue
    };

    engine::Ref<engine::Transform> container_;
    std::deque<Idle> objects_;
    IdleIdSet idleIds_;
};

}  // namespace magicshop

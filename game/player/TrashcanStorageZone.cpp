/*
 * Accepts an item by sending it on a short jump into the can and handing it to the object pool on
 * landing. TryReceive answers as soon as the jump starts; the pooling and the received event
 * follow later, in the completion callback.
 */
#include "game/player/TrashcanStorageZone.h"

#include <memory>

#include "core/extensions/EngineObjectExtension.h"
#include "core/pool/ObjectPooler.h"
#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "engine/tweens/Tweens.h"
#include "kit/resources/IResourceExtensions.h"

namespace magicshop {

bool TrashcanStorageZone::TryReceive(const engine::Ref<IBaseResource>& target) {
    if (EngineObjectExtension::LogIfNull(target)) return false;
    // A can without its centre swallows items at its own place.
    engine::Transform* center = trashCenter.Get();
    engine::Vector3 into = center ? center->Position() : GetTransform().Position();
    std::shared_ptr<engine::Sequence> flight =
        IResourceExtensions::JumpTo(*target.Get(), into, trashJumpDuration);

    engine::Ref<TrashcanStorageZone> self(this);
    // The item and the can are held as references that are looked up again on landing, because
    // either may be destroyed during the jump.
    flight->OnComplete([self, target] {
        IBaseResource* item = target.Get();
        ObjectPooler* pooler = item ? ObjectPooler::Instance() : nullptr;
        if (pooler == nullptr ||
            !pooler->TrySendToPool(engine::Ref<engine::GameObject>(item->CacheSceneObject())))
            engine::Log::Error(SendToPoolError);
        // Raised even when pooling failed and the error was logged, provided the can still exists.
        if (TrashcanStorageZone* can = self.Get()) can->ReceivedCallback().Invoke();
    });
    return true;
}

bool TrashcanStorageZone::TryPop(engine::Ref<IBaseResource>& target) {
    // Cleared so that the caller is not left with an item from an earlier call.
    target.Reset();
    return false;
}

void TrashcanStorageZone::Fields(engine::FieldVisitor& visitor) {
    ImmutableStorageZone::Fields(visitor);
    engine::Visit(visitor, "trashJumpDuration", trashJumpDuration);
    engine::Visit(visitor, "trashCenter", trashCenter);
}

}  // namespace magicshop

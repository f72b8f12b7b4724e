/*
 * Runs one packing job at a time, with a live box handle as the busy mark. Boxing takes a box from
 * the pool, starts the customer's sending run and listens for its end. Meanwhile TryReceive
 * shrinks the arriving items into the table and returns them to the pool. When the run stops,
 * CompleteBoxing clears the job and passes the box on.
 */
#include "game/player/ResourceBoxer.h"

#include "core/extensions/EngineObjectExtension.h"
#include "core/pool/ObjectPooler.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Tweens.h"
#include "kit/resources/IResourceExtensions.h"

namespace magicshop {

void ResourceBoxer::Boxing(IResourcesInteracter* interacter) {
    if (box.IsAlive()) {
        engine::Log::Warning(AlreadyInService);
        return;
    }
    if (interacter == nullptr) {
        engine::Log::Warning(NoInteracter);
        return;
    }
    ObjectPooler* pooler = ObjectPooler::Instance();
    engine::GameObject* boxObject = pooler ? pooler->GetObject(boxResourceType) : nullptr;
    if (boxObject == nullptr) return;  // the pool has said why
    auto* made = boxObject->GetComponent<IBaseResource>();
    if (made == nullptr) {
        engine::Log::Warning(
            engine::FormatMessage(BoxWithoutResource, {PooledObjectTypeName(boxResourceType)}));
        pooler->TrySendToPool(engine::Ref<engine::GameObject>(boxObject));
        return;
    }
    boxObject->GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    // Both handles are set before sending starts, so the boxer already counts as busy if the
    // customer calls back during the start. A refused start undoes them below.
    box.Reset(made);
    cacheInteracter.Reset(interacter);
    if (!interacter->StartSendResources(this)) {
        // An actor that moves no items would keep the boxer busy for ever.
        engine::Log::Warning(ClientSendsNothing);
        pooler->TrySendToPool(engine::Ref<engine::GameObject>(boxObject));
        box.Reset();
        cacheInteracter.Reset();
        return;
    }
    // Subscribed after the start has succeeded, so the early returns above have no subscription to
    // remove.
    interacter->StoppedSendResourcesCallback().Subscribe(this, &ResourceBoxer::CompleteBoxing);
}

bool ResourceBoxer::TryReceive(const engine::Ref<IBaseResource>& target) {
    if (EngineObjectExtension::LogIfNull(target)) return false;
    engine::Transform& transform = *target->CacheTransform();
    std::shared_ptr<engine::Sequence> packing =
        IResourceExtensions::JumpTo(*target.Get(), GetTransform().Position(), resourceJumpDuration);
    // Joined to the jump with the same duration, so the item reaches zero size as it arrives.
    packing->Join(engine::Tweens::Scale(transform, 0.0f, resourceJumpDuration));
    float duration = resourceJumpDuration;
    // Captures the item and the duration by value and not the boxer, so the callback still works
    // if the boxer is gone by then.
    packing->OnComplete([target, duration] {
        IBaseResource* item = target.Get();
        if (item == nullptr) return;
        if (ObjectPooler* pooler = ObjectPooler::Instance())
            pooler->TrySendToPool(engine::Ref<engine::GameObject>(item->CacheSceneObject()));
        engine::Tweens::Scale(*item->CacheTransform(), 1.0f, duration);
    });
    return true;
}

// The order matters: Unsubscribe needs the customer handle, so it comes before the resets, and the
// box is copied and cleared before the event, so a listener can call Boxing for the next customer
// at once.
void ResourceBoxer::CompleteBoxing() {
    Unsubscribe();
    engine::Ref<IBaseResource> packed = box;
    box.Reset();
    cacheInteracter.Reset();
    CompleteBoxingCallback.Invoke(packed);
}

void ResourceBoxer::Unsubscribe() {
    if (IResourcesInteracter* client = cacheInteracter.Get())
        client->StoppedSendResourcesCallback().Unsubscribe(this, &ResourceBoxer::CompleteBoxing);
}

void ResourceBoxer::OnDestroy() {
    // Otherwise the customer's event would keep a handler bound to a destroyed boxer.
    Unsubscribe();
}

void ResourceBoxer::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "boxResourceType", boxResourceType);
    // The list pointer is public and may have been set to null; the visit below dereferences it.
    if (!acceptedResourceTypes) acceptedResourceTypes = std::make_shared<std::vector<ResourceType>>();
    engine::Visit(visitor, "acceptedResourceTypes", *acceptedResourceTypes);
    engine::Visit(visitor, "resourceJumpDuration", resourceJumpDuration);
}

}  // namespace magicshop

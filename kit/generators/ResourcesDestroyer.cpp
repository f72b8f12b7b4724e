/*
 * Accepts resource items by starting a jump tween and finishing the work in its completion
 * callback, so a call returns long before the item is given up. The creator that takes items back
 * comes from the service registry, either through Init or on the first landing.
 */
#include "kit/generators/ResourcesDestroyer.h"

#include "core/extensions/EngineObjectExtension.h"
#include "core/registry/MC.h"
#include "engine/scene/GameObject.h"
#include "engine/serialization/MathFields.h"
#include "engine/tweens/Tweens.h"
#include "kit/resources/IResourceExtensions.h"

namespace magicshop {

void ResourcesDestroyer::Init() {
    MC::Instance()->GetSingleComponent(this, creator_);
}

engine::Transform* ResourcesDestroyer::CacheTransform() {
    if (!cacheTransform_.IsAlive()) cacheTransform_.Reset(transform());
    return cacheTransform_.Get();
}

bool ResourcesDestroyer::TryReceive(const engine::Ref<IBaseResource>& target) {
    if (EngineObjectExtension::LogIfNull(target)) return false;
    IBaseResource* item = target.Get();
    // Computed once per item: a destroyer at (2, 0, 1) with jumpOffset (0, 1, 0) gives (2, 1, 1),
    // and moving it mid-flight does not redirect the item.
    const engine::Vector3 landing = CacheTransform()->Position() + jumpOffset;
    std::shared_ptr<engine::Sequence> flight =
        IResourceExtensions::JumpTo(*item, landing, resourceJumpDuration);

    // The destroyer may be gone by the time the item lands; then the item stays where it fell.
    engine::Ref<ResourcesDestroyer> self(this);
    engine::Ref<engine::GameObject> itemObject(item->CacheSceneObject());
    flight->OnComplete([self, itemObject] {
        ResourcesDestroyer* destroyer = self.Get();
        if (destroyer == nullptr) return;
        // A destroyer used before Init looks its creator up now (a miss is logged there).
        if (!destroyer->creator_) destroyer->Init();
        if (destroyer->creator_) destroyer->creator_->Destroy(itemObject);
        destroyer->receivedCallback_.Invoke();
    });
    return true;
}

void ResourcesDestroyer::Fields(engine::FieldVisitor& visitor) {
    // The list is a public shared pointer that may have been set to null, and the next line
    // dereferences it.
    if (!acceptedResourcesTypes) acceptedResourcesTypes = std::make_shared<std::vector<ResourceType>>();
    engine::Visit(visitor, "acceptedResourcesTypes", *acceptedResourcesTypes);
    engine::Visit(visitor, "resourceJumpDuration", resourceJumpDuration);
    engine::Visit(visitor, "jumpOffset", jumpOffset);
}

}  // namespace magicshop

#include "kit/zones/ResourcesZone.h"

#include <utility>

#include "core/extensions/EngineObjectExtension.h"
#include "engine/base/Log.h"
#include "engine/tweens/Tweens.h"
#include "kit/resources/IResourceExtensions.h"

namespace magicshop {

using Logic = CommonStorageZoneLogic<IBaseResource>;

bool ResourcesZone::CheckInitialized() const {
    if (logic) return true;
    engine::Log::Warning(Logic::NotInitialized);
    return false;
}

// The views of a zone its owner never set up read as an empty zone of capacity 0, without a
// message: they are polled every frame by interacters and labels.
int ResourcesZone::Capacity() const {
    return logic ? logic->Capacity() : 0;
}

void ResourcesZone::SetCapacity(int value) {
    if (CheckInitialized()) logic->RefreshCapacity(value);
}

int ResourcesZone::ObjectsCount() const {
    return logic ? logic->ObjectsCount() : 0;
}

bool ResourcesZone::CanReceive() const {
    return ObjectsCount() + fliedInResourcesNumber < Capacity();
}

bool ResourcesZone::HasObject() const {
    return logic && logic->HasObject();
}

std::shared_ptr<ResourceList> ResourcesZone::ContainedObjects() const {
    return logic ? logic->ContainedObjects() : std::make_shared<ResourceList>();
}

std::shared_ptr<std::vector<ResourceType>> ResourcesZone::GetAcceptedMatchers() {
    return acceptedResourceTypes;
}

void ResourcesZone::SetAcceptedResourceTypes(std::shared_ptr<std::vector<ResourceType>> types) {
    acceptedResourceTypes = std::move(types);
}

void ResourcesZone::Init(std::shared_ptr<ResourceList> list, int capacity) {
    defaultPattern = GridZonePattern(defaultPatternPreferences);
    logic = std::make_unique<Logic>(std::move(list), capacity, defaultPattern);
}

engine::Vector3 ResourcesZone::GetItemPosition() {
    return GetItemPosition(ObjectsCount() + fliedInResourcesNumber);
}

engine::Vector3 ResourcesZone::GetItemPosition(int index) {
    if (!CheckInitialized()) return engine::Vector3::Zero();
    return logic->GetItemPosition(index);
}

bool ResourcesZone::TryReceive(const engine::Ref<IBaseResource>& target) {
    if (!CheckInitialized()) return false;
    if (!CanReceive()) return false;
    if (EngineObjectExtension::LogIfNull(target)) return false;
    engine::Vector3 slot = GetItemPosition();
    std::shared_ptr<engine::Sequence> flight =
        IResourceExtensions::JumpTo(*target.Get(), slot, resourceJumpDuration);
    ++fliedInResourcesNumber;

    // The zone may be destroyed while the item flies; then the landing changes nothing.
    engine::Ref<ResourcesZone> self(this);
    auto landed = std::make_shared<bool>(false);
    flight->OnComplete([self, target, landed] {
        *landed = true;
        ResourcesZone* zone = self.Get();
        if (zone == nullptr) return;
        --zone->fliedInResourcesNumber;
        if (zone->logic) zone->logic->TryReplenish(target);
        zone->receivedCallback_.Invoke();
    });
    // A flight that never lands (the item was destroyed on the way) gives its slot back, so the
    // zone does not stay full of items that will never arrive.
    flight->OnKill([self, landed] {
        if (*landed) return;
        if (ResourcesZone* zone = self.Get()) --zone->fliedInResourcesNumber;
    });
    return true;
}

bool ResourcesZone::TryPop(engine::Ref<IBaseResource>& target) {
    target.Reset();
    if (!CheckInitialized()) return false;
    if (!logic->TryPopObject(target)) return false;
    sentCallback_.Invoke();
    return true;
}

void ResourcesZone::Fields(engine::FieldVisitor& visitor) {
    if (!acceptedResourceTypes) acceptedResourceTypes = std::make_shared<std::vector<ResourceType>>();
    engine::Visit(visitor, "acceptedResourceTypes", *acceptedResourceTypes);
    engine::Visit(visitor, "defaultPatternPreferences", defaultPatternPreferences);
    engine::Visit(visitor, "resourceJumpDuration", resourceJumpDuration);
}

}  // namespace magicshop

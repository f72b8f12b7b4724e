#pragma once
#include "core/registry/IComponents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "kit/zones/ResourcesZone.h"

namespace magicshop {

// The fill label above a storage: "items held/capacity", brought up to date whenever an item
// lands in the zone or leaves it. A capacity change alone shows at the next item movement.
// Registers itself among the many labels when created; the storage building calls Init.
class StorageCapacitySubscriber : public engine::Component, public IComponents {
public:
    StorageCapacitySubscriber() { RequestFrameCalls(0); }

    // Follows the zone's item movements and shows its fill at once. A second call leaves the
    // zone followed before.
    void Init();

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<ResourcesZone> resourcesZone;
    engine::Ref<engine::Text> capcityText;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateCapacityText();
    void Unsubscribe();

    engine::Ref<ResourcesZone> subscribedZone_;
};

}  // namespace magicshop

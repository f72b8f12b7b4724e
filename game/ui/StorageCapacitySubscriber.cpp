/*
 * Writes a zone's item count and capacity into a text label. Init subscribes UpdateCapacityText to
 * the zone's received and sent callbacks and calls it once directly, and Unsubscribe undoes this
 * on a repeated Init or on destruction.
 */
#include "game/ui/StorageCapacitySubscriber.h"

#include <string>

#include "core/extensions/EngineObjectExtension.h"
#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"

namespace magicshop {

void StorageCapacitySubscriber::Awake() {
    MC::Instance()->Add<StorageCapacitySubscriber>(this, SetMode::None);
}

void StorageCapacitySubscriber::Init() {
    Unsubscribe();
    // The old zone is already released here, so without a configured zone the label follows
    // nothing and keeps its last text.
    if (EngineObjectExtension::LogIfNull(resourcesZone)) return;
    ResourcesZone& zone = *resourcesZone.Get();
    zone.ReceivedCallback().Subscribe(this, &StorageCapacitySubscriber::UpdateCapacityText);
    zone.SentCallback().Subscribe(this, &StorageCapacitySubscriber::UpdateCapacityText);
    // Remembered apart from the editor setting, so Unsubscribe reaches the zone really subscribed
    // to even if resourcesZone is reassigned. It must be set before the update below, which reads
    // it.
    subscribedZone_ = resourcesZone;
    UpdateCapacityText();
}

void StorageCapacitySubscriber::UpdateCapacityText() {
    ResourcesZone* zone = subscribedZone_.Get();
    engine::Text* text = capcityText.Get();
    if (zone == nullptr || text == nullptr) return;
    // Three items in a zone of ten give "3/10".
    text->SetText(engine::FormatMessage(
        "{0}/{1}", {std::to_string(zone->ObjectsCount()), std::to_string(zone->Capacity())}));
}

void StorageCapacitySubscriber::Unsubscribe() {
    if (ResourcesZone* zone = subscribedZone_.Peek()) {
        zone->ReceivedCallback().Unsubscribe(this, &StorageCapacitySubscriber::UpdateCapacityText);
        zone->SentCallback().Unsubscribe(this, &StorageCapacitySubscriber::UpdateCapacityText);
    }
    subscribedZone_.Reset();
}

void StorageCapacitySubscriber::OnDestroy() {
    Unsubscribe();
}

void StorageCapacitySubscriber::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "resourcesZone", resourcesZone);
    engine::Visit(visitor, "capcityText", capcityText);
}

}  // namespace magicshop

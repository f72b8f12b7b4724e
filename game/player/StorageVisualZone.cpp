/*
 * Scales visualZone up while the watched InteractZone reports an interaction, and back to 1 when
 * it ends. Awake subscribes the handlers, which lead through IncreaseZone or DecreaseZone to
 * ScaleTo, the one place that replaces the running tween.
 */
#include "game/player/StorageVisualZone.h"

#include "engine/scene/RefFields.h"
#include "engine/tweens/Tweens.h"

namespace magicshop {

void StorageVisualZone::Awake() {
    InteractZone* zone = storageZone.Get();
    if (zone == nullptr) return;
    zone->StartInteractCallback.Subscribe(this, &StorageVisualZone::HandleStartInteract);
    zone->StopInteractCallback.Subscribe(this, &StorageVisualZone::HandleStopInteract);
    // Kept apart from the storageZone setting, so that OnDestroy unsubscribes from the zone used
    // here even if the setting has changed since.
    subscribedZone_.Reset(zone);
}

void StorageVisualZone::OnDestroy() {
    if (currentTween) currentTween->Kill();
    InteractZone* zone = subscribedZone_.Get();
    if (zone == nullptr) return;
    zone->StartInteractCallback.Unsubscribe(this, &StorageVisualZone::HandleStartInteract);
    zone->StopInteractCallback.Unsubscribe(this, &StorageVisualZone::HandleStopInteract);
}

void StorageVisualZone::HandleStartInteract(IInteracter*) {
    IncreaseZone();
}

void StorageVisualZone::HandleStopInteract(IInteracter*) {
    DecreaseZone();
}

void StorageVisualZone::IncreaseZone() {
    ScaleTo(targetScale);
}

void StorageVisualZone::DecreaseZone() {
    ScaleTo(1.0f);
}

void StorageVisualZone::ScaleTo(float scale) {
    // Two live tweens would fight over the same scale. Leaving at 1.1 on the way to 1.2 shrinks
    // from 1.1 to 1, over the full scaleDuration.
    if (currentTween) currentTween->Kill(false);
    currentTween.reset();
    engine::GameObject* visual = visualZone.Get();
    if (visual == nullptr) return;
    currentTween = engine::Tweens::Scale(visual->GetTransform(), scale, scaleDuration);
}

void StorageVisualZone::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "storageZone", storageZone);
    engine::Visit(visitor, "visualZone", visualZone);
    engine::Visit(visitor, "targetScale", targetScale);
    engine::Visit(visitor, "scaleDuration", scaleDuration);
}

}  // namespace magicshop

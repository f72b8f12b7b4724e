/*
 * Switches a particle effect by whether the backpack holds items: Awake subscribes Refresh to the
 * backpack's received and sent events, and OnDestroy removes both subscriptions.
 */
#include "game/player/BackpackHandsEffect.h"

#include "engine/scene/RefFields.h"

namespace magicshop {

void BackpackHandsEffect::Awake() {
    BackpackStorageZone* zone = backpack.Get();
    if (zone == nullptr) return;
    zone->ReceivedCallback().Subscribe(this, &BackpackHandsEffect::Refresh);
    zone->SentCallback().Subscribe(this, &BackpackHandsEffect::Refresh);
    // The backpack setting may point elsewhere by the time OnDestroy runs, and a subscription left
    // behind would still name this component.
    subscribed_ = backpack;
}

void BackpackHandsEffect::OnDestroy() {
    BackpackStorageZone* zone = subscribed_.Get();
    if (zone == nullptr) return;
    zone->ReceivedCallback().Unsubscribe(this, &BackpackHandsEffect::Refresh);
    zone->SentCallback().Unsubscribe(this, &BackpackHandsEffect::Refresh);
    subscribed_.Reset();
}

void BackpackHandsEffect::Refresh() {
    BackpackStorageZone* zone = backpack.Get();
    engine::ParticleEffect* effect = particles.Get();
    if (zone == nullptr || effect == nullptr) return;
    // Items still in flight are not counted, so the effect starts when the first one lands.
    if (zone->ObjectsCount() > 0)
        effect->Play(true);
    else
        effect->Stop(true);
}

void BackpackHandsEffect::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "backpack", backpack);
    engine::Visit(visitor, "particles", particles);
}

}  // namespace magicshop
